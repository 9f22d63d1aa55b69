#pragma once

#include <QAbstractScrollArea>
#include <QBitArray>
#include <QFont>
#include <QImage>
#include <QRawFont>

#include <functional>

// A grid of every UTF-16 code unit (U+0000 to U+FFFF) in one font. Cells show the font's
// own glyph or stay empty where the font has none; no other font stands in. Rows and
// columns count from 0; the selected code is ColCount x Row + Col.
class TMyCharacterMap : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TMyCharacterMap(QWidget* AParent = nullptr);

    int Col() const { return FCol; }
    void SetCol(int AValue);
    int Row() const { return FRow; }
    void SetRow(int AValue);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int AValue); // clamped to 0 .. RowCount - VisibleRowCount + 1
    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    int VisibleRowCount() const { return FVisibleRowCount; }
    int DefaultColWidth() const { return FDefaultColWidth; }
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    int Code() const { return FColCount * FRow + FCol; } // may pass 65535 only between key presses

    QString FontName() const { return FFont.family(); }
    void SetFontName(const QString& AName);
    bool HasGlyph(int ACode) const; // the chosen font's own glyph
    // The character in the chosen font, black on a white square of ASize pixels; blank
    // where the font has no glyph.
    QImage Preview(int ACode, int ASize) const;

    // Recomputes rows and columns from the control's size (also on every resize).
    void Layout();
    void HandleKey(int AKey); // Qt::Key_Left ... Key_PageDown, as pressed

    std::function<void(QObject*)> OnChange; // after each handled key
    std::function<void(QObject*)> OnClick; // after a press selected a cell
    std::function<void(QObject*, const QPoint&)> OnMouseDown; // viewport pixels
    std::function<void(QObject*)> OnMouseUp;
    std::function<void(QObject*)> OnDblClick;
    std::function<void(QObject*)> OnEnter; // Return or Enter pressed

    // Halves to the even neighbour, as the grid's arithmetic has always rounded.
    static int DivRound(int ANumerator, int ADenominator);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;
    bool event(QEvent* AEvent) override;

private:
    void UpdateScrollBar();

    int FCol = 0;
    int FRow = 0;
    int FTopRow = 0;
    int FColCount = 1;
    int FRowCount = 1;
    int FVisibleRowCount = 1;
    int FDefaultColWidth = 20;
    int FDefaultRowHeight = 20;
    bool FSettingScrollBar = false;
    QFont FFont;
    QRawFont FRawFont;
    mutable QBitArray FKnown; // per code: asked already
    mutable QBitArray FCoverage; // per code: the font has a glyph
};
