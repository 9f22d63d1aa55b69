#pragma once

#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Method.h"
#include "platform/runtime/ShiftState.h"

#include <QChar>

#include <cstdint>
#include <vector>

class QObject;

// Handlers of the six chains: (sender, var key, shift), (sender, var char),
// (sender, button, shift, x, y) and (sender, text position, var cursor).
using TInkoryKeyEvent = TMethod<QObject*, std::uint16_t&, TShiftState>;
using TInkoryKeyPressWEvent = TMethod<QObject*, QChar&>;
using TInkoryMouseEvent = TMethod<QObject*, TMouseButton, TShiftState, int, int>;
using TInkoryMouseCursorEvent = TMethod<QObject*, const TInkoryTextPosition&, Qt::CursorShape&>;

// An ordered list of handlers; duplicates are allowed.
template <typename TEvent> class TInkoryMethodList {
public:
    int Count() const { return int(FData.size()); }
    const TEvent& Items(int AIndex) const { return FData.at(std::size_t(AIndex)); }
    void Add(const TEvent& AHandler) { FData.push_back(AHandler); }
    // Removes the last added copy of AHandler, if any.
    void Remove(const TEvent& AHandler)
    {
        for (auto i = FData.size(); i-- > 0;)
            if (FData[i] == AHandler) {
                FData.erase(FData.begin() + std::ptrdiff_t(i));
                return;
            }
    }

private:
    std::vector<TEvent> FData;
};

// The chains through which add-ons see the control's keys and mouse events before
// the control acts on them. Each run calls the handlers from the last added to the
// first; a run never re-enters itself. Window thread only.
class TInkoryKeyboardHandler {
public:
    TInkoryKeyboardHandler() = default;
    Q_DISABLE_COPY(TInkoryKeyboardHandler)

    void AddKeyDownHandler(const TInkoryKeyEvent& AHandler) { FKeyDownChain.Add(AHandler); }
    void AddKeyUpHandler(const TInkoryKeyEvent& AHandler) { FKeyUpChain.Add(AHandler); }
    void AddKeyPressHandler(const TInkoryKeyPressWEvent& AHandler) { FKeyPressChain.Add(AHandler); }
    void AddMouseDownHandler(const TInkoryMouseEvent& AHandler) { FMouseDownChain.Add(AHandler); }
    void AddMouseUpHandler(const TInkoryMouseEvent& AHandler) { FMouseUpChain.Add(AHandler); }
    void AddMouseCursorHandler(const TInkoryMouseCursorEvent& AHandler) { FMouseCursorChain.Add(AHandler); }
    void RemoveKeyDownHandler(const TInkoryKeyEvent& AHandler) { FKeyDownChain.Remove(AHandler); }
    void RemoveKeyUpHandler(const TInkoryKeyEvent& AHandler) { FKeyUpChain.Remove(AHandler); }
    void RemoveKeyPressHandler(const TInkoryKeyPressWEvent& AHandler) { FKeyPressChain.Remove(AHandler); }
    void RemoveMouseDownHandler(const TInkoryMouseEvent& AHandler) { FMouseDownChain.Remove(AHandler); }
    void RemoveMouseUpHandler(const TInkoryMouseEvent& AHandler) { FMouseUpChain.Remove(AHandler); }
    void RemoveMouseCursorHandler(const TInkoryMouseCursorEvent& AHandler) { FMouseCursorChain.Remove(AHandler); }

    // Key chains stop when a handler sets the key to 0 (#0 for key press); the
    // mouse chains always call every handler.
    void ExecuteKeyDown(QObject* ASender, std::uint16_t& AKey, TShiftState AShift);
    void ExecuteKeyUp(QObject* ASender, std::uint16_t& AKey, TShiftState AShift);
    void ExecuteKeyPress(QObject* ASender, QChar& AKey);
    void ExecuteMouseDown(QObject* ASender, TMouseButton AButton, TShiftState AShift, int X, int Y);
    void ExecuteMouseUp(QObject* ASender, TMouseButton AButton, TShiftState AShift, int X, int Y);
    void ExecuteMouseCursor(QObject* ASender, const TInkoryTextPosition& ALineCharPos, Qt::CursorShape& ACursor);

private:
    bool FInKeyDown = false;
    bool FInKeyPress = false;
    bool FInKeyUp = false;
    bool FInMouseCursor = false;
    bool FInMouseDown = false;
    bool FInMouseUp = false;
    TInkoryMethodList<TInkoryKeyEvent> FKeyDownChain;
    TInkoryMethodList<TInkoryKeyPressWEvent> FKeyPressChain;
    TInkoryMethodList<TInkoryKeyEvent> FKeyUpChain;
    TInkoryMethodList<TInkoryMouseCursorEvent> FMouseCursorChain;
    TInkoryMethodList<TInkoryMouseEvent> FMouseDownChain;
    TInkoryMethodList<TInkoryMouseEvent> FMouseUpChain;
};
