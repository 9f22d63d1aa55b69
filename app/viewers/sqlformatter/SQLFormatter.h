#pragma once

// Last stage of the SQL formatter: walks the parse tree depth first and writes the
// formatted text through a TSQLFormattingState. Rules request line breaks and spaces;
// the next element written resolves the requests.

#include "app/viewers/sqlformatter/SQLFormatterOptions.h"
#include "app/viewers/sqlformatter/SQLFormattingState.h"
#include "app/viewers/sqlformatter/SQLParseTree.h"

#include <functional>
#include <memory>

// Raised when the formatter's own invariants break; ends the format.
class ESQLFormatter : public Exception {
public:
    using Exception::Exception;
};

using TSQLFormatterLog = std::function<void(const QString& ALog)>;

class TSQLFormatter {
public:
    explicit TSQLFormatter(TSQLFormatterOptions* AOptions); // not owned

    // The formatted text of the tree below ANode, trimmed at both ends.
    QString Execute(TNode* ANode);
    // Offsets in the last result of literals, quoted names and comments.
    const TSQLVerbatimRanges& VerbatimRanges() const { return FResultRanges; }

    TDBObjectList DBObjectList() const { return FDBObjectList; }
    void SetDBObjectList(const TDBObjectList& AValue) { FDBObjectList = AValue; }
    TSQLFormatterLog OnLog;

    QString FormatCase(const QString& AWord, TSQLCapitalization AMode) const;
    QString FormatNameCase(const QString& AWord) const;

private:
    void SeparateWords();
    void SeparateWithSpace();
    void BreakIfExpected();
    void BreakBeforeStatement(TNode* AStatement);
    void ProcessNodeList(const TNode* AParent);
    void ProcessNodeList(const TNode* AParent, TNodeTypes ATypes);
    void ProcessNode(TNode* ANode);
    void ApplyRule(TNode* ANode);
    int GetMaxColumnNameLength(const TNode* ANode) const;

    void WriteKeyword(const QString& AText);
    void KeywordRule(TNode* ANode);
    void CompoundKeywordRule(TNode* ANode);
    void CommaRule(TNode* ANode);
    void ParenthesesRule(TNode* ANode);
    void IntoRule(TNode* ANode);
    void AndOrRule(TNode* ANode);
    void StatementBodyRule(TNode* ANode);
    void BlockRule(TNode* ANode);
    void SingleLineCommentRule(TNode* ANode);
    void MultiLineCommentRule(TNode* ANode);
    void NameRule(TNode* ANode);
    void PunctuationRule(TNode* ANode);
    int ForWidth(int AFor, int AOther) const; // AFor inside FOR statements

    TDBObjectList FDBObjectList;
    TSQLFormatterOptions* FOptions;
    TSQLFormattingState* FState = nullptr; // the state being written
    TSQLVerbatimRanges FResultRanges;
};
