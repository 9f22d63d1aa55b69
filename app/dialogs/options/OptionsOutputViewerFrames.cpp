#include "app/dialogs/options/OptionsOutputViewerFrames.h"

const TOptionRows& TOptionsOutputFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Show check box", .Key = "OutputShowCheckBox" },
        { .Kind = orCheckBox, .Caption = u"Show only line numbers", .Key = "OutputShowOnlyLineNumbers" },
        { .Kind = orCheckBox, .Caption = u"Show tree lines", .Key = "OutputShowTreeLines" },
        { .Kind = orCheckBox, .Caption = u"Use explorer theme", .Key = "OutputUseExplorerTheme" },
        { .Kind = orCheckBox,
            .Caption = u"Use up and down arrow keys to follow results in editor",
            .Key = "OutputFollowResults" },
        { .Kind = orComboIndex,
            .Caption = u"Align",
            .Key = "OutputAlign",
            .Items = ConstantItems({ "Bottom", "Right" }) },
        { .Kind = orSpinEdit, .Caption = u"Indent", .Key = "OutputIndent", .Min = 0, .Fallback = 20 },
        { .Kind = orSpinEdit, .Caption = u"Margin", .Key = "OutputMargin", .Min = 0, .Fallback = 2, .MaxLength = 1 },
    };
    return rows;
}

const TOptionRows& TOptionsOutputTabsFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Bold active tab", .Key = "OutputBoldActiveTab" },
        { .Kind = orCheckBox, .Caption = u"Close tab by double-click", .Key = "OutputCloseTabByDblClick" },
        { .Kind = orCheckBox, .Caption = u"Close tab by middle-clicks", .Key = "OutputCloseTabByMiddleClick" },
        { .Kind = orCheckBox, .Caption = u"Enlarge active tab", .Key = "OutputEnlargeActiveTab" },
        { .Kind = orCheckBox, .Caption = u"Multiline", .Key = "OutputMultiLine" },
        { .Kind = orCheckBox, .Caption = u"Right click select", .Key = "OutputRightClickSelect" },
        { .Kind = orCheckBox, .Caption = u"Save tabs", .Key = "OutputSaveTabs" },
        { .Kind = orCheckBox, .Caption = u"Show find in files button", .Key = "OutputShowFindInFilesButton" },
        { .Kind = orCheckBox, .Caption = u"Show icon", .Key = "OutputShowImage" },
        { .Kind = orSpinEdit, .Caption = u"Tab height", .Key = "OutputTabHeight", .Min = 1 },
        { .Kind = orSpinEdit, .Caption = u"Tab margin", .Key = "OutputTabMargin", .Min = 0 },
        { .Kind = orSpinEdit, .Caption = u"Tab spacing", .Key = "OutputTabSpacing", .Min = 0 },
        { .Kind = orComboIndex,
            .Caption = u"Show close button",
            .Key = "OutputShowCloseButton",
            .Items = ConstantItems({ "No", "Yes", "Active", "Inactive", "Hovered" }) },
        { .Kind = orGroupBox, .Name = "GroupBoxFont", .Caption = u" Font " },
        { .Kind = orDefaultCustom, .Key = "OutputUseSystemFont" },
        { .Kind = orFontBox, .Caption = u"", .Key = "OutputFontName", .Enabled = "!RadioButtonOutputUseSystemFont" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxFontSize", .Caption = u" Font size " },
        { .Kind = orDefaultCustom, .Key = "OutputUseSystemFontSize" },
        { .Kind = orSpinEdit,
            .Caption = u"",
            .Key = "OutputFontSize",
            .Min = 1,
            .Enabled = "!RadioButtonOutputUseSystemFontSize" },
        { .Kind = orGroupEnd },
    };
    return rows;
}

const TOptionRows& TOptionsPDFViewFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u" Enabled", .Key = "PDFViewControlEnabled" },
        { .Kind = orCheckBox,
            .Caption = u" Allow form field edit",
            .Key = "PDFViewAllowFormFieldEdit",
            .Enabled = "CheckBoxPDFViewControlEnabled" },
        { .Kind = orComboIndex,
            .Caption = u"Zoom",
            .Key = "PDFViewZoom",
            .Items = ConstantItems({ "ActualSize", "FitHeight", "FitWidth", "50 %", "75 %", "100 %", "125 %", "150 %",
                "200 %", "300 %", "400 %" }),
            .Enabled = "CheckBoxPDFViewControlEnabled" },
        { .Kind = orGroupBox,
            .Name = "GroupBoxControlBar",
            .Caption = u"Control bar",
            .Enabled = "CheckBoxPDFViewControlEnabled" },
        { .Kind = orCheckBox, .Caption = u" Visible", .Key = "PDFViewControlPanelVisible" },
        { .Kind = orComboIndex,
            .Caption = u"Align",
            .Key = "PDFViewControlPanelAlign",
            .Items = ConstantItems({ "Bottom", "Top" }),
            .Enabled = "CheckBoxPDFViewControlPanelVisible" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox,
            .Name = "GroupBoxSearchBar",
            .Caption = u"Search bar",
            .Enabled = "CheckBoxPDFViewControlEnabled" },
        { .Kind = orCheckBox, .Caption = u" Visible", .Key = "PDFViewSearchBarVisible" },
        { .Kind = orCheckBox,
            .Caption = u" Highlight all",
            .Key = "PDFViewSearchHighlightAll",
            .Enabled = "CheckBoxPDFViewSearchBarVisible" },
        { .Kind = orCheckBox,
            .Caption = u" Match case",
            .Key = "PDFViewSearchMatchCase",
            .Enabled = "CheckBoxPDFViewSearchBarVisible" },
        { .Kind = orCheckBox,
            .Caption = u" Toggle search bar",
            .Key = "PDFViewSearchToggleSearchBar",
            .Enabled = "CheckBoxPDFViewSearchBarVisible" },
        { .Kind = orCheckBox,
            .Caption = u" Whole words",
            .Key = "PDFViewSearchWholeWords",
            .Enabled = "CheckBoxPDFViewSearchBarVisible" },
        { .Kind = orComboIndex,
            .Caption = u"Align",
            .Key = "PDFViewSearchBarAlign",
            .Items = ConstantItems({ "Bottom", "Top" }),
            .Enabled = "CheckBoxPDFViewSearchBarVisible" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox,
            .Name = "GroupBoxThumbnails",
            .Caption = u"Thumbnails",
            .Enabled = "CheckBoxPDFViewControlEnabled" },
        { .Kind = orCheckBox, .Caption = u" Visible", .Key = "PDFViewThumbnailsVisible" },
        { .Kind = orComboIndex,
            .Caption = u"Align",
            .Key = "PDFViewThumbnailsAlign",
            .Items = ConstantItems({ "Left", "Right" }),
            .Enabled = "CheckBoxPDFViewThumbnailsVisible" },
        { .Kind = orSpinEdit,
            .Caption = u"Width",
            .Key = "PDFViewThumbnailsWidth",
            .Min = 1,
            .Enabled = "CheckBoxPDFViewThumbnailsVisible" },
        { .Kind = orGroupEnd },
    };
    return rows;
}

const TOptionRows& TOptionsRTFPreviewFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u" Visible", .Key = "RTFPreviewVisible" },
        { .Kind = orCheckBox,
            .Caption = u" Auto size",
            .Key = "RTFPreviewAutoSize",
            .Enabled = "CheckBoxRTFPreviewVisible" },
        { .Kind = orSpinEdit,
            .Caption = u"Width",
            .Key = "RTFPreviewWidth",
            .Min = 1,
            .Fallback = 400,
            .Enabled = "CheckBoxRTFPreviewVisible !CheckBoxRTFPreviewAutoSize" },
        { .Kind = orComboIndex,
            .Caption = u"Align",
            .Key = "RTFPreviewAlign",
            .Items = ConstantItems({ "Left", "Right" }),
            .Enabled = "CheckBoxRTFPreviewVisible" },
    };
    return rows;
}

const TOptionRows& TOptionsSVGPreviewFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u" Visible", .Key = "SVGPreviewVisible" },
        { .Kind = orCheckBox,
            .Caption = u" Auto size",
            .Key = "SVGPreviewAutoSize",
            .Enabled = "CheckBoxSVGPreviewVisible" },
        { .Kind = orSpinEdit,
            .Caption = u"Width",
            .Key = "SVGPreviewWidth",
            .Min = 1,
            .Fallback = 400,
            .Enabled = "CheckBoxSVGPreviewVisible !CheckBoxSVGPreviewAutoSize" },
        { .Kind = orComboIndex,
            .Caption = u"Align",
            .Key = "SVGPreviewAlign",
            .Items = ConstantItems({ "Left", "Right" }),
            .Enabled = "CheckBoxSVGPreviewVisible" },
        { .Kind = orGroupBox, .Name = "GroupBoxFixedColor", .Caption = u" Fixed color " },
        { .Kind = orCheckBox,
            .Caption = u" Enabled",
            .Key = "SVGPreviewUseFixedColor",
            .Enabled = "CheckBoxSVGPreviewVisible" },
        { .Kind = orColorBox,
            .Caption = u"Color",
            .Key = "SVGPreviewFixedColor",
            .Enabled = "CheckBoxSVGPreviewVisible CheckBoxSVGPreviewUseFixedColor" },
        { .Kind = orGroupEnd },
    };
    return rows;
}

const TOptionRows& TOptionsXMLFormatterFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Always visible", .Key = "XMLFormatterAlwaysVisible" },
        { .Kind = orCheckBox, .Caption = u" Select XML highlighter", .Key = "XMLFormatterSelectXMLHighlighter" },
    };
    return rows;
}
