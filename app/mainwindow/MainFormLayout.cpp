// The one-to-three column layout of the document managers and the action-state pass.
#include "app/mainwindow/ActionStateInputs.h"
#include "app/mainwindow/Magnifier.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/TidyDriver.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/ColumnProportions.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainFormDirectory.h"
#include "app/mainwindow/MainFormOutput.h"
#include "app/mainwindow/MainFormSkin.h"
#include "app/search/output/Output.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/macros/InkoryMacroRecorder.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkorySelection.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Each line keeps its own break, and setting a text drops the last line's: the moved
// document is written back as it was.
void CopyLineBreaks(const TInkoryLines& AFrom, TInkoryLines& ATo)
{
    // For "a", "b" and an empty third line the target comes back with two lines, 2 == 3 - 1, and
    // gets its empty one again. With no source lines the count test fails first, so Strings(-1) is
    // not read.
    if (ATo.Count() == AFrom.Count() - 1 && AFrom.Strings(AFrom.Count() - 1).isEmpty())
        ATo.Add(QString()); // the empty line after a final break
    const int count = qMin(AFrom.Count(), ATo.Count());
    for (int i = 0; i < count; ++i)
        for (TInkoryStringFlag flag : { sfLineBreakCR, sfLineBreakLF }) {
            // Clearing matters as much as setting: a line ending in LF alone must lose a CR that
            // the target line already carries, or the file would change its breaks.
            if (AFrom.Flags(i).Contains(flag))
                ATo.IncludeFlag(i, flag);
            else
                ATo.ExcludeFlag(i, flag);
        }
}

} // namespace

// FEditor only points at one of the columns owned by FEditor1 to FEditor3, so it has to be moved
// elsewhere before its column is destroyed, as RemoveColumn does.
void TMainForm::SetActiveEditor(TEditor* AEditor)
{
    FEditor = AEditor;
}

// Layouts 0, 1 and 2 mean one, two and three columns; other values are clamped, so 7 becomes 2.
// Shrinking goes from the right, moving a column's documents out before RemoveColumn destroys it;
// growing adds the missing columns from the left.
void TMainForm::SetLayout(int ALayout, bool AStartUp)
{
    ALayout = qBound(0, ALayout, 2);
    OptionsContainer()->SetLayout(ALayout);
    // The first column exists in all layouts, so no pointer to a removed column is left.
    SetActiveEditor(FEditor1.get());
    // Going from 2 to 0 sends the third column's documents straight to the first; from 2 to 1 they
    // join the second.
    if (ALayout < 2 && FEditor3) {
        MoveDocuments(FEditor3.get(), ALayout == 1 ? FEditor2.get() : FEditor1.get());
        RemoveColumn(FEditor3, FPageControlEditor3);
    }
    if (ALayout < 1 && FEditor2) {
        MoveDocuments(FEditor2.get(), FEditor1.get());
        RemoveColumn(FEditor2, FPageControlEditor2);
    }
    // An existing column is left alone, so setting the same layout again keeps its documents.
    const auto addColumn = [this](std::unique_ptr<TEditor>& AEditor, TMyPageControl*& APages, const char* APostfix) {
        if (AEditor)
            return;
        APages = CreatePageControl();
        AEditor = CreateEditor(APages, QLatin1String(APostfix));
        // A column reopens its documents of the last run, or starts with one new document.
        if (!AEditor->ReadIniOpenFiles())
            AEditor->New();
    };
    if (ALayout >= 1)
        addColumn(FEditor2, FPageControlEditor2, "2");
    if (ALayout >= 2)
        addColumn(FEditor3, FPageControlEditor3, "3");
    // Equal columns after a change of layout.
    FColumnProportions->SetShares({});
    Q_UNUSED(AStartUp);
    // The moved documents were filled in after their pages became active, and a removed
    // column may have held the document shown: the bars speak of the one in front now.
    ActivePageChanged();
}

// Takes the members by reference so that both end up null; SetLayout tests the editor to see
// whether the column exists. The editor goes before the page control it was created on. Documents
// still in the column are lost, so MoveDocuments comes first.
void TMainForm::RemoveColumn(std::unique_ptr<TEditor>& AEditor, TMyPageControl*& APageControl)
{
    if (FEditor == AEditor.get())
        SetActiveEditor(FEditor1.get());
    AEditor.reset();
    delete APageControl;
    APageControl = nullptr;
}

// Copies rather than detaches: the pages stay in AFrom until RemoveColumn, so the indexes hold
// during the loop.
void TMainForm::MoveDocuments(TEditor* AFrom, TEditor* ATo)
{
    // Every document moves: a named, unchanged one is opened from its file; an unnamed or
    // modified one takes its text along and stays modified, so no change is lost.
    for (int i = 0; i < AFrom->DocumentCount(); ++i) {
        TsTabSheet* page = AFrom->Document(i);
        if (!page || !page->FEditor)
            continue;
        TInkory* source = page->FEditor;
        const QString name = source->FullFilename();
        const bool modified = AFrom->IsDocumentModified(page);
        const bool onDisk = !name.isEmpty() && QFileInfo::exists(name);
        if (!modified && name.isEmpty() && source->Text().isEmpty())
            continue; // an untouched new document carries nothing
        // An existing file is opened even for a modified document; the edited text then replaces
        // what was loaded. A named document whose file is gone goes through New() and takes its
        // name below.
        if (onDisk) {
            ATo->Open(name, true);
            if (!modified)
                continue;
        } else {
            ATo->New();
        }
        TInkory* target = ATo->GetActiveEditor();
        if (!target)
            continue;
        if (!onDisk && !name.isEmpty())
            target->SetFullFilename(name);
        // The order counts: breaks can only be copied onto lines that SetText has made, and the
        // modified state is set last so that filling in the text cannot alter it.
        target->SetText(source->Text());
        CopyLineBreaks(*source->Lines(), *target->Lines());
        target->SetModified(true);
        ATo->SetActivePageCaptionModified(true);
        ATo->UpdateModifiedEditors();
    }
}

// Gathers a snapshot in three stages: the window and its panels, the active column, then its
// focused text editor. Where a stage is missing the function returns early, and the remaining
// fields keep the values TActionStateInputs starts with.
TActionStateInputs TMainForm::ReadActionStateInputs() const
{
    TActionStateInputs in;
    ReadCommandStateInputs(in);
    const TOptionsContainer* options = OptionsContainer();
    in.MainMenuAttached = menuBar()->isVisible();
    // isVisibleTo(this) tells whether the bar would show with the window, so a hidden window does
    // not make the bars count as switched off.
    in.MenuBarVisible = FBars->PageControlMenuBar()->isVisibleTo(this);
    in.RollOutMenuVisible = FBars->PanelRollOutMenu()->isVisibleTo(this);
    in.ToolbarVisible = FBars->PanelToolbar()->isVisibleTo(this);
    in.StatusBarVisible = statusBar()->isVisibleTo(this);
    in.SidebarMenuVisible = FPanelSideBarMenu && FPanelSideBarMenu->isVisibleTo(this);
    in.MagnifierVisible = FMagnifier && FMagnifier->isVisible();
    in.FullScreen = isFullScreen();
    in.SkinActive = SkinEngineActive();
    in.OutputExists = FOutput != nullptr;
    in.TidyLibraryFound = TidyLibraryAvailable();
    in.OutputVisible = FOutputPanel && FOutputPanel->PanelVisible();
    in.OutputProcessing = FOutput && FOutput->ProcessingTabSheet();
    ReadProgramStateInputs(in);
    if (FDirectoryPanel)
        FDirectoryPanel->ReadActionStateInputs(in);
    in.ReopenItems = options->ReopenFileStrings.size() + 2;
    in.FavouriteItems = options->FavouriteFileStrings.size();
    in.MacroReopenItems = options->MacroReopenFileStrings.size() + 2;
    if (const QMimeData* mime = QApplication::clipboard()->mimeData())
        in.ClipboardHasText = mime->hasText();
    if (!FEditor)
        return in;
    in.PageCount = FEditor->PageControl()->count();
    in.ModifiedEditors = FEditor->ModifiedEditors();
    in.CanClosePages = FEditor->CanClosePages();
    TsTabSheet* page = FEditor->GetActivePage();
    in.HexView = FEditor->GetFocusedHexEditor() != nullptr;
    in.PDFView = FEditor->GetLeafview() != nullptr;
    in.ImageView = FEditor->GetImageView() != nullptr;
    ReadViewerStateInputs(in);
    TInkory* control = FEditor->GetFocusedEditor();
    if (!control) {
        ReadDocumentStateInputs(*FEditor, nullptr, in);
        return in;
    }
    in.ControlExists = true;
    in.Shown = control->isVisibleTo(this);
    in.ReadOnly = control->ReadOnly();
    in.Selection = control->SelectionAvailable();
    // In the hex view Save writes the view's bytes: its own changes are what count.
    const THexEditor* hex = FEditor->GetFocusedHexEditor();
    in.Modified = hex ? hex->Modified() : control->Modified();
    in.MoreThanOneLine = control->Lines()->Count() > 1;
    in.Results = control->Search() && !control->Search()->Items.empty();
    in.WordWrap = control->WordWrapActive();
    // Stop ends a paused recording too; playback needs a stopped recorder.
    if (const TInkoryMacroRecorder* recorder = TEditor::GetMacroRecorder(control, false)) {
        in.MacroRecording = recorder->State() == msRecording || recorder->State() == msPaused;
        in.MacroStopped = recorder->State() == msStopped;
    }
    in.CanUndo = FEditor->CanUndo();
    in.CanRedo = FEditor->CanRedo();
    in.ClosableTab = page && page->FCanClose;
    in.SplitShown = FEditor->GetActiveSplitEditor() && FEditor->GetActiveSplitEditor()->isVisibleTo(this);
    in.FileText = control->FullFilename();
    in.ColumnMode = control->Selection()->ActiveMode() == smColumn;
    in.Bookmarks = control->Bookmarks() && control->Bookmarks()->Count() > 0;
    in.CodeFoldingVisible = control->CodeFolding()->Visible();
    in.FoldingsExist = control->AllCodeFoldingRanges() && control->AllCodeFoldingRanges()->AllCount() > 0;
    in.FoldingOnLine = in.CodeFoldingVisible && control->FoldingOnCurrentLine();
    in.SpellCheckOn = control->Options().Contains(eoSpellCheck);
    in.SpellingErrors = in.SpellCheckOn && control->SpellCheckItems().Count() > 0;
    if (TInkoryHighlighter* highlighter = control->Highlighter()) {
        in.BlockComments = !highlighter->Comments().BlockComments.isEmpty();
        in.LineComments = !highlighter->Comments().LineComments.isEmpty();
    }
    ReadDocumentStateInputs(*FEditor, control, in);
    return in;
}

// Reads the inputs once, applies them to the actions, then lets the status bar, panels and title
// follow. While FProcessingEventHandler is set, eventFilter queues no refresh and event() drops a
// posted one, so focus changes caused by the pass do not start another.
void TMainForm::UpdateActionStates()
{
    ++FActionStateUpdates;
    // The former value is put back at the end, so a nested call does not clear the flag for the
    // outer one.
    const bool wasProcessing = std::exchange(FProcessingEventHandler, true);
    try {
        const TActionStateInputs inputs = ReadActionStateInputs();
        const TActionStateResult result = ApplyActionStates(*FActions, inputs, QStringLiteral("Scrivelle"));
        if (FOutputPanel)
            FOutputPanel->UpdateActionStates();
        FActions->ApplyAvailability();
        FollowCommandStates();
        UpdateStatusBarMacroButton(inputs.MacroRecording);
        // Comes after the states are applied, so a panel hidden here shows in the inputs of the
        // next pass.
        if (FDirectoryPanel)
            FDirectoryPanel->AutoHide();
        UpdateTranslateActions();
        FollowActiveDocument();
        setWindowTitle(result.Title.isEmpty() ? QStringLiteral("Scrivelle") : result.Title);
    } catch (const std::exception& AError) {
        // A document closing meanwhile: the next refresh puts the states right.
        qWarning("Action states not refreshed: %s", AError.what());
    }
    // Placed after the catch so that a failed pass also releases the flag; left set, it would
    // block later refreshes from input.
    FProcessingEventHandler = wasProcessing;
}
