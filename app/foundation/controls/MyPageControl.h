#pragma once

#include "app/foundation/controls/RowsTabBar.h"
#include <QHash>
#include <QList>
#include <QPointer>

#include <QTabWidget>

#include <functional>

// Button-style tabs (the "new file" tab) stay last and never take a dragged page's place.
enum class TTabType { ttTab, ttButton };
void SetTabType(QWidget* APage, TTabType AType);
TTabType TabType(const QWidget* APage);

// The MIME type of a page dragged between page controls (the data is the source's address
// in this process only; the drag's source widget identifies the control).
inline constexpr const char* PageDragMimeType = "application/x-scrivelle-page";

class TMyPageControl;

// Qt lays out every tab again after each insert, close or caption change, measuring each
// with the style; the sizes are kept by what decides them, so a layout of many tabs
// measures only the tabs that changed. With multi-line on, the tabs wrap into rows.
class TMyTabBar : public TRowsTabBar {
public:
    explicit TMyTabBar(TMyPageControl* AControl);

    QSize tabSizeHint(int AIndex) const override;

    // Qt 6.4 also lays out every tab at each insert even while the bar is hidden, and
    // places each tab's buttons with an elided caption. While a batch runs and the bar is
    // out of sight, tabs are laid out with no size and no caption; at the end of the
    // batch, or when the bar shows, they are laid out once for real. Batches nest.
    void BeginBatch() { ++FBatchDepth; }
    void EndBatch();

    // Qt lays out every tab each time a tab gets a button. Within a batch these put the
    // buttons on and leave the layout to the end of the batch: AButton on the tab as
    // setTabButton does, and Qt's own close button on every tab still without one (closing
    // is switched on by the caller, QTabWidget::setTabsClosable, which then makes none).
    void PutTabButton(int AIndex, ButtonPosition ASide, QWidget* AButton);
    void GiveCloseButtons();

protected:
    QSize minimumTabSizeHint(int AIndex) const override;
    void initStyleOption(QStyleOptionTab* AOption, int AIndex) const override;
    bool event(QEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    // Everything of one tab that the style measures: its text, icon and buttons, and the
    // states a style sheet can size differently (first, last, selected, beside it, enabled).
    struct TTabKey {
        QString Text;
        qint64 Icon = 0;
        QSize LeftButton;
        QSize RightButton;
        int States = 0;
        bool operator==(const TTabKey&) const = default;
    };
    // What every tab is measured under and no change event tells of (style and font do);
    // the kept sizes go when it changes.
    struct TBarKey {
        QSize IconSize;
        int Shape = 0;
        bool DocumentMode = false;
        bool Expanding = false;
        Qt::TextElideMode ElideMode = Qt::ElideNone;
        bool operator==(const TBarKey&) const = default;
    };
    friend size_t qHash(const TTabKey& AKey, size_t ASeed);
    TTabKey TabKey(int AIndex) const;
    void CheckBarKey() const;
    // The size kept for the tab, measured by QTabBar's own hint (AMeasure) the first time.
    using TMeasure = QSize (*)(const TMyTabBar*, int);
    QSize KeptSize(QHash<TTabKey, QSize>& ASizes, int AIndex, TMeasure AMeasure) const;
    // Whether tabs are laid out as placeholders now (a batch runs, the bar unseen); notes
    // that a real layout is owed.
    bool PlaceholderLayout() const;
    void LayOutOwedTabs();
    // ACaption elided to AWidth pixels as Qt elides a tab's caption; kept, since Qt elides
    // every tab's caption at each layout and each paint of the bar.
    const QString& ElidedCaption(const QString& ACaption, int AWidth) const;

    TMyPageControl* FControl;
    QPoint FPressPos;
    bool FDragPending = false;
    mutable TBarKey FBarKey;
    mutable QHash<TTabKey, QSize> FTabSizes;
    mutable QHash<TTabKey, QSize> FMinimumTabSizes; // by the text before it is elided
    mutable QHash<std::pair<QString, int>, QString> FElidedCaptions; // by caption and width
    int FBatchDepth = 0;
    mutable bool FLayoutOwed = false;
};

// Many pages going into a page control at once: meanwhile it shows what it showed before
// (no repaints, the tab bar hidden) and its tabs are laid out once, at the end. Qt places
// every tab's close button at each insert, so the pages go in without close buttons: the
// buttons the tabs had come back as they were, and the new pages get shown ones.
class TPageBatchScope {
public:
    explicit TPageBatchScope(TMyPageControl* APages);
    ~TPageBatchScope();
    Q_DISABLE_COPY(TPageBatchScope)

private:
    struct THeldButton {
        QPointer<QWidget> Page;
        QPointer<QWidget> Button;
        bool Shown;
    };

    TMyPageControl* FPages;
    bool FUpdates;
    bool FTabBarShown;
    bool FClosable;
    QList<THeldButton> FHeldButtons;
};

// A page control whose tabs can be dragged within it and onto another page control of
// the same Tag. A page dragged over another control moves at once (while the mouse
// moves), lands before that control's "new file" tab and becomes its active page.
class TMyPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TMyPageControl(QWidget* AParent = nullptr);

    int Tag() const { return FTag; }
    void SetTag(int AValue) { FTag = AValue; }
    bool HoldShiftToDragDrop() const { return FHoldShiftToDragDrop; }
    void SetHoldShiftToDragDrop(bool AValue) { FHoldShiftToDragDrop = AValue; }
    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool AValue) { FRightClickSelect = AValue; }
    bool TabDragDrop() const { return FTabDragDrop; }
    void SetTabDragDrop(bool AValue) { FTabDragDrop = AValue; }
    QWidget* ActiveDragTabSheet() const { return FActiveDragTabSheet; }

    std::function<void(QObject*)> OnAfterDragDrop;
    // A press of a button other than the left one on the tab bar: the button and the tab
    // under the mouse (-1 for none). A middle press goes nowhere else.
    std::function<void(Qt::MouseButton, int)> OnTabMouseDown;
    std::function<void(QObject*)> OnChange; // after a page left this control; sender: the target
    // The tool tip of the tab at an index, asked when it is about to show; an empty text
    // falls back to the tab's own tool tip.
    std::function<QString(int)> OnTabHint;

    // Whether a page drag from ASource may drop here: drags on, same Tag.
    bool AcceptsDragFrom(const TMyPageControl* ASource) const;
    // The drop handling; APos in this control's coordinates. Runs during the drag too.
    void DropFrom(TMyPageControl* ASource, QPoint APos);

    // Used by the tab bar when a press may begin a drag.
    void BeginTabDrag() { FActiveDragTabSheet = currentWidget(); }

    TMyTabBar* TabBar() const { return FTabBar; }

protected:
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;

private:
    static TMyPageControl* SourceOf(const QObject* ADragSource);
    void MovePageFrom(TMyPageControl* ASource, QWidget* APage, QPoint APos);
    int NewFileIndex() const; // index of the trailing button tab, else count()

    TMyTabBar* FTabBar;
    int FTag = 0;
    QPointer<QWidget> FActiveDragTabSheet;
    bool FHoldShiftToDragDrop = false;
    bool FRightClickSelect = false;
    bool FTabDragDrop = false;
};
