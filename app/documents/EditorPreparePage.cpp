#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/documents/TabSheetBody.h"
#include "app/foundation/controls/MyPageControl.h"
#include "inkory/core/control/CustomInkory.h"

#include <QImage>
#include <QSplitter>

void TEditor::PreparePage(TsTabSheet* ATabSheet)
{
    // A page shown once got all of this then (PageShown).
    QWidget* shown = FPageControl ? FPageControl->currentWidget() : nullptr;
    if (!shown || FPageControl->indexOf(ATabSheet) < 0 || ATabSheet == shown
        || ATabSheet->property("Prepared").toBool())
        return;
    ATabSheet->setProperty("Prepared", true);
    TInkory* editor = ATabSheet->FEditor;
    if (editor)
        editor->RunWaitingScans();
    if (ATabSheet->FSearchPanelWanted && !ATabSheet->FPanelSearch)
        SearchBoxOf(ATabSheet);
    // Painting the page once off screen, at the size the page stack gives the page it
    // shows (it sizes only that one), sends the size and layout events its widgets keep for their first show and
    // fills what the views keep from paint to paint. The page's updates stay off out of
    // sight (FShownPage), but a paint needs them on; a frozen stack keeps them off.
    ATabSheet->setUpdatesEnabled(true);
    const QSize size = ATabSheet->parentWidget() ? ATabSheet->parentWidget()->contentsRect().size() : shown->size();
    if (!size.isEmpty() && ATabSheet->updatesEnabled()) {
        ATabSheet->resize(size);
        // Its side panels' handles are shown or hidden as its first show would (a panel
        // revealed since the body was laid out gets its handle), so the panels are sized
        // with them.
        if (QSplitter* body = FindBodySplitter(ATabSheet))
            body->refresh();
        // The control works out its extent (and so its scroll bars) as it would on show.
        if (editor) {
            editor->SetScansWaitWhileHidden(false);
            editor->UpdateScrollBars();
        }
        QImage canvas(ATabSheet->size(), QImage::Format_ARGB32_Premultiplied);
        ATabSheet->render(&canvas);
        if (editor)
            editor->SetScansWaitWhileHidden(true);
        // Laid out now, a preview is built at the width it shows with, on workers.
        RenderMarkdownPreviewAhead(ATabSheet);
    }
    ATabSheet->setUpdatesEnabled(false);
}
