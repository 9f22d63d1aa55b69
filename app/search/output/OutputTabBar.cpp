/*
 * Puts the page control's own tab bar in at construction, since QTabWidget wants it set before the
 * first page is added.
 */
#include "app/search/output/OutputTabBar.h"

TOutputPageControl::TOutputPageControl(QWidget* AParent)
    : QTabWidget(AParent)
    , FTabBar(new TOutputTabBar(this))
{
    setTabBar(FTabBar);
}
