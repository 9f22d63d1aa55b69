/*
 * Shows a print preview with paging, zoom, print toggles and a print command. Actions change
 * either the preview or its print engine, and the preview reports page and scale changes back
 * through callbacks that refresh the status bar. The engine holds the state of the toggles;
 * UpdateActions copies it to the actions after each change. The form owns the printer and lends it
 * to the engine when printing, so the destructor has to take it back. PrintPreviewForm hands out
 * one shared form that deletes itself on closing.
 */
#include "app/printing/PrintPreviewForm.h"

#include "app/foundation/FormTranslation.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/forms/MessageFormat.h"
#include "inkory/addons/printing/InkoryPrint.h"
#include "inkory/addons/printing/InkoryPrintPreview.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSlider>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The same key serves reading and writing the stored size and position; changing it loses what
// users have saved.
const QString CSettingsName = QStringLiteral("PrintPreviewForm");
constexpr int CZoomStep = 25;

// A track bar that jumps to where it is clicked rather than by a page.
class TJumpingSlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override
    {
        // The value is set before the base class sees the press, so it handles the press with the
        // handle already moved. A click at x = 75 on a slider 150 wide picks about the middle of
        // the range.
        if (AEvent->button() == Qt::LeftButton && orientation() == Qt::Horizontal) {
            setValue(QStyle::sliderValueFromPosition(
                minimum(), maximum(), qRound(AEvent->position().x()), width(), invertedAppearance()));
            AEvent->accept();
        }
        QSlider::mousePressEvent(AEvent);
    }
};

// "Short|Long": the short part is the tool tip, the long one the status-bar text.
void SetHint(QAction* AAction, const QString& AHint)
{
    // Only the first bar splits the text, and without one the whole text serves as both. "First|Go
    // to first page" gives the tip "First" and the status text "Go to first page".
    const qsizetype bar = AHint.indexOf(u'|');
    AAction->setToolTip(bar < 0 ? AHint : AHint.left(bar));
    AAction->setStatusTip(bar < 0 ? AHint : AHint.mid(bar + 1));
}

QAction* MakeAction(QObject* AOwner, const char* AName, const QString& ACaption, const QString& AHint,
    const QKeySequence& AShortcut = {})
{
    auto* action = new QAction(ACaption, AOwner);
    action->setObjectName(QLatin1String(AName));
    action->setShortcut(AShortcut);
    SetHint(action, AHint);
    return action;
}

} // namespace

TPrintPreviewForm::TPrintPreviewForm(QWidget* AParent)
    : TMyForm(AParent)
    , FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(CSettingsName);
    setWindowTitle(QStringLiteral("Print Preview"));
    resize(869, 520);

    FPrintPreview = new TInkoryPrintPreview(this);
    FPrintPreview->setObjectName(QStringLiteral("PrintPreview"));
    FPrintPreview->SetBorderStyle(bsNone);
    FPrintPreview->SetColor(clBtnFace);
    // The callbacks are not connected yet, so this does not reach ScaleChanged, whose label and
    // slider do not exist at this point.
    FPrintPreview->SetScaleMode(pscPageWidth);

    // The order matters: the zoom menu is attached to ActionZoom, and the button bar uses both the
    // actions and that menu.
    CreateActions();
    CreateZoomMenu();
    CreateButtonBar();
    CreateStatusBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FClickrow);
    layout->addWidget(FPrintPreview, 1);
    layout->addWidget(StatusBar);

    // These come after CreateStatusBar because PreviewPage and ScaleChanged write to its labels
    // and slider.
    FPrintPreview->OnPreviewPage = [this](QObject*, int APage) { PreviewPage(APage); };
    FPrintPreview->OnScaleChange = [this](QObject*) { ScaleChanged(); };
    // Left click zooms in; any other button zooms out.
    FPrintPreview->OnMouseDown = [this](QObject*, Qt::MouseButton AButton) {
        if (AButton == Qt::LeftButton)
            ZoomIn();
        else
            ZoomOut();
    };

    // Kept as a callable member, so PrintWithDialog does not depend on how the question is asked.
    // It returns false on cancel and writes the page numbers only when a page range was chosen;
    // otherwise the caller's values stand.
    ExecPrintDialog = [this](QPrinter* APrinter, int APageCount, int& AFromPage, int& AToPage) {
        QPrintDialog dialog(APrinter, this);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
        dialog.setMinMax(1, APageCount);
        dialog.setFromTo(1, APageCount);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
            AFromPage = dialog.fromPage();
            AToPage = dialog.toPage();
        }
        return true;
    };

    ReadIniFile();
    // The ".override" pass runs second, over the texts the ".lng" pass has set.
    for (const QString& extension : { QStringLiteral(".lng"), QStringLiteral(".override") }) {
        UpdateLanguage(this, QString(), extension);
        UpdateActionsLanguage(this, extension, QString(), false);
    }
}

// The printer member is destroyed after this body, so the engine must let go of it here. The
// comparison leaves alone a printer that someone else has given the engine.
TPrintPreviewForm::~TPrintPreviewForm()
{
    // The engine may outlive the form: it must not keep printing on the form's printer.
    if (TInkoryPrint* engine = EditorPrint(); engine && engine->Printer() == FPrinter.get())
        engine->SetPrinter(nullptr);
}

TInkoryPrint* TPrintPreviewForm::EditorPrint() const
{
    return FPrintPreview->EditorPrint();
}

void TPrintPreviewForm::CreateActions()
{
    ActionFirst = MakeAction(this, "ActionFirst", QStringLiteral("First"), QStringLiteral("First|Go to first page"),
        QKeySequence(Qt::ALT | Qt::Key_F));
    ActionPrevious = MakeAction(this, "ActionPrevious", QStringLiteral("Previous"),
        QStringLiteral("Previous|Go to previous page"), QKeySequence(Qt::ALT | Qt::Key_P));
    ActionNext = MakeAction(this, "ActionNext", QStringLiteral("Next"), QStringLiteral("Next|Go to next page"),
        QKeySequence(Qt::ALT | Qt::Key_N));
    ActionLast = MakeAction(this, "ActionLast", QStringLiteral("Last"), QStringLiteral("Last|Go to last page"),
        QKeySequence(Qt::ALT | Qt::Key_L));
    ActionZoomIn = MakeAction(this, "ActionZoomIn", QStringLiteral("Zoom in"), QStringLiteral("Zoom in"));
    ActionZoomOut = MakeAction(this, "ActionZoomOut", QStringLiteral("Zoom out"), QStringLiteral("Zoom out"));
    ActionZoom = MakeAction(this, "ActionZoom", QStringLiteral("Zoom"), QStringLiteral("Zoom|Zoom In/Out"),
        QKeySequence(Qt::ALT | Qt::Key_Z));
    ActionLineNumbers
        = MakeAction(this, "ActionLineNumbers", QStringLiteral("Line numbers"), QStringLiteral("Toggle line numbers"));
    ActionWordWrap
        = MakeAction(this, "ActionWordWrap", QStringLiteral("Word wrap"), QStringLiteral("Toggle word wrap"));
    ActionColors = MakeAction(this, "ActionColors", QStringLiteral("Colors"), QStringLiteral("Toggle colors"));
    ActionHighlight
        = MakeAction(this, "ActionHighlight", QStringLiteral("Highlight"), QStringLiteral("Toggle highlight"));
    ActionPrint = MakeAction(this, "ActionPrint", QStringLiteral("Print"), QStringLiteral("Print|Print the file"),
        QKeySequence(Qt::CTRL | Qt::Key_P));
    ActionExit = MakeAction(this, "ActionExit", QStringLiteral("Exit"), QStringLiteral("Exit the print preview"));
    // Qt flips the check mark on a click by itself; the toggle methods then end in UpdateActions,
    // which sets it again from the engine.
    for (QAction* toggle : { ActionLineNumbers, ActionWordWrap, ActionColors, ActionHighlight })
        toggle->setCheckable(true);
    // A shortcut works only once its action is added to a widget. Adding them all to the form
    // makes them work wherever the focus is in its window.
    for (QAction* action : { ActionFirst, ActionPrevious, ActionNext, ActionLast, ActionZoomIn, ActionZoomOut,
             ActionZoom, ActionLineNumbers, ActionWordWrap, ActionColors, ActionHighlight, ActionPrint, ActionExit }) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }

    connect(ActionFirst, &QAction::triggered, this, [this] { FPrintPreview->FirstPage(); });
    connect(ActionPrevious, &QAction::triggered, this, [this] { FPrintPreview->PreviousPage(); });
    connect(ActionNext, &QAction::triggered, this, [this] { FPrintPreview->NextPage(); });
    connect(ActionLast, &QAction::triggered, this, [this] { FPrintPreview->LastPage(); });
    connect(ActionZoomIn, &QAction::triggered, this, [this] { ZoomIn(); });
    connect(ActionZoomOut, &QAction::triggered, this, [this] { ZoomOut(); });
    connect(ActionLineNumbers, &QAction::triggered, this, [this] { ToggleLineNumbers(); });
    connect(ActionWordWrap, &QAction::triggered, this, [this] { ToggleWordWrap(); });
    connect(ActionColors, &QAction::triggered, this, [this] { ToggleColors(); });
    connect(ActionHighlight, &QAction::triggered, this, [this] { ToggleHighlight(); });
    connect(ActionPrint, &QAction::triggered, this, [this] { PrintWithDialog(); });
    connect(ActionExit, &QAction::triggered, this, [this] { close(); });
}

void TPrintPreviewForm::CreateZoomMenu()
{
    PopupMenuZoom = new QMenu(this);
    PopupMenuZoom->setObjectName(QStringLiteral("PopupMenuZoom"));
    for (int percent : { 25, 50, 75, 100, 125, 150, 175, 200, 300, 400 }) {
        QAction* item = PopupMenuZoom->addAction(QStringLiteral("%1%").arg(percent));
        item->setData(percent);
        // The percent is captured by value, because the loop variable is gone when an item is
        // chosen.
        connect(item, &QAction::triggered, this, [this, percent] {
            if (percent < 0)
                FPrintPreview->SetScaleMode(pscPageWidth);
            else
                FPrintPreview->SetScalePercent(percent);
        });
    }
    ActionZoom->setMenu(PopupMenuZoom);
}

void TPrintPreviewForm::CreateButtonBar()
{
    FClickrow = new TClickrow(this);
    FClickrow->setObjectName(QStringLiteral("Clickrow"));
    FClickrow->SetOptions(opShowCaptions | opShowHints | opFormatCaptions);
    TClickrowCollection& items = FClickrow->Items();
    // The items are added between BeginUpdate and EndUpdate, which must stay paired.
    items.BeginUpdate();
    const auto button = [&items](QAction* AAction) {
        TClickrowCollectionItem* item = items.Add();
        item->SetAction(AAction);
        return item;
    };
    const auto divider = [&items] { items.Add()->SetStyle(TClickrowItemStyle::stDivider); };
    for (QAction* action : { ActionFirst, ActionPrevious, ActionNext, ActionLast })
        button(action);
    divider();
    button(ActionZoomIn);
    button(ActionZoomOut);
    TClickrowCollectionItem* zoom = button(ActionZoom);
    zoom->SetDropdownMenu(PopupMenuZoom);
    // A click on the button itself opens the same menu as its drop-down, at the pointer.
    zoom->OnClick = [this](QObject*) { PopupMenuZoom->popup(QCursor::pos()); };
    divider();
    for (QAction* toggle : { ActionLineNumbers, ActionWordWrap, ActionColors, ActionHighlight })
        button(toggle)->SetAllowAllUp(true);
    divider();
    button(ActionPrint);
    divider();
    button(ActionExit);
    items.EndUpdate();
    FClickrow->setFixedHeight(FClickrow->Scaled(40));
}

void TPrintPreviewForm::CreateStatusBar()
{
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusPage = new QLabel(StatusBar);
    StatusPage->setMinimumWidth(120);
    StatusZoom = new QLabel(StatusBar);
    StatusZoom->setFixedWidth(50);
    StatusZoom->setAlignment(Qt::AlignCenter);
    StatusHint = new QLabel(StatusBar);
    StatusHint->setMinimumWidth(400);
    StatusBar->addWidget(StatusPage);
    StatusBar->addWidget(StatusZoom);
    // The stretch of 1 gives the hint whatever width is left over.
    StatusBar->addWidget(StatusHint, 1);

    TrackBarZoom = new TJumpingSlider(Qt::Horizontal, StatusBar);
    TrackBarZoom->setObjectName(QStringLiteral("TrackBarZoom"));
    TrackBarZoom->setRange(TInkoryPrintPreview::MinScalePercent, TInkoryPrintPreview::MaxScalePercent);
    TrackBarZoom->setValue(100);
    TrackBarZoom->setTickPosition(QSlider::NoTicks);
    TrackBarZoom->setFixedWidth(150);
    // A permanent widget sits at the right end and is not covered by temporary messages.
    StatusBar->addPermanentWidget(TrackBarZoom);
    // Connected last, so setting the range and the first value above does not change the preview's
    // scale.
    connect(TrackBarZoom, &QSlider::valueChanged, this, [this](int AValue) { FPrintPreview->SetScalePercent(AValue); });
}

bool TPrintPreviewForm::event(QEvent* AEvent)
{
    // The hint of what the pointer is over goes into the status bar's last panel.
    if (AEvent->type() == QEvent::StatusTip) {
        // The tip is empty when the pointer leaves an item, which clears the panel. Returning true
        // marks the event as handled; all other events go to the base class.
        StatusHint->setText(static_cast<QStatusTipEvent*>(AEvent)->tip());
        return true;
    }
    return TMyForm::event(AEvent);
}

// Brings the actions in line with the preview and engine, so it must run after a change and not
// before. On page 1 of 3 only Next and Last are enabled; on page 1 of 1 none of the four is.
// Colors can be chosen only while highlighting is on.
void TPrintPreviewForm::UpdateActions()
{
    const int page = FPrintPreview->PageNumber();
    const int count = FPrintPreview->PageCount();
    ActionFirst->setEnabled(page > 1);
    ActionPrevious->setEnabled(page > 1);
    ActionNext->setEnabled(page < count);
    ActionLast->setEnabled(page < count);
    TInkoryPrint* engine = EditorPrint();
    ActionLineNumbers->setChecked(engine->LineNumbers());
    ActionWordWrap->setChecked(engine->Wrap());
    ActionColors->setChecked(engine->Colors());
    ActionHighlight->setChecked(engine->Highlight());
    ActionColors->setEnabled(engine->Highlight());
}

void TPrintPreviewForm::PreviewPage(int APageNumber)
{
    // The pattern comes from the language data, with an English text as fallback. Both numbers are
    // passed as strings, page first.
    const QString text = FormatMessageOrFallback(LanguageDataModule()->GetConstant(QStringLiteral("PreviewPage")),
        { QString::number(APageNumber), QString::number(FPrintPreview->PageCount()) },
        QStringLiteral(" Page: %d of %d"));
    StatusPage->setText(text);
    // The panel grows with the text but never goes below 120: a text 130 pixels wide gives 130 +
    // 16 = 146.
    StatusPage->setMinimumWidth(qMax(120, StatusPage->fontMetrics().horizontalAdvance(text) + 16));
    UpdateActions();
}

// Keeps label and slider in step with the preview, whichever control changed the scale.
void TPrintPreviewForm::ScaleChanged()
{
    const int percent = FPrintPreview->ScalePercent();
    StatusZoom->setText(QStringLiteral("%1%").arg(percent));
    if (TrackBarZoom->value() != percent) {
        // Without the blocker, setValue would emit valueChanged and send the percent back to the
        // preview as a new SetScalePercent.
        const QSignalBlocker blocker(TrackBarZoom);
        TrackBarZoom->setValue(percent);
    }
}

// From whole-page mode the first step goes to 100 percent; otherwise 25 is added, so 100 becomes
// 125. The focus returns to the preview so that its keys work again after a button click.
void TPrintPreviewForm::ZoomIn()
{
    FPrintPreview->SetScalePercent(
        FPrintPreview->ScaleMode() == pscWholePage ? 100 : FPrintPreview->ScalePercent() + CZoomStep);
    FPrintPreview->setFocus();
}

void TPrintPreviewForm::ZoomOut()
{
    FPrintPreview->SetScalePercent(FPrintPreview->ScalePercent() - CZoomStep);
    FPrintPreview->setFocus();
}

void TPrintPreviewForm::ToggleLineNumbers()
{
    TInkoryPrint* engine = EditorPrint();
    engine->SetLineNumbers(!engine->LineNumbers());
    // The margin setting follows the same flag, so the two are switched on and off together.
    engine->SetLineNumbersInMargin(engine->LineNumbers());
    FPrintPreview->viewport()->update();
    UpdateActions();
}

void TPrintPreviewForm::ToggleWordWrap()
{
    TInkoryPrint* engine = EditorPrint();
    engine->SetWrap(!engine->Wrap());
    // Wrapping changes how many rows the text takes and so perhaps the page count. The preview is
    // therefore updated, not just repainted, and UpdateActions follows to read the new count.
    FPrintPreview->UpdatePreview();
    UpdateActions();
}

void TPrintPreviewForm::ToggleColors()
{
    TInkoryPrint* engine = EditorPrint();
    engine->SetColors(!engine->Colors());
    FPrintPreview->viewport()->update();
    UpdateActions();
}

void TPrintPreviewForm::ToggleHighlight()
{
    TInkoryPrint* engine = EditorPrint();
    // Colors go off together with highlighting, while highlighting is still on. Switching
    // highlighting on again does not bring them back: from both on, two clicks leave highlighting
    // on and colors off.
    if (engine->Highlight() && engine->Colors())
        ToggleColors();
    engine->SetHighlight(!engine->Highlight());
    FPrintPreview->viewport()->update();
    UpdateActions();
}

// Prints nothing by itself: it points the form's printer at a PDF file, and a later print with
// that printer goes there.
void TPrintPreviewForm::PrintToPDF(const QString& AFileName)
{
    FPrinter->setOutputFormat(QPrinter::PdfFormat);
    FPrinter->setOutputFileName(AFileName);
}

void TPrintPreviewForm::PrintWithDialog()
{
    TInkoryPrint* engine = EditorPrint();
    const int count = FPrintPreview->PageCount();
    // These values go to the engine unchanged unless the user picks a range; choosing pages 2 to 4
    // ends in Print(2, 4).
    int from = 1;
    int to = -1;
    if (!ExecPrintDialog(FPrinter.get(), count, from, to))
        return;
    // The engine prints each copy itself (collated), so the printer makes one.
    engine->SetCopies(FPrinter->copyCount());
    // The count has to be read before it is reset. With 3 copies the engine gets 3 and the printer
    // 1; leaving both at 3 would ask for 9.
    FPrinter->setCopyCount(1);
    engine->SetSelectedOnly(false);
    engine->SetPrinter(FPrinter.get());
    engine->Print(from, to);
    // The engine now works with this printer, so the preview is updated to match it.
    FPrintPreview->UpdatePreview();
}

void TPrintPreviewForm::showEvent(QShowEvent* AEvent)
{
    TMyForm::showEvent(AEvent);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. The page, scale and title must not be set up again then.
    if (AEvent->spontaneous())
        return;
    TInkoryPrint* engine = EditorPrint();
    FPrintPreview->FirstPage();
    FPrintPreview->UpdatePreview();
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // Without a default printer the action keeps the general hint from its creation.
    if (!printer.isNull()) {
        const QString name = printer.printerName();
        // The name is passed twice because the pattern uses it in both halves, the tool tip and
        // the status text.
        SetHint(ActionPrint,
            FormatMessageOrFallback(LanguageDataModule()->GetConstant(QStringLiteral("PreviewPrintFile")),
                { name, name }, QStringLiteral("Print (%s)|Print the file on %s")));
    }
    // This replaces the page-width mode set in the constructor: each time the form is shown by the
    // program, it starts at 100 percent.
    FPrintPreview->SetScalePercent(100);
    UpdateActions();
    // The ending is checked so that showing the form again does not add the same title twice.
    if (!engine->Title().isEmpty() && !windowTitle().endsWith(QStringLiteral(" - ") + engine->Title()))
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + engine->Title());
    FPrintPreview->setFocus();
}

void TPrintPreviewForm::closeEvent(QCloseEvent* AEvent)
{
    // Stored on closing, because the shared form is deleted afterwards and the next one reads
    // these values.
    WriteIniFile();
    TMyForm::closeEvent(AEvent);
}

void TPrintPreviewForm::ReadIniFile()
{
    // The size passed in is the one the constructor has set, so this must come after its resize.
    resize(ReadDialogSize(CSettingsName, size()));
    SetFormPosition(this, ReadDialogPosition(CSettingsName));
}

void TPrintPreviewForm::WriteIniFile()
{
    // A maximised or minimised window keeps the normal size stored before.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    WriteDialogSize(CSettingsName, size());
    WriteDialogPosition(CSettingsName, pos());
}

TPrintPreviewForm* PrintPreviewForm()
{
    // QPointer becomes null when the closed form is deleted, and the next call then builds a new
    // one. Callers should not keep the returned pointer beyond the form's closing.
    static QPointer<TPrintPreviewForm> form;
    if (!form) {
        form = new TPrintPreviewForm(ApplicationMainForm());
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    return form;
}
