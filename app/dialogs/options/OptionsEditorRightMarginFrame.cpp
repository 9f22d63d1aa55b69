/*
 * Builds a settings page from a table of option rows: the constructor hands the page name and the
 * table to TOptionsRowPage, and the class adds no behavior of its own. Rows() is static, so the
 * table can be read before a page exists, as the base initializer does here.
 */
#include "app/dialogs/options/OptionsEditorRightMarginFrame.h"

TOptionsEditorRightMarginFrame::TOptionsEditorRightMarginFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorRightMarginFrame", Rows())
{
}

const TOptionRows& TOptionsEditorRightMarginFrame::Rows()
{
    // Enabled holds the Name of another row, CheckBoxVisible in four of the five rows, so renaming
    // that row means changing these strings too.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u"Visible", .Key = "RightMarginVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxAutoLineBreak",
            .Caption = u"Auto line break",
            .Key = "RightMarginAutoLineBreak",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxMouseMove",
            .Caption = u"Mouse move",
            .Key = "RightMarginMouseMove",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowMovingHint",
            .Caption = u"Show moving hint",
            .Key = "RightMarginShowMovingHint",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditPosition",
            .Caption = u"Position",
            .Key = "RightMarginPosition",
            .Min = 1,
            .Fallback = 80,
            .Enabled = "CheckBoxVisible" },
    };
    return rows;
}
