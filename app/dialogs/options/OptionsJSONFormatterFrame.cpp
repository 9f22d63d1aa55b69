#include "app/dialogs/options/OptionsJSONFormatterFrame.h"

const TOptionRows& TOptionsJSONFormatterFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u" Always visible", .Key = "JSONFormatterAlwaysVisible" },
        { .Kind = orCheckBox, .Caption = u" Select JSON highlighter", .Key = "JSONFormatterSelectJSONHighlighter" },
    };
    return rows;
}
