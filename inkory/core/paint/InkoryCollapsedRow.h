#pragma once

#include <QString>

class TInkoryCodeFolding;
class TInkoryCodeFoldingRange;
class TInkoryHighlighter;
class TInkoryLines;

// What the first row of a collapsed fold range shows instead of its whole line: the
// line up to its open keyword, two dots and the trimmed last line (so "if (a) {" and
// "}" show as "if (a) {..}"), or, in text folding, the line cut to a set length.
struct TInkoryCollapsedRow {
    QString Text;
    // 1-based char in Text where the last line's text begins (after the two dots); 0 when
    // the last line is not shown. The matching-pair highlight of the close token lands there.
    int CloseChar = 0;
};

// ALineIndex: the range's first line (0-based). Runs AHighlighter over that line, so
// call it before the row painter sets its own line.
TInkoryCollapsedRow InkoryCollapsedRowText(const TInkoryLines* ALines, TInkoryHighlighter* AHighlighter,
    const TInkoryCodeFolding* AFolding, const TInkoryCodeFoldingRange& ARange, int ALineIndex);
