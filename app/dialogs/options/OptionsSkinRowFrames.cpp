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
    // The arrow buttons of Qt's scroll bars are always there and as long as the bar is
    // wide: their options are kept and say so.
    static const TOptionRows rows = {
        { .Kind = orGroupBox, .Name = "GroupBoxArrowButtons", .Caption = u"Arrow buttons" },
        { .Kind = orCheckBox,
            .Caption = u" Visible",
            .Key = "ArrowButtonsVisible",
            .Hint = u"Kept in the settings; scroll bars here always show their arrows." },
        { .Kind = orCheckBox,
            .Caption = u" Default size",
            .Key = "ArrowButtonsDefaultSize",
            .Enabled = "CheckBoxArrowButtonsVisible" },
        { .Kind = orSpinEdit,
            .Caption = u"Size",
            .Key = "ArrowButtonsSize",
            .Min = 12,
            .Max = 36,
            .Enabled = "CheckBoxArrowButtonsVisible !CheckBoxArrowButtonsDefaultSize",
            .Hint = u"Kept in the settings; the arrows here are as long as the scroll bar is wide." },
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
