#pragma once

#include "app/foundation/forms/BaseDialog.h"
#include "app/foundation/types/ScrivelleTypes.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QSpinBox;
class TInkory;

// Edits one snippet: keyword, description, group, highlighter, how it is executed, a
// shortcut, where the caret goes or what gets selected after insertion, and the text in
// an editor control of our own.
class TSnippetEditDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TSnippetEditDialog(QWidget* AOwner = nullptr);

    void LoadRecord(const TSnippetRecord& ARecord, const QStringList& AGroupNames);
    void StoreRecord(TSnippetRecord& ARecord) const;

    // "Execute with" item of a stored value: 0 Enter, 1 Space, anything else (the older
    // files' 255 among them) none.
    static int ExecuteWithIndex(int AExecuteWith);

    QLineEdit* EditKeyword() const { return FEditKeyword; }
    QLineEdit* EditDescription() const { return FEditDescription; }
    QComboBox* ComboBoxGroupName() const { return FComboBoxGroupName; }
    QComboBox* ComboBoxHighlighter() const { return FComboBoxHighlighter; }
    QComboBox* ComboBoxExecuteWith() const { return FComboBoxExecuteWith; }
    QComboBox* ComboBoxShortcut() const { return FComboBoxShortcut; }
    QCheckBox* CheckBoxCursorPositionActive() const { return FCheckBoxCursorPositionActive; }
    QCheckBox* CheckBoxSelectionActive() const { return FCheckBoxSelectionActive; }
    QSpinBox* SpinEditCursorRow() const { return FSpinEditCursorRow; }
    QSpinBox* SpinEditCursorColumn() const { return FSpinEditCursorColumn; }
    QSpinBox* SpinEditSelectionFromRow() const { return FSpinEditSelectionFromRow; }
    QSpinBox* SpinEditSelectionFromColumn() const { return FSpinEditSelectionFromColumn; }
    QSpinBox* SpinEditSelectionToRow() const { return FSpinEditSelectionToRow; }
    QSpinBox* SpinEditSelectionToColumn() const { return FSpinEditSelectionToColumn; }
    TInkory* Editor() const { return FEditor; }
    QMenu* LeftMarginPopupMenu() const { return FPopupMenu; }
    QAction* ActionSetCursorPosition() const { return FActionSetCursorPosition; }
    QAction* ActionSetSelection() const { return FActionSetSelection; }
    QAction* ActionAddCurrentWordTag() const { return FActionAddCurrentWordTag; }
    QAction* ActionAddSelectedTextTag() const { return FActionAddSelectedTextTag; }
    QAction* ActionAddTextTag() const { return FActionAddTextTag; }

public slots:
    void done(int AResult) override;

protected:
    void FormShow() override;

private:
    void HighlighterChanged();
    void ActiveChanged(QCheckBox* ABox);
    void EnableSpinEdits();
    void SetCursorPosition();
    void SetSelection();

    QLineEdit* FEditKeyword;
    QLineEdit* FEditDescription;
    QComboBox* FComboBoxGroupName;
    QComboBox* FComboBoxHighlighter;
    QComboBox* FComboBoxExecuteWith;
    QComboBox* FComboBoxShortcut;
    QCheckBox* FCheckBoxCursorPositionActive;
    QSpinBox* FSpinEditCursorRow;
    QSpinBox* FSpinEditCursorColumn;
    QCheckBox* FCheckBoxSelectionActive;
    QSpinBox* FSpinEditSelectionFromRow;
    QSpinBox* FSpinEditSelectionFromColumn;
    QSpinBox* FSpinEditSelectionToRow;
    QSpinBox* FSpinEditSelectionToColumn;
    TInkory* FEditor;
    QMenu* FPopupMenu;
    QAction* FActionSetCursorPosition;
    QAction* FActionSetSelection;
    QAction* FActionAddCurrentWordTag;
    QAction* FActionAddSelectedTextTag;
    QAction* FActionAddTextTag;
};

// Loads the record into the dialog and, on OK, writes the dialog back into it. The group
// names fill the group list. True when the user pressed OK; Cancel leaves the record as it was.
bool EditSnippet(TSnippetRecord& ARecord, const QStringList& AGroupNames, QWidget* AOwner = nullptr);
