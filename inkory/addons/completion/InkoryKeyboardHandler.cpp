#include "inkory/addons/completion/InkoryKeyboardHandler.h"

namespace {

// Sets the re-entry flag for the length of one run, also when a handler throws.
class TRunGuard {
public:
    explicit TRunGuard(bool& AFlag)
        : FFlag(AFlag)
    {
        FFlag = true;
    }
    ~TRunGuard() { FFlag = false; }
    Q_DISABLE_COPY(TRunGuard)

private:
    bool& FFlag;
};

// Calls the handlers from the last to the first (by index, from the count taken at
// the start) until AStop says the run is over.
template <typename TList, typename TStop, typename... Args>
void Run(bool& AInRun, const TList& AList, TStop AStop, Args&&... AArgs)
{
    if (AInRun)
        return;
    TRunGuard guard(AInRun);
    for (int i = AList.Count() - 1; i >= 0; --i) {
        if (i >= AList.Count())
            continue;
        const auto handler = AList.Items(i); // a copy: a handler may add to the chain
        handler(AArgs...);
        if (AStop())
            break;
    }
}

} // namespace

void TInkoryKeyboardHandler::ExecuteKeyDown(QObject* ASender, std::uint16_t& AKey, TShiftState AShift)
{
    Run(
        FInKeyDown, FKeyDownChain, [&] { return AKey == 0; }, ASender, AKey, AShift);
}

void TInkoryKeyboardHandler::ExecuteKeyUp(QObject* ASender, std::uint16_t& AKey, TShiftState AShift)
{
    Run(
        FInKeyUp, FKeyUpChain, [&] { return AKey == 0; }, ASender, AKey, AShift);
}

void TInkoryKeyboardHandler::ExecuteKeyPress(QObject* ASender, QChar& AKey)
{
    Run(
        FInKeyPress, FKeyPressChain, [&] { return AKey.isNull(); }, ASender, AKey);
}

void TInkoryKeyboardHandler::ExecuteMouseDown(QObject* ASender, TMouseButton AButton, TShiftState AShift, int X, int Y)
{
    Run(
        FInMouseDown, FMouseDownChain, [] { return false; }, ASender, AButton, AShift, X, Y);
}

void TInkoryKeyboardHandler::ExecuteMouseUp(QObject* ASender, TMouseButton AButton, TShiftState AShift, int X, int Y)
{
    Run(
        FInMouseUp, FMouseUpChain, [] { return false; }, ASender, AButton, AShift, X, Y);
}

void TInkoryKeyboardHandler::ExecuteMouseCursor(
    QObject* ASender, const TInkoryTextPosition& ALineCharPos, Qt::CursorShape& ACursor)
{
    Run(
        FInMouseCursor, FMouseCursorChain, [] { return false; }, ASender, ALineCharPos, ACursor);
}
