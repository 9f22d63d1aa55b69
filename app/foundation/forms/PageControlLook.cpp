#include "app/foundation/forms/PageControlLook.h"

#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

void ApplyPageControlLook(QTabWidget* APageControl, bool AHighlight, bool ASimple)
{
    if (!APageControl)
        return;
    QTabBar* bar = APageControl->tabBar();
    const QString section = AHighlight ? QStringLiteral("HLTAB") : QString();
    if (bar->property("skinSection").toString() != section) {
        bar->setProperty("skinSection", section);
        // A style sheet selects on the property only once the bar is polished again.
        bar->style()->unpolish(bar);
        bar->style()->polish(bar);
        bar->update();
    }
    // Setting the mode lays the bar out again even when it does not change.
    if (APageControl->documentMode() != (ASimple && !AHighlight))
        APageControl->setDocumentMode(ASimple && !AHighlight);
}

int PageControlLookIndex(bool AHighlight, bool ASimple)
{
    return AHighlight ? 1 : ASimple ? 2 : 0;
}

void PageControlLookFromIndex(int AIndex, bool& AHighlight, bool& ASimple)
{
    AHighlight = AIndex == 1;
    ASimple = AIndex == 2;
}
