/*
 * Copies the option values and three lists on construction and writes the copies back in
 * Restore(), which leaves the snapshot unchanged and so can run more than once.
 */
#include "app/dialogs/options/OptionsSnapshot.h"

#include "app/foundation/options/OptionsContainer.h"

TOptionsSnapshot::TOptionsSnapshot()
{
    TOptionsContainer* options = OptionsContainer();
    for (const TIniValue& entry : TOptionsContainer::IniValues())
        FValues << entry.Get(options);
    FFileTypes = options->FileTypes();
    FHighlightLines = options->HighlightLineList();
    FSnippets = options->SnippetList();
}

void TOptionsSnapshot::Restore() const
{
    TOptionsContainer* options = OptionsContainer();
    const TIniValues& entries = TOptionsContainer::IniValues();
    // Values carry no key and match their entries by position alone; the second bound stops at the
    // shorter list.
    for (size_t i = 0; i < entries.size() && i < size_t(FValues.size()); ++i)
        entries[i].Set(options, FValues[qsizetype(i)]);
    options->FileTypes() = FFileTypes;
    options->HighlightLineList() = FHighlightLines;
    options->SnippetList() = FSnippets;
}
