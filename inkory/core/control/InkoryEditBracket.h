#pragma once

class TCustomInkory;

// An update bracket of the control with the document's edit bracket (one undo block)
// inside it for the lifetime of the object: the edit closes first, then the update
// bracket, also when the edit throws.
class TInkoryEditBracket {
public:
    explicit TInkoryEditBracket(TCustomInkory* AControl, int AChangeBlockNumber = 0);
    ~TInkoryEditBracket();
    TInkoryEditBracket(const TInkoryEditBracket&) = delete;
    TInkoryEditBracket& operator=(const TInkoryEditBracket&) = delete;

private:
    TCustomInkory* FControl;
};
