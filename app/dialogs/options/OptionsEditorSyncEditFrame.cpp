/*
 * Describes the synchronized editing settings as three check box rows and passes them to the
 * row-page base.
 */
#include "app/dialogs/options/OptionsEditorSyncEditFrame.h"

TOptionsEditorSyncEditFrame::TOptionsEditorSyncEditFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorSyncEditFrame", Rows())
{
}

const TOptionRows& TOptionsEditorSyncEditFrame::Rows()
{
    // Two rows name CheckBoxActive in Enabled; the string must match the first row's Name exactly,
    // as the compiler does not check it.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxActive", .Caption = u"Active", .Key = "SyncEditActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxMatchCase",
            .Caption = u"Match case",
            .Key = "SyncEditCaseSensitive",
            .Enabled = "CheckBoxActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowActivateIcon",
            .Caption = u"Show activate icon",
            .Key = "SyncEditShowActivateIcon",
            .Enabled = "CheckBoxActive" },
    };
    return rows;
}
