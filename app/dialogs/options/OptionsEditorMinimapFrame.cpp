/*
 * Describes the minimap page as a table of rows, which the constructor passes to the row-page base
 * class. Loading and storing are not overridden here.
 */
#include "app/dialogs/options/OptionsEditorMinimapFrame.h"

TOptionsEditorMinimapFrame::TOptionsEditorMinimapFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorMinimapFrame", Rows())
{
}

const TOptionRows& TOptionsEditorMinimapFrame::Rows()
{
    // No row has an Enabled list, so this table ties nothing to CheckBoxVisible, and the invert
    // check box does not depend on the blending one either. The align box goes by position, Left
    // being 0 and Right 1, so swapping the two would change what a stored value means.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u"Visible", .Key = "MinimapChecked" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxMinimapDragsScrollBar",
            .Caption = u"Minimap drags scroll bar",
            .Key = "MinimapDragsScrollbar" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowBookmarks",
            .Caption = u"Show bookmarks",
            .Key = "MinimapShowBookmarks" },
        { .Kind = orCheckBox, .Name = "CheckBoxShowBorder", .Caption = u"Show border", .Key = "MinimapShowBorder" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowSearchResults",
            .Caption = u"Show search results",
            .Key = "MinimapShowSearchResults" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowSelection",
            .Caption = u"Show selection",
            .Key = "MinimapShowSelection" },
        { .Kind = orCheckBox, .Name = "CheckBoxShowShadow", .Caption = u"Show shadow", .Key = "MinimapShowShadow" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditWidth",
            .Caption = u"Width",
            .Key = "MinimapWidth",
            .Min = 1,
            .Fallback = 100 },
        { .Kind = orComboIndex,
            .Name = "ComboBoxAlign",
            .Caption = u"Align",
            .Key = "MinimapAlign",
            .Items = ConstantItems({ "Left", "Right" }) },
        { .Kind = orGroupBox, .Name = "GroupBoxBlending", .Caption = u" Blending " },
        { .Kind = orCheckBox, .Name = "CheckBoxBlendingEnabled", .Caption = u"Enabled", .Key = "MinimapUseBlending" },
        { .Kind = orCheckBox, .Name = "CheckBoxBlendingInvert", .Caption = u"Invert", .Key = "MinimapInvertBlending" },
        { .Kind = orGroupEnd },
    };
    // Callers share this one table by reference, so it is const and no row is built a second time.
    return rows;
}
