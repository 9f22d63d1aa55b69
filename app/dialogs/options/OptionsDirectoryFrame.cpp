/*
 * The directory page consists of one static table of rows, which the constructor in the header
 * passes to the row page base; there is no loading or storing code of its own.
 */
#include "app/dialogs/options/OptionsDirectoryFrame.h"

const TOptionRows& TOptionsDirectoryFrame::Rows()
{
    // The table is built at the first call and shared by later ones. "Left" is item 0 of the Align
    // list and "Right" item 1, so swapping them would change what an index means. Indent and
    // Margin are the rows that carry a Fallback, 20 and 2.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Allow renaming on click", .Key = "DirAllowRenamingOnClick" },
        { .Kind = orCheckBox, .Caption = u"Auto hide", .Key = "DirAutoHide" },
        { .Kind = orCheckBox, .Caption = u"Auto track", .Key = "DirAutoSelect" },
        { .Kind = orCheckBox,
            .Caption = u"Use selected path as default directory",
            .Key = "DirSelectedPathAsDefaultDirectory" },
        { .Kind = orCheckBox, .Caption = u"Show Archive Files", .Key = "DirShowArchiveFiles" },
        { .Kind = orCheckBox, .Caption = u"Show Hidden Files", .Key = "DirShowHiddenFiles" },
        { .Kind = orCheckBox, .Caption = u"Show Overlay Icons", .Key = "DirShowOverlayIcons" },
        { .Kind = orCheckBox, .Caption = u"Show System Files", .Key = "DirShowSystemFiles" },
        { .Kind = orCheckBox, .Caption = u"Show Tree Lines", .Key = "DirShowTreeLines" },
        { .Kind = orCheckBox, .Caption = u"Use explorer theme", .Key = "DirUseExplorerTheme" },
        { .Kind = orComboIndex, .Caption = u"Align", .Key = "DirAlign", .Items = ConstantItems({ "Left", "Right" }) },
        { .Kind = orSpinEdit, .Caption = u"Indent", .Key = "DirIndent", .Min = 1, .Fallback = 20 },
        { .Kind = orSpinEdit, .Caption = u"Margin", .Key = "DirMargin", .Fallback = 2, .MaxLength = 1 },
    };
    return rows;
}
