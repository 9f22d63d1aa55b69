/*
 * Describes a settings page entirely through a static table of rows, which the constructor passes
 * to TOptionsRowPage. The class adds no handling of its own, so a change to a control or its
 * option key is a change to the table.
 */
#include "app/dialogs/options/OptionsEditorBookmarkListFrame.h"

TOptionsEditorBookmarkListFrame::TOptionsEditorBookmarkListFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorBookmarkListFrame", Rows())
{
}

// Static and free of object state, so the constructor can call it while the base class is still
// being set up.
const TOptionRows& TOptionsEditorBookmarkListFrame::Rows()
{
    // The three sort buttons share one Key: line number is 1, text is 2, and color leaves Value at
    // its default. Changing a number would give settings already stored another meaning. The width
    // has a minimum of 1 and a fallback of 300. The box for all bookmark lists depends on the one
    // above it, and the blanks in its caption indent it to show that.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u" Visible", .Key = "BookmarkListVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowFilters",
            .Caption = u" Show filters",
            .Key = "BookmarkListShowFilters" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowLineNumbers",
            .Caption = u" Show line numbers",
            .Key = "BookmarkListShowLineNumbers" },
        { .Kind = orCheckBox, .Name = "CheckBoxTrimText", .Caption = u" Trim text", .Key = "BookmarkListTrimText" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxUpdateWidthWhenResized",
            .Caption = u" Update width when resized",
            .Key = "BookmarkListUpdateWidthWhenResized" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxUpdateForAllBookmarkLists",
            .Caption = u"    Update for all bookmark lists",
            .Key = "BookmarkListUpdateForAllBookmarkLists",
            .Enabled = "CheckBoxUpdateWidthWhenResized" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditWidth",
            .Caption = u"Width",
            .Key = "BookmarkListWidth",
            .Min = 1,
            .Fallback = 300 },
        { .Kind = orComboIndex,
            .Name = "ComboBoxAlign",
            .Caption = u"Align",
            .Key = "BookmarkListAlign",
            .Items = ConstantItems({ "Left", "Right" }) },
        { .Kind = orGroupBox, .Name = "GroupBoxSortBy", .Caption = u" Sort by " },
        { .Kind = orRadio, .Name = "RadioButtonSortByColor", .Caption = u" Color", .Key = "BookmarkListSortBy" },
        { .Kind = orRadio,
            .Name = "RadioButtonSortByLineNumber",
            .Caption = u" Line number",
            .Key = "BookmarkListSortBy",
            .Value = 1 },
        { .Kind = orRadio,
            .Name = "RadioButtonSortByText",
            .Caption = u" Text",
            .Key = "BookmarkListSortBy",
            .Value = 2,
            .Otherwise = true },
        { .Kind = orGroupEnd },
    };
    return rows;
}
