#pragma once

#include "inkory/core/control/InkoryControlTypes.h"
#include "platform/runtime/Color.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class TInkoryPrint;

enum TInkoryPreviewScale : std::uint8_t { pscWholePage, pscPageWidth, pscUserScaled };
using TInkoryPreviewPageEvent = std::function<void(QObject*, int)>; // page number from 1

// Shows one page of a print engine at a time, scaled to the whole page, to the page
// width or to a percentage (25 to 400), with page navigation by keys, wheel and scroll
// bars. The page is drawn by the engine itself, in printer pixels mapped onto the page
// rectangle. Every page change fires OnPreviewPage. User-interface thread only.
class TInkoryPrintPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int MinScalePercent = 25;
    static constexpr int MaxScalePercent = 400;

    explicit TInkoryPrintPreview(QWidget* AParent = nullptr);
    ~TInkoryPrintPreview() override;

    void FirstPage();
    void LastPage();
    void NextPage();
    void PreviousPage();
    // Prints all pages, then lays the preview out anew.
    void Print();
    // Lays the engine's pages out again (after a change of text, font or switches).
    void UpdatePreview();
    void ScrollHorzTo(int X); // the scroll offset: 0 or negative
    void ScrollVertTo(int Y);
    void CalcPageSize();
    void UpdateScrollBars();

    // Made on first read and owned here when none was set; a set engine is not owned
    // and is forgotten when it is destroyed.
    TInkoryPrint* EditorPrint();
    void SetEditorPrint(TInkoryPrint* AValue);
    int PageCount();
    // bsSingle: a sunken frame; bsNone: none.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle AValue);
    int PageNumber() const { return FPageNumber; }
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    TColor PageBackgroundColor() const { return FPageBackgroundColor; }
    void SetPageBackgroundColor(TColor AValue);
    TInkoryPreviewScale ScaleMode() const { return FScaleMode; }
    void SetScaleMode(TInkoryPreviewScale AValue);
    int ScalePercent() const { return FScalePercent; }
    void SetScalePercent(int AValue);
    // Page size on screen and the page's top-left corner in the viewport, in pixels.
    QSize PageSize() const { return QSize(FPageSize.x(), FPageSize.y()); }
    QPoint PageTopLeft() const;
    QPoint ScrollPosition() const { return FScrollPosition; }

    TInkoryPreviewPageEvent OnPreviewPage;
    std::function<void(QObject*)> OnScaleChange;
    std::function<void(QObject*, Qt::MouseButton)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void scrollContentsBy(int, int) override { }

private:
    bool HasEngine() const { return !FEditorPrint.isNull(); }
    void SetPage(int AValue); // limited to the pages, OnPreviewPage, repaint
    void DoPreviewPage();
    void DoScaleChange();
    void HorizontalAction(int AAction);
    void VerticalAction(int AAction);
    void HorizontalValue(int AValue);
    void VerticalValue(int AValue);

    TBorderStyle FBorderStyle = bsSingle;
    TColor FColor = clAppWorkSpace;
    QPointer<TInkoryPrint> FEditorPrint;
    std::unique_ptr<TInkoryPrint> FOwnPrint;
    TColor FPageBackgroundColor = clWhite;
    int FPageNumber = 1;
    QPoint FPageSize;
    TInkoryPreviewScale FScaleMode = pscUserScaled;
    int FScalePercent = 100;
    QPoint FScrollPosition;
    bool FUpdatingScrollBars = false;
    QPoint FVirtualOffset;
    QPoint FVirtualSize;
    int FWheelAccumulator = 0;
};
