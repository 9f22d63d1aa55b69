#include "app/dialogs/options/OptionsHTMLExportFrame.h"

const TOptionRows& TOptionsHTMLExportFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Add to clipboard", .Key = "AddHTMLCodeToClipboard" },
        { .Kind = orCheckBox, .Caption = u"Show line numbers", .Key = "HTMLExportShowLineNumbers" },
    };
    return rows;
}
