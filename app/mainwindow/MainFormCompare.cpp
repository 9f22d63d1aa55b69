// The main window's text compare, duplicate finder and file list commands.
#include "app/mainwindow/MainForm.h"
#include "app/search/directory/Directory.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/Messages.h"
#include "app/search/FindDuplicates.h"
#include "app/search/SearchForFilesForm.h"
#include "app/search/compare/CompareForm.h"
#include "app/search/duplicates/FindDuplicatesDialog.h"
#include "app/search/duplicates/FindDuplicatesRun.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Looks AKey up in the language data and falls back to the English text when the lookup comes back
// empty, so a missing translation still gives the user something to read.
QString Message(const QString& AKey, const QString& AEnglish)
{
    const QString text = LanguageDataModule()->GetMessage(AKey);
    return text.isEmpty() ? AEnglish : text;
}

QString Constant(const QString& AKey, const QString& AEnglish)
{
    const QString text = LanguageDataModule()->GetConstant(AKey);
    return text.isEmpty() ? AEnglish : text;
}

} // namespace

void TMainForm::RegisterCompareCommands()
{
    TCommandDispatcher& d = FDispatcher;
    // The empty second argument means no file is named in advance; the next command differs in
    // passing the active editor's full file name there.
    d.SetHandler(ecTextCompare, [this](const TCommandData&) {
        TCompareForm::Execute(FEditor ? FEditor->GetOpenFilesList() : QStringList(), QString());
    });
    d.SetHandler(ecSelectActiveFileForTextCompare, [this](const TCommandData&) {
        const TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
        TCompareForm::Execute(FEditor->GetOpenFilesList(), editor ? editor->FullFilename() : QString());
    });
    d.SetHandler(ecViewFiles, [this](const TCommandData&) { ViewFiles(); });
    d.SetHandler(ecFindDuplicates, [this](const TCommandData&) { FindDuplicates(); });
}

void TMainForm::ViewFiles()
{
    TSearchForFilesForm* form = SearchForFilesForm(this);
    // The handler runs later, when the search form reports a file, so FEditor is checked at that
    // moment and not when the form is set up.
    form->OnOpenFile = [this](const QString& AFilename) {
        if (!FEditor)
            return;
        FEditor->Open(AFilename, true);
        ShowFileOpeningTime();
    };
    const QString root = FDirectory->SelectedPath();
    // Any existing folder is a root, "/" included; nothing selected gets the hint.
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        ShowInformationMessage(
            Message(QStringLiteral("SelectFilePathFromDirectory"), QStringLiteral("Select file path from directory.")));
        return;
    }
    form->Open(root);
}

void TMainForm::FindDuplicates()
{
    TFindDuplicatesDialog dialog(this);
    dialog.ReadIniFile();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The open files come from FEditor alone, and without an editor the list is empty. Otherwise
    // the dialog's directories, file type and subdirectory choice decide what is collected.
    const QStringList files = dialog.SearchAllOpenFiles() ? (FEditor ? FEditor->GetOpenFilesList() : QStringList())
                                                          : TFindDuplicates::CollectFiles(dialog.DirectoriesText(),
                                                              dialog.FileTypeText(), dialog.IncludeSubdirectories());
    TFindDuplicatesRun run(files, dialog.Options());
    const QString report = run.Execute(this);
    // Errors do not end the command: whatever report the run still produced is handled below,
    // after the messages have been shown together, one per line.
    if (!run.Errors().isEmpty())
        ShowErrorMessage(run.Errors().join(u'\n'));
    if (report.trimmed().isEmpty()) {
        // After a cancelled run an empty report proves nothing about duplicates, so the "not
        // found" message is left out.
        if (!run.Cancelled())
            ShowInformationMessage(
                Message(QStringLiteral("DuplicatesWereNotFound"), QStringLiteral("Duplicates were not found.")));
        return;
    }
    // FEditor1 takes the report when it exists; otherwise the report opens as a new tab in
    // FEditor.
    TEditor* target = FEditor1 ? FEditor1.get() : FEditor;
    if (!target)
        return;
    TsTabSheet* sheet = target->New();
    if (!sheet)
        return;
    sheet->SetCaption(Constant(QStringLiteral("Results"), QStringLiteral("Results")));
    // The text goes to whichever editor is active after New, so this step relies on New having
    // made the new sheet the active one.
    if (TInkory* editor = target->GetActiveEditor())
        editor->SetText(report);
}
