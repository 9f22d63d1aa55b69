// The building blocks in one window. Start with a language name to translate the dialog
// from Languages/<name>.lng, e.g. "scrivelle-foundation-demo Deutsch".
#include "app/foundation/FormTranslation.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/controls/MyEdit.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/controls/MyProgressBar.h"
#include "app/foundation/forms/BaseDialog.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/forms/MyForm.h"
#include "app/foundation/images/DataModuleImages.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Asks for a line number. The edit is a public member so that the caller can read it after exec()
// returns, while the dialog object still exists.
class TGoToLineDialog : public TBaseDialog {
public:
    explicit TGoToLineDialog(QWidget* AParent)
        : TBaseDialog(AParent)
    {
        setObjectName(QStringLiteral("GoToLineDialog"));
        setWindowTitle(QStringLiteral("Go to Line"));
        auto* layout = new QFormLayout(this);
        auto* label = new QLabel(QStringLiteral("Line number"), this);
        label->setObjectName(QStringLiteral("LineNumberLabel"));
        Line = new TMyEdit(this);
        Line->setObjectName(QStringLiteral("LineNumberEdit"));
        Line->SetOnlyNumbers(true);
        layout->addRow(label, Line);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addRow(buttons);
        resize(320, 120);
        // Comes last, when the children exist and have their object names and built-in texts.
        Translate();
    }
    TMyEdit* Line;
};

// Builds one pane with three numbered pages, "Left 1" to "Left 3" for the prefix "Left ", and a
// button tab at the end. Both panes of the window come from here and so have the same tag and
// mouse options.
TMyPageControl* MakePages(QWidget* AParent, const QString& APrefix)
{
    auto* pages = new TMyPageControl(AParent);
    pages->SetTag(1);
    pages->SetTabDragDrop(true);
    pages->SetRightClickSelect(true);
    for (int i = 1; i <= 3; ++i)
        pages->addTab(new QLabel(APrefix + QString::number(i), pages), APrefix + QString::number(i));
    auto* newFile = new QWidget(pages);
    // The type is attached to the page widget, before the tab for it is added. The tab itself has
    // an icon and an empty caption.
    SetTabType(newFile, TTabType::ttButton);
    pages->addTab(newFile, DataModuleImages()->ImageList16.Icon(2), QString());
    return pages;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before any widget: Qt cannot create one without the application object.
    QApplication app(argc, argv);
    const QString language = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Without an argument the language option is left as it is. The lambda holds its own copy of
    // the name.
    if (!language.isEmpty())
        FormTranslationOptions().Language = [language] { return language; };
    InstallMessageBoxReporters();

    // Lives on the stack and is declared after the application object, so it is destroyed first,
    // together with the actions, menu and widgets parented to it.
    TMyForm window;
    window.setWindowTitle(QStringLiteral("Scrivelle building blocks"));
    SetApplicationMainForm(&window);
    auto* layout = new QVBoxLayout(&window);

    auto* bar = new TClickrow(&window);
    bar->SetImages(&DataModuleImages()->ImageList24);
    bar->SetOptions(opShowCaptions | opShowHints | opFormatCaptions);
    auto* goTo = new QAction(QStringLiteral("&Go to Line..."), &window);
    auto* about = new QAction(QStringLiteral("About"), &window);
    auto* recent = new QMenu(&window);
    recent->addAction(QStringLiteral("first.txt"));
    recent->addAction(QStringLiteral("second.txt"));
    auto* progress = new TMyProgressBar(&window);

    QObject::connect(goTo, &QAction::triggered, [&window] {
        // Made anew for each use, so the edit starts out empty; it stays alive until the handler
        // ends, which is why Line can be read after exec().
        TGoToLineDialog dialog(&window);
        if (dialog.exec() == QDialog::Accepted)
            ShowInformationMessage(QStringLiteral("Line %1").arg(dialog.Line->ValueInt()));
    });
    QObject::connect(about, &QAction::triggered, [] { ShowInformationMessage(QStringLiteral("100% our own.")); });

    // Pairs with EndUpdate() below; items added to the bar at startup belong between the two.
    bar->Items().BeginUpdate();
    TClickrowCollectionItem* item = bar->Items().Add();
    item->SetAction(goTo);
    item->SetImageIndex(4);
    item = bar->Items().Add();
    item->SetCaption(QStringLiteral("Reopen"));
    item->SetImageIndex(0);
    item->SetDropdownMenu(recent);
    item->Dropdown().SetVisible(true);
    bar->Items().Add()->SetStyle(TClickrowItemStyle::stDivider);
    item = bar->Items().Add();
    item->SetCaption(QStringLiteral("Work"));
    item->SetImageIndex(5);
    item->Counter().SetVisible(true);
    // The item pointer is captured by value, so using the variable again for another button would
    // not redirect this handler.
    item->OnClick = [progress, item](QObject*) {
        progress->Show(20);
        // The bar is the timer's parent: if the window goes away during a run, the timer goes with
        // it and cannot step a destroyed bar.
        auto* timer = new QTimer(progress);
        QObject::connect(timer, &QTimer::timeout, [progress, timer, item] {
            progress->StepIt();
            // The run ends at the first step that reaches 95, without waiting for the bar to fill.
            if (progress->value() >= 95) {
                // The timer is the sender of the signal being handled, so it is deleted later from
                // the event loop and not on the spot, which would also destroy this running
                // lambda.
                timer->deleteLater();
                progress->Hide();
                // Counts finished runs: the number goes up here, at the end, and not at the click.
                item->Counter().SetValue(item->Counter().Value() + 1);
            }
        });
        // One step every 50 ms, about 20 a second.
        timer->start(50);
    };
    bar->Items().Add()->SetStyle(TClickrowItemStyle::stDivider);
    bar->Items().Add()->SetAction(about);
    bar->Items().EndUpdate();
    bar->setFixedHeight(bar->Scaled(56));

    auto* splitter = new QSplitter(&window);
    splitter->addWidget(MakePages(splitter, QStringLiteral("Left ")));
    splitter->addWidget(MakePages(splitter, QStringLiteral("Right ")));

    layout->addWidget(bar);
    // The stretch of 1 gives spare height to the splitter, while the button bar keeps its fixed
    // height.
    layout->addWidget(splitter, 1);
    layout->addWidget(progress);
    window.resize(900, 500);
    window.show();
    return app.exec();
}
