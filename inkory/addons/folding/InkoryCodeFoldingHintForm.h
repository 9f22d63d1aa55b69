#pragma once

#include "platform/runtime/Color.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <functional>

class QScreen;

// The hidden lines of a collapsed fold range, shown in a frameless tool-tip style window
// beside the text. It never takes the focus (the editor keeps typing), sizes itself to its
// widest line and stays inside the available area of the screen it opens on.
class TInkoryCodeFoldingHintForm : public QWidget {
    Q_OBJECT
public:
    explicit TInkoryCodeFoldingHintForm(QWidget* AOwner);

    // Sizes and places the window at the screen point (X, Y) and shows it without
    // activating it. AFlipHeight: how far above Y it opens when it would pass the bottom
    // of the screen (the line it belongs to, in pixels).
    void Execute(int X, int Y, int AFlipHeight);
    // Where Execute puts the window inside AArea (screen pixels); the size must be set.
    QPoint Placement(int X, int Y, int AFlipHeight, const QRect& AArea) const;

    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor AValue);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor AValue);
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& AValue);
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& AValue);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int AValue); // 0: the font's line height
    const QStringList& ItemList() const { return FItemList; }
    void SetItemList(const QStringList& AValue);
    int Margin() const { return FMargin; }
    int EffectiveItemHeight() const { return FEffectiveItemHeight; }
    int FontHeight() const { return FFontHeight; }
    // The window size its lines need, pixels.
    QSize NeededSize() const;

    // Keys pressed while the window has the keyboard go back to the control.
    std::function<void(QKeyEvent*)> OnKeyDown;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void Measure();

    TColor FBackgroundColor = clWindow;
    TColor FBorderColor = clBtnFace;
    int FEffectiveItemHeight = 0;
    QFont FFont;
    QColor FFontColor = Qt::black;
    int FFontHeight = 0;
    int FItemHeight = 0;
    QStringList FItemList;
    int FMargin = 2;
};
