/*
 * Turns a buffer into one flat string and passes it to the engine's search over text, so result
 * indexes count through the line breaks too: in "ab" LF "cd" the c is at 4.
 */
#include "inkory/addons/search/InkorySearchBase.h"

#include "inkory/core/buffer/InkoryLines.h"

#include <algorithm>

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

// Sized once and copied into: a big text has millions of lines.
QString TInkorySearchBase::SearchText(TInkoryLines* ALines)
{
    // Both passes must agree on each length: the string starts uninitialized, so a surplus would
    // leave garbage in it and a shortage would be written past its end.
    qsizetype length = 0;
    const int count = ALines->Count();
    for (int i = 0; i < count; ++i)
        length += ALines->StringLength(i) + ALines->LineBreakLength(i);
    QString result(length, Qt::Uninitialized);
    QChar* out = result.data();
    const auto copy = [&out](QStringView APiece) {
        std::copy_n(APiece.data(), APiece.size(), out);
        out += APiece.size();
    };
    for (int i = 0; i < count; ++i) {
        out += ALines->CopyText(i, out);
        copy(ALines->LineBreakView(i));
    }
    return result;
}

bool IsSearchWordBreak(QChar AChar)
{
    if (AChar == u'_')
        return false;
    return AChar.unicode() < 33 || AChar.isSpace() || !AChar.isLetterOrNumber();
}
