#pragma once

#include "app/dialogs/options/OptionsBaseFrame.h"
#include "app/foundation/types/ScrivelleTypes.h"

#include <functional>
#include <vector>

class QAction;
class QTreeWidget;
class TClickrow;

// "Editor" > "Highlight line": rules that colour whole lines by pattern, edited one by
// one in the highlight-line dialog on a working copy that reaches the options
// container only on OK. The list keeps its order; new rules go to its end.
class TOptionsEditorHighlightLineFrame : public TMyOptionsBaseFrame {
public:
    explicit TOptionsEditorHighlightLineFrame(QDialog* AOwner);

    QTreeWidget* Tree() const { return FTree; }
    const std::vector<THighlightLineRecord>& Records() const { return FHighlightLineList; }
    QAction* ActionAdd() const { return FActionAdd; }
    QAction* ActionEdit() const { return FActionEdit; }
    QAction* ActionDelete() const { return FActionDelete; }

    // The record editor; true when the user confirmed (tests answer without a dialog).
    std::function<bool(THighlightLineRecord&)> EditRecord;

protected:
    void GetData() override;
    void PutData() override;

private:
    void FillTree();
    void UpdateNodeIndexes();
    int SelectedIndex() const; // -1 without a selection
    void UpdateActions();
    void Add();
    void Edit();
    void Delete();

    std::vector<THighlightLineRecord> FHighlightLineList;
    QTreeWidget* FTree;
    TClickrow* FClickrow;
    QAction* FActionAdd;
    QAction* FActionEdit;
    QAction* FActionDelete;
};
