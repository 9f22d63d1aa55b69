/*
 * Passes calls on to the replace dialog and turns the dialog's button callbacks into the events of
 * the view interface. The constructor hooks the callbacks and the destructor unhooks them, so the
 * adapter may end before the dialog. If the dialog ends first, the QPointer turns null; the
 * destructor checks for that, while the forwarding methods need a living dialog.
 */
#include "app/mainwindow/ReplaceDialogAdapter.h"

#include "app/search/replace/ReplaceDialog.h"
#include "inkory/core/control/CustomInkory.h"

#include <QComboBox>
#include <QRadioButton>
#include <QStatusBar>

TReplaceDialogAdapter::TReplaceDialogAdapter(TReplaceDialog* ADialog)
    : FDialog(ADialog)
{
    // The event is looked up at each click, so it may be set or changed after construction; an
    // unset one makes the button do nothing.
    FDialog->FindNextEvent = [this](QObject*) {
        if (OnFindNext)
            OnFindNext();
    };
    FDialog->ReplaceEvent = [this](QObject*) {
        if (OnReplace)
            OnReplace();
    };
    FDialog->ReplaceAllEvent = [this](QObject*) {
        if (OnReplaceAll)
            OnReplaceAll();
    };
    FDialog->ReplaceSearchEvent = [this](QObject*) {
        if (OnSearch)
            OnSearch();
    };
}

TReplaceDialogAdapter::~TReplaceDialogAdapter()
{
    if (!FDialog)
        return;
    // These callbacks hold this adapter's address, so a click after its end would call into a
    // destroyed object.
    FDialog->FindNextEvent = nullptr;
    FDialog->ReplaceEvent = nullptr;
    FDialog->ReplaceAllEvent = nullptr;
    FDialog->ReplaceSearchEvent = nullptr;
}

QString TReplaceDialogAdapter::SearchText() const
{
    return FDialog->SearchFor();
}

void TReplaceDialogAdapter::SetSearchText(const QString& AValue)
{
    FDialog->SetSearchFor(AValue);
}

QString TReplaceDialogAdapter::ReplaceText() const
{
    return FDialog->ReplaceWith();
}

bool TReplaceDialogAdapter::Forward() const
{
    return FDialog->RadioButtonDirectionForward->isChecked();
}

bool TReplaceDialogAdapter::ReplaceInActiveFile() const
{
    return FDialog->ReplaceInActiveFile();
}

void TReplaceDialogAdapter::ApplySearchOptions(TInkory* AEditor)
{
    FDialog->GetSearchOptions(AEditor);
}

void TReplaceDialogAdapter::ApplyReplaceOptions(TInkory* AEditor)
{
    FDialog->GetReplaceOptions(AEditor);
}

void TReplaceDialogAdapter::SetStatusText(const QString& AValue)
{
    FDialog->StatusBar()->showMessage(AValue);
}

void TReplaceDialogAdapter::ShowModeless()
{
    // show() does not wait for the dialog to close; raise() and activateWindow() bring forward one
    // that is already open behind other windows.
    FDialog->show();
    FDialog->raise();
    FDialog->activateWindow();
}

void TReplaceDialogAdapter::FocusSearchText()
{
    FDialog->ComboBoxSearchFor->setFocus();
}
