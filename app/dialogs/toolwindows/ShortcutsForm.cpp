/*
 * Provides two tool windows and, for each, a function that hands out one shared instance.
 * ClassShow gives the shortcut window its actions; showing it, a new action list or a pause in the
 * search then runs FillList, which gets sorted text rows from ListRows and rebuilds the tree. That
 * window stores its size and position on closing and is deleted, while the ASCII art window only
 * hides. The static QPointers turn null when their window is deleted, so the next request creates
 * a new one.
 */
#include "app/dialogs/toolwindows/ShortcutsForm.h"

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/ShortcutText.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/DialogTexts.h"

#include <QAction>
#include <QCloseEvent>
#include <QCollator>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString SettingsName = QStringLiteral("Shortcuts");

QPointer<TShortcutsForm>& Instance()
{
    static QPointer<TShortcutsForm> instance;
    return instance;
}

// Only A to Z are lowered, as the search has always compared.
QString LowerAscii(QString AText)
{
    // Other letters stay as they are, so a search for "über" does not find "Über".
    for (QChar& c : AText)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return AText;
}

} // namespace

TShortcutsForm::TShortcutsForm(QWidget* AParent)
    : TMyForm(AParent, Qt::Window)
    , FTree(new QTreeWidget(this))
    , FEditSearch(new QLineEdit(this))
    , FTimerSearch(new QTimer(this))
{
    setObjectName(QStringLiteral("ShortcutsForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(DialogText("Shortcuts", "Shortcuts"));
    FTree->setObjectName(QStringLiteral("VirtualDrawTree"));
    FTree->setColumnCount(3);
    FTree->setHeaderLabels(
        { DialogText("Shortcut", "Shortcut"), DialogText("Caption", "Caption"), DialogText("Hint", "Hint") });
    FTree->setRootIsDecorated(false);
    FTree->setSelectionMode(QAbstractItemView::NoSelection);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setTextElideMode(Qt::ElideRight);
    FTree->header()->resizeSection(0, 118);
    FTree->header()->resizeSection(1, 160);
    FTree->header()->resizeSection(2, 323);
    FEditSearch->setObjectName(QStringLiteral("EditSearch"));
    FEditSearch->setPlaceholderText(DialogText("Search", "Search"));
    FEditSearch->addAction(QIcon::fromTheme(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    FTimerSearch->setObjectName(QStringLiteral("TimerSearch"));
    FTimerSearch->setSingleShot(true);
    FTimerSearch->setInterval(300);
    connect(FTimerSearch, &QTimer::timeout, this, &TShortcutsForm::FillList);
    // Each change of the text restarts the 300 ms, so the list is rebuilt once typing pauses and
    // not for each letter. qOverload picks the start without an argument, which uses the interval
    // set above.
    connect(FEditSearch, &QLineEdit::textChanged, FTimerSearch, qOverload<>(&QTimer::start));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTree, 1);
    layout->addWidget(FEditSearch);
    resize(630, 547);
    ApplyAlphaBlend(this);
}

TShortcutsForm* TShortcutsForm::ClassShow(const QList<QAction*>& AActionList)
{
    if (!Instance())
        Instance() = new TShortcutsForm;
    TShortcutsForm* form = Instance();
    // The list is replaced, not extended. Its QPointers turn null when an action is deleted
    // elsewhere, and FillList leaves those out.
    form->FActionList.clear();
    for (QAction* action : AActionList)
        form->FActionList.append(action);
    // show() on a visible window brings no new showEvent, so the new actions are listed here; a
    // hidden window is filled by showEvent.
    if (form->isVisible())
        form->FillList();
    form->show();
    form->raise();
    return form;
}

QList<QStringList> TShortcutsForm::ListRows(const QList<QAction*>& AActions, const QString& ASearch)
{
    const QString search = LowerAscii(ASearch.trimmed());
    QList<QStringList> rows;
    for (const QAction* action : AActions) {
        // A null action gets an empty list and is passed over by the test below, like an action
        // without shortcuts.
        const QList<QKeySequence> shortcuts = action ? action->shortcuts() : QList<QKeySequence>();
        // The first shortcut decides: if it is empty, a second one is not looked at.
        if (shortcuts.isEmpty() || shortcuts.first().isEmpty())
            continue;
        QString keys = KeySequenceToText(shortcuts.first());
        // At most two shortcuts are listed, as in "Ctrl+C, Ctrl+Ins"; a third is neither shown nor
        // searched.
        if (shortcuts.size() > 1 && !shortcuts[1].isEmpty())
            keys += QStringLiteral(", ") + KeySequenceToText(shortcuts[1]);
        const QString caption = action->text();
        const QString hint = action->statusTip(); // the hint, as the language files set it
        // The search runs over the full hint, so it also finds words in the bracket that the row
        // leaves out.
        if (!search.isEmpty() && !LowerAscii(caption).contains(search) && !LowerAscii(hint).contains(search)
            && !LowerAscii(keys).contains(search))
            continue;
        // The hint is cut at its first bracket: "Copy text (Ctrl+C)" is listed as "Copy text ",
        // with the space before the bracket kept.
        const qsizetype bracket = hint.indexOf(u'(');
        rows.append({ keys, QString(caption).remove(u'&'), bracket < 0 ? hint : hint.left(bracket) });
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so actions with the same shortcut text stay in the order of the action list.
    std::stable_sort(rows.begin(), rows.end(),
        [&collator](const QStringList& A, const QStringList& B) { return collator.compare(A[0], B[0]) < 0; });
    return rows;
}

void TShortcutsForm::FillList()
{
    QList<QAction*> actions;
    for (const QPointer<QAction>& action : FActionList)
        if (action)
            actions.append(action);
    // Without this the tree could repaint while half filled. Updates must be switched on again
    // before the method ends, or the tree stays frozen.
    FTree->setUpdatesEnabled(false);
    FTree->clear();
    for (const QStringList& row : ListRows(actions, FEditSearch->text()))
        FTree->addTopLevelItem(new QTreeWidgetItem(row));
    FTree->setUpdatesEnabled(true);
}

void TShortcutsForm::showEvent(QShowEvent* AEvent)
{
    TMyForm::showEvent(AEvent);
    // Replaces the size set in the constructor, so that one does not last beyond the first show.
    resize(ReadDialogSize(SettingsName, QSize(600, 600)));
    SetFormPosition(this, ReadDialogPosition(SettingsName));
    FillList();
}

void TShortcutsForm::closeEvent(QCloseEvent* AEvent)
{
    // The size of a minimized or maximized window is not one to restore, so the values stored
    // before are kept.
    if (!isMinimized() && !isMaximized()) {
        WriteDialogSize(SettingsName, size());
        WriteDialogPosition(SettingsName, pos());
    }
    TMyForm::closeEvent(AEvent);
}

TASCIIArtToolForm::TASCIIArtToolForm(QWidget* AParent)
    : TMyForm(AParent, Qt::Window)
{
    setObjectName(QStringLiteral("ASCIIArtToolForm"));
    setWindowTitle(DialogText("ASCIIArtTool", "ASCII Art Tool"));
    auto* options = new QGroupBox(DialogText("Options", " Options "), this);
    options->setObjectName(QStringLiteral("GroupBoxOptions"));
    options->setFixedHeight(109);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options);
    // The stretch takes the remaining height and so holds the group, fixed at 109 pixels, at the
    // top.
    layout->addStretch();
    resize(775, 578);
    ApplyAlphaBlend(this);
}

void TASCIIArtToolForm::closeEvent(QCloseEvent* AEvent)
{
    // An accepted event would let Qt go on with closing. Ignored, close() returns false and the
    // window keeps its content while hidden.
    AEvent->ignore();
    hide();
}

TASCIIArtToolForm* ASCIIArtToolForm()
{
    static QPointer<TASCIIArtToolForm> instance;
    // The window is created without a parent and is not shown here; that is left to the caller.
    if (!instance)
        instance = new TASCIIArtToolForm;
    return instance;
}
