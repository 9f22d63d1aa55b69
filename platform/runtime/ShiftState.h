#pragma once

#include "platform/runtime/Set.h"

#include <Qt>

#include <cstdint>

// Keyboard and mouse state of an input event. The member order is the stored
// ordinal order. (The gesture member "horizontal" is left out: its name would clash
// with the scroll-bar choice ssHorizontal, and nothing here uses gestures.)
enum TShiftStateItem : std::uint8_t {
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle,
    ssDouble,
    ssTouch,
    ssPen,
    ssCommand
};
using TShiftState = TSet<TShiftStateItem, 16>;

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

inline TShiftState ShiftStateFromQt(Qt::KeyboardModifiers AModifiers, Qt::MouseButtons AButtons = {})
{
    TShiftState result;
    result.Set(ssShift, AModifiers.testFlag(Qt::ShiftModifier));
    result.Set(ssAlt, AModifiers.testFlag(Qt::AltModifier));
    result.Set(ssCtrl, AModifiers.testFlag(Qt::ControlModifier));
    result.Set(ssLeft, AButtons.testFlag(Qt::LeftButton));
    result.Set(ssRight, AButtons.testFlag(Qt::RightButton));
    result.Set(ssMiddle, AButtons.testFlag(Qt::MiddleButton));
    return result;
}
