/*
 * Describes the clipboard history page as two rows; the count, at least 1, depends on the check
 * box, named "CheckBox" plus its key.
 */
#include "app/dialogs/options/OptionsApplicationClipboardHistoryFrame.h"

const TOptionRows& TOptionsApplicationClipboardHistoryFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Enabled", .Key = "ClipboardHistoryEnabled" },
        { .Kind = orSpinEdit,
            .Caption = u"Items count",
            .Key = "ClipboardHistoryItemsCount",
            .Min = 1,
            .Fallback = 16,
            .Enabled = "CheckBoxClipboardHistoryEnabled" },
    };
    return rows;
}
