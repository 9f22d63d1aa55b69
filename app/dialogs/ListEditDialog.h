#pragma once

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "app/foundation/forms/BaseDialog.h"

class QAction;
class QListWidget;
class QListWidgetItem;
class QToolBar;
class QVBoxLayout;

// The base of the dialogs that edit an ordered list: a list box under a bar of actions
// (insert, edit, delete, move up, move down, sort) and OK (mrOk) and Cancel (mrCancel).
// Each row may carry data of the descendant (Qt::UserRole), which moves with it.
class TListEditDialog : public TBaseDialog {
    Q_OBJECT
public:
    QListWidget* ListBox() const { return FListBox; }
    QAction* ActionInsert() const { return FActionInsert; }
    QAction* ActionEdit() const { return FActionEdit; }
    QAction* ActionDelete() const { return FActionDelete; }
    QAction* ActionMoveUp() const { return FActionMoveUp; }
    QAction* ActionMoveDown() const { return FActionMoveDown; }
    QAction* ActionSort() const { return FActionSort; }

    // Shows the dialog modally: mrOk or mrCancel (also Esc).
    int Run();
    void UpdateActions();

protected:
    TListEditDialog(QWidget* AOwner, const QString& AName);
    QAction* AddAction(const QString& AName, const QString& ACaption, const QString& AHint = QString());
    virtual void Insert() = 0;
    virtual void Edit() = 0;
    void MoveSelected(int ADelta);
    void showEvent(QShowEvent* AEvent) override;

    QListWidget* FListBox;
    QToolBar* FClickrow;
    QVBoxLayout* FLayout;

private:
    QAction* FActionInsert;
    QAction* FActionEdit;
    QAction* FActionDelete;
    QAction* FActionMoveUp;
    QAction* FActionMoveDown;
    QAction* FActionSort;
};
