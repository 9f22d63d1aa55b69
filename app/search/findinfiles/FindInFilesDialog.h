#pragma once

#include "app/foundation/forms/BaseDialog.h"
#include "app/search/findinfiles/FindInFilesTypes.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class TMyPopupSearchEngineDialog;

// The modal dialog that collects a find-in-files search: the text, the scope (all open
// files, folders or the current file), the search and output options. Its choices and
// the three histories live in the list file; the output check boxes show and set the
// output options.
class TFindInFilesDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TFindInFilesDialog(QWidget* AParent = nullptr);
    ~TFindInFilesDialog() override;

    QString FindWhat() const; // as typed
    void SetFindWhat(const QString& AValue);
    QString FileType() const; // "*.*" when blank
    QString Directories() const; // trimmed
    void SetDirectories(const QString& AValue);
    bool SearchInCurrentFile() const;
    bool SearchInDirectories() const;
    bool SearchIgnoreComments() const;
    bool SearchMatchCase() const;
    bool WholeWords() const;
    bool IncludeSubdirectories() const;
    bool ShowOnlyResult() const; // ticked, enabled or not
    TInkorySearchEngine SearchEngine() const { return FSearchEngine; }
    void SetSearchEngine(TInkorySearchEngine AValue);
    // The search as the worker takes it; the caller adds the open files of that scope.
    TFindInFilesOptions SearchOptions() const;

    void ReadIniFile();
    void WriteIniFile();
    // Every ";"-separated piece of the folders must be an existing folder; checked
    // only in the folders scope. Shows the error and answers false at the first that
    // is not.
    bool CheckDirectories();
    bool OKEnabled() const;
    void UpdateCaption();
    void PickDirectory();

    // Tests answer here; defaults: the folder picker, the list editor, the error box.
    std::function<QString(const QString& ACaption, const QString& AStart)> OnPickDirectory;
    std::function<bool(const QString& ACaption, QStringList& AItems)> OnEditItems;
    std::function<void(const QString& AMessage)> OnError;

    QComboBox* ComboBoxTextToFind;
    QCheckBox* CheckBoxIgnoreComments;
    QCheckBox* CheckBoxMatchCase;
    QCheckBox* CheckBoxWholeWords;
    QCheckBox* CheckBoxDisplayResultsInSeparateTab;
    QCheckBox* CheckBoxGroupResultsByFile;
    QCheckBox* CheckBoxShowOnlyResult;
    QCheckBox* CheckBoxShowResultCount;
    QToolButton* SpeedButtonDirectory;
    QToolButton* ButtonSearchEngine;
    QComboBox* ComboBoxDirectories;
    QComboBox* ComboBoxFileMask;
    QCheckBox* CheckBoxIncludeSubdirectories;
    QRadioButton* RadioButtonSearchAllOpenFiles;
    QRadioButton* RadioButtonSearchInDirectories;
    QRadioButton* RadioButtonSearchInCurrentFile;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

public slots:
    void accept() override;

protected:
    void FormShow() override;

private:
    void CreateControls();
    void UpdateControls();
    void EditItems(QComboBox* AComboBox, const QString& AConstant, const QString& AEnglish, const QString& ASection);
    void AddItemsMenu(QComboBox* AComboBox, const QString& AMenuCaption, std::function<void()> AAction);
    void ReportError(const QString& AMessage);

    TInkorySearchEngine FSearchEngine = seNormal;
    TMyPopupSearchEngineDialog* FPopupSearchEngineDialog;
};

// The program's one find-in-files dialog, made on first use; every call re-reads the
// settings.
TFindInFilesDialog* FindInFilesDialog();
