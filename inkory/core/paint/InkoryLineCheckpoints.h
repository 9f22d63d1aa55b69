#pragma once

#include "inkory/addons/highlighter/InkoryHighlighter.h"

#include <QFont>
#include <QString>

#include <vector>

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

    // Makes the points answer for this line: its text (held, so that an edit of the
    // buffer's line detaches it from ours and no longer compares equal), the range it
    // starts in, and the font and tabs that decide its widths. Anything different
    // forgets them.
    void Use(const QString& AText, const void* AStartRange, const QFont& AFont, int ATabWidth, bool ATabColumns);
    void Clear();
    // The last point whose offset is below AOffset; nullptr: none.
    const TPoint* Before(qreal AOffset) const;
    // After the tokenizer moved to the token starting at APosition: keeps a point when the
    // last one lies at least Interval characters before it.
    void Note(const TInkoryHighlighter& AHighlighter, int APosition, int AColumn, qreal AOffset);
    int Count() const { return int(FPoints.size()); }

private:
    QString FText;
    const void* FStartRange = nullptr;
    QFont FFont;
    int FTabWidth = 0;
    bool FTabColumns = false;
    std::vector<TPoint> FPoints; // by position, and so by offset
};
