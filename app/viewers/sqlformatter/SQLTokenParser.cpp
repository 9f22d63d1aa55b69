/*
 * Builds the typed SQL tree from a finished token list in one forward pass. Execute opens a first
 * statement and hands each token to ProcessToken; words then pass through three keyword handlers
 * and a fallback, and the first that recognises the phrase consumes it. State lives in the tree's
 * current container, the index FIndex and two header flags, so before a new statement, clause or
 * block is placed the Escape methods climb out of whatever has just ended. A handler that takes
 * several tokens leaves FIndex on the last one, because the main loop then steps forward by one.
 */
#include "app/viewers/sqlformatter/SQLTokenParser.h"

#include "platform/regex/Regex.h"

#include <algorithm>

namespace {

// Holds the patterns in one static array, built on the first call and shared by later ones. The
// index is not checked, so a change in the array's order must be carried into the three accessors
// below. The patterns match the normalised text from GetKeywordText: upper case, one space after
// each word, and a comma counted as a word.
const TRegex& Pattern(int AIndex)
{
    static const TRegexOptions options { TRegexOption::NotEmpty };
    static const TRegex patterns[] = {
        TRegex(QStringLiteral("^DECLARE [\\p{L}0-9_\\$\\@\\#]+ ((INSENSITIVE|SCROLL) ){0,2}CURSOR "), options),
        TRegex(QStringLiteral("^(FOR|AFTER|INSTEAD OF)( (INSERT|UPDATE|DELETE) (, (INSERT|UPDATE|DELETE) )?(, "
                              "(INSERT|UPDATE|DELETE) )?)"),
            options),
        TRegex(QStringLiteral("^((RIGHT|INNER|LEFT|CROSS|FULL) )?(OUTER )?((HASH|LOOP|MERGE|REMOTE) )?(JOIN|APPLY) "),
            options),
    };
    return patterns[AIndex];
}

const TRegex& CursorPattern()
{
    return Pattern(0);
}
const TRegex& TriggerPattern()
{
    return Pattern(1);
}
const TRegex& JoinPattern()
{
    return Pattern(2);
}

bool StartsWith(const QString& L, const char* APrefix)
{
    return L.startsWith(QLatin1String(APrefix));
}

bool StartsWithAny(const QString& L, std::initializer_list<const char*> APrefixes)
{
    for (const char* prefix : APrefixes)
        if (StartsWith(L, prefix))
            return true;
    return false;
}

bool IsOneOf(const QString& AWord, std::initializer_list<const char*> AWords)
{
    for (const char* word : AWords)
        if (AWord == QLatin1String(word))
            return true;
    return false;
}

bool ContainsLineBreak(const QString& AText)
{
    return AText.contains(u'\r') || AText.contains(u'\n');
}

// White space and comments lose their trailing characters below U+0021.
QString TrimTrailing(const QString& AText)
{
    qsizetype end = AText.size();
    while (end > 0 && AText[end - 1].unicode() < 0x21)
        --end;
    return end == AText.size() ? AText : AText.left(end);
}

// Works because matched text has exactly one space after each word: "LEFT OUTER JOIN " holds three
// spaces and so three words. Text without the closing space counts one too few, which is why a
// caller may add a space first.
int CountWords(const QString& AMatchedText)
{
    return int(AMatchedText.count(u' '));
}

} // namespace

// Covers the tokens that become one node with their own text. Parentheses, semicolons, colons,
// line breaks and plain words are left out because ProcessToken gives them their own treatment;
// passing one of them here ends the parse with ESQLParser.
TNodeType TokenTypeToNodeType(TSQLTokenType ATokenType)
{
    switch (ATokenType) {
    case ttWhitespace:
        return ntWhitespace;
    case ttSingleLineComment:
        return ntSingleLineComment;
    case ttMultiLineComment:
        return ntMultiLineComment;
    case ttString:
        return ntString;
    case ttNationalString:
        return ntNationalString;
    case ttBracketQuotedName:
        return ntBracketQuotedName;
    case ttQuotedString:
        return ntQuotedString;
    case ttComma:
        return ntComma;
    case ttPeriod:
        return ntPeriod;
    case ttAsterisk:
        return ntAsterisk;
    case ttEqualsSign:
        return ntEqualsSign;
    case ttMonetaryValue:
        return ntMonetaryValue;
    case ttNumber:
        return ntNumberValue;
    case ttBinaryValue:
        return ntBinaryValue;
    case ttOtherOperator:
        return ntOtherOperator;
    case ttPseudoName:
        return ntPseudoName;
    default:
        throw ESQLParser(QStringLiteral("Mapping not found for provided Token Type"));
    }
}

TSQLTokenParser::TSQLTokenParser(TDatabase ADatabase)
    : FDatabase(ADatabase)
    , FKeywordList(CreateKeywordList(ADatabase))
{
}

QString TSQLTokenParser::Keywords() const
{
    QStringList words = FKeywordList.keys();
    std::sort(words.begin(), words.end());
    return words.join(QLatin1String("\r\n")).trimmed();
}

// The members set here describe one run, so a parser object can be used again: both header flags
// are reset and the pointers to the token list and tree are cleared before returning. The token
// list must outlive the call, since only its address is kept. Errors in the SQL are flagged on the
// returned tree, while tokens that cannot be mapped raise an exception.
std::unique_ptr<TParseTree> TSQLTokenParser::Execute(const TSQLTokenList& ATokenList, TSQLFormatterOptions* AOptions)
{
    auto tree = std::make_unique<TParseTree>(ntSQLRoot);
    FTree = tree.get();
    FTokens = &ATokenList;
    FOptions = AOptions;
    FHeaderOpen = false;
    FHeaderAsRead = false;
    const int count = ATokenList.Count();
    FUpper.assign(size_t(count), QString());
    // Upper-cased text is computed once per token, since the keyword tests look at up to seven
    // words ahead from each word and would otherwise convert the same token repeatedly. Other
    // token types keep an empty string here.
    for (int i = 0; i < count; ++i) {
        const TSQLTokenType type = ATokenList[i].TokenType();
        if (type == ttOtherNode || type == ttBracketQuotedName)
            FUpper[size_t(i)] = ATokenList[i].Value().toUpper();
    }
    FTree->StartNewStatement();
    for (FIndex = 0; FIndex < count; ++FIndex)
        ProcessToken();
    // Must come before the batch check below: marking walks the ancestors of the current
    // container, and FindValidBatchEnd moves that container upwards.
    MarkUnclosedParentheses();
    if (ATokenList.HasUnfinishedToken())
        FTree->SetError();
    // The text must end at statement level, either at the root or in the body after AS. "BEGIN
    // PRINT 1" without END stops inside the block and sets the error flag, as does "IF @a = 1"
    // with no statement after it.
    if (!FindValidBatchEnd())
        FTree->SetError();
    FTree = nullptr;
    FTokens = nullptr;
    FUpper.clear();
    return tree;
}

// Parentheses still open at the end of the text are ancestors of the current
// container; they are marked so that the formatter adds no ")" the text lacks.
void TSQLTokenParser::MarkUnclosedParentheses()
{
    static constexpr TNodeTypes parentheses { ntDDLDetailParens, ntDDLParens, ntExpressionParens, ntFunctionParens,
        ntInParens, ntSelectionTargetParens };
    for (TNode* node = Current(); node; node = node->Parent())
        if (parentheses.Contains(node->NodeType()))
            node->SetAttribute(QStringLiteral("unclosed"), QStringLiteral("1"));
}

// ---- Escapes ----

void TSQLTokenParser::EscapeAnySelectionTarget()
{
    // The table source opened by FROM or JOIN lies directly in its clause, so one step up returns
    // to the clause.
    if (CurrentIs(ntSelectionTarget))
        SetCurrent(Current()->Parent());
}

// The upper bound is left by two steps, over the BETWEEN condition to whatever holds it. The lower
// bound is not left here, because it still waits for its AND.
void TSQLTokenParser::EscapeAnyBetweenConditions()
{
    if (CurrentIs(ntBetweenUpperBound) && Path(ntBetweenUpperBound, ntBetweenCondition))
        Up(2);
}

// From the body of an ON section two steps lead to the clause that holds the join.
void TSQLTokenParser::EscapeJoinCondition()
{
    if (Path(ntContainerContentBody, ntJoinOnSection))
        Up(2);
}

// The order lets one call unwind nested constructs: after "ON a.x BETWEEN 1 AND 2" the current
// container is the upper bound, and only once that has been left is the body of the ON section
// current and recognised by the last step.
void TSQLTokenParser::EscapeBetweenSelectionTargetAndJoin()
{
    EscapeAnyBetweenConditions();
    EscapeAnySelectionTarget();
    EscapeJoinCondition();
}

// Leaves DDL, permission, cursor option, CTE and merge containers that have no closing word of
// their own; what follows them is the sign that they have ended. The step counts aim at the clause
// holding the construct, so they depend on the exact nesting built by the keyword handlers and
// must change along with it.
void TSQLTokenParser::EscapePartialStatementContainers()
{
    switch (Current()->NodeType()) {
    case ntDDLCreateTableOrViewBlock:
    case ntDDLAlterTableOrViewBlock:
    case ntDDLProceduralBlock:
    case ntDDLOtherBlock:
    case ntDDLDeclareBlock:
    case ntDDLSequenceBlock:
    case ntDDLForSelectBlock:
        Up(1);
        return;
    default:
        break;
    }
    // Three steps: from the body to the options or recipient node, to the cursor declaration or
    // permissions block, and to the clause around it.
    if (Path(ntContainerContentBody, ntCursorForOptions) || Path(ntContainerContentBody, ntPermissionsRecipient)) {
        Up(3);
        return;
    }
    if (Path(ntContainerContentBody, ntDDLWithClause)) {
        // The owner is checked first because the three steps below are right just for a WITH
        // clause that lies directly in one of these blocks.
        static constexpr TNodeTypes owners { ntPermissionsBlock, ntDDLCreateTableOrViewBlock,
            ntDDLAlterTableOrViewBlock, ntDDLProceduralBlock, ntDDLOtherBlock, ntDDLDeclareBlock };
        const TNode* owner = Current()->Parent()->Parent();
        if (owner && owners.Contains(owner->NodeType())) {
            Up(3);
            return;
        }
    }
    // Two steps reach the surrounding clause: a finished WHEN branch lies in its merge clause, and
    // the body after the last CTE lies in the CTE's WITH clause.
    if (CurrentIs(ntMergeWhen) || Path(ntContainerContentBody, ntCTEWithClause)
        || Path(ntContainerContentBody, ntDDLDeclareBlock)) {
        Up(2);
        return;
    }
    if (Path(ntContainerContentBody, ntDDLPermissionWith, ntPermissionsBlock))
        Up(3);
}

// The five steps from the cursor's inner SELECT are statement, body, FOR block, cursor declaration
// and the clause holding the declaration. The content test keeps the first word after FOR inside
// the block, whose statement is still empty at that moment.
void TSQLTokenParser::EscapeCursorForBlock()
{
    if (Path(ntSQLClause, ntSQLStatement, ntContainerContentBody, ntCursorForBlock)
        && FTree->HasNonWhiteSpaceNonCommentContent())
        Up(5);
}

// Four steps lead from the action's clause over statement, action and THEN to the WHEN node.
// Stopping there lets a following WHEN find ntMergeWhen as the current container and add its
// branch beside it; anything else leaves the WHEN node through EscapePartialStatementContainers.
void TSQLTokenParser::EscapeMergeAction()
{
    if (Path(ntSQLClause, ntSQLStatement, ntMergeAction) && FTree->HasNonWhiteSpaceNonCommentContent())
        Up(4);
}

void TSQLTokenParser::EscapeAnySingleOrPartialStatementContainers()
{
    EscapeBetweenSelectionTargetAndJoin();
    // An empty container has just been opened and waits for its first word. Without this return,
    // PRINT in "ELSE PRINT 2" would climb out of the ELSE body that was made for it.
    if (!FTree->HasNonWhiteSpaceNonCommentContent())
        return;
    EscapeCursorForBlock();
    EscapeMergeAction();
    EscapePartialStatementContainers();
    // An IF, ELSE or WHILE body without BEGIN holds a single statement, so finishing that
    // statement finishes the construct too. The loop repeats because they nest: in "WHILE @a < 5
    // IF @b = 1 PRINT 2" the end of PRINT closes first the IF and then the WHILE.
    while (Path(ntSQLClause, ntSQLStatement, ntContainerSingleStatementBody)) {
        TNode* body = Current()->Parent()->Parent();
        TNode* owner = body->Parent();
        // ELSE lies inside its IF node, so it takes two steps to reach the clause around the IF,
        // where IF and WHILE take one.
        TNode* target = owner->NodeType() == ntElseClause ? owner->Parent()->Parent() : owner->Parent();
        SetCurrent(target);
    }
}

// ---- Clauses and statements ----

bool TSQLTokenParser::HasNonWhiteSpaceNonSingleLineCommentContent(const TNode* AContainer)
{
    for (const auto& child : AContainer->Children()) {
        switch (child->NodeType()) {
        case ntWhitespace:
        case ntSingleLineComment:
            break;
        case ntMultiLineComment:
            if (ContainsLineBreak(child->TextValue()))
                return true;
            break;
        default:
            return true;
        }
    }
    return false;
}

// Leaves the constructs that end with a clause, then decides by the container reached. A clause
// with content gets a new sibling; an empty clause is reused, so calling this straight after
// ConsiderStartingNewStatement adds no second clause. Parentheses that can hold a subquery get a
// first clause inside them, as for "(SELECT". In other containers, such as function parentheses,
// nothing is opened and the next word goes directly into them.
void TSQLTokenParser::ConsiderStartingNewClause()
{
    EscapeAnySelectionTarget();
    EscapeAnyBetweenConditions();
    EscapePartialStatementContainers();
    EscapeJoinCondition();
    TNode* current = Current();
    if (current->NodeType() == ntSQLClause && HasNonWhiteSpaceNonSingleLineCommentContent(current)) {
        SetCurrent(FTree->SaveNewElement(ntSQLClause, QString(), current->Parent()));
        MigrateTrailingComments(current);
    } else if (current->NodeType() == ntExpressionParens || current->NodeType() == ntInParens
        || current->NodeType() == ntSelectionTargetParens || current->NodeType() == ntSQLStatement) {
        SetCurrent(FTree->SaveNewElement(ntSQLClause, QString()));
    }
}

// Finds the container a new statement belongs in, or null when the current place should be kept.
// It changes the tree as well as reading it: it moves the current container and, after an IF or
// WHILE condition, adds the single-statement body.
TNode* TSQLTokenParser::FindStatementTarget(bool AForce)
{
    EscapeAnySingleOrPartialStatementContainers();
    // The condition of IF and WHILE has no closing word in this grammar, so the first statement
    // after it ends it. The body becomes a sibling of the condition.
    if (Path(ntBooleanExpression, ntIfStatement) || Path(ntBooleanExpression, ntWhileLoop))
        return FTree->SaveNewElement(ntContainerSingleStatementBody, QString(), Current()->Parent());
    // An unused clause means that a fresh statement is already open, so null is returned and it
    // gets filled. AForce skips that test for the batch check, where an empty last statement, as
    // after a closing GO, is acceptable. A clause inside parentheses does not match, so a subquery
    // never starts a statement.
    if (Path(ntSQLClause, ntSQLStatement) && (AForce || HasNonWhiteSpaceNonSingleLineCommentContent(Current())))
        return Current()->Parent()->Parent();
    return nullptr;
}

void TSQLTokenParser::ConsiderStartingNewStatement()
{
    EscapeBetweenSelectionTargetAndJoin();
    TNode* previous = Current();
    TNode* target = FindStatementTarget(false);
    if (!target)
        return;
    // Read before StartNewStatement moves the current container. It differs from the previous one
    // when the search climbed out of nested constructs, and then both ends are offered for comment
    // migration.
    TNode* escaped = Current();
    FTree->StartNewStatement(target);
    if (escaped != previous)
        MigrateTrailingComments(escaped);
    MigrateTrailingComments(previous);
}

// A batch may end at root level or in the body after AS, which has no END of its own. Inside BEGIN
// ... END the target is a multi-statement body, so the result is false. It calls
// FindStatementTarget and thus moves the current container, even when the answer is false.
bool TSQLTokenParser::FindValidBatchEnd()
{
    const TNode* target = FindStatementTarget(true);
    return target == FTree
        || (target && target->NodeType() == ntContainerContentBody && target->Parent()
            && target->Parent()->NodeType() == ntDDLAsBlock);
}

// Comments on their own lines at the end of a finished container belong to what
// follows: they move in front of the new current container.
void TSQLTokenParser::MigrateTrailingComments(TNode* AContainer)
{
    TNode* newContainer = Current();
    TNode* destination = newContainer->Parent();
    if (!destination)
        return;
    TNode* container = AContainer;
    TNode* anchor = newContainer;
    TNode* element = container->LastChild();
    while (element) {
        if (element->NodeType() == ntWhitespace) {
            element = element->PreviousSibling();
            continue;
        }
        TNode* previous = element->PreviousSibling();
        if (CommentNodeTypes.Contains(element->NodeType()) && IsWhiteSpaceOrComment(previous)) {
            if (previous->NodeType() == ntWhitespace && ContainsLineBreak(previous->TextValue())) {
                // Children are taken from the end and each is placed before the one moved just
                // before it, which keeps their order; the comment itself is the last to go. The
                // search then resumes at the old container's new end.
                while (container->ChildCount() > 0) {
                    TNode* last = container->LastChild();
                    const bool done = last == element;
                    anchor = destination->InsertChildBefore(container->RemoveChild(last), anchor);
                    if (done)
                        break;
                }
                element = container->LastChild();
            } else {
                element = previous;
            }
            continue;
        }
        // Containers have no text, so an empty text leads the search down into the last child,
        // which is how the end of a nested block is reached. The two comparisons keep it out of
        // the nodes the comments are moved to.
        if (element->TextValue().isEmpty() && element != destination && element != newContainer) {
            container = element;
            element = container->LastChild();
            continue;
        }
        break;
    }
}

// ---- Helpers ----

bool TSQLTokenParser::Path(TNodeType A0, TNodeType A1) const
{
    // Arguments run from the current container outwards: Path(ntSQLClause, ntSQLStatement) asks
    // for a clause that lies directly in a statement. The longer forms test the further ancestors
    // only when the nearer ones match.
    const TNode* node = Current();
    return node->NodeType() == A0 && node->Parent() && node->Parent()->NodeType() == A1;
}

bool TSQLTokenParser::Path(TNodeType A0, TNodeType A1, TNodeType A2) const
{
    return Path(A0, A1) && FTree->PathNameMatches(2, A2);
}

bool TSQLTokenParser::Path(TNodeType A0, TNodeType A1, TNodeType A2, TNodeType A3) const
{
    return Path(A0, A1, A2) && FTree->PathNameMatches(3, A3);
}

void TSQLTokenParser::Bracket(TNodeType AType, TNodeType ABodyType)
{
    FTree->StartNewContainer(AType, Text(FIndex), ABodyType);
}

TNode* TSQLTokenParser::Keyword()
{
    return FTree->SaveNewElement(ntOtherKeyword, Text(FIndex));
}

TNode* TSQLTokenParser::KeywordWithError()
{
    return FTree->SaveNewElementWithError(ntOtherKeyword, Text(FIndex));
}

void TSQLTokenParser::CollectWordPositions(int AIndex)
{
    FWordPositions.clear();
    for (int i = AIndex; i < FTokens->Count() && FWordPositions.size() < 7; ++i) {
        const TSQLTokenType type = TypeAt(i);
        if (type == ttOtherNode || type == ttBracketQuotedName || type == ttComma)
            FWordPositions.push_back(i);
        else if (type != ttWhitespace && type != ttSingleLineComment && type != ttMultiLineComment)
            break;
    }
}

// The space after each word, the last one included, lets callers test whole words by prefix: "ON "
// does not match "ONLINE ". Fewer words than asked for simply give a shorter text.
QString TSQLTokenParser::GetKeywordText(int ACount) const
{
    QString text;
    for (int k = 0; k < ACount && k < WordCount(); ++k) {
        const int position = WordPosition(k);
        text += TypeAt(position) == ttComma ? QStringLiteral(",") : Upper(position);
        text += u' ';
    }
    return text;
}

// AOtherMapping applies to plain words alone; other tokens use the fixed mapping and throw when
// they have none. The verbatim mark of the token is passed on as an attribute of the node.
TNode* TSQLTokenParser::SaveToken(int AIndex, TNodeType AOtherMapping, TNode* ATarget)
{
    const TSQLToken& token = (*FTokens)[AIndex];
    const TNodeType type = token.TokenType() == ttOtherNode ? AOtherMapping : TokenTypeToNodeType(token.TokenType());
    // A block comment keeps its text exactly; only the line break ending a line comment
    // and plain white space go.
    const bool trimmed = type == ntWhitespace || type == ntSingleLineComment;
    TNode* node = FTree->SaveNewElement(type, trimmed ? TrimTrailing(token.Value()) : token.Value(), ATarget);
    if (token.FVerbatim)
        node->SetAttribute(QStringLiteral("verbatim"), QStringLiteral("1"));
    return node;
}

void TSQLTokenParser::AppendTokens(int AFrom, int ATo, TNodeType AOtherMapping, TNode* ATarget)
{
    for (int i = AFrom; i <= ATo; ++i)
        SaveToken(i, AOtherMapping, ATarget);
}

// Saves a phrase such as "INSERT INTO" as one node. The attribute holds the normalised phrase,
// with its closing space cut off, for later comparisons; the children hold the words as written
// together with the white space and comments between them. The word positions must have been
// collected at FIndex, and FIndex ends on the last word taken.
TNode* TSQLTokenParser::SaveCompoundKeyword(TNode* ATarget, int AWordCount)
{
    const int count = std::min(AWordCount, WordCount());
    TNode* node = FTree->SaveNewElement(ntCompoundKeyword, QString(), ATarget);
    node->SetAttribute(QStringLiteral("simpleText"), GetKeywordText(count).chopped(1));
    AppendTokens(WordPosition(0), WordPosition(count - 1), ntOtherKeyword, node);
    FIndex = WordPosition(count - 1);
    return node;
}

TNode* TSQLTokenParser::SaveCompoundKeywordWithError(TNode* ATarget, int AWordCount)
{
    TNode* node = SaveCompoundKeyword(ATarget, AWordCount);
    FTree->SetError();
    return node;
}

// Saves a later word of the phrase into the current container, after the tokens that lie between.
// FIndex must stand on the word just before AWord, or the words skipped would be saved as ordinary
// text. When the phrase has no such word, nothing changes and the result is null.
TNode* TSQLTokenParser::SaveWithWhiteSpaceStep(int AWord, TNodeType ANodeType)
{
    if (AWord >= WordCount())
        return nullptr;
    const int target = WordPosition(AWord);
    // Comments between the words are kept as comments, never taken for the word.
    AppendTokens(FIndex + 1, target - 1, ntOtherNode, Current());
    FIndex = target;
    return FTree->SaveNewElement(ANodeType, Text(target));
}

// Tests the first real element, as a whole word: "INSERT" matches a clause opened by "INSERT
// INTO", but "EXEC" does not match "EXECUTE", whose fifth letter is no space. An empty AKeyword
// asks for the reverse, a clause that is empty or does not open with ntOtherKeyword or a compound.
// SELECT, UPDATE and DELETE have node types of their own and so count as that.
bool TSQLTokenParser::ClauseStartsWith(const TNode* AContainer, const QString& AKeyword)
{
    const TNode* first = TParseTree::GetFirstNonWhitespaceNonCommentChildElement(AContainer);
    QString text;
    if (first && first->NodeType() == ntOtherKeyword)
        text = first->TextValue().toUpper();
    else if (first && first->NodeType() == ntCompoundKeyword)
        text = first->GetAttributeValue(QStringLiteral("simpleText"));
    else
        return AKeyword.isEmpty();
    return text == AKeyword
        || (text.startsWith(AKeyword) && text.size() > AKeyword.size() && text[AKeyword.size()] == u' ');
}

// True when an opening parenthesis now would hold the details of a type or column option, as in
// "DECIMAL(10, 2)" or "IDENTITY(1, 1)".
bool TSQLTokenParser::IsLatestTokenADDLDetailValue() const
{
    const TNode* last = TParseTree::GetLastNonWhitespaceNonCommentChildElement(Current());
    if (!last)
        return false;
    QString text;
    if (last->NodeType() == ntCompoundKeyword)
        text = last->GetAttributeValue(QStringLiteral("simpleText")).toUpper();
    else if (last->NodeType() == ntDataTypeKeyword || last->NodeType() == ntOtherKeyword)
        text = last->TextValue().toUpper();
    else
        return false;
    return IsOneOf(text,
        { "NVARCHAR", "VARCHAR", "DECIMAL", "DEC", "NUMERIC", "VARBINARY", "DEFAULT", "IDENTITY", "XML", "CHAR",
            "CHARACTER", "FLOAT", "DATETIMEOFFSET", "DATETIME2", "TIME" });
}

// True when the last element can be a name, so that a parenthesis after it reads as a call. A
// bracketed name qualifies whatever its text; a plain word qualifies unless it is one of the words
// listed, after which a parenthesis opens an expression or a table source.
bool TSQLTokenParser::IsLatestTokenAMiscName() const
{
    const TNode* last = TParseTree::GetLastNonWhitespaceNonCommentChildElement(Current());
    if (!last)
        return false;
    if (last->NodeType() == ntBracketQuotedName)
        return true;
    if (last->NodeType() != ntOtherNode && last->NodeType() != ntFunctionKeyword)
        return false;
    return !IsOneOf(last->TextValue().toUpper(),
        { "AND", "OR", "NOT", "BETWEEN", "LIKE", "CONTAINS", "EXISTS", "FREETEXT", "IN", "ALL", "SOME", "ANY", "FROM",
            "JOIN", " JOIN", "UNION", "UNION ALL", "USING", "AS", " APPLY" });
}

// The exceptions are phrases in which a statement word is part of a larger construct: UPDATE in
// "ON UPDATE CASCADE" and DROP in "ALTER TABLE t DROP CONSTRAINT c" must stay in the statement
// they were found in.
bool TSQLTokenParser::IsStatementStarter(const QString& AWord, const QString& L) const
{
    if (AWord == QLatin1String("INSERT"))
        return !StartsWith(L, "INSERT POSITION ");
    if (AWord == QLatin1String("UPDATE"))
        return !StartsWith(L, "UPDATE CASCADE ") && !StartsWith(L, "UPDATE SET ");
    if (AWord == QLatin1String("SET"))
        return !StartsWith(L, "SET NULL ");
    if (AWord == QLatin1String("DROP"))
        return !StartsWith(L, "DROP CONSTRAINT ");
    return IsOneOf(AWord,
        { "ALTER", "BACKUP", "BREAK", "CLOSE", "CHECKPOINT", "COMMIT", "CONTINUE", "CREATE", "DBCC", "DEALLOCATE",
            "DENY", "EXEC", "EXECUTE", "FETCH", "GOTO", "GRANT", "IF", "KILL", "MERGE", "OPEN", "PRINT", "RAISERROR",
            "RECONFIGURE", "RESTORE", "RETURN", "REVERT", "REVOKE", "SELECT", "SETUSER", "SHUTDOWN", "TRUNCATE", "USE",
            "WAITFOR", "WHILE" });
}

bool TSQLTokenParser::IsClauseStarter(const QString& AWord, const QString& L) const
{
    if (AWord == QLatin1String("FOR"))
        return !StartsWith(L, "FOR SELECT ");
    if (AWord == QLatin1String("INSERT"))
        return !StartsWith(L, "INSERT POSITION ");
    if (AWord == QLatin1String("UPDATE"))
        return !StartsWith(L, "UPDATE CASCADE ") && !StartsWith(L, "UPDATE SET ");
    // Without the option, or without options at all, VALUES stays in the clause of its INSERT.
    if (AWord == QLatin1String("VALUES"))
        return FOptions && FOptions->ExpandInsertStatements();
    return IsOneOf(AWord,
        { "EXCEPT", "FROM", "GROUP", "HAVING", "INNER", "INTERSECT", "INTO", "MERGE", "ORDER", "OUTPUT", "PIVOT",
            "RETURNS", "SELECT", "UNION", "UNPIVOT", "USING", "WHERE", "WITH" });
}

// GO separates batches only when it stands alone on its line. The tokenizer drops
// white space after some line breaks; the token then carries the line start itself.
bool TSQLTokenParser::GoStandsAlone() const
{
    const TSQLToken& go = (*FTokens)[FIndex];
    // Looks at the token before GO and then at those after it. "GO -- next" counts as alone, and
    // so does GO at the very end of the text; "GO 5" does not, because a number follows on the
    // same line.
    bool lineStart = FIndex == 0 || go.FAfterLineBreak;
    if (!lineStart) {
        const TSQLToken& previous = (*FTokens)[FIndex - 1];
        lineStart = (previous.TokenType() == ttWhitespace && ContainsLineBreak(previous.Value()))
            || previous.TokenType() == ttSingleLineComment;
    }
    if (!lineStart)
        return false;
    for (int i = FIndex + 1; i < FTokens->Count(); ++i) {
        const TSQLToken& next = (*FTokens)[i];
        if (next.FAfterLineBreak || next.TokenType() == ttLineBreak || next.TokenType() == ttSingleLineComment)
            return true;
        if (next.TokenType() != ttWhitespace)
            return false;
        if (ContainsLineBreak(next.Value()))
            return true;
    }
    return true;
}

// ---- Tokens ----

void TSQLTokenParser::ProcessToken()
{
    // Container tokens and words change the current container, while the rest add a node to it.
    // Line breaks, circumflex, double pipe and plain values need no context and are saved where
    // they occur.
    const TSQLToken& token = (*FTokens)[FIndex];
    switch (token.TokenType()) {
    case ttOpenParens:
        ProcessOpenParens();
        break;
    case ttCloseParens:
        ProcessCloseParens();
        break;
    case ttLineBreak:
        FTree->SaveNewElement(ntDoubleLineBreak, QString());
        break;
    case ttWhitespace:
    case ttSingleLineComment:
    case ttMultiLineComment: {
        // Space and comments ahead of a clause's first word go in front of the clause, into the
        // statement. The clause thus stays without children until real content arrives.
        TNode* current = Current();
        if (current->NodeType() == ntSQLClause && current->ChildCount() == 0 && current->Parent()
            && current->Parent()->NodeType() == ntSQLStatement) {
            const TNodeType type = TokenTypeToNodeType(token.TokenType());
            TNode* node = current->Parent()->InsertChildBefore(
                std::make_unique<TNode>(type, type == ntMultiLineComment ? token.Value() : TrimTrailing(token.Value())),
                current);
            if (token.FVerbatim)
                node->SetAttribute(QStringLiteral("verbatim"), QStringLiteral("1"));
        } else {
            SaveToken(FIndex, ntOtherNode, current);
        }
        break;
    }
    case ttComma:
        FTree->SaveNewElement(ntComma, token.Value());
        // Closing a CTE's parentheses opens a content body in the WITH clause, so a comma found
        // there announces another CTE. In "WITH a AS (SELECT 1), b AS (...)" the comma is saved in
        // that body and an alias node is opened for b.
        if (Path(ntContainerContentBody, ntCTEWithClause)) {
            Up(1, ntCTEWithClause);
            SetCurrent(FTree->SaveNewElement(ntCTEAlias, QString()));
        }
        break;
    case ttSemicolon:
        FTree->SaveNewElement(ntSemicolon, token.Value());
        FTree->SetNewStatementDue(false);
        // A semicolon before AS ends a header that has no body, as in "CREATE SEQUENCE s;", so the
        // block is left and the next statement is opened at once. After AS it just ends a
        // declaration, and the header stays open until BEGIN.
        if (FHeaderOpen) {
            if (FHeaderAsRead) {
                FTree->SetNewStatementDue(true);
            } else {
                EscapePartialStatementContainers();
                FHeaderOpen = false;
                ConsiderStartingNewStatement();
                ConsiderStartingNewClause();
            }
        } else {
            // The statement is not opened here but noted as due, and the handlers of SELECT,
            // UPDATE, WITH and ordinary words open it when they meet the flag.
            FTree->SetNewStatementDue(true);
        }
        break;
    case ttColon:
        // Two colons join into one operator, and a colon directly before a word joins with it into
        // one name such as ":id". Both skip the second token. A colon followed by white space or
        // something else is kept and flagged as an error.
        if (TypeAt(FIndex + 1) == ttColon) {
            FTree->SaveNewElement(ntScopeResolutionOperator, QStringLiteral("::"));
            ++FIndex;
        } else if (TypeAt(FIndex + 1) == ttOtherNode) {
            FTree->SaveNewElement(ntOtherNode, QStringLiteral(":") + Text(FIndex + 1));
            ++FIndex;
        } else {
            FTree->SaveNewElementWithError(ntOtherOperator, token.Value());
        }
        break;
    case ttCircumflex:
        FTree->SaveNewElement(ntCircumflex, token.Value());
        break;
    case ttDoublePipe:
        FTree->SaveNewElement(ntOtherOperator, token.Value());
        break;
    case ttOtherNode:
        ProcessWord();
        break;
    case ttNone:
        throw ESQLParser(QStringLiteral("Unrecognized element encountered!"));
    default:
        // This test depends on the order of the token enumeration: a type declared after
        // ttDoublePipe is refused here unless it gets a case above.
        if (token.TokenType() > ttDoublePipe)
            throw ESQLParser(QStringLiteral("Unrecognized element encountered!"));
        SaveToken(FIndex, ntOtherNode, Current());
        break;
    }
}

void TSQLTokenParser::ProcessOpenParens()
{
    // The parenthesis has no node for its characters; what it means is expressed by the type of
    // the container opened for it, chosen from the current container and the elements already in
    // it.
    TNode* current = Current();
    const TNodeType currentType = current->NodeType();
    const TNode* first = TParseTree::GetFirstNonWhitespaceNonCommentChildElement(current);
    const TNode* last = TParseTree::GetLastNonWhitespaceNonCommentChildElement(current);
    bool insert = false;
    // Column and value lists of an INSERT are laid out like DDL lists. The clause's first word
    // decides, so both lists in "INSERT INTO t (a) VALUES (1)" are covered, whether or not VALUES
    // has a clause of its own.
    if (first && first->NodeType() == ntOtherKeyword) {
        const QString upper = first->TextValue().toUpper();
        insert = upper.startsWith(QLatin1String("INSERT")) || upper.startsWith(QLatin1String("VALUES"));
    } else if (first && first->NodeType() == ntCompoundKeyword) {
        insert = first->GetAttributeValue(QStringLiteral("simpleText")).startsWith(QLatin1String("INSERT "));
    }
    const TNodeType parentType = current->Parent() ? current->Parent()->NodeType() : ntNone;
    // The order of the tests matters. In "DECLARE @a DECIMAL(10, 2)" the current container is a
    // declare block, which alone would give ntDDLParens, so the check for type details comes
    // first. "FROM (" has an empty table source and gives a derived table, while "FROM f(" already
    // holds a name and falls through to a function call.
    TNodeType type;
    if (currentType == ntCTEAlias && parentType == ntCTEWithClause)
        type = ntDDLParens;
    else if (currentType == ntContainerContentBody && parentType == ntCTEAsBlock)
        type = ntSelectionTargetParens;
    else if (!first && currentType == ntSelectionTarget)
        type = ntSelectionTargetParens;
    else if (IsLatestTokenADDLDetailValue())
        type = ntDDLDetailParens;
    else if (currentType == ntDDLCreateTableOrViewBlock || currentType == ntDDLDeclareBlock
        || currentType == ntDDLOtherBlock || currentType == ntDDLProceduralBlock
        || (currentType == ntSQLClause && first && first->NodeType() == ntOtherKeyword
            && first->TextValue().toUpper().startsWith(QLatin1String("OPTION")))
        || insert)
        type = ntDDLParens;
    else if (last && last->NodeType() == ntAlphaOperator && last->TextValue().toUpper() == QLatin1String("IN"))
        type = ntInParens;
    else if (currentType != ntDDLAlterTableOrViewBlock && IsLatestTokenAMiscName())
        type = ntFunctionParens;
    else
        type = ntExpressionParens;
    SetCurrent(FTree->SaveNewElement(type, QString()));
}

void TSQLTokenParser::ProcessCloseParens()
{
    // Content may have left joins, table sources or BETWEEN conditions open inside the
    // parentheses, so those are left before the container is compared. Plain content as in "(1 +
    // 2)" then lies directly in the parentheses, whereas "(SELECT 1)" has a clause in between and
    // is handled further down.
    EscapeAnySingleOrPartialStatementContainers();
    switch (Current()->NodeType()) {
    case ntDDLDetailParens:
    case ntDDLParens:
    case ntExpressionParens:
    case ntFunctionParens:
    case ntInParens:
    case ntSelectionTargetParens:
        SetCurrent(Current()->Parent());
        return;
    default:
        break;
    }
    // Tested before the general case, which would match as well but would stay inside the CTE.
    // Four steps lead over parentheses, body and AS block to the WITH clause, where a new body
    // receives the comma or the main query that follows.
    if (Path(ntSQLClause, ntSelectionTargetParens, ntContainerContentBody, ntCTEAsBlock)) {
        Up(4, ntCTEWithClause);
        SetCurrent(FTree->SaveNewElement(ntContainerContentBody, QString()));
    } else if (Path(ntSQLClause, ntExpressionParens) || Path(ntSQLClause, ntInParens)
        || Path(ntSQLClause, ntSelectionTargetParens)) {
        Up(2);
    } else {
        FTree->SaveNewElementWithError(ntOtherNode, QStringLiteral(")"));
    }
}

// ---- Words ----

void TSQLTokenParser::ProcessWord()
{
    // The handlers are tried in a fixed order and the first match wins, within them as well, so a
    // longer phrase must be tested before a shorter one that begins it: "CREATE TABLE " before
    // "CREATE ", "INSERT INTO " before "INSERT ".
    CollectWordPositions(FIndex);
    const QString L = GetKeywordText(WordCount());
    if (ProcessStatementKeywords(L) || ProcessBlockKeywords(L) || ProcessClauseKeywords(L))
        return;
    ProcessOtherWord(L);
}

bool TSQLTokenParser::ProcessStatementKeywords(const QString& L)
{
    // Saves OR and ALTER of "CREATE OR ALTER ..." after CREATE.
    const auto orAlter = [this, &L]() {
        if (StartsWith(L, "CREATE OR ALTER ")) {
            SaveWithWhiteSpaceStep(1, ntOtherKeyword);
            // Word numbers count from the token at which they were collected, so they are
            // collected again at OR to make ALTER word 1. Were the two words left for the main
            // loop, OR would become a logical operator and ALTER would start a statement.
            CollectWordPositions(FIndex);
            SaveWithWhiteSpaceStep(1, ntOtherKeyword);
        }
    };

    // The permission list is taken as plain keywords until ON, TO or FROM. Without this early
    // branch, SELECT in "GRANT SELECT ON t TO u" would open a query.
    if (CurrentIs(ntPermissionsDetail)) {
        if (StartsWith(L, "ON ")) {
            Up(1, ntPermissionsBlock);
            Bracket(ntPermissionsTarget, ntContainerContentBody);
        } else if (StartsWithAny(L, { "TO ", "FROM " })) {
            Up(1, ntPermissionsBlock);
            Bracket(ntPermissionsRecipient, ntContainerContentBody);
        } else {
            Keyword();
        }
        return true;
    }
    if (StartsWithAny(L, { "CREATE TABLE ", "CREATE VIEW ", "CREATE OR ALTER TABLE ", "CREATE OR ALTER VIEW " })) {
        ConsiderStartingNewStatement();
        SetCurrent(FTree->SaveNewElement(ntDDLCreateTableOrViewBlock, QString()));
        Keyword();
        orAlter();
        return true;
    }
    if (StartsWithAny(L, { "ALTER TABLE ", "ALTER VIEW " })) {
        ConsiderStartingNewStatement();
        SetCurrent(FTree->SaveNewElement(ntDDLAlterTableOrViewBlock, QString()));
        Keyword();
        SaveWithWhiteSpaceStep(1, ntOtherKeyword);
        return true;
    }
    if (StartsWithAny(L, { "CREATE SEQUENCE ", "CREATE OR ALTER SEQUENCE ", "ALTER SEQUENCE " })) {
        FHeaderOpen = true;
        ConsiderStartingNewStatement();
        SetCurrent(FTree->SaveNewElement(ntDDLSequenceBlock, QString()));
        Keyword();
        orAlter();
        return true;
    }
    // "CREATE PROC" and "CREATE FUNC" have no closing space so that they match both the short and
    // the full spelling. The open header flag set below remains until BEGIN, or until a semicolon
    // that comes before AS.
    if (StartsWithAny(L,
            { "CREATE PROC", "CREATE FUNC", "CREATE TRIGGER ", "CREATE EXCEPTION ", "CREATE DOMAIN ",
                "CREATE OR ALTER PROC", "CREATE OR ALTER FUNC", "CREATE OR ALTER TRIGGER ",
                "CREATE OR ALTER EXCEPTION ", "CREATE OR ALTER DOMAIN ", "ALTER PROC", "ALTER FUNC", "ALTER TRIGGER ",
                "ALTER EXCEPTION ", "ALTER DOMAIN " })) {
        FHeaderOpen = true;
        ConsiderStartingNewStatement();
        SetCurrent(FTree->SaveNewElement(ntDDLProceduralBlock, QString()));
        Keyword();
        orAlter();
        return true;
    }
    TRegexMatch match;
    // Must precede the general DECLARE branch, which would take a cursor for a variable. Only
    // DECLARE itself is saved; the name and options follow as ordinary words inside the
    // declaration, until FOR.
    if (StartsWith(L, "DECLARE ") && CursorPattern().Match(L, 0, match) == TRegexStatus::Matched) {
        ConsiderStartingNewStatement();
        SetCurrent(FTree->SaveNewElement(ntCursorDeclaration, QString()));
        Keyword();
        return true;
    }
    // Tested before the FOR branch, because "FOR INSERT" in a trigger header names its event. The
    // current container must be the header itself, so a FOR elsewhere is not affected.
    if (CurrentIs(ntDDLProceduralBlock) && TriggerPattern().Match(L, 0, match) == TRegexStatus::Matched) {
        const int timing = CountWords(match.Captured(1) + u' ');
        // Group 2 starts with a space and ends with one: " INSERT , UPDATE " holds 3 words.
        const int events = CountWords(match.Captured(2)) - 1;
        TNode* condition = FTree->SaveNewElement(ntTriggerCondition, QString());
        SetCurrent(condition);
        TNode* compound = FTree->SaveNewElement(ntCompoundKeyword, QString());
        compound->SetAttribute(QStringLiteral("simpleText"), match.Captured(1));
        AppendTokens(WordPosition(0), WordPosition(timing - 1), ntOtherKeyword, compound);
        // For "AFTER INSERT , UPDATE AS" timing is 1 and events is 3, so the last word is number
        // 3, UPDATE, and AS is left for the main loop. The timing words go into the compound, the
        // events directly into the condition node.
        const int lastWord = std::min(timing + events, WordCount()) - 1;
        AppendTokens(WordPosition(timing - 1) + 1, WordPosition(lastWord), ntOtherKeyword, condition);
        FIndex = WordPosition(lastWord);
        Up(1, ntDDLProceduralBlock);
        return true;
    }
    // The first FOR after a cursor declaration introduces its query, and a second one, met inside
    // that query, introduces the cursor's options. Four steps lead from the query's clause back to
    // the declaration, so that both blocks lie side by side.
    if (StartsWith(L, "FOR ")) {
        EscapeBetweenSelectionTargetAndJoin();
        if (CurrentIs(ntCursorDeclaration)) {
            Bracket(ntCursorForBlock, ntContainerContentBody);
            FTree->StartNewStatement();
        } else if (Path(ntSQLClause, ntSQLStatement, ntContainerContentBody, ntCursorForBlock)) {
            Up(4, ntCursorDeclaration);
            Bracket(ntCursorForOptions, ntContainerContentBody);
        } else if (StartsWithAny(L, { "FOR SELECT ", "FOR EXECUTE " })) {
            ConsiderStartingNewStatement();
            SetCurrent(FTree->SaveNewElement(ntDDLForSelectBlock, QString()));
            Keyword();
            SaveWithWhiteSpaceStep(1, StartsWith(L, "FOR SELECT ") ? ntSelectKeyword : ntOtherKeyword);
        } else {
            Keyword();
        }
        return true;
    }
    if (StartsWith(L, "DECLARE ") && !StartsWith(L, "DECLARE VARIABLE ")) {
        ConsiderStartingNewStatement();
        SetCurrent(FTree->SaveNewElement(ntDDLDeclareBlock, QString()));
        Keyword();
        return true;
    }
    if (StartsWith(L, "DELETE ") && !StartsWithAny(L, { "DELETE CASCADE ", "DELETE SET " })) {
        ConsiderStartingNewStatement();
        FTree->SaveNewElement(ntDeleteKeyword, Text(FIndex));
        if (StartsWith(L, "DELETE FROM "))
            SaveWithWhiteSpaceStep(1, ntOtherKeyword);
        return true;
    }
    if (StartsWithAny(L, { "CREATE ", "ALTER " })) {
        ConsiderStartingNewStatement();
        SetCurrent(FTree->SaveNewElement(ntDDLOtherBlock, QString()));
        Keyword();
        return true;
    }
    // "GRANT OPTION" is excluded because it is the tail of "WITH GRANT OPTION", not a new
    // permission statement.
    if ((StartsWith(L, "GRANT ") && !StartsWith(L, "GRANT OPTION ")) || StartsWithAny(L, { "DENY ", "REVOKE " })) {
        if (StartsWith(L, "GRANT ") && Path(ntContainerContentBody, ntDDLWithClause, ntPermissionsBlock)
            && !FTree->HasNonWhiteSpaceNonCommentContent()) {
            Keyword();
        } else {
            ConsiderStartingNewStatement();
            Bracket(ntPermissionsBlock, ntPermissionsDetail);
        }
        return true;
    }
    if (CurrentIs(ntDDLProceduralBlock) && StartsWith(L, "RETURNS ")) {
        TNode* returns = FTree->SaveNewElement(ntDDLReturns, QString());
        FTree->SaveNewElement(ntOtherKeyword, Text(FIndex), returns);
        return true;
    }
    if (StartsWith(L, "AS ")) {
        // From here a semicolon no longer ends the header, since declarations may stand between AS
        // and BEGIN.
        if (FHeaderOpen)
            FHeaderAsRead = true;
        // A data type after AS means that the word introduces a type, as in "CREATE DOMAIN d AS
        // INTEGER", and it is saved as a keyword. Otherwise it introduces the body, which gets a
        // block and a first statement.
        const auto asBlock = [this]() {
            const auto found
                = WordCount() > 1 ? FKeywordList.constFind(Upper(WordPosition(1))) : FKeywordList.constEnd();
            const bool dataType = found != FKeywordList.constEnd() && found.value() == ktDataTypeKeyword;
            if (dataType) {
                Keyword();
            } else {
                Bracket(ntDDLAsBlock, ntContainerContentBody);
                FTree->StartNewStatement();
            }
        };
        if (CurrentIs(ntDDLProceduralBlock)) {
            asBlock();
        } else if (Path(ntContainerContentBody, ntDDLWithClause, ntDDLProceduralBlock)) {
            // The header's options end at AS, so the body and the WITH clause are left and the AS
            // block becomes a sibling of that clause in the procedural block.
            Up(2);
            asBlock();
        } else if (Path(ntCTEAlias, ntCTEWithClause)) {
            Up(1);
            Bracket(ntCTEAsBlock, ntContainerContentBody);
        } else {
            Keyword();
        }
        return true;
    }
    return false;
}

bool TSQLTokenParser::ProcessBlockKeywords(const QString& L)
{
    const auto transaction = [this](TNodeType AType, int AWords) {
        ConsiderStartingNewStatement();
        SaveCompoundKeyword(FTree->SaveNewElement(AType, QString()), AWords);
    };
    const auto singleTransaction = [this](TNodeType AType) {
        ConsiderStartingNewStatement();
        TNode* node = FTree->SaveNewElement(AType, Text(FIndex));
        FTree->SaveNewElement(ntOtherKeyword, Text(FIndex), node);
    };
    // Builds the block by hand because its opening words form a compound, which StartNewContainer
    // does not create. The current container ends in the first statement of the body.
    const auto tryOrCatch = [this](TNodeType AType) {
        ConsiderStartingNewStatement();
        TNode* block = FTree->SaveNewElement(AType, QString());
        SaveCompoundKeyword(FTree->SaveNewElement(ntContainerOpen, QString(), block), 2);
        FTree->StartNewStatement(FTree->SaveNewElement(ntContainerMultiStatementBody, QString(), block));
    };
    // After the escapes the current clause must belong to a body of the matching block type; "END
    // CATCH" inside a TRY block is kept as an error. The words are saved in the block itself,
    // after its body, and work continues beside the block.
    const auto endTryOrCatch = [this](TNodeType AType) {
        EscapeAnySingleOrPartialStatementContainers();
        if (Path(ntSQLClause, ntSQLStatement, ntContainerMultiStatementBody, AType)) {
            TNode* block = Current()->Parent()->Parent()->Parent();
            SaveCompoundKeyword(FTree->SaveNewElement(ntContainerClose, QString(), block), 2);
            SetCurrent(block->Parent());
        } else {
            SaveCompoundKeywordWithError(Current(), 2);
        }
    };

    if (StartsWithAny(L, { "BEGIN DISTRIBUTED TRANSACTION ", "BEGIN DISTRIBUTED TRAN " })) {
        transaction(ntBeginTransaction, 3);
    } else if (StartsWithAny(L, { "BEGIN TRANSACTION ", "BEGIN TRAN " })) {
        transaction(ntBeginTransaction, 2);
    } else if (StartsWithAny(L, { "SAVE TRANSACTION ", "SAVE TRAN " })) {
        transaction(ntSaveTransaction, 2);
    } else if (StartsWithAny(L, { "COMMIT TRANSACTION ", "COMMIT TRAN ", "COMMIT WORK " })) {
        transaction(ntCommitTransaction, 2);
    } else if (StartsWith(L, "COMMIT ")) {
        singleTransaction(ntCommitTransaction);
    } else if (StartsWithAny(L, { "ROLLBACK TRANSACTION ", "ROLLBACK TRAN ", "ROLLBACK WORK " })) {
        transaction(ntRollbackTransaction, 2);
    } else if (StartsWith(L, "ROLLBACK ")) {
        singleTransaction(ntRollbackTransaction);
    } else if (StartsWith(L, "BEGIN TRY ")) {
        tryOrCatch(ntTryBlock);
    } else if (StartsWith(L, "BEGIN CATCH ")) {
        tryOrCatch(ntCatchBlock);
    } else if (StartsWith(L, "DO BEGIN ")) {
        // DO belongs to the loop's condition and is saved there first; BEGIN then opens the loop's
        // body through ConsiderStartingNewStatement. Unlike the plain BEGIN branch, this one
        // leaves the header flags as they are.
        Keyword();
        AppendTokens(FIndex + 1, WordPosition(1) - 1, ntOtherNode, Current());
        FIndex = WordPosition(1);
        ConsiderStartingNewStatement();
        Bracket(ntBeginEndBlock, ntContainerMultiStatementBody);
        FTree->StartNewStatement();
    } else if (StartsWith(L, "BEGIN ")) {
        FHeaderOpen = false;
        // BEGIN after the declarations of a header belongs to the same statement as they do, so it
        // gets at most a new clause. In "CREATE PROCEDURE p AS BEGIN" the clause after AS is still
        // empty and is used as it is.
        if (FHeaderAsRead) {
            FHeaderAsRead = false;
            ConsiderStartingNewClause();
        } else {
            ConsiderStartingNewStatement();
        }
        Bracket(ntBeginEndBlock, ntContainerMultiStatementBody);
        FTree->StartNewStatement();
    } else if (!CurrentIs(ntDDLProceduralBlock) && StartsWith(L, "EXCEPTION ")) {
        FTree->SaveNewElement(ntExceptionKeyword, Text(FIndex));
    } else if (StartsWith(L, "MERGE ")) {
        ConsiderStartingNewStatement();
        ConsiderStartingNewClause();
        Bracket(ntMergeClause, ntMergeTarget);
    } else if (StartsWith(L, "USING ")) {
        if (CurrentIs(ntMergeTarget)) {
            Up(1, ntMergeClause);
            Bracket(ntMergeUsing, ntSelectionTarget);
        } else {
            FTree->SaveNewElementWithError(ntOtherNode, Text(FIndex));
        }
    } else if (StartsWith(L, "ON ")
        && !StartsWithAny(L, { "ON UPDATE ", "ON DELETE ", "ON INSERT ", "ON EXTERNAL " })) {
        // Leaving the table source first exposes what ON belongs to: the clause of a join, or the
        // USING node of a MERGE, whose body is a selection target too.
        EscapeAnySelectionTarget();
        const TNode* parent = Current()->Parent();
        // The second branch keeps ON as a plain word where it is an option, as in "SET NOCOUNT
        // ON". The SET of an UPDATE has its own node type and does not match that test.
        if (CurrentIs(ntMergeUsing)) {
            Up(1, ntMergeClause);
            Bracket(ntMergeCondition, ntContainerContentBody);
        } else if (CurrentIs(ntDDLProceduralBlock) || CurrentIs(ntDDLOtherBlock)
            || (parent && parent->NodeType() == ntDDLWithClause) || CurrentIs(ntExpressionParens)
            || ClauseStartsWith(Current(), QStringLiteral("SET"))) {
            Keyword();
        } else {
            Bracket(ntJoinOnSection, ntContainerContentBody);
        }
    } else if (StartsWith(L, "CASE ") && !StartsWithAny(L, { "CASE INSENSITIVE ", "CASE SENSITIVE " })) {
        Bracket(ntCaseStatement, ntCaseInput);
    } else if (StartsWith(L, "WHEN ")) {
        EscapeMergeAction();
        // The input is empty for "CASE WHEN" and holds the compared expression for "CASE x WHEN";
        // both end at the first WHEN.
        if (CurrentIs(ntCaseInput)) {
            Up(1, ntCaseStatement);
            Bracket(ntCaseWhen, ntContainerContentBody);
        } else if (Path(ntContainerContentBody, ntCaseThen)) {
            // THEN is nested inside its WHEN, so a following WHEN climbs from the body over THEN
            // and WHEN to the CASE.
            Up(3, ntCaseStatement);
            Bracket(ntCaseWhen, ntContainerContentBody);
        } else if (Path(ntContainerContentBody, ntMergeCondition)) {
            Up(2, ntMergeClause);
            Bracket(ntMergeWhen, ntContainerContentBody);
        } else if (CurrentIs(ntMergeWhen)) {
            Up(1, ntMergeClause);
            Bracket(ntMergeWhen, ntContainerContentBody);
        } else {
            KeywordWithError();
        }
    } else if (StartsWith(L, "THEN ")) {
        // In "CASE WHEN x BETWEEN 1 AND 2 THEN" the upper bound is still current; unless it is
        // left, the WHEN body is not recognised and THEN is saved as a plain keyword.
        EscapeAnyBetweenConditions();
        if (Path(ntContainerContentBody, ntCaseWhen)) {
            Up(1);
            Bracket(ntCaseThen, ntContainerContentBody);
        } else if (Path(ntContainerContentBody, ntMergeWhen)) {
            Up(1);
            Bracket(ntMergeThen, ntMergeAction);
            FTree->StartNewStatement();
        } else {
            FTree->SaveNewElement(ntThenKeyword, Text(FIndex));
        }
    } else if (StartsWith(L, "OUTPUT ")) {
        // OUTPUT after a parameter, as in "EXEC p @a OUTPUT" or in a procedure header, stays in
        // its place. In an INSERT it starts a clause of its own.
        const bool keep = (Path(ntSQLClause, ntSQLStatement)
                              && (ClauseStartsWith(Current(), QStringLiteral("EXEC"))
                                  || ClauseStartsWith(Current(), QStringLiteral("EXECUTE"))
                                  || ClauseStartsWith(Current(), QString())))
            || CurrentIs(ntDDLProceduralBlock);
        if (!keep) {
            EscapeMergeAction();
            ConsiderStartingNewClause();
        }
        Keyword();
    } else if (StartsWith(L, "OPTION ")) {
        Keyword();
    } else if (StartsWith(L, "END TRY ")) {
        endTryOrCatch(ntTryBlock);
    } else if (StartsWith(L, "END CATCH ")) {
        endTryOrCatch(ntCatchBlock);
    } else if (StartsWith(L, "END ")) {
        // An END directly after an IF condition finds no statement for it, so the IF is left for
        // the clause around it before the END is matched.
        if (Path(ntBooleanExpression, ntIfStatement))
            SetCurrent(Current()->Parent()->Parent());
        // The level count depends on the last branch: ELSE lies directly in the CASE and takes two
        // steps, THEN lies inside a WHEN and takes three. The closing node is not made current, so
        // one more step leaves the CASE.
        const auto closeCase = [this](int ALevels) {
            Up(ALevels, ntCaseStatement);
            TNode* close = FTree->SaveNewElement(ntContainerClose, QString());
            FTree->SaveNewElement(ntOtherKeyword, Text(FIndex), close);
            Up(1);
        };
        if (Path(ntContainerContentBody, ntCaseThen)) {
            closeCase(3);
        } else if (Path(ntContainerContentBody, ntCaseElse)) {
            closeCase(2);
        } else {
            EscapeAnySingleOrPartialStatementContainers();
            if (Path(ntSQLClause, ntSQLStatement, ntContainerMultiStatementBody, ntBeginEndBlock)) {
                TNode* block = Current()->Parent()->Parent()->Parent();
                TNode* close = FTree->SaveNewElement(ntContainerClose, QString(), block);
                FTree->SaveNewElement(ntOtherKeyword, Text(FIndex), close);
                SetCurrent(block->Parent());
            } else {
                KeywordWithError();
            }
        }
    } else if (StartsWith(L, "GO ")) {
        EscapeAnySingleOrPartialStatementContainers();
        if (GoStandsAlone()) {
            // The separator goes under the root, wherever the batch ended, and a new statement
            // follows it there. With a block still open no separator is made; GO stays in the
            // block and is flagged.
            if (FindValidBatchEnd()) {
                TNode* separator = FTree->SaveNewElement(ntBatchSeparator, QString(), FTree);
                FTree->SaveNewElement(ntOtherKeyword, Text(FIndex), separator);
                FTree->StartNewStatement(FTree);
            } else {
                KeywordWithError();
            }
        } else {
            Keyword();
        }
    } else {
        return false;
    }
    return true;
}

bool TSQLTokenParser::ProcessClauseKeywords(const QString& L)
{
    TRegexMatch match;
    if (StartsWith(L, "EXECUTE AS ")) {
        // In "WITH EXECUTE AS OWNER" the phrase is an option of the header. It counts as one at
        // the start of the option list or after a comma; elsewhere it starts a statement.
        const bool inWith = Path(ntContainerContentBody, ntDDLWithClause);
        const TNode* last = TParseTree::GetLastNonWhitespaceNonCommentChildElement(Current());
        if (!(inWith && (!last || last->NodeType() == ntComma))) {
            ConsiderStartingNewStatement();
            ConsiderStartingNewClause();
        }
        SaveCompoundKeyword(Current(), 2);
    } else if (StartsWith(L, "EXECUTE BLOCK AS ")) {
        ConsiderStartingNewStatement();
        ConsiderStartingNewClause();
        Keyword();
        SaveWithWhiteSpaceStep(1, ntExecuteBlockKeyword);
        CollectWordPositions(FIndex);
        SaveWithWhiteSpaceStep(1, ntExecuteBlockAsKeyword);
    } else if (StartsWithAny(L, { "EXEC ", "EXECUTE " })) {
        bool insertExec = false;
        // "INSERT INTO t EXEC p" is a single statement, so EXEC gets a clause in it. That holds
        // while the INSERT clause is the statement's sole clause; once there are more, EXEC starts
        // a statement.
        if (Path(ntSQLClause, ntSQLStatement) && ClauseStartsWith(Current(), QStringLiteral("INSERT"))) {
            insertExec = Current()->Parent()->ChildrenByName(ntSQLClause).size() == 1;
        }
        if (!insertExec)
            ConsiderStartingNewStatement();
        ConsiderStartingNewClause();
        Keyword();
    } else if (JoinPattern().Match(L, 0, match) == TRegexStatus::Matched) {
        ConsiderStartingNewClause();
        // The pattern ends with the space after JOIN or APPLY, so the spaces in the match are the
        // number of words to take: "LEFT OUTER HASH JOIN " gives 4. The table source opened next
        // receives what is joined.
        SaveCompoundKeyword(Current(), CountWords(match.Captured(0)));
        SetCurrent(FTree->SaveNewElement(ntSelectionTarget, QString()));
    } else if (StartsWith(L, "UNION ALL ")) {
        ConsiderStartingNewClause();
        SaveCompoundKeyword(FTree->SaveNewElement(ntSetOperatorClause, QString()), 2);
    } else if (StartsWithAny(L, { "UNION ", "INTERSECT ", "EXCEPT " })) {
        ConsiderStartingNewClause();
        TNode* node = FTree->SaveNewElement(ntSetOperatorClause, QString());
        FTree->SaveNewElement(ntOtherKeyword, Text(FIndex), node);
    } else if (StartsWith(L, "WHILE ")) {
        ConsiderStartingNewStatement();
        TNode* loop = FTree->SaveNewElement(ntWhileLoop, QString());
        TNode* open = FTree->SaveNewElement(ntContainerOpen, QString(), loop);
        FTree->SaveNewElement(ntOtherKeyword, Text(FIndex), open);
        SetCurrent(FTree->SaveNewElement(ntBooleanExpression, QString(), loop));
    } else if (StartsWith(L, "IF ")) {
        if (Path(ntBooleanExpression, ntIfStatement))
            SetCurrent(Current()->Parent()->Parent());
        ConsiderStartingNewStatement();
        Bracket(ntIfStatement, ntBooleanExpression);
    } else if (StartsWith(L, "ELSE ")) {
        EscapeBetweenSelectionTargetAndJoin();
        if (Path(ntContainerContentBody, ntCaseThen)) {
            Up(3, ntCaseStatement);
            Bracket(ntCaseElse, ntContainerContentBody);
            return true;
        }
        EscapePartialStatementContainers();
        if (!Path(ntSQLClause, ntSQLStatement, ntContainerSingleStatementBody)) {
            KeywordWithError();
            return true;
        }
        // ELSE goes to the nearest IF around the finished statement. In "IF @a = 1 WHILE @b < 5
        // PRINT 1 ELSE PRINT 2" the innermost body belongs to the WHILE, so the loop moves out to
        // the IF's body and attaches the ELSE there. When the climb ends at something else, such
        // as a BEGIN block or the root, ELSE is kept as an error.
        TNode* body = Current()->Parent()->Parent();
        while (true) {
            TNode* owner = body ? body->Parent() : nullptr;
            if (owner && owner->NodeType() == ntIfStatement) {
                SetCurrent(owner);
                Bracket(ntElseClause, ntContainerSingleStatementBody);
                FTree->StartNewStatement();
                break;
            }
            // Steps to the next enclosing body. From a WHILE body they are loop, clause, statement
            // and body, so four; an ELSE lies inside its IF, which adds one more.
            int levels = 0;
            if (owner && owner->NodeType() == ntElseClause)
                levels = 5;
            else if (owner && owner->NodeType() == ntWhileLoop)
                levels = 4;
            else {
                KeywordWithError();
                break;
            }
            for (int k = 0; k < levels && body; ++k)
                body = body->Parent();
        }
    } else if (StartsWith(L, "INSERT INTO ")) {
        ConsiderStartingNewStatement();
        ConsiderStartingNewClause();
        SaveCompoundKeyword(Current(), 2);
    } else if (StartsWithAny(L, { "NATIONAL CHARACTER VARYING ", "NATIONAL CHAR VARYING " })) {
        // The three-word types come before the two-word ones, because "NATIONAL CHARACTER " would
        // match them too and leave VARYING behind as a separate word.
        SaveCompoundKeyword(Current(), 3);
    } else if (StartsWithAny(L,
                   { "BINARY VARYING ", "CHAR VARYING ", "CHARACTER VARYING ", "DOUBLE PRECISION ",
                       "NATIONAL CHARACTER ", "NATIONAL CHAR ", "NATIONAL TEXT " })) {
        SaveCompoundKeyword(Current(), 2);
    } else if (StartsWith(L, "INSERT ") && !StartsWith(L, "INSERT POSITION ")) {
        ConsiderStartingNewStatement();
        ConsiderStartingNewClause();
        Keyword();
    } else if (StartsWith(L, "BULK INSERT ")) {
        ConsiderStartingNewStatement();
        ConsiderStartingNewClause();
        SaveCompoundKeyword(Current(), 2);
    } else if (StartsWith(L, "SELECT ")) {
        if (FTree->NewStatementDue())
            ConsiderStartingNewStatement();
        ConsiderStartingNewClause();
        FTree->SaveNewElement(ntSelectKeyword, Text(FIndex));
    } else if (StartsWith(L, "UPDATE ") && !StartsWithAny(L, { "UPDATE CASCADE ", "UPDATE SET " })) {
        if (FTree->NewStatementDue())
            ConsiderStartingNewStatement();
        // UPDATE in the cursor option "FOR UPDATE" belongs to the declaration and must not open a
        // statement.
        if (!Path(ntContainerContentBody, ntCursorForOptions)) {
            ConsiderStartingNewStatement();
            ConsiderStartingNewClause();
        }
        FTree->SaveNewElement(ntUpdateKeyword, Text(FIndex));
    } else if (StartsWith(L, "INTO ")) {
        FTree->SaveNewElement(ntIntoKeyword, Text(FIndex));
    } else if (StartsWith(L, "ON EXTERNAL ")) {
        FTree->SaveNewElement(ntOnExternalKeyword, Text(FIndex));
    } else if (StartsWith(L, "TO ") || StartsWith(L, "FROM ")) {
        // Ends the object of a permission: in "GRANT SELECT ON t TO u" two steps lead from the
        // target's body to the permissions block, where the recipient is placed next to it. FROM
        // does the same for REVOKE, and elsewhere opens a clause with its table source.
        if (Path(ntContainerContentBody, ntPermissionsTarget)) {
            Up(2, ntPermissionsBlock);
            Bracket(ntPermissionsRecipient, ntContainerContentBody);
        } else if (StartsWith(L, "FROM ")) {
            ConsiderStartingNewClause();
            Keyword();
            SetCurrent(FTree->SaveNewElement(ntSelectionTarget, QString()));
        } else {
            Keyword();
        }
    } else if (StartsWith(L, "CASCADE ") && Path(ntContainerContentBody, ntPermissionsRecipient)) {
        // CASCADE after the recipient has no WITH of its own in the text, so the clause is built
        // without an opening node and CASCADE becomes its first content.
        Up(2, ntPermissionsBlock);
        TNode* with = FTree->SaveNewElement(ntDDLWithClause, QString());
        SetCurrent(FTree->SaveNewElement(ntContainerContentBody, QString(), with));
        Keyword();
    } else if (StartsWith(L, "SET NULL ")) {
        Keyword();
    } else if (StartsWith(L, "SET TERM ")) {
        ConsiderStartingNewStatement();
        ConsiderStartingNewClause();
        FTree->SaveNewElement(ntSetTermKeyword, Text(FIndex));
    } else if (StartsWith(L, "TERM ")) {
        FTree->SaveNewElement(ntSetTermKeyword, Text(FIndex));
    } else if (StartsWith(L, "SET ")) {
        // The clause's first element tells the two uses apart. An UPDATE keyword means that SET is
        // the assignment list of that statement and gets the next clause in it.
        const TNode* first = TParseTree::GetFirstNonWhitespaceNonCommentChildElement(Current());
        if (first && first->NodeType() == ntUpdateKeyword) {
            ConsiderStartingNewClause();
            FTree->SaveNewElement(ntSetKeyword, Text(FIndex));
        } else {
            // SET outside UPDATE starts a statement of its own, like the other statement
            // words; otherwise "IF @a = 1 SET @b = 2" would leave the IF without a body.
            ConsiderStartingNewStatement();
            Keyword();
        }
    } else if (StartsWith(L, "BETWEEN ")) {
        // The condition is built as opening node, lower bound, closing node for AND, and upper
        // bound. The lower bound becomes current, which is how the next AND is recognised as part
        // of BETWEEN.
        TNode* between = FTree->SaveNewElement(ntBetweenCondition, QString());
        TNode* open = FTree->SaveNewElement(ntContainerOpen, QString(), between);
        FTree->SaveNewElement(ntOtherKeyword, Text(FIndex), open);
        SetCurrent(FTree->SaveNewElement(ntBetweenLowerBound, QString(), between));
    } else if (StartsWith(L, "AND ")) {
        // In "x BETWEEN 1 AND 2 AND y = 3" the first AND finds the lower bound current and opens
        // the upper one. The second finds the upper bound, leaves the whole condition and becomes
        // a logical operator beside it.
        if (CurrentIs(ntBetweenLowerBound)) {
            Up(1, ntBetweenCondition);
            TNode* between = Current();
            TNode* close = FTree->SaveNewElement(ntContainerClose, QString());
            FTree->SaveNewElement(ntOtherKeyword, Text(FIndex), close);
            SetCurrent(FTree->SaveNewElement(ntBetweenUpperBound, QString(), between));
        } else {
            EscapeAnyBetweenConditions();
            TNode* node = FTree->SaveNewElement(ntAndOperator, QString());
            FTree->SaveNewElement(ntOtherKeyword, Text(FIndex), node);
        }
    } else if (StartsWith(L, "OR ")) {
        EscapeAnyBetweenConditions();
        TNode* node = FTree->SaveNewElement(ntOrOperator, QString());
        FTree->SaveNewElement(ntOtherKeyword, Text(FIndex), node);
    } else if (StartsWith(L, "WITH ")) {
        // This must come first: in "SELECT 1; WITH a AS (...)" the new statement brings an empty
        // clause, and the emptiness is what marks WITH as the start of a CTE in the next test.
        if (FTree->NewStatementDue())
            ConsiderStartingNewStatement();
        if (Path(ntSQLClause, ntSQLStatement) && !FTree->HasNonWhiteSpaceNonCommentContent()) {
            TNode* with = FTree->SaveNewElement(ntCTEWithClause, QString());
            TNode* open = FTree->SaveNewElement(ntContainerOpen, QString(), with);
            FTree->SaveNewElement(ntOtherKeyword, Text(FIndex), open);
            SetCurrent(FTree->SaveNewElement(ntCTEAlias, QString(), with));
        } else if (Path(ntContainerContentBody, ntPermissionsRecipient)) {
            Up(2);
            Bracket(ntDDLPermissionWith, ntContainerContentBody);
        } else if (CurrentIs(ntDDLProceduralBlock) || CurrentIs(ntDDLOtherBlock)) {
            Bracket(ntDDLWithClause, ntContainerContentBody);
        } else if (CurrentIs(ntSelectionTarget)) {
            Keyword();
        } else {
            // While a header is open, WITH belongs to it and must not be split off into a clause.
            if (!FHeaderOpen)
                ConsiderStartingNewClause();
            Keyword();
        }
    } else {
        return false;
    }
    return true;
}

void TSQLTokenParser::ProcessOtherWord(const QString& L)
{
    // A word directly followed by a single colon is a label, saved with its colon as one node. The
    // third token is checked so that a name before "::" is not mistaken for one.
    if (TypeAt(FIndex + 1) == ttColon && TypeAt(FIndex + 2) != ttColon) {
        ConsiderStartingNewStatement();
        FTree->SaveNewElement(ntLabel, Text(FIndex) + u':');
        ++FIndex;
        return;
    }
    const QString& word = Upper(FIndex);
    // The statement comes before the clause: a new statement brings an empty clause, which
    // ConsiderStartingNewClause then reuses. In the other order a clause would be added to the old
    // statement first.
    if (IsStatementStarter(word, L) || FTree->NewStatementDue())
        ConsiderStartingNewStatement();
    if (IsClauseStarter(word, L))
        ConsiderStartingNewClause();
    // Words missing from the dialect's keyword list are names or literals to the parser and are
    // saved where they stand.
    const auto found = FKeywordList.constFind(word);
    if (found == FKeywordList.constEnd()) {
        FTree->SaveNewElement(ntOtherNode, Text(FIndex));
        return;
    }
    switch (found.value()) {
    case ktOperatorKeyword:
        FTree->SaveNewElement(ntAlphaOperator, Text(FIndex));
        break;
    case ktFunctionKeyword:
        FTree->SaveNewElement(ntFunctionKeyword, Text(FIndex));
        break;
    case ktDataTypeKeyword:
        FTree->SaveNewElement(ntDataTypeKeyword, Text(FIndex));
        break;
    case ktOtherKeyword:
        // A keyword of this kind ends a table source and is saved in the clause around it.
        // Operators, functions and data types do not, because they may be part of the source.
        EscapeAnySelectionTarget();
        FTree->SaveNewElement(ntOtherKeyword, Text(FIndex));
        break;
    default:
        throw ESQLParser(QStringLiteral("Unrecognized Keyword Type"));
    }
}
