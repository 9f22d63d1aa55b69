/*
 * Runs a drop-down list from opening to closing. Execute moves and shows the popup; showEvent then
 * empties the list, has the descendant's Fill add the rows and set the size, and moves the result
 * onto the screen. Typing hides rows through Search, and the event filter turns keys into moves, a
 * choice or a close. ChooseRow hands the row to Choose before it hides the popup, and hideEvent
 * reports last, passing FEscClose to tell an Esc from other ways of closing.
 */
#include "app/dialogs/PopupListDialog.h"

#include "app/foundation/forms/CommonUtils.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TPopupListDialog::TPopupListDialog(QWidget* AOwner, const QString& AName, bool ASearch, double AMaxHeightFactor)
    : QWidget(AOwner, Qt::Popup | Qt::FramelessWindowHint)
    , FTree(new QTreeWidget(this))
    , FActionClose(new QAction(this))
    , FMaxHeightFactor(AMaxHeightFactor)
{
    setObjectName(AName);
    FPopupParent = AOwner;
    FTree->setObjectName(QStringLiteral("VirtualDrawTree"));
    FTree->setHeaderHidden(true);
    FTree->setRootIsDecorated(false);
    FTree->setIndentation(0);
    FTree->setUniformRowHeights(true);
    FTree->setFrameShape(QFrame::NoFrame);
    FTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTree->installEventFilter(this);
    FActionClose->setObjectName(QStringLiteral("ActionClose"));
    addAction(FActionClose);
    // The flag is set before hide, since hideEvent passes it on while hide is running.
    connect(FActionClose, &QAction::triggered, this, [this] {
        FEscClose = true;
        hide();
    });
    connect(FTree, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* AItem) { ChooseRow(FTree->indexOfTopLevelItem(AItem)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (ASearch) {
        FSearch = new QLineEdit(this);
        FSearch->setObjectName(QStringLiteral("ButtonedEdit"));
        FSearch->setClearButtonEnabled(true); // shown only while there is text
        FSearch->installEventFilter(this);
        connect(FSearch, &QLineEdit::textChanged, this, &TPopupListDialog::Search);
        layout->addWidget(FSearch);
    }
    layout->addWidget(FTree, 1);
}

void TPopupListDialog::Execute(const QPoint& AGlobalPosition)
{
    move(AGlobalPosition);
    show();
}

QPoint PlaceWithin(const QRect& AWanted, const QRect& AAvailable)
{
    if (AAvailable.isEmpty())
        return AWanted.topLeft();
    // With 1920 pixels available from 0, a popup 300 wide wanted at 1800 goes to min(1800, 1620) =
    // 1620. One 2000 wide first gets -80, and the max below brings it back to 0.
    QPoint at = AWanted.topLeft();
    // The right and bottom edges first, so that a popup larger than the screen keeps its
    // top-left corner (the search box, the first rows) in sight.
    at.setX(std::min(at.x(), AAvailable.x() + AAvailable.width() - AWanted.width()));
    at.setY(std::min(at.y(), AAvailable.y() + AAvailable.height() - AWanted.height()));
    at.setX(std::max(at.x(), AAvailable.x()));
    at.setY(std::max(at.y(), AAvailable.y()));
    return at;
}

QTreeWidgetItem* TPopupListDialog::AddRow(const QString& AText, const QVariant& AData)
{
    auto* item = new QTreeWidgetItem(FTree, { AText });
    item->setData(0, Qt::UserRole, AData);
    return item;
}

QStringList TPopupListDialog::VisibleTexts() const
{
    QStringList texts;
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        if (!FTree->topLevelItem(i)->isHidden())
            texts.append(FTree->topLevelItem(i)->text(0));
    return texts;
}

void TPopupListDialog::Search(const QString& AText)
{
    const QString wanted = AText.toUpper();
    QTreeWidgetItem* firstShown = nullptr;
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FTree->topLevelItem(i);
        item->setHidden(!wanted.isEmpty() && !item->text(0).toUpper().contains(wanted));
        if (!firstShown && !item->isHidden())
            firstShown = item;
    }
    // The current row is always one the user sees: Enter and the arrow keys start from it,
    // and a typed search makes its first match the one Enter takes.
    QTreeWidgetItem* current = FTree->currentItem();
    // Once the search text is emptied, a current row that is still visible stays current.
    if (!wanted.isEmpty() || !current || current->isHidden()) {
        // With no match this is null, and Enter then finds no current row to choose.
        FTree->setCurrentItem(firstShown);
        if (!firstShown)
            FTree->clearSelection();
    }
    if (FTree->currentItem())
        FTree->scrollToItem(FTree->currentItem());
}

void TPopupListDialog::FitSize(int AWidestText)
{
    // sizeHintForRow gives -1 for an empty list, so the font height plus 4 is the least a row
    // counts for.
    const int rowHeight = std::max(FTree->sizeHintForRow(0), QFontMetrics(FTree->font()).height() + 4);
    int height = FTree->topLevelItemCount() * rowHeight + 2 * FTree->frameWidth() + 2;
    if (FSearch)
        height += FSearch->sizeHint().height();
    int parentHeight = 0;
    QScreen* screen = FPopupParent ? FPopupParent->screen() : QGuiApplication::primaryScreen();
    if (FPopupParent) {
        QWidget* window = FPopupParent->window();
        parentHeight = window->isMaximized() && screen ? screen->geometry().height() : window->height();
    } else if (screen) {
        parentHeight = screen->availableGeometry().height();
    }
    // A window 800 high with a factor of 0.9 allows 720; with 2.7 it allows 2160, which the screen
    // limit below may cut.
    if (parentHeight > 0)
        height = std::min(height, int(parentHeight * FMaxHeightFactor));
    // Taller than the screen cannot be seen: never past its available height.
    if (screen)
        height = std::min(height, screen->availableGeometry().height());
    resize(AWidestText + 80, height);
}

void TPopupListDialog::showEvent(QShowEvent* AEvent)
{
    // The popup can be shown again, so an Esc from the last time must not affect what this showing
    // reports.
    FEscClose = false;
    FActionClose->setShortcut(QKeySequence(Qt::Key_Escape));
    FTree->clear();
    if (FSearch) {
        // Without the blocker, clearing the box would run Search on the emptied list.
        const QSignalBlocker blocker(FSearch);
        FSearch->clear();
    }
    Fill();
    // Sized by its rows only now: kept within the screen it opens on.
    QScreen* screen = QGuiApplication::screenAt(pos());
    if (!screen)
        screen = this->screen();
    if (screen)
        move(PlaceWithin(QRect(pos(), size()), screen->availableGeometry()));
    SetVirtualTreeColors(FTree);
    // Scrolled only now, because Fill has to set both the current row and the height first.
    if (QTreeWidgetItem* current = FTree->currentItem())
        FTree->scrollToItem(current, QAbstractItemView::PositionAtCenter);
    QWidget::showEvent(AEvent);
    if (FSearch)
        FSearch->setFocus();
    else
        FTree->setFocus();
}

void TPopupListDialog::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    // FEscClose is still false after a choice or a click outside; FActionClose is what turns it to
    // true.
    if (OnPopupClose)
        OnPopupClose(FEscClose);
    FActionClose->setShortcut(QKeySequence()); // Esc belongs to the main window again
}

void TPopupListDialog::ChooseRow(int ARow)
{
    // A row out of range gives null: nothing is chosen, but the popup still closes.
    QTreeWidgetItem* item = FTree->topLevelItem(ARow);
    if (item)
        Choose(item);
    hide();
}

void TPopupListDialog::MoveSelection(int ADelta)
{
    // From here on the tree has the focus, so it handles further arrow keys itself.
    FTree->setFocus();
    QTreeWidgetItem* current = FTree->currentItem();
    if (!current)
        return;
    // Hidden rows are stepped over: with rows 1 and 2 filtered out, Down from row 0 lands on row
    // 3. With no visible row left that way, the current one stays.
    for (int i = FTree->indexOfTopLevelItem(current) + ADelta; i >= 0 && i < FTree->topLevelItemCount(); i += ADelta)
        if (!FTree->topLevelItem(i)->isHidden()) {
            FTree->setCurrentItem(FTree->topLevelItem(i));
            return;
        }
}

bool TPopupListDialog::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AEvent->type() != QEvent::KeyPress)
        return QWidget::eventFilter(AObject, AEvent);
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (key == Qt::Key_Escape) {
        // Goes through the action so that FEscClose is set as well.
        FActionClose->trigger();
        return true;
    }
    if (AObject == FSearch && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        MoveSelection(key == Qt::Key_Up ? -1 : 1);
        return true;
    }
    // Enter is consumed even when no row is current, so the popup stays open after a search
    // without a match.
    if ((AObject == FTree || AObject == FSearch) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (FTree->currentItem())
            ChooseRow(FTree->indexOfTopLevelItem(FTree->currentItem()));
        return true;
    }
    return QWidget::eventFilter(AObject, AEvent);
}
