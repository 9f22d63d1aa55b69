#include "inkory/addons/highlighter/InkoryLineStateScanner.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterRules.h"
#include "inkory/addons/highlighter/InkoryHighlighterToken.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A symbol that a plain search finds wherever the tokenizer could match it: ASCII other
// than letters, which no other character's case form turns into.
bool CaseFree(const QString& ASymbol)
{
    for (QChar c : ASymbol) {
        const char16_t code = c.unicode();
        if (code == 0 || code >= 128 || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
            return false;
    }
    return true;
}

// Adds the symbols; false when one of them is not case-free.
bool AddSymbols(const QStringList& ASymbols, std::vector<QString>& ATo)
{
    for (const QString& symbol : ASymbols) {
        if (symbol.isEmpty()) // never compiled into a token
            continue;
        if (!CaseFree(symbol))
            return false;
        ATo.push_back(symbol);
    }
    return true;
}

bool AddSymbols(const TInkoryMultiToken* AToken, std::vector<QString>& ATo)
{
    return !AToken || AddSymbols(AToken->Symbols, ATo);
}

bool AddSymbols(const std::vector<QString>& ASymbols, std::vector<QString>& ATo)
{
    return AddSymbols(QStringList(ASymbols.begin(), ASymbols.end()), ATo);
}

// Whether the tokenizer can still be in the range after the line end: the end of a
// line closes ranges that close on it or on a term, and one with allowed characters
// closes right after them.
bool OutlivesLineEnd(const TInkoryRange* ARange)
{
    return !ARange->CloseOnEndOfLine && !ARange->CloseOnTerm && ARange->AllowedCharacters.Empty();
}

// The open symbols of every range under ARange that may outlive the line end or that
// closes its parent too, at any depth.
bool AddLastingOpens(const TInkoryRange* ARange, std::vector<QString>& ATo)
{
    for (const auto& range : ARange->Ranges) {
        if ((OutlivesLineEnd(range.get()) || range->CloseParent) && !AddSymbols(range->OpenToken.get(), ATo))
            return false;
        if (!AddLastingOpens(range.get(), ATo))
            return false;
    }
    return true;
}

} // namespace

TInkoryLineStateScanner::TInkoryLineStateScanner(TInkoryHighlighter* AHighlighter)
    : FHighlighter(AHighlighter)
{
}

TInkoryRange* TInkoryLineStateScanner::EndRange(TInkoryRange* AStart, const QString& ALine, bool AMayExit)
{
    if (!FPrepared)
        return Tokenized(AStart, ALine);
    TInkoryRange* start = AStart ? AStart : FHighlighter->MainRules();
    if (!AMayExit && Keeps(start))
        return start;
    const TExits& exits = ExitsOf(start);
    if (exits.Tokenize || Contains(ALine, exits))
        return Tokenized(AStart, ALine);
    return start;
}

bool TInkoryLineStateScanner::Keeps(const TInkoryRange* AStart) const
{
    return FLineStarts.contains(AStart ? AStart : FHighlighter->MainRules());
}

bool TInkoryLineStateScanner::PrepareMayExit()
{
    if (!FPrepared)
        return false;
    FAnyExits = {};
    FLineStarts.clear();
    std::vector<const TInkoryRange*> starts { FHighlighter->MainRules() };
    for (std::size_t i = 0; i < starts.size(); ++i)
        for (const auto& range : starts[i]->Ranges)
            starts.push_back(range.get());
    for (const TInkoryRange* range : starts) {
        if (range != FHighlighter->MainRules() && !OutlivesLineEnd(range))
            continue;
        const TExits& exits = ExitsOf(range);
        if (exits.Tokenize)
            return false;
        FAnyExits.Symbols.insert(FAnyExits.Symbols.end(), exits.Symbols.begin(), exits.Symbols.end());
        FLineStarts.insert(range, true);
    }
    FAnyExits.Tokenize = false;
    FAnyExits = WithFirstChars(FAnyExits);
    return true;
}

TInkoryRange* TInkoryLineStateScanner::Tokenized(TInkoryRange* AStart, const QString& ALine)
{
    if (AStart)
        FHighlighter->SetRange(AStart);
    else
        FHighlighter->ResetRange();
    FHighlighter->SetLine(ALine); // prepares the rules when they are due
    FHighlighter->NextToEndOfLine();
    const TInkoryRange* main = FHighlighter->MainRules();
    FPrepared = main && main->Prepared && !FHighlighter->Options().Contains(hoExecuteBeforePrepare);
    return FHighlighter->Range();
}

const TInkoryLineStateScanner::TExits& TInkoryLineStateScanner::ExitsOf(const TInkoryRange* ARange)
{
    if (ARange == FLastRange)
        return *FLastExits;
    auto it = FExits.constFind(ARange);
    if (it == FExits.constEnd())
        it = FExits.insert(
            ARange, WithFirstChars(ARange == FHighlighter->MainRules() ? MainExits() : RangeExits(ARange)));
    FLastRange = ARange;
    FLastExits = &*it; // QHash keeps its values in place until it grows
    return *it;
}

TInkoryLineStateScanner::TExits TInkoryLineStateScanner::WithFirstChars(TExits AExits)
{
    for (const QString& symbol : AExits.Symbols)
        if (std::find(AExits.FirstChars.begin(), AExits.FirstChars.end(), symbol.front().unicode())
            == AExits.FirstChars.end())
            AExits.FirstChars.push_back(symbol.front().unicode());
    return AExits;
}

TInkoryLineStateScanner::TExits TInkoryLineStateScanner::MainExits() const
{
    const TInkoryRange* main = FHighlighter->MainRules();
    TExits exits;
    if (main->CloseOnTerm || main->CloseOnAnyTerm)
        return exits;
    exits.Tokenize = !AddSymbols(main->AlternativeCloseArray, exits.Symbols) || !AddLastingOpens(main, exits.Symbols);
    return exits;
}

TInkoryLineStateScanner::TExits TInkoryLineStateScanner::RangeExits(const TInkoryRange* ARange) const
{
    TExits exits;
    if (!OutlivesLineEnd(ARange) || ARange->CloseOnAnyTerm)
        return exits;
    bool caseFree = AddSymbols(ARange->CloseToken.get(), exits.Symbols)
        && AddSymbols(ARange->AlternativeCloseArray, exits.Symbols);
    for (const auto& range : ARange->Ranges)
        caseFree = caseFree && AddSymbols(range->OpenToken.get(), exits.Symbols);
    exits.Tokenize = !caseFree;
    return exits;
}

bool TInkoryLineStateScanner::Contains(const QString& ALine, const TExits& AExits)
{
    const char16_t* text = reinterpret_cast<const char16_t*>(ALine.constData());
    const qsizetype size = ALine.size();
    for (qsizetype at = FindAny(text, 0, size, AExits.FirstChars); at < size;
         at = FindAny(text, at + 1, size, AExits.FirstChars))
        for (const QString& symbol : AExits.Symbols)
            if (symbol.front() == text[at] && QStringView(text + at, size - at).startsWith(symbol))
                return true;
    return false;
}

// Lines are mostly short and hold few of the characters sought: four characters are
// compared at a time (the lowest lane a zero test flags is always a true match).
qsizetype TInkoryLineStateScanner::FindAny(
    const char16_t* AText, qsizetype AFrom, qsizetype ASize, const std::vector<char16_t>& AChars)
{
    constexpr std::uint64_t Ones = 0x0001000100010001ULL;
    constexpr std::uint64_t Highs = 0x8000800080008000ULL;
    qsizetype at = AFrom;
#if defined(__SSE2__)
    // Eight characters a step where the processor compares them side by side.
    for (; at + 8 <= ASize; at += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AText + at));
        __m128i hits = _mm_setzero_si128();
        for (const char16_t c : AChars)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, _mm_set1_epi16(short(c))));
        if (const int mask = _mm_movemask_epi8(hits))
            return at + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; at + 4 <= ASize; at += 4) {
        std::uint64_t block;
        std::memcpy(&block, AText + at, sizeof block);
        std::uint64_t hits = 0;
        for (const char16_t c : AChars) {
            const std::uint64_t x = block ^ (Ones * c);
            hits |= (x - Ones) & ~x & Highs;
        }
        if (hits)
            return at + std::countr_zero(hits) / 16;
    }
    for (; at < ASize; ++at)
        for (const char16_t c : AChars)
            if (AText[at] == c)
                return at;
    return ASize;
}
