/*
 * Describes the word-wrap page as a table of option rows that the constructor hands to
 * TOptionsRowPage.
 */
#include "app/dialogs/options/OptionsEditorWordWrapFrame.h"

TOptionsEditorWordWrapFrame::TOptionsEditorWordWrapFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorWordWrapFrame", Rows())
{
}

const TOptionRows& TOptionsEditorWordWrapFrame::Rows()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxActive", .Caption = u"Active", .Key = "WordWrapActive" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxWidth",
            .Caption = u"Width",
            .Key = "WordWrapWidth",
            .Items = ConstantItems({ "Page", "RightMargin" }) },
    };
    return rows;
}
