#pragma once

// The output side of the SQL formatter: the text written so far, the indentation,
// the separators that rules have requested, the keyword memory and layout counters.

#include "platform/runtime/Persistent.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

// Offsets [start, end) of text that must stay exactly as written: literals, quoted
// names and comments. Line starts inside them are never indented.
using TSQLVerbatimRanges = std::vector<std::pair<qsizetype, qsizetype>>;

class TSQLFormattingState : public TPersistent {
public:
    TSQLFormattingState(const QString& AIndentString, int ASpacesPerTab, int AMaxLineWidth, int AInitialIndentLevel);

    QString DumpOutput() const { return FStringBuilder; }
    const TSQLVerbatimRanges& VerbatimRanges() const { return FVerbatimRanges; }

    void AddOutputContent(const QString& AContent);
    void AddOutputVerbatim(const QString& AContent); // a literal, quoted name or comment
    // Ends a line comment: whatever is written next starts on a new line.
    void LineCommentWritten() { FLineCommentOpen = true; }
    void AddOutputLineBreak();
    void AddOutputSpace();
    void Indent(int AIndentLevel);
    void IncreaseIndent() { ++FIndentLevel; }
    void DecreaseIndent() { --FIndentLevel; }
    void DecreaseOutputIndent();
    void WhiteSpaceBreakToNextLine();
    int CurrentLineLength() const;
    void PartialAppend(const TSQLFormattingState& APart, bool ABreakExpected);

    void SetRecentKeyword(const QString& AName);
    QString GetRecentKeyword() const;
    void ResetKeywords();

    bool OutputContainsLineBreak() const;
    bool StartsWithBreak() const;

    int IndentLength() const { return FIndentLength; }
    int IndentLevel() const { return FIndentLevel; }
    void SetIndentLevel(int AValue) { FIndentLevel = AValue; }
    const QString& IndentString() const { return FIndentString; }

    int FAdditionalSpaces = 0;
    int FBeginCount = 0;
    bool FBreakExpected = false;
    int FCaseCount = 0;
    int FCaseSpaces = 0;
    int FColumnMaxWidth = 0;
    int FConsecutiveLineBreaks = 0;
    bool FCreateTableOrViewBlock = false;
    bool FForStatement = false;
    bool FExpandCommaInto = false;
    bool FInsideJoin = false;
    bool FInsideTableOrViewBlock = false;
    QString FLastKeyword;
    int FMaxLineWidth = 0; // carried; lines are never wrapped for their length
    bool FPadColumn = false;
    bool FSelectStatement = false;
    bool FUpdateStatement = false;
    bool FStartOfBeginEndBlock = false;
    bool FStatementBreakExpected = false;
    bool FUnIndentInitialBreak = false;
    bool FWordSeparatorExpected = false;

private:
    void Append(const QString& AText);
    void CloseLineComment();
    void KeepWordsApart(const QString& ANext);

    int FIndentLength = 0;
    int FIndentLevel = 0;
    QString FIndentString;
    std::map<int, QString> FMostRecentKeywordsAtEachLevel;
    QString FStringBuilder;
    TSQLVerbatimRanges FVerbatimRanges;
    bool FLineCommentOpen = false;
};
