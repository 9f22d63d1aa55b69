#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/input/InkoryKeyCommands.h"
#include "inkory/core/options/InkoryScroll.h"

#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QScroller>

#include <algorithm>

// Touch panning runs through Qt's kinetic scroller: it asks the control where the
// content stands (ScrollPrepare) and then moves it in pixels (Scroll). The text scrolls
// by whole rows, so the pixel position is turned into a top line here.
void TCustomInkory::EnableTouchPanning()
{
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
}

bool TCustomInkory::DoGetGestureOptions() const
{
    // Panning moves the text vertically; with no vertical scroll bar the text is meant
    // to stay put, as it does for the wheel.
    const TScrollStyle bars = FScroll->Bars();
    return bars == ssVertical || bars == ssBoth;
}

bool TCustomInkory::TouchScrollEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ScrollPrepare) {
        auto* prepare = static_cast<QScrollPrepareEvent*>(AEvent);
        if (!DoGetGestureOptions()) {
            prepare->ignore();
            return true;
        }
        const int lineHeight = std::max(1, LineHeight());
        const int lastTop = std::max(0, VerticalScrollTotal() - FViewModel->LineNumbers().VisibleCount);
        prepare->setViewportSize(viewport()->size());
        prepare->setContentPosRange(QRectF(0, 0, FScrollHelper.HorizontalScrollMax, qreal(lastTop) * lineHeight));
        prepare->setContentPos(QPointF(HorizontalScrollPosition(), qreal(TopLine() - 1) * lineHeight));
        prepare->accept();
        return true;
    }
    if (AEvent->type() == QEvent::Scroll) {
        const QPointF position = static_cast<QScrollEvent*>(AEvent)->contentPos();
        const int lineHeight = std::max(1, LineHeight());
        SetTopLine(int(position.y()) / lineHeight + 1);
        if (FScroll->Bars() != ssVertical)
            SetHorizontalScrollPosition(int(position.x()));
        AEvent->accept();
        return true;
    }
    return false;
}

void TCustomInkory::TrackHeldKey(std::uint16_t AKey, bool ADown)
{
    if (ADown)
        FHeldKeys.insert(AKey);
    else
        FHeldKeys.remove(AKey);
}

bool TCustomInkory::IsCtrlShortcutKeyDown() const
{
    if (FHeldKeys.isEmpty() || !FKeyCommands)
        return false;
    const TShiftState ctrl { ssCtrl };
    const TShiftState shiftCtrl { ssShift, ssCtrl };
    for (int i = 0; i < FKeyCommands->Count(); ++i) {
        const TInkoryKeyBinding& binding = FKeyCommands->Binding(i);
        if ((binding.ShiftState == ctrl || binding.ShiftState == shiftCtrl) && FHeldKeys.contains(binding.Key))
            return true;
    }
    return false;
}
