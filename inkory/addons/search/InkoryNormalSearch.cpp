#include "inkory/addons/search/InkoryNormalSearch.h"

#include "inkory/core/util/InkoryUtils.h"

TInkoryNormalSearch::TInkoryNormalSearch(bool AExtended, const QString& ALineBreak)
    : FExtended(AExtended)
    , FLineBreak(ALineBreak)
{
}

QString SimpleCaseFold(const QString& AText)
{
    QString result = AText;
    char16_t* data = reinterpret_cast<char16_t*>(result.data());
    const qsizetype size = result.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = data[i];
        if (unit < 0x80) { // the common case, without a table lookup
            if (unit >= u'A' && unit <= u'Z')
                data[i] = unit + 32;
            continue;
        }
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(data[i + 1])) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(unit, data[i + 1]));
            if (QChar::requiresSurrogates(lower)) {
                data[i] = QChar::highSurrogate(lower);
                data[i + 1] = QChar::lowSurrogate(lower);
            }
            ++i;
        } else {
            const char32_t lower = QChar::toLower(char32_t(unit));
            if (!QChar::requiresSurrogates(lower))
                data[i] = char16_t(lower);
        }
    }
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
    if (value != FCasedPattern || FPattern.isNull()) {
        FCasedPattern = value;
        FPattern = FCaseSensitive ? FCasedPattern : SimpleCaseFold(FCasedPattern);
        FShiftInitialized = false;
    }
    FCount = 0;
}

void TInkoryNormalSearch::CaseSensitiveChanged()
{
    FPattern = FCaseSensitive ? FCasedPattern : SimpleCaseFold(FCasedPattern);
    FShiftInitialized = false;
}

int TInkoryNormalSearch::GetLength(int) const
{
    return FPatternLength;
}

bool TInkoryNormalSearch::Finished() const
{
    return FRun >= FTextLength || FPatternLength >= FTextLength;
}

void TInkoryNormalSearch::InitShiftTable()
{
    FPatternLength = int(FPattern.size());
    FShift.fill(FPatternLength + 1);
    for (int j = 0; j < FPatternLength; ++j)
        FShift[FPattern[j].unicode() & 0xFF] = FPatternLength - j;
    FLookAt = 1;
    const int last = FPatternLength - 1;
    while (FLookAt < FPatternLength && FPattern[last] != FPattern[last - FLookAt])
        ++FLookAt;
    FShiftInitialized = true;
}

QChar TInkoryNormalSearch::At(int AIndex) const
{
    return AIndex < FTextLength ? FTextToSearch[AIndex] : QChar(0);
}

bool TInkoryNormalSearch::IsWholeWord(int AStart) const
{
    if (AStart > 0 && !IsSearchWordBreak(FTextToSearch[AStart - 1]))
        return false;
    const int after = AStart + FPatternLength;
    return after >= FTextLength || IsSearchWordBreak(FTextToSearch[after]);
}

int TInkoryNormalSearch::FindFirst(const QString& AText)
{
    if (!FShiftInitialized)
        InitShiftTable();
    FTextLength = int(AText.size());
    if (FPatternLength == 0)
        FStatus = QStringLiteral("Pattern is empty");
    if (FPatternLength == 0 || FTextLength < FPatternLength)
        return 0;
    FTextToSearch = FCaseSensitive ? AText : SimpleCaseFold(AText);
    FRun = -1;
    return Next();
}

int TInkoryNormalSearch::Next()
{
    if (FPatternLength == 0)
        return 0;
    const QChar* text = FTextToSearch.constData();
    const QChar* pattern = FPattern.constData();
    const int last = FPatternLength - 1;
    const QChar lastChar = pattern[last];
    FRun += FPatternLength;
    while (FRun < FTextLength) {
        if (text[FRun] != lastChar) {
            FRun += FShift[At(FRun + 1).unicode() & 0xFF];
            continue;
        }
        const int start = FRun - last;
        int i = 0;
        while (i < last && text[start + i] == pattern[i])
            ++i;
        if (i == last && (!FWholeWordsOnly || IsWholeWord(start))) {
            ++FCount;
            return start + 1;
        }
        FRun += FLookAt;
        if (FRun >= FTextLength)
            return 0;
        FRun += FShift[text[FRun].unicode() & 0xFF] - 1;
    }
    return 0;
}

int TInkoryNormalSearch::SearchAll(const QString& AText, TInkorySearchWalk)
{
    FStatus.clear();
    Clear();
    for (int found = FindFirst(AText); found > 0; found = Next())
        FResults.push_back(found);
    FTextToSearch = QString();
    return int(FResults.size());
}
