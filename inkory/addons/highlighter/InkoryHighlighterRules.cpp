/*
 * Holds the rules of a highlighter definition and turns them into lookup tables. A range owns its
 * nested ranges, key lists and sets, which point back to it through Parent. Prepare derives Tokens
 * from the symbols of the nested ranges and from the key words, then BuildSymbolList files parsers
 * for them in SymbolList by first character. Tokens and parsers borrow pointers into the rules, so
 * Reset has to drop them before the rules go away, and a changed rule needs a new Prepare to reach
 * the tables. CopyRules copies the rules without the tables.
 */
#include "inkory/addons/highlighter/InkoryHighlighterRules.h"

#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/core/util/InkoryUtils.h"

#include <algorithm>

TInkoryRule::TInkoryRule()
    : Attribute(std::make_unique<TInkoryHighlighterAttribute>())
{
}

TInkoryRule::~TInkoryRule() = default;

// --- TInkoryKeyList / TInkorySet --------------------------------------------------

TInkoryKeyList::TInkoryKeyList()
{
    Attribute->Foreground = clWindowText;
    Attribute->Background = clWindow;
}

namespace {

// The one order for KeyList: inserting and searching must both use it, or the binary search misses
// words that are present.
bool LessIgnoringCase(const QString& A, const QString& B)
{
    return QString::compare(A, B, Qt::CaseInsensitive) < 0;
}

} // namespace

// Keeps KeyList sorted without regard to case and free of duplicates. The first spelling stays:
// after "begin", adding "Begin" changes nothing, even when the range is case-sensitive.
void TInkoryKeyList::AddWord(const QString& AWord)
{
    const auto it = std::lower_bound(KeyList.begin(), KeyList.end(), AWord, LessIgnoringCase);
    if (it != KeyList.end() && QString::compare(*it, AWord, Qt::CaseInsensitive) == 0)
        return;
    KeyList.insert(it, AWord);
}

bool TInkoryKeyList::ContainsWord(const QString& AWord) const
{
    const auto it = std::lower_bound(KeyList.begin(), KeyList.end(), AWord, LessIgnoringCase);
    return it != KeyList.end() && QString::compare(*it, AWord, Qt::CaseInsensitive) == 0;
}

TInkorySet::TInkorySet(const TInkoryCharSet& ACharSet)
    : CharSet(ACharSet)
{
    Attribute->Foreground = clWindowText;
    Attribute->Background = clWindow;
}

// --- TInkoryRange -----------------------------------------------------------------

TInkoryRange::TInkoryRange(const QString& AOpenToken, const QString& ACloseToken)
    : CloseToken(std::make_unique<TInkoryMultiToken>())
    , Delimiters(DefaultRangeDelimiters())
    , OpenToken(std::make_unique<TInkoryMultiToken>())
{
    OpenToken->AddSymbol(AOpenToken);
    CloseToken->AddSymbol(ACloseToken);
    SetCaseSensitive(false);
}

TInkoryRange::~TInkoryRange()
{
    Clear();
    Reset();
}

void TInkoryRange::AddRange(std::unique_ptr<TInkoryRange> ANewRange)
{
    ANewRange->Parent = this;
    Ranges.push_back(std::move(ANewRange));
}

void TInkoryRange::AddKeyList(std::unique_ptr<TInkoryKeyList> ANewKeyList)
{
    ANewKeyList->Parent = this;
    KeyList.push_back(std::move(ANewKeyList));
}

void TInkoryRange::AddSet(std::unique_ptr<TInkorySet> ANewSet)
{
    ANewSet->Parent = this;
    Sets.push_back(std::move(ANewSet));
}

// Adds one more pair to the symbols the range already has. Prepare joins opening symbol i to
// closing symbol i, so both lists must stay parallel. BreakType belongs to the whole list, so the
// latest call decides it for the earlier pairs too.
void TInkoryRange::AddTokenRange(const QString& AOpenToken, TInkoryBreakType AOpenTokenBreakType,
    TInkoryBreakType ACloseTokenBreakType, const QString& ACloseToken)
{
    OpenToken->AddSymbol(AOpenToken);
    OpenToken->BreakType = AOpenTokenBreakType;
    CloseToken->AddSymbol(ACloseToken);
    CloseToken->BreakType = ACloseTokenBreakType;
}

namespace {

// Unlike the key words, tokens are ordered by exact spelling, so "If" and "if" are two entries.
auto FindTokenPlace(const std::vector<std::unique_ptr<TInkoryToken>>& ATokens, const QString& ASymbol)
{
    return std::lower_bound(ATokens.begin(), ATokens.end(), ASymbol,
        [](const std::unique_ptr<TInkoryToken>& AToken, const QString& AValue) { return AToken->Symbol < AValue; });
}

} // namespace

// When the symbol is already present, the new token is destroyed on return. A caller that needs a
// pointer afterwards must use TakeToken, which returns the token that is really in the list.
void TInkoryRange::AddToken(std::unique_ptr<TInkoryToken> AToken)
{
    const auto it = FindTokenPlace(Tokens, AToken->Symbol);
    if (it != Tokens.end() && (*it)->Symbol == AToken->Symbol)
        return;
    Tokens.insert(it, std::move(AToken));
}

TInkoryToken* TInkoryRange::FindToken(const QString& AString) const
{
    const auto it = FindTokenPlace(Tokens, AString);
    return it != Tokens.end() && (*it)->Symbol == AString ? it->get() : nullptr;
}

TInkoryToken* TInkoryRange::TakeToken(std::unique_ptr<TInkoryToken> AToken)
{
    if (TInkoryToken* present = FindToken(AToken->Symbol))
        return present;
    TInkoryToken* result = AToken.get();
    AddToken(std::move(AToken));
    return result;
}

// Replaces the delimiters of the whole subtree. A table that is already built still sorts
// characters by the old delimiters until the next Prepare, which also adds BaseDelimiters again.
void TInkoryRange::SetDelimiters(const TInkoryCharSet& ADelimiters)
{
    Delimiters = ADelimiters;
    for (const auto& range : Ranges)
        range->SetDelimiters(ADelimiters);
}

// The two functions must fold alike: StringCaseFunct shapes the symbols stored in the token trees,
// and CaseFunct shapes the characters looked up in them. Nested ranges keep their own setting.
void TInkoryRange::SetCaseSensitive(bool AValue)
{
    FCaseSensitive = AValue;
    CaseFunct = AValue ? CaseNone : HighlighterCaseUpper;
    StringCaseFunct = AValue ? StringCaseNone : HighlighterStringCaseUpper;
}

namespace {

void CopyRule(const TInkoryRule& ASource, TInkoryRule& ATarget, TInkoryRange* AParent)
{
    ATarget.TokenType = ASource.TokenType;
    ATarget.Attribute->CopyFrom(*ASource.Attribute); // a rule copy per document: no type look-up
    ATarget.Attribute->Element = ASource.Attribute->Element;
    ATarget.Attribute->EscapeChar = ASource.Attribute->EscapeChar;
    ATarget.Parent = AParent;
}

} // namespace

// The copy is unprepared: Tokens and the symbol table are left out because their pointers lead
// into the source's rules, so it needs its own Prepare. Its Parent is nullptr, while each nested
// copy gets its new owner as Parent.
std::unique_ptr<TInkoryRange> TInkoryRange::CopyRules() const
{
    auto result = std::make_unique<TInkoryRange>();
    CopyRule(*this, *result, nullptr);
    result->AllowedCharacters = AllowedCharacters;
    result->AlternativeCloseArray = AlternativeCloseArray;
    result->CloseOnAnyTerm = CloseOnAnyTerm;
    result->CloseOnEndOfLine = CloseOnEndOfLine;
    result->CloseOnTerm = CloseOnTerm;
    result->CloseParent = CloseParent;
    result->CloseToken->BreakType = CloseToken->BreakType;
    result->CloseToken->Symbols = CloseToken->Symbols;
    result->Delimiters = Delimiters;
    result->HereDocument = HereDocument;
    result->OpenBeginningOfLine = OpenBeginningOfLine;
    result->OpenEndOfLine = OpenEndOfLine;
    result->OpenToken->BreakType = OpenToken->BreakType;
    result->OpenToken->Symbols = OpenToken->Symbols;
    result->SkipWhitespace = SkipWhitespace;
    result->SkipWhitespaceOnce = SkipWhitespaceOnce;
    result->UseDelimitersForText = UseDelimitersForText;
    // This call sets both case functions itself, so the source's functions have to be assigned
    // after it to survive.
    result->SetCaseSensitive(FCaseSensitive);
    result->CaseFunct = CaseFunct;
    result->StringCaseFunct = StringCaseFunct;
    for (const auto& keyList : KeyList) {
        auto copy = std::make_unique<TInkoryKeyList>();
        CopyRule(*keyList, *copy, result.get());
        copy->KeyList = keyList->KeyList;
        result->KeyList.push_back(std::move(copy));
    }
    for (const auto& set : Sets) {
        auto copy = std::make_unique<TInkorySet>(set->CharSet);
        CopyRule(*set, *copy, result.get());
        result->Sets.push_back(std::move(copy));
    }
    for (const auto& range : Ranges) {
        std::unique_ptr<TInkoryRange> copy = range->CopyRules();
        copy->Parent = result.get();
        result->Ranges.push_back(std::move(copy));
    }
    return result;
}

void TInkoryRange::Prepare()
{
    Reset();
    DefaultToken = std::make_unique<TInkoryToken>(Attribute.get());
    DefaultTermSymbol = std::make_unique<TDelimitersParser>(std::make_unique<TInkoryToken>(Attribute.get()));
    DefaultSymbols = std::make_unique<TInkoryDefaultParser>(std::make_unique<TInkoryToken>(Attribute.get()));
    Delimiters = Delimiters + BaseDelimiters();

    // The opening token goes into this range's list and the closing token into the nested range's,
    // because each is searched for while that range is current. OpenRule leads to the range to
    // enter and ClosingToken to the symbol that ends it. If two ranges share an opening symbol
    // they share one token, and the later range becomes its OpenRule.
    for (const auto& range : Ranges) {
        for (int i = 0; i < range->OpenToken->SymbolCount(); ++i) {
            TInkoryToken* open = TakeToken(std::make_unique<TInkoryToken>(*range->OpenToken, i));
            if (!open->Attribute)
                open->Attribute = range->Attribute.get();
            open->OpenRule = range.get();
            TInkoryToken* close = range->TakeToken(std::make_unique<TInkoryToken>(*range->CloseToken, i));
            if (!close->Attribute)
                close->Attribute = range->Attribute.get();
            open->ClosingToken = close;
        }
        // Comes after the closing tokens are in place, since the nested table is built from them.
        // They survive the Reset at the start of this call because it returns at once for an
        // unprepared range.
        range->Prepare();
    }

    // Runs after the ranges so that a key word that also opens a range, such as "begin", keeps its
    // OpenRule and only takes the key list's attribute. For a word in two lists the later list
    // wins.
    for (const auto& keyList : KeyList)
        for (const QString& word : keyList->KeyList) {
            if (TInkoryToken* present = FindToken(word))
                present->Attribute = keyList->Attribute.get();
            else {
                auto token = std::make_unique<TInkoryToken>(keyList->Attribute.get());
                token->Symbol = word;
                AddToken(std::move(token));
            }
        }

    BuildSymbolList();
    Prepared = true;
}

// The three passes depend on their order. Symbols come first, so every parser they meet has a
// HeadNode to extend; sets then join those parsers or create ones without a tree; defaults fill
// the gaps last, because the casts to TInkoryParser would be wrong for them.
void TInkoryRange::BuildSymbolList()
{
    for (const auto& token : Tokens) {
        const QString& symbol = token->Symbol;
        if (symbol.isEmpty())
            continue;
        const QChar first = symbol[0];
        // A symbol that starts with a delimiter may be followed by anything. Any other symbol with
        // no break type of its own needs a delimiter after it, so "if" is not found in "iffy".
        TInkoryBreakType breakType = btAny;
        if (!Delimiters.Contains(first))
            breakType = token->BreakType == btUnspecified ? btTerm : token->BreakType;
        // A first character whose case form lies above 255 has no entry: its symbol can
        // never match, and it must not take another character's entry.
        const ushort k = CaseFunct(first).unicode();
        if (k == 0 || k > 255) // #0 always ends the line as a delimiter
            continue;
        TInkoryParser* parser = nullptr;
        if (!SymbolList[k]) {
            // For a longer symbol the head carries DefaultToken: if only "end" is known, a lone
            // "e" before a delimiter is still a token, with the range's own attribute.
            FParsers.push_back(std::make_unique<TInkoryParser>(
                first, symbol.size() == 1 ? token.get() : DefaultToken.get(), breakType));
            parser = FParsers.back().get();
            SymbolList[k] = parser;
        } else
            parser = static_cast<TInkoryParser*>(SymbolList[k]);
        // The first character is already covered by the table index. A symbol that ends in a
        // delimiter, such as "end." where '.' is one, needs no further delimiter behind it.
        if (symbol.size() > 1)
            parser->AddTokenNode(
                StringCaseFunct(symbol.mid(1)), token.get(), Delimiters.Contains(symbol.back()) ? btAny : breakType);
    }

    if (!Sets.empty())
        for (int i = 0; i < 256; ++i) {
            const QChar c { ushort(i) };
            const ushort k = CaseFunct(c).unicode();
            if (k == 0 || k > 255)
                continue;
            // Letters 128..255 that the full upper case maps elsewhere are still found by
            // their own code, so that sets listing them keep working in such ranges.
            const bool ownCode = k != ushort(i) && i > 127 && CaseUpper(c).unicode() == ushort(i);
            for (const auto& set : Sets) {
                // The set is filed under the folded code k, since that is the index used for
                // symbols as well. If 228 folds to 196 and CaseUpper leaves 228 alone, a set that
                // lists only 228 is still entered at 196.
                if (!set->CharSet.Contains(QChar(k)) && !(ownCode && set->CharSet.Contains(c)))
                    continue;
                if (!SymbolList[k]) {
                    FParsers.push_back(std::make_unique<TInkoryParser>(set.get()));
                    SymbolList[k] = FParsers.back().get();
                } else
                    static_cast<TInkoryParser*>(SymbolList[k])->AddSet(set.get());
            }
        }

    // Afterwards no entry is nullptr. The two default parsers are shared by all the codes they
    // serve.
    for (int i = 0; i < 256; ++i)
        if (!SymbolList[size_t(i)]) {
            if (Delimiters.Contains(QChar(ushort(i))))
                SymbolList[size_t(i)] = DefaultTermSymbol.get();
            else
                SymbolList[size_t(i)] = DefaultSymbols.get();
        }
}

// Undoes Prepare for the whole subtree and does nothing on an unprepared range. Tokens is emptied
// completely, so a token added by hand through AddToken is not there after the next Prepare.
void TInkoryRange::Reset()
{
    if (!Prepared)
        return;
    SymbolList.fill(nullptr);
    FParsers.clear();
    DefaultToken.reset();
    DefaultTermSymbol.reset();
    DefaultSymbols.reset();
    for (const auto& range : Ranges)
        range->Reset();
    Tokens.clear();
    Prepared = false;
}

// Empties the range for reuse, but Delimiters, the case setting and Attribute keep their values.
// Reset has to run while Ranges is still filled, because it walks the nested ranges. Tokens is
// cleared again further down, as Reset skips it when the range was not prepared.
void TInkoryRange::Clear()
{
    OpenToken->Clear();
    CloseToken->Clear();
    CloseOnAnyTerm = false;
    CloseOnTerm = false;
    CloseOnEndOfLine = false;
    CloseParent = false;
    HereDocument = false;
    Reset();
    for (const auto& range : Ranges)
        range->Clear();
    Ranges.clear();
    Tokens.clear();
    KeyList.clear();
    Sets.clear();
}

// Affects this range only, not the nested ones. Tokens of a prepared range borrow the attributes
// of the lists erased here, so Prepare must run again before the next search.
void TInkoryRange::ClearReservedWords()
{
    // Going backwards keeps the remaining indexes valid: erasing list 2 moves only the lists
    // behind it, which were already checked.
    for (int i = int(KeyList.size()) - 1; i >= 0; --i)
        if (KeyList[size_t(i)]->TokenType == ttReservedWord)
            KeyList.erase(KeyList.begin() + i);
}
