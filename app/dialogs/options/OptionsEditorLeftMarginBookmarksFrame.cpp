/*
 * Describes the bookmark settings of the left margin as a table of rows for the row-page base
 * class, which gets it from the constructor. Loading and storing are not overridden here, so a
 * plain new option needs only a new row.
 */
#include "app/dialogs/options/OptionsEditorLeftMarginBookmarksFrame.h"

TOptionsEditorLeftMarginBookmarksFrame::TOptionsEditorLeftMarginBookmarksFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorLeftMarginBookmarksFrame", Rows())
{
}

const TOptionRows& TOptionsEditorLeftMarginBookmarksFrame::Rows()
{
    // CheckBoxVisible is the only row without an Enabled list; the others depend on it. The names
    // there are plain strings and must match a row's Name exactly. WithNone is set only on the
    // line color row.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u" Visible", .Key = "LeftMarginShowBookmarks" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxSaveBookmarks",
            .Caption = u" Save bookmarks",
            .Key = "LeftMarginSaveBookmarks",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowBookmarkColorsPopup",
            .Caption = u" Show bookmark colors popup",
            .Key = "LeftMarginShowBookmarkColorsPopup",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowPanel",
            .Caption = u" Show panel",
            .Key = "LeftMarginShowBookmarkPanel",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditPanelWidth",
            .Caption = u"Panel width",
            .Key = "LeftMarginBookmarkPanelWidth",
            .Min = 1,
            .Fallback = 20,
            .Enabled = "CheckBoxVisible" },
        { .Kind = orColorBox,
            .Name = "ColorComboBoxLineColor",
            .Caption = u"Line color",
            .Key = "LeftMarginBookmarkLineColor",
            .WithNone = true,
            .Enabled = "CheckBoxVisible" },
    };
    return rows;
}
