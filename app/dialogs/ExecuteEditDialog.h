#pragma once

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/forms/BaseDialog.h"
#include "app/foundation/types/ScrivelleTypes.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;

// Edits one external tool: title, program, working folder, parameters (with a menu of
// placeholders), shortcut and the two switches. OK is mrOk, Cancel and Esc mrCancel.
class TExecuteEditDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TExecuteEditDialog(QWidget* AOwner = nullptr);

    // Fills the fields; a shortcut text outside the list is added to it and selected,
    // so that OK keeps it.
    void SetValues(const QString& ATitle, const TExecuteItem& AItem);
    QString Title() const;
    TExecuteItem Values() const;

    QLineEdit* EditTitle() const { return FEditTitle; }
    QLineEdit* EditFilename() const { return FEditFilename; }
    QLineEdit* EditWorkingDirectory() const { return FEditWorkingDirectory; }
    QLineEdit* EditParameters() const { return FEditParameters; }
    QComboBox* ComboBoxShortcut() const { return FComboBoxShortcut; }
    QCheckBox* CheckBoxSaveActiveFile() const { return FCheckBoxSaveActiveFile; }
    QCheckBox* CheckBoxShowOutput() const { return FCheckBoxShowOutput; }
    QMenu* PlaceholderMenu() const { return FPlaceholderMenu; }

    int Run();
    // Called instead of the modal loop when set. Tests answer here.
    static std::function<int(TExecuteEditDialog*)>& Runner();

private:
    void SelectShortcut(const QString& AText);

    QLineEdit* FEditTitle;
    QLineEdit* FEditFilename;
    QLineEdit* FEditWorkingDirectory;
    QLineEdit* FEditParameters;
    QComboBox* FComboBoxShortcut;
    QCheckBox* FCheckBoxSaveActiveFile;
    QCheckBox* FCheckBoxShowOutput;
    QToolButton* FPlaceholderButton;
    QMenu* FPlaceholderMenu;
};
