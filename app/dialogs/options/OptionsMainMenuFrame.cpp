#include "app/dialogs/options/OptionsMainMenuFrame.h"

const TOptionRows& TOptionsMainMenuFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orGroupBox, .Name = "GroupBoxFont", .Caption = u" Font " },
        { .Kind = orDefaultCustom, .Key = "MainMenuUseSystemFont" },
        { .Kind = orFontBox, .Key = "MainMenuFontName", .Enabled = "!RadioButtonMainMenuUseSystemFont" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxFontSize", .Caption = u" Font size " },
        { .Kind = orDefaultCustom, .Key = "MainMenuUseSystemFontSize" },
        { .Kind = orSpinEdit, .Key = "MainMenuFontSize", .Min = 1, .Enabled = "!RadioButtonMainMenuUseSystemFontSize" },
        { .Kind = orGroupEnd },
    };
    return rows;
}
