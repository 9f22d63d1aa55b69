/*
 * Describes the scrolling settings as a flat list of check box rows and hands it to the row-page
 * base together with the page name. No row depends on another, so the class needs no code beyond
 * the table.
 */
#include "app/dialogs/options/OptionsEditorScrollFrame.h"

TOptionsEditorScrollFrame::TOptionsEditorScrollFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorScrollFrame", Rows())
{
}

const TOptionRows& TOptionsEditorScrollFrame::Rows()
{
    // Name is the control's name and Key the option's; they are separate strings, as in
    // CheckBoxHalfPage and ScrollHalfPage, and a new row needs both. The designated initializers
    // have to follow the order in which the row type declares its members.
    static const TOptionRows rows = {
        { .Kind = orCheckBox,
            .Name = "CheckBoxAutoDisableScrollButtons",
            .Caption = u"Auto disable scroll buttons",
            .Key = "ScrollAutoDisableScrollButtons" },
        { .Kind = orCheckBox, .Name = "CheckBoxHalfPage", .Caption = u"Half page", .Key = "ScrollHalfPage" },
        { .Kind = orCheckBox, .Name = "CheckBoxHintFollows", .Caption = u"Hint follows", .Key = "ScrollHintFollows" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxPastEndOfFile",
            .Caption = u"Past end of file",
            .Key = "ScrollPastEndOfFile" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxPastEndOfLineMarker",
            .Caption = u"Past end of line marker",
            .Key = "ScrollPastEndOfLineMarker" },
        { .Kind = orCheckBox, .Name = "CheckBoxShowHint", .Caption = u"Show hint", .Key = "ScrollShowHint" },
        { .Kind = orCheckBox, .Name = "CheckBoxShowShadow", .Caption = u"Show shadow", .Key = "ScrollShowShadow" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowHorizontalScrollBar",
            .Caption = u"Show horizontal scroll bar",
            .Key = "ScrollShowHorizontalScrollBar" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowVerticalScrollBar",
            .Caption = u"Show vertical scroll bar",
            .Key = "ScrollShowVerticalScrollBar" },
    };
    return rows;
}
