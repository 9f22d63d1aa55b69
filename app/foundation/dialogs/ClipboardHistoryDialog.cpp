/*
 * Shows a list of clipboard texts owned by the caller and passes the chosen one to the clipboard
 * or to an insert callback. Callers get the window from Instance() and hand over their list with
 * Open(), which fills the rows through Refill(); that in turn sets which actions are enabled. The
 * rows are a copy made at that moment, so later changes to the list show up only after another
 * fill.
 */
#include "app/foundation/dialogs/ClipboardHistoryDialog.h"

#include "app/foundation/clickrow/ClickrowLooks.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/DialogTexts.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString SettingsName = QStringLiteral("ClipboardHistory");

// A guarded pointer: the window deletes itself after closing, and this then turns null, so that
// Instance() makes a new one and Exists() answers false.
QPointer<TClipboardHistoryDialog>& TheDialog()
{
    static QPointer<TClipboardHistoryDialog> dialog;
    return dialog;
}

} // namespace

TClipboardHistoryDialog* TClipboardHistoryDialog::Instance()
{
    if (!TheDialog())
        TheDialog() = new TClipboardHistoryDialog();
    return TheDialog();
}

bool TClipboardHistoryDialog::Exists()
{
    return !TheDialog().isNull();
}

TClipboardHistoryDialog::TClipboardHistoryDialog()
    : TBaseDialog(nullptr)
    , FTree(new QListWidget(this))
    , FClickrow(new QToolBar(this))
{
    setObjectName(QStringLiteral("ClipboardHistoryDialog"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(DialogText("ClipboardHistory", "Clipboard history"));
    FTree->setObjectName(QStringLiteral("VirtualDrawTree"));
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fits because Refill() puts each text on one line; the view may then measure one row and use
    // its size for the others.
    FTree->setUniformItemSizes(true);
    FClickrow->setObjectName(QStringLiteral("Clickrow"));
    FClickrow->setToolButtonStyle(Qt::ToolButtonTextOnly);

    FActionCopyToClipboard = FClickrow->addAction(DialogText("CopyToClipboard", "Copy to clipboard"));
    FActionCopyToClipboard->setObjectName(QStringLiteral("ActionCopyToClipboard"));
    FActionInsertInEditor = FClickrow->addAction(DialogText("InsertInEditor", "Insert in editor"));
    FActionInsertInEditor->setObjectName(QStringLiteral("ActionInsertInEditor"));
    FClickrow->addSeparator();
    FActionClearAll = FClickrow->addAction(DialogText("ClearAll", "Clear all"));
    FActionClearAll->setObjectName(QStringLiteral("ActionClearAll"));

    connect(FActionCopyToClipboard, &QAction::triggered, this, [this] {
        // Without a current row SelectedText() is empty, and copying it would wipe what the
        // clipboard holds.
        if (FTree->currentItem())
            QGuiApplication::clipboard()->setText(SelectedText());
    });
    connect(FActionInsertInEditor, &QAction::triggered, this, [this] {
        // The callback is optional; until one is set, inserting does nothing.
        if (FTree->currentItem() && FOnInsertInEditor)
            FOnInsertInEditor(SelectedText());
    });
    // A double click takes the same path as the button, including its checks.
    connect(FTree, &QListWidget::itemDoubleClicked, FActionInsertInEditor, &QAction::trigger);
    connect(FActionClearAll, &QAction::triggered, this, [this] {
        // Empties the caller's own list, not just the rows. The pointer is null until Open() has
        // been called.
        if (FClipboardHistoryItems)
            FClipboardHistoryItems->clear();
        Refill();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->addWidget(FClickrow);
    layout->addWidget(FTree, 1);
    Translate();

    resize(ReadDialogSize(SettingsName, QSize(471, 458)));
    SetFormPosition(this, ReadDialogPosition(SettingsName));
    // There are no rows yet, so all three actions start out disabled.
    UpdateActions();
}

TClipboardHistoryDialog::~TClipboardHistoryDialog() = default;

void TClipboardHistoryDialog::Open(QStringList* AItems)
{
    // Only the address is kept, and both Refill() and Clear all go back to it.
    FClipboardHistoryItems = AItems;
    Refill();
    // The window lives on between uses; it shows the bar options as they are now.
    SetMenuBarOptions({ FClickrow });
    show();
}

void TClipboardHistoryDialog::Refill()
{
    FTree->clear();
    if (FClipboardHistoryItems)
        for (const QString& text : *FClipboardHistoryItems) {
            // One line per row; the full text stays in the item's data.
            auto* item = new QListWidgetItem(QString(text).replace(u'\n', u' ').replace(u'\r', u' '), FTree);
            // For "a\r\nb" the row reads "a  b", with two blanks, while copying and inserting
            // still give the text with its line break.
            item->setData(Qt::UserRole, text);
        }
    // The first row becomes current so that the actions have a text to work on at once.
    if (FTree->count() > 0)
        FTree->setCurrentRow(0);
    // Has to follow the filling, as it goes by the row count; after Clear all it disables the
    // actions.
    UpdateActions();
}

void TClipboardHistoryDialog::UpdateActions()
{
    const bool rows = FTree->count() > 0;
    for (QAction* action : { FActionCopyToClipboard, FActionInsertInEditor, FActionClearAll })
        action->setEnabled(rows);
}

QString TClipboardHistoryDialog::SelectedText() const
{
    return FTree->currentItem() ? FTree->currentItem()->data(Qt::UserRole).toString() : QString();
}

void TClipboardHistoryDialog::closeEvent(QCloseEvent* AEvent)
{
    // In these states size() and pos() do not describe the normal window, and storing them would
    // bring the next one up with the wrong geometry.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        WriteDialogSize(SettingsName, size());
        WriteDialogPosition(SettingsName, pos());
    }
    TBaseDialog::closeEvent(AEvent);
}
