/*
 * Describes a settings page through a static table of rows, which the constructor passes to
 * TOptionsRowPage. Single check boxes come first, followed by three groups, each opened by a group
 * box row and closed by its own end row. Everything particular to the page is in the table.
 */
#include "app/dialogs/options/OptionsEditorCaretFrame.h"

TOptionsEditorCaretFrame::TOptionsEditorCaretFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorCaretFrame", Rows())
{
}

// Builds the table on the first call and returns the same one afterwards, so all instances of the
// page share it.
const TOptionRows& TOptionsEditorCaretFrame::Rows()
{
    // No row has an Enabled list, so the two color boxes do not depend on the check box for the
    // non-blinking caret, nor the other multiple-caret boxes on their Active box. "Active" is a
    // caption in two groups, so only Name tells those rows apart. Both style lists hold the same
    // six entries in the same order, from "VerticalLine" to "Block"; a new style belongs in both,
    // and at the end, so that the positions of the others do not shift.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u"Visible", .Key = "ShowCaret" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxRightMouseClickMovesCaret",
            .Caption = u"Right mouse click moves caret",
            .Key = "RightMouseClickMovesCaret" },
        { .Kind = orGroupBox, .Name = "GroupBoxMultipleCarets", .Caption = u"Multiple carets" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxMultipleCaretsActive",
            .Caption = u"Active",
            .Key = "MultipleCaretsActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxMultipleCaretsShowActiveLine",
            .Caption = u"Show active line",
            .Key = "MultipleCaretsShowActiveLine" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxMultipleCaretsShowGhost",
            .Caption = u"Show ghost",
            .Key = "MultipleCaretsShowGhost" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxNonBlinkingCaret", .Caption = u" Non-blinking caret" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxNonblinkingCaretActive",
            .Caption = u"Active",
            .Key = "ShowNonblinkingCaret" },
        { .Kind = orColorBox,
            .Name = "ColorComboBoxNonblinkingCaretBackground",
            .Caption = u"Background color",
            .Key = "NonblinkingCaretBackgroundColor" },
        { .Kind = orColorBox,
            .Name = "ColorComboBoxNonblinkingCaretForeground",
            .Caption = u"Foreground color",
            .Key = "NonblinkingCaretForegroundColor" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxStyles", .Caption = u" Styles" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxStylesInsertCaret",
            .Caption = u"Insert",
            .Key = "InsertCaret",
            .Items = ConstantItems(
                { "VerticalLine", "ThinVerticalLine", "HorizontalLine", "ThinHorizontalLine", "HalfBlock", "Block" }) },
        { .Kind = orComboIndex,
            .Name = "ComboBoxStylesOverwriteCaret",
            .Caption = u"Overwrite",
            .Key = "OverwriteCaret",
            .Items = ConstantItems(
                { "VerticalLine", "ThinVerticalLine", "HorizontalLine", "ThinHorizontalLine", "HalfBlock", "Block" }) },
        { .Kind = orGroupEnd },
    };
    return rows;
}
