/*
 * Keeps the Markdown, RTF and SVG preview panels of a tab in step with its editor's text. For each
 * kind, Show creates or removes the panel and places it, and the Set...PreviewText method reveals
 * it and passes a render to SchedulePreview. That either delays the render with a timer, when the
 * text is large and in view, or hands it to the panel's TWaitingPreview, which runs it at once or
 * keeps it until the panel can be seen. The Update methods skip all this and render directly. The
 * helper and the timer are children of the panel, so removing the panel also drops a render still
 * owed.
 */
#include "app/documents/Editor.h"

#include "app/documents/MarkdownConverter.h"
#include "app/documents/MarkdownPreview.h"
#include "app/documents/MarkdownPreviewStyle.h"
#include "app/documents/RTFPreview.h"
#include "app/documents/SVGPreview.h"
#include "app/documents/TabSheet.h"
#include "app/documents/TabSheetBody.h"
#include "app/documents/URLImageCache.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/ColorText.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/Font.h"

#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <utility>

namespace {

// Longer texts are rendered after a pause in typing rather than on every key.
constexpr int LargePreviewText = 100000; // characters
// Counted from the latest request, because each new one restarts the timer.
constexpr int PreviewPause = 400; // ms

// Converts a width given for 96 dpi to the widget's screen: 200 at 144 dpi gives 200 * 144 / 96 =
// 300. Multiplying before the integer division loses only the final fraction.
int Scaled(QWidget* AWidget, int AValue)
{
    return AWidget ? AValue * AWidget->logicalDpiX() / 96 : AValue;
}

// Gives the form "#RRGGBB"; any alpha in the colour is dropped.
QString HtmlColor(const QColor& AColor)
{
    return AColor.name(QColor::HexRgb).toUpper();
}

QColor EditorColor(TColor AColor)
{
    return TColorToQColor(ColorToRGB(AColor));
}

// Whether the user can see APanel: its page is the current one of its stack and the stack
// is not frozen (a batch open freezes it and makes each page current in turn).
bool OnScreen(QWidget* APanel)
{
    // isVisibleTo leaves the window itself out of the test, so the current page counts as on
    // screen even before the window is shown. Disabled updates are inherited from parents, so a
    // frozen page stack makes this false for the panels inside it.
    return APanel->isVisibleTo(APanel->window()) && APanel->updatesEnabled();
}

// A preview's render; AAhead: out of sight, in the background where the preview can.
using TRender = std::function<void(bool AAhead)>;

// The render a preview still owes, kept until its page is shown. Rendering a preview the
// user never looks at (a background page, or every page of a batch open) is what made
// opening many documents slow, so the render waits for the page instead.
class TWaitingPreview : public QObject {
public:
    explicit TWaitingPreview(QWidget* APanel)
        : QObject(APanel)
        , FPanel(APanel)
    {
        setObjectName(QStringLiteral("WaitingPreview"));
        // Qt sends Show to the panel also when a parent becomes visible, so switching to its page
        // is enough to bring eventFilter into play.
        APanel->installEventFilter(this);
    }

    static TWaitingPreview* Of(QWidget* APanel)
    {
        // The name must match the one set in the constructor. The class declares no meta-object of
        // its own, so the name is what tells the helper from the panel's other children.
        auto* waiting
            = APanel->findChild<TWaitingPreview*>(QStringLiteral("WaitingPreview"), Qt::FindDirectChildrenOnly);
        return waiting ? waiting : new TWaitingPreview(APanel);
    }

    // Renders now when the panel can be seen, else keeps ARender for when it can.
    void RenderOrWait(const TRender& ARender)
    {
        // An older render is dropped first, so that it cannot run later and put back an outdated
        // preview.
        FRender = nullptr;
        if (OnScreen(FPanel))
            ARender(false);
        else
            FRender = ARender;
    }

    void RenderIfOnScreen()
    {
        // The field is emptied before the call, so a Show event arriving during the render finds
        // nothing owed and does not start it again.
        if (FRender && OnScreen(FPanel))
            std::exchange(FRender, nullptr)(false);
    }

    // Out of sight: the render owed is started in the background, ready for the first show.
    void RenderAhead()
    {
        // Once started here, the render is no longer owed, and the first show of the panel does
        // not repeat it.
        if (FRender)
            std::exchange(FRender, nullptr)(true);
    }

    void Forget() { FRender = nullptr; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // A Show that comes while updates are off renders nothing and leaves the render owed;
        // RenderWaitingPreviews can run it afterwards.
        if (AWatched == FPanel && AEvent->type() == QEvent::Show)
            RenderIfOnScreen();
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    QWidget* FPanel;
    TRender FRender;
};

// Runs ARender now, or after a pause when the document is large; a newer request
// replaces one still waiting. Either way it runs only once the panel can be seen.
void SchedulePreview(QWidget* APanel, TInkory* AEditor, const TRender& ARender)
{
    // Null until this panel has had a large text on screen, since the timer is made only then.
    auto* timer = APanel->findChild<QTimer*>(QStringLiteral("PreviewPause"));
    TWaitingPreview* waiting = TWaitingPreview::Of(APanel);
    // Off screen first: the size check joins the whole text.
    if (!OnScreen(APanel) || AEditor->Text().size() < LargePreviewText) {
        // A delayed render from an earlier, larger text would otherwise fire after this newer one.
        if (timer)
            timer->stop();
        waiting->RenderOrWait(ARender);
        return;
    }
    // From here the timer holds the request. A render left from before would otherwise run at the
    // next Show, ahead of the pause and with an older request.
    waiting->Forget();
    if (!timer) {
        timer = new QTimer(APanel);
        timer->setObjectName(QStringLiteral("PreviewPause"));
        timer->setSingleShot(true);
        timer->setInterval(PreviewPause);
    }
    // Each request adds its own connection below, so the previous one has to go, or every earlier
    // render would run again at the timeout.
    QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    // The panel may have been hidden during the pause, so visibility is tested again at the
    // timeout instead of rendering directly.
    QObject::connect(timer, &QTimer::timeout, APanel, [waiting, ARender] { waiting->RenderOrWait(ARender); });
    timer->start();
}

// Unlike TWaitingPreview::Of, this creates nothing: a null panel, or one that was never scheduled,
// gives null.
TWaitingPreview* WaitingOf(QWidget* APanel)
{
    return APanel ? APanel->findChild<TWaitingPreview*>(QStringLiteral("WaitingPreview"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void RenderWaiting(QWidget* APanel)
{
    if (TWaitingPreview* waiting = WaitingOf(APanel))
        waiting->RenderIfOnScreen();
}

// A hidden panel becomes visible; the tab itself is neither shown nor activated.
void RevealPanel(QWidget* APanel)
{
    // isHidden tells whether the panel itself was hidden, not whether it can be seen. On a
    // background page, show() therefore only marks it to appear together with its page.
    if (APanel->isHidden())
        APanel->show();
}

// An automatic width is a share of the page without the splitter: a page of 1206 with a splitter
// of 6 gives 600 for a divisor of 2 and 300 for 4. The floor of 30 covers pages that are very
// narrow or not laid out yet. A fixed width is scaled to the screen instead.
int PanelWidth(TsTabSheet* ATabSheet, bool AAutoSize, int ADivisor, int AWidth)
{
    const int splitter = OptionsContainer()->SplitterSize();
    if (AAutoSize)
        return qMax(30, (ATabSheet->width() - splitter) / ADivisor);
    return Scaled(ATabSheet, AWidth);
}

// Colours and fonts are read anew on each render, from the editor's theme or from the options, so
// a changed setting shows at the next render.
void RenderMarkdown(TsTabSheet* ATabSheet, bool AInBackground = false)
{
    TMarkdownPreview* viewer = ATabSheet->FMarkdownPreviewPanel;
    TInkory* editor = ATabSheet->FEditor;
    if (!viewer || !editor)
        return;
    const TOptionsContainer* o = OptionsContainer();
    const QPalette palette = viewer->palette();
    QColor background, foreground, link, codeBlock, heading, line, tableBorder;
    QFont font = viewer->font();
    QString codeFont;
    if (o->MarkdownPreviewUseEditorColorTheme()) {
        const TInkoryColors* c = editor->Colors();
        background = EditorColor(c->EditorBackground());
        foreground = EditorColor(c->EditorForeground());
        link = EditorColor(c->EditorWebLinkForeground());
        codeBlock = EditorColor(c->SelectionBackground());
        heading = EditorColor(c->EditorMethodForeground());
        // The theme supplies one colour for both; the options below have one for each.
        line = tableBorder = EditorColor(c->LeftMarginLineNumberLine());
        font = editor->Fonts()->Text()->Font();
        codeFont = editor->Fonts()->CodeFoldingHint()->Name();
    } else {
        background = ColorTextToQColor(o->MarkdownPreviewBackgroundColor(), palette);
        foreground = ColorTextToQColor(o->MarkdownPreviewForegroundColor(), palette);
        link = ColorTextToQColor(o->MarkdownPreviewLinkColor(), palette);
        codeBlock = ColorTextToQColor(o->MarkdownPreviewCodeBlock(), palette);
        heading = ColorTextToQColor(o->MarkdownPreviewHeading(), palette);
        line = ColorTextToQColor(o->MarkdownPreviewLine(), palette);
        tableBorder = ColorTextToQColor(o->MarkdownPreviewTableBorder(), palette);
        font.setFamilies({ o->MarkdownPreviewFontName() });
        // A size of zero or less keeps the size of the viewer's present font.
        if (o->MarkdownPreviewFontSize() > 0)
            font.setPointSize(o->MarkdownPreviewFontSize());
        codeFont = o->MarkdownPreviewCodeBlockFontName();
    }
    QPalette colours = palette;
    // An invalid colour leaves the viewer's present palette entry as it is.
    if (background.isValid())
        colours.setColor(QPalette::Base, background);
    if (foreground.isValid())
        colours.setColor(QPalette::Text, foreground);
    if (link.isValid()) {
        colours.setColor(QPalette::Link, link);
        // The theme branch has no colour of its own for visited links, so they look like the
        // others.
        colours.setColor(QPalette::LinkVisited,
            o->MarkdownPreviewUseEditorColorTheme() ? link
                                                    : ColorTextToQColor(o->MarkdownPreviewVisitedLinkColor(), palette));
    }
    viewer->setPalette(colours);
    viewer->setFont(font);
    viewer->SetDefaultStyleSheet(
        codeFont.isEmpty() ? QString() : QStringLiteral("pre, code { font-family: \"%1\"; }").arg(codeFont));
    // The style takes colours as text, so an invalid one is replaced by black.
    auto valid = [](const QColor& AColor) { return HtmlColor(AColor.isValid() ? AColor : QColor(Qt::black)); };
    // A document without a file name has no folder, and an empty one is passed.
    const QString folder
        = editor->FullFilename().isEmpty() ? QString() : QFileInfo(editor->FullFilename()).absolutePath();
    viewer->SetDocumentFolder(folder);
    viewer->SetShowURLImages(o->MarkdownPreviewShowURLImages());
    // The text goes last, after the palette, fonts, folder and image setting it is to be rendered
    // with.
    viewer->SetPreviewMarkdown(
        GetMarkdownPreviewStyle(valid(codeBlock), valid(heading), valid(line), valid(tableBorder)), editor->Text(),
        o->MarkdownPreviewDialect(), AInBackground);
}

void RenderRTF(TsTabSheet* ATabSheet)
{
    if (ATabSheet->FRTFPreviewPanel && ATabSheet->FEditor)
        ATabSheet->FRTFPreviewPanel->SetSource(ATabSheet->FEditor->Text());
}

void RenderSVG(TsTabSheet* ATabSheet)
{
    if (ATabSheet->FSVGPreviewPanel && ATabSheet->FEditor)
        ATabSheet->FSVGPreviewPanel->SetSvgText(ATabSheet->FEditor->Text()); // a malformed text clears it
}

template <typename TPanel> void RemovePanel(TsTabSheet* ATabSheet, TPanel* TsTabSheet::*APanel)
{
    // The page's field is cleared before the panel is touched, so code that runs while the panel
    // is hidden and detached already finds no preview on the page.
    if (TPanel* panel = std::exchange(ATabSheet->*APanel, nullptr)) {
        panel->hide();
        panel->setParent(nullptr);
        // Deletes the panel at the end of this block, once it no longer has a parent.
        std::unique_ptr<TPanel> owned(panel);
    }
}

} // namespace

// Created on first use and handed to each Markdown preview, so that all of them share one cache.
TURLImageCache* TEditor::MarkdownURLList()
{
    if (!FMarkdownURLList)
        FMarkdownURLList = new TURLImageCache(FPageControl);
    return FMarkdownURLList;
}

// For panels whose Show event came while their page was frozen. Missing panels, and those still
// out of sight, are passed over.
void TEditor::RenderWaitingPreviews(TsTabSheet* ATabSheet)
{
    if (!ATabSheet)
        return;
    RenderWaiting(ATabSheet->FMarkdownPreviewPanel);
    RenderWaiting(ATabSheet->FRTFPreviewPanel);
    RenderWaiting(ATabSheet->FSVGPreviewPanel);
}

// Only Markdown has such a method: the RTF and SVG renders ignore the flag that asks for
// background work. PreparePage calls it after laying out the page, when the panel has its width.
void TEditor::RenderMarkdownPreviewAhead(TsTabSheet* ATabSheet)
{
    if (TWaitingPreview* waiting = ATabSheet ? WaitingOf(ATabSheet->FMarkdownPreviewPanel) : nullptr)
        waiting->RenderAhead();
}

void TEditor::ShowPreviews(TsTabSheet* ATabSheet, bool ARefreshText)
{
    if (!ATabSheet || !ATabSheet->FEditor)
        return;
    // The panels are settled first, without text; the texts are then set for this very page, which
    // need not be the active one.
    ShowMarkdownPreview(ATabSheet, HasMarkdownPreview(ATabSheet), false);
    ShowRTFPreview(ATabSheet, HasRTFPreview(ATabSheet), false);
    ShowSVGPreview(ATabSheet, HasSVGPreview(ATabSheet), false);
    if (ARefreshText) {
        SetMarkdownPreviewText(ATabSheet);
        SetRTFPreviewText(ATabSheet);
        SetSVGPreviewText(ATabSheet);
    }
}

// Markdown

void TEditor::CreateMarkdownPreview(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || ATabSheet->FMarkdownPreviewPanel)
        return;
    auto* viewer = new TMarkdownPreview(ATabSheet->PanelContent());
    // Stays hidden until SetMarkdownPreviewText reveals it.
    viewer->hide();
    viewer->SetImageCache(MarkdownURLList());
    viewer->ConfirmLink = [viewer](const QUrl& AUrl) {
        // No is the default button, so pressing Enter does not open the link.
        return QMessageBox::question(viewer, QString(), QStringLiteral("Open \"%1\"?").arg(AUrl.toDisplayString()),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    ATabSheet->FMarkdownPreviewPanel = viewer;
    const TOptionsContainer* o = OptionsContainer();
    PlaceSidePanel(ATabSheet, viewer, o->MarkdownPreviewAlign() != 0,
        PanelWidth(ATabSheet, o->MarkdownPreviewAutoSize(), 2, o->MarkdownPreviewWidth()), o->SplitterSize());
}

void TEditor::AlignMarkdownPreview(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || !ATabSheet->FMarkdownPreviewPanel)
        return;
    const TOptionsContainer* o = OptionsContainer();
    ATabSheet->FMarkdownPreviewPanel->setFrameShape(
        o->HighlightActiveTabFiles() ? QFrame::NoFrame : QFrame::StyledPanel);
    PlaceSidePanel(ATabSheet, ATabSheet->FMarkdownPreviewPanel, o->MarkdownPreviewAlign() != 0,
        PanelWidth(ATabSheet, o->MarkdownPreviewAutoSize(), 2, o->MarkdownPreviewWidth()), o->SplitterSize());
}

// Renders at once, whether or not the panel can be seen, and without the pause for large texts.
void TEditor::UpdateMarkdownPreview(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || !ATabSheet->FEditor || !ATabSheet->FMarkdownPreviewPanel)
        return;
    try {
        RenderMarkdown(ATabSheet);
    } catch (const Exception& AError) {
        ShowError(AError.Message()); // the preview keeps what it showed
    }
}

void TEditor::RemoveMarkdownPreview(TsTabSheet* ATabSheet)
{
    if (ATabSheet)
        RemovePanel(ATabSheet, &TsTabSheet::FMarkdownPreviewPanel);
}

void TEditor::ShowMarkdownPreview(TsTabSheet* ATabSheet, bool AShow, bool ARefreshText)
{
    if (!ATabSheet || !ATabSheet->FEditor)
        return;
    if (!AShow) {
        RemoveMarkdownPreview(ATabSheet);
        return;
    }
    CreateMarkdownPreview(ATabSheet);
    // Creating does nothing when the panel exists, so this step is what applies changed alignment,
    // width and frame options to it.
    AlignMarkdownPreview(ATabSheet);
    if (ARefreshText)
        SetMarkdownPreviewText(nullptr);
}

void TEditor::SetMarkdownPreviewText(TsTabSheet* ATabSheet)
{
    // Null stands for the active page.
    TsTabSheet* page = ATabSheet ? ATabSheet : GetActivePage();
    if (!page || !page->FEditor || !page->FMarkdownPreviewPanel || !OptionsContainer()->MarkdownPreviewVisible())
        return;
    RevealPanel(page->FMarkdownPreviewPanel);
    // The width is fitted when the render runs, not when it is requested, since the page may be
    // resized or first laid out in between.
    SchedulePreview(page->FMarkdownPreviewPanel, page->FEditor, [page](bool AAhead) {
        FitAutoSizedPreview(page); // for the page as shown now; later layouts follow by themselves
        RenderMarkdown(page, AAhead);
    });
}

// RTF

void TEditor::CreateRTFPreview(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || ATabSheet->FRTFPreviewPanel)
        return;
    auto* viewer = new TRTFPreview(ATabSheet->PanelContent());
    viewer->hide();
    ATabSheet->FRTFPreviewPanel = viewer;
    const TOptionsContainer* o = OptionsContainer();
    PlaceSidePanel(ATabSheet, viewer, o->RTFPreviewAlign() != 0,
        PanelWidth(ATabSheet, o->RTFPreviewAutoSize(), 2, o->RTFPreviewWidth()), o->SplitterSize());
}

void TEditor::AlignRTFPreview(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || !ATabSheet->FRTFPreviewPanel)
        return;
    const TOptionsContainer* o = OptionsContainer();
    ATabSheet->FRTFPreviewPanel->setFrameShape(o->HighlightActiveTabFiles() ? QFrame::NoFrame : QFrame::StyledPanel);
    PlaceSidePanel(ATabSheet, ATabSheet->FRTFPreviewPanel, o->RTFPreviewAlign() != 0,
        PanelWidth(ATabSheet, o->RTFPreviewAutoSize(), 2, o->RTFPreviewWidth()), o->SplitterSize());
}

// Like UpdateMarkdownPreview, renders directly, without waiting for the panel to be seen.
void TEditor::UpdateRTFPreview(TsTabSheet* ATabSheet)
{
    if (ATabSheet)
        RenderRTF(ATabSheet);
}

void TEditor::RemoveRTFPreview(TsTabSheet* ATabSheet)
{
    if (ATabSheet)
        RemovePanel(ATabSheet, &TsTabSheet::FRTFPreviewPanel);
}

void TEditor::ShowRTFPreview(TsTabSheet* ATabSheet, bool AShow, bool ARefreshText)
{
    if (!ATabSheet || !ATabSheet->FEditor)
        return;
    if (!AShow) {
        RemoveRTFPreview(ATabSheet);
        return;
    }
    CreateRTFPreview(ATabSheet);
    AlignRTFPreview(ATabSheet);
    if (ARefreshText)
        SetRTFPreviewText(nullptr);
}

void TEditor::SetRTFPreviewText(TsTabSheet* ATabSheet)
{
    TsTabSheet* page = ATabSheet ? ATabSheet : GetActivePage();
    if (!page || !page->FEditor || !page->FRTFPreviewPanel || !OptionsContainer()->RTFPreviewVisible())
        return;
    RevealPanel(page->FRTFPreviewPanel);
    // The flag is ignored: this render has no background form.
    SchedulePreview(page->FRTFPreviewPanel, page->FEditor, [page](bool) {
        FitAutoSizedPreview(page); // for the page as shown now; later layouts follow by themselves
        RenderRTF(page);
    });
}

// SVG

void TEditor::CreateSVGPreview(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || ATabSheet->FSVGPreviewPanel)
        return;
    auto* viewer = new TSVGPreview(ATabSheet->PanelContent());
    viewer->hide();
    ATabSheet->FSVGPreviewPanel = viewer;
    const TOptionsContainer* o = OptionsContainer();
    // The divisor of 4 gives an automatic width of a quarter of the page, where Markdown and RTF
    // take half.
    PlaceSidePanel(ATabSheet, viewer, o->SVGPreviewAlign() != 0,
        PanelWidth(ATabSheet, o->SVGPreviewAutoSize(), 4, o->SVGPreviewWidth()), o->SplitterSize());
}

void TEditor::AlignSVGPreview(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || !ATabSheet->FSVGPreviewPanel)
        return;
    const TOptionsContainer* o = OptionsContainer();
    // With the fixed colour switched off, an invalid colour is passed, which also replaces one set
    // earlier.
    ATabSheet->FSVGPreviewPanel->SetFixedColor(
        o->SVGPreviewUseFixedColor() ? ColorTextToQColor(o->SVGPreviewFixedColor(), ATabSheet->palette()) : QColor());
    PlaceSidePanel(ATabSheet, ATabSheet->FSVGPreviewPanel, o->SVGPreviewAlign() != 0,
        PanelWidth(ATabSheet, o->SVGPreviewAutoSize(), 4, o->SVGPreviewWidth()), o->SplitterSize());
}

void TEditor::UpdateSVGPreview(TsTabSheet* ATabSheet)
{
    if (ATabSheet)
        RenderSVG(ATabSheet);
}

void TEditor::RemoveSVGPreview(TsTabSheet* ATabSheet)
{
    if (ATabSheet)
        RemovePanel(ATabSheet, &TsTabSheet::FSVGPreviewPanel);
}

void TEditor::ShowSVGPreview(TsTabSheet* ATabSheet, bool AShow, bool ARefreshText)
{
    if (!ATabSheet || !ATabSheet->FEditor)
        return;
    if (!AShow) {
        RemoveSVGPreview(ATabSheet);
        return;
    }
    // The order matters: aligning returns early when there is no panel yet.
    CreateSVGPreview(ATabSheet);
    AlignSVGPreview(ATabSheet);
    if (ARefreshText)
        SetSVGPreviewText(nullptr);
}

void TEditor::SetSVGPreviewText(TsTabSheet* ATabSheet)
{
    TsTabSheet* page = ATabSheet ? ATabSheet : GetActivePage();
    if (!page || !page->FEditor || !page->FSVGPreviewPanel || !OptionsContainer()->SVGPreviewVisible())
        return;
    RevealPanel(page->FSVGPreviewPanel);
    // Runs at once, after the pause or at the first show, and reads the editor's text only then,
    // so a late render shows the current text.
    SchedulePreview(page->FSVGPreviewPanel, page->FEditor, [page](bool) {
        FitAutoSizedPreview(page); // for the page as shown now; later layouts follow by themselves
        RenderSVG(page);
    });
}
