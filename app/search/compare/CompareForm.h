#pragma once

#include "app/foundation/forms/MyForm.h"
#include "app/search/Diff.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class QToolBar;
class QToolButton;
class TCustomInkory;
class TDiffRunner;
class TInkory;
class TInkoryCompareScrollBar;

// The text compare window: two files side by side in two editors whose lines are aligned
// by placeholder rows, changed lines and lines of one side only coloured, an overview bar
// between them, one-line views of both caret lines below. Sides are opened, edited, saved
// and reloaded; lines are copied or swapped across; edits are compared again after a
// pause. The comparison runs on a worker thread with progress in the status bar; a newer
// one cancels it, closing the window cancels and waits. User-interface thread only.
class TCompareForm : public TMyForm {
    Q_OBJECT
public:
    enum TSide { csLeft = 0, csRight = 1 };

    explicit TCompareForm(QWidget* AParent = nullptr);
    ~TCompareForm() override;

    // Creates the one window on first use, adds the names of AOpenFilesList to both file
    // lists, shows it and opens AFilename: on the right when only the left side holds a
    // name, else on the left. Returns the window.
    static TCompareForm* Execute(const QStringList& AOpenFilesList, const QString& AFilename);

    // Nothing for an empty or missing name. Asks first to save the side's edits (Cancel
    // keeps everything); a file that cannot be read leaves the side as it was. Then the
    // other side is reloaded from disk (asking the same) and both are compared.
    void OpenFile(TSide ASide, const QString& AFilename);
    void ReloadFile(TSide ASide);
    bool SaveFile(TSide ASide); // false when cancelled or failed
    void CopyLines(TSide ASource);
    void SwapLines(TSide ASource);
    void GoToNextDifference(TSide ASide);
    void GoToPreviousDifference(TSide ASide);
    void CompareFiles(); // restarts the comparison of the two texts
    void ShowOptions();
    void ShowFindPanel(TSide ASide);
    void SearchText(TSide ASide);

    // A row of the side is a difference row when its line is changed or a placeholder, or
    // the other side's line there is a placeholder. Rows count from 0.
    bool IsDifferenceRow(TSide ASide, int ARow) const;
    bool Comparing() const;

    TInkory* Editor(TSide ASide) const { return FSides[ASide].Editor; }
    TInkory* LineView(TSide ASide) const { return FSides[ASide].LineView; }
    QComboBox* FilenameComboBox(TSide ASide) const { return FSides[ASide].ComboBox; }
    QAction* Action(TSide ASide, const char* AName) const; // "Open", "Save", "Copy", ...
    TInkoryCompareScrollBar* CompareScrollBar() const { return FScrollBar; }
    QString CaretText(TSide ASide) const; // the status bar's "line: char"
    QString InsertStateText() const;
    QLineEdit* SearchTextEdit(TSide ASide) const { return FSides[ASide].EditSearchText; }
    QLabel* SearchResultLabel(TSide ASide) const { return FSides[ASide].LabelSearchResult; }

    // Tests answer here. Defaults: the save-changes question (mrYes, mrNo or mrCancel),
    // the Save As and Open dialogs (empty: cancelled) and the error box.
    std::function<int(const QString& AFilename)> OnAskSaveChanges;
    std::function<QString(TSide ASide, const QString& AProposed)> OnSaveAsDialog;
    std::function<QString(TSide ASide)> OnOpenDialog;
    std::function<void(const QString& AMessage)> OnError;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    struct TSideControls {
        QComboBox* ComboBox = nullptr;
        TInkory* Editor = nullptr;
        TInkory* LineView = nullptr;
        QWidget* FindPanel = nullptr;
        QLineEdit* EditSearchText = nullptr;
        QLabel* LabelSearchResult = nullptr;
        QAction* MatchCase = nullptr;
        QAction* WholeWords = nullptr;
        QToolBar* Clickrow = nullptr;
        std::vector<QAction*> Actions;
        QLabel* CaretLabel = nullptr;
        bool Loaded = false;
        bool FilenameKeyPressed = false;
        int CaretX = 1;
        int CaretY = 1;
    };

    QWidget* CreateSide(TSide ASide);
    QWidget* CreateFindPanel(TSide ASide);
    void CreateActions(TSide ASide);
    void SetUpEditor(TInkory* AEditor, bool ALineView);
    void ApplyCompareLook();
    void HookEditor(TSide ASide);
    bool LoadFile(TSide ASide, const QString& AFilename);
    bool AskToSave(TSide ASide); // false: the user cancelled or the save failed
    void ApplyRows(const TCompareRows& ARows);
    void ClearCompareMarks();
    void EditorChanged();
    void CaretChanged(TSide ASide, bool ALineView, int X, int Y, int AOffset);
    void SyncTopLine(TCustomInkory* ASender);
    void MoveToRow(TSide ASide, int ARow);
    std::vector<int> SelectedRows(TSide ASource);
    void UpdateActions();
    void UpdateStatusBar();
    void ReportError(const QString& AMessage);
    void AddFilename(TSide ASide, const QString& AFilename);
    void ReadIniFile();
    void WriteIniFile();
    static TSide Other(TSide ASide) { return ASide == csLeft ? csRight : csLeft; }

    std::array<TSideControls, 2> FSides;
    TInkoryCompareScrollBar* FScrollBar = nullptr;
    QWidget* FPanelDrawBar = nullptr;
    QWidget* FPanelLeft = nullptr;
    QLabel* FInsertStateLabel = nullptr;
    QProgressBar* FProgressBar = nullptr;
    QTimer* FTimerCompare = nullptr;
    QTimer* FTimerSearchOnTyping = nullptr;
    TDiffRunner* FRunner = nullptr;
    bool FApplying = false; // our own marks are going in: not an edit
    bool FSyncing = false; // carets are being moved to the sender's row
    bool FUpdateScrollBar = true;
    int FEditCount = 0; // edits so far; a result computed before the latest edit is dropped
    int FEditCountAtStart = 0;
    QString FBaseCaption;
};

// Frees the window when it exists (the main window's end).
void FreeCompareForm();
