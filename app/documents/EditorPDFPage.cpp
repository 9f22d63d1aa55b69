// The PDF page: the viewer with its thumbnails, search bar and control bar, the search
// as one types, and the page, zoom and rotate commands of its tab.
#include "app/documents/Editor.h"
#include "app/documents/EditorOpenParams.h"
#include "app/documents/MessageFill.h"
#include "app/documents/TabSheet.h"
#include "app/documents/ViewerBarButtons.h"
#include "app/documents/ViewerCommandStates.h"
#include "app/documents/ZoomSteps.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "app/viewers/pdf/Leafview.h"
#include "app/viewers/pdf/LeafviewThumbnails.h"
#include "platform/runtime/Exception.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// A text button that stays pressed, for the search options. It takes no focus, so clicking it
// leaves the caret in the search box.
QToolButton* ToggleButton(QWidget* AParent, const QString& ACaption, bool AChecked)
{
    auto* button = new QToolButton(AParent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setText(ACaption);
    button->setCheckable(true);
    button->setChecked(AChecked);
    return button;
}

// Percentages of the PDF zoom list from entry 3 on; entries 0-2 are the fit modes.
const int PDFZoomPercents[] = { 50, 75, 100, 125, 150, 200, 300, 400 };

// Enter in the page-number box hands the focus to the view, which ends the editing.
class TPageBoxKeys : public QObject {
public:
    // AParent owns the filter and deletes it, so it lives as long as the page box it watches.
    // AView is only referred to.
    TPageBoxKeys(QObject* AParent, QWidget* AView)
        : QObject(AParent)
        , FView(AView)
    {
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(AEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The spin box loses the focus and so emits editingFinished, which goes to the
                // page. Returning true swallows the key; the box would otherwise handle Enter
                // itself and emit the signal a second time.
                FView->setFocus();
                return true;
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    QWidget* FView;
};

// Copies the view's current page into the box and refreshes the buttons. Tabs without a PDF view
// return at once, so callers may pass any tab but not null.
void ShowPageNumber(TsTabSheet* ATabSheet)
{
    if (!ATabSheet->FPDFSpinEditPageNumber || !ATabSheet->FLeafview)
        return;
    // The value comes from the view, so its change must not be reported as if the user had typed
    // it.
    const QSignalBlocker block(ATabSheet->FPDFSpinEditPageNumber);
    ATabSheet->FPDFSpinEditPageNumber->setValue(ATabSheet->FLeafview->PageNumber());
    ShowViewerBarStates(ATabSheet);
}

} // namespace

// Builds the whole PDF tab: the viewer and thumbnails in a splitter, then the search bar and the
// control bar, each laid out and shown as the options say. The file is loaded halfway through,
// after the view's callbacks are in place and before the controls that need the page count. The
// handlers act on the active tab, except the few that capture ATabSheet.
void TEditor::CreatePDFPage(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams)
{
    const TOptionsContainer* o = OptionsContainer();
    QWidget* content = ATabSheet->PanelContent();
    auto* body = new QSplitter(Qt::Horizontal, content);
    body->setObjectName(QStringLiteral("PDFBody"));
    body->setChildrenCollapsible(false);
    auto* view = new TLeafview(body);
    view->setObjectName(QStringLiteral("Leafview"));
    ATabSheet->FLeafview = view;
    // Set before the file is loaded below, because a protected document asks for its password
    // during the load.
    view->OnLoadProtected = [this](QByteArray& APassword) { return PDFViewLoadProtected(APassword); };
    view->OnOpenUrl = [this](const QUrl& AUrl) { return FPrompts.OpenUrl && FPrompts.OpenUrl(AUrl); };
    // FSignalContext is the receiver of these connections: they end when it is destroyed, so no
    // handler runs on this object after that.
    QObject::connect(view, &TLeafview::LinkRefused, &FSignalContext,
        [this](const QString& ATarget, bool ALaunch) { OpenLink(ATarget, ALaunch); });
    QObject::connect(view, &TLeafview::PageChanged, &FSignalContext, [this] { PDFViewScroll(); });
    // The count fills in while the pages are searched in the background.
    QObject::connect(view, &TLeafview::SearchProgress, &FSignalContext, [this] { SetPDFSearchMatchesFound(); });
    QObject::connect(view, &TLeafview::SearchFinished, &FSignalContext, [this] {
        SetPDFSearchMatchesFound();
        PostUpdateActions();
    });
    // The option is an entry of the zoom list below. 0 to 2 are fit modes and 3 to 10 index the
    // percentages: 5 gives PDFZoomPercents[2], which is 100. Any other value keeps the percentage
    // the view has.
    const int zoom = o->PDFViewZoom();
    if (zoom >= 0 && zoom <= 2)
        view->SetZoomMode(TPDFZoomMode(zoom));
    else
        view->Zoom(zoom >= 3 && zoom <= 10 ? PDFZoomPercents[zoom - 3] : view->ZoomPercent());
    view->SetAllowFormFieldEdit(o->PDFViewAllowFormFieldEdit());
    // A filled-in form marks the tab; saving asks for a name and writes a new file.
    QObject::connect(view, &TLeafview::ModifiedChanged, &FSignalContext, [this, ATabSheet](bool AModified) {
        ApplyCaption(ATabSheet, AModified);
        FPageControl->update();
        UpdateModifiedEditors();
        PostUpdateActions();
    });
    view->SetSearchHighlightAll(o->PDFViewSearchHighlightAll());
    view->SetSearchMatchCase(o->PDFViewSearchMatchCase());
    view->SetSearchWholeWords(o->PDFViewSearchWholeWords());
    content->layout()->addWidget(body);
    // A load that fails is reported and the tab is still built, with a view that may have no
    // pages; the code below allows for that. Without a file name the view stays empty.
    if (!AParams.Filename.isEmpty()) {
        try {
            view->LoadFromFile(AParams.Filename);
        } catch (const Exception& AError) {
            ShowError(AError.Message());
        }
    }

    auto* thumbnails = new TLeafviewThumbnails(body);
    thumbnails->setObjectName(QStringLiteral("LeafviewThumbnails"));
    thumbnails->SetLeafview(view);
    ATabSheet->FLeafviewThumbnail = thumbnails;
    // 0 places the thumbnails left of the view, any other value right of it. The splitter index
    // and the order of the sizes below both follow from this and must agree.
    const bool right = o->PDFViewThumbnailsAlign() != 0;
    // The splitter is already the parent of the thumbnails, so this settles the order of the two
    // rather than adding a second copy.
    body->insertWidget(right ? 1 : 0, thumbnails);
    const int width = ViewerBarScaled(o->PDFViewThumbnailsWidth());
    // The sizes are relative: the splitter scales them to the width it really has. With the
    // stretch on the view, widening the window widens the page and not the thumbnails.
    body->setSizes(right ? QList<int> { 600, width } : QList<int> { width, 600 });
    body->setStretchFactor(body->indexOf(view), 1);
    thumbnails->setVisible(o->PDFViewThumbnailsVisible());

    // The search bar.
    auto* search = new QWidget(content);
    search->setObjectName(QStringLiteral("PDFSearchPanel"));
    auto* row = new QHBoxLayout(search);
    row->setSpacing(2);
    ATabSheet->FPDFSearchPanel = search;
    auto* edit = new QLineEdit(search);
    edit->setObjectName(QStringLiteral("PDFSearchEdit"));
    edit->setMinimumWidth(ViewerBarScaled(100));
    edit->setFixedWidth(ViewerBarScaled(180));
    // Every change of the text restarts the delay in PDFSearchEditChange, so the search does not
    // run per keystroke.
    QObject::connect(edit, &QLineEdit::textChanged, &FSignalContext, [this] { PDFSearchEditChange(); });
    ATabSheet->FPDFSearchEdit = edit;
    // Esc in the box stops a long search; what was found so far stays.
    auto* cancelSearch = new QAction(edit);
    cancelSearch->setShortcut(Qt::Key_Escape);
    // Limits Esc to the time the box itself has the focus, so that the key keeps its other uses in
    // the window.
    cancelSearch->setShortcutContext(Qt::WidgetShortcut);
    edit->addAction(cancelSearch);
    // Connected to the view of this tab directly, so it stops the right search even if another tab
    // is active.
    QObject::connect(cancelSearch, &QAction::triggered, view, &TLeafview::CancelSearch);
    row->addWidget(edit);
    auto* previous = ViewerBarButton(search, QStyle::SP_ArrowUp, QObject::tr("Find previous"));
    QObject::connect(previous, &QToolButton::clicked, &FSignalContext, [this] { PDFFindPrevious(); });
    ATabSheet->FPDFSpeedButtonFindPrevious = previous;
    row->addWidget(previous);
    auto* next = ViewerBarButton(search, QStyle::SP_ArrowDown, QObject::tr("Find next"));
    QObject::connect(next, &QToolButton::clicked, &FSignalContext, [this] { PDFFindNext(); });
    ATabSheet->FPDFSpeedButtonFindNext = next;
    row->addWidget(next);
    ATabSheet->FSpeedButtonPDFHighlightAll
        = ToggleButton(search, QObject::tr("Highlight all"), o->PDFViewSearchHighlightAll());
    QObject::connect(
        ATabSheet->FSpeedButtonPDFHighlightAll, &QToolButton::clicked, &FSignalContext, [this] { PDFHighlightAll(); });
    // Each button starts with the same option value the view was given above, so what is shown as
    // pressed matches how the view searches.
    ATabSheet->FSpeedButtonPDFMatchCase = ToggleButton(search, QObject::tr("Match case"), o->PDFViewSearchMatchCase());
    ATabSheet->FSpeedButtonPDFWholeWords
        = ToggleButton(search, QObject::tr("Whole words"), o->PDFViewSearchWholeWords());
    // Changing what a match is searches again.
    for (QToolButton* button : { ATabSheet->FSpeedButtonPDFMatchCase, ATabSheet->FSpeedButtonPDFWholeWords })
        QObject::connect(button, &QToolButton::clicked, &FSignalContext, [this] { PDFSearchText(); });
    // The first of the three is added here but was not connected to PDFSearchText: highlighting
    // changes how matches are drawn, not which ones there are.
    for (QToolButton* button : { ATabSheet->FSpeedButtonPDFHighlightAll, ATabSheet->FSpeedButtonPDFMatchCase,
             ATabSheet->FSpeedButtonPDFWholeWords })
        row->addWidget(button);
    row->addStretch(1);
    auto* label = new QLabel(search);
    label->setObjectName(QStringLiteral("PDFLabelSearchResult"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setContentsMargins(0, 0, ViewerBarScaled(6), 0);
    ATabSheet->FPDFLabelSearchResult = label;
    row->addWidget(label);
    auto* close = ViewerBarButton(search, QStyle::SP_TitleBarCloseButton, QObject::tr("Close"));
    close->setFixedWidth(ViewerBarScaled(20));
    QObject::connect(close, &QToolButton::clicked, &FSignalContext, [this] { PDFSearchClose(); });
    row->addWidget(close);
    SetSearchBarLayout(search, o->PDFViewSearchBarAlign());
    search->setVisible(o->PDFViewSearchBarVisible());

    // The control bar: page buttons and box left, zoom centred, rotation right.
    auto* bar = new QWidget(content);
    bar->setObjectName(QStringLiteral("PDFControlPanel"));
    auto* controls = new QHBoxLayout(bar);
    controls->setSpacing(3);
    ATabSheet->FPDFControlPanel = bar;
    auto* pagePrevious = ViewerBarButton(bar, QStyle::SP_ArrowLeft, QObject::tr("Previous page"));
    QObject::connect(pagePrevious, &QToolButton::clicked, &FSignalContext, [this] { PDFPreviousPage(); });
    ATabSheet->FPDFSpeedButtonPreviousPage = pagePrevious;
    controls->addWidget(pagePrevious);
    auto* pageNext = ViewerBarButton(bar, QStyle::SP_ArrowRight, QObject::tr("Next page"));
    QObject::connect(pageNext, &QToolButton::clicked, &FSignalContext, [this] { PDFNextPage(); });
    ATabSheet->FPDFSpeedButtonNextPage = pageNext;
    controls->addWidget(pageNext);
    auto* pageBox = new QSpinBox(bar);
    pageBox->setObjectName(QStringLiteral("PDFSpinEditPageNumber"));
    pageBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    pageBox->setAlignment(Qt::AlignRight);
    pageBox->setFixedWidth(ViewerBarScaled(40));
    // The lower bound of 1 on the maximum keeps the range valid when the load failed and the page
    // count is 0.
    pageBox->setRange(1, std::max(1, view->PageCount()));
    pageBox->setValue(1);
    pageBox->installEventFilter(new TPageBoxKeys(pageBox, view));
    // Uses editingFinished and not valueChanged, so typing 12 goes to page 12 without first
    // jumping to page 1. The text is passed as typed.
    QObject::connect(
        pageBox, &QSpinBox::editingFinished, &FSignalContext, [this, pageBox] { PDFPageNumberExit(pageBox->text()); });
    ATabSheet->FPDFSpinEditPageNumber = pageBox;
    controls->addWidget(pageBox);
    auto* count = new QLabel(QStringLiteral("/ ") + QString::number(view->PageCount()), bar);
    ATabSheet->FPDFLabelPageCount = count;
    controls->addWidget(count);
    controls->addStretch(1);
    ATabSheet->FPDFSpeedButtonZoomIn = ViewerBarButton(bar, QStyle::SP_ArrowUp, QObject::tr("Zoom in"));
    QObject::connect(ATabSheet->FPDFSpeedButtonZoomIn, &QToolButton::clicked, &FSignalContext, [this] { PDFZoomIn(); });
    controls->addWidget(ATabSheet->FPDFSpeedButtonZoomIn);
    ATabSheet->FPDFSpeedButtonZoomOut = ViewerBarButton(bar, QStyle::SP_ArrowDown, QObject::tr("Zoom out"));
    QObject::connect(
        ATabSheet->FPDFSpeedButtonZoomOut, &QToolButton::clicked, &FSignalContext, [this] { PDFZoomOut(); });
    controls->addWidget(ATabSheet->FPDFSpeedButtonZoomOut);
    auto* zoomBox = new QComboBox(bar);
    zoomBox->setObjectName(QStringLiteral("PDFComboBoxZoom"));
    // The first three entries are cast to TPDFZoomMode by their index, so their order must stay
    // that of the enumeration. The percentages follow from entry 3 and carry their number as item
    // data.
    zoomBox->addItem(LanguageConstant("ActualSize", "Actual size"));
    zoomBox->addItem(LanguageConstant("FitHeight", "Fit height"));
    zoomBox->addItem(LanguageConstant("FitWidth", "Fit width"));
    for (int percent : PDFZoomPercents)
        zoomBox->addItem(QStringLiteral("%1 %").arg(percent), percent);
    zoomBox->setMaxVisibleItems(11);
    // Set before the signal is connected, so that choosing the starting entry does not zoom the
    // view a second time. A value outside the list leaves the box with no selection.
    zoomBox->setCurrentIndex(zoom >= 0 && zoom < zoomBox->count() ? zoom : -1);
    QObject::connect(zoomBox, &QComboBox::currentIndexChanged, &FSignalContext, [this] { PDFZoomChange(); });
    ATabSheet->FPDFComboBoxZoom = zoomBox;
    controls->addWidget(zoomBox);
    controls->addStretch(1);
    auto* rotateLeft = ViewerBarButton(bar, QStyle::SP_BrowserReload, QObject::tr("Rotate page counter clockwise"));
    QObject::connect(rotateLeft, &QToolButton::clicked, &FSignalContext, [this] { PDFRotatePageCounterClockwise(); });
    controls->addWidget(rotateLeft);
    auto* rotateRight = ViewerBarButton(bar, QStyle::SP_BrowserReload, QObject::tr("Rotate page clockwise"));
    QObject::connect(rotateRight, &QToolButton::clicked, &FSignalContext, [this] { PDFRotatePageClockwise(); });
    controls->addWidget(rotateRight);
    SetControlPanelLayout(bar, o->PDFViewControlPanelAlign());
    bar->setVisible(o->PDFViewControlPanelVisible());

    // Done for the three together once they have their captions.
    SetButtonWidths({ ATabSheet->FSpeedButtonPDFHighlightAll, ATabSheet->FSpeedButtonPDFMatchCase,
                        ATabSheet->FSpeedButtonPDFWholeWords },
        80);
    // The buttons grey out at the first and last page, at the zoom limits and where the
    // search has no match to go to. A fit mode's zoom follows the view's size: whatever
    // repaints the view checks them again.
    ShowViewerBarStates(ATabSheet);
    // Captures the tab and not the active page, because a view can be repainted while another
    // tab's commands are in use.
    QObject::connect(view, &TLeafview::Painted, &FSignalContext, [ATabSheet] { ShowViewerBarStates(ATabSheet); });
}

// Brings the view to the entry chosen in the zoom box. It runs on the box's signal and is also
// called directly by PDFZoomIn and PDFZoomOut, which block that signal.
void TEditor::PDFZoomChange()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FLeafview || !page->FPDFComboBoxZoom)
        return;
    const int index = page->FPDFComboBoxZoom->currentIndex();
    // No entry is selected, so there is no zoom to apply.
    if (index < 0)
        return;
    // Entries 0 to 2 are fit modes; the others carry their percentage as data, so entry 4 zooms to
    // 75.
    if (index <= 2)
        page->FLeafview->SetZoomMode(TPDFZoomMode(index));
    else
        page->FLeafview->Zoom(page->FPDFComboBoxZoom->itemData(index).toInt());
    ShowViewerBarStates(page);
}

void TEditor::PDFViewScroll()
{
    TsTabSheet* page = GetActivePage();
    if (page)
        ShowPageNumber(page);
}

// Starts the search only after typing pauses. With a delay of 300 ms and keys at 0, 100 and 200
// ms, the search runs once, at 500 ms.
void TEditor::PDFSearchEditChange()
{
    if (!FPDFSearchOnTypingTimer) {
        // Made on first use and shared by all PDF tabs. The page control owns it, and
        // PDFSearchText looks up the active tab when it fires.
        FPDFSearchOnTypingTimer = new QTimer(FPageControl);
        FPDFSearchOnTypingTimer->setSingleShot(true);
        QObject::connect(FPDFSearchOnTypingTimer, &QTimer::timeout, &FSignalContext, [this] {
            FPDFSearchOnTypingTimer->stop();
            PDFSearchText();
        });
    }
    FPDFSearchOnTypingTimer->stop();
    // Read at each keystroke, so a delay changed in the options counts from the next key on.
    FPDFSearchOnTypingTimer->setInterval(OptionsContainer()->SearchSearchOnTypingDelayInterval());
    FPDFSearchOnTypingTimer->start();
}

// Starts the search with the text in the box and the state of the three toggle buttons. Runs when
// the typing delay ends and when a button that changes the matching is clicked.
void TEditor::PDFSearchText()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FLeafview || !page->FPDFSearchEdit)
        return;
    // The toggles are read without a null check: CreatePDFPage makes them together with the search
    // box, which was checked above.
    page->FLeafview->SearchAll(page->FPDFSearchEdit->text(), page->FSpeedButtonPDFHighlightAll->isChecked(),
        page->FSpeedButtonPDFMatchCase->isChecked(), page->FSpeedButtonPDFWholeWords->isChecked(), true, -1);
    // Shows the state at the start. The search goes on in the background, and the SearchProgress
    // and SearchFinished signals call this again as matches come in.
    SetPDFSearchMatchesFound();
    PostUpdateActions();
}

// Writes the result text next to the search box from the view's counters, so it can be called at
// any time: at the start, during and after a search, after moving between matches and after
// clearing.
void TEditor::SetPDFSearchMatchesFound()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FLeafview || !page->FPDFLabelSearchResult)
        return;
    const int count = page->FLeafview->SearchCount();
    const int index = page->FLeafview->SearchIndex();
    QString text;
    // No match leaves the text empty. The index counts from 0 and is shown from 1: index 0 of 3
    // matches reads "1 of 3 matches found".
    if (count == 1)
        text = LanguageConstant("MatchFound", "1 match found");
    else if (count > 1)
        text = FillMessage(LanguageConstant("MatchesFound", "%d of %d matches found"),
            { QString::number(index + 1), QString::number(count) });
    if (page->FLeafview->Searching()) {
        // At least 1, so that a document without pages does not divide by zero. 30 of 120 pages
        // searched gives 25%. The matches found so far stand before the progress.
        const int total = std::max(1, page->FLeafview->PageCount());
        const QString progress = QObject::tr("Searching... %1%").arg(100 * page->FLeafview->SearchedPages() / total);
        text = text.isEmpty() ? progress : text + QStringLiteral("  ") + progress;
    }
    page->FPDFLabelSearchResult->setText(text);
    page->FPDFLabelSearchResult->update();
    // The find buttons depend on the matches, so they are refreshed with the text.
    ShowViewerBarStates(page);
}

// Only changes the drawing of the matches already found; no new search is started.
void TEditor::PDFHighlightAll()
{
    TsTabSheet* page = GetActivePage();
    if (page && page->FLeafview && page->FPDFSearchEdit)
        page->FLeafview->SetSearchHighlightAll(page->FSpeedButtonPDFHighlightAll->isChecked());
}

void TEditor::PDFSearchClose()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FLeafview)
        return;
    // Cleared before the result text is set, so that the label empties and the find buttons grey
    // out. The typed text stays in the box for the next time the bar is shown.
    page->FLeafview->ClearSearch();
    SetPDFSearchMatchesFound();
    if (page->FPDFSearchPanel)
        page->FPDFSearchPanel->hide();
}

// Shows the search bar and puts the caret in its box; it does not hide a bar that is already
// visible, which is left to PDFSearchClose. False means the active tab has no PDF search bar, so
// the caller can tell that nothing was done.
bool TEditor::TogglePDFSearch()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FPDFSearchPanel)
        return false;
    page->FPDFSearchPanel->show();
    if (page->FPDFSearchEdit && page->FPDFSearchEdit->isEnabled())
        page->FPDFSearchEdit->setFocus();
    SetButtonWidths(
        { page->FSpeedButtonPDFHighlightAll, page->FSpeedButtonPDFMatchCase, page->FSpeedButtonPDFWholeWords }, 80);
    return true;
}

// Moves to the next match and refreshes the label, as the number of the current match has changed.
// PDFFindPrevious does the same the other way.
void TEditor::PDFFindNext()
{
    if (TLeafview* view = GetLeafview()) {
        view->FindNext();
        SetPDFSearchMatchesFound();
    }
}

void TEditor::PDFFindPrevious()
{
    if (TLeafview* view = GetLeafview()) {
        view->FindPrevious();
        SetPDFSearchMatchesFound();
    }
}

void TEditor::PDFNextPage()
{
    if (TLeafview* view = GetLeafview()) {
        view->GotoNextPage();
        // Updates the page box at once; PDFViewScroll does the same for page changes that come
        // from the view itself.
        ShowPageNumber(GetActivePage());
    }
}

void TEditor::PDFPreviousPage()
{
    if (TLeafview* view = GetLeafview()) {
        view->GotoPreviousPage();
        ShowPageNumber(GetActivePage());
    }
}

// Turns the page in the view only; the page number and the search result are not affected, so
// nothing else is refreshed here.
void TEditor::PDFRotatePageClockwise()
{
    if (TLeafview* view = GetLeafview())
        view->RotatePageClockwise();
}

void TEditor::PDFRotatePageCounterClockwise()
{
    if (TLeafview* view = GetLeafview())
        view->RotatePageCounterClockwise();
}

// Zoom in enlarges the page and zoom out shrinks it; from a fit mode each jumps to a
// fixed percentage.
void TEditor::PDFZoomIn()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FLeafview || !page->FPDFComboBoxZoom)
        return;
    // Leaves the fit mode first, so that the percentage set at the end is not overridden by
    // fitting to the view's size.
    page->FLeafview->SetZoomMode(zmPercent);
    // With nothing selected the index is -1 and counts as entry 0, so the step starts from the top
    // of the list.
    const int entry = std::max(page->FPDFComboBoxZoom->currentIndex(), 0);
    // The signal is blocked because PDFZoomChange is called by hand below. The direct call also
    // applies the zoom when the entry stays the same, where the box would send no signal, and runs
    // only once when it changes.
    const QSignalBlocker block(page->FPDFComboBoxZoom);
    page->FPDFComboBoxZoom->setCurrentIndex(PDFZoomInEntry(entry));
    PDFZoomChange();
}

void TEditor::PDFZoomOut()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FLeafview || !page->FPDFComboBoxZoom)
        return;
    page->FLeafview->SetZoomMode(zmPercent);
    // The same steps as in PDFZoomIn, with PDFZoomOutEntry choosing the entry.
    const int entry = std::max(page->FPDFComboBoxZoom->currentIndex(), 0);
    const QSignalBlocker block(page->FPDFComboBoxZoom);
    page->FPDFComboBoxZoom->setCurrentIndex(PDFZoomOutEntry(entry));
    PDFZoomChange();
}

// Offers to save each changed PDF form before the program ends. Returns false as soon as one is
// not saved, which tells the caller to stay open; forms saved before that stay saved. Returns true
// when there was nothing to save or all went well.
bool TEditor::SaveChangedFormsBeforeExit()
{
    for (int i = 0; i < DocumentCount(); ++i) {
        TsTabSheet* page = Document(i);
        // Only PDF tabs that take part in saving and really have changes are asked about; the rest
        // are passed over.
        if (!page || !page->FLeafview || !page->FSaveChanges || !IsDocumentModified(page))
            continue;
        // The dialog comes unasked at exit: its title says what it is for and what Cancel does.
        const QString title = QStringLiteral(
            "Save the changed form \"%1\": no copy of it is kept at exit (Cancel keeps the program open)")
                                  .arg(page->BaseCaption());
        // Brings the form to the front, so the user sees which document the dialog is about.
        SetActivePage(page);
        QString name;
        if (!SaveTabSheet(page, false, QString(), name, title))
            return false;
    }
    return true;
}
