#pragma once

#include <QChar>
#include <QString>

#include <functional>
#include <vector>

class TInkoryAllCodeFoldingRanges;
class TInkoryCodeFoldingRange;
class TInkoryCodeFoldingRegion;
struct TInkoryCodeFoldingRegionItem;
class TInkoryHighlighter;
struct TInkorySkipRegionItem;

// The settings of the control that shape a fold scan.
struct TInkoryCodeFoldingScanSettings {
    bool TextFolding = false; // levels instead of the definition's tokens
    bool OutlinedBySpacesAndTabs = true; // text folding: the level is the indentation, else leading outline characters
    QChar OutlineCharacter = u'.';
    bool Outlining = false; // text folding skips comment lines
    bool FoldMultilineComments = false;
    bool GuideLinesVisible = false; // given to the items that tag folding adds
    int TabWidth = 4;
    bool TabColumns = false; // a tab advances to the next tab stop
};

// Finds fold ranges in a text, from the highlighter's fold regions (open and close tokens,
// skip regions for strings and comments, markup tags) or, with text folding, from
// indentation or leading outline characters. One scan; keeps nothing between scans.
//
// Line numbers count from 1. Each line is read once with one cursor; tokens are compared
// only where the first character is in the highlighter's key-character sets.
class TInkoryCodeFoldingScanner {
public:
    // By 1-based line number. A line not held as a QString is converted into AScratch, so
    // reading every line costs no allocation; a scan holding one line's text passes
    // another scratch string when it asks for another line.
    using TLineText = std::function<const QString&(int ALine, QString& AScratch)>;
    // A line's text where it is held one byte a character (Latin-1); a null view otherwise.
    using TLineBytes = std::function<QLatin1StringView(int)>;
    // Answers false to cancel; the ranges found so far stay.
    using TProgress = std::function<bool(int AHandled, int ATotal)>;

    TInkoryCodeFoldingScanner(TInkoryHighlighter* AHighlighter, const TInkoryCodeFoldingScanSettings& ASettings);

    // Scans ALineNumbers (ascending, each once; lines hidden by a collapsed range left out)
    // of a text of ALineCount lines into ARanges. ASkipLine: lines not to scan (the first
    // line of a collapsed range). ALineBytes, when given, lets lines held one byte a character
    // that can change nothing be passed over without converting them.
    void Scan(TInkoryAllCodeFoldingRanges* ARanges, const std::vector<int>& ALineNumbers, int ALineCount,
        const TLineText& ALineText, const std::function<bool(int)>& ASkipLine = {}, const TProgress& AProgress = {},
        const TLineBytes& ALineBytes = {});

    // Indentation width of a line's leading blanks (tabs by the settings, #26 counts 1).
    int IndentWidth(const QString& AText, bool AAllControlChars) const;

private:
    void AddTagItems(const std::vector<int>& ALineNumbers, const TLineText& ALineText);
    void ScanRegions(const std::vector<int>& ALineNumbers, const TLineText& ALineText,
        const std::function<bool(int)>& ASkipLine, const TProgress& AProgress, const TLineBytes& ALineBytes);
    void ScanRegionLine(int ALine, const QString& AText);
    void CloseAtEnd(const std::vector<int>& ALineNumbers, const TLineText& ALineText);
    bool TryClose(int ALine, const QString& AText, int& APos, bool AAtLineStart);
    TInkoryCodeFoldingRegionItem* TryOpen(int ALine, const QString& AText, int& APos, bool AAtLineStart);
    int CloseLine(const TInkoryCodeFoldingRegionItem* AItem, int ALine) const;
    bool Escaped(const QString& AText, int APos) const;
    bool SkipOpenMatches(const TInkorySkipRegionItem* AItem, const QString& AText, int APos, int& AEnd) const;
    bool SkipCloseMatches(const TInkorySkipRegionItem* AItem, const QString& AText, int APos, int& AEnd) const;
    bool OpenRejected(const TInkoryCodeFoldingRegionItem* AItem, const QString& AText, int AStart, int AEnd) const;
    void SwitchRegion(const QString& AText, int APos);
    void ScanText(const std::vector<int>& ALineNumbers, const TLineText& ALineText,
        const std::function<bool(int)>& ASkipLine, const TProgress& AProgress);
    void OpenTextRange(int ALine, int ALevel);

    TInkoryHighlighter* FHighlighter;
    TInkoryCodeFoldingScanSettings FSettings;
    TInkoryAllCodeFoldingRanges* FRanges = nullptr;
    int FLineCount = 0;
    std::vector<TInkoryCodeFoldingRange*> FOpen; // innermost last
    int FLevel = 0;
    TInkoryCodeFoldingRegion* FRegion = nullptr;
    std::vector<int> FRegionStack;
    const TInkorySkipRegionItem* FSkip = nullptr;
    TLineText FLineText;
};
