#pragma once

#include "inkory/addons/search/InkorySearchBase.h"
#include "platform/regex/Regex.h"

// Regular-expression search over the whole text (multi-line, never an empty match;
// ignore-case exactly while CaseSensitive is off). WholeWordsOnly has no effect here.
// A compile error, a limit of one match or the walk's budget ends the search with the
// message in Status; the matches found before it stay.
class TInkoryRegexSearch : public TInkorySearchBase {
public:
    TInkoryRegexSearch();

    int GetLength(int AIndex) const override; // raises EListError outside the results
    using TInkorySearchBase::SearchAll;
    int SearchAll(const QString& AText, TInkorySearchWalk AWalk = TInkorySearchWalk()) override;
    void Clear() override;

    TRegexOptions Options() const { return FOptions; }

    // The replacement of the match that starts exactly at AOffset (0-based) of AText, found
    // in its context so that anchors and look-arounds behave as in the search. False when
    // no match starts there (AResult unchanged).
    bool ReplacementAt(
        const QString& AText, int AOffset, int ALength, const QString& AReplacement, QString& AResult) const;

protected:
    void CaseSensitiveChanged() override;
    // The compiled pattern for the current options; false (Status set) when it does not compile.
    bool Compiled() const;

    std::vector<int> FLengths;
    mutable TRegex FRegex;
    TRegexOptions FOptions { TRegexOption::MultiLine, TRegexOption::NotEmpty, TRegexOption::IgnoreCase };
};

// Search by a wildcard pattern: "*" any run, "?" zero or one character, "#" a digit; other
// pattern characters of regular expressions are matched literally, except "[", "]", "+",
// "{" and "}", which keep their meaning.
class TInkoryWildcardSearch : public TInkoryRegexSearch {
public:
    void SetPattern(const QString& AValue) override;
    static QString WildcardToRegex(const QString& AValue);
};
