/*
 * Checks that AssignTo carries stored settings over to an editor, a status bar or a plain widget.
 * A test sets options on the container, assigns them, and reads the outcome from the target's own
 * parts, such as its caret, margins or search. Many settings are stored as numbers or texts, so
 * much of what is checked is their mapping to enumeration members, colours and shortcuts. The same
 * target can be assigned to repeatedly, and a changed option is assigned again before its effect
 * is checked.
 */
#include "tests/app/foundation/options/OptionsTestSupport.h"

#include "inkory/addons/completion/InkoryCompletionProposal.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryHighlightLine.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMatchingPairs.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkorySpecialChars.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryUndo.h"
#include "inkory/core/options/InkoryWordWrap.h"

#include <QStatusBar>

namespace {

// Gives each test its own container and editor, so no setting leaks into the next one. The
// functions given to SetOptionsSkin are not part of the fixture, which is why a test that sets
// them has to reset them itself.
class AssignToTest : public OptionsTest {
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        FOptions.NoIni();
    }
    TOptionsContainer FOptions;
    TCustomInkory FEditor;
};

} // namespace

TEST_F(AssignToTest, ControlOptionsCaretAndFiles)
{
    FOptions.SetShowNullCharacters(false);
    FOptions.SetTrailingLineBreak(true);
    FOptions.SetAutoIndent(false);
    FOptions.SetUseSameFontSettingsForAllColorThemes(true);
    FOptions.SetHighlightActiveTabFiles(false);
    FOptions.SetShowCaret(false);
    FOptions.SetRightMouseClickMovesCaret(true);
    FOptions.SetShowNonblinkingCaret(true);
    FOptions.SetNonblinkingCaretBackgroundColor(QStringLiteral("$00112233"));
    FOptions.SetInsertCaret(3);
    FOptions.SetOverwriteCaret(99); // no such style: the first one
    FOptions.SetMultipleCaretsShowGhost(false);
    FOptions.SetFileMinimumShowProgressSize(8192);
    FOptions.AssignTo(&FEditor);

    const TInkoryOptions options = FEditor.Options();
    EXPECT_FALSE(options.Contains(eoShowNullCharacters));
    EXPECT_TRUE(options.Contains(eoTrailingLineBreak));
    EXPECT_FALSE(options.Contains(eoAutoIndent));
    // Not set above, so this checks a default; the same goes for the read buffer size at the end.
    EXPECT_TRUE(options.Contains(eoShowNonBreakingSpaceAsSpace));
    // Fonts shared by all colour themes come from the options, so the editor's flags for loading
    // font names and sizes must be off.
    EXPECT_FALSE(options.Contains(eoLoadFontNames));
    EXPECT_FALSE(options.Contains(eoLoadFontSizes));
    EXPECT_EQ(FEditor.BorderStyle(), bsSingle);
    TInkoryCaret* caret = FEditor.Caret();
    EXPECT_FALSE(caret->Visible());
    EXPECT_TRUE(caret->Options().Contains(coRightMouseClickMove));
    EXPECT_TRUE(caret->NonBlinking()->Active());
    EXPECT_EQ(FEditor.Colors()->CaretNonBlinkingBackground(), TColor(0x00112233));
    EXPECT_EQ(caret->Styles()->Insert(), csThinHorizontalLine);
    EXPECT_EQ(caret->Styles()->Overwrite(), csVerticalLine);
    EXPECT_TRUE(caret->MultiEdit()->Active());
    EXPECT_FALSE(caret->MultiEdit()->Options().Contains(meoShowGhost));
    EXPECT_EQ(FEditor.FileMinShowProgressSize(), 8192);
    EXPECT_EQ(FEditor.FileMaxReadBufferSize(), 524288);

    // The border follows the active tab highlight: a single line while it is off, none while it is
    // on. Assigning to the same editor again has to replace the earlier border.
    FOptions.SetHighlightActiveTabFiles(true);
    FOptions.AssignTo(&FEditor);
    EXPECT_EQ(FEditor.BorderStyle(), bsNone);
}

TEST_F(AssignToTest, FoldingGuideLinesAndTheFirstColumnRule)
{
    FOptions.SetCodeFoldingCollapsedRowCharacterCount(33);
    FOptions.SetCodeFoldingMarkStyle(2);
    FOptions.SetShowTreeLine(false);
    FOptions.SetFoldMultilineComments(true);
    FOptions.SetShowIndentGuides(false);
    FOptions.SetTextFoldingOutlineCharacter(u'#');
    FOptions.SetCodeFoldingHintRowCount(7);
    TInkoryCodeFolding* folding = FEditor.CodeFolding();

    // Setting 0 leaves the editor's flag as it is, 1 clears it and 2 sets it. For 1 and 2 Before
    // is the opposite of After, so an assignment that did nothing would fail; for 0 both starting
    // values are tried.
    struct TCase {
        int Setting;
        bool Before;
        bool After;
    };
    for (const TCase c :
        { TCase { 0, true, true }, TCase { 0, false, false }, TCase { 1, true, false }, TCase { 2, false, true } }) {
        // Before goes straight to the editor, past the options, because setting 0 can only be told
        // apart by a value that the options did not put there.
        folding->GuideLines()->SetOption(cfgHideAtFirstColumn, c.Before);
        FOptions.SetFoldingGuideLineHideAtFirstColumn(c.Setting);
        FOptions.AssignTo(&FEditor);
        EXPECT_EQ(folding->GuideLines()->Options().Contains(cfgHideAtFirstColumn), c.After) << c.Setting;
    }
    // These options were set ahead of the loop and assigned on each of its passes, so the checks
    // also show that repeating an assignment keeps them.
    EXPECT_EQ(folding->CollapsedRowCharacterCount(), 33);
    EXPECT_EQ(folding->MarkStyle(), msTriangle);
    EXPECT_FALSE(folding->Options().Contains(cfoShowTreeLine));
    EXPECT_TRUE(folding->Options().Contains(cfoFoldMultilineComments));
    EXPECT_FALSE(folding->GuideLines()->Visible());
    EXPECT_EQ(folding->TextFolding()->OutlineCharacter(), u'#');
    EXPECT_EQ(folding->Hint()->RowCount(), 7);
    EXPECT_FALSE(folding->Visible()) << "a highlighter without folding ranges shows no folding";
}

TEST_F(AssignToTest, HighlightLineRulesForTheControlsHighlighter)
{
    TInkoryHighlightLineItem* imported = FEditor.HighlightLine()->Items()->Add();
    imported->SetPattern(QStringLiteral("from the theme"));
    imported->Imported = true;
    FEditor.HighlightLine()->Items()->Add()->SetPattern(QStringLiteral("an old rule"));
    // The fields are background, foreground, highlighter name, the ignore case flag and the
    // pattern. An empty highlighter name lets the rule apply to the editor's highlighter; the
    // second rule names a different one and is left out. Colours may be names or hexadecimal
    // numbers with red in the lowest byte, so $000000FF comes out as clRed.
    FOptions.HighlightLineList() = {
        { "clYellow", "$000000FF", "", false, "TODO" },
        { "clRed", "clWhite", "SomeOtherHighlighter", true, "skipped" },
    };
    FOptions.AssignTo(&FEditor);

    TInkoryHighlightLineItems* items = FEditor.HighlightLine()->Items();
    EXPECT_TRUE(FEditor.HighlightLine()->Active());
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Items(0)->Pattern(), u"from the theme");
    EXPECT_EQ(items->Items(1)->Pattern(), u"TODO");
    EXPECT_EQ(items->Items(1)->Background(), clYellow);
    EXPECT_EQ(items->Items(1)->Foreground(), clRed);
    EXPECT_FALSE(items->Items(1)->Options().Contains(hlIgnoreCase));

    // Clearing by hand removes the imported rule too. With no rule left on the editor and none in
    // the options, line highlighting has to switch itself off.
    items->Clear();
    FOptions.HighlightLineList().clear();
    FOptions.AssignTo(&FEditor);
    EXPECT_FALSE(FEditor.HighlightLine()->Active());
}

TEST_F(AssignToTest, MarginsMinimapAndScaling)
{
    FOptions.SetLeftMarginWidth(40);
    FOptions.SetLeftMarginAutosize(false); // else the control sizes the margin to the line numbers
    FOptions.SetLeftMarginShowLineState(false);
    FOptions.SetLeftMarginLineNumbersShowLeadingZeros(true);
    FOptions.SetLeftMarginLineNumbersStartFrom(0);
    FOptions.SetLeftMarginBookmarkLineColor(QStringLiteral("clAqua"));
    FOptions.SetMinimapWidth(120);
    // Alignment is stored as a number, and 0 is the left side.
    FOptions.SetMinimapAlign(0);
    FOptions.SetMinimapVisible(true);
    FOptions.SetMatchingPairHighlight(false);
    FOptions.SetRightMarginPosition(80);
    FOptions.SetRulerVisible(true);
    FOptions.SetRulerHeight(24);
    FOptions.SetGroupUndo(false);
    FOptions.AssignTo(&FEditor);

    TInkoryLeftMargin* margin = FEditor.LeftMargin();
    EXPECT_EQ(margin->Width(), 40); // no parent yet: unscaled
    EXPECT_FALSE(margin->LineState()->Visible());
    EXPECT_EQ(margin->LineState()->Offset(), 2);
    EXPECT_TRUE(margin->LineNumbers()->Options().Contains(lnoLeadingZeros));
    EXPECT_EQ(margin->LineNumbers()->StartFrom(), 0);
    EXPECT_EQ(FEditor.Colors()->BookmarkLineBackground(), clAqua);
    EXPECT_EQ(FEditor.Minimap()->Width(), 120);
    EXPECT_EQ(FEditor.Minimap()->Align(), maLeft);
    EXPECT_TRUE(FEditor.Minimap()->Visible());
    // Switching the highlight off does not leave the pair unmarked: it is underlined instead.
    EXPECT_TRUE(FEditor.MatchingPairs()->Options().Contains(mpoUnderline));
    EXPECT_EQ(FEditor.RightMargin()->Position(), 80);
    EXPECT_TRUE(FEditor.Ruler()->Visible());
    EXPECT_EQ(FEditor.Ruler()->Height(), 24);
    EXPECT_FALSE(FEditor.Undo()->Options().Contains(uoGroupUndo));

    // Options never hide a minimap that is shown.
    FOptions.SetMinimapVisible(false);
    FOptions.AssignTo(&FEditor);
    EXPECT_TRUE(FEditor.Minimap()->Visible());

    QWidget window;
    // Unlike FEditor this editor has a parent, so its sizes are scaled.
    TCustomInkory child(&window);
    // The first function gives the scale factor. At 1.5 the margin goes from 40 to 60, the minimap
    // from 120 to 180 and the line state offset from 2 to 3.
    SetOptionsSkin({ [] { return 1.5; }, {}, {} });
    FOptions.AssignTo(&child);
    // The sizes were fixed when the options were assigned, so the skin can be reset before they
    // are checked. Left in place, it would scale the editors of later tests.
    SetOptionsSkin({});
    EXPECT_EQ(child.LeftMargin()->Width(), 60);
    EXPECT_EQ(child.LeftMargin()->MarksPanel()->Width(), 30);
    EXPECT_EQ(child.Minimap()->Width(), 180);
    EXPECT_EQ(child.LeftMargin()->LineState()->Offset(), 3);
}

TEST_F(AssignToTest, ScrollBarsSelectionSpecialCharactersTabsAndWrap)
{
    // Two separate switches are folded into one scroll style; the four cases are all their
    // combinations.
    struct TCase {
        bool Horizontal;
        bool Vertical;
        TScrollStyle Bars;
    };
    for (const TCase c : { TCase { true, true, ssBoth }, TCase { true, false, ssHorizontal },
             TCase { false, true, ssVertical }, TCase { false, false, ssNone } }) {
        FOptions.SetScrollShowHorizontalScrollBar(c.Horizontal);
        FOptions.SetScrollShowVerticalScrollBar(c.Vertical);
        FOptions.AssignTo(&FEditor);
        EXPECT_EQ(FEditor.Scroll()->Bars(), c.Bars);
    }
    FOptions.SetScrollPastEndOfLineMarker(true);
    FOptions.SetSelectionModeEnabled(true);
    FOptions.SetSelectionPrefixCharacters(QStringLiteral("#"));
    FOptions.SetTripleClickRowSelect(true);
    FOptions.SetSpecialCharsVisible(true);
    // Stored numbers stand for enumeration members: 3 is the pilcrow here, and the word wrap width
    // of 1 below means the right margin, not one column.
    FOptions.SetSpecialCharsLineBreakStyle(3);
    FOptions.SetSpecialCharsColor(QStringLiteral("clRed"));
    FOptions.SetSyncEditCaseSensitive(false);
    FOptions.SetTabsToSpaces(true);
    FOptions.SetTabWidth(4);
    FOptions.SetWordWrapActive(true);
    FOptions.SetWordWrapWidth(1);
    FOptions.AssignTo(&FEditor);

    EXPECT_TRUE(FEditor.Scroll()->Options().Contains(soPastEndOfLine));
    // The stored setting is a plain switch; turned on, it selects column mode.
    EXPECT_EQ(FEditor.Selection()->Mode(), smColumn);
    EXPECT_EQ(FEditor.Selection()->PrefixCharacters(), u"#");
    EXPECT_TRUE(FEditor.Selection()->Options().Contains(soTripleClickRowSelect));
    EXPECT_TRUE(FEditor.SpecialChars()->Visible());
    EXPECT_EQ(FEditor.SpecialChars()->LineBreak()->Style(), eolPilcrow);
    EXPECT_EQ(FEditor.SpecialChars()->Color(), clRed);
    EXPECT_FALSE(FEditor.SyncEdit()->Options().Contains(seCaseSensitive));
    EXPECT_TRUE(FEditor.Tabs()->Options().Contains(toTabsToSpaces));
    EXPECT_EQ(FEditor.Tabs()->Width(), 4);
    EXPECT_TRUE(FEditor.WordWrap()->Active());
    EXPECT_EQ(FEditor.WordWrap()->Width(), wwwRightMargin);
}

TEST_F(AssignToTest, FontsOnlyWhenEveryThemeSharesThem)
{
    // The editor's own font name is kept for comparison, because the first assignment must leave
    // it alone: the switch for shared fonts is still off.
    const QString before = FEditor.Fonts()->Text()->Name();
    FOptions.SetTextFontName(QStringLiteral("DejaVu Sans Mono"));
    FOptions.SetTextFontSize(14);
    FOptions.SetRulerFontSize(6);
    FOptions.AssignTo(&FEditor);
    EXPECT_EQ(FEditor.Fonts()->Text()->Name(), before);

    // Only the switch changes. The font name and sizes set earlier are still in the container and
    // now reach the editor.
    FOptions.SetUseSameFontSettingsForAllColorThemes(true);
    FOptions.AssignTo(&FEditor);
    EXPECT_EQ(FEditor.Fonts()->Text()->Name(), u"DejaVu Sans Mono");
    EXPECT_EQ(FEditor.Fonts()->Text()->Size(), 14);
    EXPECT_EQ(FEditor.Fonts()->Ruler()->Size(), 6);
    EXPECT_EQ(FEditor.Fonts()->Minimap()->Name(), u"Consolas"); // the stored name; fontconfig substitutes
}

TEST_F(AssignToTest, CompletionProposalAndTheSnippetsOfTheControlsHighlighter)
{
    FOptions.SetCompletionProposalShortcut(QStringLiteral("shift+ctrl+f1")); // stored texts match in any case
    FOptions.SetCompletionProposalCaseSensitive(false);
    FOptions.SetCompletionProposalAutoInvoke(true);
    FOptions.SetCompletionProposalParseWordsFromText(false);
    FOptions.SetCompletionProposalNumberOfRows(12);
    FOptions.SetCompletionProposalShowSnippets(false);
    TSnippetRecord forAll;
    forAll.Keyword = QStringLiteral("for");
    forAll.Description = QStringLiteral("loop");
    // The stored number is mapped to a key: 1 is the space bar, and -1 further down means none.
    forAll.ExecuteWith = 1;
    forAll.PositionActive = true;
    // The column comes first, then the row.
    forAll.Position = { 5, 2 };
    forAll.SelectionFrom = { 3, 1 };
    forAll.SelectionTo = { 7, 1 };
    forAll.ShortCut = scCtrl | 'K';
    forAll.Snippet = QStringList { QStringLiteral("for (;;) {"), QStringLiteral("}") };
    // The copies differ from the first record only in the fields set here. The first has no
    // highlighter name, which makes it valid for any highlighter.
    TSnippetRecord forC = forAll;
    forC.Keyword = QStringLiteral("inc");
    forC.HighlighterName = QStringLiteral("C");
    forC.ExecuteWith = -1;
    TSnippetRecord forOther = forAll;
    forOther.Keyword = QStringLiteral("other");
    forOther.HighlighterName = QStringLiteral("c"); // names are compared exactly
    FOptions.SnippetList() = { forAll, forC, forOther };
    // Has to be set before assigning, because snippets are picked by comparing their highlighter
    // name with this one. "C" lets the first two records through and drops the one for "c".
    FEditor.Highlighter()->SetName(QStringLiteral("C"));
    TInkoryCompletionProposal* proposal = FEditor.CompletionProposal();
    // Snippets are replaced, not added to, so this one must be gone afterwards; otherwise the
    // count below would be 3.
    proposal->Snippets()->Items().Add()->SetKeyword(QStringLiteral("left from before"));
    FOptions.AssignTo(&FEditor);

    EXPECT_TRUE(proposal->Active);
    // The text turns into a key code with modifier bits added; 0x70 is F1.
    EXPECT_EQ(proposal->ShortCut, TShortCut(scShift | scCtrl | 0x70));
    EXPECT_FALSE(proposal->Options.Contains(cpoCaseSensitive));
    EXPECT_TRUE(proposal->Options.Contains(cpoAutoInvoke));
    EXPECT_FALSE(proposal->Options.Contains(cpoParseItemsFromText));
    EXPECT_TRUE(proposal->Options.Contains(cpoAddHighlighterKeywords));
    EXPECT_EQ(proposal->VisibleLines, 12);
    // Hiding the snippets only makes them inactive. The items are still filled in, as the next
    // checks show.
    EXPECT_FALSE(proposal->Snippets()->Active);
    const TInkoryCompletionProposalSnippetItems& items = proposal->Snippets()->Items();
    ASSERT_EQ(items.Count(), 2);
    const TInkoryCompletionProposalSnippetItem* item = items.Items(0);
    EXPECT_EQ(item->Keyword(), u"for");
    EXPECT_EQ(item->Description(), u"loop");
    EXPECT_EQ(item->ExecuteWith(), seSpace);
    EXPECT_TRUE(item->Position()->Active);
    EXPECT_EQ(item->Position()->Column, 5);
    EXPECT_EQ(item->Position()->Row, 2);
    // The record never switched its selection on, yet the stored columns are carried over all the
    // same.
    EXPECT_FALSE(item->Selection()->Active);
    EXPECT_EQ(item->Selection()->FromColumn, 3);
    EXPECT_EQ(item->Selection()->ToColumn, 7);
    EXPECT_EQ(item->ShortCut(), TShortCut(scCtrl | 'K'));
    EXPECT_EQ(item->Snippet(), forAll.Snippet);
    EXPECT_EQ(items.Items(1)->Keyword(), u"inc");
    EXPECT_EQ(items.Items(1)->ExecuteWith(), seNone);

    // The keyword case is stored lower, upper, sentence; an unknown value is lower case.
    for (const auto& [stored, expected] : { std::pair { 0, kcLowerCase }, std::pair { 1, kcUpperCase },
             std::pair { 2, kcSentenceCase }, std::pair { 7, kcLowerCase } }) {
        FOptions.SetCompletionProposalKeywordCase(stored);
        FOptions.AssignTo(&FEditor);
        EXPECT_EQ(proposal->KeywordCase, expected) << stored;
    }
    // Switched off, the list has no shortcut.
    FOptions.SetCompletionProposalActive(false);
    FOptions.AssignTo(&FEditor);
    EXPECT_FALSE(proposal->Active);
    EXPECT_EQ(proposal->ShortCut, 0);
}

TEST_F(AssignToTest, InsertedSnippetUsesTheDocumentsLineBreak)
{
    // The record has no highlighter name, so it reaches the editor without one having to be set
    // there.
    TSnippetRecord record;
    record.Keyword = QStringLiteral("blk");
    record.Snippet = QStringList { QStringLiteral("begin"), QStringLiteral("end") };
    FOptions.SnippetList() = { record };
    FOptions.AssignTo(&FEditor);
    FEditor.SetText(QStringLiteral("x"));
    // The character position counts from 1 and the line from 0, so this is just behind the "x".
    FEditor.SetTextPosition({ 2, 0 });
    FEditor.ReplaceSelectionWithSnippet(FEditor.CompletionProposal()->Snippets()->Items().Items(0));
    // Two lines show that the break put between the snippet's lines is one the document
    // recognises: none is lost and none is doubled.
    EXPECT_EQ(FEditor.Lines()->Count(), 2);
    EXPECT_EQ(FEditor.Lines()->Strings(0), u"xbegin");
    // Trimmed because the second line may be indented, which does not matter here.
    EXPECT_EQ(FEditor.Lines()->Strings(1).trimmed(), u"end");
}

TEST_F(AssignToTest, SearchOptionsMapAndNearOperator)
{
    TInkorySearch* search = FEditor.Search();
    FOptions.SetShowSearchMap(true);
    // Here 0 is the left side, and the 1 at the end of the test is the right. The result position
    // of 2 stands for the top.
    FOptions.SetSearchMapAlign(0);
    FOptions.SetSearchResultPosition(2);
    FOptions.SetSearchBeepIfSearchStringNotFound(false);
    FOptions.SetSearchEntireScope(true);
    FOptions.SetSearchHighlightResult(false);
    FOptions.SetSearchIgnoreComments(true);
    FOptions.SetSearchSearchOnTyping(false);
    FOptions.SetSearchShowSearchMatchNotFound(false);
    FOptions.SetSearchShowSearchStringNotFound(true);
    FOptions.SetSearchWrapAround(true);
    FOptions.SetSearchNearOperatorEnabled(true);
    FOptions.SetSearchNearOperatorMinimumDistance(5); // stored as given, even above the maximum
    FOptions.SetSearchNearOperatorMaximumDistance(2);
    FOptions.AssignTo(&FEditor);

    EXPECT_TRUE(search->Map()->Visible());
    EXPECT_EQ(search->Map()->Align(), saLeft);
    EXPECT_EQ(search->ResultPosition(), rpTop);
    const TInkorySearchOptions options = search->Options();
    EXPECT_FALSE(options.Contains(soBeepIfStringNotFound));
    EXPECT_TRUE(options.Contains(soEntireScope));
    EXPECT_FALSE(options.Contains(soHighlightResults));
    EXPECT_TRUE(options.Contains(soIgnoreComments));
    EXPECT_FALSE(options.Contains(soSearchOnTyping));
    EXPECT_FALSE(options.Contains(soShowSearchMatchNotFound));
    EXPECT_TRUE(options.Contains(soShowSearchStringNotFound));
    EXPECT_TRUE(options.Contains(soWrapAround));
    EXPECT_TRUE(search->NearOperator()->Enabled);
    EXPECT_EQ(search->NearOperator()->MinDistance, 5);
    EXPECT_EQ(search->NearOperator()->MaxDistance, 2);

    // The options decide what a search finds.
    FEditor.SetText(QStringLiteral("Alpha alpha alphabet"));
    // With both options off, "alpha" is found in all three words. Matching case drops "Alpha" and
    // leaves 2; whole words only drops "alphabet" and also leaves 2.
    for (const auto& [caseSensitive, wholeWords, hits] :
        { std::tuple { false, false, 3 }, std::tuple { true, false, 2 }, std::tuple { false, true, 2 } }) {
        FOptions.SetSearchCaseSensitive(caseSensitive);
        FOptions.SetSearchWholeWordsOnly(wholeWords);
        FOptions.AssignTo(&FEditor);
        // The text is set again on each pass, after assigning, so that the hits are those found
        // under the new options.
        search->SetSearchText(QStringLiteral("alpha"));
        EXPECT_EQ(int(search->Items.size()), hits) << caseSensitive << wholeWords;
    }
    // Unlike the minimap, a search map that is shown is hidden again when its option is off.
    FOptions.SetShowSearchMap(false);
    FOptions.SetSearchMapAlign(1);
    FOptions.AssignTo(&FEditor);
    EXPECT_FALSE(search->Map()->Visible());
    EXPECT_EQ(search->Map()->Align(), saRight);
}

TEST_F(AssignToTest, StatusBarAndPanelFonts)
{
    QStatusBar bar;
    QWidget panel;
    // The scale function stays empty; the other two supply the font name and size, which are used
    // as long as the system font options are on.
    SetOptionsSkin({ {}, [] { return QStringLiteral("Skin Font"); }, [] { return 11; } });
    FOptions.SetStatusBarShowSizeGrip(true);
    // The cast hides that this is a status bar, but its settings have to reach it all the same.
    // Further down it is passed under its own type.
    FOptions.AssignTo(static_cast<QWidget*>(&bar));
    FOptions.AssignTo(&panel);
    EXPECT_EQ(bar.font().family(), u"Skin Font");
    EXPECT_EQ(bar.font().pointSize(), 11);
    EXPECT_TRUE(bar.isSizeGripEnabled());
    EXPECT_EQ(panel.font().family(), u"Skin Font");

    // With both system font options off, the stored font wins over the skin's. The name was not
    // set here, so "Segoe UI" is the stored default, while 13 is the size set below.
    FOptions.SetStatusBarUseSystemFont(false);
    FOptions.SetStatusBarUseSystemFontSize(false);
    FOptions.SetStatusBarFontSize(13);
    FOptions.AssignTo(&bar);
    EXPECT_EQ(bar.font().family(), u"Segoe UI");
    EXPECT_EQ(bar.font().pointSize(), 13);
    // The skin functions outlast the test, so they are taken out again.
    SetOptionsSkin({});

    TPersistent other;
    // A target of a kind that AssignTo does not handle is refused with an exception rather than
    // silently left unchanged.
    EXPECT_THROW(FOptions.AssignTo(&other), EConvertError);
}
