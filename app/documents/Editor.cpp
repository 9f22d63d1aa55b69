/*
 * Manages the document tabs of a page control: it finds the active page and its views, switches
 * between tabs, and reacts to changes in them. Documents occupy the tabs before the last one,
 * which is not a document, so index arithmetic here leaves the last tab out. Change signals lead
 * from the sending control to its page, and from there to an automatic save or a new caption, and
 * for text also to the preview. Work that matters only on screen waits until a page is shown.
 */
#include "app/documents/Editor.h"

#include "app/documents/EditorBusy.h"
#include "app/documents/ImageView.h"
#include "app/documents/PagePreparer.h"
#include "app/documents/ReplaceDialogView.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/AppFileUtils.h"
#include "app/foundation/utils/Utils.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "app/viewers/pdf/Leafview.h"
#include "inkory/addons/spelling/InkorySpellCheck.h"
#include "inkory/core/buffer/InkoryLinesPrefetch.h"
#include "inkory/core/control/CustomInkory.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QProgressDialog>

TEditor::TEditor(TMyPageControl* AOwner)
    : FPageControl(AOwner)
    , FTabSheetNew(AOwner ? AOwner->widget(0) : nullptr)
    , FPrompts(TEditorPrompts::Default())
{
    if (FPageControl && FTabSheetNew) {
        // FSignalContext is the context of both connections, so they end with this manager
        // although the page control lives on.
        FPageControl->setTabIcon(0, QIcon());
        // The tab's own close button closes that document, not the active one.
        QObject::connect(FPageControl, &QTabWidget::tabCloseRequested, &FSignalContext, [this](int AIndex) {
            // The range check leaves out the last tab, which cannot be closed this way.
            if (AIndex >= 0 && AIndex < DocumentCount())
                Close(AIndex);
        });
        // What a page builds only for the user's eyes is built when it first shows.
        QObject::connect(FPageControl, &QTabWidget::currentChanged, &FSignalContext, [this] { CurrentPageChanged(); });
        FShownPage = FPageControl->currentWidget();
        FPageControl->OnTabHint = [this](int AIndex) { return TabHint(AIndex); };
    }
}

TEditor::~TEditor()
{
    // The tabs outlive the manager in the page control; their bookmarks are kept now.
    for (int i = 0; i < DocumentCount(); ++i)
        if (TsTabSheet* page = Document(i))
            page->SaveBookmarks();
    // The replace dialog outlives this manager: its buttons must no longer reach it.
    if (FReplaceDialog) {
        FReplaceDialog->OnFindNext = nullptr;
        FReplaceDialog->OnReplace = nullptr;
        FReplaceDialog->OnReplaceAll = nullptr;
        FReplaceDialog->OnSearch = nullptr;
    }
}

int TEditor::DocumentCount() const
{
    // With 4 tabs there are 3 documents, at indexes 0 to 2. A lone tab or no page control gives 0.
    return FPageControl && FPageControl->count() >= 2 ? FPageControl->count() - 1 : 0;
}

TsTabSheet* TEditor::Document(int AIndex) const
{
    // Null for an index out of range, the last tab, or a widget that is no TsTabSheet; callers
    // that loop over documents test for it.
    return AIndex >= 0 && AIndex < DocumentCount() ? qobject_cast<TsTabSheet*>(FPageControl->widget(AIndex)) : nullptr;
}

TsTabSheet* TEditor::GetActivePage() const
{
    return FPageControl ? qobject_cast<TsTabSheet*>(FPageControl->currentWidget()) : nullptr;
}

TInkory* TEditor::GetActiveEditor() const
{
    const TsTabSheet* page = GetActivePage();
    return page ? page->FEditor : nullptr;
}

TInkory* TEditor::GetActiveSplitEditor() const
{
    const TsTabSheet* page = GetActivePage();
    return page ? page->FSplitEditor : nullptr;
}

TInkory* TEditor::GetFocusedEditor() const
{
    const TsTabSheet* page = GetActivePage();
    if (!page)
        return nullptr;
    TInkory* split = page->FSplitEditor;
    if (split && (!split->isVisible() || split->hasFocus()))
        return split;
    return page->FEditor;
}

THexEditor* TEditor::GetActiveHexEditor() const
{
    const TsTabSheet* page = GetActivePage();
    return page ? page->FHexEditor : nullptr;
}

THexEditor* TEditor::GetActiveSplitHexEditor() const
{
    const TsTabSheet* page = GetActivePage();
    return page ? page->FSplitHexEditor : nullptr;
}

THexEditor* TEditor::GetFocusedHexEditor() const
{
    const TsTabSheet* page = GetActivePage();
    if (!page)
        return nullptr;
    if (page->FSplitHexEditor && page->FSplitHexEditor->hasFocus())
        return page->FSplitHexEditor;
    return page->FHexEditor;
}

TLeafview* TEditor::GetLeafview() const
{
    const TsTabSheet* page = GetActivePage();
    return page ? page->FLeafview : nullptr;
}

TImageView* TEditor::GetImageView() const
{
    const TsTabSheet* page = GetActivePage();
    return page ? page->FImage32 : nullptr;
}

QString TEditor::ActiveFilename() const
{
    const TInkory* editor = GetActiveEditor();
    return editor ? editor->Filename() : QString();
}

QString TEditor::ActiveFullFilename() const
{
    const TInkory* editor = GetActiveEditor();
    if (!editor || editor->FullFilename().isEmpty())
        return QString();
    // An unnamed document gives an empty string here, even when it is modified.
    return GetDocumentCaption(editor->FullFilename(), editor->Modified());
}

// Unlike ActiveFullFilename this also covers pages without a text editor. The text editor is asked
// first, then the image, then the PDF view; the last two come without a modified state.
QString TEditor::ActivePageFilename() const
{
    const TsTabSheet* page = GetActivePage();
    if (!page)
        return QString();
    if (page->FEditor)
        return page->FEditor->FullFilename().isEmpty()
            ? QString()
            : GetDocumentCaption(page->FEditor->FullFilename(), page->FEditor->Modified());
    if (page->FImage32)
        return page->FBitmap32Filename;
    if (page->FLeafview)
        return page->FLeafview->Filename();
    return QString();
}

bool TEditor::CanUndo() const
{
    // A hidden text editor does not answer for the page; the question then goes to the hex editor.
    // CanRedo follows the same path.
    const TInkory* editor = GetFocusedEditor();
    if (editor && editor->isVisible())
        return editor->CanUndo();
    const THexEditor* hex = GetFocusedHexEditor();
    return hex && hex->CanUndo();
}

bool TEditor::CanRedo() const
{
    const TInkory* editor = GetFocusedEditor();
    if (editor && editor->isVisible())
        return editor->CanRedo();
    const THexEditor* hex = GetFocusedHexEditor();
    return hex && hex->CanRedo();
}

QString TEditor::GetModifiedInfo(TInkory* AEditor) const
{
    // Automatic saving takes precedence, so "Modified" is not reported while it is on.
    if (OptionsContainer()->AutoSave())
        return QObject::tr("Auto save");
    if (AEditor && AEditor->Modified())
        return QObject::tr("Modified");
    return QString();
}

void TEditor::ApplyCaption(TsTabSheet* ATabSheet, bool AModified)
{
    // Starts from the base caption, not the displayed one, so the mark of an earlier call is not
    // carried along.
    if (ATabSheet)
        ATabSheet->SetCaption(ATabSheet->BaseCaption(), AModified);
}

void TEditor::SetActivePageCaptionModified(bool AModified)
{
    ApplyCaption(GetActivePage(), AModified);
    if (FPageControl)
        FPageControl->update();
}

void TEditor::HighlightActiveTabSheet()
{
    // Without skins the tab bar marks the active tab itself; it only needs a repaint.
    if (FPageControl && OptionsContainer()->HighlightActiveTabFiles())
        FPageControl->tabBar()->update();
}

void TEditor::NextPage()
{
    if (!FPageControl || DocumentCount() == 0)
        return;
    const int next = FPageControl->currentIndex() + 1;
    // Wraps before the last tab: with 4 tabs, index 2 is followed by 0. PreviousPage goes from 0
    // to count - 2, which is 2.
    SetActivePage(Document(next < FPageControl->count() - 1 ? next : 0));
}

void TEditor::PreviousPage()
{
    if (!FPageControl || DocumentCount() == 0)
        return;
    const int previous = FPageControl->currentIndex() - 1;
    SetActivePage(Document(previous >= 0 ? previous : FPageControl->count() - 2));
}

// Turns painting off for the page left behind and on for the new one. It must be on before
// PageShown runs, as that returns at once for a page with updates disabled.
void TEditor::CurrentPageChanged()
{
    QWidget* current = FPageControl->currentWidget();
    // A page dragged to another page control is that control's to manage.
    if (FShownPage && FShownPage != current && FPageControl->indexOf(FShownPage) >= 0)
        FShownPage->setUpdatesEnabled(false);
    if (current)
        current->setUpdatesEnabled(true);
    FShownPage = current;
    PageShown(GetActivePage());
}

void TEditor::PageShown(TsTabSheet* ATabSheet)
{
    // Nothing is made for a page the user cannot see yet (pages opened in a batch).
    if (!ATabSheet || !ATabSheet->updatesEnabled())
        return;
    ATabSheet->setProperty("Prepared", true); // nothing left for PreparePage
    if (ATabSheet->FEditor)
        ATabSheet->FEditor->RunWaitingScans();
    // The search panel is built on first showing; a page that already has one is left as it is.
    if (ATabSheet->FSearchPanelWanted && !ATabSheet->FPanelSearch)
        SearchBoxOf(ATabSheet);
    RenderWaitingPreviews(ATabSheet);
}

// A null page switches nothing and is the signal that no document is left: OnAllTabsClosed is then
// called, if set.
void TEditor::SetActivePage(TsTabSheet* ATabSheet)
{
    if (FPageControl && ATabSheet)
        FPageControl->setCurrentWidget(ATabSheet);
    HighlightActiveTabSheet();
    if (!ATabSheet && OnAllTabsClosed)
        OnAllTabsClosed(nullptr);
}

QString TEditor::GetTabCaption(const QString& AFilename) const
{
    if (OptionsContainer()->DocShowLastFolder())
        return GetFileNameWithLastFolder(AFilename);
    return QFileInfo(AFilename).fileName();
}

bool TEditor::IsDocumentModified(const TsTabSheet* ATabSheet) const
{
    // Text, hex and PDF views count; an image page is not reported as modified.
    return ATabSheet
        && ((ATabSheet->FEditor && ATabSheet->FEditor->Modified())
            || (ATabSheet->FHexEditor && ATabSheet->FHexEditor->Modified())
            || (ATabSheet->FLeafview && ATabSheet->FLeafview->Modified()));
}

// The change handlers can turn the flag on but not off. This full recount is what clears it once
// no document is modified.
void TEditor::UpdateModifiedEditors()
{
    FModifiedEditors = IsAnyModified(true);
}

bool TEditor::IsAnyModified(bool AIncludeActivePage) const
{
    const TsTabSheet* active = GetActivePage();
    for (int i = 0; i < DocumentCount(); ++i) {
        const TsTabSheet* page = Document(i);
        // Hidden tabs and pages that are not ordinary document tabs do not count.
        if (!page || TabType(page) != TTabType::ttTab || !FPageControl->isTabVisible(i))
            continue;
        if (!AIncludeActivePage && page == active)
            continue;
        if (IsDocumentModified(page))
            return true;
    }
    return false;
}

static bool HasPreview(const TsTabSheet* ATabSheet, bool AOption, TDocumentKind AKind)
{
    // The kind is read from the text editor, so a page without one has no preview.
    return AOption && ATabSheet && ATabSheet->FEditor && DocumentKind(ATabSheet->FEditor) == AKind;
}

bool TEditor::HasMarkdownPreview(TsTabSheet* ATabSheet) const
{
    return HasPreview(ATabSheet, OptionsContainer()->MarkdownPreviewVisible(), dkMarkdown);
}

bool TEditor::HasRTFPreview(TsTabSheet* ATabSheet) const
{
    return HasPreview(ATabSheet, OptionsContainer()->RTFPreviewVisible(), dkRTF);
}

bool TEditor::HasSVGPreview(TsTabSheet* ATabSheet) const
{
    return HasPreview(ATabSheet, OptionsContainer()->SVGPreviewVisible(), dkSVG);
}

// AControl must not be null: a page without a split or hex view holds null in that field and would
// match. Both change handlers test their sender first.
TsTabSheet* TEditor::TabSheetOf(QObject* AControl) const
{
    for (int i = 0; i < DocumentCount(); ++i) {
        TsTabSheet* page = Document(i);
        if (page
            && (page->FEditor == AControl || page->FSplitEditor == AControl || page->FHexEditor == AControl
                || page->FSplitHexEditor == AControl))
            return page;
    }
    return nullptr;
}

void TEditor::EditorChange(QObject* ASender)
{
    auto* editor = qobject_cast<TInkory*>(ASender);
    if (!editor)
        return;
    if (!FModifiedEditors)
        FModifiedEditors = editor->Modified();
    // The document that changed is the one saved or marked, whichever tab is active.
    TsTabSheet* page = TabSheetOf(editor);
    // Automatic saving and the caption mark exclude each other. Both are held back while
    // FProcessing is set, so changes made by the manager's own work do not save or mark a
    // document.
    if (OptionsContainer()->AutoSave()) {
        // Only a document with a name of its own is saved; an unnamed one waits for Save.
        if (page && !page->FProcessing && editor->Modified() && !editor->FullFilename().isEmpty() && !FProcessing) {
            QString name;
            SaveTabSheet(page, false, QString(), name);
        }
    } else if (!FProcessing && page)
        ApplyCaption(page, editor->Modified());
    // Either view of a split document changes the one text its preview shows.
    if (page && page == GetActivePage() && page->FEditor && (page->FEditor == editor || page->FSplitEditor == editor)) {
        // The preview setters take no page, hence the test for the active page above.
        switch (DocumentKind(page->FEditor)) {
        case dkMarkdown:
            SetMarkdownPreviewText();
            break;
        case dkRTF:
            SetRTFPreviewText();
            break;
        case dkSVG:
            SetSVGPreviewText();
            break;
        default:
            break;
        }
    }
}

// The counterpart of EditorChange for hex views, without a preview to refresh.
void TEditor::HexEditorChange(QObject* ASender)
{
    auto* hex = qobject_cast<THexEditor*>(ASender);
    if (!hex)
        return;
    if (!FModifiedEditors)
        FModifiedEditors = hex->Modified();
    TsTabSheet* page = TabSheetOf(hex);
    if (OptionsContainer()->AutoSave()) {
        // The name comes from the page's text editor, so a hex page without one, or with an
        // unnamed one, is not saved automatically.
        if (page && !page->FProcessing && hex->Modified() && page->FEditor && !page->FEditor->FullFilename().isEmpty()
            && !FProcessing) {
            QString name;
            SaveTabSheet(page, false, QString(), name);
        }
    } else if (!FProcessing && page)
        ApplyCaption(page, hex->Modified());
}

void TEditor::EditorCaretChanged(QObject* ASender)
{
    if (OnCaretChanged)
        OnCaretChanged(ASender);
}

// The prompt is a replaceable callback; if it is empty, the message is dropped without a word.
void TEditor::ShowError(const QString& AMessage) const
{
    if (FPrompts.ShowError)
        FPrompts.ShowError(AMessage);
}
