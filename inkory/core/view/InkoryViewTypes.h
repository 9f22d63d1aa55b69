#pragma once

#include <vector>

// The view rows of a control: which line number each row shows, and where the scrolled
// view stands. Rows count from 1; entry 0 of Cache is unused.
struct TInkoryLineNumbers {
    std::vector<int> Cache; // view row to line number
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
    std::vector<int> ViewLength;
    std::vector<int> Length;
    std::vector<int> Width;
};
