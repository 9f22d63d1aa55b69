// How the output panel's tab bar looks and answers the mouse, from the options: tab sizes,
// the active tab's weight and size, the tabs' font and images, and right-click selection.
#include "app/search/output/Output.h"
#include "app/search/output/OutputTabBar.h"

#include "app/foundation/images/DataModuleImages.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// Images of the shared 16-pixel list per kind of tab.
constexpr int ResultTabImage = 36;
constexpr int TextOutputTabImage = 186;
constexpr int BookmarksTabImage = 42;

QString TabBarSheet(const TOptionsContainer& AOptions)
{
    // Sizes in device-independent pixels: Qt scales them to the screen.
    QString sheet = QStringLiteral("QTabBar::tab { min-height: %1px; padding-left: %2px; padding-right: %2px; "
                                   "margin-right: %3px; }")
                        .arg(std::max(AOptions.OutputTabHeight(), 1))
                        .arg(std::max(AOptions.OutputTabMargin(), 0))
                        .arg(std::max(AOptions.OutputTabSpacing(), 0));
    if (AOptions.OutputBoldActiveTab())
        sheet += QStringLiteral(" QTabBar::tab:selected { font-weight: bold; }");
    // The other tabs stand lower, so the active one looks larger.
    if (AOptions.OutputEnlargeActiveTab())
        sheet += QStringLiteral(" QTabBar::tab:!selected { margin-top: 3px; }");
    return sheet;
}

} // namespace

void TOutput::ApplyTabBarLook()
{
    const TOptionsContainer* o = OptionsContainer();
    QTabBar* tabs = FPageControl->tabBar();
    QFont font = QApplication::font();
    if (!o->OutputUseSystemFont() && !o->OutputFontName().isEmpty())
        font.setFamily(o->OutputFontName());
    if (!o->OutputUseSystemFontSize() && o->OutputFontSize() > 0)
        font.setPointSize(o->OutputFontSize());
    if (tabs->font() != font)
        tabs->setFont(font);
}

void TOutput::HighlightActiveTabSheet()
{
    // Called on every tab change: the sheet is set only when it differs, since setting one
    // polishes the whole bar again.
    const QString sheet = TabBarSheet(*OptionsContainer());
    if (FPageControl->tabBar()->styleSheet() != sheet)
        FPageControl->tabBar()->setStyleSheet(sheet);
}

void TOutput::SetTabImage(TOutputTabSheet* ATab)
{
    const int index = FPageControl->indexOf(ATab);
    if (index < 0)
        return;
    QIcon icon;
    if (OptionsContainer()->OutputShowImage()) {
        const int image = ATab->TextOutput ? TextOutputTabImage : ATab->Bookmarks ? BookmarksTabImage : ResultTabImage;
        const TImageList& images = DataModuleImages()->ImageList16;
        if (image < images.Count())
            icon = images.Icon(image);
    }
    FPageControl->setTabIcon(index, icon);
}

bool TOutput::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // A tab bar selects on the left button only; a right click picks the tab its popup
    // menu then acts on, when the option asks for it.
    if (AWatched == FPageControl->tabBar() && AEvent->type() == QEvent::MouseButtonPress
        && OptionsContainer()->OutputRightClickSelect()) {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        const int index = OutputTabAt(FPageControl->tabBar(), mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton && index >= 0 && index < TabCount())
            FPageControl->setCurrentIndex(index);
    }
    return QObject::eventFilter(AWatched, AEvent);
}
