/*
 * Provides the node tree that SQL text is parsed into, and the cursor used while building it. Each
 * node owns its children and points back to its parent, and attaching goes through Adopt, which
 * keeps a node under one parent at most and limits the depth. TParseTree is itself the root node
 * and adds a current container: new elements go there by default, and starting a container or
 * statement moves it into the new body. Errors are marked both on the current container and on the
 * tree. Node pointers handed out are borrowed from the tree.
 */
#include "app/viewers/sqlformatter/SQLParseTree.h"

#include <algorithm>
#include <iterator>

namespace {

// Indexed by the enum's ordinal, so the names must stand in the order of TNodeType. The assertion
// below catches a missing or extra name, but not two names that are swapped.
const char* const NodeTypeNames[] = { "None", "AlphaOperator", "AndOperator", "Asterisk", "BatchSeparator",
    "BeginEndBlock", "BeginTransaction", "BetweenCondition", "BetweenLowerBound", "BetweenUpperBound", "BinaryValue",
    "BooleanExpression", "BracketQuotedName", "CaseElse", "CaseInput", "CaseStatement", "CaseThen", "CaseWhen",
    "CatchBlock", "Check", "Circumflex", "Comma", "MultiLineComment", "SingleLineComment", "CommitTransaction",
    "CompoundKeyword", "ContainerClose", "ContainerContentBody", "ContainerMultiStatementBody", "ContainerOpen",
    "ContainerSingleStatementBody", "CTEAlias", "CTEAsBlock", "CTEWithClause", "CursorDeclaration", "CursorForBlock",
    "CursorForOptions", "DataTypeKeyword", "DDLAlterTableOrViewBlock", "DDLAsBlock", "DDLCreateTableOrViewBlock",
    "DDLDeclareBlock", "DDLDetailParens", "DDLForSelectBlock", "DDLOtherBlock", "DDLParens", "DDLPermissionWith",
    "DDLProceduralBlock", "DDLReturns", "DDLSequenceBlock", "DDLWithClause", "DeleteKeyword", "DoubleLineBreak",
    "ElseClause", "EqualsSign", "ExceptionKeyword", "ExecuteBlockAsKeyword", "ExecuteBlockKeyword", "ExpressionParens",
    "FunctionKeyword", "FunctionParens", "IfStatement", "IntoKeyword", "InParens", "JoinOnSection", "Label",
    "LineBreak", "MergeAction", "MergeClause", "MergeCondition", "MergeTarget", "MergeThen", "MergeUsing", "MergeWhen",
    "MonetaryValue", "NationalString", "NumberValue", "OnExternalKeyword", "OrOperator", "OtherNode", "OtherKeyword",
    "OtherOperator", "Period", "PermissionsBlock", "PermissionsDetail", "PermissionsRecipient", "PermissionsTarget",
    "PseudoName", "QuotedString", "RollbackTransaction", "SaveTransaction", "ScopeResolutionOperator",
    "SelectionTarget", "SelectionTargetParens", "SelectKeyword", "Semicolon", "SetKeyword", "SetOperatorClause",
    "SetTermKeyword", "SQLClause", "SQLRoot", "SQLStatement", "String", "ThenKeyword", "TriggerActive",
    "TriggerCondition", "TryBlock", "UpdateKeyword", "WhileLoop", "Whitespace" };
static_assert(std::size(NodeTypeNames) == NodeTypeCount);

} // namespace

QString NodeTypeName(TNodeType AType)
{
    return AType < NodeTypeCount ? QString::fromLatin1(NodeTypeNames[AType]) : QString();
}

bool IsWhiteSpaceOrComment(const TNode* ANode)
{
    return ANode && WhiteSpaceAndCommentNodeTypes.Contains(ANode->NodeType());
}

TNode::TNode(TNodeType ANodeType, QString AValue)
    : FNodeType(ANodeType)
    , FTextValue(std::move(AValue))
{
}

TNode::~TNode()
{
    // A deeply nested tree is freed from an explicit list, never by recursion.
    std::vector<std::unique_ptr<TNode>> pending = std::move(FChildren);
    while (!pending.empty()) {
        std::unique_ptr<TNode> node = std::move(pending.back());
        pending.pop_back();
        // The children are moved to the list before their parent is destroyed, so each node dies
        // without children and its own destructor has nothing to walk. The list replaces the call
        // stack, which a long chain could exhaust.
        for (auto& child : node->FChildren)
            pending.push_back(std::move(child));
        node->FChildren.clear();
    }
}

// Both checks come before any change, so a refused child and this node are left as they were. A
// node at depth SQLMaxTreeDepth takes no children. The child must not be null, and has to be
// removed from its old parent first.
void TNode::Adopt(TNode* AChild)
{
    if (AChild->FParent)
        throw ESQLParseTree(QStringLiteral("Child cannot already have a parent!"));
    if (FDepth + 1 > SQLMaxTreeDepth)
        throw ESQLNestingTooDeep(
            QStringLiteral("The SQL text is nested too deeply to be formatted (more than %1 levels).")
                .arg(SQLMaxTreeDepth));
    AChild->FParent = this;
    AChild->FDepth = FDepth + 1;
}

TNode* TNode::AddChild(std::unique_ptr<TNode> AChild)
{
    Adopt(AChild.get());
    FChildren.push_back(std::move(AChild));
    return FChildren.back().get();
}

TNode* TNode::InsertChildBefore(std::unique_ptr<TNode> ANewChild, TNode* AExistingChild)
{
    // The index is -1 when the reference node is null or not a child here; the new node is then
    // appended at the end.
    const int index = IndexOf(AExistingChild);
    Adopt(ANewChild.get());
    TNode* result = ANewChild.get();
    FChildren.insert(FChildren.begin() + (index < 0 ? qsizetype(FChildren.size()) : index), std::move(ANewChild));
    return result;
}

// Ownership passes to the caller, and dropping the result destroys the whole subtree. Clearing the
// parent lets Adopt accept the node again elsewhere. A node that is not a direct child gives null
// and changes nothing.
std::unique_ptr<TNode> TNode::RemoveChild(TNode* AChild)
{
    const int index = IndexOf(AChild);
    if (index < 0)
        return nullptr;
    std::unique_ptr<TNode> child = std::move(FChildren[size_t(index)]);
    FChildren.erase(FChildren.begin() + index);
    child->FParent = nullptr;
    child->FDepth = 0;
    return child;
}

int TNode::IndexOf(const TNode* AChild) const
{
    for (size_t i = 0; i < FChildren.size(); ++i)
        if (FChildren[i].get() == AChild)
            return int(i);
    return -1;
}

QString TNode::GetAttributeValue(const QString& AName) const
{
    for (const auto& attribute : FAttributes)
        if (attribute.first == AName)
            return attribute.second;
    return QString();
}

void TNode::SetAttribute(const QString& AName, const QString& AValue)
{
    // Overwriting an existing entry keeps names unique, which GetAttributeValue relies on when it
    // stops at the first match.
    for (auto& attribute : FAttributes)
        if (attribute.first == AName) {
            attribute.second = AValue;
            return;
        }
    FAttributes.emplace_back(AName, AValue);
}

void TNode::RemoveAttribute(const QString& AName)
{
    std::erase_if(FAttributes, [&AName](const auto& attribute) { return attribute.first == AName; });
}

TNode* TNode::RootContainer()
{
    TNode* node = this;
    while (node->FParent)
        node = node->FParent;
    return node;
}

// Looks at direct children only and keeps their order. The result is a separate list, so children
// may be added or moved while a caller walks it.
std::vector<TNode*> TNode::ChildrenByName(TNodeType ANodeType) const
{
    std::vector<TNode*> result;
    for (const auto& child : FChildren)
        if (child->FNodeType == ANodeType)
            result.push_back(child.get());
    return result;
}

std::vector<TNode*> TNode::ChildrenByNames(TNodeTypes ANodeTypes) const
{
    std::vector<TNode*> result;
    for (const auto& child : FChildren)
        if (ANodeTypes.Contains(child->FNodeType))
            result.push_back(child.get());
    return result;
}

std::vector<TNode*> TNode::ChildrenExcludingNames(TNodeTypes ANodeTypes) const
{
    std::vector<TNode*> result;
    for (const auto& child : FChildren)
        if (!ANodeTypes.Contains(child->FNodeType))
            result.push_back(child.get());
    return result;
}

TNode* TNode::FollowingChild(const TNode* AChild) const
{
    const int index = IndexOf(AChild);
    return index >= 0 && index + 1 < ChildCount() ? Child(index + 1) : nullptr;
}

TNode* TNode::PreviousChild(const TNode* AChild) const
{
    const int index = IndexOf(AChild);
    // Index 0 has nothing before it and -1 means not found; the test excludes both.
    return index > 0 ? Child(index - 1) : nullptr;
}

TNode* TNode::NextSibling() const
{
    return FParent ? FParent->FollowingChild(this) : nullptr;
}

TNode* TNode::PreviousSibling() const
{
    return FParent ? FParent->PreviousChild(this) : nullptr;
}

TParseTree::TParseTree(TNodeType ARootNodeType)
    : TNode(ARootNodeType, QString())
    , FCurrentContainer(this)
{
}

void TParseTree::SetCurrentContainer(TNode* AValue)
{
    if (!AValue)
        throw ESQLParseTree(QStringLiteral("Current container not assigned."));
    // A node that was detached, or belongs to another tree, has a different root and is refused;
    // writing there would lose the text from this tree.
    if (AValue->RootContainer() != this)
        throw ESQLParseTree(
            QStringLiteral("Current container node can only be set to an element in the current document."));
    FCurrentContainer = AValue;
}

void TParseTree::SetErrorFound(bool AValue)
{
    FErrorFound = AValue;
    if (AValue)
        SetAttribute(QStringLiteral("errorFound"), QStringLiteral("1"));
    else
        RemoveAttribute(QStringLiteral("errorFound"));
}

TNode* TParseTree::SaveNewElement(TNodeType ANodeType, const QString& AValue)
{
    return SaveNewElement(ANodeType, AValue, FCurrentContainer);
}

TNode* TParseTree::SaveNewElement(TNodeType ANodeType, const QString& AValue, TNode* ANode)
{
    return ANode->AddChild(std::make_unique<TNode>(ANodeType, AValue));
}

// The mark goes on the current container, not on the new element.
TNode* TParseTree::SaveNewElementWithError(TNodeType ANodeType, const QString& AValue)
{
    TNode* node = SaveNewElement(ANodeType, AValue);
    SetError();
    return node;
}

TNode* TParseTree::SaveNewElementAsPriorSibling(TNodeType ANodeType, const QString& AValue, TNode* ANodeToSaveBefore)
{
    // The reference node needs a parent, so the root cannot be passed.
    return ANodeToSaveBefore->Parent()->InsertChildBefore(
        std::make_unique<TNode>(ANodeType, AValue), ANodeToSaveBefore);
}

// Builds the container with two children: a ContainerOpen holding the keyword AValue as
// OtherKeyword, and an empty body. The body becomes the current container, while the container
// itself is returned; getting back to where it was started takes two levels up.
TNode* TParseTree::StartNewContainer(TNodeType ANodeType, const QString& AValue, TNodeType ABodyType)
{
    TNode* container = SaveNewElement(ANodeType, QString());
    TNode* open = SaveNewElement(ntContainerOpen, QString(), container);
    SaveNewElement(ntOtherKeyword, AValue, open);
    FCurrentContainer = SaveNewElement(ABodyType, QString(), container);
    return container;
}

// Opens an SQLStatement with one SQLClause inside and makes the clause current. A null target
// means the current container. Clearing the flag marks a pending request for a new statement as
// met.
void TParseTree::StartNewStatement(TNode* ATargetNode)
{
    FNewStatementDue = false;
    TNode* statement = SaveNewElement(ntSQLStatement, QString(), ATargetNode ? ATargetNode : FCurrentContainer);
    FCurrentContainer = SaveNewElement(ntSQLClause, QString(), statement);
}

void TParseTree::SetError()
{
    FCurrentContainer->SetAttribute(QStringLiteral("hasError"), QStringLiteral("1"));
    SetErrorFound(true);
}

bool TParseTree::PathNameMatches(int ALevelsUp, TNodeType ANodeTypeToMatch) const
{
    return PathNameMatches(FCurrentContainer, ALevelsUp, ANodeTypeToMatch);
}

bool TParseTree::PathNameMatches(TNode* ATargetNode, int ALevelsUp, TNodeType ANodeTypeToMatch) const
{
    TNode* node = ATargetNode;
    for (int i = 0; i < ALevelsUp && node; ++i)
        node = node->Parent();
    // Level 0 tests the node itself; climbing past the root gives null and so no match.
    return node && node->NodeType() == ANodeTypeToMatch;
}

void TParseTree::MoveToAncestorContainer(int ALevelsUp, TNodeType ATargetContainerNodeType)
{
    TNode* node = FCurrentContainer;
    for (int i = 0; i < ALevelsUp && node; ++i)
        node = node->Parent();
    // Checked before the move, so a failure leaves the current container unchanged; ntNone accepts
    // any type. From the clause of a statement that sits directly in the root, two levels up reach
    // the root.
    if (!node || (ATargetContainerNodeType != ntNone && node->NodeType() != ATargetContainerNodeType))
        throw ESQLParseTree(QStringLiteral("Ancestor node does not match expected name."));
    FCurrentContainer = node;
}

bool TParseTree::HasNonWhiteSpaceNonCommentContent() const
{
    return GetFirstNonWhitespaceNonCommentChildElement(FCurrentContainer) != nullptr;
}

TNode* TParseTree::GetFirstNonWhitespaceNonCommentChildElement(const TNode* ATargetElement)
{
    if (!ATargetElement)
        return nullptr;
    // Direct children only: an empty container found here still counts as content.
    for (const auto& child : ATargetElement->Children())
        if (!IsWhiteSpaceOrComment(child.get()))
            return child.get();
    return nullptr;
}

TNode* TParseTree::GetLastNonWhitespaceNonCommentChildElement(const TNode* ATargetElement)
{
    if (!ATargetElement)
        return nullptr;
    const auto& children = ATargetElement->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!IsWhiteSpaceOrComment(it->get()))
            return it->get();
    return nullptr;
}
