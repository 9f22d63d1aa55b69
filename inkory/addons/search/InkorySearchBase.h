#pragma once

#include "inkory/addons/search/InkorySearchTypes.h"

#include <QString>

#include <vector>

class TInkoryLines;

// A search engine: takes one pattern, searches a whole text in one pass and keeps the
// matches as 1-based start indexes (UTF-16 code units) into that text, ascending, with
// their lengths. The text of a buffer is every line followed by its own line break.
// Engines use no widget: they may run on any thread, one walk at a time per engine.
class TInkorySearchBase {
public:
    virtual ~TInkorySearchBase() = default;

    virtual int GetLength(int AIndex) const = 0;
    int GetResult(int AIndex) const; // 0 outside the results
    int GetResultCount() const { return int(FResults.size()); }
    virtual void SetPattern(const QString& AValue) { FPattern = AValue; }
    // Finds all matches; returns their number. Never throws: problems go to Status.
    virtual int SearchAll(TInkoryLines* ALines, TInkorySearchWalk AWalk = TInkorySearchWalk());
    virtual int SearchAll(const QString& AText, TInkorySearchWalk AWalk = TInkorySearchWalk()) = 0;
    virtual void Clear()
    {
        FResults.clear();
        FResultLines.clear();
    }
    // Where each result starts (Char from 1, Line from 0) when the engine searched the
    // buffer line by line; empty otherwise. A result found so never spans lines.
    const std::vector<TInkoryTextPosition>& ResultLines() const { return FResultLines; }
    // The text a buffer is searched in: the lines as stored (a NUL of the file is the
    // placeholder character), each followed by its own line break.
    static QString SearchText(TInkoryLines* ALines);

    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool AValue);
    TInkorySearchEngine Engine = seNormal; // the kind the owner created it for
    const QString& Pattern() const { return FPattern; }
    int ResultCount() const { return GetResultCount(); }
    int Results(int AIndex) const { return GetResult(AIndex); }
    int Lengths(int AIndex) const { return GetLength(AIndex); }
    // Empty after a successful search, else the last problem.
    const QString& Status() const { return FStatus; }
    bool WholeWordsOnly() const { return FWholeWordsOnly; }
    void SetWholeWordsOnly(bool AValue) { FWholeWordsOnly = AValue; }

protected:
    virtual void CaseSensitiveChanged() = 0;

    bool FCaseSensitive = false;
    QString FPattern;
    std::vector<int> FResults;
    std::vector<TInkoryTextPosition> FResultLines;
    QString FStatus;
    bool FWholeWordsOnly = false;
};

// Whether AChar ends a word for whole-word matching: control characters and blanks,
// white space, and everything that is neither a letter nor a digit, except "_".
bool IsSearchWordBreak(QChar AChar);
