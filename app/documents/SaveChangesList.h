#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class TEditor;
class TsTabSheet;

// One row of the save-changes list or of the select-files list: the document's full
// name (its caption when unnamed), its page and the user's tick.
struct TDocumentListEntry {
    QString Name;
    QPointer<TsTabSheet> TabSheet;
    bool Checked = true;
};
using TDocumentList = QList<TDocumentListEntry>;

// The lists the user answers: by default the save-changes and select-files dialogs.
struct TDocumentListDialogs {
    // Sets the ticks; returns mrYes, mrNo or mrCancel.
    std::function<int(TDocumentList& AList)> SaveChanges;
    // Sets the ticks; false when the user did not confirm.
    std::function<bool(TDocumentList& AList)> SelectFiles;

    static TDocumentListDialogs Default();
};

// Appends the modified documents (text or hex view) of one manager, in page order.
void AddModifiedDocuments(TEditor* AEditor, TDocumentList& AList);

// The save-changes list over the modified documents of one to three managers (AEditor2
// and AEditor3 may be null), every entry ticked. On Yes each tab's SaveChanges flag
// takes its tick and the answer becomes mrNo when nothing is ticked; other answers leave
// the flags alone. The dialogs of AEditor are used.
int ShowSaveChangesDialog(TEditor* AEditor, TEditor* AEditor2 = nullptr, TEditor* AEditor3 = nullptr);
