/*
 * Builds the folding page from a table of rows and corrects two things the table does not cover.
 * After the base class has loaded the controls, GetData() settles the radio button that has no
 * option key. PutData() lets the base class store the rows and then puts the old outline character
 * back if the edit was blank. It therefore needs the character as it was before the store, and
 * takes it from the options container first.
 */
#include "app/dialogs/options/OptionsEditorFoldingFrame.h"

#include "app/dialogs/options/EditorPageItems.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QComboBox>
#include <QLineEdit>

TOptionsEditorFoldingFrame::TOptionsEditorFoldingFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorFoldingFrame", Rows())
{
}

// The returned reference stays valid until the program ends, as the table is a function-local
// static. Changing a row's Name means changing the strings in the Enabled lists, GetData() and
// PutData() that refer to it, since the compiler does not check them.
const TOptionRows& TOptionsEditorFoldingFrame::Rows()
{
    // Apart from the group ends, each row other than CheckBoxVisible lists CheckBoxVisible under
    // Enabled. Nested rows repeat the whole chain: the guide line highlight style lists
    // CheckBoxVisible, CheckBoxGuideLinesVisible and CheckBoxGuideLinesHighlight, not just the
    // last. For orComboIndex rows the order of the items counts, with Circle at 0, Square at 1 and
    // Triangle at 2, so a new item belongs at the end. The two outline radio buttons share the
    // group Outline, and only the first has a Key.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u"Visible", .Key = "ShowCodeFolding" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowCollapsedCodeHint",
            .Caption = u"Show collapsed code hint",
            .Key = "ShowCollapsedCodeHint",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowCollapsedLine",
            .Caption = u"Show collapsed line",
            .Key = "ShowCollapsedLine",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowCollapseMarkAtTheEnd",
            .Caption = u"Show collapse mark at the end",
            .Key = "ShowCollapseMarkAtTheEnd",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowTreeLine",
            .Caption = u"Show tree line",
            .Key = "ShowTreeLine",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxExpandByHintClick",
            .Caption = u"Expand by hint click",
            .Key = "ExpandByHintClick",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxMarkStyle",
            .Caption = u"Mark style",
            .Key = "CodeFoldingMarkStyle",
            .Items = ConstantItems({ "Circle", "Square", "Triangle" }),
            .Enabled = "CheckBoxVisible" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditHintRowCount",
            .Caption = u"Hint row count",
            .Key = "CodeFoldingHintRowCount",
            .Min = 1,
            .Fallback = 40,
            .Enabled = "CheckBoxVisible" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditDelayInterval",
            .Caption = u"Delay interval (ms)",
            .Key = "CodeFoldingDelayInterval",
            .Min = 1,
            .Fallback = 300,
            .Enabled = "CheckBoxVisible" },
        { .Kind = orGroupBox, .Name = "GroupBoxGuideLines", .Caption = u" Guide lines ", .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxGuideLinesVisible",
            .Caption = u" Visible",
            .Key = "ShowIndentGuides",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxGuideLinesHideInActiveRow",
            .Caption = u" Hide in active row",
            .Key = "FoldingHideGuideLinesInActiveRow",
            .Enabled = "CheckBoxVisible CheckBoxGuideLinesVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxGuideLinesHighlight",
            .Caption = u" Highlight",
            .Key = "FoldingHighlightIndentGuides",
            .Enabled = "CheckBoxVisible CheckBoxGuideLinesVisible" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxGuideLinesHideAtFirstColumn",
            .Caption = u"Hide at first column",
            .Key = "FoldingGuideLineHideAtFirstColumn",
            .Items = ConstantItems({ "Default", "No", "Yes" }),
            .Enabled = "CheckBoxVisible CheckBoxGuideLinesVisible" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxGuideLinesHighlightStyle",
            .Caption = u"Highlight style",
            .Key = "FoldingGuideLineHighlightStyle",
            .Items = ConstantItems({ "Dash", "Dot", "Solid" }),
            .Enabled = "CheckBoxVisible CheckBoxGuideLinesVisible CheckBoxGuideLinesHighlight" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxGuideLinesStyle",
            .Caption = u"Style",
            .Key = "FoldingGuideLineStyle",
            .Items = ConstantItems({ "Dash", "Dot", "Solid" }),
            .Enabled = "CheckBoxVisible CheckBoxGuideLinesVisible" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditGuideLinesPadding",
            .Caption = u"Padding",
            .Key = "FoldingGuideLinesPadding",
            .Min = 1,
            .Fallback = 3,
            .Enabled = "CheckBoxVisible CheckBoxGuideLinesVisible" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox,
            .Name = "GroupBoxCodeFolding",
            .Caption = u" Code folding ",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxHighlightMatchingPair",
            .Caption = u"Highlight matching pair",
            .Key = "HighlightMatchingPair",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxFoldMultilineComments",
            .Caption = u"Fold multiline comments",
            .Key = "FoldMultilineComments",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowCodeFoldingForBython",
            .Caption = u"Show code folding for Bython",
            .Key = "ShowCodeFoldingForBython",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox,
            .Name = "GroupBoxTextFolding",
            .Caption = u" Text folding ",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxTextFoldingActive",
            .Caption = u"Active",
            .Key = "ShowTextFolding",
            .Enabled = "CheckBoxVisible" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditCollapsedRowCharacterCount",
            .Caption = u"Collapsed row character count",
            .Key = "CodeFoldingCollapsedRowCharacterCount",
            .Min = 1,
            .Fallback = 20,
            .Enabled = "CheckBoxVisible CheckBoxTextFoldingActive" },
        { .Kind = orRadio,
            .Name = "RadioButtonOutlinedBySpacesAndTabs",
            .Caption = u" Outlined by spaces and tabs",
            .Key = "TextFoldingOutlinedBySpacesAndTabs",
            .Group = "Outline",
            .Enabled = "CheckBoxVisible CheckBoxTextFoldingActive" },
        { .Kind = orRadio,
            .Name = "RadioButtonOutlinedByACharacter",
            .Caption = u" Outlined by a character",
            .Group = "Outline",
            .Enabled = "CheckBoxVisible CheckBoxTextFoldingActive" },
        { .Kind = orEdit,
            .Name = "EditOutlinedByACharacter",
            .Caption = u"",
            .Key = "TextFoldingOutlineCharacter",
            .MaxLength = 1,
            .Enabled = "CheckBoxVisible CheckBoxTextFoldingActive RadioButtonOutlinedByACharacter" },
        { .Kind = orGroupEnd },
    };
    return rows;
}

void TOptionsEditorFoldingFrame::GetData()
{
    // Loads the first radio button from its key, which the next call depends on.
    TOptionsRowPage::GetData();
    // RadioButtonOutlinedByACharacter has no key to be loaded from, so its state can only follow
    // from that of the other button in the pair.
    SelectSecondOfPair(this, "RadioButtonOutlinedBySpacesAndTabs", "RadioButtonOutlinedByACharacter");
}

// An outline character of white space, or none, leaves the option as it was.
void TOptionsEditorFoldingFrame::PutData()
{
    // Read before the base class stores the rows, because the edit's row writes to this same
    // option; read afterwards, it would already be the new value.
    const QChar kept = OptionsContainer()->TextFoldingOutlineCharacter();
    TOptionsRowPage::PutData();
    // The text comes from the edit and not from the option, so the test sees what the user left
    // there. The row's MaxLength of 1 limits the input to a single character.
    const QString text = Control<QLineEdit>(QStringLiteral("EditOutlinedByACharacter"))->text();
    // With # stored and a space in the edit, trimmed() gives an empty string and # is put back;
    // with | typed, the text is not empty and the new character stays. The radio buttons play no
    // part, so a blank edit keeps the old character even when spaces and tabs are chosen.
    if (text.trimmed().isEmpty())
        OptionsContainer()->SetTextFoldingOutlineCharacter(kept);
}
