/*
 * Describes the ruler settings as four option rows and passes them, with the page name, to the
 * row-page base that the class builds on.
 */
#include "app/dialogs/options/OptionsEditorRulerFrame.h"

TOptionsEditorRulerFrame::TOptionsEditorRulerFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorRulerFrame", Rows())
{
}

const TOptionRows& TOptionsEditorRulerFrame::Rows()
{
    // Built on the first call and shared by later ones. Members left out of a row, such as Enabled
    // here, keep their defaults.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u"Visible", .Key = "RulerVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowGuideLine",
            .Caption = u"Show guide line",
            .Key = "RulerShowGuideLine" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowSelection",
            .Caption = u"Show selection",
            .Key = "RulerShowSelection" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditHeight",
            .Caption = u"Height",
            .Key = "RulerHeight",
            .Min = 1,
            .Fallback = 18 },
    };
    return rows;
}
