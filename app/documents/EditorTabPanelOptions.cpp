// The options that reach the panels of one document tab: its search bar, XML tree, hex
// views, PDF and image bars, previews and bookmark list. A tab made before the options
// changed takes them as a new one would.
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/controls/ComboAutoComplete.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/viewers/pdf/Leafview.h"
#include "app/viewers/pdf/LeafviewThumbnails.h"

#include <QSplitter>

namespace {

void PlaceThumbnails(TsTabSheet* ATabSheet, int AWidth)
{
    TLeafviewThumbnails* thumbnails = ATabSheet->FLeafviewThumbnail;
    if (!thumbnails)
        return;
    const TOptionsContainer* o = OptionsContainer();
    if (auto* body = qobject_cast<QSplitter*>(thumbnails->parentWidget()); body && body->count() == 2) {
        const bool right = o->PDFViewThumbnailsAlign() != 0;
        if (body->indexOf(thumbnails) != (right ? 1 : 0))
            body->insertWidget(right ? 1 : 0, thumbnails);
        QList<int> sizes = body->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        const int view = qMax(1, total - AWidth);
        body->setSizes(right ? QList<int> { view, AWidth } : QList<int> { AWidth, view });
        body->setStretchFactor(right ? 0 : 1, 1);
        body->setStretchFactor(right ? 1 : 0, 0);
    }
    thumbnails->setVisible(o->PDFViewThumbnailsVisible());
}

} // namespace

void TEditor::SetTabSheetPanelOptions(TsTabSheet* ATabSheet, bool AFull)
{
    const TOptionsContainer* o = OptionsContainer();
    AlignXMLTree(ATabSheet);
    // The search bar is laid out again and shown when the option asks; never hidden here.
    if (QWidget* bar = ATabSheet->FPanelSearch) {
        SetSearchBarLayout(bar, o->SearchBarAlign());
        SetComboAutoComplete(
            ATabSheet->FComboBoxSearchText, o->SearchAutoComplete(), int(o->SearchAutoCompleteDelayInterval()));
        if (o->SearchVisible()) {
            ATabSheet->FSearchPanelWanted = true;
            bar->show();
        }
    } else if (AFull && o->SearchVisible() && ATabSheet->FEditor) {
        ATabSheet->FSearchPanelWanted = true;
        CreateSearchPanel(ATabSheet);
    }
    for (THexEditor* hex : { ATabSheet->FHexEditor, ATabSheet->FSplitHexEditor })
        if (hex)
            SetHexEditorOptions(hex);
    if (QWidget* bar = ATabSheet->FPDFControlPanel) {
        SetControlPanelLayout(bar, o->PDFViewControlPanelAlign());
        bar->setVisible(o->PDFViewControlPanelVisible());
    }
    PlaceThumbnails(ATabSheet, o->PDFViewThumbnailsWidth() * ATabSheet->logicalDpiX() / 96);
    if (ATabSheet->FLeafview)
        ATabSheet->FLeafview->SetAllowFormFieldEdit(o->PDFViewAllowFormFieldEdit());
    if (QWidget* search = ATabSheet->FPDFSearchPanel) {
        SetSearchBarLayout(search, o->PDFViewSearchBarAlign());
        search->setVisible(o->PDFViewSearchBarVisible());
    }
    if (QWidget* bar = ATabSheet->FImageViewControlPanel) {
        SetControlPanelLayout(bar, o->ImageViewControlPanelAlign());
        bar->setVisible(o->ImageViewControlPanelVisible());
    }
    if (!AFull || !ATabSheet->FEditor)
        return; // a tab being made gets its previews and lists when its document is in
    // A preview the tab wants comes; one shown already stays and is rendered again.
    const bool markdown = HasMarkdownPreview(ATabSheet) || ATabSheet->FMarkdownPreviewPanel;
    ShowMarkdownPreview(ATabSheet, markdown, false);
    if (markdown)
        SetMarkdownPreviewText(ATabSheet);
    ShowRTFPreview(ATabSheet, HasRTFPreview(ATabSheet) || ATabSheet->FRTFPreviewPanel, false);
    ShowSVGPreview(ATabSheet, HasSVGPreview(ATabSheet) || ATabSheet->FSVGPreviewPanel, false);
    ShowBookmarkList(ATabSheet, o->BookmarkListVisible() || ATabSheet->FBookmarkListPanel);
    ShowXMLTree(ATabSheet, true);
    UpdateBookmarkList(ATabSheet);
}
