#pragma once

#include "inkory/addons/highlighter/InkoryHighlighterToken.h"

#include <memory>
#include <vector>

class TInkoryRange;
class TInkorySet;

// Finds a token at ARun (0-based index into a line that ends with #0). On success
// AToken is set and ARun is the index after the token. A token marked Temporary is a new
// object that the caller takes over.
class TInkoryAbstractParser {
public:
    virtual ~TInkoryAbstractParser() = default;
    virtual bool GetToken(TInkoryRange* ACurrentRange, const QChar* APLine, TInkoryToken*& AToken, int& ARun) = 0;
};

// The symbols that start with one character (a token tree) and the character sets
// whose members include that character.
class TInkoryParser : public TInkoryAbstractParser {
public:
    TInkoryParser(QChar AChar, TInkoryToken* AToken, TInkoryBreakType ABreakType);
    explicit TInkoryParser(TInkorySet* ASet);

    void AddTokenNode(const QString& AString, TInkoryToken* AToken, TInkoryBreakType ABreakType);
    void AddSet(TInkorySet* ASet) { Sets.push_back(ASet); }
    bool GetToken(TInkoryRange* ACurrentRange, const QChar* APLine, TInkoryToken*& AToken, int& ARun) override;

    std::unique_ptr<TInkoryTokenNode> HeadNode; // nullptr when the parser only has sets
    std::vector<TInkorySet*> Sets; // not owned

private:
    bool MatchSets(TInkoryRange* ACurrentRange, const QChar* APLine, TInkoryToken*& AToken, int& ARun, int AStart);
};

// Plain text: consumes one character and gives no token.
class TInkoryDefaultParser : public TInkoryAbstractParser {
public:
    explicit TInkoryDefaultParser(std::unique_ptr<TInkoryToken> AToken)
        : Token(std::move(AToken))
    {
    }
    bool GetToken(TInkoryRange*, const QChar*, TInkoryToken*&, int& ARun) override
    {
        ++ARun;
        return false;
    }

    std::unique_ptr<TInkoryToken> Token;
};

// A delimiter: one character (none at the line end) with the range's token.
class TDelimitersParser : public TInkoryAbstractParser {
public:
    explicit TDelimitersParser(std::unique_ptr<TInkoryToken> AToken)
        : Token(std::move(AToken))
    {
    }
    bool GetToken(TInkoryRange*, const QChar* APLine, TInkoryToken*& AToken, int& ARun) override
    {
        if (!APLine[ARun].isNull())
            ++ARun;
        AToken = Token.get();
        return true;
    }

    std::unique_ptr<TInkoryToken> Token;
};

using TInkoryAbstractParserArray = std::array<TInkoryAbstractParser*, 256>;
