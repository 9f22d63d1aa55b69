/*
 * Collects a definition's comment symbols without duplicates and folds their characters into one
 * set, which grows until Clear empties everything together.
 */
#include "inkory/addons/highlighter/InkoryHighlighterComments.h"

void TInkoryHighlighterComments::AddChars(const QString& ASymbol)
{
    for (QChar c : ASymbol)
        Chars.Include(char16_t(c.unicode() & 0xFF));
}

void TInkoryHighlighterComments::AddBlockComment(const QString& AOpenToken, const QString& ACloseToken)
{
    // Steps by two, so only a matching open and close pair counts as known; the same open symbol
    // with another close is added.
    for (qsizetype i = 0; i + 1 < BlockComments.size(); i += 2)
        if (BlockComments[i] == AOpenToken && BlockComments[i + 1] == ACloseToken)
            return;
    BlockComments << AOpenToken << ACloseToken;
    BlockCommentsFound = true;
    AddChars(AOpenToken);
    AddChars(ACloseToken);
}

void TInkoryHighlighterComments::AddLineComment(const QString& AToken)
{
    if (LineComments.contains(AToken))
        return;
    LineComments << AToken;
    LineCommentsFound = true;
    AddChars(AToken);
}

void TInkoryHighlighterComments::Clear()
{
    BlockCommentsFound = false;
    LineCommentsFound = false;
    BlockComments.clear();
    LineComments.clear();
    Chars = TInkoryCharSet();
}
