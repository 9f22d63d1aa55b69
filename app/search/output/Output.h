#pragma once

#include "app/dialogs/DialogCommon.h"
#include "app/search/output/OutputRec.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>

class QTabWidget;
class QTreeView;
class TInkory;
class TOutputTreeModel;

// One page of the output panel: a result tab (a tree and its stored search), a text
// output tab (a read-only editor control) or the bookmarks tab.
class TOutputTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TOutputTabSheet(QWidget* AParent = nullptr);

    bool Bookmarks = false;
    bool TextOutput = false;
    TOutputSearch Search;
    QTreeView* Tree = nullptr; // owned (Qt parent)
    TOutputTreeModel* Model = nullptr; // owned (Qt parent)
    TInkory* Inkory = nullptr; // owned (Qt parent)
};

// The output panel's tabs over a page control whose last page is the find-in-files
// button tab; every new tab goes before it. User-interface thread only, except
// CancelSearch, which a running search may read from any thread.
class TOutput : public QObject {
    Q_OBJECT
public:
    // The page control's first page (made when there is none) becomes the button tab.
    explicit TOutput(QTabWidget* APageControl, QObject* AParent = nullptr);
    ~TOutput() override;

    QTabWidget* PageControl() const { return FPageControl; }
    int TabCount() const; // ordinary tabs, the button tab not counted
    TOutputTabSheet* Tab(int AIndex) const; // nullptr outside the ordinary tabs
    TOutputTabSheet* ActiveTab() const;

    // The tree a search's lines go into: the first result tab reused unless results go
    // to separate tabs (or AForceNewTab), else a new tab.
    QTreeView* AddTreeView(const TOutputSearch& ASearch, bool AForceNewTab = false);
    // Lines of a run, taken only while processing, before a cancel, and only for a tree
    // that still exists. Line -1 carries a message in AText.
    void AddTreeViewLine(QTreeView* ATree, const QString& AFilename, int ALine, int ACharacter, const QString& AText,
        const QString& ASearchString, int ALength);
    void AddTreeViewLines(QTreeView* ATree, const TFindInFilesLines& ALines);
    void AddTreeViewHits(QTreeView* ATree, TFindInFilesHitList AHits);
    // The read-only editor control of the text output tab captioned ACaption, made when
    // there is none.
    TInkory* AddOutput(const QString& ACaption);
    // Fills the bookmarks tab from the bookmarks file (the program's own when empty).
    void ShowBookmarks(const QString& AFileName = QString());

    // The output file (the program's own when empty). Writing keeps the old file when it
    // fails, and removes it when tabs are not saved or there is nothing to save.
    void ReadOutputFile(const QString& AFileName = QString());
    // How long reading the output file may take before the "Please wait" window shows.
    void SetLoadingDialogDelay(int AMilliseconds) { FLoadingDialogDelay = AMilliseconds; }
    bool WriteOutputFile(const QString& AFileName = QString());

    void Refresh();
    bool SelectedLine(QString& AFilename, int& ALine, int& ACharacter, QString& AText) const;
    void OpenFiles(bool AOnlySelected);
    void CopyToClipboard(bool AOnlySelected);
    QString ClipboardText(bool AOnlySelected) const; // of a result or bookmarks tab
    bool Close(int ATabIndex = -1); // false when the user keeps a running search
    void CloseAll();
    void CloseAllOther();
    void CloseSelected();
    void ExpandAll(bool AValue);
    void AutoExpand();
    void SetCheckedState(Qt::CheckState AValue);
    bool IsActiveTextOutput() const;
    void SetOptions();
    void HighlightActiveTabSheet();

    bool ProcessingTabSheet() const { return FProcessingTabSheet; }
    // Stores the flag, takes the active tab as the processing tab and clears CancelSearch.
    void SetProcessingTabSheet(bool AValue);
    bool CancelSearch() const { return FCancelSearch.load(); }
    // Asks a running search to stop (the window's close question answered Yes).
    void SetCancelSearch(bool AValue) { FCancelSearch = AValue; }
    QTreeView* ProcessingTree() const;

    std::function<void(const QStringList& AFilenames)> OnOpenAll;
    std::function<void(QTreeView* ATree, const TOutputSearch& ASearch)> OnOutputRefresh;
    std::function<void()> OnTabsheetDblClick;
    std::function<void()> OnFindInFiles; // the button tab was clicked
    std::function<void()> OnTabClosed; // by its close button
    // Questions and pickers; tests answer here. Defaults: the program's boxes.
    std::function<bool(const QString& AQuestion)> OnAskYesOrNo;
    std::function<bool(const TListEntries& ATabs, QList<int>& AChosen)> OnSelectTabs;
    std::function<void(const QString& AMessage)> OnError;

private:
    TOutputTabSheet* NewTab(const QString& ACaption);
    void SetupTree(TOutputTabSheet* ATab, bool ABookmarks);
    TOutputTabSheet* TabOfTree(const QTreeView* ATree) const;
    void AppendRecs(TOutputTabSheet* ATab, std::vector<TOutputRec> ARecs);
    void WidenColumn(TOutputTabSheet* ATab);
    bool IsProcessingTab(int ATabIndex);
    void DestroyTab(int ATabIndex);
    QString DataFile(int AKind, const QString& AFileName) const;
    bool Ask(const QString& AQuestion) const;
    // The tab bar's size, font and active-tab look, and each tab's image, from the options.
    void ApplyTabBarLook();
    void SetTabImage(TOutputTabSheet* ATab);
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

    QTabWidget* FPageControl;
    QWidget* FTabSheetFindInFiles;
    bool FProcessingTabSheet = false;
    int FLoadingDialogDelay = 1000;
    QPointer<TOutputTabSheet> FProcessingPage;
    std::atomic<bool> FCancelSearch { false };
};
