/*
 * Gives the row-page base class the table for the line number settings, with one main check box on
 * which the other rows depend.
 */
#include "app/dialogs/options/OptionsEditorLeftMarginLineNumbersFrame.h"

TOptionsEditorLeftMarginLineNumbersFrame::TOptionsEditorLeftMarginLineNumbersFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorLeftMarginLineNumbersFrame", Rows())
{
}

const TOptionRows& TOptionsEditorLeftMarginLineNumbersFrame::Rows()
{
    // SpinEditStartFrom sets a Fallback of 1 but no Min, so its lower limit is whatever the row
    // type has by default. This table alone therefore does not rule out a start below 1.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u"Visible", .Key = "LineNumbersEnabled" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowInTens",
            .Caption = u"Show in tens",
            .Key = "LeftMarginLineNumbersShowInTens",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowLeadingZeros",
            .Caption = u"Show leading zeros",
            .Key = "LeftMarginLineNumbersShowLeadingZeros",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowAfterLastLine",
            .Caption = u"Show after last line",
            .Key = "LeftMarginLineNumbersShowAfterLastLine",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditStartFrom",
            .Caption = u"Start from",
            .Key = "LeftMarginLineNumbersStartFrom",
            .Fallback = 1,
            .Enabled = "CheckBoxVisible" },
    };
    return rows;
}
