#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QMenu;
class QTimer;
class TCustomIniFile;

// A screen lens: a small frameless window that shows the area around the mouse pointer
// enlarged. On X11 it reads the screen; where the desktop does not let a program read
// the screen (Wayland, headless), it shows only the program's own window (ASource).
// The user drags it by its body; a double click hides it. User-interface thread only.
class TMagnifier : public QWidget {
    Q_OBJECT
public:
    enum TBorderStyle : int { bsDefault = 0, bsFlat = 1, bsNone = 2 };
    enum TStyle : int { msRectangle = 0, msLens = 1 };

    TMagnifier(QWidget* ASource, QWidget* AParent = nullptr);

    int BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(int AValue); // 0 default, 1 flat, 2 none
    int Scaling() const { return FScaling; }
    void SetScaling(int AValue); // 2, 4, 8 or 16; other values become 2
    int Style() const { return FStyle; }
    void SetStyle(int AValue); // 0 rectangle, 1 lens
    void SetPopupMenu(QMenu* AMenu) { FPopupMenu = AMenu; }

    // The top-left corner of the screen area shown, in global pixels: the area is centred
    // on ACursor and is this window's size divided by the scaling.
    static QPoint SourceCoords(QPoint ACursor, QSize AWindowSize, int AScaling);
    // The enlarged picture of the area around ACursor, the size of this window.
    QImage Capture(QPoint ACursor) const;
    bool ReadsScreen() const; // false: only the program's own window is shown

    void ReadIniFile(TCustomIniFile& AIniFile);
    void WriteIniFile(TCustomIniFile& AIniFile) const;

    std::function<QPoint()> CursorPos; // QCursor::pos by default; replaceable for tests
    std::function<void()> OnHidden; // by a double click or a close

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;

private:
    void UpdateShape();
    QImage GrabSource(const QRect& AArea) const;

    QWidget* FSource;
    QMenu* FPopupMenu = nullptr;
    QTimer* FTimer;
    QImage FImage;
    QPoint FDragOffset;
    int FBorderStyle = bsDefault;
    int FScaling = 2;
    int FStyle = msLens;
};
