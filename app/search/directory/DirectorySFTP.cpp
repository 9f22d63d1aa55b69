/*
 * Implements the SFTP side of the directory panel: opening, storing and editing connections, and
 * the file commands on the tree of the active tab. A connection comes from the dialog or from the
 * settings, and both ways end in OpenSFTPDirectory(), which builds the tab, wires its callbacks
 * and lets the tree connect. The file commands fetch the tree, do nothing when there is none, and
 * show failures through DirectoryPrompts(). Log text runs from the tree's OnMessage to the editor
 * held by the sheet, which may be absent at any time.
 */
#include "app/search/directory/Directory.h"

#include "app/foundation/CustomIniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/credentials/Crypt.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/directory/DirectoryDialogs.h"
#include "app/search/directory/DirectoryPrompts.h"
#include "app/search/directory/SFTPTreeView.h"
#include "inkory/core/control/CustomInkory.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

void AppendToLog(TCustomInkory* AEditor, const QString& AText)
{
    // A tab may have no log editor; its messages are then dropped.
    if (!AEditor)
        return;
    // The user may have left the caret anywhere in the log, so it goes to the end before text is
    // inserted.
    AEditor->MoveCaretToEnd();
    AEditor->InsertText(AText);
}

} // namespace

QString TDirectory::SelectedSFTPFile() const
{
    const TMySFTPTreeView* tree = GetSFTPTreeView();
    return tree ? tree->SelectedFile() : QString();
}

QString TDirectory::SelectedSFTPPath() const
{
    const TMySFTPTreeView* tree = GetSFTPTreeView();
    return tree ? tree->SelectedPath() : QString();
}

bool TDirectory::IsSelectedSFTPDirectory() const
{
    const TMySFTPTreeView* tree = GetSFTPTreeView();
    return tree && tree->IsSelectedDirectory();
}

bool TDirectory::FocusedSFTP() const
{
    const TMySFTPTreeView* tree = GetSFTPTreeView();
    // During an in-place rename the keyboard focus is in the name editor and not in the tree, so
    // editing counts as focused too.
    return tree && (tree->hasFocus() || tree->Editing());
}

void TDirectory::SetSFTPTabSheetOptions(TDirectoryTabSheet* ASheet)
{
    // A sheet without an SFTP tree is left alone.
    if (TMySFTPTreeView* tree = ASheet->FSFTPTreeView) {
        tree->setIndentation(OptionsContainer()->DirIndent());
        tree->SetExplorerTheme(OptionsContainer()->DirUseExplorerTheme());
        tree->SetShowTreeLines(OptionsContainer()->DirShowTreeLines());
        // The edit key starts a rename in both cases; the option only adds the click on an already
        // selected entry.
        tree->setEditTriggers(OptionsContainer()->DirAllowRenamingOnClick()
                ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                : QAbstractItemView::EditKeyPressed);
    }
}

QString TDirectory::SFTPTabLine(TDirectoryTabSheet* ASheet) const
{
    // Used without a null test, so ASheet must be an SFTP sheet.
    const TMySFTPTreeView* tree = ASheet->FSFTPTreeView;
    TSFTPTabLine line;
    line.Caption = FPageControl->tabText(FPageControl->indexOf(ASheet));
    line.Host = tree->HostName();
    line.Port = tree->Port();
    line.RootDirectory = tree->RootDirectory();
    line.Username = tree->UserName();
    line.SavePassword = tree->SavePassword();
    line.PrivateKeyFile = tree->PrivateKeyFile();
    line.ShowOutput = tree->ShowOutput();
    // Only the protected form is ever written; without a store that can keep the key the
    // field stays empty and the password is asked for at the next start.
    QString stored, error;
    if (line.SavePassword && !tree->Password().isEmpty() && ProtectCredential(tree->Password(), stored, error))
        line.PasswordField = stored;
    return FormatSFTPTabLine(line);
}

bool TDirectory::ReadSFTPConnections(TCustomIniFile& AIniFile)
{
    QStringList lines;
    AIniFile.ReadSectionValues(QStringLiteral("SFTPConnections"), lines);
    bool resave = false;
    for (const QString& raw : lines) {
        // Drops the key: "0=Work;host" gives "Work;host". Without a "=" indexOf() returns -1, so
        // the cut starts at 0 and the whole line is taken.
        const QString value = raw.mid(raw.indexOf(u'=') + 1);
        TSFTPTabLine line;
        if (!ParseSFTPTabLine(value, line)) {
            // An unreadable line opens no tab, but its value is remembered unchanged, without the
            // key.
            FKeptSFTPConnections << value;
            continue;
        }
        const QString password = UnprotectCredential(line.PasswordField, ckPassword);
        if (!line.PasswordField.isEmpty() && !IsProtectedCredential(line.PasswordField))
            resave = true; // the older scrambled form is replaced by the protected one at once
        // The log editor is requested before the tab is opened, since the tree may send messages
        // as soon as OpenPath() runs. It stays null when no log is wanted or the handler supplies
        // none.
        TCustomInkory* output = nullptr;
        if (line.ShowOutput && OnAddOutputEvent)
            OnAddOutputEvent(line.Caption, output);
        OpenSFTPDirectory(line.Caption, line.Host, line.Port, line.RootDirectory, line.Username, password,
            line.SavePassword, line.PrivateKeyFile, line.ShowOutput, output);
        // Appending moved the caret to the end; the restored log is shown from its top.
        if (output)
            output->MoveCaretToBeginning();
    }
    // True tells the caller that at least one password field was in the older form and the
    // settings should be written again.
    return resave;
}

bool TDirectory::SFTPConnect()
{
    TDirectoryTabSFTPDialog dialog(FPageControl);
    if (!dialog.Open())
        return false;
    TCustomInkory* output = nullptr;
    if (dialog.ShowOutput() && OnAddOutputEvent)
        OnAddOutputEvent(dialog.TabName().trimmed(), output);
    OpenSFTPDirectory(dialog.TabName(), dialog.Server(), dialog.Port(), dialog.RootDirectory(), dialog.Username(),
        dialog.Password(), dialog.SavePassword(), dialog.PrivateKeyFile(), dialog.ShowOutput(), output);
    return true;
}

// Builds a tab and connects it. AInkory is the log editor and may be null. The password is settled
// first, so cancelling that question leaves no empty tab behind.
void TDirectory::OpenSFTPDirectory(const QString& ATabName, const QString& AServer, int APort,
    const QString& ARootDirectory, const QString& AUsername, const QString& APassword, bool ASavePassword,
    const QString& APrivateKeyFile, bool AShowOutput, TCustomInkory* AInkory)
{
    QString password = APassword;
    // A private key file is enough to go on without a password; the question comes only when both
    // are empty.
    if (password.isEmpty() && APrivateKeyFile.isEmpty()) {
        TConnectDialog dialog(FPageControl);
        if (!dialog.Execute())
            return;
        password = dialog.EditPassword()->text();
    }
    TDirectoryTabSheet* sheet = AddTabSheet(ATabName);
    sheet->FIsSFTP = true;
    sheet->FSFTPOutputInkory = AInkory;
    auto* tree = new TMySFTPTreeView(sheet->FPanel);
    sheet->FSFTPTreeView = tree;
    static_cast<QVBoxLayout*>(sheet->FPanel->layout())->addWidget(tree, 1);
    if (FPopupMenuFileTreeView) {
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in viewport coordinates, hence the mapping through viewport(). The
        // captured tree is also the sender, so the connection ends with it.
        connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& APos) {
            // Tested again when the menu is requested, as it may have been taken away since the
            // tab was opened.
            if (FPopupMenuFileTreeView)
                FPopupMenuFileTreeView->popup(tree->viewport()->mapToGlobal(APos));
        });
    }
    // The handler is looked up at each click, so it can be assigned or replaced after the tab
    // exists.
    connect(tree, &TMySFTPTreeView::Clicked, this, [this] {
        if (OnFileTreeViewClick)
            OnFileTreeViewClick();
    });
    connect(tree, &TMySFTPTreeView::Activated, this, [this] {
        if (OnSFTPTreeViewDblClick)
            OnSFTPTreeViewDblClick();
    });
    // Both callbacks must be in place before OpenPath() below, or the first messages and errors of
    // the connection would be lost.
    tree->OnMessage = [this, sheet](const QString& AText) { SFTPMessage(sheet, AText); };
    // With the log shown, errors are read there; otherwise (also when no log tab could
    // be made, or it was closed) they come in a box.
    tree->OnError = [tree, sheet](const QString& AText) {
        if (!tree->ShowOutput() || !sheet->SFTPOutputInkory())
            DirectoryPrompts().ShowError(AText);
    };
    SetTabSheetOptions(sheet);
    sheet->FPanel->setVisible(true);
    // Comes last, when the sheet, its options and its callbacks are complete.
    tree->OpenPath(AServer, APort, ARootDirectory, AUsername, password, ASavePassword, APrivateKeyFile, AShowOutput);
}

void TDirectory::SFTPMessage(TDirectoryTabSheet* ASheet, const QString& AText)
{
    // The editor is fetched from the sheet for each message, so a log removed by
    // RemoveInkoryPointer() is no longer written to.
    AppendToLog(ASheet->SFTPOutputInkory(), AText);
}

// Changes the connection of the active tab. The dialog starts with the tree's present values, and
// the same tree is then opened again with the new ones.
void TDirectory::SFTPEdit()
{
    TDirectoryTabSheet* sheet = ActiveTabSheet();
    TMySFTPTreeView* tree = GetSFTPTreeView(sheet);
    if (!tree)
        return;
    TDirectoryTabSFTPDialog dialog(FPageControl);
    dialog.SetTabName(FPageControl->tabText(FPageControl->currentIndex()));
    dialog.SetServer(tree->HostName());
    dialog.SetPort(tree->Port());
    dialog.SetRootDirectory(tree->RootDirectory());
    dialog.SetUsername(tree->UserName());
    dialog.SetPrivateKeyFile(tree->PrivateKeyFile());
    dialog.SetSavePassword(tree->SavePassword());
    dialog.SetShowOutput(tree->ShowOutput());
    dialog.SetPassword(tree->PasswordInMemory());
    if (tree->ShowOutput() && sheet->SFTPOutputInkory())
        sheet->SFTPOutputInkory()->Clear();
    if (!dialog.Open())
        return;
    FPageControl->setTabText(FPageControl->currentIndex(), dialog.TabName().trimmed());
    // The password of this run is reused; with none (and no key), it is asked for.
    QString password = dialog.Password();
    if (password.isEmpty() && dialog.PrivateKeyFile().isEmpty()) {
        TConnectDialog ask(FPageControl);
        if (!ask.Execute())
            return;
        password = ask.EditPassword()->text();
    }
    // Tab, log editor and signal connections are kept; only the connection data is replaced.
    tree->OpenPath(dialog.Server(), dialog.Port(), dialog.RootDirectory(), dialog.Username(), password,
        dialog.SavePassword(), dialog.PrivateKeyFile(), dialog.ShowOutput());
}

// Returns the selected remote file as a stream owned by the caller, or null when there is no tree
// or the download gave none.
std::unique_ptr<QIODevice> TDirectory::SelectedFileStream()
{
    TMySFTPTreeView* tree = GetSFTPTreeView();
    if (!tree)
        return nullptr;
    QString error;
    std::unique_ptr<QIODevice> stream = tree->DownloadSelectedFileToStream(error);
    // A null stream with an empty error text is passed on without a box.
    if (!stream && !error.isEmpty())
        DirectoryPrompts().ShowError(error);
    return stream;
}

// Saves AStream under the remote name the user confirms. False means nothing was confirmed or the
// upload failed, so the caller must not treat the document as saved.
bool TDirectory::Upload(const QString& AFilename, const QString& AFilePath, QIODevice& AStream)
{
    TMySFTPTreeView* tree = GetSFTPTreeView();
    if (!tree)
        return false;
    TUploadDialog dialog(FPageControl);
    dialog.EditFilename()->setText(AFilename);
    dialog.EditPath()->setText(AFilePath);
    if (!dialog.Execute())
        return false;
    QString error;
    if (!tree->UploadFromStream(dialog.Filename(), QDateTime::currentDateTime(), AStream, error)) {
        DirectoryPrompts().ShowError(error); // the document stays modified
        return false;
    }
    // Lists the folder again so that a newly created file appears.
    tree->RefreshSelectedPath();
    return true;
}

void TDirectory::DownloadFile()
{
    TMySFTPTreeView* tree = GetSFTPTreeView();
    if (!tree || tree->SelectedFile().isEmpty())
        return;
    // The remote name is proposed as the local one; an empty result means the user cancelled.
    const QString target
        = QFileDialog::getSaveFileName(FPageControl, LanguageConstant("SaveAs", "Save As"), tree->SelectedFile());
    if (target.isEmpty())
        return;
    QString error;
    // Path and name are joined without a separator, so the selected path must end with "/":
    // "/srv/" and "a.txt" give "/srv/a.txt".
    if (!tree->DownloadToFile(tree->SelectedPath() + tree->SelectedFile(), target, error))
        DirectoryPrompts().ShowError(error);
}

void TDirectory::UploadFile()
{
    TMySFTPTreeView* tree = GetSFTPTreeView();
    if (!tree || tree->SelectedPath().isEmpty())
        return;
    const QString source = QFileDialog::getOpenFileName(FPageControl, LanguageConstant("Open", "Open"));
    if (source.isEmpty())
        return;
    QString error;
    // Only the last part of the local path is used: "/home/u/a.txt" sent to "/srv/" becomes
    // "/srv/a.txt".
    if (!tree->UploadFromFile(source, tree->SelectedPath() + QFileInfo(source).fileName(), error))
        DirectoryPrompts().ShowError(error);
    // Done after a failure as well, so the tree shows what the server really holds.
    tree->RefreshSelectedPath();
}

void TDirectory::DeleteSelectedSFTP()
{
    TMySFTPTreeView* tree = GetSFTPTreeView();
    // A selected folder is a valid target even though no file name is selected.
    if (!tree || (tree->SelectedFile().isEmpty() && !tree->IsSelectedDirectory()))
        return;
    // The question names the full path for a folder but just the name for a file.
    const QString question = tree->IsSelectedDirectory()
        ? FormatDirectoryQuestion("DeleteDirectory", "Delete directory %s, are you sure?", tree->SelectedPath())
        : FormatDirectoryQuestion("DeleteFile", "Delete file %s, are you sure?", tree->SelectedFile());
    if (!DirectoryPrompts().AskYesOrNo(question))
        return;
    QString error;
    if (!tree->DeleteSelectedNode(error)) {
        DirectoryPrompts().ShowError(error);
        // After a failed delete the shown entries may no longer match the server, so the folder is
        // listed again.
        tree->RefreshSelectedPath();
    }
}

void TDirectory::NewSFTPFolder()
{
    TMySFTPTreeView* tree = GetSFTPTreeView();
    if (!tree)
        return;
    TNewFolderDialog dialog(FPageControl);
    // With nothing selected the new folder is proposed under the root directory; "/srv/" gives
    // "/srv/New folder" with the English text.
    const QString base = tree->SelectedPath().isEmpty() ? tree->RootDirectory() : tree->SelectedPath();
    dialog.EditPath()->setText(base + LanguageConstant("NewFolder", "New folder"));
    if (!dialog.Execute())
        return;
    QString error;
    if (!tree->MakeDirectory(dialog.Path(), error))
        DirectoryPrompts().ShowError(error);
    tree->RefreshSelectedPath();
}

void TDirectory::RenameSFTP()
{
    if (TMySFTPTreeView* tree = GetSFTPTreeView())
        tree->RenameSelectedNode();
}

void TDirectory::CancelSFTPEdit()
{
    if (TMySFTPTreeView* tree = GetSFTPTreeView())
        tree->CancelEdit();
}

void TDirectory::RefreshSFTP()
{
    if (TMySFTPTreeView* tree = GetSFTPTreeView())
        tree->RefreshSelectedPath();
}

// Detaches a log editor from its tab. Afterwards messages for that tab are dropped and its errors
// come in a box.
void TDirectory::RemoveInkoryPointer(TCustomInkory* AInkory)
{
    for (int i = 0; i < FPageControl->count(); ++i)
        if (TDirectoryTabSheet* sheet = TabSheet(i); sheet && sheet->SFTPOutputInkory() == AInkory) {
            sheet->FSFTPOutputInkory = nullptr;
            // Stops at the first match, as a log editor is requested separately for each tab.
            return;
        }
}
