/*
 * Describes the HTML Tidy option pages as data: a table for each page, with one row per control
 * giving its kind, caption, option key and, where needed, limits or list items. The page
 * constructors pass the tables to TOptionsRowPage, so no page has widget code of its own here.
 * Keys are plain strings, which the compiler cannot check against the options. Lists of choices
 * are given as functions that return the texts, not as finished texts.
 */
#include "app/dialogs/options/OptionsTidyFrames.h"

namespace {

// Tidy lists items by these words; the language file gives their texts.
std::function<QStringList()> AccessibilityItems()
{
    // The lookup sits inside the lambda, so the texts are fetched each time the list is asked for.
    // Fetching them outside would freeze them when the static table is first built, whatever
    // language is in use later.
    return [] {
        // ConstantItems returns a function, hence the second pair of parentheses that calls it at
        // once. Both words must yield a text, in this order, because the next statement indexes 0
        // and 1 without checking the size.
        const QStringList constants = ConstantItems({ "None", "PriorityLevel" })();
        // One translated word serves three levels: if constants[1] is "Priority level", the list
        // reads None, Priority level 1, Priority level 2, Priority level 3. The positions 0 to 3
        // therefore equal the level numbers, with 0 for none, and must stay in that order.
        return QStringList { constants[0], constants[1] + QStringLiteral(" 1"), constants[1] + QStringLiteral(" 2"),
            constants[1] + QStringLiteral(" 3") };
    };
}

} // namespace

const TOptionRows& TOptionsTidyFrame::Rows()
{
    // A local static is initialised once, even when threads race for it, and lives until the
    // program ends, so the returned reference stays valid after the page is gone.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Always visible", .Key = "TidyAlwaysVisible" },
    };
    return rows;
}

// The two merge choices have three states and need a list; the other cleanup options are plain on
// or off check boxes.
const TOptionRows& TOptionsTidyCleanupFrame::Rows()
{
    // The items stand in the order Auto 0, No 1, Yes 2. The library's own TidyTriState counts No
    // 0, Yes 1, Auto 2, so a position in this list is not the library's number for the same
    // choice.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Drop empty elements", .Key = "TidyDropEmptyElements" },
        { .Kind = orCheckBox, .Caption = u"Drop empty paragraphs", .Key = "TidyDropEmptyParagraphs" },
        { .Kind = orCheckBox, .Caption = u"Drop proprietary attributes", .Key = "TidyDropProprietaryAttributes" },
        { .Kind = orCheckBox, .Caption = u"Google doc clean", .Key = "TidyGoogleDocClean" },
        { .Kind = orCheckBox, .Caption = u"Logical emphasis", .Key = "TidyLogicalEmphasis" },
        { .Kind = orCheckBox, .Caption = u"Make bare", .Key = "TidyMakeBare" },
        { .Kind = orCheckBox, .Caption = u"Make clean", .Key = "TidyMakeClean" },
        { .Kind = orCheckBox, .Caption = u"Strip out Word 2000 inserts", .Key = "TidyStripOutWord2000Inserts" },
        { .Kind = orComboIndex,
            .Caption = u"Merge divs",
            .Key = "TidyMergeDivs",
            .Items = ConstantItems({ "Auto", "No", "Yes" }) },
        { .Kind = orComboIndex,
            .Caption = u"Merge spans",
            .Key = "TidyMergeSpans",
            .Items = ConstantItems({ "Auto", "No", "Yes" }) },
    };
    return rows;
}

// The accessibility row takes its list from AccessibilityItems() because its numbered levels are
// composed from a word and a digit, which ConstantItems alone does not do.
const TOptionRows& TOptionsTidyDiagnosticsFrame::Rows()
{
    // AccessibilityItems() is called while the table is built, but that only creates the function;
    // no text is looked up yet.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Force output", .Key = "TidyForceOutput" },
        { .Kind = orCheckBox, .Caption = u"Show meta change", .Key = "TidyShowMetaChange" },
        { .Kind = orCheckBox, .Caption = u"Warn proprietary attributes", .Key = "TidyWarnProprietaryAttributes" },
        { .Kind = orComboIndex,
            .Caption = u"Accessibility check",
            .Key = "TidyAccessibilityCheck",
            .Items = AccessibilityItems() },
    };
    return rows;
}

// Mixes check boxes, a three-state list and a number. The file name row carries a .Hint because
// its value is stored without having an effect in the library.
const TOptionRows& TOptionsTidyDisplayFrame::Rows()
{
    // The error count sets .Min to 1 and no .Max, so zero is below its range and the upper limit
    // is whatever the row type uses by default.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Emacs", .Key = "TidyEmacs" },
        { .Kind = orCheckBox, .Caption = u"Quiet", .Key = "TidyQuiet" },
        { .Kind = orCheckBox,
            .Caption = u"Show filename",
            .Key = "TidyShowFilename",
            .Hint = u"Kept in the settings; the HTML Tidy library of this system has no such option." },
        { .Kind = orCheckBox, .Caption = u"Show info", .Key = "TidyShowInfo" },
        { .Kind = orCheckBox, .Caption = u"Show markup", .Key = "TidyShowMarkup" },
        { .Kind = orCheckBox, .Caption = u"Show warnings", .Key = "TidyShowWarnings" },
        { .Kind = orComboIndex,
            .Caption = u"Show body only",
            .Key = "TidyShowBodyOnly",
            .Items = ConstantItems({ "Auto", "No", "Yes" }) },
        { .Kind = orSpinEdit, .Caption = u"Show errors", .Key = "TidyShowErrors", .Min = 1 },
    };
    return rows;
}

// Every row is an independent check box: none has an .Enabled text, so ticking one does not grey
// out another, even where two options affect the same characters.
const TOptionRows& TOptionsTidyEntitiesFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"ASCII chars", .Key = "TidyASCIIChars" },
        { .Kind = orCheckBox,
            .Caption = u"Allow numeric character references",
            .Key = "TidyAllowNumericCharacterReferences" },
        { .Kind = orCheckBox, .Caption = u"Preserve entities", .Key = "TidyPreserveEntities" },
        { .Kind = orCheckBox, .Caption = u"Quote ampersand", .Key = "TidyQuoteAmpersand" },
        { .Kind = orCheckBox, .Caption = u"Quote marks", .Key = "TidyQuoteMarks" },
        { .Kind = orCheckBox, .Caption = u"Quote non-breaking space", .Key = "TidyQuoteNonBreakingSpace" },
        { .Kind = orCheckBox, .Caption = u"Use numeric entities", .Key = "TidyUseNumericEntities" },
    };
    return rows;
}

// The largest of the Tidy tables. The check boxes for wrapping select which kinds of content may
// be broken, while the wrap length at the end sets the column where that happens.
const TOptionRows& TOptionsTidyPrettyPrintFrame::Rows()
{
    // The three numbers start at 1. For the wrap length this matters, since Tidy itself reads a
    // width of 0 as no wrapping at all, a value below this row's range. Sort attributes lists None
    // 0 and Alpha 1, the same order as the library's own enumeration.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Break before BR", .Key = "TidyBreakBeforeBR" },
        { .Kind = orCheckBox, .Caption = u"Indent attributes", .Key = "TidyIndentAttributes" },
        { .Kind = orCheckBox, .Caption = u"Indent CDATA", .Key = "TidyIndentCDATA" },
        { .Kind = orCheckBox, .Caption = u"Indent with tabs", .Key = "TidyIndentWithTabs" },
        { .Kind = orCheckBox, .Caption = u"Keep tabs", .Key = "TidyKeepTabs" },
        { .Kind = orCheckBox, .Caption = u"Omit optional tags", .Key = "TidyOmitOptionalTags" },
        { .Kind = orCheckBox, .Caption = u"Punctuation wrap", .Key = "TidyPunctuationWrap" },
        { .Kind = orCheckBox, .Caption = u"Tidy meta mark", .Key = "TidyMetaMark" },
        { .Kind = orCheckBox, .Caption = u"Wrap ASP", .Key = "TidyWrapASP" },
        { .Kind = orCheckBox, .Caption = u"Wrap attibutes", .Key = "TidyWrapAttibutes" },
        { .Kind = orCheckBox, .Caption = u"Wrap JSTE", .Key = "TidyWrapJSTE" },
        { .Kind = orCheckBox, .Caption = u"Wrap PHP", .Key = "TidyWrapPHP" },
        { .Kind = orCheckBox, .Caption = u"Wrap script literals", .Key = "TidyWrapScriptLiterals" },
        { .Kind = orCheckBox, .Caption = u"Wrap sections", .Key = "TidyWrapSections" },
        { .Kind = orComboIndex,
            .Caption = u"Indent",
            .Key = "TidyIndent",
            .Items = ConstantItems({ "Auto", "No", "Yes" }) },
        { .Kind = orSpinEdit, .Caption = u"Indent spaces", .Key = "TidyIndentSpaces", .Min = 1 },
        { .Kind = orComboIndex,
            .Caption = u"Sort attributes",
            .Key = "TidySortAttributes",
            .Items = ConstantItems({ "None", "Alpha" }) },
        { .Kind = orSpinEdit, .Caption = u"Tab size", .Key = "TidyTabSize", .Min = 1 },
        { .Kind = orComboIndex,
            .Caption = u"Vertical space",
            .Key = "TidyVerticalSpace",
            .Items = ConstantItems({ "Auto", "No", "Yes" }) },
        { .Kind = orSpinEdit, .Caption = u"Wrap length", .Key = "TidyWrapLength", .Min = 1 },
    };
    return rows;
}

// Has the two free text rows among the Tidy pages. The CSS prefix works together with "Make clean"
// on the cleanup page, as Tidy puts it before the class names it generates there.
const TOptionRows& TOptionsTidyRepairFrame::Rows()
{
    // Repeated attributes has two choices, KeepFirst 0 and KeepLast 1, and no Auto entry, so
    // position 0 means something different here than in the Auto, No, Yes lists beside it.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Anchor as name", .Key = "TidyAnchorAsName" },
        { .Kind = orCheckBox, .Caption = u"Coerce end tags", .Key = "TidyCoerceEndTags" },
        { .Kind = orCheckBox, .Caption = u"Enclose block text", .Key = "TidyEncloseBlockText" },
        { .Kind = orCheckBox, .Caption = u"Enclose body text", .Key = "TidyEncloseBodyText" },
        { .Kind = orCheckBox, .Caption = u"Escape scripts", .Key = "TidyEscapeScripts" },
        { .Kind = orCheckBox, .Caption = u"Fix backslash", .Key = "TidyFixBackslash" },
        { .Kind = orCheckBox, .Caption = u"Fix URI", .Key = "TidyFixURI" },
        { .Kind = orCheckBox, .Caption = u"Literal attributes", .Key = "TidyLiteralAttributes" },
        { .Kind = orCheckBox, .Caption = u"Lower literals", .Key = "TidyLowerLiterals" },
        { .Kind = orCheckBox, .Caption = u"Move style to head", .Key = "TidyMoveStyleToHead" },
        { .Kind = orCheckBox, .Caption = u"Skip nested", .Key = "TidySkipNested" },
        { .Kind = orCheckBox, .Caption = u"Strict tags and attributes", .Key = "TidyStrictTagsAndAttributes" },
        { .Kind = orCheckBox, .Caption = u"Upper case tags", .Key = "TidyUpperCaseTags" },
        { .Kind = orEdit, .Caption = u"Alt text", .Key = "TidyAltText" },
        { .Kind = orEdit, .Caption = u"CSS prefix", .Key = "TidyCSSPrefix" },
        { .Kind = orComboIndex,
            .Caption = u"Custom tags",
            .Key = "TidyCustomTags",
            .Items = ConstantItems({ "Auto", "No", "Yes" }) },
        { .Kind = orComboIndex,
            .Caption = u"Fix comments",
            .Key = "TidyFixComments",
            .Items = ConstantItems({ "Auto", "No", "Yes" }) },
        { .Kind = orComboIndex,
            .Caption = u"Repeated attributes",
            .Key = "TidyRepeatedAttributes",
            .Items = ConstantItems({ "KeepFirst", "KeepLast" }) },
        { .Kind = orComboIndex,
            .Caption = u"Uppercase attributes",
            .Key = "TidyUppercaseAttributes",
            .Items = ConstantItems({ "Auto", "No", "Yes" }) },
    };
    return rows;
}

// Check boxes only, so the table needs neither item functions nor limits; a new option of this
// kind takes a single row with its caption and key.
const TOptionRows& TOptionsTidyTransformationFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Decorate inferred UL", .Key = "TidyDecorateInferredUL" },
        { .Kind = orCheckBox, .Caption = u"Escape CDATA", .Key = "TidyEscapeCDATA" },
        { .Kind = orCheckBox, .Caption = u"Hide comments", .Key = "TidyHideComments" },
        { .Kind = orCheckBox, .Caption = u"Join classes", .Key = "TidyJoinClasses" },
        { .Kind = orCheckBox, .Caption = u"Join styles", .Key = "TidyJoinStyles" },
        { .Kind = orCheckBox, .Caption = u"Merge emphasis", .Key = "TidyMergeEmphasis" },
        { .Kind = orCheckBox, .Caption = u"Replace color", .Key = "TidyReplaceColor" },
    };
    return rows;
}
