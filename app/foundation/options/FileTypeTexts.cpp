#include "app/foundation/options/FileTypeTexts.h"

namespace {

TFileTypeTextsSource& Source()
{
    static TFileTypeTextsSource source;
    return source;
}

} // namespace

void SetFileTypeTextsSource(TFileTypeTextsSource ASource)
{
    Source() = std::move(ASource);
}

QList<TFileTypeText> FileTypeTexts()
{
    return Source() ? Source()() : QList<TFileTypeText>();
}
