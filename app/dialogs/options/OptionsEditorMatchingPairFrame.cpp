/*
 * Builds the matching pair page from a table of rows and completes its pair of radio buttons after
 * loading. The choice between highlight and underline is a single option, held by the first
 * button's key; the second button has none. GetData() therefore lets the base class load first and
 * then handles the pair. Storing is left to the base class.
 */
#include "app/dialogs/options/OptionsEditorMatchingPairFrame.h"

#include "app/dialogs/options/EditorPageItems.h"

TOptionsEditorMatchingPairFrame::TOptionsEditorMatchingPairFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorMatchingPairFrame", Rows())
{
}

const TOptionRows& TOptionsEditorMatchingPairFrame::Rows()
{
    // The two radio buttons belong together through the Group name Display, so the string must be
    // the same in both rows.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxActive", .Caption = u"Active", .Key = "MatchingPairActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxAutoComplete",
            .Caption = u"Auto complete",
            .Key = "MatchingPairAutoComplete",
            .Enabled = "CheckBoxActive" },
        { .Kind = orGroupBox, .Name = "GroupBoxHighlight", .Caption = u" Highlight ", .Enabled = "CheckBoxActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxHighlightAfterToken",
            .Caption = u"After token",
            .Key = "MatchingPairHighlightAfterToken",
            .Enabled = "CheckBoxActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxHighlightUnmatched",
            .Caption = u"Unmatched",
            .Key = "MatchingPairHighlightUnmatched",
            .Enabled = "CheckBoxActive" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxDisplay", .Caption = u" Display ", .Enabled = "CheckBoxActive" },
        { .Kind = orRadio,
            .Name = "RadioButtonHighlight",
            .Caption = u"Highlight",
            .Key = "MatchingPairHighlight",
            .Group = "Display",
            .Enabled = "CheckBoxActive" },
        { .Kind = orRadio,
            .Name = "RadioButtonUnderline",
            .Caption = u"Underline",
            .Group = "Display",
            .Enabled = "CheckBoxActive" },
        { .Kind = orGroupEnd },
    };
    return rows;
}

void TOptionsEditorMatchingPairFrame::GetData()
{
    TOptionsRowPage::GetData();
    // Needs the first button in its loaded state, so it cannot move above the base call.
    SelectSecondOfPair(this, "RadioButtonHighlight", "RadioButtonUnderline");
}
