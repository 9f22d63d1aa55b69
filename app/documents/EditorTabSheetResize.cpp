// A document tab that changes its size: a preview that sizes itself keeps its share of
// the tab's width (half for Markdown and RTF, a quarter for SVG). Image pages centre
// their image through the view's own resize.
#include "app/documents/Editor.h"
#include "app/documents/MarkdownPreview.h"
#include "app/documents/RTFPreview.h"
#include "app/documents/SVGPreview.h"
#include "app/documents/TabSheet.h"
#include "app/documents/TabSheetBody.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QEvent>
#include <QSplitter>

namespace {

// Watches a tab and the splitter of its body: the body is laid out after the tab, and
// sizes worked out from the tab's new width alone would be spread again over the body's
// old one.
class TTabSheetResizeFilter : public QObject {
public:
    explicit TTabSheetResizeFilter(TsTabSheet* ATabSheet)
        : QObject(ATabSheet)
        , FTabSheet(ATabSheet)
    {
        setObjectName(QStringLiteral("TabSheetResizeFilter"));
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::Resize)
            return false;
        if (AWatched == FTabSheet) {
            // The body is made with the first side panel: watched from then on.
            if (QSplitter* body = FindBodySplitter(FTabSheet); body && body != FBody) {
                body->installEventFilter(this);
                FBody = body;
            }
        }
        if (AWatched == FTabSheet || AWatched == FBody)
            FitAutoSizedPreview(FTabSheet);
        return false;
    }

private:
    TsTabSheet* FTabSheet;
    QSplitter* FBody = nullptr;
};

// The width of a splitter's handle next to AWidget, 0 when there is none or it is hidden.
int HandleWidth(QSplitter* ASplitter, QWidget* AWidget)
{
    if (!ASplitter || !AWidget)
        return 0;
    const int index = ASplitter->indexOf(AWidget);
    if (index < 0)
        return 0;
    // Handle i sits before widget i; the first widget's neighbour is handle 1.
    QSplitterHandle* handle = ASplitter->handle(index > 0 ? index : 1);
    return handle && !handle->isHidden() ? ASplitter->handleWidth() : 0;
}

// The width the body's parts share: the body's own less its shown handles.
int PartsWidth(QSplitter* ABody)
{
    int width = ABody->contentsRect().width();
    for (int i = 1; i < ABody->count(); ++i)
        if (!ABody->widget(i)->isHidden() && !ABody->handle(i)->isHidden())
            width -= ABody->handleWidth();
    return width;
}

} // namespace

void TEditor::WatchTabSheetResize(TsTabSheet* ATabSheet)
{
    if (ATabSheet
        && !ATabSheet->findChild<QObject*>(QStringLiteral("TabSheetResizeFilter"), Qt::FindDirectChildrenOnly))
        ATabSheet->installEventFilter(new TTabSheetResizeFilter(ATabSheet));
}

void TEditor::TabSheetResize(TsTabSheet* ATabSheet)
{
    FitAutoSizedPreview(ATabSheet);
}

void FitAutoSizedPreview(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || !ATabSheet->FEditor)
        return;
    const TOptionsContainer* o = OptionsContainer();
    const struct {
        QWidget* Panel;
        bool AutoSize;
        int Divisor;
    } previews[] = {
        { ATabSheet->FMarkdownPreviewPanel, o->MarkdownPreviewAutoSize(), 2 },
        { ATabSheet->FRTFPreviewPanel, o->RTFPreviewAutoSize(), 2 },
        { ATabSheet->FSVGPreviewPanel, o->SVGPreviewAutoSize(), 4 },
    };
    for (const auto& preview : previews) {
        if (!preview.Panel || preview.Panel->isHidden())
            continue;
        if (!preview.AutoSize)
            return; // only the first visible preview follows the tab
        QSplitter* body = BodySplitter(ATabSheet);
        const int index = body->indexOf(preview.Panel);
        if (index < 0)
            return;
        int occupied = HandleWidth(body, preview.Panel);
        if (QWidget* list = ATabSheet->FBookmarkListPanel; list && !list->isHidden())
            occupied += list->width() + HandleWidth(ATabSheet->FSplitterBookmarkListBox, list);
        const int width = qMax(30, (ATabSheet->width() - occupied) / preview.Divisor);
        QList<int> sizes = body->sizes();
        // The editor area (the largest other part) takes what the others leave of the
        // body's width as it is now, not of the sizes it had before.
        int area = -1;
        int others = 0;
        for (int i = 0; i < sizes.size(); ++i)
            if (i != index && (area < 0 || sizes[i] > sizes[area]))
                area = i;
        for (int i = 0; i < sizes.size(); ++i)
            if (i != index && i != area)
                others += sizes[i];
        if (area >= 0)
            sizes[area] = qMax(30, PartsWidth(body) - width - others);
        sizes[index] = width;
        body->setSizes(sizes);
        return;
    }
}
