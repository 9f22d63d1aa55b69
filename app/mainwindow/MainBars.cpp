/*
 * Builds the menu bar, the roll-out menu and the tool bar, and refills them from lists of action
 * names. The constructor makes the pages and panels once; after that a rebuild only empties and
 * refills them. The three Create methods start with ReadFlagsAndItems, which decides whether to
 * rebuild and reads the saved list, and fall back to the built-in items when that list is empty.
 * The menu bar and the roll-out menu then sort their items by group and share FillBar, while the
 * tool bar takes its actions directly.
 */
#include "app/mainwindow/MainBars.h"

#include "app/foundation/IniFile.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/clickrow/ClickrowControl.h"
#include "app/foundation/types/DefaultBarItems.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/RollOutPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order is the tab order: tab 0 is the menu tab, so "File" becomes page 1, where FLastPage
// starts. The names also end the object names ("TabSheetFile", "RollOutPanelFile") by which list
// items find their group, so a renamed entry loses the items saved for it.
const char* const CGroups[] = { "File", "Edit", "Search", "View", "Tools", "Help" };

} // namespace

QStringList BuiltInMenuBarItems()
{
    return DefaultMenuBarItems();
}

QStringList BuiltInRollOutMenuItems()
{
    return DefaultRollOutMenuItems();
}

QStringList BuiltInToolbarItems()
{
    return DefaultToolbarItems();
}

TMainBars::TMainBars(QWidget* AOwner, TMainActions& AActions)
    : QObject(AOwner)
    , FActions(AActions)
{
    FPageControlMenuBar = new QTabWidget(AOwner);
    FPageControlMenuBar->setObjectName(QStringLiteral("PageControlMenuBar"));
    auto* button = new QWidget; // the application-button page carries no items
    button->setObjectName(QStringLiteral("TabSheetButton"));
    FPageControlMenuBar->addTab(button, QStringLiteral("≡"));
    FPanelRollOutMenu = new QWidget(AOwner);
    FPanelRollOutMenu->setObjectName(QStringLiteral("PanelRollOutMenu"));
    FPanelRollOutMenu->setMinimumWidth(100);
    auto* rollOutLayout = new QVBoxLayout(FPanelRollOutMenu);
    rollOutLayout->setContentsMargins(0, 0, 0, 0);
    rollOutLayout->setSpacing(0);
    for (const char* group : CGroups) {
        const QString caption = QString::fromLatin1(group);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet") + caption);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new TClickrow(page);
        layout->addWidget(bar);
        FMenuBarPages.append(bar);
        FPageControlMenuBar->addTab(page, caption);

        auto* panel = new TRollOutPanel(caption, FPanelRollOutMenu);
        panel->setObjectName(QStringLiteral("RollOutPanel") + caption);
        rollOutLayout->addWidget(panel);
        FRollOutPanels.append(panel);
        // One group open at a time: expanding one collapses the others.
        panel->OnBeforeExpand = [this](TRollOutPanel* AExpanding) {
            for (TRollOutPanel* other : std::as_const(FRollOutPanels))
                if (other != AExpanding)
                    other->Collapse();
        };
    }
    rollOutLayout->addStretch(1);
    // Selected before the signal is connected, so the handler does not run for it; FLastPage
    // already starts at 1.
    FPageControlMenuBar->setCurrentIndex(1);
    connect(FPageControlMenuBar, &QTabWidget::currentChanged, this, [this](int AIndex) {
        if (AIndex != 0) {
            FLastPage = AIndex;
            return;
        }
        // The menu tab's page is empty: the page shown stays, and the tab opens its menu.
        const bool chosen = FPageControlMenuBar->isTabVisible(0);
        // This raises currentChanged again, but with FLastPage, which is not 0, so the nested call
        // returns at once. The menu opens only after the old page is back; index 0 with the menu
        // tab hidden is no choice of the user and only restores the page.
        FPageControlMenuBar->setCurrentIndex(FLastPage);
        if (chosen && OnMenuTab) {
            const QTabBar* tabs = FPageControlMenuBar->tabBar();
            OnMenuTab(tabs->mapToGlobal(tabs->tabRect(0).bottomLeft()));
        }
    });
    FPanelToolbar = new QToolBar(AOwner);
    FPanelToolbar->setObjectName(QStringLiteral("PanelToolbar"));
    FPanelToolbar->setMovable(false);
}

TClickrow* TMainBars::MenuBarPage(const QString& AName) const
{
    for (TClickrow* bar : FMenuBarPages)
        if (bar->parentWidget()->objectName() == AName)
            return bar;
    return nullptr;
}

TRollOutPanel* TMainBars::RollOutPanel(const QString& AName) const
{
    for (TRollOutPanel* panel : FRollOutPanels)
        if (panel->objectName() == AName)
            return panel;
    return nullptr;
}

// Returns true when the surface has to be rebuilt. The flags of "ToolbarItems" are in sections of
// their own, "ToolbarItemsChanged" and "ToolbarItemsReset". Both lead to the same rebuild from the
// saved list; the callers use the built-in items only if AItems comes back empty.
bool TMainBars::ReadFlagsAndItems(const QString& ASection, bool AForce, QStringList& AItems)
{
    // Without a settings file there are no lists or flags, yet a forced build still fills
    // the surface with the built-in items: the bars are the only way to many commands.
    if (IniFileName.isEmpty()) {
        AItems.clear();
        return AForce;
    }
    TIniFile ini(IniFileName);
    // Each flag the options pages raise triggers one rebuild: read, then erased.
    const QString changedSection = ASection + QLatin1String("Changed");
    const QString resetSection = ASection + QLatin1String("Reset");
    const bool changed = ini.ReadBoolean(changedSection, QStringLiteral("Changed"), false);
    const bool reset = ini.ReadBoolean(resetSection, QStringLiteral("Reset"), false);
    bool erased = false;
    for (const QString& section : { changedSection, resetSection })
        if (ini.SectionExists(section)) {
            ini.EraseSection(section);
            erased = true;
        }
    // The file is written only if a flag section was there, so a forced build without flags leaves
    // it untouched.
    if (erased)
        ini.UpdateFile();
    if (!changed && !reset && !AForce)
        return false;
    QStringList lines;
    ini.ReadSectionValues(ASection, lines);
    AItems.clear();
    // Keeps what follows the first "=": "0=TabSheetFile:ActionFileNew" gives
    // "TabSheetFile:ActionFileNew". Without "=" indexOf gives -1, and mid(0) keeps the whole line.
    for (const QString& line : std::as_const(lines))
        AItems.append(line.mid(line.indexOf(u'=') + 1));
    return true;
}

// Appends to the bar, so the caller clears it first. ASkipHidden is set for the roll-out menu and
// also puts the glyph to the left of the caption.
void TMainBars::FillBar(TClickrow* ABar, const QStringList& AActions, bool ASkipHidden)
{
    ABar->Items().BeginUpdate();
    // Captions are shown: most actions have no picture of their own yet, and a button with
    // neither would be blank.
    ABar->SetOptions(TClickrowOptions(ABar->Options() | opFormatCaptions | opShowCaptions));
    for (const QString& name : AActions) {
        QAction* action = name == u'-' ? nullptr : FActions.Action(name);
        // A group item whose action is hidden now stays out until the next rebuild.
        if (ASkipHidden && action && !action->isVisible())
            continue;
        TClickrowCollectionItem* item = ABar->Items().Add();
        if (name == u'-') {
            item->SetStyle(TClickrowItemStyle::stDivider);
            continue;
        }
        if (!action) {
            item->SetCaption(name); // an unknown name gives an empty button
            item->SetEnabled(false);
            continue;
        }
        item->SetAction(action);
        item->SetAllowAllUp(action->isCheckable());
        item->SetDown(action->isChecked());
        if (ASkipHidden)
            item->SetLayout(TButtonLayout::blGlyphLeft);
        // Looked up by the item's name, not the action's, at build time: a menu registered later
        // shows only after a rebuild. No entry gives nullptr, which hides the drop-down part.
        QMenu* popup = PopupMenus.value(item->Name());
        item->SetDropdownMenu(popup);
        item->Dropdown().SetVisible(popup != nullptr);
        if (name == u"ActionSearchSearchButton")
            FSpeedButtonSearchSearch = item->Button();
    }
    ABar->Items().EndUpdate();
}

bool TMainBars::CreateMenuBar(bool AForce)
{
    QStringList items;
    if (!ReadFlagsAndItems(QStringLiteral("MenuBarItems"), AForce, items))
        return false;
    if (items.isEmpty())
        items = BuiltInMenuBarItems();
    FPageControlMenuBar->setUpdatesEnabled(false);
    for (TClickrow* bar : std::as_const(FMenuBarPages))
        bar->Items().Clear();
    QHash<TClickrow*, QStringList> groups;
    QList<TClickrow*> order;
    for (const QString& value : std::as_const(items)) {
        // "TabSheetFile:ActionFileNew" has its colon at 12: left(12) is the page, mid(13) the
        // action. Items of one page may be scattered through the list; they are gathered per page
        // in their list order. Without a colon left(-1) returns the whole text, which is then
        // looked up as a page name.
        const int colon = value.indexOf(u':');
        TClickrow* bar = MenuBarPage(value.left(colon));
        if (!bar)
            continue; // a group that names no page
        if (!groups.contains(bar))
            order.append(bar);
        groups[bar].append(value.mid(colon + 1));
    }
    for (TClickrow* bar : std::as_const(order))
        FillBar(bar, groups.value(bar), false);
    FPageControlMenuBar->setUpdatesEnabled(true);
    return true;
}

bool TMainBars::CreateRollOutMenu(bool AForce)
{
    QStringList items;
    if (!ReadFlagsAndItems(QStringLiteral("RollOutMenuItems"), AForce, items))
        return false;
    if (items.isEmpty())
        items = BuiltInRollOutMenuItems();
    // isVisibleTo asks for the panel's own state even while the window is not shown yet; isVisible
    // would be false then, and the panel would stay hidden after a build during start-up.
    const bool wasVisible = FPanelRollOutMenu->isVisibleTo(FPanelRollOutMenu->parentWidget());
    FPanelRollOutMenu->hide();
    QHash<TRollOutPanel*, QStringList> groups;
    QList<TRollOutPanel*> order;
    for (const QString& value : std::as_const(items)) {
        const int colon = value.indexOf(u':');
        TRollOutPanel* panel = RollOutPanel(value.left(colon));
        if (!panel)
            continue;
        if (!groups.contains(panel))
            order.append(panel);
        groups[panel].append(value.mid(colon + 1));
    }
    for (TRollOutPanel* panel : std::as_const(FRollOutPanels)) {
        panel->Bar()->Items().Clear();
        panel->Collapse();
    }
    for (TRollOutPanel* panel : std::as_const(order))
        FillBar(panel->Bar(), groups.value(panel), true);
    // A rebuild ends with the File group open, whichever group was open before.
    if (TRollOutPanel* first = RollOutPanel(QStringLiteral("RollOutPanelFile")))
        first->Expand();
    FPanelRollOutMenu->setVisible(wasVisible);
    return true;
}

bool TMainBars::CreateToolbar(bool AForce)
{
    QStringList items;
    if (!ReadFlagsAndItems(QStringLiteral("ToolbarItems"), AForce, items))
        return false;
    if (items.isEmpty())
        items = BuiltInToolbarItems();
    // clear() takes the actions off the bar without deleting them, so the same QAction objects can
    // be added again below.
    FPanelToolbar->clear();
    // The loop works on a copy of each name, so the replacement below affects this build only and
    // the settings file keeps the old name.
    for (QString name : std::as_const(items)) {
        if (name == u'-') {
            FPanelToolbar->addSeparator();
            continue;
        }
        if (name == u"ActionToolsCompareFiles")
            name = QStringLiteral("ActionToolsSelectForTextCompare"); // lists saved by older versions
        QAction* action = FActions.Action(name);
        if (!action) {
            auto* empty = new QToolButton(FPanelToolbar); // an unknown name: a button without action
            empty->setEnabled(false);
            FPanelToolbar->addWidget(empty);
            continue;
        }
        FPanelToolbar->addAction(action);
        // Decided once per build: an action that gets its icon later stays a text button until the
        // tool bar is rebuilt.
        if (auto* button = qobject_cast<QToolButton*>(FPanelToolbar->widgetForAction(action)))
            // Actions without an image show their caption rather than an empty button.
            button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    }
    return true;
}

// The surface on screen decides what is expected: a tab page for the menu bar, a TRollOutPanel for
// the roll-out menu. The menu bar ignores an object that is not one of its pages. Before the
// window is shown neither surface is visible and nothing happens.
void TMainBars::ActivatePage(QObject* APageOrPanel)
{
    if (!APageOrPanel)
        return;
    if (FPageControlMenuBar->isVisible()) {
        if (auto* page = qobject_cast<QWidget*>(APageOrPanel); page && FPageControlMenuBar->indexOf(page) >= 0)
            FPageControlMenuBar->setCurrentWidget(page);
    } else if (FPanelRollOutMenu->isVisible()) {
        for (TRollOutPanel* panel : std::as_const(FRollOutPanels))
            panel->SetExpanded(panel == APageOrPanel);
    }
}
