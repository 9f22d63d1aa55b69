#pragma once

#include "app/foundation/forms/BaseDialog.h"
#include "inkory/core/util/InkoryTypes.h"

#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;
class TCustomInkory;
class TMyPopupSearchEngineDialog;

// An editor control's own search settings, kept while the replace dialog uses the
// control and put back when the dialog closes.
struct TOriginalSearchOptions {
    TInkorySearchEngine Engine = seNormal;
    bool MatchCase = false;
    bool InSelectionActive = false;
    bool WholeWordsOnly = false;
    QString SearchText;
    bool ShowSearchMatchNotFound = false;
    bool BeepIfStringNotFound = false;
    bool ShowStringNotFound = false;
    bool WrapAround = false;
    bool IgnoreComments = false;
};

// The modeless replace dialog: carries the texts and options, puts them into an editor
// control's search and replace settings on request, and fires four events that the
// document manager binds. Each control's own search settings are saved the first time
// they are changed here and put back when the dialog closes.
class TReplaceDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget* AParent = nullptr);
    ~TReplaceDialog() override;

    void GetSearchOptions(TCustomInkory* AEditor);
    void GetReplaceOptions(TCustomInkory* AEditor);
    // Forgets the control without putting its settings back (its tab is closing).
    void RemoveEditorFromDictionary(TCustomInkory* AEditor);
    bool InDictionary(const TCustomInkory* AEditor) const;

    QString SearchFor() const;
    void SetSearchFor(const QString& AValue);
    QString ReplaceWith() const;
    void SetReplaceWith(const QString& AValue);
    bool ReplaceInActiveFile() const;
    TInkorySearchEngine SearchEngine() const { return FSearchEngine; }
    void SetSearchEngine(TInkorySearchEngine AValue);

    void ReadIniFile();
    void WriteIniFile();
    void UpdateCaption();
    QStatusBar* StatusBar() const { return FStatusBar; }

    QAction* ActionFindNext() const { return FActionFindNext; }
    QAction* ActionReplace() const { return FActionReplace; }
    QAction* ActionReplaceAll() const { return FActionReplaceAll; }

    // Fired with the action as sender.
    std::function<void(QObject*)> FindNextEvent;
    std::function<void(QObject*)> ReplaceEvent;
    std::function<void(QObject*)> ReplaceAllEvent;
    std::function<void(QObject*)> ReplaceSearchEvent;
    // Errors while putting settings back or writing them; default: the error box.
    std::function<void(const QString&)> OnError;

    QComboBox* ComboBoxSearchFor;
    QComboBox* ComboBoxReplaceWith;
    QToolButton* SpeedButtonSearchEngine;
    QRadioButton* RadioButtonReplaceWith;
    QRadioButton* RadioButtonAddLineBreak;
    QRadioButton* RadioButtonDeleteLine;
    QCheckBox* CheckBoxIgnoreComments;
    QCheckBox* CheckBoxMatchCase;
    QCheckBox* CheckBoxPromptOnReplace;
    QCheckBox* CheckBoxSelectedOnly;
    QCheckBox* CheckBoxWholeWords;
    QRadioButton* RadioButtonActiveFile;
    QRadioButton* RadioButtonAllOpenFiles;
    QRadioButton* RadioButtonDirectionForward;
    QRadioButton* RadioButtonDirectionBackward;
    QRadioButton* RadioButtonOriginFromCursor;
    QRadioButton* RadioButtonEntireScope;
    QPushButton* ButtonFindNext;
    QPushButton* ButtonReplace;
    QPushButton* ButtonReplaceAll;
    QPushButton* ButtonClose;

    // Close, Esc and the close box: puts every touched control's settings back, writes
    // the settings and hides the dialog.
    void reject() override;

protected:
    void FormShow() override;

private:
    void CreateControls();
    void UpdateActions();
    void SetReplaceAction(QRadioButton* AButton);
    void RestoreEditors();
    void FireReplaceSearch();
    void ReportError(const QString& AMessage);

    std::vector<std::pair<QPointer<TCustomInkory>, TOriginalSearchOptions>> FEditorDictionary;
    TInkorySearchEngine FSearchEngine = seNormal;
    TMyPopupSearchEngineDialog* FPopupSearchEngineDialog;
    QStatusBar* FStatusBar;
    QAction* FActionFindNext;
    QAction* FActionReplace;
    QAction* FActionReplaceAll;
    QAction* FActionSearchEngine;
    bool FReplaceAllPressed = false; // roReplaceAll holds for one press of "Replace all"
};

// The program's one replace dialog, made on first use.
TReplaceDialog* ReplaceDialog();
bool IsReplaceDialogVisible();
