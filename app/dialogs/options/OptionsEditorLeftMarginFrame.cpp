/*
 * Supplies the general left margin page as a table of rows, from visibility and width to the line
 * state group. The constructor passes the table to the row-page base class, and nothing else
 * happens here.
 */
#include "app/dialogs/options/OptionsEditorLeftMarginFrame.h"

TOptionsEditorLeftMarginFrame::TOptionsEditorLeftMarginFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorLeftMarginFrame", Rows())
{
}

const TOptionRows& TOptionsEditorLeftMarginFrame::Rows()
{
    // The fields of a row must keep the order in which the row type declares them, as C++ requires
    // for designated initializers; fields left out take their defaults. The line state rows after
    // CheckBoxLineStateVisible list both check boxes, while that check box and its group box list
    // only CheckBoxVisible.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u"Visible", .Key = "LeftMarginVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxAutosize",
            .Caption = u"Autosize",
            .Key = "LeftMarginAutosize",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditWidth",
            .Caption = u"Width",
            .Key = "LeftMarginWidth",
            .Min = 1,
            .Fallback = 57,
            .Enabled = "CheckBoxVisible" },
        { .Kind = orGroupBox, .Name = "GroupBoxLineState", .Caption = u"Line state", .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxLineStateVisible",
            .Caption = u"Visible",
            .Key = "LeftMarginShowLineState",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxLineStateShowOnlyModified",
            .Caption = u"Show only modified",
            .Key = "LeftMarginLineStateShowOnlyModified",
            .Enabled = "CheckBoxVisible CheckBoxLineStateVisible" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxLineStateAlign",
            .Caption = u"Align",
            .Key = "LeftMarginLineStateAlign",
            .Items = ConstantItems({ "Left", "Right" }),
            .Enabled = "CheckBoxVisible CheckBoxLineStateVisible" },
        { .Kind = orGroupEnd },
    };
    return rows;
}
