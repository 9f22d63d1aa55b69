/*
 * Shows pages under tabs that can be reordered by mouse and carried to another page control, and
 * keeps the layout of many tabs cheap. The tab bar keeps measured sizes and elided captions in
 * hashes that are emptied when its settings, style or font change. During a batch a hidden bar
 * answers with empty sizes and notes that a real layout is owed, so BeginBatch needs a matching
 * EndBatch; TPageBatchScope pairs them. For a drag, the bar has the page recorded at the press,
 * and the control under the mouse pulls that page out of its source while the drag still runs.
 */
#include "app/foundation/controls/MyPageControl.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTab>
#include <QToolTip>

#include <optional>

// For what the public tab bar lacks: its basic tab option (the caption before Qt elides it)
// and putting buttons on tabs without a layout of every tab per button.
#include <QtWidgets/private/qtabbar_p.h>

void SetTabType(QWidget* APage, TTabType AType)
{
    // Stored on the page itself, so the type goes along when the page moves to another control.
    APage->setProperty("tabType", int(AType));
}

// A null page, or one without the property, counts as ttTab: an unset property converts to 0, the
// value of ttTab.
TTabType TabType(const QWidget* APage)
{
    return APage && APage->property("tabType").toInt() == int(TTabType::ttButton) ? TTabType::ttButton
                                                                                  : TTabType::ttTab;
}

namespace {

QTabBar::ButtonPosition CloseSide(const QTabBar* ABar)
{
    return QTabBar::ButtonPosition(ABar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, ABar));
}

// Makes Qt's own tab close buttons (their class is not public) one at a time on a hidden
// bar of one tab whose layouts cost next to nothing.
class TCloseButtonSource : public QTabBar {
public:
    TCloseButtonSource() { addTab(QString()); }

    // The button handed out is hidden and still a child of this bar, so it needs a new parent
    // before the source is destroyed; PutTabButton gives it one and shows it.
    QWidget* Take()
    {
        setTabsClosable(true);
        const ButtonPosition side = CloseSide(this);
        QWidget* button = tabButton(0, side);
        setTabButton(0, side, nullptr);
        setTabsClosable(false); // with no button left on the tab, it deletes none
        // Cuts the click off from this bar's close slot; GiveCloseButtons connects it to the real
        // bar.
        if (button)
            disconnect(button, nullptr, this, nullptr);
        return button;
    }

protected:
    QSize tabSizeHint(int) const override { return {}; }
    QSize minimumTabSizeHint(int) const override { return {}; }
    void initStyleOption(QStyleOptionTab* AOption, int) const override { AOption->shape = shape(); }
};

} // namespace

TMyTabBar::TMyTabBar(TMyPageControl* AControl)
    : TRowsTabBar(AControl)
    , FControl(AControl)
{
}

// Only the widths of the buttons are hashed. Keys that differ in height alone share a hash value,
// but operator== still tells them apart.
size_t qHash(const TMyTabBar::TTabKey& AKey, size_t ASeed)
{
    return qHashMulti(ASeed, AKey.Text, AKey.Icon, AKey.LeftButton.width(), AKey.RightButton.width(), AKey.States);
}

TMyTabBar::TTabKey TMyTabBar::TabKey(int AIndex) const
{
    const int current = currentIndex();
    const QWidget* left = tabButton(AIndex, LeftSide);
    const QWidget* right = tabButton(AIndex, RightSide);
    // One bit per state. With three enabled tabs and the first one current, tab 0 gets 1 + 4 + 32
    // = 37, tab 1 gets 16 + 32 = 48 and tab 2 gets 2 + 32 = 34.
    const int states = (AIndex == 0) | (AIndex == count() - 1) << 1 | (AIndex == current) << 2
        | (AIndex == current - 1) << 3 | (AIndex == current + 1) << 4 | isTabEnabled(AIndex) << 5;
    return { tabText(AIndex), tabIcon(AIndex).cacheKey(), left ? left->size() : QSize(),
        right ? right->size() : QSize(), states };
}

void TMyTabBar::CheckBarKey() const
{
    const TBarKey bar { iconSize(), int(shape()), documentMode(), expanding(), elideMode() };
    // The limit keeps changing captions from piling up. It is tested before an insert, so a hash
    // can reach 4097 entries and is emptied at the next check.
    if (!(bar == FBarKey) || FTabSizes.size() > 4096 || FMinimumTabSizes.size() > 4096
        || FElidedCaptions.size() > 4096) {
        FTabSizes.clear();
        FMinimumTabSizes.clear();
        FElidedCaptions.clear();
        FBarKey = bar;
    }
}

// The reference points into FElidedCaptions and holds until the next insert or clear, so callers
// must copy the text at once, as initStyleOption does.
const QString& TMyTabBar::ElidedCaption(const QString& ACaption, int AWidth) const
{
    CheckBarKey();
    const std::pair<QString, int> key(ACaption, AWidth);
    auto kept = FElidedCaptions.find(key);
    if (kept == FElidedCaptions.end())
        kept = FElidedCaptions.insert(
            key, fontMetrics().elidedText(ACaption, elideMode(), AWidth, Qt::TextShowMnemonic));
    return *kept;
}

QSize TMyTabBar::KeptSize(QHash<TTabKey, QSize>& ASizes, int AIndex, TMeasure AMeasure) const
{
    // Comes before the lookup because it may empty ASizes.
    CheckBarKey();
    const TTabKey key = TabKey(AIndex);
    const auto kept = ASizes.constFind(key);
    if (kept != ASizes.constEnd())
        return *kept;
    const QSize size = AMeasure(this, AIndex);
    ASizes.insert(key, size);
    return size;
}

bool TMyTabBar::PlaceholderLayout() const
{
    if (FBatchDepth == 0 || isVisible())
        return false;
    FLayoutOwed = true;
    return true;
}

void TMyTabBar::LayOutOwedTabs()
{
    // The debt stays while a batch runs on a hidden bar: an inner EndBatch that takes the depth
    // from 2 to 1 lays out nothing.
    if (!FLayoutOwed || (FBatchDepth > 0 && !isVisible()))
        return;
    FLayoutOwed = false;
    // Setting a caption again is the one public way to have the bar lay out every tab
    // (now while shown, else when next shown or asked for a tab's place).
    if (count() > 0)
        setTabText(count() - 1, tabText(count() - 1));
}

void TMyTabBar::PutTabButton(int AIndex, ButtonPosition ASide, QWidget* AButton)
{
    // Writes into QTabBar's private tab record, since setTabButton would lay out the tabs at each
    // call. A bad index returns before the button is touched.
    auto* d = static_cast<QTabBarPrivate*>(QWidgetPrivate::get(this));
    if (!d->validIndex(AIndex))
        return;
    if (AButton) {
        AButton->setParent(this);
        AButton->lower(); // under the scroll buttons
        AButton->show();
    }
    // A reference to the tab's own slot, so the assignment below changes the tab. A replaced
    // button is hidden, not deleted.
    QWidget*& place = ASide == LeftSide ? d->tabList[AIndex]->leftWidget : d->tabList[AIndex]->rightWidget;
    if (place && place != AButton)
        place->hide();
    place = AButton;
    FLayoutOwed = true;
    if (FBatchDepth == 0)
        LayOutOwedTabs();
}

void TMyTabBar::GiveCloseButtons()
{
    const ButtonPosition side = CloseSide(this);
    std::optional<TCloseButtonSource> source;
    // Raised so that PutTabButton leaves the layout owed. The break in the loop still reaches
    // EndBatch, which lowers it again.
    ++FBatchDepth;
    for (int i = 0; i < count(); ++i) {
        if (tabButton(i, side))
            continue;
        if (!source)
            source.emplace();
        QWidget* button = source->Take();
        if (!button)
            break;
        // The string form of connect is needed because _q_closeTab is a private slot of QTabBar.
        connect(button, SIGNAL(clicked()), this, SLOT(_q_closeTab()));
        PutTabButton(i, side, button);
        button->resize(button->sizeHint()); // measured now under this bar's style
    }
    EndBatch();
}

void TMyTabBar::EndBatch()
{
    if (FBatchDepth > 0)
        --FBatchDepth;
    LayOutOwedTabs();
}

QSize TMyTabBar::tabSizeHint(int AIndex) const
{
    if (PlaceholderLayout())
        return QSize(0, 0);
    // QTabBar's hint is called by its full name, since a virtual call would come back to this
    // method without end.
    return KeptSize(FTabSizes, AIndex, [](const TMyTabBar* ABar, int AAt) { return ABar->QTabBar::tabSizeHint(AAt); });
}

QSize TMyTabBar::minimumTabSizeHint(int AIndex) const
{
    if (PlaceholderLayout())
        return QSize(0, 0);
    return KeptSize(FMinimumTabSizes, AIndex,
        [](const TMyTabBar* ABar, int AAt) { return ABar->QTabBar::minimumTabSizeHint(AAt); });
}

void TMyTabBar::initStyleOption(QStyleOptionTab* AOption, int AIndex) const
{
    if (!PlaceholderLayout()) {
        // As QTabBar's own, with the elided caption kept.
        static_cast<const QTabBarPrivate*>(QWidgetPrivate::get(this))->initBasicStyleOption(AOption, AIndex);
        // The style needs the filled option to tell how wide the text may be; only then can the
        // full caption be cut to that width.
        const QRect text = style()->subElementRect(QStyle::SE_TabBarTabText, AOption, this);
        AOption->text = ElidedCaption(AOption->text, text.width());
        return;
    }
    // Buttons land anywhere now: the real layout places them again.
    AOption->shape = shape();
    AOption->rect = QRect();
}

void TMyTabBar::showEvent(QShowEvent* AEvent)
{
    // The bar already counts as visible here, so the owed layout runs even in the middle of a
    // batch.
    LayOutOwedTabs();
    TRowsTabBar::showEvent(AEvent);
}

void TMyTabBar::changeEvent(QEvent* AEvent)
{
    // A new style, style sheet, font or palette measures every tab again.
    if (AEvent->type() == QEvent::StyleChange || AEvent->type() == QEvent::FontChange
        || AEvent->type() == QEvent::PaletteChange) {
        // Emptied before the base class sees the change, so a layout it starts cannot pick up old
        // sizes.
        FTabSizes.clear();
        FMinimumTabSizes.clear();
        FElidedCaptions.clear();
    }
    TRowsTabBar::changeEvent(AEvent);
}

bool TMyTabBar::event(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ToolTip && FControl->OnTabHint) {
        auto* help = static_cast<QHelpEvent*>(AEvent);
        const int index = TabIndexAt(help->pos());
        const QString hint = index >= 0 ? FControl->OnTabHint(index) : QString();
        if (!hint.isEmpty()) {
            QToolTip::showText(help->globalPos(), hint, this, TabRect(index));
            return true;
        }
    }
    return TRowsTabBar::event(AEvent);
}

void TMyTabBar::mousePressEvent(QMouseEvent* AEvent)
{
    // The handler may close the tab: the bar's own handling must not run after it.
    if (AEvent->button() == Qt::MiddleButton && FControl->OnTabMouseDown) {
        FControl->OnTabMouseDown(AEvent->button(), TabIndexAt(AEvent->position().toPoint()));
        AEvent->accept();
        return;
    }
    if (AEvent->button() == Qt::RightButton && FControl->RightClickSelect()) {
        const int index = TabIndexAt(AEvent->position().toPoint());
        if (index >= 0 && index != currentIndex())
            setCurrentIndex(index);
    }
    // Runs before BeginTabDrag because the press can change the current tab, and BeginTabDrag
    // records the current page as the one to drag.
    TRowsTabBar::mousePressEvent(AEvent);
    if (AEvent->button() == Qt::LeftButton && FControl->TabDragDrop()
        && (!FControl->HoldShiftToDragDrop() || (AEvent->modifiers() & Qt::ShiftModifier))) {
        FPressPos = AEvent->position().toPoint();
        FDragPending = true;
        FControl->BeginTabDrag();
    }
}

void TMyTabBar::mouseMoveEvent(QMouseEvent* AEvent)
{
    const QPoint pos = AEvent->position().toPoint();
    // With a drag distance of 10, a move from (50, 10) to (54, 13) counts 4 + 3 = 7 and is still
    // an ordinary mouse move.
    if (!FDragPending || !(AEvent->buttons() & Qt::LeftButton)
        || (pos - FPressPos).manhattanLength() < QApplication::startDragDistance()) {
        TRowsTabBar::mouseMoveEvent(AEvent);
        return;
    }
    // The bar is widened above and below, not at its ends: at a height of 30 and a distance of 10,
    // y from -10 to 39 still reorders the tabs.
    if (rect().adjusted(0, -QApplication::startDragDistance(), 0, QApplication::startDragDistance()).contains(pos)) {
        FControl->DropFrom(FControl, mapTo(FControl, pos));
        return;
    }
    // Left the bar: carry the page to whatever page control lies under the mouse.
    FDragPending = false;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(PageDragMimeType, QByteArray::number(quintptr(FControl)));
    drag->setMimeData(data);
    // Returns when the drag is over. The page itself moves meanwhile, through the target's
    // dragMoveEvent.
    drag->exec(Qt::MoveAction);
}

void TMyTabBar::mouseReleaseEvent(QMouseEvent* AEvent)
{
    FDragPending = false;
    TRowsTabBar::mouseReleaseEvent(AEvent);
}

// The bar's own hidden flag is read, not isVisible, which would also be false for a page control
// that has not been shown yet.
TPageBatchScope::TPageBatchScope(TMyPageControl* APages)
    : FPages(APages)
    , FUpdates(APages->updatesEnabled())
    , FTabBarShown(!APages->tabBar()->isHidden())
    , FClosable(APages->tabsClosable())
{
    if (FUpdates)
        FPages->setUpdatesEnabled(false);
    QTabBar* bar = FPages->tabBar();
    if (FTabBarShown)
        bar->hide();
    FPages->TabBar()->BeginBatch();
    if (!FClosable)
        return;
    const QTabBar::ButtonPosition side = CloseSide(bar);
    for (int i = 0; i < FPages->count(); ++i)
        if (QWidget* button = bar->tabButton(i, side)) {
            // The shown state is read before the button is taken off, since setTabButton hides it.
            FHeldButtons.append({ FPages->widget(i), button, !button->isHidden() });
            bar->setTabButton(i, side, nullptr);
        }
    // Must follow the loop: switching closing off deletes the close buttons still on the tabs.
    FPages->setTabsClosable(false);
}

// A scope inside another finds updates off, the bar hidden and closing off, so it ends just its
// own batch level and leaves the restoring to the outer one.
TPageBatchScope::~TPageBatchScope()
{
    if (FClosable) {
        TMyTabBar* bar = FPages->TabBar();
        const QTabBar::ButtonPosition side = CloseSide(bar);
        for (const THeldButton& held : std::as_const(FHeldButtons)) {
            // Found by page, since inserts shift the tabs: a button from tab 2 goes to tab 5 when
            // three pages went in before it.
            const int index = held.Page ? FPages->indexOf(held.Page) : -1;
            if (index >= 0 && held.Button) {
                bar->PutTabButton(index, side, held.Button);
                // PutTabButton shows the button it is given, so one that was hidden must be hidden
                // again.
                held.Button->setVisible(held.Shown);
            } else if (held.Button) {
                held.Button->deleteLater(); // its page left during the batch
            }
        }
        bar->GiveCloseButtons(); // for the new pages
        FPages->setTabsClosable(true); // every tab has its button: this only switches closing on
    }
    FPages->TabBar()->EndBatch();
    // The bar comes back after the batch has ended, and repaints last, so the new tabs appear in
    // one step.
    if (FTabBarShown)
        FPages->tabBar()->show();
    if (FUpdates)
        FPages->setUpdatesEnabled(true);
}

TMyPageControl::TMyPageControl(QWidget* AParent)
    : QTabWidget(AParent)
    , FTabBar(new TMyTabBar(this))
{
    setTabBar(FTabBar);
    setMinimumSize(80, 40);
    setAcceptDrops(true);
}

// The drag starts from the tab bar, so the control is found among its parents. A drag from another
// program has no source object and gives null, which AcceptsDragFrom refuses.
TMyPageControl* TMyPageControl::SourceOf(const QObject* ADragSource)
{
    for (const QObject* o = ADragSource; o; o = o->parent())
        if (auto* control = qobject_cast<TMyPageControl*>(const_cast<QObject*>(o)))
            return control;
    return nullptr;
}

bool TMyPageControl::AcceptsDragFrom(const TMyPageControl* ASource) const
{
    return FTabDragDrop && ASource && ASource->Tag() == FTag;
}

// Three documents and a button tab give 3, three documents alone also give 3, and an empty control
// gives 0.
int TMyPageControl::NewFileIndex() const
{
    const int last = count() - 1;
    return last >= 0 && TabType(widget(last)) == TTabType::ttButton ? last : count();
}

void TMyPageControl::DropFrom(TMyPageControl* ASource, QPoint APos)
{
    if (!AcceptsDragFrom(ASource))
        return;
    // Once the page has moved, the source no longer holds it and indexOf gives -1, so later moves
    // of the same drag fall through to the reordering below.
    QWidget* page = ASource->ActiveDragTabSheet();
    if (page && ASource != this && ASource->indexOf(page) >= 0) {
        MovePageFrom(ASource, page, APos);
        return;
    }
    // Within this control: the active page takes the place of the normal tab under the mouse.
    const int index = FTabBar->TabIndexAt(FTabBar->mapFrom(this, APos));
    // Both tabs must be normal ones; otherwise the button tab could lose its last place.
    if (index >= 0 && index != currentIndex() && TabType(widget(index)) == TTabType::ttTab
        && TabType(currentWidget()) == TTabType::ttTab)
        tabBar()->moveTab(currentIndex(), index);
    update();
}

void TMyPageControl::MovePageFrom(TMyPageControl* ASource, QWidget* APage, QPoint APos)
{
    // Caption, icon and tool tip belong to the tab, not the page, so they are read before
    // removeTab drops them.
    const int sourceIndex = ASource->indexOf(APage);
    const QString text = ASource->tabText(sourceIndex);
    const QIcon icon = ASource->tabIcon(sourceIndex);
    const QString tip = ASource->tabToolTip(sourceIndex);
    ASource->removeTab(sourceIndex);

    // Under the mouse when that is a document tab, else at the end; never after the
    // "new file" tab.
    int index = FTabBar->TabIndexAt(FTabBar->mapFrom(this, APos));
    // With three documents and a button tab the limit is 3: a drop on the button tab or beside the
    // tabs inserts at 3 and pushes the button tab to 4.
    const int limit = NewFileIndex();
    if (index < 0 || index > limit)
        index = limit;
    index = insertTab(index, APage, icon, text);
    setTabToolTip(index, tip);
    setCurrentIndex(index);
    FActiveDragTabSheet = APage;

    // The source shows the page the user had beside the one taken, not its "new file" tab.
    if (ASource->count() > 1) {
        // With documents at 0 to 2 and the button tab at 3, a current index of 3 is stepped back
        // to 2. A lone remaining tab is left as it is.
        int active = std::max(ASource->currentIndex(), ASource->count() - 2);
        if (TabType(ASource->widget(active)) == TTabType::ttButton && active > 0)
            --active;
        ASource->setCurrentIndex(active);
    }
    // The handlers run last, when both controls hold their final pages and selection.
    if (ASource->OnChange)
        ASource->OnChange(this);
    if (OnAfterDragDrop)
        OnAfterDragDrop(this);
}

void TMyPageControl::dragEnterEvent(QDragEnterEvent* AEvent)
{
    // Without acceptance here Qt would send no move events, and the page moves in those.
    if (AEvent->mimeData()->hasFormat(PageDragMimeType) && AcceptsDragFrom(SourceOf(AEvent->source())))
        AEvent->acceptProposedAction();
    else
        QTabWidget::dragEnterEvent(AEvent);
}

void TMyPageControl::dragMoveEvent(QDragMoveEvent* AEvent)
{
    TMyPageControl* source = SourceOf(AEvent->source());
    if (AEvent->mimeData()->hasFormat(PageDragMimeType) && AcceptsDragFrom(source)) {
        AEvent->acceptProposedAction();
        DropFrom(source, AEvent->position().toPoint());
    } else {
        AEvent->ignore();
    }
}

void TMyPageControl::dropEvent(QDropEvent* AEvent)
{
    TMyPageControl* source = SourceOf(AEvent->source());
    if (AEvent->mimeData()->hasFormat(PageDragMimeType) && AcceptsDragFrom(source)) {
        AEvent->acceptProposedAction();
        // The page is usually here already from dragMoveEvent, so this mostly settles its place
        // among the tabs.
        DropFrom(source, AEvent->position().toPoint());
    } else {
        QTabWidget::dropEvent(AEvent);
    }
}
