/*
 * Edits a working copy of the snippet list, shown as a tree with the snippets under their groups.
 * GetData copies the list from the options and PutData puts the copy back, so changes made in
 * between stay on the page. Each snippet node holds its index in FSnippetList, which ties the tree
 * to the order of the list. Adding, cloning and editing sort the list and rebuild the tree, while
 * Delete removes the record and its node and then renumbers the remaining nodes.
 */
#include "app/dialogs/options/OptionsEditorCompletionProposalSnippetsFrame.h"

#include "app/dialogs/SnippetEditDialog.h"
#include "app/dialogs/options/OptionsListPage.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Which node is which: group nodes carry their name, snippet nodes their list index.
constexpr int IndexRole = Qt::UserRole;
// Set to true on group nodes alone. On a snippet node the role is unset and reads as false.
constexpr int GroupRole = Qt::UserRole + 1;

bool IsGroupNode(const QTreeWidgetItem* AItem)
{
    return AItem && AItem->data(0, GroupRole).toBool();
}

} // namespace

TOptionsEditorCompletionProposalSnippetsFrame::TOptionsEditorCompletionProposalSnippetsFrame(QDialog* AOwner)
    : TMyOptionsBaseFrame(AOwner)
{
    setObjectName(QStringLiteral("OptionsEditorCompletionProposalSnippetsFrame"));
    SetFillsHost(true);
    FActionAdd = CreatePageAction(this, "ActionAdd", tr("Add"), tr("Add snippet"));
    FActionClone = CreatePageAction(this, "ActionClone", tr("Clone"), QString());
    FActionEdit = CreatePageAction(this, "ActionEdit", tr("Edit"), tr("Edit snippet"));
    FActionDelete = CreatePageAction(this, "ActionDelete", tr("Delete"), tr("Delete selected snippet"));
    const QList<QAction*> actions = { FActionAdd, FActionClone, FActionEdit, FActionDelete };
    FClickrow = CreateCommandRow(this, actions);
    FTree = CreateListTree(this, { tr("Snippet"), tr("Description") }, { 150, 293 });
    FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The command row and the context menu share these action objects, so UpdateActions enables or
    // disables both at once.
    FTree->addActions(actions);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FClickrow);
    layout->addWidget(FTree, 1);

    // AddRecord and Edit open the dialog only through this member, and take false as a cancel that
    // leaves the list untouched.
    EditRecord = [this](TSnippetRecord& ARecord, const QStringList& AGroups) {
        return EditSnippet(ARecord, AGroups, FOwnerForm);
    };
    connect(FActionAdd, &QAction::triggered, this, [this] { Add(); });
    connect(FActionClone, &QAction::triggered, this, [this] { Clone(); });
    connect(FActionEdit, &QAction::triggered, this, [this] { Edit(); });
    connect(FActionDelete, &QAction::triggered, this, [this] { Delete(); });
    connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // A double click on a group opens or closes it (the tree's own way); on a snippet it edits.
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        if (!IsGroupNode(AItem))
            Edit();
    });
    Translate();
    UpdateActions();
}

void TOptionsEditorCompletionProposalSnippetsFrame::GetData()
{
    FSnippetList = OptionsContainer()->SnippetList();
    SortSnippets();
    // The list is sorted by now, so front() is the first snippet in the tree. The empty check
    // matters because front() must not be called on an empty list.
    FillTree(FSnippetList.empty() ? QString() : FSnippetList.front().Keyword);
}

void TOptionsEditorCompletionProposalSnippetsFrame::PutData()
{
    TOptionsContainer* options = OptionsContainer();
    options->ClearSnippetList();
    options->SnippetList() = FSnippetList;
}

// Orders by group, then by keyword. FillTree relies on this, since it starts a node whenever the
// group changes: groups A, B, A would give three nodes instead of two. An empty group name sorts
// first, and records equal in both fields keep their order.
void TOptionsEditorCompletionProposalSnippetsFrame::SortSnippets()
{
    // Ordinal, case-sensitive: "B" before "a", as the list has always been shown.
    std::stable_sort(FSnippetList.begin(), FSnippetList.end(), [](const TSnippetRecord& A, const TSnippetRecord& B) {
        if (const int c = A.GroupName.compare(B.GroupName); c != 0)
            return c < 0;
        return A.Keyword.compare(B.Keyword) < 0;
    });
}

void TOptionsEditorCompletionProposalSnippetsFrame::FillTree(const QString& ASelectKeyword)
{
    FTree->setUpdatesEnabled(false);
    FTree->clear();
    QString group;
    QTreeWidgetItem* groupNode = nullptr;
    QTreeWidgetItem* select = nullptr;
    for (int i = 0; i < int(FSnippetList.size()); ++i) {
        const TSnippetRecord& record = FSnippetList[size_t(i)];
        // Records without a group come first and equal the empty start value, so groupNode is
        // still null and they land at the top level.
        if (record.GroupName != group) {
            group = record.GroupName;
            groupNode = new QTreeWidgetItem(FTree, { group });
            groupNode->setData(0, GroupRole, true);
        }
        auto* node = groupNode ? new QTreeWidgetItem(groupNode) : new QTreeWidgetItem(FTree);
        node->setText(0, record.Keyword);
        node->setText(1, record.Description);
        node->setToolTip(1, record.Snippet.join(u'\n'));
        node->setData(0, IndexRole, i);
        // If several records have the wanted keyword, the last one is selected; if none has,
        // nothing is.
        if (record.Keyword == ASelectKeyword)
            select = node;
    }
    FTree->expandAll();
    if (select)
        FTree->setCurrentItem(select);
    FTree->setUpdatesEnabled(true);
    UpdateActions();
}

// Renumbers after a removal without rebuilding the tree. The iterator visits nodes from top to
// bottom, the order in which FillTree added them, so the count matches the list: indexes 0, 2, 3
// become 0, 1, 2. Group nodes do not use up a number.
void TOptionsEditorCompletionProposalSnippetsFrame::UpdateNodeIndexes()
{
    int index = 0;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (!IsGroupNode(*it))
            (*it)->setData(0, IndexRole, index++);
}

// Reads the names off the tree, so a group is offered only while it has a snippet; Delete removes
// emptied groups.
QStringList TOptionsEditorCompletionProposalSnippetsFrame::GetGroupNames() const
{
    QStringList names;
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        if (IsGroupNode(FTree->topLevelItem(i)))
            names.append(FTree->topLevelItem(i)->text(0));
    return names;
}

// Gives null both when nothing is selected and when a group is, so callers need a single check.
QTreeWidgetItem* TOptionsEditorCompletionProposalSnippetsFrame::SelectedSnippetNode() const
{
    const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
    return selected.isEmpty() || IsGroupNode(selected.first()) ? nullptr : selected.first();
}

void TOptionsEditorCompletionProposalSnippetsFrame::UpdateActions()
{
    const bool snippet = SelectedSnippetNode() != nullptr;
    FActionClone->setEnabled(snippet);
    FActionEdit->setEnabled(snippet);
    FActionDelete->setEnabled(snippet);
}

// Takes the record by value, so the dialog works on a copy and the list changes only after it is
// accepted.
void TOptionsEditorCompletionProposalSnippetsFrame::AddRecord(TSnippetRecord ARecord)
{
    if (!EditRecord(ARecord, GetGroupNames()))
        return;
    // Kept aside because the record is moved from on the next line, while FillTree still needs the
    // keyword.
    const QString keyword = ARecord.Keyword;
    FSnippetList.push_back(std::move(ARecord));
    SortSnippets();
    FillTree(keyword);
}

void TOptionsEditorCompletionProposalSnippetsFrame::Add()
{
    AddRecord(TSnippetRecord()); // ExecuteWith -1: offered in the list only
}

void TOptionsEditorCompletionProposalSnippetsFrame::Clone()
{
    if (const QTreeWidgetItem* node = SelectedSnippetNode())
        AddRecord(FSnippetList.at(size_t(node->data(0, IndexRole).toInt())));
}

void TOptionsEditorCompletionProposalSnippetsFrame::Edit()
{
    const QTreeWidgetItem* node = SelectedSnippetNode();
    if (!node)
        return;
    const size_t index = size_t(node->data(0, IndexRole).toInt());
    // The dialog edits a copy, so a cancel leaves the original as it was.
    TSnippetRecord record = FSnippetList.at(index);
    if (!EditRecord(record, GetGroupNames()))
        return;
    const QString keyword = record.Keyword;
    // The index holds only until the sort, which may move the record, so the write comes first.
    FSnippetList[index] = std::move(record);
    SortSnippets();
    FillTree(keyword);
}

void TOptionsEditorCompletionProposalSnippetsFrame::Delete()
{
    QTreeWidgetItem* node = SelectedSnippetNode();
    if (!node)
        return;
    // The index is read from the node, so this has to come before the node is deleted.
    FSnippetList.erase(FSnippetList.begin() + node->data(0, IndexRole).toInt());
    // Fetched while the node still exists; it is null for a snippet at the top level.
    QTreeWidgetItem* group = node->parent();
    delete node;
    // The deleted node has already left its parent, so a count of 0 means that it was the group's
    // last snippet.
    if (group && group->childCount() == 0)
        delete group;
    // Every node behind the removed one is now one too high, and the next Clone, Edit or Delete
    // would reach the wrong record.
    UpdateNodeIndexes();
    if (!FTree->currentItem() && FTree->topLevelItemCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0));
    UpdateActions();
}
