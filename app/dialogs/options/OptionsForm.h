#pragma once

#include "app/foundation/forms/BaseDialog.h"

#include <QList>
#include <QMap>
#include <QRect>

#include <memory>
#include <optional>

class QAction;
class TActionUsed;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TImageList;
class TMyOptionsBaseFrame;
class TMyScrollBox;
class TOptionsSnapshot;
class TOptionsSearchForm;
class QLineEdit;
class QTimer;
class QKeyEvent;

// One row of the page table.
struct TOptionsPageRow {
    int Index;
    const char16_t* Path; // tree captions from the top, joined by "|"
    const char* Name; // the page's object name and language section
};

// The modal window in which the options are edited: a tree of pages on the left, the
// selected page on the right, "Open..." and "Save as..." below the tree, OK and
// Cancel. Pages are made when first selected and store into the options container
// only when the window closes with OK. Only pages built into this program appear in
// the tree, with the nodes above them.
class TOptionsForm : public TBaseDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* AParent = nullptr);
    ~TOptionsForm() override;

    // Shows the window modally; true when it was closed with OK. On false the options
    // container holds what the main settings file holds.
    // AActionList: the main window's placeable actions, made fresh for this run; the bar
    // list pages share their Used flags. Not owned.
    bool Execute(const QList<TActionUsed*>& AActionList, TImageList* AImageList16);
    const QList<TActionUsed*>& ActionList() const { return FActionList; }
    TImageList* ImageList16() const { return FImageList16; }

    static const QList<TOptionsPageRow>& PageTable();
    static bool PageBuilt(int AIndex);
    // Whether the page's node belongs in the tree (its library is there).
    static bool NodePresent(int AIndex);
    // The control names and English texts of a page told as rows; empty for other pages.
    static QList<QPair<QString, QString>> PageRowTexts(int AIndex);
    // The searchable texts of a page: its rows, else the captions of its named controls.
    QList<QPair<QString, QString>> PageTexts(int AIndex);

    void ChangeFrame(int AFrameIndex, bool AFromTree, const QString& AControlName = QString());
    TMyOptionsBaseFrame* Page(int AIndex); // made on first use; null for a page not built
    TMyOptionsBaseFrame* ExistingPage(int AIndex) const { return FPages.value(AIndex); }
    QTreeWidget* Tree() const { return FTree; }
    int FrameIndex() const { return FFrameIndex; }

    // The options search: the box under the tree, its timer and results panel (made by
    // the first search).
    QLineEdit* EditSearch() const { return FEditSearch; }
    TOptionsSearchForm* SearchForm() const { return FSearchForm; }
    void TimerSearchTimer();
    // Down, Up and Return in the search box while it holds text; answers whether it took the key.
    bool SearchBoxKey(const QKeyEvent* AKey);

    // Hooks for tests: the file asked for by "Open..." and "Save as...".
    std::function<QString()> AskOpenFilename;
    std::function<QString()> AskSaveFilename;
    void OpenOptionsFile();
    void SaveOptionsFileAs();

protected:
    void FormShow() override;
    void setVisible(bool AVisible) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void done(int AResult) override;

private:
    void CreateTree();
    void ReadIniSizePositions();
    void WriteIniSizePositions();
    void WriteSelectedIndex();
    void RefreshPages();
    void FreePages();
    QString NodeCaptionPath(const QTreeWidgetItem* AItem) const;
    QTreeWidgetItem* FindNode(int AIndex) const;

    std::unique_ptr<TOptionsSnapshot> FSnapshot; // the options when the window opened
    QList<TActionUsed*> FActionList; // not owned
    TImageList* FImageList16 = nullptr; // not owned
    QString FCaption;
    int FFrameIndex = -1;
    bool FChangingFrame = false;
    QMap<int, TMyOptionsBaseFrame*> FPages;
    QTreeWidget* FTree;
    QLineEdit* FEditSearch;
    QTimer* FTimerSearch;
    TOptionsSearchForm* FSearchForm = nullptr;
    bool FSearching = false;
    QSplitter* FSplitter;
    TMyScrollBox* FScrollBox;
    QWidget* FPageHost;
    QPushButton* FButtonOpen;
    QPushButton* FButtonSaveAs;
    QPushButton* FButtonOK;
    QPushButton* FButtonCancel;
    // The place the window had as it closed, taken before it hid: a hidden window's
    // frame is no longer the window manager's.
    struct TClosedPlace {
        QRect Frame; // position including the frame, size without it
        int TreeWidth = 0;
        bool Normal = false;
    };
    std::optional<TClosedPlace> FClosedPlace;
};
