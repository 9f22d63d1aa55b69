#pragma once

// Second stage of the SQL formatter: reads the token list once and builds the typed
// parse tree. It never rejects input: text that does not fit the grammar is kept in
// the tree and the containers concerned are marked with an error attribute.

#include "app/viewers/sqlformatter/SQLFormatterOptions.h"
#include "app/viewers/sqlformatter/SQLKeywords.h"
#include "app/viewers/sqlformatter/SQLParseTree.h"
#include "app/viewers/sqlformatter/SQLTokenizer.h"

#include <memory>
#include <vector>

// Raised for token or keyword kinds the parser does not know; ends the format.
class ESQLParser : public Exception {
public:
    using Exception::Exception;
};

class TSQLTokenParser {
public:
    explicit TSQLTokenParser(TDatabase ADatabase);

    // A new tree that the caller owns. The options are read during the call only.
    std::unique_ptr<TParseTree> Execute(const TSQLTokenList& ATokenList, TSQLFormatterOptions* AOptions);

    // The dialect's words sorted by code unit, separated by CR LF.
    QString Keywords() const;
    const TSQLKeywordList& KeywordList() const { return FKeywordList; }

private:
    // Escapes out of containers that a new clause or statement cannot continue.
    void EscapeAnySelectionTarget();
    void EscapeAnyBetweenConditions();
    void EscapeJoinCondition();
    void EscapePartialStatementContainers();
    void EscapeCursorForBlock();
    void EscapeMergeAction();
    void EscapeAnySingleOrPartialStatementContainers();
    void EscapeBetweenSelectionTargetAndJoin();

    void MarkUnclosedParentheses();
    void ConsiderStartingNewClause();
    void ConsiderStartingNewStatement();
    TNode* FindStatementTarget(bool AForce);
    bool FindValidBatchEnd();
    void MigrateTrailingComments(TNode* AContainer);

    void ProcessToken();
    void ProcessOpenParens();
    void ProcessCloseParens();
    void ProcessWord();
    bool ProcessStatementKeywords(const QString& L); // rules that start statements and blocks
    bool ProcessBlockKeywords(const QString& L);
    bool ProcessClauseKeywords(const QString& L);
    void ProcessOtherWord(const QString& L);

    // Look-ahead over the word tokens from the current one.
    void CollectWordPositions(int AIndex);
    QString GetKeywordText(int ACount) const;
    int WordPosition(int AWord) const { return FWordPositions[size_t(AWord)]; }
    int WordCount() const { return int(FWordPositions.size()); }

    TNode* SaveToken(int AIndex, TNodeType AOtherMapping, TNode* ATarget);
    TNode* SaveCompoundKeyword(TNode* ATarget, int AWordCount);
    TNode* SaveCompoundKeywordWithError(TNode* ATarget, int AWordCount);
    // Saves the white space and comments before word AWord of the look-ahead, then the
    // word itself as ANodeType; the token index moves to that word.
    TNode* SaveWithWhiteSpaceStep(int AWord, TNodeType ANodeType);
    void AppendTokens(int AFrom, int ATo, TNodeType AOtherMapping, TNode* ATarget);

    TNode* Keyword();
    TNode* KeywordWithError();
    TNode* Current() const { return FTree->CurrentContainer(); }
    bool CurrentIs(TNodeType AType) const { return Current()->NodeType() == AType; }
    bool Path(TNodeType A0, TNodeType A1) const;
    bool Path(TNodeType A0, TNodeType A1, TNodeType A2) const;
    bool Path(TNodeType A0, TNodeType A1, TNodeType A2, TNodeType A3) const;
    void Up(int ALevels, TNodeType AExpected = ntNone) { FTree->MoveToAncestorContainer(ALevels, AExpected); }
    void Bracket(TNodeType AType, TNodeType ABodyType);
    void SetCurrent(TNode* ANode) { FTree->SetCurrentContainer(ANode); }

    static bool ClauseStartsWith(const TNode* AContainer, const QString& AKeyword);
    static bool HasNonWhiteSpaceNonSingleLineCommentContent(const TNode* AContainer);
    bool IsLatestTokenADDLDetailValue() const;
    bool IsLatestTokenAMiscName() const;
    bool IsStatementStarter(const QString& AWord, const QString& L) const;
    bool IsClauseStarter(const QString& AWord, const QString& L) const;
    bool GoStandsAlone() const;

    const QString& Text(int AIndex) const { return (*FTokens)[AIndex].Value(); }
    const QString& Upper(int AIndex) const { return FUpper[size_t(AIndex)]; }
    TSQLTokenType TypeAt(int AIndex) const
    {
        return AIndex >= 0 && AIndex < FTokens->Count() ? (*FTokens)[AIndex].TokenType() : ttNone;
    }

    TDatabase FDatabase;
    TSQLKeywordList FKeywordList;
    TSQLFormatterOptions* FOptions = nullptr;

    // State of one Execute.
    TParseTree* FTree = nullptr;
    const TSQLTokenList* FTokens = nullptr;
    std::vector<QString> FUpper; // upper-cased word texts, empty for other tokens
    std::vector<int> FWordPositions;
    int FIndex = 0;
    bool FHeaderOpen = false; // a procedure, trigger, function, exception, domain or sequence header
    bool FHeaderAsRead = false; // its AS was read
};

TNodeType TokenTypeToNodeType(TSQLTokenType ATokenType);
