/*
 * Describes the settings for special-character marks as option rows, part of them gathered in
 * group boxes, and passes the table to the row-page base. The order of the rows carries meaning:
 * an orGroupBox row opens a group and the next orGroupEnd row closes it, so a row moved across
 * either one changes its group.
 */
#include "app/dialogs/options/OptionsEditorSpecialCharsFrame.h"

TOptionsEditorSpecialCharsFrame::TOptionsEditorSpecialCharsFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorSpecialCharsFrame", Rows())
{
}

const TOptionRows& TOptionsEditorSpecialCharsFrame::Rows()
{
    // The three radio rows share the Group name "Color" but have a Key each, so one choice is
    // spread over three options: SpecialCharsUseTextColor, SpecialCharsUseMiddleColor and
    // SpecialCharsUseColor. A further choice would need its own Key and the same Group. WithNone
    // is set for the line break and selection colors but not for the general color, which keeps
    // the member's default.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u" Visible", .Key = "SpecialCharsVisible" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxArrowStyle",
            .Caption = u"Arrow style",
            .Key = "SpecialCharsStyle",
            .Items = ConstantItems({ "Dot", "Solid" }) },
        { .Kind = orGroupBox, .Name = "GroupBoxColor", .Caption = u" Color" },
        { .Kind = orRadio,
            .Name = "RadioButtonTextColor",
            .Caption = u"Text",
            .Key = "SpecialCharsUseTextColor",
            .Group = "Color" },
        { .Kind = orRadio,
            .Name = "RadioButtonMiddleColor",
            .Caption = u"Middle",
            .Key = "SpecialCharsUseMiddleColor",
            .Group = "Color" },
        { .Kind = orRadio,
            .Name = "RadioButtonCustomColor",
            .Caption = u"Custom",
            .Key = "SpecialCharsUseColor",
            .Group = "Color" },
        { .Kind = orColorBox, .Name = "ColorComboBoxColor", .Caption = u"Color", .Key = "SpecialCharsColor" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxLineBreak", .Caption = u" Line break " },
        { .Kind = orCheckBox,
            .Name = "CheckBoxLineBreakVisible",
            .Caption = u"Visible",
            .Key = "SpecialCharsLineBreakVisible" },
        { .Kind = orColorBox,
            .Name = "ColorComboBoxLineBreakColor",
            .Caption = u"Color",
            .Key = "SpecialCharsLineBreakColor",
            .WithNone = true },
        { .Kind = orComboIndex,
            .Name = "ComboBoxLineBreakStyle",
            .Caption = u"Style",
            .Key = "SpecialCharsLineBreakStyle",
            .Items = ConstantItems({ "Arrow", "CRLF", "Enter", "Pilcrow" }) },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxSelection", .Caption = u" Selection" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxSelectionVisible",
            .Caption = u"Visible",
            .Key = "SpecialCharsSelectionVisible" },
        { .Kind = orColorBox,
            .Name = "ColorComboBoxSelectionColor",
            .Caption = u"Color",
            .Key = "SpecialCharsSelectionColor",
            .WithNone = true },
        { .Kind = orGroupEnd },
    };
    return rows;
}
