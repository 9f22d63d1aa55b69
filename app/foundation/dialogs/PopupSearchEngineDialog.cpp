/*
 * Lets the user pick a search engine from a popup list and reports the choice through callbacks.
 * Each show asks OnGetSelectSearchEngine for the current engine and builds the list anew. A choice
 * calls OnSelectSearchEngine and then hides the popup, and every hide ends in OnPopupClose, which
 * learns whether Esc was the cause.
 */
#include "app/foundation/dialogs/PopupSearchEngineDialog.h"

#include "app/foundation/dialogs/DialogTexts.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

QString GetSearchEngineText(TInkorySearchEngine ASearchEngine)
{
    switch (ASearchEngine) {
    case seNormal:
        return DialogText("Normal", "Normal");
    case seExtended:
        return DialogText("Extended", "Extended - \\n, \\t, \\0");
    case seRegularExpression:
        return DialogText("RegularExpression", "Regular expression");
    case seWildcard:
        return DialogText("Wildcard", "Wildcard");
    }
    // Reached only for a value outside the four engines, as each case above returns.
    return DialogText("UnknownSearchEngine", "Unknown search engine");
}

TMyPopupSearchEngineDialog::TMyPopupSearchEngineDialog(QWidget* AParent)
    : QWidget(AParent, Qt::Popup | Qt::FramelessWindowHint)
    , FTree(new QListWidget(this))
    , FActionClose(new QAction(this))
{
    setObjectName(QStringLiteral("PopupSearchEngineDialog"));
    FTree->setObjectName(QStringLiteral("VirtualDrawTree"));
    // The list has the focus while the popup is open, so Enter and Esc arrive there first and have
    // to be caught by a filter.
    FTree->installEventFilter(this);
    FActionClose->setObjectName(QStringLiteral("ActionClose"));
    addAction(FActionClose);
    connect(FActionClose, &QAction::triggered, this, [this] {
        // The flag must be set before hide(), because hideEvent runs within that call and passes
        // it on.
        FEscClose = true;
        hide();
    });
    connect(FTree, &QListWidget::itemClicked, this, [this](QListWidgetItem* AItem) { Choose(FTree->row(AItem)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTree);
}

void TMyPopupSearchEngineDialog::Execute(const QPoint& AGlobalPosition)
{
    move(AGlobalPosition);
    show();
}

void TMyPopupSearchEngineDialog::Execute()
{
    Execute(QCursor::pos());
}

void TMyPopupSearchEngineDialog::showEvent(QShowEvent* AEvent)
{
    // The popup can be shown many times; without this reset an earlier Esc would be reported again
    // after a click.
    FEscClose = false;
    FActionClose->setShortcut(QKeySequence(Qt::Key_Escape));
    // Normal is the row marked when there is no callback or it leaves the value alone.
    TInkorySearchEngine current = seNormal;
    if (OnGetSelectSearchEngine)
        OnGetSelectSearchEngine(current);
    FTree->clear();
    int widest = 0;
    const QFontMetrics metrics(FTree->font());
    for (TInkorySearchEngine engine : { seNormal, seExtended, seRegularExpression, seWildcard }) {
        auto* item = new QListWidgetItem(GetSearchEngineText(engine), FTree);
        // The engine is kept in the item's data, so Choose does not depend on the order of the
        // rows.
        item->setData(Qt::UserRole, int(engine));
        widest = std::max(widest, metrics.horizontalAdvance(item->text()));
        if (engine == current)
            FTree->setCurrentItem(item);
    }
    const int rowHeight = FTree->sizeHintForRow(0);
    // Room for four rows without scrolling: rows of 20 pixels and a frame of 1 give 84. The 4 has
    // to match the number of engines in the loop above.
    int height = 4 * rowHeight + 2 * FTree->frameWidth() + 2;
    if (parentWidget())
        height = std::min(height, parentWidget()->window()->height());
    resize(widest + 80, height);
    QWidget::showEvent(AEvent);
    FTree->setFocus();
}

void TMyPopupSearchEngineDialog::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    if (OnPopupClose)
        OnPopupClose(FEscClose);
    FActionClose->setShortcut(QKeySequence());
}

void TMyPopupSearchEngineDialog::Choose(int ARow)
{
    // The row is -1 when the list has no current item; item() then gives null and the popup stays
    // open.
    QListWidgetItem* item = FTree->item(ARow);
    if (!item)
        return;
    // The choice is reported before the popup hides, so OnPopupClose can already rely on the new
    // engine.
    if (OnSelectSearchEngine)
        OnSelectSearchEngine(TInkorySearchEngine(item->data(Qt::UserRole).toInt()));
    hide();
}

bool TMyPopupSearchEngineDialog::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == FTree && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose(FTree->currentRow());
            return true;
        }
        if (key == Qt::Key_Escape) {
            FActionClose->trigger();
            return true;
        }
    }
    return QWidget::eventFilter(AObject, AEvent);
}
