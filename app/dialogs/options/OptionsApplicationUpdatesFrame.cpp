/*
 * Describes the updates page as two check boxes stored by key; only the startup check carries the
 * "@UseIni" condition for being enabled.
 */
#include "app/dialogs/options/OptionsApplicationUpdatesFrame.h"

const TOptionRows& TOptionsApplicationUpdatesFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox,
            .Caption = u" Check at startup",
            .Key = "CheckForUpdatesAtStartup",
            .Enabled = "@UseIni" },
        { .Kind = orCheckBox, .Caption = u" Check when closing", .Key = "CheckForUpdatesWhenClosing" },
    };
    return rows;
}
