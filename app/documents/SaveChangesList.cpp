/*
 * Collects the modified pages of up to three managers into one list, has the user tick it through
 * the first manager's dialog hook, and on mrYes writes the ticks to the pages' FSaveChanges.
 * Nothing is saved here; the caller acts on the result.
 */
#include "app/documents/SaveChangesList.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/forms/Messages.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>

void AddModifiedDocuments(TEditor* AEditor, TDocumentList& AList)
{
    if (!AEditor)
        return;
    for (int i = 0; i < AEditor->DocumentCount(); ++i) {
        TsTabSheet* page = AEditor->Document(i);
        if (!page || !AEditor->IsDocumentModified(page))
            continue;
        const QString full = page->FEditor ? page->FEditor->FullFilename() : QString();
        AList.append({ full.isEmpty() ? page->BaseCaption() : full, page, true });
    }
}

int ShowSaveChangesDialog(TEditor* AEditor, TEditor* AEditor2, TEditor* AEditor3)
{
    TDocumentList list;
    AddModifiedDocuments(AEditor, list);
    AddModifiedDocuments(AEditor2, list);
    AddModifiedDocuments(AEditor3, list);
    if (list.isEmpty())
        return mrNo; // nothing to ask about
    // AEditor must not be null once the list has entries, as its hooks are used; an unset hook
    // counts as mrCancel.
    const TDocumentListDialogs& dialogs = AEditor->Prompts().Lists;
    int result = dialogs.SaveChanges ? dialogs.SaveChanges(list) : int(mrCancel);
    if (result == mrYes) {
        bool anyTicked = false;
        // TabSheet turns null if its page is destroyed while the dialog is up; such a row does not
        // count as ticked.
        for (const TDocumentListEntry& entry : list)
            if (entry.TabSheet) {
                entry.TabSheet->FSaveChanges = entry.Checked;
                anyTicked = anyTicked || entry.Checked;
            }
        if (!anyTicked)
            result = mrNo;
    }
    if (QWidget* window = QApplication::activeWindow())
        window->activateWindow();
    return result;
}
