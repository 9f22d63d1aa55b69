// Cut, copy and paste of the main window, wherever the focus is, and the clipboard
// history that the program's own copies feed.
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/foundation/clipboard/MyClipboardMonitor.h"
#include "app/foundation/dialogs/ClipboardHistoryDialog.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/directory/Directory.h"
#include "app/search/replace/ReplaceDialog.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "app/viewers/pdf/Leafview.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>

namespace {

// Platforms without a clipboard shared between programs (the headless ones) hold only
// this program's copies; elsewhere the desktop tells whose the content is.
bool IsOwnClipboard()
{
    const QString platform = QGuiApplication::platformName();
    return QGuiApplication::clipboard()->ownsClipboard() || platform == u"offscreen" || platform == u"minimal";
}

} // namespace

void TMainForm::RegisterClipboardCommands()
{
    for (TEditorCommand command : { ecCut, ecCopy, ecCopyWithLineNumbers, ecPaste })
        FDispatcher.SetHandler(command, [this, command](const TCommandData&) { RouteClipboard(command); });
    FDispatcher.SetHandler(ecOpenClipboardHistory, [this](const TCommandData&) { OpenClipboardHistory(); });
    FClipboardMonitor = new TMyClipboardMonitor(this);
    FClipboardMonitor->OnChange = [this](QObject*) { ClipboardMonitorChange(); };
}

// The directory panel's rename box first, then the hex view or the PDF of the active
// page, then the document.
void TMainForm::RouteClipboard(TEditorCommand ACommand)
{
    if (FDirectory && FDirectory->Focused()) {
        if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            if (ACommand == ecCut)
                box->cut();
            else if (ACommand == ecPaste)
                box->paste();
            else
                box->copy();
        }
        return;
    }
    if (THexEditor* hex = FEditor->GetFocusedHexEditor()) {
        if (ACommand == ecCut)
            hex->Cut();
        else if (ACommand == ecPaste)
            hex->Paste();
        else
            hex->CopyToClipboard();
        return;
    }
    if (TLeafview* view = FEditor->GetLeafview()) {
        // A PDF: the text of its focused form field, else the text selected on its page.
        if (!view->FormFieldFocused()) {
            if (ACommand != ecCut && ACommand != ecPaste && view->IsTextSelected())
                view->CopyToClipboard();
        } else if (ACommand == ecCut) {
            view->CutFormTextToClipboard();
        } else if (ACommand == ecPaste) {
            view->PasteFormTextFromClipboard();
        } else {
            view->CopyFormTextToClipboard();
        }
        return;
    }
    switch (ACommand) {
    case ecCut:
        FEditor->Cut();
        break;
    case ecPaste:
        FEditor->Paste();
        break;
    default:
        FEditor->Copy(ACommand == ecCopyWithLineNumbers);
        break;
    }
}

void TMainForm::ClipboardMonitorChange()
{
    if (!FClipboardMonitor->Enabled() || !IsOwnClipboard())
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    const QString text = data->text();
    if (text.isEmpty() || FClipboardHistoryItems.contains(text))
        return;
    FClipboardHistoryItems.prepend(text);
    const int count = qMax(0, OptionsContainer()->ClipboardHistoryItemsCount());
    while (FClipboardHistoryItems.size() > count)
        FClipboardHistoryItems.removeLast();
    if (TClipboardHistoryDialog::Exists())
        TClipboardHistoryDialog::Instance()->Open(&FClipboardHistoryItems);
}

void TMainForm::OpenClipboardHistory()
{
    TClipboardHistoryDialog* dialog = TClipboardHistoryDialog::Instance();
    dialog->SetOnInsertInEditor([this](const QString& AText) {
        TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
        if (AText.isEmpty() || !editor || editor->ReadOnly())
            return;
        editor->InsertText(AText);
        FEditor->SetActivePageCaptionModified(true);
        FEditor->UpdateModifiedEditors();
    });
    dialog->Open(&FClipboardHistoryItems);
}

void TMainForm::ApplyCommandOptions()
{
    const TOptionsContainer* options = OptionsContainer();
    FClipboardMonitor->SetEnabled(options->ClipboardHistoryEnabled());
    const int count = qMax(0, options->ClipboardHistoryItemsCount());
    while (FClipboardHistoryItems.size() > count)
        FClipboardHistoryItems.removeLast();
}

// The inputs of the state pass that the commands of these files need.
void TMainForm::ReadCommandStateInputs(TActionStateInputs& AInputs) const
{
    AInputs.ClipboardMonitorEnabled = FClipboardMonitor && FClipboardMonitor->Enabled();
}
