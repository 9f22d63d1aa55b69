/*
 * Describes the XML tree page as a table of option rows, which the constructor passes to
 * TOptionsRowPage; the same table can be read through Rows() without making a page.
 */
#include "app/dialogs/options/OptionsEditorXMLTreeFrame.h"

TOptionsEditorXMLTreeFrame::TOptionsEditorXMLTreeFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorXMLTreeFrame", Rows())
{
}

const TOptionRows& TOptionsEditorXMLTreeFrame::Rows()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // returned reference outlives the page objects.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u"Visible", .Key = "XMLTreeVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowNodeChildCount",
            .Caption = u"Show node child count",
            .Key = "XMLTreeShowNodeChildCount" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxUseExplorerTheme",
            .Caption = u"Use explorer theme",
            .Key = "XMLTreeUseExplorerTheme" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditWidth",
            .Caption = u"Width",
            .Key = "XMLTreeWidth",
            .Min = 1,
            .Fallback = 300 },
        { .Kind = orComboIndex,
            .Name = "ComboBoxAlign",
            .Caption = u"Align",
            .Key = "XMLTreeAlign",
            .Items = ConstantItems({ "Left", "Right" }) },
    };
    return rows;
}
