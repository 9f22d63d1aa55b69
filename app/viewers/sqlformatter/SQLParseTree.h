#pragma once

// The typed tree the SQL parser builds and the formatter walks: batches of
// statements, statements of clauses, clauses of elements and nested constructs.

#include "platform/runtime/Exception.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

enum TNodeType : uint8_t {
    ntNone,
    ntAlphaOperator,
    ntAndOperator,
    ntAsterisk,
    ntBatchSeparator,
    ntBeginEndBlock,
    ntBeginTransaction,
    ntBetweenCondition,
    ntBetweenLowerBound,
    ntBetweenUpperBound,
    ntBinaryValue,
    ntBooleanExpression,
    ntBracketQuotedName,
    ntCaseElse,
    ntCaseInput,
    ntCaseStatement,
    ntCaseThen,
    ntCaseWhen,
    ntCatchBlock,
    ntCheck,
    ntCircumflex,
    ntComma,
    ntMultiLineComment,
    ntSingleLineComment,
    ntCommitTransaction,
    ntCompoundKeyword,
    ntContainerClose,
    ntContainerContentBody,
    ntContainerMultiStatementBody,
    ntContainerOpen,
    ntContainerSingleStatementBody,
    ntCTEAlias,
    ntCTEAsBlock,
    ntCTEWithClause,
    ntCursorDeclaration,
    ntCursorForBlock,
    ntCursorForOptions,
    ntDataTypeKeyword,
    ntDDLAlterTableOrViewBlock,
    ntDDLAsBlock,
    ntDDLCreateTableOrViewBlock,
    ntDDLDeclareBlock,
    ntDDLDetailParens,
    ntDDLForSelectBlock,
    ntDDLOtherBlock,
    ntDDLParens,
    ntDDLPermissionWith,
    ntDDLProceduralBlock,
    ntDDLReturns,
    ntDDLSequenceBlock,
    ntDDLWithClause,
    ntDeleteKeyword,
    ntDoubleLineBreak,
    ntElseClause,
    ntEqualsSign,
    ntExceptionKeyword,
    ntExecuteBlockAsKeyword,
    ntExecuteBlockKeyword,
    ntExpressionParens,
    ntFunctionKeyword,
    ntFunctionParens,
    ntIfStatement,
    ntIntoKeyword,
    ntInParens,
    ntJoinOnSection,
    ntLabel,
    ntLineBreak,
    ntMergeAction,
    ntMergeClause,
    ntMergeCondition,
    ntMergeTarget,
    ntMergeThen,
    ntMergeUsing,
    ntMergeWhen,
    ntMonetaryValue,
    ntNationalString,
    ntNumberValue,
    ntOnExternalKeyword,
    ntOrOperator,
    ntOtherNode,
    ntOtherKeyword,
    ntOtherOperator,
    ntPeriod,
    ntPermissionsBlock,
    ntPermissionsDetail,
    ntPermissionsRecipient,
    ntPermissionsTarget,
    ntPseudoName,
    ntQuotedString,
    ntRollbackTransaction,
    ntSaveTransaction,
    ntScopeResolutionOperator,
    ntSelectionTarget,
    ntSelectionTargetParens,
    ntSelectKeyword,
    ntSemicolon,
    ntSetKeyword,
    ntSetOperatorClause,
    ntSetTermKeyword,
    ntSQLClause,
    ntSQLRoot,
    ntSQLStatement,
    ntString,
    ntThenKeyword,
    ntTriggerActive,
    ntTriggerCondition,
    ntTryBlock,
    ntUpdateKeyword,
    ntWhileLoop,
    ntWhitespace
};
constexpr int NodeTypeCount = ntWhitespace + 1;

// The member's name without its "nt" prefix ("SQLClause"); empty outside the enumeration.
QString NodeTypeName(TNodeType AType);

// A set of node types, one bit per ordinal.
class TNodeTypes {
public:
    constexpr TNodeTypes(std::initializer_list<TNodeType> ATypes)
    {
        for (TNodeType type : ATypes)
            FBits[type / 64] |= uint64_t(1) << (type % 64);
    }
    constexpr bool Contains(TNodeType AType) const { return (FBits[AType / 64] >> (AType % 64)) & 1; }

private:
    uint64_t FBits[2] = { 0, 0 };
};

inline constexpr TNodeTypes CommentNodeTypes { ntMultiLineComment, ntSingleLineComment };
inline constexpr TNodeTypes WhiteSpaceAndCommentNodeTypes { ntWhitespace, ntMultiLineComment, ntSingleLineComment };

// Raised when a tree operation breaks the tree's invariants; ends the format.
class ESQLParseTree : public Exception {
public:
    using Exception::Exception;
};

// Raised when the text nests deeper than the formatter can walk; the format ends and
// the text stays as it was.
class ESQLNestingTooDeep : public Exception {
public:
    using Exception::Exception;
};

// Levels from the root that a node may lie at. Deeper input ends the format with
// ESQLNestingTooDeep, so that no recursive walk can exhaust the stack.
constexpr int SQLMaxTreeDepth = 500;

// A node owns its children. Containers have no text.
class TNode {
public:
    TNode() = default;
    TNode(TNodeType ANodeType, QString AValue);
    virtual ~TNode(); // frees the subtree without recursion
    TNode(const TNode&) = delete;
    TNode& operator=(const TNode&) = delete;

    TNodeType NodeType() const { return FNodeType; }
    const QString& TextValue() const { return FTextValue; }
    TNode* Parent() const { return FParent; }
    const std::vector<std::unique_ptr<TNode>>& Children() const { return FChildren; }
    int ChildCount() const { return int(FChildren.size()); }
    TNode* Child(int AIndex) const { return FChildren[size_t(AIndex)].get(); }
    TNode* LastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
    int Depth() const { return FDepth; } // 0 for a node without parent

    TNode* AddChild(std::unique_ptr<TNode> AChild);
    TNode* InsertChildBefore(std::unique_ptr<TNode> ANewChild, TNode* AExistingChild);
    std::unique_ptr<TNode> RemoveChild(TNode* AChild);

    QString GetAttributeValue(const QString& AName) const; // empty when absent
    void SetAttribute(const QString& AName, const QString& AValue);
    void RemoveAttribute(const QString& AName);

    TNode* RootContainer();
    std::vector<TNode*> ChildrenByName(TNodeType ANodeType) const;
    std::vector<TNode*> ChildrenByNames(TNodeTypes ANodeTypes) const;
    std::vector<TNode*> ChildrenExcludingNames(TNodeTypes ANodeTypes) const;
    TNode* NextSibling() const;
    TNode* PreviousSibling() const;
    TNode* FollowingChild(const TNode* AChild) const;
    TNode* PreviousChild(const TNode* AChild) const;
    int IndexOf(const TNode* AChild) const;

    TNodeType FNodeType = ntNone;
    QString FTextValue;

private:
    void Adopt(TNode* AChild);

    std::vector<std::pair<QString, QString>> FAttributes; // few per node, most have none
    std::vector<std::unique_ptr<TNode>> FChildren;
    TNode* FParent = nullptr;
    int FDepth = 0;
};

// The root of a parsed text and the parser's cursor in it.
class TParseTree : public TNode {
public:
    explicit TParseTree(TNodeType ARootNodeType);

    TNode* CurrentContainer() const { return FCurrentContainer; }
    void SetCurrentContainer(TNode* AValue);
    bool ErrorFound() const { return FErrorFound; }
    void SetErrorFound(bool AValue);
    bool NewStatementDue() const { return FNewStatementDue; }
    void SetNewStatementDue(bool AValue) { FNewStatementDue = AValue; }

    TNode* SaveNewElement(TNodeType ANodeType, const QString& AValue);
    TNode* SaveNewElement(TNodeType ANodeType, const QString& AValue, TNode* ANode);
    TNode* SaveNewElementWithError(TNodeType ANodeType, const QString& AValue);
    TNode* SaveNewElementAsPriorSibling(TNodeType ANodeType, const QString& AValue, TNode* ANodeToSaveBefore);
    // A node of ANodeType holding an ntContainerOpen with AValue as keyword and a body of
    // ABodyType, which becomes current. Returns the new node.
    TNode* StartNewContainer(TNodeType ANodeType, const QString& AValue, TNodeType ABodyType);
    void StartNewStatement(TNode* ATargetNode = nullptr);
    void SetError();

    // The ancestor ALevelsUp above the current container (or ATargetNode) has that type.
    bool PathNameMatches(int ALevelsUp, TNodeType ANodeTypeToMatch) const;
    bool PathNameMatches(TNode* ATargetNode, int ALevelsUp, TNodeType ANodeTypeToMatch) const;
    void MoveToAncestorContainer(int ALevelsUp, TNodeType ATargetContainerNodeType = ntNone);
    bool HasNonWhiteSpaceNonCommentContent() const;
    static TNode* GetFirstNonWhitespaceNonCommentChildElement(const TNode* ATargetElement);
    static TNode* GetLastNonWhitespaceNonCommentChildElement(const TNode* ATargetElement);

private:
    TNode* FCurrentContainer;
    bool FErrorFound = false;
    bool FNewStatementDue = false;
};

bool IsWhiteSpaceOrComment(const TNode* ANode);
