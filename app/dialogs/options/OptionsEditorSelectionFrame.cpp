/*
 * Describes the selection settings as option rows for the row-page base and adds one step of its
 * own when the values are put back: the prefix characters are tidied in the options container
 * after the base has done its work.
 */
#include "app/dialogs/options/OptionsEditorSelectionFrame.h"

#include "app/foundation/options/OptionsContainer.h"

TOptionsEditorSelectionFrame::TOptionsEditorSelectionFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorSelectionFrame", Rows())
{
}

const TOptionRows& TOptionsEditorSelectionFrame::Rows()
{
    // Keys can't be derived from the captions or from a common prefix: ALTSetsColumnMode,
    // HighlightSimilarTerms and TripleClickRowSelect lack the Selection prefix that the other keys
    // carry.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u"Visible", .Key = "SelectionVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxALTSetsColumnMode",
            .Caption = u"ALT sets column mode",
            .Key = "ALTSetsColumnMode" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxAutoCopyToClipboard",
            .Caption = u"Auto copy to clipboard",
            .Key = "SelectionAutoCopyToClipboard" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxExpandPrefixCharacters",
            .Caption = u"Expand prefix characters",
            .Key = "SelectionExpandPrefixCharacters" },
        { .Kind = orEdit,
            .Name = "EditExpandPrefixCharacters",
            .Caption = u"",
            .Key = "SelectionPrefixCharacters",
            .Enabled = "CheckBoxExpandPrefixCharacters" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxExpandRealNumbers",
            .Caption = u"Expand real numbers",
            .Key = "SelectionExpandRealNumbers" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxHighlightSimilarTerms",
            .Caption = u"Highlight similar terms",
            .Key = "HighlightSimilarTerms" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxTermsMatchCase",
            .Caption = u"    Terms match case",
            .Key = "SelectionTermsCaseSensitive",
            .Enabled = "CheckBoxHighlightSimilarTerms" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxTripleClickRowSelect",
            .Caption = u"Triple-click row select",
            .Key = "TripleClickRowSelect" },
    };
    return rows;
}

// Blanks around the prefix characters are no prefix characters.
void TOptionsEditorSelectionFrame::PutData()
{
    // The base has to go first: trimming before it would change the old value, which the text from
    // the edit row then replaces.
    TOptionsRowPage::PutData();
    // Only the ends are trimmed, so " $ @ " becomes "$ @" and the blank in the middle stays.
    OptionsContainer()->SetSelectionPrefixCharacters(OptionsContainer()->SelectionPrefixCharacters().trimmed());
}
