#pragma once

// First stage of the SQL formatter: cuts SQL text into typed tokens with a character
// state machine. It knows no keywords; the dialect only decides which quoting and
// comment forms exist (MySQL/MariaDB "#" comments, back-quoted names and backslash
// escapes; PostgreSQL dollar-quoted strings).

#include "app/viewers/sqlformatter/SQLFormatterOptions.h"
#include "platform/runtime/Exception.h"

#include <QString>

#include <cstdint>
#include <vector>

enum TSQLTokenType : uint8_t {
    ttNone,
    ttOpenParens,
    ttCloseParens,
    ttLineBreak,
    ttWhitespace,
    ttOtherNode,
    ttSingleLineComment,
    ttMultiLineComment,
    ttString,
    ttNationalString,
    ttBracketQuotedName,
    ttQuotedString,
    ttComma,
    ttPeriod,
    ttSemicolon,
    ttColon,
    ttAsterisk,
    ttEqualsSign,
    ttMonetaryValue,
    ttNumber,
    ttBinaryValue,
    ttOtherOperator,
    ttPseudoName,
    ttCircumflex,
    ttDoublePipe
};

// Raised when the tokenizer's own invariants break; ends the format.
class ESQLTokenizer : public Exception {
public:
    using Exception::Exception;
};

// Values: strings and quoted names keep both delimiters as written (a missing closing
// one is added); bracket-quoted names lose their brackets; comments lose their
// delimiters unless Verbatim.
class TSQLToken {
public:
    TSQLToken(TSQLTokenType ATokenType, QString AValue)
        : FTokenType(ATokenType)
        , FValue(std::move(AValue))
    {
    }
    TSQLTokenType TokenType() const { return FTokenType; }
    const QString& Value() const { return FValue; }

    TSQLTokenType FTokenType;
    QString FValue;
    // The value holds the token exactly as written, delimiters included ("#" comments).
    bool FVerbatim = false;
    // A white-space run with a line break stood right before this token and was dropped.
    bool FAfterLineBreak = false;
};

class TSQLTokenList {
public:
    int Count() const { return int(FItems.size()); }
    const TSQLToken& operator[](int AIndex) const { return FItems[size_t(AIndex)]; }
    bool HasUnfinishedToken() const { return FHasUnfinishedToken; }

    // Copies of Count tokens from Index, and of the inclusive range FromIndex..ToIndex.
    TSQLTokenList GetRange(int AIndex, int ACount) const;
    TSQLTokenList GetRangeByIndex(int AFromIndex, int AToIndex) const;

    std::vector<TSQLToken> FItems;
    bool FHasUnfinishedToken = false;
};

class TSQLTokenizer {
public:
    explicit TSQLTokenizer(TDatabase ADatabase = dbStandard);

    // Tokenizes the whole text; the list stays owned by the tokenizer until the next run.
    const TSQLTokenList& Execute(const QString& ASQL);
    const TSQLTokenList& SQLTokenList() const { return FSQLTokenList; }

    // A cursor over the list for callers that walk it.
    void First() { FCurrentTokenID = 0; }
    void Last() { FCurrentTokenID = FSQLTokenList.Count() - 1; }
    void Next() { ++FCurrentTokenID; }
    void Previous() { --FCurrentTokenID; }
    int Bookmark() const { return FCurrentTokenID; }
    void SetBookmark(int AValue) { FCurrentTokenID = AValue; }
    bool Bof() const { return FCurrentTokenID < 1; }
    bool Eof() const { return FCurrentTokenID >= FSQLTokenList.Count(); }
    TSQLTokenType TokenType() const;
    void TokenStr(QString& AToken) const;
    bool TokenIs(const QString& AValue, bool ACaseSensitive) const;

private:
    enum TSQLScanState : uint8_t {
        tsNone,
        tsLineBreak,
        tsWhiteSpace,
        tsWord,
        tsLineComment,
        tsBlockComment,
        tsString,
        tsNationalString,
        tsQuotedName,
        tsBracketName,
        tsOperator,
        tsInteger,
        tsHexNumber,
        tsMoney,
        tsDecimal,
        tsExponent,
        tsPseudoName,
        tsDoublePipe,
        tsStar,
        tsDollar,
        tsMinus,
        tsSlash,
        tsLess,
        tsBang,
        tsDot,
        tsPipe,
        tsZero,
        tsCompoundOperator
    };

    void Tokenize(const QString& ASQL);
    void ProcessCharacter(QChar C);
    void StartNewToken(QChar C);
    void CompleteToken();
    void AddToken(TSQLTokenType AType, const QString& AValue);
    void CompleteAs(TSQLTokenType AType, const QString& AValue); // adds the token and ends the state
    void Restart(QChar C); // complete, then start a new token with C
    void StartLineComment();
    void BreakBeforeComment();
    bool StartDollarQuote();
    QChar Peek() const { return FPosition < FText.size() ? FText[FPosition] : QChar(); }
    bool HasNext() const { return FPosition < FText.size(); }
    QChar Read() { return FText[FPosition++]; }
    bool QuotedNameEnds(QChar C) const { return C == FQuoteChar; }

    TDatabase FDatabase;
    bool FBackslashEscapes;
    int FCurrentTokenID = 0;
    TSQLTokenList FSQLTokenList;

    // State of one run.
    QString FText;
    qsizetype FPosition = 0;
    TSQLScanState FState = tsNone;
    QString FCurrentValue;
    bool FLineBreak = false;
    int FBlockCommentDepth = 0;
    QChar FQuoteChar; // closing character of a quoted name
    bool FVerbatimComment = false;
    bool FDroppedLineBreak = false;
    bool FDroppedBlankLine = false;
};

bool IsSQLWhiteSpace(QChar C);
