#pragma once

#include "inkory/core/util/InkoryTypes.h"

#include <QStringList>

// The comment symbols of a definition, for the comment commands and comment-aware search.
class TInkoryHighlighterComments {
public:
    void AddBlockComment(const QString& AOpenToken, const QString& ACloseToken);
    void AddLineComment(const QString& AToken);
    void Clear();

    TInkoryCharSet Chars; // every character (code modulo 256) of every comment symbol
    QStringList BlockComments; // open symbol at 2k, its close symbol at 2k + 1
    bool BlockCommentsFound = false;
    QStringList LineComments;
    bool LineCommentsFound = false;

private:
    void AddChars(const QString& ASymbol);
};
