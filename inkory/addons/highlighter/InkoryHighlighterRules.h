#pragma once

#include "inkory/addons/highlighter/InkoryHighlighterParser.h"
#include "inkory/addons/highlighter/InkoryHighlighterTypes.h"

#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TInkoryHighlighterAttribute;
class TInkoryRange;

class TInkoryAbstractRule {
public:
    virtual ~TInkoryAbstractRule() = default;
    TInkoryRangeType TokenType = ttUnspecified;
};

class TInkoryRule : public TInkoryAbstractRule {
public:
    TInkoryRule();
    ~TInkoryRule() override;

    std::unique_ptr<TInkoryHighlighterAttribute> Attribute; // created with an empty name
    TInkoryRange* Parent = nullptr; // the range that holds the rule
};

// Keywords; the list is kept sorted ignoring case and holds each word once.
class TInkoryKeyList : public TInkoryRule {
public:
    TInkoryKeyList();
    void AddWord(const QString& AWord);
    bool ContainsWord(const QString& AWord) const; // ignoring case

    QStringList KeyList;
};

// A run of characters of one set (numbers, identifiers ...).
class TInkorySet : public TInkoryRule {
public:
    explicit TInkorySet(const TInkoryCharSet& ACharSet = {});
    TInkoryCharSet CharSet;
};

// A lexical context (the main rules, a comment, a string, a tag ...). Prepare compiles
// its tokens into SymbolList, one parser per first character; the tokenizer looks the
// current character up there.
class TInkoryRange : public TInkoryRule {
public:
    TInkoryRange(const QString& AOpenToken = QString(), const QString& ACloseToken = QString());
    ~TInkoryRange() override;
    Q_DISABLE_COPY(TInkoryRange)

    void AddRange(std::unique_ptr<TInkoryRange> ANewRange);
    void AddKeyList(std::unique_ptr<TInkoryKeyList> ANewKeyList);
    void AddSet(std::unique_ptr<TInkorySet> ANewSet);
    void AddTokenRange(const QString& AOpenToken, TInkoryBreakType AOpenTokenBreakType,
        TInkoryBreakType ACloseTokenBreakType, const QString& ACloseToken);
    void AddToken(std::unique_ptr<TInkoryToken> AToken); // ignored when the symbol is present
    TInkoryToken* FindToken(const QString& AString) const;

    int GetRangeCount() const { return int(Ranges.size()); }
    int GetKeyListCount() const { return int(KeyList.size()); }
    int GetSetCount() const { return int(Sets.size()); }
    TInkoryRange* GetRange(int AIndex) const { return Ranges.at(size_t(AIndex)).get(); }
    TInkoryKeyList* GetKeyList(int AIndex) const { return KeyList.at(size_t(AIndex)).get(); }
    TInkorySet* GetSet(int AIndex) const { return Sets.at(size_t(AIndex)).get(); }
    TInkoryToken* GetToken(int AIndex) const { return Tokens.at(size_t(AIndex)).get(); }

    void SetDelimiters(const TInkoryCharSet& ADelimiters); // also into every sub-range
    int AlternativeCloseArrayCount() const { return int(AlternativeCloseArray.size()); }
    void SetAlternativeCloseArrayCount(int AValue) { AlternativeCloseArray.resize(size_t(qMax(0, AValue))); }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool AValue);

    // A copy of the rules as loaded, without what Prepare builds and without the closing
    // token the tokenizer sets; keyword lists share their words until either side changes.
    // The copy's Parent is null (the caller links it).
    std::unique_ptr<TInkoryRange> CopyRules() const;

    void Prepare();
    void Reset();
    void Clear();
    void ClearReservedWords();

    TInkoryCharSet AllowedCharacters;
    std::vector<QString> AlternativeCloseArray;
    TInkoryCaseFunction CaseFunct = HighlighterCaseUpper;
    bool CloseOnAnyTerm = false;
    bool CloseOnEndOfLine = false;
    bool CloseOnTerm = false;
    bool CloseParent = false;
    std::unique_ptr<TInkoryMultiToken> CloseToken;
    TInkoryToken* ClosingToken = nullptr; // set by the tokenizer when the range is entered
    std::unique_ptr<TInkoryDefaultParser> DefaultSymbols;
    std::unique_ptr<TDelimitersParser> DefaultTermSymbol;
    std::unique_ptr<TInkoryToken> DefaultToken;
    TInkoryCharSet Delimiters;
    bool HereDocument = false; // kept from the definition; the tokenizer does not use it
    std::vector<std::unique_ptr<TInkoryKeyList>> KeyList;
    bool OpenBeginningOfLine = false;
    bool OpenEndOfLine = false;
    std::unique_ptr<TInkoryMultiToken> OpenToken;
    bool Prepared = false;
    std::vector<std::unique_ptr<TInkoryRange>> Ranges;
    std::vector<std::unique_ptr<TInkorySet>> Sets;
    bool SkipWhitespace = false;
    bool SkipWhitespaceOnce = false;
    TInkoryStringCaseFunction StringCaseFunct = HighlighterStringCaseUpper;
    TInkoryAbstractParserArray SymbolList {};
    std::vector<std::unique_ptr<TInkoryToken>> Tokens; // ordinal order of Symbol
    bool UseDelimitersForText = false;

private:
    TInkoryToken* TakeToken(std::unique_ptr<TInkoryToken> AToken);
    void BuildSymbolList();

    bool FCaseSensitive = false;
    std::vector<std::unique_ptr<TInkoryParser>> FParsers; // the parsers in SymbolList
};
