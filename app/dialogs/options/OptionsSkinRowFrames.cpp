/*
 * Holds the row tables of two skin pages, buttons and scroll bars. Each Rows() builds its table on
 * the first call and returns the same one afterwards; the page constructors hand it to
 * TOptionsRowPage, so a page is changed by editing its table.
 */
#include "app/dialogs/options/OptionsSkinRowFrames.h"

const TOptionRows& TOptionsSkinButtonsFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Show button focus rect", .Key = "ShowButtonFocusRect" },
        { .Kind = orCheckBox, .Caption = u"Use button colors", .Key = "UseButtonColors" },
    };
    return rows;
}

const TOptionRows& TOptionsSkinScrollBarsFrame::Rows()
{
    // An .Enabled text refers to check boxes by name, here "CheckBox" plus the .Key of their row,
    // so renaming a key means changing the texts that mention it. The arrow size names two of
    // them, the second negated with "!".
    static const TOptionRows rows = {
        { .Kind = orGroupBox, .Name = "GroupBoxArrowButtons", .Caption = u"Arrow buttons" },
        { .Kind = orCheckBox, .Caption = u" Visible", .Key = "ArrowButtonsVisible" },
        { .Kind = orCheckBox,
            .Caption = u" Default size",
            .Key = "ArrowButtonsDefaultSize",
            .Enabled = "CheckBoxArrowButtonsVisible" },
        { .Kind = orSpinEdit,
            .Caption = u"Size",
            .Key = "ArrowButtonsSize",
            .Min = 12,
            .Max = 36,
            .Enabled = "CheckBoxArrowButtonsVisible !CheckBoxArrowButtonsDefaultSize" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxScrollBar", .Caption = u" Scroll bar" },
        { .Kind = orCheckBox, .Caption = u" Default size", .Key = "ScrollBarDefaultSize" },
        { .Kind = orSpinEdit,
            .Caption = u"Size",
            .Key = "ScrollBarSize",
            .Min = 12,
            .Max = 36,
            .Enabled = "!CheckBoxScrollBarDefaultSize" },
        { .Kind = orGroupEnd },
    };
    return rows;
}
