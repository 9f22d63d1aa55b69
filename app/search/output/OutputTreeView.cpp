/*
 * Passes a key release to the base tree first, then reports Up or Down through OnFollow.
 */
#include "app/search/output/OutputTreeView.h"

#include <QKeyEvent>

void TOutputTreeView::keyReleaseEvent(QKeyEvent* AEvent)
{
    TLookTreeView::keyReleaseEvent(AEvent);
    if ((AEvent->key() == Qt::Key_Up || AEvent->key() == Qt::Key_Down) && OnFollow)
        OnFollow();
}
