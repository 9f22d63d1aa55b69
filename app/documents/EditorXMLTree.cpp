/*
 * Builds, places, refreshes and removes the tree that shows the structure of an XML or SVG
 * document beside its editor. The tab's FXMLTree pointer is the shared state: null means no tree,
 * and the methods test it before they act. ShowXMLTree follows the stored option, while
 * ToggleXMLTree acts on the active tab by hand. A click leads back from the tree to the editor,
 * where the node's block is selected.
 */
#include "app/documents/Editor.h"

#include "app/documents/TabSheet.h"
#include "app/documents/TabSheetBody.h"
#include "app/documents/XMLTree.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "inkory/core/control/CustomInkory.h"

#include <QMenu>
#include <QScopeGuard>

namespace {

bool HasXMLKind(const TsTabSheet* ATabSheet)
{
    if (!ATabSheet || !ATabSheet->FEditor)
        return false;
    const TDocumentKind kind = DocumentKind(ATabSheet->FEditor);
    return kind == dkXML || kind == dkSVG;
}

// Suspends the page's painting while a companion is made or removed.
auto SuspendRedraw(TsTabSheet* ATabSheet, bool AActive)
{
    // Suspends only if updates are on now, so a caller that has already switched them off does not
    // get them back early.
    const bool suspend = AActive && ATabSheet && ATabSheet->updatesEnabled();
    if (suspend)
        ATabSheet->setUpdatesEnabled(false);
    // The caller must keep the returned guard in a variable; dropped, it would resume painting at
    // once.
    return qScopeGuard([ATabSheet, suspend] {
        if (suspend)
            ATabSheet->setUpdatesEnabled(true);
    });
}

} // namespace

void TEditor::CreateXMLTree(TsTabSheet* ATabSheet, bool ABeginUpdate)
{
    if (!ATabSheet || !ATabSheet->FEditor || ATabSheet->FXMLTree)
        return;
    auto resume = SuspendRedraw(ATabSheet, ABeginUpdate);
    auto* tree = new TXMLTree(ATabSheet->PanelContent());
    tree->Editor = ATabSheet->FEditor;
    tree->ProgressBar = ProgressBar;
    tree->setFont(FPageControl ? FPageControl->font() : tree->font());
    tree->OnClick = [this] { XMLTreeClick(); };
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tree, &QWidget::customContextMenuRequested, &FSignalContext, [this, tree](const QPoint& APos) {
        if (FPopupMenuXMLTree)
            FPopupMenuXMLTree->popup(tree->viewport()->mapToGlobal(APos));
    });
    // Must be set before AlignXMLTree, which returns at once while the pointer is null.
    ATabSheet->FXMLTree = tree;
    tree->LoadFromXML(ATabSheet->FEditor->Text());
    AlignXMLTree(ATabSheet);
    tree->show();
}

void TEditor::AlignXMLTree(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || !ATabSheet->FXMLTree)
        return;
    const TOptionsContainer* o = OptionsContainer();
    ATabSheet->FXMLTree->SetExplorerTheme(o->XMLTreeUseExplorerTheme());
    ATabSheet->FXMLTree->setFrameShape(o->HighlightActiveTabFiles() ? QFrame::NoFrame : QFrame::StyledPanel);
    // The option holds a width for 96 dpi: 200 becomes 300 on a 144 dpi screen.
    const int width = o->XMLTreeWidth() * ATabSheet->logicalDpiX() / 96;
    PlaceSidePanel(ATabSheet, ATabSheet->FXMLTree, o->XMLTreeAlign() != 0, width, o->SplitterSize());
}

void TEditor::RemoveXMLTree(TsTabSheet* ATabSheet, bool ABeginUpdate)
{
    if (!ATabSheet || !ATabSheet->FXMLTree)
        return;
    auto resume = SuspendRedraw(ATabSheet, ABeginUpdate);
    // The field is cleared first, so nothing finds the tree while it goes. The local pointer
    // deletes it on return, before the guard declared above resumes painting.
    std::unique_ptr<TXMLTree> tree(std::exchange(ATabSheet->FXMLTree, nullptr));
    tree->hide();
    tree->setParent(nullptr);
}

void TEditor::ShowXMLTree(TsTabSheet* ATabSheet, bool ABeginUpdate)
{
    if (!HasXMLKind(ATabSheet))
        return;
    if (OptionsContainer()->XMLTreeVisible()) {
        CreateXMLTree(ATabSheet, ABeginUpdate);
        // Needed for a tree that already exists: CreateXMLTree leaves it untouched, so changed
        // options reach it here.
        AlignXMLTree(ATabSheet);
    } else
        RemoveXMLTree(ATabSheet, ABeginUpdate);
}

void TEditor::XMLTreeClick()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FXMLTree || !page->FEditor)
        return;
    const TXMLTreeNode* node = page->FXMLTree->SelectedNode();
    if (!node)
        return;
    TInkory* editor = page->FEditor;
    editor->SetTextPosition(node->Data.BlockBegin);
    editor->EnsureCursorPositionVisible(true);
    // Selects the block with the caret at its start, after the scroll has brought that start into
    // view.
    editor->SetTextPositionAndSelection(node->Data.BlockBegin, node->Data.BlockBegin, node->Data.BlockEnd);
    editor->setFocus();
}

// Goes by whether a tree exists and leaves the XMLTreeVisible option unchanged. Returns true if
// there is a tree afterwards.
bool TEditor::ToggleXMLTree()
{
    TsTabSheet* page = GetActivePage();
    if (!page || !page->FEditor)
        return false;
    if (page->FXMLTree)
        RemoveXMLTree(page, true);
    else
        CreateXMLTree(page, true);
    return page->FXMLTree != nullptr;
}

void TEditor::RefreshXMLTree()
{
    TsTabSheet* page = GetActivePage();
    if (page && page->FXMLTree && page->FEditor)
        page->FXMLTree->LoadFromXML(page->FEditor->Text());
}

bool TEditor::GetXMLTreeVisible() const
{
    const TsTabSheet* page = GetActivePage();
    // Tests isHidden, not isVisible, so a tree whose window is not on screen still counts as
    // shown.
    return page && page->FXMLTree && !page->FXMLTree->isHidden();
}
