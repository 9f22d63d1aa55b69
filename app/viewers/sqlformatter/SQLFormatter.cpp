/*
 * Turns a parsed SQL tree back into text with the chosen layout. Execute creates the output state,
 * and ProcessNode and ApplyRule walk the tree, each node type having its own rule. Rules mostly do
 * not write the space or line break after a word: they set a flag in the state, and the next
 * word's SeparateWords or BreakIfExpected carries it out, so a later rule can still cancel it.
 * Recent keywords, statement flags and counters in that state let a rule depend on what came
 * before. A rule must leave the indentation level as it found it.
 */
#include "app/viewers/sqlformatter/SQLFormatter.h"

namespace {

// FormatSQL.cpp removes this same text from the input before parsing. The two must stay equal, or
// formatting a text again would pile up headers.
const QString HeaderText = QStringLiteral("-- ERRORS ENCOUNTERED DURING SQL PARSING.");

// The comparison is case-sensitive, so the callers list the words in upper case.
bool IsOneOf(const QString& AWord, std::initializer_list<const char*> AWords)
{
    for (const char* word : AWords)
        if (AWord == QLatin1String(word))
            return true;
    return false;
}

bool ParentIs(const TNode* ANode, TNodeType AType)
{
    return ANode->Parent() && ANode->Parent()->NodeType() == AType;
}

// ntNone stands for a node too close to the root to have a grandparent, so callers can compare
// without a null test.
TNodeType GrandparentType(const TNode* ANode)
{
    return ANode->Parent() && ANode->Parent()->Parent() ? ANode->Parent()->Parent()->NodeType() : ntNone;
}

// The text had no ")" for this parenthesis (it ended first).
bool IsClosed(const TNode* ANode)
{
    return ANode->GetAttributeValue(QStringLiteral("unclosed")).isEmpty();
}

bool ContainsLineBreak(const QString& AText)
{
    return AText.contains(u'\r') || AText.contains(u'\n');
}

// Changes a to z only: "a" (97) becomes "A" (65), while an accented letter stays as it is.
QChar AsciiUpper(QChar C)
{
    return C >= u'a' && C <= u'z' ? QChar(C.unicode() - 32) : C;
}

QChar AsciiLower(QChar C)
{
    return C >= u'A' && C <= u'Z' ? QChar(C.unicode() + 32) : C;
}

// A negative count gives an empty string, so callers may pass a difference of widths without
// checking it.
QString Spaces(int ACount)
{
    return QString(qMax(0, ACount), u' ');
}

// Never shortens: "Id" padded to 6 gets four spaces, and a text of 6 or more characters comes back
// unchanged.
QString PadRight(const QString& AText, int AWidth)
{
    return AText.size() >= AWidth ? AText : AText + Spaces(AWidth - int(AText.size()));
}

// Covers control characters and the plain space up to 0x20, Unicode spaces, and the control
// characters above the ASCII range.
bool IsTrimmable(QChar C)
{
    return C.unicode() <= 0x20 || C.isSpace() || C.category() == QChar::Other_Control;
}

// Restores an indentation level when a rule ends, also when it ends by an exception.
class TIndentGuard {
public:
    TIndentGuard(TSQLFormattingState* AState, int ADelta)
        : FState(AState)
        , FDelta(ADelta)
    {
        FState->SetIndentLevel(FState->IndentLevel() + FDelta);
    }
    ~TIndentGuard() { FState->SetIndentLevel(FState->IndentLevel() - FDelta); }
    TIndentGuard(const TIndentGuard&) = delete;
    TIndentGuard& operator=(const TIndentGuard&) = delete;

private:
    // The state is remembered here rather than read from the formatter, because ParenthesesRule
    // swaps the formatter's state for a while. The destructor takes the difference back instead of
    // restoring a saved level, so changes made in between must cancel out.
    TSQLFormattingState* FState;
    int FDelta;
};

constexpr TNodeTypes StatementContainerNodeTypes { ntSQLClause, ntDDLProceduralBlock, ntDDLOtherBlock,
    ntDDLDeclareBlock };

} // namespace

// The options are used through the pointer and are not copied for the run. ParenthesesRule
// switches ExpandCommaLists in them for a time, so they must outlive the formatter's work and must
// not serve another run at the same moment.
TSQLFormatter::TSQLFormatter(TSQLFormatterOptions* AOptions)
    : FOptions(AOptions)
{
}

QString TSQLFormatter::Execute(TNode* ANode)
{
    // The state is a local object that FState points to, so the rules can work only while this
    // call runs.
    TSQLFormattingState state(FOptions->IndentString(), FOptions->SpacesPerTab(), FOptions->MaxLineWidth(), 0);
    FState = &state;
    if (ANode->NodeType() == ntSQLRoot
        && ANode->GetAttributeValue(QStringLiteral("errorFound")) == QLatin1String("1")) {
        state.AddOutputContent(HeaderText);
        state.FBreakExpected = true;
    }
    ProcessNodeList(ANode);
    // A break still pending after the last node is written out before the output is taken; the
    // trimming below removes it again if nothing follows.
    BreakIfExpected();
    FState = nullptr;

    const QString output = state.DumpOutput();
    qsizetype start = 0;
    qsizetype end = output.size();
    while (start < end && IsTrimmable(output[start]))
        ++start;
    while (end > start && IsTrimmable(output[end - 1]))
        --end;
    // The ranges were counted in the untrimmed output and are moved to match the returned text:
    // with start 2 and end 5, the range 2 to 5 becomes 0 to 3. Ranges left empty by the trimming
    // are dropped. FormatSQL needs them to keep tabs out of literals and comments.
    FResultRanges.clear();
    for (const auto& range : state.VerbatimRanges()) {
        const qsizetype first = qBound(start, range.first, end) - start;
        const qsizetype last = qBound(start, range.second, end) - start;
        if (last > first)
            FResultRanges.emplace_back(first, last);
    }
    return output.mid(start, end - start);
}

QString TSQLFormatter::FormatCase(const QString& AWord, TSQLCapitalization AMode) const
{
    // scAsKeyword is not a case of its own but points to the keyword setting. After that 0 is
    // upper case, 1 lower case, 2 a capital first letter, and anything else leaves the word alone.
    const TSQLCapitalization mode = AMode == scAsKeyword ? FOptions->FCaseKeyword : AMode;
    switch (mode) {
    case 0:
        return AWord.toUpper();
    case 1:
        return AWord.toLower();
    case 2: {
        // Besides having nothing to gain, a lone ":" must stop here, since the position after the
        // colon would lie outside the string.
        if (AWord.size() <= 1)
            return AWord;
        QString result = AWord;
        // The colon of a parameter is skipped: ":NEW_ID" becomes ":New_id". A text of several
        // words counts as one, so "INNER JOIN" becomes "Inner join".
        const qsizetype first = AWord.startsWith(u':') ? 1 : 0;
        result[first] = AsciiUpper(result[first]);
        for (qsizetype i = first + 1; i < result.size(); ++i)
            result[i] = AsciiLower(result[i]);
        return result;
    }
    default:
        return AWord;
    }
}

QString TSQLFormatter::FormatNameCase(const QString& AWord) const
{
    return FormatCase(AWord, AWord.startsWith(u':') ? FOptions->FCaseParameter : FOptions->FCaseLabel);
}

// ---- Separators ----

void TSQLFormatter::SeparateWords()
{
    // A pending break wins over a pending space, so the two are not both written. The space and
    // unindent requests end here whether or not they were used.
    if (FState->FBreakExpected) {
        // Places just this one line a level further out. A clause indents its content by 1, and
        // this keeps its first word on the outer level while later lines stay indented.
        if (FState->FUnIndentInitialBreak) {
            FState->DecreaseIndent();
            FState->WhiteSpaceBreakToNextLine();
            FState->IncreaseIndent();
        } else {
            FState->WhiteSpaceBreakToNextLine();
        }
    } else if (FState->FWordSeparatorExpected) {
        FState->AddOutputSpace();
    }
    FState->FUnIndentInitialBreak = false;
    FState->FWordSeparatorExpected = false;
}

void TSQLFormatter::SeparateWithSpace()
{
    // Used before comments: unlike SeparateWords it leaves the unindent request standing for the
    // next real word.
    if (FState->FWordSeparatorExpected)
        FState->AddOutputSpace();
    FState->FWordSeparatorExpected = false;
}

void TSQLFormatter::BreakIfExpected()
{
    if (FState->FBreakExpected)
        FState->WhiteSpaceBreakToNextLine();
}

void TSQLFormatter::BreakBeforeStatement(TNode* AStatement)
{
    // Set by the statement before, so the first statement gets no break from here.
    if (!FState->FStatementBreakExpected)
        return;
    // Goes down through clauses and blocks to the first element that is a real word, passing over
    // whitespace and comments.
    const TNode* element = TParseTree::GetFirstNonWhitespaceNonCommentChildElement(AStatement);
    while (element && StatementContainerNodeTypes.Contains(element->NodeType()))
        element = TParseTree::GetFirstNonWhitespaceNonCommentChildElement(element);
    const QString recent = FState->GetRecentKeyword();
    int breaks = 1;
    // A run of like statements can be set closer or wider: when PRINT follows PRINT and
    // NewClauseLineBreaks is 2, two breaks are written instead of one; with 0 there is none.
    if (element && element->NodeType() == ntOtherKeyword && !recent.isEmpty()
        && element->TextValue().toUpper() == recent && IsOneOf(recent, { "SET", "DECLARE", "PRINT" }))
        breaks = FOptions->NewClauseLineBreaks();
    for (int i = 0; i < breaks; ++i)
        FState->AddOutputLineBreak();
    FState->Indent(FState->IndentLevel());
    // The break has been dealt with here, so the pending requests are dropped; otherwise the
    // statement's first word would add its own break or space.
    FState->FBreakExpected = false;
    FState->FStatementBreakExpected = false;
    FState->FWordSeparatorExpected = false;
}

// ---- Walk ----

void TSQLFormatter::ProcessNodeList(const TNode* AParent)
{
    for (const auto& child : AParent->Children())
        ProcessNode(child.get());
}

// Visits the children of these types in tree order, not in the order of the set. A rule that needs
// one part before another, or at another indentation, calls this once for each part.
void TSQLFormatter::ProcessNodeList(const TNode* AParent, TNodeTypes ATypes)
{
    for (const auto& child : AParent->Children())
        if (ATypes.Contains(child->NodeType()))
            ProcessNode(child.get());
}

void TSQLFormatter::ProcessNode(TNode* ANode)
{
    if (!ANode || !FState)
        return;
    // The level is compared after the rule has run, which catches a rule that changes the
    // indentation and does not undo it. TIndentGuard is the usual way to keep this balance.
    const int level = FState->IndentLevel();
    if (OnLog) {
        QString line = NodeTypeName(ANode->NodeType());
        if (ANode->NodeType() != ntWhitespace && !ANode->TextValue().trimmed().isEmpty())
            line += QLatin1String(": ") + ANode->TextValue();
        OnLog(line);
    }
    ApplyRule(ANode);
    if (FState->IndentLevel() != level)
        throw ESQLFormatter(QStringLiteral("Code error: Indenting is wrong."));
}

int TSQLFormatter::ForWidth(int AFor, int AOther) const
{
    // The first value is for a SELECT after FOR, where lines are aligned to the longer "FOR
    // SELECT", 10 characters instead of 6.
    return FState->FForStatement ? AFor : AOther;
}

void TSQLFormatter::WriteKeyword(const QString& AText)
{
    FState->AddOutputContent(FormatCase(AText, scAsKeyword));
}

// Cases that write a word follow one pattern: carry out the pending separator, write, then ask for
// a space before the next word. Leaving out the first step would join words; leaving out the last
// would join the next one.
void TSQLFormatter::ApplyRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    const TSQLFormatterOptions& o = *FOptions;
    const TNodeType type = ANode->NodeType();
    switch (type) {
    case ntAlphaOperator:
    case ntAsterisk:
    case ntOtherOperator:
    case ntPseudoName:
        SeparateWords();
        WriteKeyword(ANode->TextValue());
        s.FWordSeparatorExpected = true;
        break;
    case ntAndOperator:
    case ntOrOperator:
        AndOrRule(ANode);
        break;
    case ntBatchSeparator:
        s.WhiteSpaceBreakToNextLine();
        ProcessNodeList(ANode);
        s.FBreakExpected = true;
        break;
    case ntBeginEndBlock:
    case ntCatchBlock:
    case ntTryBlock:
        BlockRule(ANode);
        break;
    case ntBetweenCondition: {
        // The opening word is written on the current level and the rest one level deeper. The
        // guard ends with the case, before the level is checked.
        ProcessNodeList(ANode, { ntContainerOpen });
        TIndentGuard indent(FState, 1);
        ProcessNodeList(ANode, { ntBetweenLowerBound, ntContainerClose, ntBetweenUpperBound });
        if (o.ExpandBetweenConditions())
            s.FBreakExpected = true;
        break;
    }
    case ntBetweenLowerBound:
    case ntBetweenUpperBound:
    case ntBooleanExpression:
    case ntCaseInput:
        SeparateWords();
        ProcessNodeList(ANode);
        break;
    case ntBinaryValue:
        SeparateWords();
        // Cuts the two-character prefix off and writes it back in lower case, so 0XabFF comes out
        // as 0xABFF.
        s.AddOutputContent(QStringLiteral("0x") + ANode->TextValue().mid(2).toUpper());
        s.FWordSeparatorExpected = true;
        break;
    case ntBracketQuotedName:
        SeparateWords();
        // The brackets are put back around the bare name, and the whole is written as verbatim
        // text so its letters and spaces stay as they were.
        s.AddOutputVerbatim(u'[' + ANode->TextValue() + u']');
        s.FWordSeparatorExpected = true;
        break;
    case ntCaseElse:
    case ntCaseThen:
    case ntCaseWhen:
        if (o.ExpandCaseStatements())
            s.FBreakExpected = true;
        // ntCaseThen is in the list because THEN can be a child of WHEN and comes back to this
        // same rule, with its own break.
        ProcessNodeList(ANode, { ntContainerOpen, ntContainerContentBody, ntCaseThen });
        break;
    case ntCaseStatement:
        // Three calls keep the order: the opening word, then the branches, then the end, with the
        // break before the end set in between.
        ProcessNodeList(ANode, { ntContainerOpen });
        ProcessNodeList(ANode, { ntCaseInput, ntCaseWhen, ntCaseElse });
        if (o.ExpandCaseStatements())
            s.FBreakExpected = true;
        ProcessNodeList(ANode, { ntContainerClose });
        break;
    case ntCircumflex:
    case ntPeriod:
    case ntScopeResolutionOperator:
    case ntSemicolon:
        PunctuationRule(ANode);
        break;
    case ntComma:
        CommaRule(ANode);
        break;
    case ntMultiLineComment:
        MultiLineCommentRule(ANode);
        break;
    case ntSingleLineComment:
        SingleLineCommentRule(ANode);
        break;
    case ntCompoundKeyword:
        CompoundKeywordRule(ANode);
        break;
    case ntContainerMultiStatementBody:
    case ntContainerSingleStatementBody:
    case ntMergeAction:
        StatementBodyRule(ANode);
        break;
    case ntCTEAlias:
        s.FUnIndentInitialBreak = true;
        ProcessNodeList(ANode);
        break;
    case ntCTEAsBlock:
    case ntCursorForOptions: {
        // The guard covers the opening word alone, so the content returns to the normal level. In
        // the AS block below the guard stays to the end, and the content keeps the outer level
        // too.
        s.FBreakExpected = true;
        {
            TIndentGuard indent(FState, -1);
            ProcessNodeList(ANode, { ntContainerOpen });
        }
        ProcessNodeList(ANode, { ntContainerContentBody });
        break;
    }
    case ntCursorForBlock:
    case ntDDLAsBlock: {
        s.FBreakExpected = true;
        TIndentGuard indent(FState, -1);
        ProcessNodeList(ANode, { ntContainerOpen });
        s.FBreakExpected = true;
        ProcessNodeList(ANode, { ntContainerContentBody });
        break;
    }
    case ntDataTypeKeyword:
    case ntOtherKeyword:
    case ntSetKeyword:
        KeywordRule(ANode);
        break;
    case ntDDLCreateTableOrViewBlock:
        s.FCreateTableOrViewBlock = true;
        // The width is measured before any child is written, since the first column must already
        // be padded to the longest name. ParenthesesRule passes it on to its inner state.
        s.FColumnMaxWidth = o.RightPadColumnNames() ? GetMaxColumnNameLength(ANode) : 0;
        ProcessNodeList(ANode);
        break;
    case ntDDLDetailParens:
    case ntFunctionParens:
        // Dropping the pending space puts the parenthesis right after the name, as in COUNT(x). No
        // separator is requested after "(", so the first argument follows it directly.
        s.FWordSeparatorExpected = false;
        BreakIfExpected();
        s.AddOutputContent(QStringLiteral("("));
        ProcessNodeList(ANode);
        BreakIfExpected();
        if (IsClosed(ANode))
            s.AddOutputContent(QStringLiteral(")"));
        s.FWordSeparatorExpected = true;
        break;
    case ntDDLParens:
    case ntExpressionParens:
    case ntInParens:
    case ntSelectionTargetParens:
        ParenthesesRule(ANode);
        break;
    case ntDDLPermissionWith:
    case ntPermissionsRecipient:
    case ntPermissionsTarget:
        // Cancels a break left by the part before, so the permission parts run on in one line.
        s.FBreakExpected = false;
        ProcessNodeList(ANode);
        break;
    case ntDDLReturns:
    case ntMergeUsing:
    case ntMergeWhen:
        s.FBreakExpected = true;
        s.FUnIndentInitialBreak = true;
        ProcessNodeList(ANode);
        break;
    case ntMergeCondition:
        s.FBreakExpected = true;
        s.FUnIndentInitialBreak = true;
        s.FAdditionalSpaces = 3;
        ProcessNodeList(ANode);
        s.FAdditionalSpaces = 0;
        break;
    case ntDDLWithClause:
    case ntMergeThen: {
        // The first word uses up the unindent request and stands on the outer level; what follows
        // it is one level deeper through the guard.
        s.FBreakExpected = true;
        s.FUnIndentInitialBreak = true;
        TIndentGuard indent(FState, 1);
        ProcessNodeList(ANode);
        break;
    }
    case ntDeleteKeyword:
    case ntSelectKeyword:
    case ntUpdateKeyword: {
        const QString recent = s.GetRecentKeyword();
        s.FExpandCommaInto = false;
        s.FSelectStatement = type == ntSelectKeyword;
        s.FUpdateStatement = type == ntUpdateKeyword;
        // FOR has to be looked up before SetRecentKeyword below replaces it. The other flags are
        // set afresh here, so nothing of an earlier SELECT or UPDATE carries over into this one.
        s.FForStatement = recent == QLatin1String("FOR");
        SeparateWords();
        if (o.AlignKeywordsRightInStatements() && !ParentIs(ANode, ntFunctionParens))
            s.FAdditionalSpaces = ForWidth(11, 5);
        s.SetRecentKeyword(ANode->TextValue());
        WriteKeyword(ANode->TextValue());
        s.FWordSeparatorExpected = true;
        break;
    }
    case ntDoubleLineBreak:
        // Right after BEGIN one line break is written instead of two, so a block does not open
        // with an empty line.
        if (!s.FStartOfBeginEndBlock)
            s.AddOutputLineBreak();
        s.AddOutputLineBreak();
        s.FBreakExpected = false;
        s.FWordSeparatorExpected = false;
        s.Indent(s.FBeginCount);
        break;
    case ntElseClause: {
        {
            TIndentGuard indent(FState, -1);
            ProcessNodeList(ANode, { ntContainerOpen });
        }
        ProcessNodeList(ANode, { ntContainerSingleStatementBody });
        break;
    }
    case ntExceptionKeyword:
        s.FBreakExpected = true;
        SeparateWords();
        WriteKeyword(ANode->TextValue());
        s.FWordSeparatorExpected = true;
        break;
    case ntExecuteBlockKeyword:
        SeparateWords();
        WriteKeyword(ANode->TextValue());
        s.AddOutputLineBreak();
        break;
    case ntExecuteBlockAsKeyword:
        WriteKeyword(ANode->TextValue());
        s.FBreakExpected = false;
        // Without a space the next word would join AS into another word.
        s.FWordSeparatorExpected = true;
        break;
    case ntFunctionKeyword:
        SeparateWords();
        s.SetRecentKeyword(ANode->TextValue());
        WriteKeyword(ANode->TextValue());
        s.FWordSeparatorExpected = true;
        break;
    case ntIntoKeyword:
        IntoRule(ANode);
        break;
    case ntJoinOnSection: {
        if (o.BreakJoinOnSections())
            s.FBreakExpected = true;
        ProcessNodeList(ANode, { ntContainerOpen });
        TIndentGuard indent(FState, o.BreakJoinOnSections() ? 1 : 0);
        ProcessNodeList(ANode, { ntContainerContentBody });
        break;
    }
    case ntLabel:
    case ntMonetaryValue:
    case ntOtherNode:
        NameRule(ANode);
        break;
    case ntString:
        SeparateWords();
        s.AddOutputVerbatim(ANode->TextValue());
        s.FWordSeparatorExpected = true;
        break;
    case ntNumberValue:
        SeparateWords();
        s.AddOutputContent(ANode->TextValue().toLower());
        s.FWordSeparatorExpected = true;
        break;
    case ntOnExternalKeyword:
        s.FBreakExpected = true;
        SeparateWords();
        s.SetRecentKeyword(ANode->TextValue());
        WriteKeyword(ANode->TextValue());
        s.FWordSeparatorExpected = true;
        break;
    case ntQuotedString: {
        SeparateWords();
        s.AddOutputVerbatim(ANode->TextValue());
        // The spaces are added outside the verbatim text: a quoted name of 4 characters in a
        // column of 10 is followed by six. Clearing the flag keeps the column's later words
        // unpadded.
        if (o.RightPadColumnNames() && s.FPadColumn) {
            s.AddOutputContent(Spaces(s.FColumnMaxWidth - int(ANode->TextValue().size())));
            s.FPadColumn = false;
        }
        s.FWordSeparatorExpected = true;
        break;
    }
    case ntSetOperatorClause: {
        {
            TIndentGuard indent(FState, -1);
            s.WhiteSpaceBreakToNextLine();
            s.WhiteSpaceBreakToNextLine();
        }
        ProcessNodeList(ANode);
        s.AddOutputLineBreak();
        s.FBreakExpected = false;
        break;
    }
    case ntSetTermKeyword:
        // Set before the separator is carried out: TERM gets a space to part it from SET, while
        // SET itself gets none.
        s.FWordSeparatorExpected = ANode->TextValue().toUpper() == QLatin1String("TERM");
        SeparateWords();
        s.SetRecentKeyword(ANode->TextValue());
        WriteKeyword(ANode->TextValue());
        break;
    case ntSQLClause: {
        // The join and padding state of the clause before must not reach into this one. The extra
        // spaces are taken back at the end for the same reason.
        s.FColumnMaxWidth = 0;
        s.FUnIndentInitialBreak = true;
        s.FInsideJoin = false;
        {
            TIndentGuard indent(FState, 1);
            ProcessNodeList(ANode);
            s.FAdditionalSpaces = 0;
        }
        if (o.NewClauseLineBreaks() > 0)
            s.FBreakExpected = true;
        break;
    }
    case ntSQLStatement:
        s.FSelectStatement = false;
        s.FUpdateStatement = false;
        s.FCreateTableOrViewBlock = false;
        s.FInsideTableOrViewBlock = false;
        s.FInsideJoin = false;
        // This must come before ResetKeywords, because it compares the new statement's first word
        // with the last keyword of the statement before.
        BreakBeforeStatement(ANode);
        s.ResetKeywords();
        ProcessNodeList(ANode);
        s.FStatementBreakExpected = true;
        break;
    case ntThenKeyword:
        SeparateWords();
        WriteKeyword(ANode->TextValue());
        s.FBreakExpected = true;
        break;
    case ntTriggerCondition: {
        {
            TIndentGuard indent(FState, -1);
            s.WhiteSpaceBreakToNextLine();
        }
        ProcessNodeList(ANode);
        break;
    }
    // The spacing of the source is dropped; layout comes from the flags alone.
    // MultiLineCommentRule still looks at these nodes to see whether a line ended there.
    case ntWhitespace:
        break;
    case ntBeginTransaction:
    case ntCommitTransaction:
    case ntContainerClose:
    case ntContainerContentBody:
    case ntContainerOpen:
    case ntCTEWithClause:
    case ntCursorDeclaration:
    case ntDDLAlterTableOrViewBlock:
    case ntDDLDeclareBlock:
    case ntDDLForSelectBlock:
    case ntDDLOtherBlock:
    case ntDDLProceduralBlock:
    case ntDDLSequenceBlock:
    case ntIfStatement:
    case ntMergeClause:
    case ntMergeTarget:
    case ntPermissionsBlock:
    case ntPermissionsDetail:
    case ntRollbackTransaction:
    case ntSaveTransaction:
    case ntSelectionTarget:
    case ntWhileLoop:
        // These nodes have no text or layout of their own; their children do the writing.
        ProcessNodeList(ANode);
        break;
    case ntCheck:
    case ntEqualsSign:
    case ntLineBreak:
    case ntNationalString:
    case ntTriggerActive:
        // Never built by the parser; written like a plain word should one appear.
        NameRule(ANode);
        break;
    // A node type added to the parser needs a case above, or formatting ends with this exception.
    default:
        throw ESQLFormatter(QStringLiteral("Code error: Unrecognized node name"));
    }
}

// ---- Rules ----

void TSQLFormatter::AndOrRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    const TNodeType grandparent = GrandparentType(ANode);
    // Inside CASE and function arguments the operator stays on the line. Its own text carries the
    // space after it, so no separator is requested.
    if (grandparent == ntCaseWhen || grandparent == ntCaseStatement || grandparent == ntFunctionParens) {
        SeparateWords();
        s.AddOutputContent(
            FormatCase(ANode->NodeType() == ntAndOperator ? QStringLiteral("AND ") : QStringLiteral("OR "),
                FOptions->FCaseKeyword));
        // The comments between the operator's words stay.
        ProcessNodeList(ANode, CommentNodeTypes);
        return;
    }
    // Elsewhere the layout depends on where the condition stands: a join follows its own option,
    // the top level of a merge condition never breaks, and the rest follows the general one.
    if (grandparent == ntJoinOnSection) {
        if (FOptions->ExpandJoinOnBooleanExpressions())
            s.FBreakExpected = true;
    } else if (grandparent == ntMergeCondition && ParentIs(ANode, ntContainerContentBody)) {
        s.FBreakExpected = false;
    } else if (FOptions->ExpandBooleanExpressions()) {
        s.FBreakExpected = true;
    }
    // The operator is written through its keyword child, so KeywordRule can align it.
    const auto keywords = ANode->ChildrenByName(ntOtherKeyword);
    if (!keywords.empty())
        ProcessNode(keywords.front());
}

void TSQLFormatter::BlockRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    const TNode* parent = ANode->Parent();
    // True when the block is the single statement under IF, WHILE or ELSE, found by its chain of
    // parents: clause, statement, single-statement body. BEGIN and END then move one level out, to
    // the level of the word they belong to.
    const bool single = parent && parent->NodeType() == ntSQLClause && parent->Parent()
        && parent->Parent()->NodeType() == ntSQLStatement && parent->Parent()->Parent()
        && parent->Parent()->Parent()->NodeType() == ntContainerSingleStatementBody;
    TIndentGuard outer(FState, single ? -1 : 0);
    ProcessNodeList(ANode, { ntContainerOpen });
    ProcessNodeList(ANode, { ntContainerMultiStatementBody });
    // Adds to the outer guard, so the closing word stands one level further out than the
    // statements of the block.
    TIndentGuard inner(FState, -1);
    s.FBreakExpected = true;
    ProcessNodeList(ANode, { ntContainerClose });
}

void TSQLFormatter::StatementBodyRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    bool unindent = ANode->NodeType() == ntMergeAction;
    if (ANode->NodeType() == ntContainerSingleStatementBody && ParentIs(ANode, ntIfStatement)
        && s.FLastKeyword != QLatin1String("ELSE")) {
        const TNode* first = nullptr;
        const auto statements = ANode->ChildrenByName(ntSQLStatement);
        if (!statements.empty()) {
            const auto clauses = statements.front()->ChildrenByName(ntSQLClause);
            if (!clauses.empty())
                first = TParseTree::GetFirstNonWhitespaceNonCommentChildElement(clauses.front());
        }
        // A plain statement under IF is moved out here, but a block is left alone because
        // BlockRule already moves itself; doing both would shift it twice. Under ELSE the level
        // stays as it is.
        unindent = !first || first->NodeType() != ntBeginEndBlock;
    }
    {
        TIndentGuard indent(FState, unindent ? -1 : 0);
        s.FBreakExpected = true;
        ProcessNodeList(ANode);
    }
    // The last statement inside has asked for a statement break. It is dropped so that it does not
    // appear before what follows the body.
    s.FStatementBreakExpected = false;
    s.FUnIndentInitialBreak = false;
}

// The order matters: counters and pending breaks are settled first, then SeparateWords carries
// them out, then the keyword is written. The previous keyword is read into R before the new one
// replaces it. Extra spaces set together with a prefix come after this keyword's own break and so
// concern what follows.
void TSQLFormatter::KeywordRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    const TSQLFormatterOptions& o = *FOptions;
    const QString& text = ANode->TextValue();
    const QString U = text.toUpper();
    const bool inFunction = ParentIs(ANode, ntFunctionParens);

    // The count of open BEGIN blocks sets the indentation of comments and empty lines, and tells
    // PunctuationRule whether a semicolon ends a line.
    s.FStartOfBeginEndBlock = U == QLatin1String("BEGIN");
    if (s.FStartOfBeginEndBlock)
        ++s.FBeginCount;
    // CONSTRAINT ends the list of columns. With a width of 0, CommaRule no longer asks for
    // padding, so words of the constraint are not stretched.
    if (U == QLatin1String("END"))
        s.FBeginCount = qMax(0, s.FBeginCount - 1);
    else if (U == QLatin1String("CONSTRAINT"))
        s.FColumnMaxWidth = 0;

    if (o.AlignKeywordsRightInStatements() && (s.FSelectStatement || s.FUpdateStatement) && !inFunction) {
        const bool andOr = U == QLatin1String("AND") || U == QLatin1String("OR");
        // The join case has to be tested first, since AND and OR would otherwise take the values
        // meant for WHERE.
        if (s.FInsideJoin && o.BreakJoinOnSections() && andOr)
            s.FAdditionalSpaces = ForWidth(7, 3);
        else if (U == QLatin1String("AND"))
            s.FAdditionalSpaces = ForWidth(7, 1);
        else if (U == QLatin1String("OR"))
            s.FAdditionalSpaces = ForWidth(8, 2);
    }

    const QString R = s.GetRecentKeyword();
    if (U == QLatin1String("INTO") && R == QLatin1String("FOR")) {
        s.FBreakExpected = true;
    } else if (U == QLatin1String("DO") && R == QLatin1String("FOR")) {
        s.FBreakExpected = true;
        s.FUnIndentInitialBreak = true;
        s.FAdditionalSpaces = 0;
    } else if (U == QLatin1String("CASE")) {
        // Nested CASEs move in by 4 each, the outermost by none. For two levels the count and
        // spaces run 1 and 0, then 2 and 4 at the inner CASE, back to 1 and 0 at its END, and to 0
        // and 0 at the last.
        if (s.FCaseCount > 0) {
            s.FCaseSpaces += 4;
            s.WhiteSpaceBreakToNextLine();
        }
        ++s.FCaseCount;
    } else if (U == QLatin1String("END") && s.FCaseCount >= 1) {
        --s.FCaseCount;
        if (s.FCaseCount > 0)
            s.FCaseSpaces -= 4;
        else
            s.FCaseSpaces = 0;
    } else if (U == QLatin1String("THEN")) {
        // Cancels a pending break, so THEN stays on the line of its condition.
        s.FBreakExpected = false;
    }

    SeparateWords();

    QString prefix;
    const bool isSet = ANode->NodeType() == ntSetKeyword;
    // SET and WHERE of an UPDATE are handled here, ending in the same column as the word UPDATE: 3
    // spaces and SET make 6, 1 space and WHERE make 6.
    if (!o.AlignKeywordsRightInStatements() || !s.FSelectStatement || inFunction) {
        if (isSet && R == QLatin1String("UPDATE")) {
            prefix = Spaces(3);
            s.FAdditionalSpaces = 5;
        } else if (ANode->NodeType() == ntOtherKeyword && U == QLatin1String("WHERE") && R == QLatin1String("UPDATE")) {
            prefix = Spaces(1);
        }
    } else if (isSet) {
        prefix = Spaces(3);
        s.FAdditionalSpaces = ForWidth(11, 5);
    } else if (U == QLatin1String("FROM")) {
        prefix = Spaces(ForWidth(6, 2));
    } else if (U == QLatin1String("WHEN") && o.ExpandCaseStatements() && GrandparentType(ANode) != ntMergeWhen) {
        prefix = Spaces(ForWidth(6, 2));
    } else if (U == QLatin1String("WHERE")) {
        prefix = Spaces(ForWidth(5, 1));
    } else if (U == QLatin1String("ON") && o.BreakJoinOnSections()) {
        prefix = Spaces(ForWidth(6, 2));
    } else if (U == QLatin1String("GROUP") || U == QLatin1String("ORDER")) {
        prefix = Spaces(ForWidth(5, 1));
        s.FAdditionalSpaces = ForWidth(14, 8);
    }

    s.SetRecentKeyword(text);
    s.AddOutputContent(prefix + FormatCase(text, scAsKeyword));
    s.FWordSeparatorExpected = true;
}

void TSQLFormatter::CompoundKeywordRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    SeparateWords();
    // The attribute holds the words of the keyword as one text, without the comments between them.
    // Those are written after it, further down.
    const QString words = ANode->GetAttributeValue(QStringLiteral("simpleText"));
    const QString upper = words.toUpper();
    // Each compound keyword ends the join before it; the flag comes back only for the joins below.
    // KeywordRule uses it to align AND and OR.
    s.FInsideJoin = false;
    QString prefix;
    if (FOptions->AlignKeywordsRightInStatements()) {
        // The joins end in the same column as SELECT: INNER with 1 space and LEFT with 2 both make
        // 6.
        if (upper.startsWith(QLatin1String("INNER")) || upper.startsWith(QLatin1String("RIGHT"))) {
            prefix = Spaces(ForWidth(5, 1));
            s.FInsideJoin = true;
        } else if (upper.startsWith(QLatin1String("LEFT")) || upper == QLatin1String("JOIN")) {
            prefix = Spaces(ForWidth(6, 2));
            s.FInsideJoin = true;
        } else if (upper.startsWith(QLatin1String("UNION"))) {
            prefix = Spaces(1);
        }
    }
    s.SetRecentKeyword(words);
    s.AddOutputContent(prefix + FormatCase(words, scAsKeyword));
    s.FWordSeparatorExpected = true;
    {
        TIndentGuard indent(FState, 1);
        ProcessNodeList(ANode, CommentNodeTypes);
    }
    // Set again because a comment written in between may have used up the request.
    s.FWordSeparatorExpected = true;
}

void TSQLFormatter::CommaRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    const TSQLFormatterOptions& o = *FOptions;
    // The next name after this comma starts a new column, so it is padded when a width is known.
    s.FPadColumn = s.FColumnMaxWidth > 0;
    const QString last = s.FLastKeyword.toUpper();
    const bool groupOrOrder = last == QLatin1String("GROUP") || last == QLatin1String("ORDER");
    // GROUP BY and ORDER BY lists are kept out of the general option; listBreak below gives them
    // options of their own.
    const bool expanding = o.ExpandCommaLists() && !groupOrOrder;
    const TNodeType parent = ANode->Parent() ? ANode->Parent()->NodeType() : ntNone;
    const bool listBreak = (o.ExpandInLists() && parent == ntInParens)
        || (last == QLatin1String("GROUP") && o.ExpandGroupByClause())
        || (last == QLatin1String("ORDER") && o.ExpandOrderByClause());
    if (o.TrailingCommas()) {
        // Written before the comma because a line comment may stand there; without the break the
        // comma would become part of the comment.
        BreakIfExpected();
        s.AddOutputContent(QStringLiteral(","));
        static constexpr TNodeTypes inline_ { ntDDLDetailParens, ntDDLForSelectBlock, ntFunctionParens, ntInParens,
            ntPermissionsDetail };
        // "a, b" becomes "a," with b on the next line. Lists in the named parentheses, after INTO,
        // and the selection target after FROM stay on one line unless listBreak asks otherwise.
        if (expanding && !inline_.Contains(parent) && !s.FExpandCommaInto
            && !(parent == ntSelectionTarget && last == QLatin1String("FROM")))
            s.FBreakExpected = true;
        else if (listBreak)
            s.FBreakExpected = true;
        else
            s.FWordSeparatorExpected = true;
        return;
    }
    // With leading commas fewer parents keep their list on the line: select blocks of FOR and
    // permission details are not exempt here.
    static constexpr TNodeTypes inline_ { ntDDLDetailParens, ntFunctionParens, ntInParens };
    if ((expanding && !inline_.Contains(parent) && !s.FExpandCommaInto) || listBreak) {
        // The break comes first, so the comma opens the new line: "a" and then ",b", or ", b" with
        // SpaceAfterExpandedComma.
        s.WhiteSpaceBreakToNextLine();
        s.AddOutputContent(QStringLiteral(","));
        if (o.SpaceAfterExpandedComma())
            s.FWordSeparatorExpected = true;
    } else {
        BreakIfExpected();
        s.AddOutputContent(QStringLiteral(","));
        s.FWordSeparatorExpected = true;
    }
}

void TSQLFormatter::ParenthesesRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    TSQLFormatterOptions& o = *FOptions;
    SeparateWords();
    s.AddOutputContent(QStringLiteral("("));
    const QString last = s.FLastKeyword.toUpper();
    const QString R = s.GetRecentKeyword();
    // Whether the content is spread over lines depends on the keyword before the parenthesis and
    // on the options; narrow below can still overrule it.
    bool expand = o.ExpandCommaLists()
        && (last == QLatin1String("RETURNS") || last == QLatin1String("CHECK") || s.FCreateTableOrViewBlock
            || (o.ExpandInsertStatements()
                && (last == QLatin1String("INSERT INTO") || last == QLatin1String("INSERT")
                    || last == QLatin1String("VALUES"))));

    // The content is laid out in a state of its own, starting at level 0 with fresh flags, and is
    // joined to the outer text when it is complete. What a nested SELECT sets therefore does not
    // disturb the statement around it.
    TSQLFormattingState inner(o.IndentString(), o.SpacesPerTab(), o.MaxLineWidth(), 0);
    if (s.FCreateTableOrViewBlock) {
        inner.FColumnMaxWidth = s.FColumnMaxWidth;
        inner.FPadColumn = s.FColumnMaxWidth > 0;
        // Tells parentheses nested in the table's list that they belong to a column, which makes
        // them narrow.
        inner.FInsideTableOrViewBlock = true;
    }
    const bool narrow = s.FInsideTableOrViewBlock || last == QLatin1String("ON") || last == QLatin1String("KEY")
        || last == QLatin1String("REFERENCES") || R == QLatin1String("PROCEDURE") || R == QLatin1String("FUNCTION")
        || ((R == QLatin1String("INSERT") || R == QLatin1String("INSERT INTO")) && !o.ExpandInsertStatements())
        || (last == QLatin1String("VALUES") && !o.ExpandInsertStatements());
    const bool expandCommaLists = o.ExpandCommaLists();
    if (narrow) {
        expand = false;
        // The rules read this option directly, so it is switched off for everything inside. With
        // ExpandInsertStatements off, VALUES (1, 2) thus stays on one line.
        o.SetExpandCommaLists(false);
    }
    TSQLFormattingState* outer = FState;
    FState = &inner;
    try {
        ProcessNodeList(ANode);
    } catch (...) {
        // The inner state ends with this call and the options are shared, so both must be put back
        // on the way out of an exception as well.
        FState = outer;
        o.SetExpandCommaLists(expandCommaLists);
        throw;
    }
    FState = outer;
    o.SetExpandCommaLists(expandCommaLists);

    s.PartialAppend(inner, expand);
    s.DecreaseOutputIndent();
    if (IsClosed(ANode))
        s.AddOutputContent(QStringLiteral(")"));
    s.FWordSeparatorExpected = true;
}

void TSQLFormatter::IntoRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    const bool align = FOptions->AlignKeywordsRightInStatements();
    const bool merge = s.GetRecentKeyword() == QLatin1String("MERGE");
    // In MERGE INTO the word stays next to MERGE; elsewhere INTO starts a new line.
    if (!merge)
        s.FBreakExpected = true;
    // Despite its name, the flag keeps the commas after INTO from breaking the line. The next
    // SELECT, UPDATE or DELETE clears it.
    s.FExpandCommaInto = true;
    s.FAdditionalSpaces = s.FForStatement && align ? 4 : 0;
    // Has to be set before SeparateWords, which uses it for the break in front of INTO. The extra
    // spaces further down are for what comes after it.
    s.FUnIndentInitialBreak = !align;
    SeparateWords();
    s.SetRecentKeyword(ANode->TextValue());
    WriteKeyword(ANode->TextValue());
    s.FWordSeparatorExpected = true;
    if (!merge)
        s.FAdditionalSpaces = s.FForStatement && align ? 9 : 3;
}

void TSQLFormatter::SingleLineCommentRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    // The break is written here directly, with the indentation of the open BEGIN blocks, rather
    // than through SeparateWords.
    if (s.FBreakExpected) {
        s.AddOutputLineBreak();
        s.Indent(s.FBeginCount);
    } else {
        SeparateWithSpace();
    }
    // The attribute marks a comment whose text already has its own opening sign, so none is added.
    const bool verbatim = ANode->GetAttributeValue(QStringLiteral("verbatim")) == QLatin1String("1");
    s.AddOutputVerbatim(verbatim ? ANode->TextValue() : QStringLiteral("--") + ANode->TextValue());
    s.LineCommentWritten();
    // Anything written on the same line would become part of the comment, so a break must follow.
    s.FBreakExpected = true;
}

void TSQLFormatter::MultiLineCommentRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    if (s.FBreakExpected) {
        s.AddOutputLineBreak();
        s.Indent(s.FBeginCount);
    } else {
        SeparateWithSpace();
    }
    s.AddOutputVerbatim(QStringLiteral("/*") + ANode->TextValue() + QStringLiteral("*/"));
    // The line break of the source after a comment is kept, as is the one after a comment standing
    // directly in a statement. Otherwise the next word follows on the same line.
    const TNode* next = ANode->NextSibling();
    if (ParentIs(ANode, ntSQLStatement)
        || (next && next->NodeType() == ntWhitespace && ContainsLineBreak(next->TextValue())))
        s.FBreakExpected = true;
    else
        s.FWordSeparatorExpected = true;
}

void TSQLFormatter::NameRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    const TSQLFormatterOptions& o = *FOptions;
    SeparateWords();
    QString text = ANode->TextValue();
    // Pads the first name of a column and then clears the flag, so the type and the words after it
    // are not padded.
    if (o.ExpandCommaLists() && o.RightPadColumnNames() && s.FPadColumn && s.FColumnMaxWidth > 0) {
        text = PadRight(text, s.FColumnMaxWidth);
        s.FPadColumn = false;
    }
    s.AddOutputContent(FormatNameCase(text));
    s.FWordSeparatorExpected = true;
}

void TSQLFormatter::PunctuationRule(TNode* ANode)
{
    TSQLFormattingState& s = *FState;
    const bool semicolon = ANode->NodeType() == ntSemicolon;
    // A full stop and the other signs join the words on both sides, as in a.b; a semicolon is
    // joined to the left and asks for a space after it.
    s.FWordSeparatorExpected = semicolon;
    const QString R = s.GetRecentKeyword();
    if (R == QLatin1String("SET"))
        s.AddOutputSpace();
    BreakIfExpected();
    s.AddOutputContent(ANode->TextValue());
    if (!semicolon)
        return;
    // Outside BEGIN blocks a semicolon ends the line, unless the last keyword was DECLARE, SET or
    // TERM. Inside a block it does so after IF, with the next word one level further out.
    if (s.FBeginCount == 0 && !IsOneOf(R, { "DECLARE", "SET", "TERM" }))
        s.WhiteSpaceBreakToNextLine();
    else if (R == QLatin1String("IF")) {
        s.FBreakExpected = true;
        s.FUnIndentInitialBreak = true;
    }
}

int TSQLFormatter::GetMaxColumnNameLength(const TNode* ANode) const
{
    // Measures the first parenthesised list only. A result of 0 turns the padding off.
    const auto parens = ANode->ChildrenByName(ntDDLParens);
    if (parens.empty())
        return 0;
    int result = 0;
    bool take = true;
    for (const auto& child : parens.front()->Children()) {
        // The first child after "(" or after a comma is taken as the column name. For (Id INT,
        // CustomerName INT) the lengths 2 and 12 are compared and 12 is returned; the types are
        // passed over.
        if (take && child->NodeType() != ntWhitespace) {
            result = qMax(result, int(child->TextValue().size()));
            take = false;
        }
        if (child->TextValue() == QLatin1String(","))
            take = true;
        if (child->TextValue() == QLatin1String("CONSTRAINT"))
            break;
    }
    return result;
}
