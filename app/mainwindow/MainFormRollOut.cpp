// The look of the menu bar and the roll-out menu from the options: the roll-out menu's side
// and kept width, the button bars' fonts and how their disabled images look. Reflections
// and the blend value stay stored for the skin; Qt's style draws neither.
#include "app/mainwindow/MainForm.h"

#include <QMenu> // before the bar: its items hold menus by pointer

#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/clickrow/ClickrowLooks.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/RollOutPanel.h"

#include <QApplication>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// The font of the menu bar's page tabs: the system's unless a font name or size is chosen.
QFont TabFont(const QFont& ASystem, bool AUseSystemFont, const QString& AName, bool AUseSystemSize, int ASize)
{
    QFont font = ASystem;
    if (!AUseSystemFont && !AName.isEmpty())
        font.setFamily(AName);
    if (!AUseSystemSize && ASize > 0)
        font.setPointSize(ASize);
    return font;
}

} // namespace

void TMainForm::ApplyMenuBarLook()
{
    const TOptionsContainer* o = OptionsContainer();
    QList<TClickrow*> bars;
    for (const char* group : { "File", "Edit", "Search", "View", "Tools", "Help" })
        if (TClickrow* bar = FBars->MenuBarPage(QLatin1String("TabSheet") + QLatin1String(group)))
            bars.append(bar);
    SetMenuBarOptions(QList<QWidget*>(bars.begin(), bars.end()));
    // The buttons show 32 or 16 pixel images; with the small ones the bars stand 8 pixels lower.
    const bool smallImages = o->MenuBarIconSizeSmall();
    for (TClickrow* bar : std::as_const(bars)) {
        bar->SetImageSize(smallImages ? 16 : 32);
        bar->setFixedHeight(smallImages ? 32 : 40);
    }
    QTabBar* tabs = FBars->PageControlMenuBar()->tabBar();
    QFont font = TabFont(QApplication::font(), o->MenuBarTabsUseSystemFont(), o->MenuBarTabsFontName(),
        o->MenuBarTabsUseSystemFontSize(), o->MenuBarTabsFontSize());
    if (tabs->font() != font)
        tabs->setFont(font);
    // Sizes in device-independent pixels: Qt scales them to the screen. The margin and the
    // padding are both room beside a tab's caption; the spacing is the gap to the next tab.
    QString sheet = QStringLiteral("QTabBar::tab { min-height: %1px; padding-left: %2px; padding-right: %2px; "
                                   "margin-right: %3px; }")
                        .arg(std::max(o->MenubarTabHeight(), 1))
                        .arg(std::max(o->MenubarTabMargin(), 0) + std::max(o->MenubarTabPadding(), 0))
                        .arg(std::max(o->MenubarTabSpacing(), 0));
    if (o->MenuBarTabsBoldActiveTab())
        sheet += QStringLiteral(" QTabBar::tab:selected { font-weight: bold; }");
    // The other tabs stand lower, so the active one looks larger; the simple and
    // highlighted looks draw the active tab their own way.
    if (o->MenuBarEnlargeActiveTab() && !o->SimplePageControlMenuBar() && !o->HighlightActiveTabMenuBar())
        sheet += QStringLiteral(" QTabBar::tab:!selected { margin-top: 3px; }");
    if (tabs->styleSheet() != sheet)
        tabs->setStyleSheet(sheet);
    // The application-button tab before the groups shows only when asked.
    QTabWidget* pages = FBars->PageControlMenuBar();
    if (QWidget* button = pages->findChild<QWidget*>(QStringLiteral("TabSheetButton"))) {
        const int index = pages->indexOf(button);
        if (index >= 0 && pages->isTabVisible(index) != o->MenuBarTabsShowMenu())
            pages->setTabVisible(index, o->MenuBarTabsShowMenu()); // never the current page: it opens a menu
    }
}

void TMainForm::ApplyRollOutMenuOptions()
{
    const TOptionsContainer* o = OptionsContainer();
    QWidget* panel = FBars->PanelRollOutMenu();
    QList<QWidget*> bars;
    for (TRollOutPanel* group : FBars->RollOutPanels())
        bars.append(group->Bar());
    SetRollOutMenuOptions(bars);
    // RollOutMenuAlign 1: right of the documents, else left of them.
    const bool right = o->RollOutMenuAlign() != 0;
    const int at = FSplitterRollOutMenu->indexOf(panel);
    const int wanted = right ? FSplitterRollOutMenu->count() - 1 : 0;
    if (at != wanted)
        FSplitterRollOutMenu->insertWidget(wanted, panel);
    FSplitterRollOutMenu->setStretchFactor(FSplitterRollOutMenu->indexOf(panel), 0);
    FSplitterRollOutMenu->setStretchFactor(right ? 0 : 1, 1);
    if (!panel->isVisibleTo(this))
        return;
    QList<int> sizes = FSplitterRollOutMenu->sizes();
    int total = 0;
    for (int size : std::as_const(sizes))
        total += size;
    const int width = qMax(panel->minimumWidth(), FRollOutPanelWidth * logicalDpiX() / 96);
    const int index = FSplitterRollOutMenu->indexOf(panel);
    sizes[index] = width;
    sizes[1 - index] = qMax(1, total - width);
    FSplitterRollOutMenu->setSizes(sizes);
}

int TMainForm::RollOutPanelWidth() const
{
    return FRollOutPanelWidth;
}
