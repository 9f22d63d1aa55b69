/*
 * Describes the tab key and indentation settings as option rows for the row-page base, with no
 * behavior of its own.
 */
#include "app/dialogs/options/OptionsEditorTabulatorFrame.h"

TOptionsEditorTabulatorFrame::TOptionsEditorTabulatorFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorTabulatorFrame", Rows())
{
}

const TOptionRows& TOptionsEditorTabulatorFrame::Rows()
{
    // The tab width row sets both a lower bound of 1 and a Fallback of 2, so a new Min above 2
    // would need a new Fallback as well.
    static const TOptionRows rows = {
        { .Kind = orCheckBox,
            .Name = "CheckBoxSelectedBlockIndent",
            .Caption = u"Selected block indent",
            .Key = "SelectedBlockIndent" },
        { .Kind = orCheckBox, .Name = "CheckBoxTabsToSpaces", .Caption = u"Tabs to spaces", .Key = "TabsToSpaces" },
        { .Kind = orCheckBox, .Name = "CheckBoxColumns", .Caption = u"Columns", .Key = "TabsColumns" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxPreviousLineIndent",
            .Caption = u"Previous line indent",
            .Key = "TabsPreviousLineIndent" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditTabWidth",
            .Caption = u"Tab width",
            .Key = "TabWidth",
            .Min = 1,
            .Fallback = 2 },
    };
    return rows;
}
