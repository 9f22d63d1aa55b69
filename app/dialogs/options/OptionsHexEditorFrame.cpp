#include "app/dialogs/options/OptionsHexEditorFrame.h"

const TOptionRows& TOptionsHexEditorFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Autosize", .Key = "HexEditorAutosize" },
        { .Kind = orCheckBox, .Caption = u"Hex lower case", .Key = "HexEditorHexLowerCase" },
        { .Kind = orCheckBox, .Caption = u"Insert mode", .Key = "HexEditorInsertMode" },
        { .Kind = orCheckBox, .Caption = u"Show ruler", .Key = "HexEditorShowRuler" },
        { .Kind = orComboIndex,
            .Caption = u"Caret style",
            .Key = "HexEditorCaretStyle",
            .Items = ConstantItems({ "VerticalLine", "HorizontalLine", "Block" }) },
    };
    return rows;
}
