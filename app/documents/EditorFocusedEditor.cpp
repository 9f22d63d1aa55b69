// Which view of a split tab the user worked in last: the bookmark list acts on that one,
// since clicking the list takes the focus from both.
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "inkory/core/control/CustomInkory.h"

#include <QEvent>

namespace {

// Tells the manager when one of its document controls loses the focus. It lives with the
// manager (a child of its signal context), so a control destroyed after the manager no
// longer reaches it: Qt drops the filter with the filter object.
class TEditorExitWatch : public QObject {
public:
    TEditorExitWatch(TEditor* AManager, QObject* AParent)
        : QObject(AParent)
        , FManager(AManager)
    {
        setObjectName(QStringLiteral("EditorExitWatch"));
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::FocusOut)
            FManager->EditorExit(AWatched);
        return false;
    }

private:
    TEditor* FManager;
};

} // namespace

void TEditor::WatchEditorExit(TInkory* AEditor)
{
    if (!AEditor)
        return;
    QObject* watch = FSignalContext.findChild<QObject*>(QStringLiteral("EditorExitWatch"), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new TEditorExitWatch(this, &FSignalContext);
    AEditor->removeEventFilter(watch); // once per control, however often its events are bound
    AEditor->installEventFilter(watch);
}

void TEditor::EditorExit(QObject* ASender)
{
    TsTabSheet* page = GetActivePage();
    auto* editor = qobject_cast<TInkory*>(ASender);
    if (page && editor && (editor == page->FEditor || editor == page->FSplitEditor))
        page->FFocusedEditor = editor;
}

TInkory* TEditor::BookmarkListEditor(const TsTabSheet* ATabSheet) const
{
    if (!ATabSheet)
        return nullptr;
    // A split view that went away leaves the main view.
    if (ATabSheet->FFocusedEditor
        && (ATabSheet->FFocusedEditor == ATabSheet->FEditor || ATabSheet->FFocusedEditor == ATabSheet->FSplitEditor))
        return ATabSheet->FFocusedEditor;
    return ATabSheet->FEditor;
}
