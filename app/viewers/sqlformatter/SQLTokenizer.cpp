/*
 * Reads the text once, left to right. Tokenize hands a character to StartNewToken while FState is
 * tsNone and to ProcessCharacter while a token is open; the latter extends the token, ends it, or
 * ends it and begins the next one with the same character. FState tells which kind is open,
 * FCurrentValue collects its text, and finished tokens enter the list through AddToken. FLineBreak
 * and the two FDropped flags carry line breaks over dropped white space to what follows. When the
 * text runs out, Tokenize completes whatever is still open, so input that is cut short still gives
 * tokens.
 */
#include "app/viewers/sqlformatter/SQLTokenizer.h"

namespace {

bool IsOperatorCharacter(QChar C)
{
    switch (C.unicode()) {
    case '%':
    case '&':
    case '*':
    case '+':
    case '-':
    case '/':
    case '<':
    case '=':
    case '>':
    case '^':
    case '|':
    case '~':
        return true;
    default:
        return false;
    }
}

// Operators that may take a following "=" into the same token, as in ">=" or "+=". "=" and "~" are
// left out, so they are complete as soon as they are read and "==" gives two tokens.
bool IsCompoundableOperatorCharacter(QChar C)
{
    return IsOperatorCharacter(C) && C != u'=' && C != u'~';
}

// Words are defined by what ends them, not by what they may contain. A character missing from this
// list continues a word, so "a$b", "a#b" and "@x" each stay in one piece.
bool IsNonWordCharacter(QChar C)
{
    if (IsSQLWhiteSpace(C) || IsOperatorCharacter(C))
        return true;
    switch (C.unicode()) {
    case '!':
    case '"':
    case '\'':
    case '(':
    case ')':
    case ',':
    case '.':
    case ':':
    case ';':
    case '[':
        return true;
    default:
        return false;
    }
}

bool IsDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

bool IsAsciiLetter(QChar C)
{
    return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z');
}

bool IsHexDigit(QChar C)
{
    return IsDigit(C) || (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f');
}

bool IsLineBreak(QChar C)
{
    return C == u'\r' || C == u'\n';
}

// CR LF counts once, because a CR is skipped when an LF follows it; a lone CR or a lone LF counts
// as well. "\r\n\r\n" gives 2, which callers read as a blank line.
int LineBreakCount(const QString& AText)
{
    int count = 0;
    for (qsizetype i = 0; i < AText.size(); ++i)
        if (AText[i] == u'\n' || (AText[i] == u'\r' && (i + 1 >= AText.size() || AText[i + 1] != u'\n')))
            ++count;
    return count;
}

// Letters that, written right before a quote, make the string one literal: N'x' is a
// national string, E'x' an escape string, X'0F' and B'01' binary strings. Split from
// the quote they would mean something else.
bool IsStringPrefix(const QString& AWord)
{
    // The word read so far must be that single letter. In "ON'x'" the word has two letters, so it
    // ends at the quote and the string becomes a token of its own.
    if (AWord.size() != 1)
        return false;
    const char16_t c = AWord[0].toUpper().unicode();
    return c == u'N' || c == u'E' || c == u'X' || c == u'B';
}

} // namespace

bool IsSQLWhiteSpace(QChar C)
{
    // U+0085 has to be listed by hand: Unicode classes it as a control character, so the category
    // test below would not find it. The early return keeps the category lookup away from ASCII
    // text.
    switch (C.unicode()) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
        return true;
    default:
        break;
    }
    if (C.unicode() < 0x80)
        return false;
    const QChar::Category category = C.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

TSQLTokenList TSQLTokenList::GetRange(int AIndex, int ACount) const
{
    // Both ends are clipped to the list, so a range outside it is shorter or empty instead of an
    // error. Positions before 0 still use up the count: index -2 with count 5 gives tokens 0 to 2.
    // The unfinished mark is not carried over to the copy.
    TSQLTokenList range;
    for (int i = qMax(0, AIndex); i < qMin(Count(), AIndex + ACount); ++i)
        range.FItems.push_back(FItems[size_t(i)]);
    return range;
}

TSQLTokenList TSQLTokenList::GetRangeByIndex(int AFromIndex, int AToIndex) const
{
    // The +1 makes the end inclusive: 3 to 5 asks for 3 tokens, and 3 to 2 asks for none.
    return GetRange(AFromIndex, AToIndex - AFromIndex + 1);
}

TSQLTokenizer::TSQLTokenizer(TDatabase ADatabase)
    : FDatabase(ADatabase)
    , FBackslashEscapes(ADatabase == dbMySQL || ADatabase == dbMariaDB)
{
}

const TSQLTokenList& TSQLTokenizer::Execute(const QString& ASQL)
{
    // The previous list is replaced, so references to its tokens do not survive a second call. The
    // cursor is put back on the first token afterwards.
    FSQLTokenList = TSQLTokenList();
    Tokenize(ASQL);
    FCurrentTokenID = 0;
    return FSQLTokenList;
}

TSQLTokenType TSQLTokenizer::TokenType() const
{
    return FCurrentTokenID < 0 || Eof() ? ttNone : FSQLTokenList[FCurrentTokenID].TokenType();
}

void TSQLTokenizer::TokenStr(QString& AToken) const
{
    AToken = FCurrentTokenID < 0 || Eof() ? QString() : FSQLTokenList[FCurrentTokenID].Value();
}

bool TSQLTokenizer::TokenIs(const QString& AValue, bool ACaseSensitive) const
{
    if (FCurrentTokenID < 0 || Eof())
        return false;
    const QString& value = FSQLTokenList[FCurrentTokenID].Value();
    if (ACaseSensitive)
        return value == AValue;
    if (value.size() != AValue.size())
        return false;
    // Only ASCII letters are folded; other characters must match exactly even when case is
    // ignored. Lengths were compared before, so indexing AValue stays in range.
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar a = value[i], b = AValue[i];
        if (a.unicode() < 128)
            a = a.toUpper();
        if (b.unicode() < 128)
            b = b.toUpper();
        if (a != b)
            return false;
    }
    return true;
}

void TSQLTokenizer::Tokenize(const QString& ASQL)
{
    FText = ASQL;
    FPosition = 0;
    FState = tsNone;
    FCurrentValue.clear();
    FLineBreak = false;
    FBlockCommentDepth = 0;
    FDroppedLineBreak = false;
    FDroppedBlankLine = false;
    // A guess of about four characters per token that saves reallocations; the list still grows
    // past it when needed.
    FSQLTokenList.FItems.reserve(size_t(ASQL.size() / 4));
    while (HasNext()) {
        const QChar c = Read();
        // Tested before the character is dispatched, so the handlers already see FLineBreak set
        // for the break they are given. Characters they fetch themselves with Read do not pass
        // through here.
        if (IsLineBreak(c))
            FLineBreak = true;
        if (FState == tsNone)
            StartNewToken(c);
        else
            ProcessCharacter(c);
    }
    // The text ended inside a token. Strings and quoted names get their closing delimiter added,
    // so "'abc" becomes "'abc'"; comments and bracket names need none, since their values are
    // stored without it. States outside these cases are complete as they stand. White space at the
    // very end is kept as a token here, even with line breaks in it, because no character follows
    // to have it dropped.
    if (FState != tsNone) {
        switch (FState) {
        case tsBlockComment:
        case tsNationalString:
        case tsBracketName:
            FSQLTokenList.FHasUnfinishedToken = true;
            break;
        case tsString:
            FSQLTokenList.FHasUnfinishedToken = true;
            FCurrentValue += u'\'';
            break;
        case tsQuotedName:
            FSQLTokenList.FHasUnfinishedToken = true;
            FCurrentValue += FQuoteChar;
            break;
        default:
            break;
        }
        CompleteToken();
    }
    FText.clear();
}

void TSQLTokenizer::AddToken(TSQLTokenType AType, const QString& AValue)
{
    TSQLToken token(AType, AValue);
    // The flags describe the gap before the next token only, so the first token added after the
    // gap takes the line-break mark and clears both.
    token.FAfterLineBreak = FDroppedLineBreak;
    FDroppedLineBreak = false;
    FDroppedBlankLine = false;
    FSQLTokenList.FItems.push_back(std::move(token));
}

// For tokens whose text is known from the state and the current character. It ignores
// FCurrentValue, which is still empty in states such as tsMinus or tsLess.
void TSQLTokenizer::CompleteAs(TSQLTokenType AType, const QString& AValue)
{
    AddToken(AType, AValue);
    FState = tsNone;
    FCurrentValue.clear();
}

void TSQLTokenizer::Restart(QChar C)
{
    // The order matters: StartNewToken throws unless CompleteToken has set the state back to
    // tsNone.
    CompleteToken();
    StartNewToken(C);
}

// A comment after a blank line keeps the blank line (a ttLineBreak token before it).
// Only a blank line counts: a single line break after a number or a comma is no reason
// for one, or each run would add another.
void TSQLTokenizer::BreakBeforeComment()
{
    if (FLineBreak) {
        if (FDroppedBlankLine)
            AddToken(ttLineBreak, QString());
        FLineBreak = false;
    }
}

void TSQLTokenizer::StartLineComment()
{
    BreakBeforeComment();
    FState = tsLineComment;
}

void TSQLTokenizer::ProcessCharacter(QChar C)
{
    switch (FState) {
    case tsWhiteSpace:
        if (IsSQLWhiteSpace(C)) {
            FCurrentValue += C;
        } else {
            if (FLineBreak) {
                // White space after a line break is not kept; the token after it
                // remembers that it starts a line.
                const int breaks = LineBreakCount(FCurrentValue);
                // Counted from this run, not taken from FLineBreak, which can still be set from an
                // earlier one: the end of a word clears it, the end of a number or a comma does
                // not. In "1\n, 2" the comma is marked as starting a line, while the space before
                // the 2 holds no break and leaves the 2 unmarked.
                FDroppedLineBreak = breaks > 0;
                FDroppedBlankLine = breaks > 1;
                FState = tsNone;
                FCurrentValue.clear();
            } else {
                CompleteToken();
            }
            StartNewToken(C);
        }
        break;
    case tsWord:
    case tsPseudoName:
        // The prefix letter is already in FCurrentValue, so the word simply turns into a string:
        // N'x' ends up as one ttString token with the letter in front.
        if (FState == tsWord && (C == u'\'') && IsStringPrefix(FCurrentValue)) {
            FCurrentValue += C;
            FState = tsString;
        } else if (IsNonWordCharacter(C)) {
            FLineBreak = false;
            Restart(C);
        } else {
            FCurrentValue += C;
        }
        break;
    case tsLineComment:
        if (IsLineBreak(C)) {
            // The line break belongs to the comment's value, with CR LF taken as a pair. If
            // another break follows directly, there is a blank line, which is recorded as an empty
            // ttLineBreak token. That second break is only peeked at and goes on to start the next
            // white-space run.
            FCurrentValue += C;
            if (C == u'\r' && Peek() == u'\n')
                FCurrentValue += Read();
            CompleteToken();
            if (IsLineBreak(Peek()))
                AddToken(ttLineBreak, QString());
            FLineBreak = false;
        } else {
            FCurrentValue += C;
        }
        break;
    case tsBlockComment:
        if (C == u'*' && Peek() == u'/') {
            Read();
            if (--FBlockCommentDepth > 0)
                FCurrentValue += QLatin1String("*/");
            else
                CompleteToken();
        } else if (C == u'/' && Peek() == u'*') {
            FCurrentValue += C;
            FCurrentValue += Read();
            ++FBlockCommentDepth;
        } else {
            FCurrentValue += C;
        }
        break;
    case tsString:
        // A doubled quote is tested first, since its first half would otherwise close the string;
        // both halves are kept, as in 'it''s'. With backslash escapes the next character is taken
        // unseen, so the quote in \' does not close either. A backslash that ends the text has
        // nothing to take and is stored as it is.
        if (C == u'\'' && Peek() == u'\'') {
            FCurrentValue += C;
            FCurrentValue += Read();
        } else if (C == u'\'') {
            FCurrentValue += C;
            CompleteToken();
        } else if (C == u'\\' && FBackslashEscapes && HasNext()) {
            FCurrentValue += C;
            FCurrentValue += Read();
        } else {
            FCurrentValue += C;
        }
        break;
    case tsQuotedName:
        if (QuotedNameEnds(C) && Peek() == C) {
            FCurrentValue += C;
            FCurrentValue += Read();
        } else if (QuotedNameEnds(C)) {
            FCurrentValue += C;
            CompleteToken();
        } else if (C == u'\\' && FBackslashEscapes && FQuoteChar == u'"' && HasNext()) {
            FCurrentValue += C;
            FCurrentValue += Read();
        } else {
            FCurrentValue += C;
        }
        break;
    case tsBracketName:
        // "]]" stands for a bracket inside the name and is kept doubled: [a]]b] gives the value
        // a]]b. The single "]" that closes the name is not stored.
        if (C == u']' && Peek() == u']') {
            FCurrentValue += C;
            FCurrentValue += Read();
        } else if (C == u']') {
            CompleteToken();
        } else {
            FCurrentValue += C;
        }
        break;
    case tsInteger:
        if (C == u'e' || C == u'E') {
            FCurrentValue += C;
            FState = tsExponent;
        } else if (C == u'.') {
            FCurrentValue += C;
            FState = tsDecimal;
        } else if (IsDigit(C)) {
            FCurrentValue += C;
        } else {
            Restart(C);
        }
        break;
    case tsDecimal:
        if (C == u'e' || C == u'E') {
            FCurrentValue += C;
            FState = tsExponent;
        } else if (IsDigit(C)) {
            FCurrentValue += C;
        } else {
            // A second point lands here and begins a new token, so "1.2.3" is read as "1.2" and
            // ".3".
            Restart(C);
        }
        break;
    case tsExponent:
        // Both signs belong to the exponent: "1e+5" is one number, like "1e-5".
        if (IsDigit(C) || ((C == u'-' || C == u'+') && (FCurrentValue.endsWith(u'e') || FCurrentValue.endsWith(u'E'))))
            FCurrentValue += C;
        else
            Restart(C);
        break;
    case tsHexNumber:
        if (IsHexDigit(C))
            FCurrentValue += C;
        else
            Restart(C);
        break;
    case tsMoney:
        // One decimal point at most: "$1.2.3" gives "$1.2" followed by ".3".
        if (IsDigit(C) || (C == u'.' && !FCurrentValue.contains(u'.')))
            FCurrentValue += C;
        else
            Restart(C);
        break;
    case tsDollar:
        if (IsAsciiLetter(C)) {
            FCurrentValue = QStringLiteral("$");
            FCurrentValue += C;
            FState = tsPseudoName;
        } else if (IsDigit(C) || C == u'.') {
            FCurrentValue = QStringLiteral("$");
            FCurrentValue += C;
            FState = tsMoney;
        } else {
            // A lone "$" must not swallow the white space or the quote after it.
            CompleteAs(ttMonetaryValue, QStringLiteral("$"));
            StartNewToken(C);
        }
        break;
    case tsMinus:
        if (C == u'-') {
            StartLineComment();
        } else if (C == u'=') {
            CompleteAs(ttOtherOperator, QStringLiteral("-="));
        } else if (C >= u'1' && C <= u'9') {
            FCurrentValue = QStringLiteral("-");
            FCurrentValue += C;
            FState = tsInteger;
        } else {
            CompleteAs(ttOtherOperator, QStringLiteral("-"));
            StartNewToken(C);
        }
        break;
    case tsSlash:
        if (C == u'*') {
            BreakBeforeComment();
            FState = tsBlockComment;
            // Raises the depth from 0 to 1. The closing branch counts it down again, and Tokenize
            // resets it at the start of a run in case the last comment was never closed.
            ++FBlockCommentDepth;
        } else if (C == u'=') {
            CompleteAs(ttOtherOperator, QStringLiteral("/="));
        } else {
            CompleteAs(ttOtherOperator, QStringLiteral("/"));
            StartNewToken(C);
        }
        break;
    case tsLess:
        if (C == u'=' || C == u'>') {
            CompleteAs(ttOtherOperator, QStringLiteral("<") + C);
        } else {
            CompleteAs(ttOtherOperator, QStringLiteral("<"));
            StartNewToken(C);
        }
        break;
    case tsBang:
        if (C == u'<' || C == u'=' || C == u'>') {
            CompleteAs(ttOtherOperator, QStringLiteral("!") + C);
        } else {
            CompleteAs(ttOtherNode, QStringLiteral("!"));
            StartNewToken(C);
        }
        break;
    case tsDot:
        // A digit after the point makes it a decimal without a leading zero, such as ".5";
        // otherwise the point is a separator, as between a table and a column name.
        if (IsDigit(C)) {
            FCurrentValue = QStringLiteral(".");
            FCurrentValue += C;
            FState = tsDecimal;
        } else {
            CompleteAs(ttPeriod, QStringLiteral("."));
            StartNewToken(C);
        }
        break;
    case tsPipe:
        if (C == u'|') {
            CompleteAs(ttDoublePipe, QStringLiteral("||"));
        } else {
            CompleteAs(ttOtherOperator, QStringLiteral("|"));
            StartNewToken(C);
        }
        break;
    case tsZero:
        if (C == u'x' || C == u'X') {
            FCurrentValue = QStringLiteral("0");
            FCurrentValue += C;
            // From here hex digits are collected, and the token becomes a ttBinaryValue: "0x1F" is
            // one token, not a number followed by a word.
            FState = tsHexNumber;
        } else if (IsDigit(C) || C == u'.') {
            FCurrentValue = QStringLiteral("0");
            FCurrentValue += C;
            FState = C == u'.' ? tsDecimal : tsInteger;
        } else {
            CompleteAs(ttNumber, QStringLiteral("0"));
            StartNewToken(C);
        }
        break;
    case tsCompoundOperator:
        if (C == u'=') {
            FCurrentValue += C;
            CompleteToken();
        } else {
            Restart(C);
        }
        break;
    default:
        throw ESQLTokenizer(QStringLiteral("In-progress node unrecognized!"));
    }
}

void TSQLTokenizer::StartNewToken(QChar C)
{
    // Precondition: no token is open. Starting one now would lose the collected text, so this ends
    // the run with an exception.
    if (FState != tsNone)
        throw ESQLTokenizer(QStringLiteral("Cannot start a new Token: existing Tokenization Type is not null"));
    FCurrentValue.clear();
    if (IsSQLWhiteSpace(C)) {
        FState = tsWhiteSpace;
        FCurrentValue += C;
        return;
    }
    // Single-character tokens are added at once and leave the state at tsNone. The states for "-",
    // "|", "$", "/", ".", "0", "<" and "!" do not store their character, since the next one
    // decides the token; whoever leaves such a state must supply the text. "[" is not stored
    // because bracket names are kept without brackets.
    switch (C.unicode()) {
    case '-':
        FState = tsMinus;
        return;
    case '|':
        FState = tsPipe;
        return;
    case '$':
        // Tried first, because a dollar quote is read in one go. If none starts here nothing has
        // been consumed, and the "$" is handled as in the other dialects.
        if (FDatabase == dbPostgreSQL && StartDollarQuote())
            return;
        FState = tsDollar;
        return;
    case '/':
        FState = tsSlash;
        return;
    case '\'':
        FState = tsString;
        FCurrentValue += C;
        return;
    case '"':
        FState = tsQuotedName;
        FQuoteChar = C;
        FCurrentValue += C;
        return;
    case '[':
        FState = tsBracketName;
        return;
    case '(':
        AddToken(ttOpenParens, QStringLiteral("("));
        return;
    case ')':
        AddToken(ttCloseParens, QStringLiteral(")"));
        return;
    case ',':
        AddToken(ttComma, QStringLiteral(","));
        return;
    case '.':
        FState = tsDot;
        return;
    case '0':
        FState = tsZero;
        return;
    case '^':
        AddToken(ttCircumflex, QStringLiteral("^"));
        return;
    case ';':
        AddToken(ttSemicolon, QStringLiteral(";"));
        return;
    case ':':
        AddToken(ttColon, QStringLiteral(":"));
        return;
    case '*':
        AddToken(ttAsterisk, QStringLiteral("*"));
        return;
    case '<':
        FState = tsLess;
        return;
    case '!':
        FState = tsBang;
        return;
    default:
        break;
    }
    if (C >= u'1' && C <= u'9') {
        FState = tsInteger;
        FCurrentValue += C;
    } else if (IsCompoundableOperatorCharacter(C)) {
        FState = tsCompoundOperator;
        FCurrentValue += C;
    } else if (IsOperatorCharacter(C)) {
        AddToken(ttOtherOperator, QString(C));
    } else if (FBackslashEscapes && C == u'`') {
        FState = tsQuotedName;
        FQuoteChar = C;
        FCurrentValue += C;
    } else if (FBackslashEscapes && C == u'#') {
        StartLineComment();
        // Unlike "--", the "#" is stored in the value, and the flag tells CompleteToken to mark
        // the token as verbatim so that the delimiter is not expected to be missing.
        FVerbatimComment = true;
        FCurrentValue += C;
    } else {
        FState = tsWord;
        FCurrentValue += C;
    }
}

// "$$...$$" or "$tag$...$tag$" at the character before FPosition; the whole literal
// becomes one string token. False (nothing read) when no dollar quote starts here.
bool TSQLTokenizer::StartDollarQuote()
{
    // FPosition is already one past the "$". The tag may be empty but cannot begin with a digit,
    // so "$1" is not taken for a quote.
    qsizetype end = FPosition;
    if (end < FText.size() && (IsAsciiLetter(FText[end]) || FText[end] == u'_')) {
        while (end < FText.size() && (IsAsciiLetter(FText[end]) || IsDigit(FText[end]) || FText[end] == u'_'))
            ++end;
    }
    if (end >= FText.size() || FText[end] != u'$')
        return false;
    // Includes both dollar signs. For "$a$x$a$" at the start of the text, FPosition is 1 and end
    // is 2, so the delimiter is the 3 characters "$a$"; the closing one is found at 4, the value
    // is all 7 characters and reading goes on at 7.
    const QString delimiter = FText.mid(FPosition - 1, end - FPosition + 2);
    const qsizetype bodyStart = end + 1;
    const qsizetype close = FText.indexOf(delimiter, bodyStart);
    QString value;
    if (close < 0) {
        // Without a closing delimiter the literal takes the rest of the text and gets the
        // delimiter added, as unfinished strings do in Tokenize.
        value = FText.mid(FPosition - 1) + delimiter;
        FPosition = FText.size();
        FSQLTokenList.FHasUnfinishedToken = true;
    } else {
        value = FText.mid(FPosition - 1, close + delimiter.size() - FPosition + 1);
        FPosition = close + delimiter.size();
    }
    // The body was skipped without passing through the loop in Tokenize, so its line breaks have
    // to be noted here.
    if (value.contains(u'\n') || value.contains(u'\r'))
        FLineBreak = true;
    AddToken(ttString, value);
    return true;
}

void TSQLTokenizer::CompleteToken()
{
    TSQLTokenType type = ttNone;
    // Chooses the token type from the state. States that did not store their character get their
    // text filled in here; ProcessCharacter finishes those through CompleteAs, so for them this
    // matters when the text ends right after the character, as with a final "-".
    switch (FState) {
    case tsNone:
        throw ESQLTokenizer(QStringLiteral("Cannot complete Token, as there is no current Tokenization Type"));
    case tsLineBreak:
        FCurrentValue.clear();
        type = ttLineBreak;
        break;
    case tsWhiteSpace:
        type = ttWhitespace;
        break;
    case tsWord:
    case tsBang:
        type = ttOtherNode;
        if (FState == tsBang)
            FCurrentValue = QStringLiteral("!");
        break;
    case tsLineComment:
        type = ttSingleLineComment;
        break;
    case tsBlockComment:
        type = ttMultiLineComment;
        break;
    case tsString:
        type = ttString;
        break;
    case tsNationalString:
        type = ttNationalString;
        break;
    case tsQuotedName:
        type = ttQuotedString;
        break;
    case tsBracketName:
        type = ttBracketQuotedName;
        break;
    case tsOperator:
    case tsCompoundOperator:
        type = ttOtherOperator;
        break;
    case tsLess:
        type = ttOtherOperator;
        FCurrentValue = QStringLiteral("<");
        break;
    case tsPipe:
        type = ttOtherOperator;
        FCurrentValue = QStringLiteral("|");
        break;
    case tsInteger:
    case tsDecimal:
    case tsExponent:
        type = ttNumber;
        break;
    case tsHexNumber:
        type = ttBinaryValue;
        break;
    case tsMoney:
        type = ttMonetaryValue;
        break;
    case tsPseudoName:
        type = ttPseudoName;
        break;
    case tsDoublePipe:
        type = ttDoublePipe;
        FCurrentValue = QStringLiteral("||");
        break;
    case tsStar:
        type = ttAsterisk;
        break;
    case tsDollar:
        type = ttMonetaryValue;
        FCurrentValue = QStringLiteral("$");
        break;
    case tsMinus:
        type = ttOtherOperator;
        FCurrentValue = QStringLiteral("-");
        break;
    case tsSlash:
        type = ttOtherOperator;
        FCurrentValue = QStringLiteral("/");
        break;
    case tsDot:
        type = ttPeriod;
        FCurrentValue = QStringLiteral(".");
        break;
    case tsZero:
        type = ttNumber;
        FCurrentValue = QStringLiteral("0");
        break;
    }
    AddToken(type, FCurrentValue);
    // Needs the state and the flag as they were for this token, so both are reset only afterwards.
    // The token just added is the last in the list.
    if (FState == tsLineComment && FVerbatimComment)
        FSQLTokenList.FItems.back().FVerbatim = true;
    FVerbatimComment = false;
    FState = tsNone;
    FCurrentValue.clear();
}
