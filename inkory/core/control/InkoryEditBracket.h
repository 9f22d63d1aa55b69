#pragma once

class TCustomInkory;

// An update bracket with an undo block inside it for the lifetime of the object: the
// block closes first, then the bracket, also when the edit throws.
class TInkoryEditBracket {
public:
    explicit TInkoryEditBracket(TCustomInkory* AControl, int AChangeBlockNumber = 0);
    ~TInkoryEditBracket();
    TInkoryEditBracket(const TInkoryEditBracket&) = delete;
    TInkoryEditBracket& operator=(const TInkoryEditBracket&) = delete;

private:
    TCustomInkory* FControl;
};
