/*
 * Closes documents singly or in groups and saves modified ones, either to their files or as hot
 * copies. The group closes walk the tabs from last to first and hand each page to FreeTabSheet,
 * which deletes it. Where a dialog was answered first, KeepAfterSave decides whether a page has to
 * stay. The page's FSaveChanges flag tells the saving code which documents to write, and the
 * closes that show the dialog call ResetSaveChanges when done. AskAboutDocumentsNotReopened clears
 * the flag for refused documents, so it has an effect on SaveModified only when it runs first.
 */
#include "app/documents/Editor.h"
#include "app/documents/EditorBusy.h"
#include "app/documents/HotCopyWriter.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/core/control/CustomInkory.h"

#include <QCoreApplication>

#include <deque>
#include <memory>
#include <vector>

// Removes and deletes the page without asking anything, so questions and saving must be done
// before. The pointer is invalid once this returns.
void TEditor::FreeTabSheet(TsTabSheet* ATabSheet)
{
    // Has to come first, while the page still exists and is in the page control.
    ATabSheet->SaveBookmarks();
    const int index = FPageControl->indexOf(ATabSheet);
    if (index >= 0)
        FPageControl->removeTab(index);
    // Takes ownership only to delete the page at the end of the function, after its tab has been
    // removed.
    std::unique_ptr<TsTabSheet> owned(ATabSheet);
}

// The active page is cleared in every case. The program ends only if the option asks for it,
// through OnTerminate when that is set and through Qt's quit otherwise.
void TEditor::AfterLastTabClosed()
{
    SetActivePage(nullptr);
    if (!OptionsContainer()->ExitWhenLastTabIsClosed())
        return;
    if (OnTerminate)
        OnTerminate();
    else
        QCoreApplication::quit();
}

// A tab ticked for saving whose save did not succeed stays open, so no edit is lost.
bool TEditor::KeepAfterSave(TsTabSheet* ATabSheet, int AAnswer)
{
    // False means the page may be closed: the answer was not yes, the page is not ticked, or there
    // is nothing to save.
    if (AAnswer != mrYes || !ATabSheet->FSaveChanges || !IsDocumentModified(ATabSheet))
        return false;
    QString name;
    return !SaveTabSheet(ATabSheet, false, QString(), name);
}

// Saves the modified documents whose FSaveChanges is set and closes none of them. For a hot exit
// the whole work goes to SaveHotCopies, which advances the same progress bar.
void TEditor::SaveModified(bool AHotExit)
{
    TEditorBusy busy(this, DocumentCount());
    if (AHotExit) {
        SaveHotCopies(busy);
        return;
    }
    for (int i = 0; i < DocumentCount(); ++i) {
        TsTabSheet* page = Document(i);
        if (page && IsDocumentModified(page) && page->FSaveChanges) {
            if (AHotExit)
                SaveHotCopy(page);
            else {
                QString name;
                SaveTabSheet(page, false, QString(), name);
            }
        }
        busy.Step();
    }
}

void TEditor::SaveHotCopies(TEditorBusy& ABusy)
{
    // The copies are made in memory here while a few threads write those made before; a
    // batch of bounded size is in memory at a time, and each document learns its copy's
    // name once that is written.
    constexpr qsizetype BatchBytes = 64 * 1024 * 1024;
    FHotNamesTaken.clear();
    FHotSavesReady.clear();
    THotCopyWriter writer;
    std::vector<TsTabSheet*> pages;
    std::deque<THotCopy> copies; // stays put while the writers hold its entries
    qsizetype bytes = 0;
    // Ends a batch. The wait must come before anything else, because the writers still use the
    // entries of copies. Entries at the same index in pages and copies belong together, as they
    // are added in pairs.
    const auto finish = [&] {
        writer.Wait();
        for (size_t i = 0; i < copies.size(); ++i)
            FinishHotCopy(pages[i], copies[i]);
        pages.clear();
        copies.clear();
        bytes = 0;
    };
    for (int i = 0; i < DocumentCount(); ++i) {
        TsTabSheet* page = Document(i);
        if (page && page->FLeafview && IsDocumentModified(page) && page->FSaveChanges) {
            // A filled-in PDF form has no hot copy: it is saved under a name the user
            // chooses rather than lost.
            QString name;
            SaveTabSheet(page, false, QString(), name);
        } else if (page && IsDocumentModified(page) && page->FSaveChanges) {
            THotCopy copy;
            // A page for which no copy could be prepared is not queued and gets no FinishHotCopy.
            if (PrepareHotCopy(page, copy)) {
                bytes += copy.Bytes.size();
                pages.push_back(page);
                copies.push_back(std::move(copy));
                // The writer gets the entry inside the deque, not the local copy, which is gone at
                // the end of this block.
                writer.Write(copies.back());
                // Checked after adding, so a batch can exceed the limit by part of its last copy.
                // With copies of 30 MiB the sums are 30, 60 and 90, and the third one triggers the
                // wait.
                if (bytes >= BatchBytes)
                    finish();
            }
        }
        ABusy.Step();
    }
    // Writes out the last batch, which usually has not reached the limit.
    finish();
}

// Closes one document, the active one for -1. The result is mrCancel if it stays open, 0 if it was
// closed without a question, and otherwise the answer mrYes or mrNo.
int TEditor::Close(int ATabIndex)
{
    TsTabSheet* page = ATabIndex == -1 ? GetActivePage() : Document(ATabIndex);
    if (!page || page == FTabSheetNew || !page->FCanClose)
        return mrCancel;
    int result = 0;
    if (IsDocumentModified(page)) {
        // With no prompt installed the answer counts as cancel, so a modified document is not
        // closed unasked.
        result = FPrompts.AskSaveChanges ? FPrompts.AskSaveChanges(QString()) : int(mrCancel);
        if (result != mrYes && result != mrNo)
            return mrCancel;
        if (result == mrYes) {
            QString name;
            if (!SaveTabSheet(page, false, QString(), name))
                return mrCancel; // cancelled or failed: the document stays
        }
    }
    FreeTabSheet(page);
    // Keeps the last tab of the control from becoming the current one. With 5 tabs left and index
    // 4 current, 4 is greater than 3, so index 3 is selected.
    if (FPageControl->count() >= 2 && FPageControl->currentIndex() > FPageControl->count() - 2)
        FPageControl->setCurrentIndex(FPageControl->count() - 2);
    HighlightActiveTabSheet();
    FPageControl->update();
    if (SetTitleBarMenuCaptions)
        SetTitleBarMenuCaptions();
    UpdateModifiedEditors();
    if (DocumentCount() == 0)
        AfterLastTabClosed();
    else if (TInkory* editor = GetActiveEditor())
        editor->setFocus();
    return result;
}

void TEditor::CloseAll()
{
    // The outer guard holds the busy flag while the dialog is open, without hourglass or progress.
    // The inner one adds both for the closing itself.
    TEditorBusy busy(this, -1, false);
    UpdateModifiedEditors();
    // FModifiedEditors is brought up to date just before. With nothing modified the answer is 0,
    // which is not a cancel, so closing goes on without a dialog.
    const int answer = FModifiedEditors ? ShowSaveChangesDialog(this) : 0;
    if (answer != mrCancel) {
        TEditorBusy progress(this, DocumentCount());
        // Backwards, because each removal shifts the tabs after it. Going forwards, closing tab 0
        // would turn tab 1 into tab 0 and the loop would skip it.
        for (int i = DocumentCount() - 1; i >= 0; --i) {
            TsTabSheet* page = Document(i);
            if (page && page->FCanClose && TabType(page) == TTabType::ttTab && !KeepAfterSave(page, answer))
                FreeTabSheet(page);
            progress.Step();
        }
    }
    ResetSaveChanges();
    UpdateModifiedEditors();
    if (DocumentCount() == 0)
        AfterLastTabClosed();
    else if (answer != mrCancel)
        FPageControl->setCurrentIndex(FPageControl->count() - 2);
    HighlightActiveTabSheet();
}

void TEditor::CloseAllOtherPages()
{
    TEditorBusy busy(this, -1, false);
    TsTabSheet* active = GetActivePage();
    const int answer = IsAnyModified(false) ? ShowSaveChangesDialog(this) : 0;
    if (answer != mrCancel) {
        TEditorBusy progress(this, DocumentCount());
        for (int i = DocumentCount() - 1; i >= 0; --i) {
            TsTabSheet* page = Document(i);
            if (page && page != active && page->FCanClose && !KeepAfterSave(page, answer))
                FreeTabSheet(page);
            progress.Step();
        }
        // Removing tabs can change the current one, so the page that was kept is selected again.
        if (active)
            SetActivePage(active);
    }
    ResetSaveChanges();
    HighlightActiveTabSheet();
    UpdateModifiedEditors();
}

// Callers set ARemembered to null when they free that page, so no pointer to a deleted page
// arrives here. If it is null, the first document is chosen when AToFirst is set; otherwise the
// selection is left alone.
void TEditor::ActivateAfterGroupClose(TsTabSheet* ARemembered, bool AToFirst)
{
    if (ARemembered && FPageControl->indexOf(ARemembered) >= 0)
        SetActivePage(ARemembered);
    else if (DocumentCount() == 0)
        AfterLastTabClosed();
    else if (AToFirst)
        SetActivePage(Document(0));
}

void TEditor::CloseModified()
{
    TEditorBusy busy(this, -1, false);
    const int answer = ShowSaveChangesDialog(this);
    if (answer == mrCancel) {
        ResetSaveChanges();
        return;
    }
    TsTabSheet* remembered = GetActivePage();
    {
        // The inner block hides the progress bar before the next page is activated, which may also
        // end the program.
        TEditorBusy progress(this, DocumentCount());
        for (int i = DocumentCount() - 1; i >= 0; --i) {
            TsTabSheet* page = Document(i);
            if (page && page->FCanClose && IsDocumentModified(page) && !KeepAfterSave(page, answer)) {
                // Must be compared before FreeTabSheet, since the page is gone afterwards.
                if (page == remembered)
                    remembered = nullptr;
                FreeTabSheet(page);
            }
            progress.Step();
        }
    }
    ActivateAfterGroupClose(remembered, true);
    ResetSaveChanges();
    HighlightActiveTabSheet();
    UpdateModifiedEditors();
}

void TEditor::CloseUnmodified()
{
    TEditorBusy busy(this, DocumentCount());
    TsTabSheet* remembered = GetActivePage();
    for (int i = DocumentCount() - 1; i >= 0; --i) {
        TsTabSheet* page = Document(i);
        // Only unmodified pages with an editor are closed, so no question is needed here.
        if (page && page->FCanClose && page->FEditor && !IsDocumentModified(page)) {
            if (page == remembered)
                remembered = nullptr;
            FreeTabSheet(page);
        }
        busy.Step();
    }
    ActivateAfterGroupClose(remembered, true);
    HighlightActiveTabSheet();
    UpdateModifiedEditors();
}

void TEditor::CloseSelected()
{
    TDocumentList list;
    for (int i = 0; i < DocumentCount(); ++i) {
        TsTabSheet* page = Document(i);
        if (page && page->FEditor && page->FCanClose) {
            const QString full = page->FEditor->FullFilename();
            list.append({ full.isEmpty() ? page->BaseCaption() : full, page, false });
        }
    }
    // The prompt marks the chosen entries in the list itself. Each page's index is asked for again
    // at the moment of closing, as earlier closes move the others.
    if (list.isEmpty() || !FPrompts.Lists.SelectFiles || !FPrompts.Lists.SelectFiles(list))
        return;
    // From the last entry back; each modified document gets its own question.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list[i].Checked && list[i].TabSheet)
            Close(list[i].TabSheet->PageIndex());
}

// Uses the same test as CloseSelected, so true means that its list would have at least one entry.
bool TEditor::CanClosePages() const
{
    for (int i = 0; i < DocumentCount(); ++i) {
        const TsTabSheet* page = Document(i);
        if (page && page->FEditor && page->FCanClose)
            return true;
    }
    return false;
}

// Asks about each modified document that CanReopen rejects. False means the user cancelled or a
// save failed, and the caller should not go on; documents already saved and flags already cleared
// stay that way.
bool TEditor::AskAboutDocumentsNotReopened()
{
    for (int i = 0; i < DocumentCount(); ++i) {
        TsTabSheet* page = Document(i);
        if (!page || CanReopen(page) || !IsDocumentModified(page))
            continue;
        const int answer = FPrompts.AskSaveChanges ? FPrompts.AskSaveChanges(page->BaseCaption()) : int(mrCancel);
        if (answer == mrYes) {
            QString name;
            if (!SaveTabSheet(page, false, QString(), name))
                return false;
        } else if (answer == mrNo)
            page->FSaveChanges = false; // no copy for it
        else
            return false;
    }
    return true;
}
