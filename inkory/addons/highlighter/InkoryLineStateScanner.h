#pragma once

#include <QHash>
#include <QString>

#include <vector>

class TInkoryHighlighter;
class TInkoryRange;

// The range a line ends in, from the range it starts in, as the tokenizer would leave it
// after the whole line, without tokenizing every line. A line can only leave the range
// it starts in through a token that opens a range which outlives the line end, closes
// the range, opens one of its sub-ranges or leaves by an alternative close; a line that
// holds none of those symbols anywhere ends where it started. Other lines are tokenized.
// A range whose symbols hold letters or other characters with case forms, or that closes
// on a term, is always tokenized: a plain search could miss its case-folded matches.
// Built for one pass over lines of one definition; the highlighter's rules must not
// change during it. User-interface thread only, like the highlighter.
class TInkoryLineStateScanner {
public:
    explicit TInkoryLineStateScanner(TInkoryHighlighter* AHighlighter);

    // The range after ALine when it starts in AStart (nullptr: the main rules, as for the
    // first line). Leaves the highlighter's range undefined. AMayExit false: the line
    // holds no symbol of any range's exits (see MayExit).
    TInkoryRange* EndRange(TInkoryRange* AStart, const QString& ALine, bool AMayExit = true);

    // For a first look at many lines at once, on any threads: Prepare (on the highlighter's
    // thread, after a first EndRange) answers whether MayExit can tell; MayExit then answers
    // whether a line holds a symbol of some range's exits, reading nothing but the line.
    bool PrepareMayExit();
    bool MayExit(const QString& ALine) const { return Contains(ALine, FAnyExits); }
    // Whether a line that MayExit calls false keeps AStart (as EndRange with AMayExit false).
    bool Keeps(const TInkoryRange* AStart) const;

private:
    // What can change a range's state within a line; Tokenize: nothing can be ruled out.
    struct TExits {
        bool Tokenize = true;
        std::vector<QString> Symbols;
        std::vector<char16_t> FirstChars; // each symbol's first character, once
    };

    TInkoryRange* Tokenized(TInkoryRange* AStart, const QString& ALine);
    const TExits& ExitsOf(const TInkoryRange* ARange);
    TExits MainExits() const;
    TExits RangeExits(const TInkoryRange* ARange) const;
    static TExits WithFirstChars(TExits AExits);
    static bool Contains(const QString& ALine, const TExits& AExits);
    // The first index from AFrom of one of AChars; ASize when none.
    static qsizetype FindAny(
        const char16_t* AText, qsizetype AFrom, qsizetype ASize, const std::vector<char16_t>& AChars);

    TInkoryHighlighter* FHighlighter;
    bool FPrepared = false; // the rules were prepared by a tokenized line; tables may be built
    QHash<const TInkoryRange*, TExits> FExits;
    TExits FAnyExits; // of every range a line can start in
    QHash<const TInkoryRange*, bool> FLineStarts; // the ranges a line can start in
    // The exits last asked for: runs of lines mostly start in the same range.
    const TInkoryRange* FLastRange = nullptr;
    const TExits* FLastExits = nullptr;
};
