/*
 * Supplies the row tables of the SQL formatter's four option pages. A page's constructor passes
 * the result of its own Rows() to TOptionsRowPage, which keeps a reference to the table and does
 * the building, loading and storing from it. The tables are therefore function-local statics:
 * built at the first call, then shared by later callers for the rest of the run. Behaviour is
 * changed here by editing rows, not by adding code.
 */
#include "app/dialogs/options/OptionsSQLFormatterFrames.h"

namespace {

// The order of the items is part of the settings format, because orComboIndex stores the 0-based
// index: "Uppercase" is 0, "SentenceCase" is 2. Moving or inserting an item changes what already
// saved numbers mean; a new one belongs at the end.
std::function<QStringList()> CapitalizationItems()
{
    return ConstantItems({ "Uppercase", "Lowercase", "SentenceCase", "NoChange" });
}

} // namespace

// Rows() is static because the constructor calls it before the base class exists. The explicit
// names replace the default made of the kind's prefix and the key, and the language file finds its
// translations by them.
const TOptionRows& TOptionsSQLFormatterFrame::Rows()
{
    // Designated initializers must follow the order of the members in TOptionRow, so Kind, Name,
    // Caption and Key keep this sequence.
    static const TOptionRows rows = {
        { .Kind = orCheckBox,
            .Name = "CheckBoxAlwaysVisible",
            .Caption = u"Always visible",
            .Key = "SQLFormatter:AlwaysVisible" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxSelectSQLHighlighter",
            .Caption = u" Select default SQL highlighter",
            .Key = "SQLFormatter:SelectSQLHighlighter" },
    };
    return rows;
}

// The second row is "Names" on the page but is stored under CapitalizationLabels. Renaming the key
// to match the caption would lose the value in existing settings files.
const TOptionRows& TOptionsSQLFormatterCapitalizationFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orComboIndex,
            .Name = "ComboBoxKeywords",
            .Caption = u"Keywords",
            .Key = "SQLFormatter:CapitalizationKeywords",
            .Items = CapitalizationItems() },
        { .Kind = orComboIndex,
            .Name = "ComboBoxNames",
            .Caption = u"Names",
            .Key = "SQLFormatter:CapitalizationLabels",
            .Items = CapitalizationItems() },
        { .Kind = orComboIndex,
            .Name = "ComboBoxParameters",
            .Caption = u"Parameters",
            .Key = "SQLFormatter:CapitalizationParameters",
            .Items = CapitalizationItems() },
    };
    return rows;
}

// The captions with four leading blanks look subordinate to a row above them, but no row has an
// Enabled rule, so ticking one box does not enable or disable another. Two captions differ only in
// their blanks, "Expand boolean expressions"; the control name and key tell them apart.
const TOptionRows& TOptionsSQLFormatterFormattingFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox,
            .Name = "CheckBoxAlignKeywordsRightInStatements",
            .Caption = u" Align keywords right in statements",
            .Key = "SQLFormatter:AlignKeywordsRightInStatements" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxBreakJoinOnSections",
            .Caption = u" Break JOIN ON sections",
            .Key = "SQLFormatter:BreakJoinOnSections" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxExpandJoinOnBooleanExpressions",
            .Caption = u"    Expand boolean expressions",
            .Key = "SQLFormatter:ExpandJoinOnBooleanExpressions" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxExpandBetweenConditions",
            .Caption = u" Expand between conditions",
            .Key = "SQLFormatter:ExpandBetweenConditions" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxExpandBooleanExpressions",
            .Caption = u" Expand boolean expressions",
            .Key = "SQLFormatter:ExpandBooleanExpressions" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxExpandCaseStatements",
            .Caption = u" Expand CASE statements",
            .Key = "SQLFormatter:ExpandCaseStatements" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxExpandCommaLists",
            .Caption = u" Expand comma lists",
            .Key = "SQLFormatter:ExpandCommaLists" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxTrailingCommas",
            .Caption = u"    Trailing commas",
            .Key = "SQLFormatter:TrailingCommas" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxSpaceAfterComma",
            .Caption = u"    Space after comma",
            .Key = "SQLFormatter:SpaceAfterComma" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxExpandGroupByClause",
            .Caption = u" Expand GROUP BY clause",
            .Key = "SQLFormatter:ExpandGroupByClause" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxExpandInLists",
            .Caption = u" Expand IN lists",
            .Key = "SQLFormatter:ExpandInLists" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxExpandInsertStatements",
            .Caption = u" Expand INSERT statements",
            .Key = "SQLFormatter:ExpandInsertStatements" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxExpandOrderByClause",
            .Caption = u" Expand ORDER BY clause",
            .Key = "SQLFormatter:ExpandOrderByClause" },
    };
    return rows;
}

// Fallback makes the indent length "text, else 2": "4" is stored as 4, a text that is no number as
// 2. Max and MaxLength stay 0, which means no limit.
const TOptionRows& TOptionsSQLFormatterIndentationFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orSpinEdit,
            .Name = "SpinEditIndentLength",
            .Caption = u"Indent length",
            .Key = "SQLFormatter:IndentLength",
            .Min = 0,
            .Fallback = 2 },
        { .Kind = orCheckBox,
            .Name = "CheckBoxIndentUseTab",
            .Caption = u"Use tab",
            .Key = "SQLFormatter:IndentUseTab" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxRightPadColumnNames",
            .Caption = u"Right pad column names in CREATE TABLE or VIEW",
            .Key = "SQLFormatter:RightPadColumnNames" },
    };
    return rows;
}
