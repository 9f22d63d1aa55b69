#pragma once

#include "inkory/addons/highlighter/InkoryHighlighterTypes.h"

#include <QStringList>

#include <memory>
#include <vector>

class TInkoryAbstractRule;
class TInkoryHighlighterAttribute;

class TInkoryAbstractToken {
public:
    virtual ~TInkoryAbstractToken() = default;

    TInkoryHighlighterAttribute* Attribute = nullptr; // not owned
    TInkoryBreakType BreakType = btUnspecified;
    TInkoryAbstractRule* OpenRule = nullptr; // the range this token opens, if any
};

// The open or close symbols of a range (one per opening, same index on both sides).
class TInkoryMultiToken : public TInkoryAbstractToken {
public:
    void AddSymbol(const QString& ASymbol) { Symbols << ASymbol; }
    void DeleteSymbol(int AIndex) { Symbols.removeAt(AIndex); }
    const QString& GetSymbol(int AIndex) const { return Symbols.at(AIndex); }
    void SetSymbol(int AIndex, const QString& ASymbol) { Symbols[AIndex] = ASymbol; }
    int SymbolCount() const { return int(Symbols.size()); }
    void Clear() { Symbols.clear(); }

    QStringList Symbols;
};

class TInkoryToken : public TInkoryAbstractToken {
public:
    explicit TInkoryToken(TInkoryHighlighterAttribute* AAttribute = nullptr) { Attribute = AAttribute; }
    // The symbol AIndex of a multi-token, with its break type and attribute.
    TInkoryToken(const TInkoryMultiToken& AToken, int AIndex);

    TInkoryToken* ClosingToken = nullptr; // for an open token: the close token of its range
    QString Symbol;
    bool Temporary = false; // made by a character-set match; freed at the tokenizer's next step
};

class TInkoryTokenNodeList;

// One character of the token tree; a node with a token ends a symbol.
class TInkoryTokenNode {
public:
    explicit TInkoryTokenNode(QChar AChar);
    TInkoryTokenNode(QChar AChar, TInkoryToken* AToken, TInkoryBreakType ABreakType);
    ~TInkoryTokenNode();

    TInkoryBreakType BreakType = btUnspecified;
    QChar Char;
    std::unique_ptr<TInkoryTokenNodeList> NextNodes;
    TInkoryToken* Token = nullptr; // not owned
};

class TInkoryTokenNodeList {
public:
    void AddNode(std::unique_ptr<TInkoryTokenNode> ANode) { NodeList.push_back(std::move(ANode)); }
    // Scans from the last added child to the first.
    TInkoryTokenNode* FindNode(QChar AChar) const
    {
        for (auto it = NodeList.rbegin(); it != NodeList.rend(); ++it)
            if ((*it)->Char == AChar)
                return it->get();
        return nullptr;
    }
    int GetCount() const { return int(NodeList.size()); }
    TInkoryTokenNode* GetNode(int AIndex) const { return NodeList.at(size_t(AIndex)).get(); }
    void SetNode(int AIndex, std::unique_ptr<TInkoryTokenNode> AValue)
    {
        NodeList.at(size_t(AIndex)) = std::move(AValue);
    }

    std::vector<std::unique_ptr<TInkoryTokenNode>> NodeList;
};
