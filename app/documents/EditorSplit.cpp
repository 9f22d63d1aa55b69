#include "app/documents/Editor.h"

#include "app/documents/TabSheet.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "platform/runtime/Exception.h"

#include <QBoxLayout>
#include <QSplitter>

namespace {

// Keeps the two views' bookmarks alike: a bookmark placed in either is placed in the
// other once. Lives with the split view's splitter; remembers the main view's own
// handler to give it back.
class TSplitBookmarks : public QObject {
public:
    explicit TSplitBookmarks(QObject* AParent)
        : QObject(AParent)
    {
        setObjectName(QStringLiteral("SplitBookmarks"));
    }
    TInkoryBookmarkPlacedEvent FMainHandler;
    bool FMirroring = false;
};

TSplitBookmarks* SplitBookmarksOf(QSplitter* ASplitter)
{
    return ASplitter ? dynamic_cast<TSplitBookmarks*>(
               ASplitter->findChild<QObject*>(QStringLiteral("SplitBookmarks"), Qt::FindDirectChildrenOnly))
                     : nullptr;
}

// Puts ANew where AOld sits: in a splitter at its index, or in its parent's layout.
void ReplaceInPlace(QWidget* AOld, QWidget* ANew)
{
    QWidget* holder = AOld->parentWidget();
    if (auto* splitter = qobject_cast<QSplitter*>(holder)) {
        const QList<int> sizes = splitter->sizes();
        splitter->replaceWidget(splitter->indexOf(AOld), ANew);
        splitter->setSizes(sizes);
    } else if (holder && holder->layout())
        delete holder->layout()->replaceWidget(AOld, ANew);
    ANew->show();
}

bool IsOneAboveOther(int AStyle)
{
    return AStyle == 1;
}

} // namespace

void TEditor::ToggleSplit(int AData)
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FEditor)
        return;
    if (!page->FSplitEditor) {
        CreateSplitEditor(page, AData);
        return;
    }
    // The same style again removes the split; the other style turns it into that one.
    const bool aboveOther = page->FSplitterSplitEditor->orientation() == Qt::Vertical;
    const bool recreate = aboveOther != IsOneAboveOther(AData);
    RemoveSplitEditor(page);
    if (recreate)
        CreateSplitEditor(page, AData);
}

void TEditor::CreateSplitEditor(TsTabSheet* ATabSheet, int AData)
{
    TInkory* main = ATabSheet->FEditor;
    const TOptionsContainer* o = OptionsContainer();
    auto* splitter = new QSplitter(IsOneAboveOther(AData) ? Qt::Vertical : Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("EditorSplit"));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(qMax(1, o->SplitterSize()));
    ReplaceInPlace(main, splitter);
    splitter->addWidget(main);
    main->show();

    auto* split = new TInkory;
    const int lineBreak = o->DefaultLineBreak();
    split->Lines()->SetLineBreak(lineBreak == 0 ? lbCRLF : (lineBreak == 2 ? lbCR : lbLF));
    // The split view answers to everything the main view answers to.
    split->Events() = main->Events();
    split->Events().OnAfterBookmarkPlaced = nullptr;
    try {
        if (main->Highlighter())
            SetHighlighter(split, main->Highlighter()->Name());
        if (main->Highlighter() && main->Highlighter()->Colors())
            SetHighlighterColors(split, main->Highlighter()->Colors()->Name());
    } catch (const Exception& AError) {
        ShowError(AError.Message());
    }
    OptionsContainer()->AssignTo(split);
    split->SetFullFilename(main->FullFilename());
    splitter->addWidget(split);
    split->ChainEditor(main);
    ATabSheet->FSplitEditor = split;
    WatchEditorExit(split);
    ATabSheet->FSplitterSplitEditor = splitter;
    ATabSheet->FSplit = true;
    const int whole = IsOneAboveOther(AData) ? splitter->height() : splitter->width();
    splitter->setSizes({ whole / 2, whole - whole / 2 });

    // Bookmarks set before the split show in both views; later ones are mirrored.
    const TInkoryMarkList* marks = main->Bookmarks();
    for (int i = 0; i < marks->Count(); ++i) {
        const TInkoryMark* mark = marks->Items(i);
        split->SetBookmark(mark->Index, { mark->Char, mark->Line }, mark->ImageIndex);
    }
    auto* mirror = new TSplitBookmarks(splitter);
    mirror->FMainHandler = main->Events().OnAfterBookmarkPlaced;
    auto place = [mirror](TInkory* ATarget) {
        return [mirror, ATarget](QObject*, int AIndex, int AImageIndex, const TInkoryTextPosition& APosition) {
            // The manager's own handler mirrors too: a view that has the bookmark already
            // must not set it again, which would delete it first and mirror the deletion.
            TInkoryTextPosition existing;
            if (mirror->FMirroring || (ATarget->GetBookmark(AIndex, existing) && existing == APosition))
                return;
            mirror->FMirroring = true;
            ATarget->SetBookmark(AIndex, APosition, AImageIndex);
            mirror->FMirroring = false;
        };
    };
    auto toSplit = place(split);
    main->Events().OnAfterBookmarkPlaced
        = [mirror, toSplit](QObject* ASender, int AIndex, int AImageIndex, const TInkoryTextPosition& APosition) {
              if (mirror->FMainHandler)
                  mirror->FMainHandler(ASender, AIndex, AImageIndex, APosition);
              toSplit(ASender, AIndex, AImageIndex, APosition);
          };
    split->Events().OnAfterBookmarkPlaced = place(main);
    split->update();
    main->setFocus();
}

void TEditor::RemoveSplitEditor(TsTabSheet* ATabSheet)
{
    TInkory* main = ATabSheet->FEditor;
    TInkory* split = ATabSheet->FSplitEditor;
    QSplitter* splitter = ATabSheet->FSplitterSplitEditor;
    if (!split)
        return;
    split->Events() = TInkoryEvents();
    if (TSplitBookmarks* mirror = SplitBookmarksOf(splitter))
        main->Events().OnAfterBookmarkPlaced = mirror->FMainHandler;
    // Unchained before it goes, so the main view's document never points at a dead view.
    split->RemoveChainedEditor();
    ATabSheet->FSplitEditor = nullptr;
    ATabSheet->FSplitterSplitEditor = nullptr;
    ATabSheet->FSplit = false;
    if (splitter)
        ReplaceInPlace(splitter, main);
    std::unique_ptr<TInkory> ownedSplit(split);
    ownedSplit.reset();
    std::unique_ptr<QSplitter> ownedSplitter(splitter);
    if (ownedSplitter)
        ownedSplitter->setParent(nullptr);
    main->show();
    main->update();
    main->setFocus();
}
