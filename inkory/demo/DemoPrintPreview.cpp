/*
 * Shows a print preview of a private copy of the editor's content and prints it on request. The
 * constructor fills the copy, hands it to the print engine inside the preview widget, and builds a
 * tool bar whose actions change the engine or the widget. Changes to the engine show only after
 * UpdatePreview, so each such action calls it. The widget reports page and scale changes through
 * callbacks that end in ShowPage, which writes the status line. Print lends the dialog's own
 * printer to the engine for one run and then takes it back.
 */
#include "inkory/demo/DemoPrintPreview.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/printing/InkoryPrint.h"
#include "inkory/addons/printing/InkoryPrintPreview.h"
#include "inkory/addons/printing/InkoryPrintSection.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/runtime/Exception.h"

#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

TDemoPrintPreview::TDemoPrintPreview(
    TCustomInkory* AEditor, const QString& ADefinition, const QString& ATitle, QWidget* AParent)
    : QDialog(AParent)
    , FPreview(new TInkoryPrintPreview(this))
    , FStatus(new QLabel(this))
    , FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(QStringLiteral("Print Preview - %1").arg(ATitle));
    resize(900, 700);

    // The engine prints a copy of its own, as the text may change while the preview is up.
    auto* copy = new TInkory;
    // Settings come first, then the definition, and the text last, so the text arrives in a
    // control that is already set up.
    copy->Assign(AEditor);
    if (!ADefinition.isEmpty()) {
        try {
            copy->Highlighter()->LoadFromFile(ADefinition);
        } catch (const Exception&) {
            // Printed without highlighting; the main window has said so already.
        }
    }
    copy->SetText(AEditor->Text());
    TInkoryPrint* engine = FPreview->EditorPrint();
    engine->SetEditor(copy);
    engine->SetTitle(ATitle);
    engine->Header()->Add(QStringLiteral("$TITLE$"), nullptr, taLeftJustify, 1);
    engine->Header()->Add(QStringLiteral("$DATE$ $TIME$"), nullptr, taRightJustify, 1);
    engine->Footer()->Add(QStringLiteral("Page $PAGENUM$ of $PAGECOUNT$"), nullptr, taRightJustify, 1);
    engine->SetColors(true);

    auto* bar = new QToolBar(this);
    // Returns the action so that the caller can make it checkable, as Word wrap and Line numbers
    // do.
    const auto add = [this, bar](const QString& AText, const QKeySequence& AKey, std::function<void()> ARun) {
        QAction* action = bar->addAction(AText);
        action->setShortcut(AKey);
        connect(action, &QAction::triggered, this, std::move(ARun));
        return action;
    };
    add(QStringLiteral("First"), QKeySequence(Qt::ALT | Qt::Key_F), [this] { FPreview->FirstPage(); });
    add(QStringLiteral("Previous"), QKeySequence(Qt::ALT | Qt::Key_P), [this] { FPreview->PreviousPage(); });
    add(QStringLiteral("Next"), QKeySequence(Qt::ALT | Qt::Key_N), [this] { FPreview->NextPage(); });
    add(QStringLiteral("Last"), QKeySequence(Qt::ALT | Qt::Key_L), [this] { FPreview->LastPage(); });
    bar->addSeparator();
    // Zooming goes in steps of 25 percentage points from the present scale, so 100 becomes 125.
    add(QStringLiteral("Zoom in"), QKeySequence::ZoomIn,
        [this] { FPreview->SetScalePercent(FPreview->ScalePercent() + 25); });
    add(QStringLiteral("Zoom out"), QKeySequence::ZoomOut,
        [this] { FPreview->SetScalePercent(FPreview->ScalePercent() - 25); });
    add(QStringLiteral("Whole page"), {}, [this] { FPreview->SetScaleMode(pscWholePage); });
    add(QStringLiteral("Page width"), {}, [this] { FPreview->SetScaleMode(pscPageWidth); });
    bar->addSeparator();
    // The handler flips the engine's value and does not read the check mark, so the two agree only
    // if they start out equal.
    QAction* wrap = add(QStringLiteral("Word wrap"), {}, [this, engine] {
        engine->SetWrap(!engine->Wrap());
        FPreview->UpdatePreview();
    });
    wrap->setCheckable(true);
    // Brings the mark in line with the engine. setChecked does not emit triggered, so the handler
    // above does not run here.
    wrap->setChecked(engine->Wrap());
    QAction* numbers = add(QStringLiteral("Line numbers"), {}, [this, engine] {
        engine->SetLineNumbers(!engine->LineNumbers());
        FPreview->UpdatePreview();
    });
    numbers->setCheckable(true);
    bar->addSeparator();
    add(QStringLiteral("Print..."), QKeySequence::Print, [this] { Print(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(FPreview, 1);
    layout->addWidget(FStatus);
    // Both callbacks are in place before the first scale mode and the first update, so whatever
    // these report already reaches the status line.
    FPreview->OnPreviewPage = [this](QObject*, int APage) { ShowPage(APage); };
    FPreview->OnScaleChange = [this](QObject*) { ShowPage(FPreview->PageNumber()); };
    FPreview->SetScaleMode(pscPageWidth);
    FPreview->UpdatePreview();
    FPreview->setFocus();
}

// Defined here because the header only declares QPrinter, and unique_ptr needs the complete type
// to delete it.
TDemoPrintPreview::~TDemoPrintPreview() = default;

void TDemoPrintPreview::ShowPage(int APage)
{
    QString text = QStringLiteral(" Page: %1 of %2").arg(APage).arg(FPreview->PageCount());
    // The percentage is added only for a scale set by number, for example " Page: 2 of 5   125%";
    // in the other modes just the page is shown.
    if (FPreview->ScaleMode() == pscUserScaled)
        text += QStringLiteral("   %1%").arg(FPreview->ScalePercent());
    FStatus->setText(text);
}

void TDemoPrintPreview::Print()
{
    TInkoryPrint* engine = FPreview->EditorPrint();
    // The dialog writes its choices into FPrinter, which lives as long as the preview, so they are
    // offered again at the next print. Cancelling returns before the engine is touched.
    QPrintDialog dialog(FPrinter.get(), this);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, FPreview->PageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The engine takes over the number of copies and the printer goes back to 1. If both kept a
    // choice of 3, the copies could multiply to 9.
    engine->SetCopies(FPrinter->copyCount());
    FPrinter->setCopyCount(1);
    engine->SetPrinter(FPrinter.get());
    if (dialog.printRange() == QAbstractPrintDialog::PageRange)
        engine->Print(dialog.fromPage(), dialog.toPage());
    else
        engine->Print(1, -1);
    // The engine holds a plain pointer while FPrinter stays the owner. The preview is then rebuilt
    // without the printer.
    engine->SetPrinter(nullptr);
    FPreview->UpdatePreview();
}
