/*
 * Describes a settings page through a static table of rows and adds one loading step of its own.
 * TOptionsRowPage loads the controls from the table, after which GetData selects the shortcut
 * again with a comparison that ignores case. Storing is not overridden here and stays with the
 * base class.
 */
#include "app/dialogs/options/OptionsEditorCompletionProposalFrame.h"

#include "app/dialogs/options/EditorPageItems.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QComboBox>

TOptionsEditorCompletionProposalFrame::TOptionsEditorCompletionProposalFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorCompletionProposalFrame", Rows())
{
}

const TOptionRows& TOptionsEditorCompletionProposalFrame::Rows()
{
    // ShortcutItems() runs once, when the table is first built, so its list is fixed for the rest
    // of the run. The border and shadow boxes have no Enabled list and so do not depend on the
    // Active box, unlike the other rows below it. The number of rows has a minimum of 1 and a
    // fallback of 8. The shortcut row is an orComboText row, matched by its text, while the
    // keyword case row is an orComboIndex row, where the order of the items matters.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxActive", .Caption = u"Active", .Key = "CompletionProposalActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxAddHighlighterKeywords",
            .Caption = u"Add highlighter keywords",
            .Key = "CompletionProposalAddHighlighterKeywords",
            .Enabled = "CheckBoxActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxAutoInvoke",
            .Caption = u"Auto invoke",
            .Key = "CompletionProposalAutoInvoke",
            .Enabled = "CheckBoxActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxMatchCase",
            .Caption = u"Match case",
            .Key = "CompletionProposalCaseSensitive",
            .Enabled = "CheckBoxActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxParseWordsFromText",
            .Caption = u"Parse words from text",
            .Key = "CompletionProposalParseWordsFromText",
            .Enabled = "CheckBoxActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowBorder",
            .Caption = u"Show border",
            .Key = "CompletionProposalShowBorder" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowShadow",
            .Caption = u"Show shadow",
            .Key = "CompletionProposalShowShadow" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowSnippets",
            .Caption = u"Show snippets",
            .Key = "CompletionProposalShowSnippets",
            .Enabled = "CheckBoxActive" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditNumberOfRows",
            .Caption = u"Number of rows",
            .Key = "CompletionProposalNumberOfRows",
            .Min = 1,
            .Fallback = 8,
            .Enabled = "CheckBoxActive" },
        { .Kind = orComboText,
            .Name = "ComboBoxShortcut",
            .Caption = u"Shortcut",
            .Key = "CompletionProposalShortcut",
            .Items = ShortcutItems(),
            .Enabled = "CheckBoxActive" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxKeywordCase",
            .Caption = u"Keyword case",
            .Key = "CompletionProposalKeywordCase",
            .Items = ConstantItems({ "LowerCase", "UpperCase", "SentenceCase" }),
            .Enabled = "CheckBoxActive" },
    };
    return rows;
}

// The stored shortcut text is matched without regard to case ("shift+ctrl+f1").
void TOptionsEditorCompletionProposalFrame::GetData()
{
    // The base class must load first; run afterwards, it would set the shortcut box again and
    // could undo the selection made below.
    TOptionsRowPage::GetData();
    // A stored "shift+ctrl+f1" thus selects an entry spelled "Shift+Ctrl+F1", which an exact
    // comparison would miss.
    SelectTextIgnoringCase(
        Control<QComboBox>(QStringLiteral("ComboBoxShortcut")), OptionsContainer()->CompletionProposalShortcut());
}
