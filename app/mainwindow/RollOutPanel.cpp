/*
 * Stacks a title button over a vertical bar and shows or hides the bar as the title is clicked.
 * Clicks and direct calls both end in SetExpanded, which keeps the flag, the bar and the arrow in
 * step.
 */
#include "app/mainwindow/RollOutPanel.h"

#include <QMenu> // before the bar: its items hold menus by pointer

#include "app/foundation/clickrow/Clickrow.h"

#include <QToolButton>
#include <QVBoxLayout>

TRollOutPanel::TRollOutPanel(const QString& ATitle, QWidget* AParent)
    : QWidget(AParent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FTitle = new QToolButton(this);
    FTitle->setText(ATitle);
    FTitle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FTitle->setAutoRaise(true);
    FTitle->setArrowType(Qt::DownArrow);
    FBar = new TClickrow(this, Qt::Vertical);
    layout->addWidget(FTitle);
    layout->addWidget(FBar);
    connect(FTitle, &QToolButton::clicked, this, [this] {
        // Runs before the state changes, so the handler still sees this panel as collapsed. A
        // direct SetExpanded or Expand does not run it.
        if (!FExpanded && OnBeforeExpand)
            OnBeforeExpand(this);
        SetExpanded(!FExpanded);
    });
}

void TRollOutPanel::SetExpanded(bool AValue)
{
    FExpanded = AValue;
    // The layout gives a hidden bar no room, so the group shrinks to its title.
    FBar->setVisible(AValue);
    FTitle->setArrowType(AValue ? Qt::DownArrow : Qt::RightArrow);
}

void TRollOutPanel::SetTitle(const QString& ATitle)
{
    FTitle->setText(ATitle);
}
