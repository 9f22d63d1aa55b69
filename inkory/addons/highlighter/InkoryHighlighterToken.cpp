/*
 * Builds single tokens from a multi-token's symbols, and tree nodes that start with an empty,
 * non-null child list.
 */
#include "inkory/addons/highlighter/InkoryHighlighterToken.h"

TInkoryToken::TInkoryToken(const TInkoryMultiToken& AToken, int AIndex)
    : Symbol(AToken.GetSymbol(AIndex))
{
    Attribute = AToken.Attribute;
    BreakType = AToken.BreakType;
}

TInkoryTokenNode::TInkoryTokenNode(QChar AChar)
    : Char(AChar)
    , NextNodes(std::make_unique<TInkoryTokenNodeList>())
{
}

TInkoryTokenNode::TInkoryTokenNode(QChar AChar, TInkoryToken* AToken, TInkoryBreakType ABreakType)
    : BreakType(ABreakType)
    , Char(AChar)
    , NextNodes(std::make_unique<TInkoryTokenNodeList>())
    , Token(AToken)
{
}

// Defined here, where TInkoryTokenNodeList is complete; the node's declaration sees only a forward
// declaration.
TInkoryTokenNode::~TInkoryTokenNode() = default;
