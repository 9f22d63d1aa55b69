#pragma once

#include "inkory/addons/highlighter/InkoryHighlighter.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <vector>

class TInkoryLines;

// Places inside one long line where painting can resume without tokenizing the line from
// its start: every few thousand characters, the tokenizer's state with the view column
// and the pixel offset from the line's start. A frame scrolled far to the right starts
// from the last place left of the view. Kept for one line at a time; user-interface
// thread only.
class TInkoryLineCheckpoints {
public:
    static constexpr int LongLine = 8192; // shorter lines are tokenized from their start
    static constexpr int Interval = 4096; // characters between two points

    struct TPoint {
        int Position = 0; // characters of the line before the token the state stands on
        int Column = 0; // view column there (from 0)
        qreal Offset = 0; // pixels from the line's start
        TInkoryHighlighter::TState State;
    };

    // Makes the points answer for line ALineIndex of ALines as it is now: the range it
    // starts in and the font and tabs that decide its widths. Anything different forgets
    // them, except that an edit inside the line (TInkoryLines::EditInLine) keeps the points
    // well before it. AOwnText false: what is painted is not the line's own text (a
    // collapsed row's), and no point is kept for it.
    void Use(const TInkoryLines& ALines, int ALineIndex, bool AOwnText, const void* AStartRange, const QFont& AFont,
        int ATabWidth, bool ATabColumns);
    void Clear();
    // The last point whose offset is below AOffset; nullptr: none.
    const TPoint* Before(qreal AOffset) const;
    // After the tokenizer moved to the token starting at APosition: keeps a point when the
    // last one lies at least Interval characters before it.
    void Note(const TInkoryHighlighter& AHighlighter, int APosition, int AColumn, qreal AOffset);
    int Count() const { return int(FPoints.size()); }
    // The characters at the start of the line's text (AText, the line Use named) that hold
    // no NUL: searched only past what was searched before and kept through edits after it.
    qsizetype NulFree(const QString& AText);

private:
    // Characters a tokenizer may read past the token it stands on before deciding it.
    static constexpr int LookAhead = 1024;

    std::uint32_t FStamp = 0; // the line's change stamp; 0: no line
    int FLength = 0;
    qsizetype FNulFree = 0;
    const void* FStartRange = nullptr;
    QFont FFont;
    int FTabWidth = 0;
    bool FTabColumns = false;
    std::vector<TPoint> FPoints; // by position, and so by offset
};
