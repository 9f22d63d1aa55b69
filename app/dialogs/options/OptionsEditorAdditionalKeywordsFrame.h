#pragma once

#include "app/dialogs/options/OptionsBaseFrame.h"

class QAction;
class QTreeWidget;
class TClickrow;

// "Editor" > "Additional keywords": extra keywords per highlighter, edited in place in
// a two-column grid and stored straight into the main settings file on OK. The grid is
// read from the file when the page is first shown and when the window re-reads the
// options; rows added meanwhile stay across page switches until OK or Cancel.
class TOptionsEditorAdditionalKeywordsFrame : public TMyOptionsBaseFrame {
public:
    explicit TOptionsEditorAdditionalKeywordsFrame(QDialog* AOwner);

    void GetToolbarItems();
    QTreeWidget* Tree() const { return FTree; }
    QAction* ActionAdd() const { return FActionAdd; }
    QAction* ActionDelete() const { return FActionDelete; }

    // One stored value split at the first separator; a value without one has no
    // highlighter and is all keyword.
    static void SplitValue(const QString& AValue, QString& AHighlighter, QString& AKeyword);
    static QString JoinValue(const QString& AHighlighter, const QString& AKeyword);

protected:
    void GetData() override;
    void PutData() override;

private:
    void UpdateActions();
    void Add();
    void Delete();

    QTreeWidget* FTree;
    TClickrow* FClickrow;
    QAction* FActionAdd;
    QAction* FActionDelete;
};
