/*
 * Supplies the file-type texts from a function set by the caller or, without one, from the
 * language module's collection, read afresh on each call.
 */
#include "app/foundation/options/FileTypeTexts.h"

#include "app/foundation/LanguageDataModule.h"

namespace {

TFileTypeTextsSource& Source()
{
    static TFileTypeTextsSource source;
    return source;
}

QList<TFileTypeText> LanguageModuleFileTypes()
{
    QList<TFileTypeText> texts;
    const TMyMultiStringHolderCollection* items = LanguageDataModule()->MultiStringHolderFileTypes()->MultipleStrings();
    for (int i = 0; i < items->Count(); ++i) {
        const TMyMultiStringHolderCollectionItem* item = items->GetItem(i);
        texts.append({ item->Name(), TrimLanguageText(item->Text()) });
    }
    return texts;
}

} // namespace

// An empty function counts as no source, so passing one switches back to the language module.
void SetFileTypeTextsSource(TFileTypeTextsSource ASource)
{
    Source() = std::move(ASource);
}

QList<TFileTypeText> FileTypeTexts()
{
    return Source() ? Source()() : LanguageModuleFileTypes();
}
