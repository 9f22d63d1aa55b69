/*
 * Edits a working copy of the highlight-line rules in a flat two-column tree. GetData() copies the
 * rules in, the add, edit and delete commands change the copy, and PutData() writes it back. Row i
 * of the tree shows entry i of the list and also carries that index as item data, by which the
 * commands find their rule. A change to the list must therefore be followed by a rebuild of the
 * tree or a renumbering of its rows.
 */
#include "app/dialogs/options/OptionsEditorHighlightLineFrame.h"

#include "app/dialogs/HighlightLineEditDialog.h"
#include "app/dialogs/options/OptionsListPage.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

TOptionsEditorHighlightLineFrame::TOptionsEditorHighlightLineFrame(QDialog* AOwner)
    : TMyOptionsBaseFrame(AOwner)
{
    setObjectName(QStringLiteral("OptionsEditorHighlightLineFrame"));
    SetFillsHost(true);
    FActionAdd = CreatePageAction(this, "ActionAdd", tr("Add"), QString());
    FActionEdit = CreatePageAction(this, "ActionEdit", tr("Edit"), QString());
    FActionDelete = CreatePageAction(this, "ActionDelete", tr("Delete"), QString());
    FClickrow = CreateCommandRow(this, { FActionAdd, FActionEdit, FActionDelete });
    FTree = CreateListTree(this, { tr("Highlighter"), tr("Pattern") }, { 150, 293 });
    FTree->setRootIsDecorated(false);
    // With this policy Qt builds the context menu from the tree's own actions, hence the
    // addActions() call.
    FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
    FTree->addActions({ FActionAdd, FActionEdit, FActionDelete });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FClickrow);
    layout->addWidget(FTree, 1);

    EditRecord = [this](THighlightLineRecord& ARecord) { return EditHighlightLine(FOwnerForm, ARecord); };
    connect(FActionAdd, &QAction::triggered, this, [this] { Add(); });
    connect(FActionEdit, &QAction::triggered, this, [this] { Edit(); });
    connect(FActionDelete, &QAction::triggered, this, [this] { Delete(); });
    connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] { Edit(); });
    Translate();
    UpdateActions();
}

void TOptionsEditorHighlightLineFrame::GetData()
{
    FHighlightLineList = OptionsContainer()->HighlightLineList();
    FillTree();
}

void TOptionsEditorHighlightLineFrame::PutData()
{
    TOptionsContainer* options = OptionsContainer();
    options->ClearHighlightLineList();
    options->HighlightLineList() = FHighlightLineList;
}

void TOptionsEditorHighlightLineFrame::FillTree()
{
    FTree->setUpdatesEnabled(false);
    FTree->clear();
    for (int i = 0; i < int(FHighlightLineList.size()); ++i) {
        const THighlightLineRecord& record = FHighlightLineList[size_t(i)];
        auto* item = new QTreeWidgetItem(FTree);
        // An empty highlighter name stays empty in the record; only the display text is replaced.
        item->setText(0, record.HighlighterName.isEmpty() ? AllHighlightersText() : record.HighlighterName);
        item->setText(1, record.Pattern);
        item->setData(0, Qt::UserRole, i);
    }
    FTree->setUpdatesEnabled(true);
    UpdateActions();
}

void TOptionsEditorHighlightLineFrame::UpdateNodeIndexes()
{
    // After row 1 of four is removed, the rows behind it still carry 2 and 3, and are set to 1 and
    // 2 here.
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        FTree->topLevelItem(i)->setData(0, Qt::UserRole, i);
}

int TOptionsEditorHighlightLineFrame::SelectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(0, Qt::UserRole).toInt();
}

// Setting the current item can signal a selection change, which calls this method again; by then
// there is a current item, so it goes no deeper. When the user clears the selection the current
// item remains, so the first rule is not forced back.
void TOptionsEditorHighlightLineFrame::UpdateActions()
{
    // A rule stays selected while there are rules, as long as the user does not clear it.
    if (FTree->selectedItems().isEmpty() && FTree->topLevelItemCount() > 0 && !FTree->currentItem())
        FTree->setCurrentItem(FTree->topLevelItem(0));
    const bool selected = SelectedIndex() >= 0;
    FActionEdit->setEnabled(selected);
    FActionDelete->setEnabled(selected);
}

void TOptionsEditorHighlightLineFrame::Add()
{
    THighlightLineRecord record;
    record.IgnoreCase = false;
    if (!EditRecord(record))
        return;
    FHighlightLineList.push_back(record);
    FillTree();
    FTree->setCurrentItem(FTree->topLevelItem(FTree->topLevelItemCount() - 1));
}

void TOptionsEditorHighlightLineFrame::Edit()
{
    // A double click comes here without passing through the action, so a disabled action does not
    // stop it and the index is checked here.
    const int index = SelectedIndex();
    if (index < 0 || index >= int(FHighlightLineList.size()))
        return;
    // Edited as a copy, so that cancelling leaves the list untouched.
    THighlightLineRecord record = FHighlightLineList[size_t(index)];
    if (!EditRecord(record))
        return;
    FHighlightLineList[size_t(index)] = record;
    FillTree();
    FTree->setCurrentItem(FTree->topLevelItem(index));
}

void TOptionsEditorHighlightLineFrame::Delete()
{
    const int index = SelectedIndex();
    if (index < 0 || index >= int(FHighlightLineList.size()))
        return;
    FHighlightLineList.erase(FHighlightLineList.begin() + index);
    delete FTree->topLevelItem(index);
    // Must come before the new selection, since the selection handler reads the stored index.
    UpdateNodeIndexes();
    // Of three rules, deleting the last gives min(2, 1) = 1, and deleting the first gives 0, the
    // rule that moved up.
    if (FTree->topLevelItemCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(std::min(index, FTree->topLevelItemCount() - 1)));
    UpdateActions();
}
