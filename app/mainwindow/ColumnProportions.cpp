/*
 * Column sizes are kept as fractions of the splitter's width, which together make 1. SetShares and
 * a dragged handle fill them, and a Resize event seen by the event filter turns them back into
 * pixels through Apply. Apply does not change the shares, so rounding errors do not pile up over
 * many resizes.
 */
#include "app/mainwindow/ColumnProportions.h"

#include <QEvent>
#include <QSplitter>

#include <cmath>

TColumnProportions::TColumnProportions(QSplitter* ASplitter)
    : QObject(ASplitter)
    , FSplitter(ASplitter)
{
    FSplitter->installEventFilter(this);
    connect(FSplitter, &QSplitter::splitterMoved, this, [this] { TakeShares(); });
}

void TColumnProportions::SetShares(const QList<int>& AWidths)
{
    FShares.clear();
    double total = 0;
    for (int width : AWidths)
        total += std::max(width, 0);
    if (total > 0)
        for (int width : AWidths)
            FShares.append(std::max(width, 0) / total);
    Apply();
}

void TColumnProportions::Apply()
{
    const int count = FSplitter->count();
    if (count == 0 || FApplying)
        return;
    const int available = std::max(0, FSplitter->width() - (count - 1) * FSplitter->handleWidth());
    // A share of zero counts as not fitting, so one stored width of 0 makes the columns equal
    // instead of hiding one.
    const bool fits = FShares.size() == count && !FShares.contains(0.0);
    QList<int> sizes;
    int given = 0;
    // Shares of 0.75 and 0.25 over 801 pixels give 601 and 200.
    for (int i = 0; i < count; ++i) {
        // The last column takes what rounding left over, so the columns fill the width.
        const int size
            = i == count - 1 ? available - given : int(std::lround((fits ? FShares[i] : 1.0 / count) * available));
        sizes.append(std::max(size, 1));
        given += size;
    }
    FApplying = true;
    FSplitter->setSizes(sizes);
    FApplying = false;
}

void TColumnProportions::TakeShares()
{
    QList<int> sizes = FSplitter->sizes();
    double total = 0;
    for (int size : sizes)
        total += size;
    if (total <= 0)
        return;
    FShares.clear();
    for (int size : sizes)
        FShares.append(size / total);
}

bool TColumnProportions::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FSplitter && AEvent->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(AWatched, AEvent);
}
