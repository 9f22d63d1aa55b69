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
    return SearchAll(ALines->Text(), AWalk);
}

bool IsSearchWordBreak(QChar AChar)
{
    if (AChar == u'_')
        return false;
    return AChar.unicode() < 33 || AChar.isSpace() || !AChar.isLetterOrNumber();
}
