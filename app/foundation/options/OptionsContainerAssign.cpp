// Copying the options into the widgets that show them.
#include "app/foundation/options/OptionsContainer.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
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
#include "inkory/core/options/InkoryFonts.h"
#include "platform/runtime/Color.h"

#include <QApplication>
#include <QScreen>
#include <QStatusBar>

namespace {

// The function-local static is built on first use, so SetOptionsSkin works even when called before
// main. The helpers below read it again on each call, so a skin installed later counts from the
// next AssignTo, but widgets already set up keep what they were given.
TOptionsSkin& Skin()
{
    static TOptionsSkin skin;
    return skin;
}

// An installed Scale function wins. Otherwise the primary screen's logical density is divided by
// 96, so 144 dots per inch gives 1.5. With no screen at all the result is 1.0, which leaves sizes
// as stored.
double SkinScale()
{
    if (Skin().Scale)
        return Skin().Scale();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

// Each of the three skin functions is tested separately, so a skin that sets only Scale still gets
// the application's font name and size.
QString SkinFontName()
{
    return Skin().FontName ? Skin().FontName() : QApplication::font().family();
}

int SkinFontSize()
{
    if (Skin().FontSize)
        return Skin().FontSize();
    // QFont::pointSize returns -1 when the font was specified in pixels, so a size that is not
    // positive is replaced by 9 points.
    const QFont font = QApplication::font();
    return font.pointSize() > 0 ? font.pointSize() : 9;
}

// Text that can't be parsed gives ADefault, whatever the parser may have left in the variable.
// Callers that pass no default get clNone for unreadable text.
TColor ColorFromText(const QString& AText, TColor ADefault = clNone)
{
    TColor color = ADefault;
    return TryStringToColor(AText, color) ? color : ADefault;
}

// Turns a stored number into an enumeration value. ALast is the highest value accepted; a negative
// or larger number, as a hand-edited settings file may hold, becomes the value numbered 0 instead
// of an invalid enumerator. If an enumeration gains a value at its end, the ALast at the call must
// move with it, or the new choice falls back to 0.
template <typename E> E Ordinal(int AValue, E ALast)
{
    return static_cast<E>(AValue < 0 || AValue > static_cast<int>(ALast) ? 0 : AValue);
}

} // namespace

// Replaces all three functions at once. A member left empty in ASkin goes back to its fallback and
// does not keep the function installed before.
void SetOptionsSkin(TOptionsSkin ASkin)
{
    Skin() = std::move(ASkin);
}

void TOptionsContainer::AssignTo(TPersistent* ADest)
{
    TPersistent::AssignTo(ADest); // no option object takes the container's options
}

// Chooses by the widget's run-time class, so a caller holding only a QWidget pointer still gets
// the full editor or status bar treatment. The cast pointers have the more specific static type,
// which selects the other overloads and prevents recursion. Null fails every test and nothing
// happens. A plain panel shares the status bar's font settings.
void TOptionsContainer::AssignTo(QWidget* ADest)
{
    if (auto* editor = qobject_cast<TCustomInkory*>(ADest))
        AssignTo(editor);
    else if (auto* statusBar = qobject_cast<QStatusBar*>(ADest))
        AssignTo(statusBar);
    else if (ADest)
        AssignFontTo(ADest, FStatusBarUseSystemFont ? SkinFontName() : FStatusBarFontName,
            FStatusBarUseSystemFontSize ? SkinFontSize() : FStatusBarFontSize);
}

// ADest must not be null here, unlike in the QWidget overload. The two system switches are
// independent: the name can come from the skin while the size comes from the settings.
void TOptionsContainer::AssignTo(QStatusBar* ADest)
{
    AssignFontTo(ADest, FStatusBarUseSystemFont ? SkinFontName() : FStatusBarFontName,
        FStatusBarUseSystemFontSize ? SkinFontSize() : FStatusBarFontSize);
    ADest->setSizeGripEnabled(FStatusBarShowSizeGrip);
}

void TOptionsContainer::AssignFontTo(QWidget* ADest, const QString& AFontName, int AFontSize)
{
    // Starting from the widget's current font keeps its weight, italics and other attributes; only
    // the family and possibly the size change.
    QFont font = ADest->font();
    font.setFamily(AFontName);
    // QFont accepts only point sizes above zero, so a size of 0, as it is before the settings are
    // read, leaves the widget's present size alone.
    if (AFontSize > 0)
        font.setPointSize(AFontSize);
    ADest->setFont(font);
}

// Pushes the settings into the editor group by group. Option sets are read from the control,
// changed flag by flag and written back once, so flags not named here keep the control's own
// value. Folding, highlight-line rules and snippets depend on the highlighter the control has at
// the time of the call, so it should be set beforehand. ADest must not be null.
void TOptionsContainer::AssignTo(TCustomInkory* ADest)
{
    // Control options and border.
    TInkoryOptions options = ADest->Options();
    options.Set(eoShowNullCharacters, FShowNullCharacters);
    options.Set(eoShowNonBreakingSpaceAsSpace, FShowNonBreakingSpaceAsSpace);
    options.Set(eoShowControlCharacters, FShowControlCharacters);
    options.Set(eoShowZeroWidthSpaces, FShowZeroWidthSpaceCharacters);
    options.Set(eoAddHTMLCodeToClipboard, FAddHTMLCodeToClipboard);
    options.Set(eoShowLineNumbersInHTMLExport, FHTMLExportShowLineNumbers);
    options.Set(eoAutoIndent, FAutoIndent);
    options.Set(eoDragDropEditing, FDragDropEditing);
    options.Set(eoDropFiles, FDropFiles);
    options.Set(eoTrimTrailingSpaces, FTrimTrailingSpaces);
    options.Set(eoTrailingLineBreak, FTrailingLineBreak);
    // Both flags are the inverse of the setting: themes may bring their own font names and sizes
    // only while the shared fonts are off. The block at the end of this method handles the other
    // case, so the two must stay in step.
    options.Set(eoLoadFontNames, !FUseSameFontSettingsForAllColorThemes);
    options.Set(eoLoadFontSizes, !FUseSameFontSettingsForAllColorThemes);
    if (ADest->SpellCheck())
        options.Set(eoSpellCheck, FSpellCheckActive);
    ADest->SetOptions(options);
    ADest->setLineWidth(FEditorBorderWidth);
    ADest->SetBorderStyle(FHighlightActiveTabFiles ? bsNone : bsSingle);

    // Caret.
    TInkoryCaret* caret = ADest->Caret();
    caret->SetVisible(FShowCaret);
    caret->SetOption(coRightMouseClickMove, FRightMouseClickMovesCaret);
    caret->NonBlinking()->SetActive(FShowNonblinkingCaret);
    // Here unreadable colour text falls back to black on the background and white on the
    // foreground, not to clNone, so the two caret colours still contrast.
    ADest->Colors()->SetCaretNonBlinkingBackground(ColorFromText(FNonblinkingCaretBackgroundColor, clBlack));
    ADest->Colors()->SetCaretNonBlinkingForeground(ColorFromText(FNonblinkingCaretForegroundColor, clWhite));
    caret->Styles()->SetInsert(Ordinal(FInsertCaret, csBlock));
    caret->Styles()->SetOverwrite(Ordinal(FOverwriteCaret, csBlock));
    caret->MultiEdit()->SetActive(FMultipleCaretsActive);
    TInkoryCaretMultiEditOptions multiEdit = caret->MultiEdit()->Options();
    multiEdit.Set(meoShowActiveLine, FMultipleCaretsShowActiveLine);
    multiEdit.Set(meoShowGhost, FMultipleCaretsShowGhost);
    caret->MultiEdit()->SetOptions(multiEdit);

    // Folding.
    TInkoryCodeFolding* folding = ADest->CodeFolding();
    // May be null, for an editor without a highlighter; the uses below test for that.
    TInkoryHighlighter* highlighter = ADest->Highlighter();
    if (highlighter)
        highlighter->BythonPreprocessor = FShowCodeFoldingForBython;
    // Python is singled out because its folding has a switch of its own, besides the general one.
    const bool python = highlighter && highlighter->Name() == u"Python";
    bool foldingVisible = false;
    // The first matching case decides: outlining, then active text folding, then the highlighter's
    // own ranges. With text folding active only FShowTextFolding counts, even if FShowCodeFolding
    // is off. Without a highlighter the third case gives false. Python needs both of its switches
    // on, and its range count is not consulted.
    if (folding->Outlining())
        foldingVisible = FShowCodeFolding;
    else if (folding->TextFolding()->Active())
        foldingVisible = FShowTextFolding;
    else if (!python)
        foldingVisible = FShowCodeFolding && highlighter && highlighter->CodeFoldingRangeCount() > 0;
    else
        foldingVisible = FShowCodeFolding && FShowCodeFoldingForBython;
    folding->SetCollapsedRowCharacterCount(FCodeFoldingCollapsedRowCharacterCount);
    folding->SetDelayInterval(FCodeFoldingDelayInterval);
    TInkoryCodeFoldingGuideLines* guides = folding->GuideLines();
    guides->SetHighlightStyle(Ordinal(FFoldingGuideLineHighlightStyle, lsSolid));
    guides->SetPadding(FFoldingGuideLinesPadding);
    TInkoryCodeFoldingGuideLineOptions guideOptions = guides->Options();
    guideOptions.Set(cfgHighlightIndentGuides, FFoldingHighlightIndentGuides);
    guideOptions.Set(cgfHideInActiveRow, FFoldingHideGuideLinesInActiveRow);
    // The setting has three states: 0 skips the call, 1 clears the flag and 2 sets it.
    if (FFoldingGuideLineHideAtFirstColumn > 0) // 0 leaves the control's own choice
        guideOptions.Set(cfgHideAtFirstColumn, FFoldingGuideLineHideAtFirstColumn == 2);
    guides->SetOptions(guideOptions);
    guides->SetStyle(Ordinal(FFoldingGuideLineStyle, lsSolid));
    guides->SetVisible(FShowIndentGuides);
    folding->Hint()->Indicator()->SetVisible(FShowCollapsedCodeHint);
    folding->Hint()->SetRowCount(FCodeFoldingHintRowCount);
    folding->SetMarkStyle(Ordinal(FCodeFoldingMarkStyle, msTriangle));
    TInkoryCodeFoldingOptions foldingOptions = folding->Options();
    foldingOptions.Set(cfoExpandByHintClick, FExpandByHintClick);
    foldingOptions.Set(cfoFoldMultilineComments, FFoldMultilineComments);
    foldingOptions.Set(cfoHighlightMatchingPair, FHighlightMatchingPair);
    foldingOptions.Set(cfoShowCollapseMarkAtTheEnd, FShowCollapseMarkAtTheEnd);
    foldingOptions.Set(cfoShowCollapsedLine, FShowCollapsedLine);
    foldingOptions.Set(cfoShowTreeLine, FShowTreeLine);
    folding->SetOptions(foldingOptions);
    folding->TextFolding()->SetOutlineCharacter(FTextFoldingOutlineCharacter);
    folding->TextFolding()->SetOutlinedBySpacesAndTabs(FTextFoldingOutlinedBySpacesAndTabs);
    // Applies the choice made at the top of this section, which depends on the folding mode and
    // the highlighter and not on a single setting.
    folding->SetVisible(foldingVisible);

    // Files.
    ADest->SetFileMinShowProgressSize(qint64(FFileMinimumShowProgressSize));
    ADest->SetFileMaxReadBufferSize(FFileMaximumReadBufferSize);

    // Snippets are filtered by the highlighter present now, just as the highlight-line rules below
    // are.
    AssignCompletionProposalTo(ADest);

    // Highlight lines (the collection has no update bracket: it repaints nothing itself).
    TInkoryHighlightLine* highlightLine = ADest->HighlightLine();
    TInkoryHighlightLineItems* items = highlightLine->Items();
    // Removes the items added by an earlier call, so repeated calls don't pile up duplicates,
    // while imported items stay. Counting down matters: deleting item i shifts only the items
    // after it, which have already been visited.
    for (int i = items->Count() - 1; i >= 0; --i)
        if (!items->Items(i)->Imported)
            items->Delete(i);
    // Imported items alone are enough to turn this on. The test looks at the whole rule list, so
    // it is also on when rules exist but none fits the current highlighter.
    highlightLine->SetActive(items->Count() > 0 || !FHighlightLineList.empty());
    if (highlightLine->Active()) {
        const QString highlighterName = highlighter ? highlighter->Name() : QString();
        for (const THighlightLineRecord& rule : FHighlightLineList) {
            // A rule without a highlighter name applies to every editor. A named rule needs an
            // exact, case-sensitive match, so an editor without a highlighter gets only the
            // unnamed rules.
            if (!rule.HighlighterName.isEmpty() && rule.HighlighterName != highlighterName)
                continue;
            TInkoryHighlightLineItem* item = items->Add();
            item->SetPattern(rule.Pattern);
            item->SetBackground(ColorFromText(rule.Background));
            item->SetForeground(ColorFromText(rule.Foreground));
            item->SetOption(hlIgnoreCase, rule.IgnoreCase);
        }
    }

    // Left margin; sizes are scaled once the control sits in a window.
    const double scale = ADest->parentWidget() ? SkinScale() : 1.0;
    // Adding 0.5 before the cast rounds to the nearest pixel instead of cutting off: a width of 55
    // at scale 1.25 is 68.75 and becomes 69. This holds for sizes of zero and up.
    auto scaled = [scale](int AValue) { return int(AValue * scale + 0.5); };
    TInkoryLeftMargin* margin = ADest->LeftMargin();
    margin->SetVisible(FLeftMarginVisible);
    margin->SetAutosize(FLeftMarginAutosize);
    margin->Bookmarks()->SetVisible(FLeftMarginShowBookmarks);
    margin->MarksPanel()->SetVisible(FLeftMarginShowBookmarkPanel);
    margin->SetWidth(scaled(FLeftMarginWidth));
    margin->MarksPanel()->SetWidth(scaled(FLeftMarginBookmarkPanelWidth));
    // The minimap's width is set here, ahead of its own section, because it goes through the same
    // scaling as the margin widths.
    ADest->Minimap()->SetWidth(scaled(FMinimapWidth));
    // The shift applies only when active tabs are highlighted, the same setting that removes the
    // border above; at scale 1.5 the 2 pixels become 3.
    margin->LineState()->SetOffset(FHighlightActiveTabFiles ? scaled(2) : 0);
    margin->MarksPanel()->SetOption(bpoShowBookmarkColorsPopup, FLeftMarginShowBookmarkColorsPopup);
    margin->LineState()->SetAlign(Ordinal(FLeftMarginLineStateAlign, lsRight));
    margin->LineState()->SetShowOnlyModified(FLeftMarginLineStateShowOnlyModified);
    margin->LineState()->SetVisible(FLeftMarginShowLineState);
    TInkoryLeftMarginLineNumbers* lineNumbers = margin->LineNumbers();
    lineNumbers->SetVisible(FLineNumbersEnabled);
    TInkoryLeftMarginLineNumberOptions numberOptions = lineNumbers->Options();
    numberOptions.Set(lnoIntens, FLeftMarginLineNumbersShowInTens);
    numberOptions.Set(lnoLeadingZeros, FLeftMarginLineNumbersShowLeadingZeros);
    numberOptions.Set(lnoAfterLastLine, FLeftMarginLineNumbersShowAfterLastLine);
    lineNumbers->SetOptions(numberOptions);
    lineNumbers->SetStartFrom(FLeftMarginLineNumbersStartFrom);
    ADest->Colors()->SetBookmarkLineBackground(ColorFromText(FLeftMarginBookmarkLineColor));

    // Matching pairs.
    TInkoryMatchingPairs* pairs = ADest->MatchingPairs();
    pairs->SetActive(FMatchingPairActive);
    pairs->SetAutoComplete(FMatchingPairAutoComplete);
    pairs->SetOption(mpoHighlightAfterToken, FMatchingPairHighlightAfterToken);
    pairs->SetOption(mpoHighlightUnmatched, FMatchingPairHighlightUnmatched);
    // Underlining is the alternative to highlighting, so the flag is the inverse of the setting.
    pairs->SetOption(mpoUnderline, !FMatchingPairHighlight);

    // Minimap; this never hides one that is shown.
    TInkoryMinimap* minimap = ADest->Minimap();
    TInkoryMinimapOptions minimapOptions = minimap->Options();
    minimapOptions.Set(moMinimapDragsScrollBar, FMinimapDragsScrollbar);
    minimapOptions.Set(moShowBookmarks, FMinimapShowBookmarks);
    minimapOptions.Set(moShowSearchResults, FMinimapShowSearchResults);
    minimapOptions.Set(moShowSelection, FMinimapShowSelection);
    minimap->SetOptions(minimapOptions);
    minimap->Indicator()->SetOption(ioShowBorder, FMinimapShowBorder);
    minimap->Indicator()->SetOption(ioUseBlending, FMinimapUseBlending);
    minimap->Indicator()->SetOption(ioInvertBlending, FMinimapInvertBlending);
    minimap->Shadow()->SetVisible(FMinimapShowShadow);
    minimap->SetAlign(Ordinal(FMinimapAlign, maRight));
    minimap->SetVisible(minimap->Visible() || FMinimapVisible);

    // Editing.
    ADest->SetLineSpacing(FLineSpacing);
    TInkoryUndoOptions undoOptions = ADest->Undo()->Options();
    undoOptions.Set(uoGroupUndo, FGroupUndo);
    undoOptions.Set(uoUndoAfterSave, FUndoAfterSave);
    ADest->Undo()->SetOptions(undoOptions);
    TInkoryRightMargin* rightMargin = ADest->RightMargin();
    rightMargin->SetVisible(FRightMarginVisible);
    TInkoryRightMarginOptions rightMarginOptions = rightMargin->Options();
    rightMarginOptions.Set(rmoAutoLineBreak, FRightMarginAutoLineBreak);
    rightMarginOptions.Set(rmoMouseMove, FRightMarginMouseMove);
    rightMarginOptions.Set(rmoShowMovingHint, FRightMarginShowMovingHint);
    rightMargin->SetOptions(rightMarginOptions);
    rightMargin->SetPosition(FRightMarginPosition);
    TInkoryRuler* ruler = ADest->Ruler();
    ruler->SetVisible(FRulerVisible);
    TInkoryRulerOptions rulerOptions = ruler->Options();
    rulerOptions.Set(roShowGuideLine, FRulerShowGuideLine);
    rulerOptions.Set(roShowSelection, FRulerShowSelection);
    ruler->SetOptions(rulerOptions);
    ruler->SetHeight(FRulerHeight);

    // Scrolling.
    TInkoryScroll* scroll = ADest->Scroll();
    TInkoryScrollOptions scrollOptions = scroll->Options();
    scrollOptions.Set(soAutoDisableScrollButtons, FScrollAutoDisableScrollButtons);
    scrollOptions.Set(soHalfPage, FScrollHalfPage);
    scrollOptions.Set(soHintFollows, FScrollHintFollows);
    scrollOptions.Set(soPastEndOfFileMarker, FScrollPastEndOfFile);
    scrollOptions.Set(soPastEndOfLine, FScrollPastEndOfLineMarker);
    scrollOptions.Set(soShowVerticalScrollHint, FScrollShowHint);
    scroll->SetOptions(scrollOptions);
    // The control takes a single value for both bars, so the two independent switches are
    // combined; with both off it gets ssNone.
    if (FScrollShowHorizontalScrollBar && FScrollShowVerticalScrollBar)
        scroll->SetBars(ssBoth);
    else if (FScrollShowHorizontalScrollBar)
        scroll->SetBars(ssHorizontal);
    else if (FScrollShowVerticalScrollBar)
        scroll->SetBars(ssVertical);
    else
        scroll->SetBars(ssNone);
    scroll->Shadow()->SetVisible(FScrollShowShadow);

    AssignSearchTo(ADest);

    // Selection.
    TInkorySelection* selection = ADest->Selection();
    selection->SetVisible(FSelectionVisible);
    TInkorySelectionOptions selectionOptions = selection->Options();
    selectionOptions.Set(soALTSetsColumnMode, FALTSetsColumnMode);
    selectionOptions.Set(soAutoCopyToClipboard, FSelectionAutoCopyToClipboard);
    selectionOptions.Set(soExpandRealNumbers, FSelectionExpandRealNumbers);
    selectionOptions.Set(soExpandPrefix, FSelectionExpandPrefixCharacters);
    selectionOptions.Set(soHighlightSimilarTerms, FHighlightSimilarTerms);
    selectionOptions.Set(soTermsCaseSensitive, FSelectionTermsCaseSensitive);
    selectionOptions.Set(soTripleClickRowSelect, FTripleClickRowSelect);
    selection->SetOptions(selectionOptions);
    selection->SetPrefixCharacters(FSelectionPrefixCharacters);
    // The mode is written on each call, so assigning the options again resets a mode chosen in the
    // editor meanwhile to the stored one.
    selection->SetMode(FSelectionModeEnabled ? smColumn : smNormal);

    // Special characters.
    TInkorySpecialChars* special = ADest->SpecialChars();
    special->SetVisible(FSpecialCharsVisible);
    TInkorySpecialCharsOptions specialOptions = special->Options();
    specialOptions.Set(scoTextColor, FSpecialCharsUseTextColor);
    specialOptions.Set(scoMiddleColor, FSpecialCharsUseMiddleColor);
    special->SetOptions(specialOptions);
    // The general colour falls back to black, whereas the line-break and selection colours below
    // fall back to clNone when their text can't be read.
    special->SetColor(ColorFromText(FSpecialCharsColor, clBlack));
    special->SetStyle(Ordinal(FSpecialCharsStyle, scsSolid));
    special->LineBreak()->SetVisible(FSpecialCharsLineBreakVisible);
    special->LineBreak()->SetColor(ColorFromText(FSpecialCharsLineBreakColor));
    special->LineBreak()->SetStyle(Ordinal(FSpecialCharsLineBreakStyle, eolPilcrow));
    special->Selection()->SetVisible(FSpecialCharsSelectionVisible);
    special->Selection()->SetColor(ColorFromText(FSpecialCharsSelectionColor));

    // Sync edit, tabs and word wrap.
    TInkorySyncEdit* syncEdit = ADest->SyncEdit();
    syncEdit->SetActive(FSyncEditActive);
    syncEdit->SetOption(seCaseSensitive, FSyncEditCaseSensitive);
    syncEdit->Activator()->SetVisible(FSyncEditShowActivateIcon);
    TInkoryTabs* tabs = ADest->Tabs();
    TInkoryTabOptions tabOptions = tabs->Options();
    tabOptions.Set(toSelectedBlockIndent, FSelectedBlockIndent);
    tabOptions.Set(toTabsToSpaces, FTabsToSpaces);
    tabOptions.Set(toColumns, FTabsColumns);
    tabOptions.Set(toPreviousLineIndent, FTabsPreviousLineIndent);
    tabs->SetOptions(tabOptions);
    tabs->SetWidth(FTabWidth);
    ADest->WordWrap()->SetActive(FWordWrapActive);
    ADest->WordWrap()->SetWidth(Ordinal(FWordWrapWidth, wwwRightMargin));

    // Fonts, when every colour theme uses the same ones.
    if (FUseSameFontSettingsForAllColorThemes) {
        TInkoryFonts* fonts = ADest->Fonts();
        // The table holds pointers to the container's name fields, which avoids copying strings;
        // they stay valid because the fields outlive the loop. A further font needs just one more
        // row.
        const std::pair<TFont*, std::pair<const QString*, int>> assignments[] = {
            { fonts->CodeFoldingHint(), { &FCodeFoldingHintFontName, FCodeFoldingHintFontSize } },
            { fonts->CompletionProposal(), { &FCompletionProposalFontName, FCompletionProposalFontSize } },
            { fonts->LineNumbers(), { &FLineNumbersFontName, FLineNumbersFontSize } },
            { fonts->Minimap(), { &FMinimapFontName, FMinimapFontSize } },
            { fonts->Ruler(), { &FRulerFontName, FRulerFontSize } },
            { fonts->Text(), { &FTextFontName, FTextFontSize } },
        };
        for (const auto& [font, setting] : assignments) {
            font->SetName(*setting.first);
            font->SetSize(setting.second);
        }
    }
}
