#pragma once

#include "inkory/addons/highlighter/InkoryHighlighter.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

class TInkoryLines;

// Places inside one long line where the view model's walks over it (a character's column,
// a column's pixels, the column at a pixel) resume instead of starting at the line's
// start: every few thousand characters, at the start of a token, the view column and the
// pixel width before it and the tokenizer's state there. Kept for one line at a time.
// An edit inside the line (TInkoryLines::EditInLine) keeps the points before it, so that
// typing at the end of a huge line measures only its end; anything else forgets them.
// User-interface thread only.
class TInkoryLineResumePoints {
public:
    static constexpr int LongLine = 8192; // shorter lines are walked from their start
    static constexpr int Interval = 4096; // characters between two points

    struct TPoint {
        int Char = 0; // characters of the line before the token (from 0)
        int Column = 0; // view columns before it (from 0)
        qreal Width = 0; // pixels before it
        TInkoryHighlighter::TState State; // with a highlighter: where its token starts
    };
    // What the points were measured with; a change of any of it forgets them.
    struct TKey {
        const void* StartRange = nullptr;
        const void* Highlighter = nullptr; // null: the plain word runs
        int TabWidth = 0;
        bool TabColumns = false;
        qreal CharWidth = 0;
        int CharHeight = 0;
        bool FixedSize = false;
        bool operator==(const TKey&) const = default;
    };

    // Makes the points answer for line ALineIndex of ALines as it is now.
    void Use(const TInkoryLines& ALines, int ALineIndex, const TKey& AKey);
    void Forget();

    // The last point at or before character AChar (from 0); nullptr: none.
    const TPoint* AtOrBeforeChar(int AChar) const;
    // The last point whose column + 1 is at most AColumn (from 1).
    const TPoint* UpToColumn(int AColumn) const;
    // The last point whose width is at most AWidth.
    const TPoint* UpToWidth(qreal AWidth) const;
    const TPoint* Last() const { return FPoints.empty() ? nullptr : &FPoints.back(); }
    // At the start of a token: keeps a point when the last one lies at least Interval
    // characters before it. AHighlighter (null for the word runs) stands on the token.
    void Note(int AChar, int AColumn, qreal AWidth, const TInkoryHighlighter* AHighlighter);
    int Count() const { return int(FPoints.size()); }
    // The characters at the start of ALine's text (the line Use named) that hold no NUL:
    // searched only past what was searched before and kept through edits after it.
    qsizetype NulFree(const QString& AText);

private:
    // Characters a tokenizer may read past the token it stands on before deciding it.
    static constexpr int LookAhead = 1024;

    int FLineIndex = -1;
    std::uint32_t FStamp = 0;
    TKey FKey;
    qsizetype FNulFree = 0;
    std::vector<TPoint> FPoints; // by character, and so by column and width
};
