/*
 * Describes two line-sorting switches as option rows and gives them to the row-page base.
 */
#include "app/dialogs/options/OptionsEditorSortFrame.h"

TOptionsEditorSortFrame::TOptionsEditorSortFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorSortFrame", Rows())
{
}

const TOptionRows& TOptionsEditorSortFrame::Rows()
{
    // The table is created once and returned by reference, so it outlives each page that uses it.
    static const TOptionRows rows = {
        { .Kind = orCheckBox,
            .Name = "CheckBoxCaseSensitive",
            .Caption = u" Case sensitive",
            .Key = "SortCaseSensitive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxNaturalSortOrder",
            .Caption = u" Natural sort order",
            .Key = "SortNaturalSortOrder" },
    };
    return rows;
}
