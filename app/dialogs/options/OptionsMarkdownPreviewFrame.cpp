#include "app/dialogs/options/OptionsMarkdownPreviewFrame.h"

namespace {

const char* const Visible = "CheckBoxMarkdownPreviewVisible";
const char* const OwnLook = "CheckBoxMarkdownPreviewVisible !CheckBoxMarkdownPreviewUseEditorColorTheme";

} // namespace

const TOptionRows& TOptionsMarkdownPreviewFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u" Visible", .Key = "MarkdownPreviewVisible" },
        { .Kind = orCheckBox, .Caption = u" Auto size", .Key = "MarkdownPreviewAutoSize", .Enabled = Visible },
        { .Kind = orCheckBox,
            .Caption = u" Use editor theme",
            .Key = "MarkdownPreviewUseEditorColorTheme",
            .Enabled = Visible },
        { .Kind = orCheckBox, .Caption = u" Show URL images", .Key = "MarkdownPreviewShowURLImages" },
        { .Kind = orSpinEdit,
            .Caption = u"Width",
            .Key = "MarkdownPreviewWidth",
            .Min = 1,
            .Fallback = 400,
            .Enabled = "CheckBoxMarkdownPreviewVisible !CheckBoxMarkdownPreviewAutoSize" },
        { .Kind = orComboIndex,
            .Caption = u"Align",
            .Key = "MarkdownPreviewAlign",
            .Items = ConstantItems({ "Left", "Right" }),
            .Enabled = Visible },
        { .Kind = orComboIndex,
            .Caption = u"Dialect",
            .Key = "MarkdownPreviewDialect",
            .Items = ConstantItems({ "CommonMark", "DaringFireball" }),
            .Enabled = Visible },
        { .Kind = orGroupBox, .Name = "GroupBoxFonts", .Caption = u" Fonts ", .Enabled = OwnLook },
        { .Kind = orFontBox, .Caption = u"Text", .Key = "MarkdownPreviewFontName" },
        { .Kind = orFontBox, .Caption = u"Code block", .Key = "MarkdownPreviewCodeBlockFontName" },
        { .Kind = orSpinEdit, .Caption = u"Font size", .Key = "MarkdownPreviewFontSize", .Min = 1 },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxColors", .Caption = u" Colors ", .Enabled = OwnLook },
        { .Kind = orColorBox, .Caption = u"Background", .Key = "MarkdownPreviewBackgroundColor" },
        { .Kind = orColorBox, .Caption = u"Foreground", .Key = "MarkdownPreviewForegroundColor" },
        { .Kind = orColorBox, .Caption = u"Code block", .Key = "MarkdownPreviewCodeBlock" },
        { .Kind = orColorBox, .Caption = u"Heading", .Key = "MarkdownPreviewHeading" },
        { .Kind = orColorBox, .Caption = u"Line", .Key = "MarkdownPreviewLine" },
        { .Kind = orColorBox, .Caption = u"Link", .Key = "MarkdownPreviewLinkColor" },
        { .Kind = orColorBox, .Caption = u"Table border", .Key = "MarkdownPreviewTableBorder" },
        { .Kind = orColorBox, .Caption = u"Visited link", .Key = "MarkdownPreviewVisitedLinkColor" },
        { .Kind = orGroupEnd },
    };
    return rows;
}
