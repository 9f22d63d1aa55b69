// The file commands of the main window that do more than forward: dropped files, the
// tab's name, the order of the tabs, the file manager and the file's context menu, Save
// as of the Markdown preview, the macro reopen entries and the terminal items.
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/documents/MarkdownPreview.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/dialogs/InputQueryDialog.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/AppFileUtils.h"
#include "app/mainwindow/ContextMenuWatcher.h"
#include "app/mainwindow/DropFileTarget.h"
#include "app/mainwindow/ExternalTools.h"
#include "app/mainwindow/HtmlFileWriter.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainFormDirectory.h"
#include "inkory/core/control/CustomInkory.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSplitter>
#include <QStandardPaths>
#include <QUrl>

namespace {

// A name's position is its sort value: RegisterFileCommands binds entry i to SortFilesBy(i), which
// stores i in the options. Reordering the names would change what a stored value means, and both
// loops count to 4, so a new entry needs them raised too.
const char* const SortActions[] = { "ActionFileSortFilesByNone", "ActionFileSortFilesByDateTime",
    "ActionFileSortFilesByName", "ActionFileSortFilesByPath" };

} // namespace

void TMainForm::RegisterFileCommands()
{
    FDropFileTarget = new TDropFileTarget(this);
    FDropFileTarget->Enabled = [] { return OptionsContainer()->DropFiles(); };
    // isAncestorOf is false for the widget itself, so the splitter needs its own test; the window
    // test keeps dialogs out.
    FDropFileTarget->Covers = [this](QWidget* AWidget) {
        return AWidget->window() == this && (AWidget == FSplitter || FSplitter->isAncestorOf(AWidget));
    };
    FDropFileTarget->OnDrop
        = [this](QWidget* ATarget, const QPoint& APos, const QStringList& AFiles) { DropFiles(ATarget, APos, AFiles); };
    qApp->installEventFilter(FDropFileTarget);

    FActions->SetHandler(QStringLiteral("ActionFileRenameTab"), [this](QAction*) { RenameTab(); });
    for (int i = 0; i < 4; ++i) {
        FActions->Action(QLatin1String(SortActions[i]))->setCheckable(true);
        FActions->SetHandler(QLatin1String(SortActions[i]), [this, i](QAction*) { SortFilesBy(i); });
    }
    FActions->SetHandler(QStringLiteral("ActionFileOpenFileExplorer"), [this](QAction*) {
        // An unsaved document, or one whose file is gone, fails isFile(), and the folder opens
        // instead of a selected file.
        const QString file = FEditor ? FEditor->ActiveFullFilename() : QString();
        if (QFileInfo(file).isFile())
            OpenExplorerAndSelectFile(file);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(ActiveDocumentFolder()));
    });
    FActions->SetHandler(QStringLiteral("ActionFileContextMenu"), [this](QAction*) {
        const QString file = FEditor ? FEditor->ActiveFullFilename() : QString();
        if (QFileInfo(file).isFile())
            ShowShellContextMenu(this, file, mapFromGlobal(QCursor::pos()));
    });
    FActions->SetHandler(QStringLiteral("ActionMarkdownSaveAs"), [this](QAction*) { SaveMarkdownAs(); });
    FPopupMenuMarkdown = new QMenu(this);
    FPopupMenuMarkdown->setObjectName(QStringLiteral("PopupMenuMarkdown"));
    FPopupMenuMarkdown->addAction(FActions->Action(QStringLiteral("ActionMarkdownSaveAs")));
    // A right click into a Markdown preview opens its menu.
    qApp->installEventFilter(new TContextMenuWatcher(this, [this](QWidget* AWidget, const QPoint& APos) {
        // The click may land on a child of the preview, so the search climbs the parents. Past the
        // top-level widget the pointer is null, which ends the loop, opens no menu and returns
        // false.
        while (AWidget && !qobject_cast<TMarkdownPreview*>(AWidget))
            AWidget = AWidget->parentWidget();
        if (AWidget)
            FPopupMenuMarkdown->popup(APos);
        return AWidget != nullptr;
    }));

    FDispatcher.SetHandler(ecMacroReopenFile, [this](const TCommandData& AData) {
        // A reopen entry holds its file; the select action itself holds only its tag.
        auto* item = qobject_cast<QAction*>(CommandDataObject(AData));
        // The type is checked because toString() would also turn a numeric tag, say 5, into the
        // name "5". An object that is not a QAction gives an empty name, and nothing loads.
        const QString name = item && item->data().typeId() == QMetaType::QString ? item->data().toString() : QString();
        if (!name.isEmpty())
            FEditor->LoadMacro(name);
    });

    // A clicked terminal item runs through its select action, so that a missing program
    // stops it the same way everywhere.
    FActions->SetHandler(QStringLiteral("ActionSelectCommandPrompt"),
        [this](QAction*) { OpenShellItem(std::exchange(FSelectedShellItem, {}), false); });
    // std::exchange empties FSelectedShellItem before OpenShellItem runs, so a command is taken
    // once and a later trigger cannot repeat it.
    FActions->SetHandler(QStringLiteral("ActionSelectPowerShell"),
        [this](QAction*) { OpenShellItem(std::exchange(FSelectedShellItem, {}), true); });
    const QString noPowerShell = QStandardPaths::findExecutable(QStringLiteral("pwsh")).isEmpty()
        ? tr("needs pwsh, which is not installed")
        : QString();
    for (const char* name : { "ActionSelectPowerShell", "ActionFileOpenPowerShell" })
        FActions->SetMissingProgram(QLatin1String(name), noPowerShell);
}

// QAction::trigger() carries no command text, so the text travels in FSelectedShellItem: it is
// set, the handler from RegisterFileCommands takes it during trigger(), and it is gone afterwards.
// An empty command or a disabled action leaves the field untouched.
void TMainForm::SelectShellItem(const QString& ACommand, bool APowerShell)
{
    QAction* select = FActions->Action(
        APowerShell ? QStringLiteral("ActionSelectPowerShell") : QStringLiteral("ActionSelectCommandPrompt"));
    if (ACommand.isEmpty() || !select->isEnabled())
        return;
    FSelectedShellItem = ACommand;
    select->trigger();
    FSelectedShellItem.clear();
}

// Makes the column under the drop active before the files are handed to FEditor. A target outside
// the columns' page controls, or null, leaves the active column as it was.
void TMainForm::DropFiles(QWidget* ATarget, const QPoint& APos, const QStringList& AFiles)
{
    // The column under the drop takes the files.
    for (TEditor* editor : Editors())
        if (ATarget && (ATarget == editor->PageControl() || editor->PageControl()->isAncestorOf(ATarget)))
            SetActiveEditor(editor);
    if (AFiles.isEmpty() || !FEditor)
        return;
    FEditor->DropFiles(ATarget, APos, AFiles);
    FDirectoryPanel->SelectActiveFileInDirectory(false);
    UpdateActionStates();
    raise();
    activateWindow();
}

void TMainForm::RenameTab()
{
    TsTabSheet* page = FEditor ? FEditor->GetActivePage() : nullptr;
    if (!page || !page->FEditor)
        return;
    QString name = GetDocumentCaption(page->BaseCaption(), false);
    // The name goes in as the suggestion and comes back as the answer. Trimming serves the test
    // alone, so a name of spaces is refused while spaces around a real name are passed on.
    if (TInputQueryDialog::ClassShowModal(this, LanguageConstant("RenameTab", "Rename tab"), name, 186, false)
            != TInputQueryDialog::mrOk
        || name.trimmed().isEmpty())
        return;
    // Only the tab: the file on disk, if any, keeps its name.
    page->SetCaption(GetDocumentCaption(name, false), FEditor->IsDocumentModified(page));
    UpdateActionStates();
}

void TMainForm::SortFilesBy(int AValue)
{
    // SortFileTabs() is given no value, so the option has to be stored before the columns sort.
    OptionsContainer()->SetSortFilesBy(AValue);
    // Clicking a ticked action unticks it, so each tick is set anew: choosing value 2 again leaves
    // entry 2 ticked and the others clear.
    for (int i = 0; i < 4; ++i)
        FActions->Action(QLatin1String(SortActions[i]))->setChecked(i == AValue);
    for (TEditor* editor : Editors())
        editor->SortFileTabs();
}

void TMainForm::SaveMarkdownAs()
{
    TsTabSheet* page = FEditor ? FEditor->GetActivePage() : nullptr;
    if (!page || !page->FMarkdownPreviewPanel)
        return;
    QString filter = LanguageDataModule()->GetFileTypes(QStringLiteral("HTML with Scripts"));
    if (filter.isEmpty())
        filter = QStringLiteral("HTML files ");
    // Swaps the pattern for one type: "HTML (*.html;*.htm)" becomes "HTML (*.html)". Without a
    // bracket indexOf gives -1, and left(-1) keeps the whole text, as for the fallback above.
    filter = filter.left(filter.indexOf(u'(')) + QStringLiteral("(*.html)");
    const QString caption = LanguageConstant("SaveAs", "Save As");
    QString name;
    // A set AskSaveFilename replaces the dialog; its name is used as returned, without the default
    // suffix that the dialog adds.
    if (AskSaveFilename) {
        name = AskSaveFilename(caption, filter);
    } else {
        QFileDialog dialog(this, caption, ActiveDocumentFolder(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("html"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            name = dialog.selectedFiles().constFirst();
    }
    if (name.isEmpty())
        return;
    QString error;
    if (!WriteHtmlFile(name, page->FMarkdownPreviewPanel->PreviewHtml(), error))
        ReportError(error);
}
