#include "inkory/addons/search/InkorySearchBase.h"

#include "inkory/core/buffer/InkoryLines.h"

int TInkorySearchBase::GetResult(int AIndex) const
{
    return AIndex >= 0 && AIndex < int(FResults.size()) ? FResults[size_t(AIndex)] : 0;
}

void TInkorySearchBase::SetCaseSensitive(bool AValue)
{
    FCaseSensitive = AValue;
    CaseSensitiveChanged();
}

int TInkorySearchBase::SearchAll(TInkoryLines* ALines, TInkorySearchWalk AWalk)
{
    return SearchAll(SearchText(ALines), AWalk);
}

QString TInkorySearchBase::SearchText(TInkoryLines* ALines)
{
    qsizetype length = 0;
    const int count = ALines->Count();
    for (int i = 0; i < count; ++i)
        length += ALines->StringLength(i) + ALines->LineBreakLength(i);
    QString result;
    result.reserve(length);
    for (int i = 0; i < count; ++i) {
        result.append(ALines->TextLines(i));
        if (ALines->LineBreakLength(i) > 0)
            result.append(ALines->GetLineBreak(i));
    }
    return result;
}

bool IsSearchWordBreak(QChar AChar)
{
    if (AChar == u'_')
        return false;
    return AChar.unicode() < 33 || AChar.isSpace() || !AChar.isLetterOrNumber();
}
