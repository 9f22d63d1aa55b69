#pragma once

#include "inkory/addons/search/InkorySearchBase.h"

#include <array>

// Plain search of a literal pattern with a shift-table scan (one 256-entry table indexed by
// the low byte of a code unit). With Extended, "\n", "\t" and "\0" in the pattern stand for
// the line break, a tab and the buffer's NUL placeholder. Without CaseSensitive both the
// pattern and the text are folded by the simple one-to-one case mapping, so every match
// index is an index into the original text; the text is folded a window at a time into
// one reused buffer, so a search never holds a folded copy of a whole big text.
class TInkoryNormalSearch : public TInkorySearchBase {
public:
    TInkoryNormalSearch(bool AExtended, const QString& ALineBreak);

    int GetLength(int AIndex) const override;
    void SetPattern(const QString& AValue) override;
    using TInkorySearchBase::SearchAll;
    int SearchAll(const QString& AText, TInkorySearchWalk AWalk = TInkorySearchWalk()) override;
    // A pattern without a line break is searched line by line, with the results the
    // joined text would give, so the lines are never joined into one text.
    int SearchAll(TInkoryLines* ALines, TInkorySearchWalk AWalk = TInkorySearchWalk()) override;

    // Whether the pattern is searched line by line (it holds no line break) and finds
    // anything at all (it is not empty).
    bool SearchesLines() const;
    // The matches of one line as the line-by-line SearchAll finds them, their starts (from 0)
    // into AStarts; SearchesLines must hold. Keeps no results of its own.
    void FindAllInLine(const QString& ALine, std::vector<qsizetype>& AStarts);

    // Stepwise search over AText: each returns the 1-based index of the next match, 0 when
    // none. AText must stay alive and unchanged until the last Next.
    int FindFirst(const QString& AText);
    int Next();

    int Count() const { return FCount; }
    bool Extended() const { return FExtended; }
    bool Finished() const;

    // The extended escapes of a search pattern (and of its replacement: the same characters).
    static QString ExpandEscapes(const QString& AValue, const QString& ALineBreak);

protected:
    void CaseSensitiveChanged() override;

private:
    void InitShiftTable();
    bool IsWholeWord(int AStart) const;
    // The same within one line, whose ends are word breaks (a line break or the text's end).
    bool IsWholeWordInLine(QStringView ALine, qsizetype AStart) const;
    qsizetype FindInLine(QStringView ALine, qsizetype AFrom) const; // from 0; -1: none
    QChar At(int AIndex) const; // a NUL past the end; AIndex must lie in the window
    // Makes the window hold the units a step at FRun reads: from the unit before a match
    // that ends there to the unit after it.
    void EnsureWindow()
    {
        if (FRun + 1 >= FWindowEnd && FWindowEnd < FTextLength)
            FillWindow(FRun - FPatternLength);
    }
    void FillWindow(int AFrom);

    QString FCasedPattern; // as the caller gave it
    int FCount = 0;
    bool FExtended;
    QString FLineBreak;
    int FLookAt = 1;
    int FRun = 0; // the text index compared with the pattern's last character
    int FTextLength = 0;
    int FPatternLength = 0;
    std::array<int, 256> FShift {};
    bool FShiftInitialized = false;
    QStringView FText; // the caller's text
    // Units FWindowStart..FWindowEnd - 1 of the text as compared: the caller's own units
    // (the whole text) when case matters, else a folded window in FFolded.
    const QChar* FWindow = nullptr;
    int FWindowStart = 0;
    int FWindowEnd = 0;
    QString FFolded;
    QString FFoldedLine; // one line folded at a time, reused
};

// The simple (one-to-one) lower-case mapping of every character: the length never changes.
QString SimpleCaseFold(const QString& AText);
