/*
 * Describes the spell check settings as option rows, with the underline's type and color in a
 * group box, and hands them to the row-page base. The dictionary choices come from a helper shared
 * through EditorPageItems.h.
 */
#include "app/dialogs/options/OptionsEditorSpellCheckFrame.h"

#include "app/dialogs/options/EditorPageItems.h"

TOptionsEditorSpellCheckFrame::TOptionsEditorSpellCheckFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorSpellCheckFrame", Rows())
{
}

const TOptionRows& TOptionsEditorSpellCheckFrame::Rows()
{
    // DictionaryItems() is called once, when the table is first built, and its result stays in the
    // table for later pages.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxActive", .Caption = u"Active", .Key = "SpellCheckActive" },
        { .Kind = orComboText,
            .Name = "ComboBoxDictionary",
            .Caption = u"Dictionary",
            .Key = "SpellCheckDictionary",
            .Items = DictionaryItems() },
        { .Kind = orGroupBox, .Name = "GroupBoxUnderline", .Caption = u"Underline" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxUnderlineType",
            .Caption = u"Type",
            .Key = "SpellCheckUnderlineType",
            .Items = ConstantItems({ "DoubleUnderline", "Underline", "WaveLine", "WavyZigzag" }) },
        { .Kind = orColorBox,
            .Name = "ColorComboBoxUnderlineColor",
            .Caption = u"Color",
            .Key = "SpellCheckUnderlineColor" },
        { .Kind = orGroupEnd },
    };
    return rows;
}
