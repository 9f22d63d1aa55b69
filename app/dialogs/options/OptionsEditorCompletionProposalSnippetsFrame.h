#pragma once

#include "app/dialogs/options/OptionsBaseFrame.h"
#include "app/foundation/types/ScrivelleTypes.h"

#include <functional>
#include <vector>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class TClickrow;

// "Editor" > "Completion proposal" > "Snippets": the completion snippets grouped by
// group name, each edited in the snippet dialog, on a working copy that reaches the
// options container only on OK. The copy is kept sorted by group, then keyword.
class TOptionsEditorCompletionProposalSnippetsFrame : public TMyOptionsBaseFrame {
public:
    explicit TOptionsEditorCompletionProposalSnippetsFrame(QDialog* AOwner);

    QTreeWidget* Tree() const { return FTree; }
    const std::vector<TSnippetRecord>& Records() const { return FSnippetList; }
    QAction* ActionAdd() const { return FActionAdd; }
    QAction* ActionClone() const { return FActionClone; }
    QAction* ActionEdit() const { return FActionEdit; }
    QAction* ActionDelete() const { return FActionDelete; }
    QStringList GetGroupNames() const; // group nodes in tree order

    // The record editor with the group names in use; true when the user confirmed.
    std::function<bool(TSnippetRecord&, const QStringList&)> EditRecord;

protected:
    void GetData() override;
    void PutData() override;

private:
    void SortSnippets();
    void FillTree(const QString& ASelectKeyword);
    void UpdateNodeIndexes();
    QTreeWidgetItem* SelectedSnippetNode() const; // null for a group node or none
    void UpdateActions();
    void AddRecord(TSnippetRecord ARecord);
    void Add();
    void Clone();
    void Edit();
    void Delete();

    std::vector<TSnippetRecord> FSnippetList;
    QTreeWidget* FTree;
    TClickrow* FClickrow;
    QAction* FActionAdd;
    QAction* FActionClone;
    QAction* FActionEdit;
    QAction* FActionDelete;
};
