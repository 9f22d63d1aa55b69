#pragma once

#include "inkory/core/util/InkoryTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

class TInkoryHighlighterAttribute;

// What the caret stands on: a close token whose open token was found, a close token
// without a partner, nothing, an open token without a partner, an open token whose close
// token was found.
enum TInkoryMatchingTokenResult : std::uint8_t {
    trCloseAndOpenTokenFound,
    trCloseTokenFound,
    trNotFound,
    trOpenTokenFound,
    trOpenAndCloseTokenFound
};

struct TInkoryMatchingPairMatch {
    QString CloseToken;
    TInkoryTextPosition CloseTokenPos;
    QString OpenToken;
    TInkoryTextPosition OpenTokenPos;
    TInkoryHighlighterAttribute* TokenAttribute = nullptr; // of the token at the caret
};

struct TInkoryMatchingPairTokenMatch {
    TInkoryTextPosition Position;
    QString Token;
};

// The control's matching-pair state: the painter highlights CurrentMatch's tokens.
struct TInkoryMatchingPair {
    std::vector<TInkoryMatchingPairTokenMatch> MatchStack;
    std::vector<int> OpenDuplicate; // indexes into the highlighter's pair list
    std::vector<int> CloseDuplicate;
    TInkoryMatchingTokenResult Current = trNotFound;
    TInkoryMatchingPairMatch CurrentMatch;
};
