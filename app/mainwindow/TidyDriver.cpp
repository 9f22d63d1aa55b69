/*
 * Runs a document's text through the Tidy wrapper and puts either the tidied text back into the
 * editor or the diagnostics into the result. TidyDocument builds a fresh wrapper for each call,
 * has SetTidyOptions fill it from the application's options, and only then runs it. List options
 * are stored as item indexes and pass through small tables that turn them into library values. The
 * editor is changed only in the last steps, after every check has let the run through.
 */
#include "app/mainwindow/TidyDriver.h"

#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/OptionalLibraries.h"
#include "app/foundation/utils/Utils.h"
#include "app/viewers/tidy/Neatwise.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/runtime/Exception.h"

namespace {

// Works for any option group that has a SetOption taking an option and a flag, so the long lists
// below read alike.
template <typename TGroup, typename TOption> void Switch(TGroup& AGroup, TOption AOption, bool AValue)
{
    AGroup.SetOption(AOption, AValue);
}

// A stored item index of an option page's list and the library value each item means;
// an index outside the list (a hand-edited or newer settings file) takes the option's
// default item, and the stored index itself is left alone.
template <typename TValue, size_t N> TValue FromItemIndex(int AIndex, const TValue (&AValues)[N], int ADefaultIndex)
{
    // The sign is tested before the cast, since a negative index would become a huge size_t. With
    // AutoNoYes and default 0, index 2 gives tbYes, while 3 or -1 gives tbAuto. ADefaultIndex is
    // not checked, so it must lie within the table.
    return AIndex >= 0 && size_t(AIndex) < N ? AValues[AIndex] : AValues[ADefaultIndex];
}

// The position in each of these tables is the stored index. Reordering entries would change what
// existing settings mean; new ones belong at the end.
constexpr TNeatwiseBoolean AutoNoYes[] = { tbAuto, tbNo, tbYes };
// The library has no "auto" for these two: it stands for the library's own default.
constexpr TNeatwiseCustomTags CustomTagsItems[] = { ctNo, ctNo, ctBlocklevel };
// Items 0 and 1 both give uaNo, so only item 2 turns the option on.
constexpr TNeatwiseUppercaseAttributes UppercaseAttributesItems[] = { uaNo, uaNo, uaYes };
// Here the index equals the priority level, with 0 for no check.
constexpr TNeatwiseAccessibilityCheck AccessibilityItems[]
    = { acNone, acPriorityLevel1, acPriorityLevel2, acPriorityLevel3 };
constexpr TNeatwiseSortAttributes SortAttributesItems[] = { saNone, saAlpha };
constexpr TNeatwiseRepeatedAttributes RepeatedAttributesItems[] = { raKeepFirst, raKeepLast };

} // namespace

// The groups are taken by reference, so each line writes straight into ANeatwise. It must be
// called before Run, and nothing is written back to the options.
void SetTidyOptions(TCustomNeatwise& ANeatwise, bool AXMLMode)
{
    const TOptionsContainer* o = OptionsContainer();
    auto& io = ANeatwise.DocumentInAndOut;
    // The mode alone decides the format: XML mode reads and writes XML, the other mode writes
    // HTML. XHTML output is switched off in both.
    io.SetOption(dioOutputHTML, !AXMLMode);
    io.SetOption(dioOutputXHTML, false);
    io.SetOption(dioInputXML, AXMLMode);
    io.SetOption(dioOutputXML, AXMLMode);

    auto& c = ANeatwise.Cleanup;
    Switch(c, coDropEmptyElements, o->TidyDropEmptyElements());
    Switch(c, coDropEmptyParagraphs, o->TidyDropEmptyParagraphs());
    Switch(c, coDropProprietaryAttributes, o->TidyDropProprietaryAttributes());
    Switch(c, coGoogleDocClean, o->TidyGoogleDocClean());
    Switch(c, coLogicalEmphasis, o->TidyLogicalEmphasis());
    Switch(c, coMakeBare, o->TidyMakeBare());
    Switch(c, coMakeClean, o->TidyMakeClean());
    Switch(c, coStripOutWord2000Inserts, o->TidyStripOutWord2000Inserts());
    // The last argument is the item used for an index outside the table, so it differs by option:
    // 0 here means tbAuto.
    c.MergeDivs = FromItemIndex(o->TidyMergeDivs(), AutoNoYes, 0);
    c.MergeSpans = FromItemIndex(o->TidyMergeSpans(), AutoNoYes, 0);

    auto& d = ANeatwise.Diagnostics;
    Switch(d, doForceOutput, o->TidyForceOutput());
    Switch(d, doShowMetaChange, o->TidyShowMetaChange());
    Switch(d, doWarnProprietaryAttributes, o->TidyWarnProprietaryAttributes());
    d.AccessibilityCheck = FromItemIndex(o->TidyAccessibilityCheck(), AccessibilityItems, 0);

    auto& s = ANeatwise.DocumentDisplay;
    Switch(s, doEmacs, o->TidyEmacs());
    Switch(s, doQuiet, o->TidyQuiet());
    Switch(s, doShowFilename, o->TidyShowFilename());
    Switch(s, doShowInfo, o->TidyShowInfo());
    Switch(s, doShowMarkup, o->TidyShowMarkup());
    Switch(s, doShowWarnings, o->TidyShowWarnings());
    // An index outside the table gives tbNo here.
    s.ShowBodyOnly = FromItemIndex(o->TidyShowBodyOnly(), AutoNoYes, 1);
    s.ShowErrors = o->TidyShowErrors();

    auto& e = ANeatwise.Entities;
    Switch(e, eoASCIIChars, o->TidyASCIIChars());
    Switch(e, eoAllowNumericCharacterReferences, o->TidyAllowNumericCharacterReferences());
    Switch(e, eoUseNumericEntities, o->TidyUseNumericEntities());
    Switch(e, eoPreserveEntities, o->TidyPreserveEntities());
    Switch(e, eoQuoteAmpersand, o->TidyQuoteAmpersand());
    Switch(e, eoQuoteMarks, o->TidyQuoteMarks());
    Switch(e, eoQuoteNonBreakingSpace, o->TidyQuoteNonBreakingSpace());

    auto& p = ANeatwise.PrettyPrint;
    Switch(p, ppBreakBeforeBR, o->TidyBreakBeforeBR());
    Switch(p, ppIndentAttributes, o->TidyIndentAttributes());
    Switch(p, ppIndentCDATA, o->TidyIndentCDATA());
    Switch(p, ppIndentWithTabs, o->TidyIndentWithTabs());
    Switch(p, ppKeepTabs, o->TidyKeepTabs());
    Switch(p, ppOmitOptionalTags, o->TidyOmitOptionalTags());
    Switch(p, ppPunctuationWrap, o->TidyPunctuationWrap());
    Switch(p, ppTidyMetaMark, o->TidyMetaMark());
    Switch(p, ppWrapASP, o->TidyWrapASP());
    Switch(p, ppWrapAttibutes, o->TidyWrapAttibutes());
    Switch(p, ppWrapJSTE, o->TidyWrapJSTE());
    Switch(p, ppWrapPHP, o->TidyWrapPHP());
    Switch(p, ppWrapScriptLiterals, o->TidyWrapScriptLiterals());
    Switch(p, ppWrapSections, o->TidyWrapSections());
    // This one falls back to item 2, tbYes, unlike the other three-way options.
    p.Indent = FromItemIndex(o->TidyIndent(), AutoNoYes, 2);
    p.IndentSpaces = o->TidyIndentSpaces();
    p.SortAttributes = FromItemIndex(o->TidySortAttributes(), SortAttributesItems, 0);
    p.TabSize = o->TidyTabSize();
    p.VerticalSpace = FromItemIndex(o->TidyVerticalSpace(), AutoNoYes, 1);
    p.WrapLength = o->TidyWrapLength();

    auto& r = ANeatwise.Repair;
    Switch(r, roAnchorAsName, o->TidyAnchorAsName());
    Switch(r, roCoerceEndTags, o->TidyCoerceEndTags());
    Switch(r, roEncloseBlockText, o->TidyEncloseBlockText());
    Switch(r, roEncloseBodyText, o->TidyEncloseBodyText());
    Switch(r, roEscapeScripts, o->TidyEscapeScripts());
    Switch(r, roFixBackslash, o->TidyFixBackslash());
    Switch(r, roFixURI, o->TidyFixURI());
    Switch(r, roLiteralAttributes, o->TidyLiteralAttributes());
    Switch(r, roLowerLiterals, o->TidyLowerLiterals());
    Switch(r, roMoveStyleToHead, o->TidyMoveStyleToHead());
    Switch(r, roSkipNested, o->TidySkipNested());
    Switch(r, roStrictTagsAndAttributes, o->TidyStrictTagsAndAttributes());
    Switch(r, roUpperCaseTags, o->TidyUpperCaseTags());
    r.AltText = o->TidyAltText();
    r.CSSPrefix = o->TidyCSSPrefix();
    // Fallback item 1 is ctNo, the same value as item 0.
    r.CustomTags = FromItemIndex(o->TidyCustomTags(), CustomTagsItems, 1);
    r.FixComments = FromItemIndex(o->TidyFixComments(), AutoNoYes, 0);
    r.RepeatedAttributes = FromItemIndex(o->TidyRepeatedAttributes(), RepeatedAttributesItems, 0);
    r.UppercaseAttributes = FromItemIndex(o->TidyUppercaseAttributes(), UppercaseAttributesItems, 1);

    auto& t = ANeatwise.Transformation;
    Switch(t, toDecorateInferredUL, o->TidyDecorateInferredUL());
    Switch(t, toEscapeCDATA, o->TidyEscapeCDATA());
    Switch(t, toHideComments, o->TidyHideComments());
    Switch(t, toJoinClasses, o->TidyJoinClasses());
    Switch(t, toJoinStyles, o->TidyJoinStyles());
    Switch(t, toMergeEmphasis, o->TidyMergeEmphasis());
    Switch(t, toReplaceColor, o->TidyReplaceColor());
}

bool TidyLibraryAvailable()
{
    return OptionalLibraries().TidyFound();
}

// Every early return comes before the undo block, which is what leaves the document untouched on
// failure. Without an editor the result is empty: Ran is false and there is no error text either.
TTidyResult TidyDocument(TInkory* AEditor, bool AAnalyse, const QString& ALibraryName)
{
    TTidyResult result;
    if (!AEditor)
        return result;
    const TDocumentKind kind = DocumentKind(AEditor);
    TNeatwise tidy;
    // An empty name leaves the wrapper's own choice of library; a given one has to be set before
    // Run.
    if (!ALibraryName.isEmpty())
        tidy.SetLibraryName(ALibraryName);
    SetTidyOptions(tidy, kind == dkXML || kind == dkSVG);
    // When Run throws, the assignment never happens, so Ran stays false and the exception's
    // message becomes the error.
    try {
        result.Ran = tidy.Run(AEditor->Text());
    } catch (const Exception& AError) {
        result.Error = AError.Message();
        return result;
    }
    // Run can also fail without throwing; then the wrapper's error code is all there is to report.
    if (!result.Ran) {
        result.Error = QStringLiteral("Tidy: Error code %1").arg(tidy.ErrorCode());
        return result;
    }
    if (AAnalyse) {
        // Trimming serves only the test for blank text; the diagnostics are handed over as they
        // came.
        if (!tidy.Errors().trimmed().isEmpty())
            result.Diagnostics = tidy.Errors();
        return result;
    }
    // Blank output must not wipe the document. The caller sees Ran true, Changed false and no
    // error.
    if (tidy.Output().trimmed().isEmpty())
        return result;
    // Replacing and trimming share one block, so a single undo brings the old text back. The trim
    // has to follow the replacement, as it works on the new text.
    AEditor->BeginUndoBlock();
    AEditor->SelectAll();
    AEditor->SetSelectedText(tidy.Output());
    AEditor->TrimTrailingSpaces();
    AEditor->SetTextPosition(TInkoryTextPosition {});
    AEditor->EndUndoBlock();
    // Set whenever the text was replaced, even if the output equals what was there before.
    result.Changed = true;
    return result;
}
