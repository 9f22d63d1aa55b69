#pragma once

#include "platform/runtime/LargeBlockAllocator.h"

#include <vector>

// A value per view row. A big text has millions of rows, and switching word wrap on
// fills several such arrays at once: in huge-page blocks they fault in 2 MB at a time.
using TInkoryRowArray = std::vector<int, TLargeBlockAllocator<int>>;

// The view rows of a control: which line number each row shows, and where the scrolled
// view stands. Rows count from 1; entry 0 of Cache is unused.
struct TInkoryLineNumbers {
    TInkoryRowArray Cache; // view row to line number
    int Count = 0; // view rows
    bool ResetCache = true;
    // The rows were laid out with word wrap. Until the cache is rebuilt after word wrap
    // is switched, positions are read with the layout the rows have, not the new one.
    bool Wrapped = false;
    int TopLine = 1; // first visible view row, from 1
    int VisibleCount = 0; // whole rows that fit
};

// Per wrapped row (indexed by row, from 1): characters, expanded columns and pixels.
struct TInkoryWordWrapLine {
    TInkoryRowArray ViewLength;
    TInkoryRowArray Length;
    TInkoryRowArray Width;
};
