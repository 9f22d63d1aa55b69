#pragma once

#include "app/foundation/forms/BaseDialog.h"
#include "app/search/FindDuplicates.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

// The modal dialog of the duplicate finder: all open files or folders with a file mask,
// the line options and the two scans. Its choices and the folder and mask histories live
// in the list file; OK writes them.
class TFindDuplicatesDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TFindDuplicatesDialog(QWidget* AParent = nullptr);

    QString FileTypeText() const; // "*.*" when blank
    QString DirectoriesText() const; // trimmed
    bool SearchAllOpenFiles() const;
    bool IncludeSubdirectories() const;
    TFindDuplicatesOptions Options() const;

    void ReadIniFile();
    void WriteIniFile();
    void PickDirectory();

    // Tests answer here; defaults: the folder picker and the list editor.
    std::function<QString(const QString& ACaption, const QString& AStart)> OnPickDirectory;
    std::function<bool(const QString& ACaption, QStringList& AItems)> OnEditItems;

    QRadioButton* RadioButtonSearchAllOpenFiles;
    QRadioButton* RadioButtonSearchInDirectories;
    QComboBox* ComboBoxDirectories;
    QComboBox* ComboBoxFileMask;
    QToolButton* SpeedButtonDirectory;
    QCheckBox* CheckBoxIncludeSubdirectories;
    QSpinBox* SpinEditMinimumCharacters;
    QSpinBox* SpinEditMinimumBlockSize;
    QCheckBox* CheckBoxIgnoreCase;
    QCheckBox* CheckBoxIgnoreBlanks;
    QCheckBox* CheckBoxScanHorizontally;
    QCheckBox* CheckBoxScanVertically;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

public slots:
    void accept() override;

private:
    void UpdateControls();
    void EditItems(QComboBox* AComboBox, const QString& AConstant, const QString& AEnglish, const QString& ASection);
};
