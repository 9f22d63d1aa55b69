/*
 * Finds a literal pattern either in one text or line by line, skipping ahead with a table built
 * from the pattern. Setting the pattern or the case option only marks that table stale; FindFirst
 * and FindAllInLine rebuild it before they scan. FindFirst and Next step through a whole text by
 * way of FRun and a window of comparable units, which FillWindow moves along when case is ignored.
 * The line-based SearchAll avoids the window and turns each line's matches into positions of the
 * joined text.
 */
#include "inkory/addons/search/InkoryNormalSearch.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/util/InkoryUtils.h"

#include <algorithm>

TInkoryNormalSearch::TInkoryNormalSearch(bool AExtended, const QString& ALineBreak)
    : FExtended(AExtended)
    , FLineBreak(ALineBreak)
{
}

namespace {

// Folds ASize units from ASource into ATarget (which may be the same memory). A surrogate
// pair cut by the end of the range is left as it is: callers never cut one.
void FoldUnits(const char16_t* ASource, char16_t* ATarget, qsizetype ASize)
{
    for (qsizetype i = 0; i < ASize; ++i) {
        const char16_t unit = ASource[i];
        if (unit < 0x80) { // the common case, without a table lookup
            ATarget[i] = unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
            continue;
        }
        // Both halves of a pair are folded as one character, since neither half has a case of its
        // own. A mapping that would change the number of units is dropped and the source units are
        // kept, so indexes stay valid.
        if (QChar::isHighSurrogate(unit) && i + 1 < ASize && QChar::isLowSurrogate(ASource[i + 1])) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(unit, ASource[i + 1]));
            const bool pair = QChar::requiresSurrogates(lower);
            ATarget[i] = pair ? QChar::highSurrogate(lower) : unit;
            ATarget[i + 1] = pair ? QChar::lowSurrogate(lower) : ASource[i + 1];
            ++i;
        } else {
            const char32_t lower = QChar::toLower(char32_t(unit));
            ATarget[i] = QChar::requiresSurrogates(lower) ? unit : char16_t(lower);
        }
    }
}

// Units folded per window: small enough to stay in the processor's cache.
constexpr int FoldWindowSize = 1 << 16;

} // namespace

QString SimpleCaseFold(const QString& AText)
{
    QString result = AText;
    // The non-const data() detaches the copy, so folding in place leaves AText unchanged.
    char16_t* data = reinterpret_cast<char16_t*>(result.data());
    FoldUnits(data, data, result.size());
    return result;
}

QString TInkoryNormalSearch::ExpandEscapes(const QString& AValue, const QString& ALineBreak)
{
    QString result = AValue;
    result.replace(QLatin1String("\\n"), ALineBreak);
    result.replace(QLatin1String("\\t"), QStringLiteral("\t"));
    result.replace(QLatin1String("\\0"), QString(QChar(InkoryNulPlaceholder)));
    return result;
}

void TInkoryNormalSearch::SetPattern(const QString& AValue)
{
    const QString value = FExtended ? ExpandEscapes(AValue, FLineBreak) : AValue;
    // The null check lets the very first call through even when the value equals the still empty
    // FCasedPattern. Setting an unchanged pattern keeps the shift table.
    if (value != FCasedPattern || FPattern.isNull()) {
        FCasedPattern = value;
        FPattern = FCaseSensitive ? FCasedPattern : SimpleCaseFold(FCasedPattern);
        FShiftInitialized = false;
    }
    FCount = 0;
}

void TInkoryNormalSearch::CaseSensitiveChanged()
{
    // Folding can't be undone, so the pattern is derived again from the cased copy.
    FPattern = FCaseSensitive ? FCasedPattern : SimpleCaseFold(FCasedPattern);
    FShiftInitialized = false;
}

int TInkoryNormalSearch::GetLength(int) const
{
    // Every match has the pattern's length, so the index is ignored. The length is updated with
    // the shift table, not by SetPattern.
    return FPatternLength;
}

bool TInkoryNormalSearch::Finished() const
{
    return FRun >= FTextLength || FPatternLength >= FTextLength;
}

void TInkoryNormalSearch::InitShiftTable()
{
    FPatternLength = int(FPattern.size());
    // An entry tells how far the pattern may move, given the unit just after it: far enough to
    // bring that unit's last occurrence under it, or wholly past it if it doesn't occur. For
    // "abcab", a gives 2, b 1, c 3 and others 6. Units sharing a low byte share an entry; the
    // later position wins with the smaller move, so no match is skipped.
    FShift.fill(FPatternLength + 1);
    for (int j = 0; j < FPatternLength; ++j)
        FShift[FPattern[j].unicode() & 0xFF] = FPatternLength - j;
    // Distance from the last character back to its previous occurrence, or the whole length if
    // there is none: 3 for "abcab". Any smaller move would put a different character under a text
    // unit already known to equal the last one.
    FLookAt = 1;
    const int last = FPatternLength - 1;
    while (FLookAt < FPatternLength && FPattern[last] != FPattern[last - FLookAt])
        ++FLookAt;
    FShiftInitialized = true;
}

QChar TInkoryNormalSearch::At(int AIndex) const
{
    return AIndex < FTextLength ? FWindow[AIndex - FWindowStart] : QChar(0);
}

void TInkoryNormalSearch::FillWindow(int AFrom)
{
    const auto* source = reinterpret_cast<const char16_t*>(FText.utf16());
    // Neither edge of the window may cut a surrogate pair, as its halves would then stay unfolded.
    // Hence the start moves back by one unit, and the end too.
    int start = std::max(AFrom, 0);
    if (start > 0 && QChar::isLowSurrogate(source[start]) && QChar::isHighSurrogate(source[start - 1]))
        --start;
    // Room for several pattern lengths, so that a long pattern still moves on.
    const qint64 size = std::max<qint64>(FoldWindowSize, 4 * qint64(FPatternLength) + 4);
    int end = int(std::min<qint64>(FTextLength, start + size));
    if (end < FTextLength && QChar::isHighSurrogate(source[end - 1]) && QChar::isLowSurrogate(source[end]))
        --end;
    if (FFolded.size() < end - start)
        FFolded.resize(end - start);
    FoldUnits(source + start, reinterpret_cast<char16_t*>(FFolded.data()), end - start);
    // Taken after the resize, which may move the buffer.
    FWindow = FFolded.constData();
    FWindowStart = start;
    FWindowEnd = end;
}

bool TInkoryNormalSearch::IsWholeWord(int AStart) const
{
    if (AStart > 0 && !IsSearchWordBreak(At(AStart - 1)))
        return false;
    const int after = AStart + FPatternLength;
    return after >= FTextLength || IsSearchWordBreak(At(after));
}

int TInkoryNormalSearch::FindFirst(const QString& AText)
{
    if (!FShiftInitialized)
        InitShiftTable();
    // Until a window is set, Next returns 0, so stepping on after a failed start is harmless.
    FWindow = nullptr;
    FTextLength = int(AText.size());
    if (FPatternLength == 0)
        FStatus = QStringLiteral("Pattern is empty");
    if (FPatternLength == 0 || FTextLength < FPatternLength)
        return 0;
    FText = AText;
    if (FCaseSensitive) {
        FWindow = AText.constData();
        FWindowStart = 0;
        FWindowEnd = FTextLength;
    } else
        FillWindow(0);
    // Next adds the pattern length first, which puts FRun on the last character of the first
    // alignment.
    FRun = -1;
    return Next();
}

int TInkoryNormalSearch::Next()
{
    if (FPatternLength == 0 || !FWindow)
        return 0;
    const QChar* pattern = FPattern.constData();
    const int last = FPatternLength - 1;
    const QChar lastChar = pattern[last];
    // After a match this skips its full length, so matches never overlap: "aa" in "aaaa" is found
    // at 1 and 3.
    FRun += FPatternLength;
    while (FRun < FTextLength) {
        EnsureWindow();
        // Fetched anew on each round, because EnsureWindow may have moved the window.
        const QChar* text = FWindow;
        const int offset = FWindowStart;
        if (text[FRun - offset] != lastChar) {
            FRun += FShift[At(FRun + 1).unicode() & 0xFF];
            continue;
        }
        const int start = FRun - last;
        int i = 0;
        while (i < last && text[start - offset + i] == pattern[i])
            ++i;
        if (i == last && (!FWholeWordsOnly || IsWholeWord(start))) {
            ++FCount;
            return start + 1;
        }
        // The last character matched but the rest, or the word check, did not. FLookAt is the
        // least useful move; the table then uses the unit now at FRun, and the - 1 offsets its
        // being counted from the unit before. With "abcab" and FRun at 10, FRun becomes 13, and an
        // a there adds 2 - 1, giving 14.
        FRun += FLookAt;
        if (FRun >= FTextLength)
            return 0;
        EnsureWindow();
        FRun += FShift[FWindow[FRun - FWindowStart].unicode() & 0xFF] - 1;
    }
    return 0;
}

bool TInkoryNormalSearch::IsWholeWordInLine(QStringView ALine, qsizetype AStart) const
{
    if (AStart > 0 && !IsSearchWordBreak(ALine.at(AStart - 1)))
        return false;
    const qsizetype after = AStart + FPatternLength;
    return after >= ALine.size() || IsSearchWordBreak(ALine.at(after));
}

// The shift-table scan of Next over one line: lines are short, and a scan without
// windows and bounds checks per step is what makes searching line by line pay.
qsizetype TInkoryNormalSearch::FindInLine(QStringView ALine, qsizetype AFrom) const
{
    const auto* text = reinterpret_cast<const char16_t*>(ALine.data());
    const auto* pattern = reinterpret_cast<const char16_t*>(FPattern.constData());
    const qsizetype size = ALine.size();
    // The pattern must not be empty, or last would be -1 and the read below would fall before its
    // start.
    const qsizetype last = FPatternLength - 1;
    const char16_t lastChar = pattern[last];
    for (qsizetype run = AFrom + last; run < size;) {
        if (text[run] == lastChar && std::equal(pattern, pattern + last, text + run - last))
            return run - last;
        if (run + 1 >= size)
            break;
        run += FShift[text[run + 1] & 0xFF];
    }
    return -1;
}

bool TInkoryNormalSearch::SearchesLines() const
{
    return !FPattern.isEmpty() && !FPattern.contains(u'\n') && !FPattern.contains(u'\r');
}

void TInkoryNormalSearch::FindAllInLine(const QString& ALine, std::vector<qsizetype>& AStarts)
{
    AStarts.clear();
    if (!FShiftInitialized)
        InitShiftTable();
    QStringView line = ALine;
    if (!FCaseSensitive && !ALine.isEmpty()) {
        if (FFoldedLine.size() < ALine.size())
            FFoldedLine.resize(ALine.size());
        FoldUnits(reinterpret_cast<const char16_t*>(ALine.constData()), reinterpret_cast<char16_t*>(FFoldedLine.data()),
            ALine.size());
        // The buffer only grows, so it may hold the tail of a longer earlier line; the view cuts
        // that off.
        line = QStringView(FFoldedLine).left(ALine.size());
    }
    for (qsizetype at = FindInLine(line, 0); at >= 0; at = FindInLine(line, at)) {
        // A rejected hit advances by one unit, so an overlapping whole word can still be found; an
        // accepted one advances by the full length.
        if (FWholeWordsOnly && !IsWholeWordInLine(line, at)) {
            ++at;
            continue;
        }
        AStarts.push_back(at);
        at += FPatternLength;
    }
}

int TInkoryNormalSearch::SearchAll(TInkoryLines* ALines, TInkorySearchWalk AWalk)
{
    if (FPattern.contains(u'\n') || FPattern.contains(u'\r'))
        return TInkorySearchBase::SearchAll(ALines, AWalk);
    FStatus.clear();
    Clear();
    FCount = 0;
    if (FPattern.isEmpty()) {
        FStatus = QStringLiteral("Pattern is empty");
        return 0;
    }
    std::vector<qsizetype> starts;
    qint64 offset = 0; // of the line in the joined text
    const int count = ALines->Count();
    QString scratch; // compact lines converted without an allocation per line
    for (int i = 0; i < count; ++i) {
        const QString& text = ALines->TextRef(i, scratch);
        FindAllInLine(text, starts);
        for (const qsizetype at : starts) {
            FResults.push_back(int(offset + at + 1));
            FResultLines.push_back({ int(at) + 1, i });
        }
        FCount += int(starts.size());
        offset += text.size() + ALines->LineBreakLength(i);
    }
    return int(FResults.size());
}

int TInkoryNormalSearch::SearchAll(const QString& AText, TInkorySearchWalk)
{
    FStatus.clear();
    Clear();
    for (int found = FindFirst(AText); found > 0; found = Next())
        FResults.push_back(found);
    // The view and the window may point into the caller's text, which need not outlive this call.
    FText = QStringView();
    FWindow = nullptr;
    return int(FResults.size());
}
