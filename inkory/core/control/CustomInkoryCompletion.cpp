// The completion list as the control opens, feeds and frees it, and snippets: expanded
// after a space or line break, by their own shortcut, or chosen from the list.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/completion/InkoryCompletionProposal.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/InkoryCompletionProposalPopupWindow.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/util/InkoryTexts.h"
#include "inkory/core/util/InkoryTimer.h"
#include "inkory/core/util/InkoryUtils.h"

#include <QScopeGuard>
#include <QSet>

#include <bitset>

namespace {

// Skips duplicates (same trimmed keyword and description) without a scan per item.
class TItemAdder {
public:
    // Seeding from the items already in the vector makes duplicates visible across sources: each
    // Add...ToItems method builds its own adder over the same list, so it also sees what the
    // execute handler and the earlier sources put there. The vector is held by reference and must
    // outlive the adder.
    explicit TItemAdder(std::vector<TInkoryCompletionProposalItem>& AItems)
        : FItems(AItems)
    {
        for (const auto& item : AItems)
            FSeen.insert(Key(item.Keyword, item.Description));
    }
    void Add(const QString& AKeyword, const QString& ADescription, int ASnippetIndex)
    {
        // The first entry with a given key stays and later ones are dropped, so the order in which
        // the sources run decides which one is kept. Trimming applies to the key alone; the item
        // stores its text as given.
        if (!FSeen.contains(Key(AKeyword, ADescription))) {
            FSeen.insert(Key(AKeyword, ADescription));
            FItems.push_back({ AKeyword, ADescription, ASnippetIndex });
        }
    }

private:
    static QString Key(const QString& AKeyword, const QString& ADescription)
    {
        // The zero character keeps the two parts apart: without it "ab" with "c" and "a" with "bc"
        // would share a key. As the description counts too, "begin" found in the text and "begin"
        // as a keyword are two entries while descriptions are shown, but one when both
        // descriptions are empty.
        return TextTrim(AKeyword) + QChar(0) + TextTrim(ADescription);
    }
    std::vector<TInkoryCompletionProposalItem>& FItems;
    QSet<QString> FSeen;
};

bool IsASCIILetter(QChar AChar)
{
    return (AChar >= u'a' && AChar <= u'z') || (AChar >= u'A' && AChar <= u'Z');
}

bool StartsWord(QChar AChar)
{
    return IsASCIILetter(AChar) || AChar == u'_';
}

// Digits may continue a word but not start one, so "x1 = 9ab" yields "x1" and "ab".
bool ExtendsWord(QChar AChar)
{
    return StartsWord(AChar) || (AChar >= u'0' && AChar <= u'9');
}

} // namespace

void TCustomInkory::SetCompletionProposal(TInkoryCompletionProposal* AValue)
{
    // The control keeps its own proposal object and assigns the settings to it; the caller's
    // pointer is not adopted.
    FCompletionProposal->Assign(AValue);
}

// Opening and freeing

void TCustomInkory::ShowCompletionProposal(bool ATriggered)
{
    const QPoint point = viewport()->mapToGlobal(ViewPositionToPixels(FViewPosition)) + QPoint(0, LineHeight());
    // A list that is still showing is cancelled here, with its event, before the new one is made.
    FreeCompletionProposalPopup();
    FCompletionProposalPopupWindow = std::make_unique<TInkoryCompletionProposalPopupWindow>(this);
    // The raw pointer is kept to tell, after the handler has run, whether this window is still the
    // current one.
    TInkoryCompletionProposalPopupWindow* popup = FCompletionProposalPopupWindow.get();
    popup->Assign(FCompletionProposal.get());

    TCompletionProposalParams params;
    TInkoryCompletionProposalSnippets* snippets = FCompletionProposal->Snippets();
    params.Options.Triggered = ATriggered;
    params.Options.ParseItemsFromText = true;
    params.Options.AddHighlighterKeywords = true;
    params.Options.AddSnippets = snippets->Active;
    params.Options.ShowDescription = snippets->Active && snippets->Items().Count() > 0;
    params.Options.SortByKeyword = true;
    // The handler writes straight into the window's own vector. Its items therefore come first,
    // and the sources below skip what it has already added.
    params.Items = &popup->Items();
    params.Items->clear();
    params.LastWord = GetLastWordBeforeCaret();
    const QChar previous = PreviousCharAtCursor();
    params.PreviousCharAtCursor = previous.isNull() ? QString() : QString(previous);
    if (FEvents.OnCompletionProposalExecute)
        FEvents.OnCompletionProposalExecute(this, params);
    // The handler may free the list, which leaves popup and params.Items dangling. This comparison
    // has to come before any further use of either.
    if (FCompletionProposalPopupWindow.get() != popup)
        return; // the handler closed it
    popup->SetShowDescription(params.Options.ShowDescription);
    popup->SetCodeInsight(params.Options.CodeInsight);
    // Text words and keywords need both the handler's consent in params and the control's own
    // option. Snippets depend on params alone, which started out as snippets->Active and which the
    // handler may change.
    const TInkoryCompletionProposalOptions options = FCompletionProposal->Options;
    if (params.Options.ParseItemsFromText && options.Contains(cpoParseItemsFromText))
        AddTextWordsToItems(popup->Items(), params.Options.ShowDescription);
    if (params.Options.AddHighlighterKeywords && options.Contains(cpoAddHighlighterKeywords))
        AddKeywordsToItems(popup->Items(), params.Options.ShowDescription);
    if (params.Options.AddSnippets)
        AddSnippetsToItems(popup->Items(), params.Options.ShowDescription);
    // The position is remembered so that RepositionCompletionProposalPopup can keep the list at
    // the place where it was opened, even if the caret has moved since.
    FPosition.CompletionProposal = FViewPosition;
    // With nothing to offer, the window goes before Execute is reached and Visible is not set.
    if (popup->Items().empty()) {
        FreeCompletionProposalPopup();
        return;
    }
    FCompletionProposal->Visible = true;
    popup->Execute(popup->GetCurrentInput(), point, params.Options);
}

void TCustomInkory::FreeCompletionProposalPopup()
{
    if (!FCompletionProposalPopupWindow)
        return;
    // Moving the pointer out first means that FCompletionProposalPopupWindow is already null while
    // the window is destroyed and while the event runs. A handler that calls back in finds no
    // list, and may open a new one without this method destroying it.
    std::unique_ptr<TInkoryCompletionProposalPopupWindow> popup = std::move(FCompletionProposalPopupWindow);
    // Visibility must be read before the reset, since the window is gone when the event is
    // decided.
    const bool shown = popup->isVisible();
    popup.reset();
    FCompletionProposal->Visible = false;
    // A list still open when it goes was not used: that is a cancel too.
    if (shown && !FDestroying && FEvents.OnCompletionProposalCanceled)
        FEvents.OnCompletionProposalCanceled(this);
}

// This only hides the window; the object lives on until CompletionKeyDown or
// ShowCompletionProposal frees it. As it is hidden by then, FreeCompletionProposalPopup does not
// report the same cancel twice.
void TCustomInkory::CancelCompletionProposal()
{
    if (!FCompletionProposalPopupWindow || !FCompletionProposalPopupWindow->isVisible())
        return;
    FCompletionProposalPopupWindow->hide();
    if (FEvents.OnCompletionProposalCanceled)
        FEvents.OnCompletionProposalCanceled(this);
}

void TCustomInkory::RepositionCompletionProposalPopup()
{
    if (FCompletionProposalPopupWindow)
        FCompletionProposalPopupWindow->move(
            viewport()->mapToGlobal(ViewPositionToPixels(FPosition.CompletionProposal)) + QPoint(0, LineHeight()));
}

void TCustomInkory::CompletionTimerTick()
{
    // Stopping the timer first makes each start good for one opening only.
    FCompletionProposalTimer->stop();
    ShowCompletionProposal(true);
}

bool TCustomInkory::CompletionKeyDown(std::uint16_t& AKey, TShiftState AShift)
{
    // A list that was merely hidden is cleared away here; otherwise the test below would take it
    // for an open one and block both the shortcut and the automatic opening.
    if (FCompletionProposalPopupWindow && !FCompletionProposalPopupWindow->isVisible())
        FreeCompletionProposalPopup();
    if (ReadOnly() || !FCompletionProposal->Active || FCompletionProposalPopupWindow || AKey == 0)
        return false;
    const TShortCut shortCut = ShortCut(AKey, AShift);
    const bool autoInvoke = FCompletionProposal->Options.Contains(cpoAutoInvoke);
    std::uint16_t shortCutKey = 0;
    TShiftState shortCutShift;
    ShortCutToKey(FCompletionProposal->ShortCut, shortCutKey, shortCutShift);
    const bool letter = AKey >= 'A' && AKey <= 'Z';
    // Auto-invoke opens the list on A to Z, with or without Shift. Ctrl and Alt combinations are
    // left out as they are commands rather than typing, and so is the shortcut's own key: with
    // Ctrl+J as the shortcut, a plain J does not open the list.
    if (shortCut == FCompletionProposal->ShortCut
        || (autoInvoke && AKey != shortCutKey && !AShift.Contains(ssAlt) && !AShift.Contains(ssCtrl) && letter)) {
        ShowCompletionProposal(false);
        // With auto-invoke on, the key is left as it is, so that the letter which opened the list
        // is still typed.
        if (!autoInvoke) {
            AKey = 0;
            FState.Flags.Include(sfIgnoreNextChar); // the shortcut types nothing
            return true;
        }
    }
    const TInkoryCompletionProposalSnippetItems& items = FCompletionProposal->Snippets()->Items();
    // A snippet shortcut of 0 counts as not set and is passed over.
    for (int i = 0; i < items.Count(); ++i)
        if (items.Items(i)->ShortCut() != 0 && items.Items(i)->ShortCut() == shortCut)
            InsertSnippet(items.Items(i), TextPosition());
    return false;
}

void TCustomInkory::CompletionCharTyped(QChar AChar)
{
    const TInkoryCompletionProposalTrigger* trigger = FCompletionProposal->Trigger();
    if (!FCompletionProposal->Active || !trigger->Active)
        return;
    // The list opens only after a pause of Interval following a trigger character; typing any
    // character outside Chars before that calls the opening off.
    if (trigger->Chars.contains(AChar)) {
        FCompletionProposalTimer->setInterval(trigger->Interval);
        FCompletionProposalTimer->start();
    } else
        FCompletionProposalTimer->stop();
}

// Item sources

QString TCustomInkory::GetLastWordBeforeCaret()
{
    const TInkoryTextPosition caret = TextPosition();
    if (caret.Line < 0 || caret.Line >= FLines->Count())
        return {};
    const QString& line = FLines->Strings(caret.Line);
    if (caret.Char - 1 > int(line.size()) + 1)
        return {};
    // Char is 1-based, so Char - 2 is the 0-based index just before the caret; the minimum keeps
    // it inside the line when the caret stands past the end. For "foo." with the caret at Char 5
    // it starts at index 3, steps back over the dot if that is a word break, and asks for the word
    // at Char 3. An empty line gives -1 and so an empty result.
    int index = std::min(caret.Char - 2, int(line.size()) - 1); // 0-based, before the caret
    while (index >= 0 && IsWordBreakChar(line.at(index)))
        --index;
    return index < 0 ? QString() : WordAtTextPosition({ index + 1, caret.Line });
}

void TCustomInkory::AddTextWordsToItems(std::vector<TInkoryCompletionProposalItem>& AItems, bool AShowDescription)
{
    TInkorySkipRegions& regions = FHighlighter->CompletionProposalSkipRegions();
    // The two sets are a cheap filter: tokens are compared only at characters that occur in some
    // token. They hold every token character below 256, not just the first, so a hit proves
    // nothing until startsWith confirms it.
    std::bitset<256> openChars;
    std::bitset<256> closeChars;
    for (int i = 0; i < regions.Count(); ++i) {
        for (const QChar c : regions.SkipRegionItems(i)->OpenToken)
            if (c.unicode() < 256)
                openChars.set(c.unicode());
        for (const QChar c : regions.SkipRegionItems(i)->CloseToken)
            if (c.unicode() < 256)
                closeChars.set(c.unicode());
    }
    const QString description = AShowDescription ? InkoryText(itText) : QString();
    TItemAdder adder(AItems);
    auto addWord = [&](const QString& AWord) {
        // One-letter words are not worth offering. The index -1 marks an item that is no snippet.
        if (AWord.size() > 1)
            adder.Add(AWord, description, -1);
    };
    // A stack of the regions entered and not yet closed. It lives outside the line loop, so a
    // block comment begun on one line still hides words on the next. Only the innermost region is
    // tested for its end.
    std::vector<const TInkorySkipRegionItem*> open; // across lines
    for (int lineIndex = 0; lineIndex < FLines->Count(); ++lineIndex) {
        const QString& line = FLines->Strings(lineIndex);
        const int length = int(line.size());
        int wordStart = -1;
        int i = 0;
        while (i < length) {
            const QChar c = line.at(i);
            const bool inSet = c.unicode() < 256;
            // The close test comes before the open test. A token that both opens and closes, such
            // as a quote, would otherwise open a second region instead of ending the first.
            if (!open.empty() && inSet && closeChars.test(c.unicode())) {
                const QString& close = open.back()->CloseToken;
                if (!close.isEmpty() && QStringView(line).mid(i).startsWith(close)) {
                    open.pop_back();
                    i += int(close.size());
                    continue;
                }
            }
            if (inSet && openChars.test(c.unicode())) {
                const TInkorySkipRegionItem* found = nullptr;
                // The first region in list order whose open token matches wins, so the order
                // matters where one token begins with another.
                for (int r = 0; r < regions.Count() && !found; ++r) {
                    const TInkorySkipRegionItem* region = regions.SkipRegionItems(r);
                    if (!region->OpenToken.isEmpty() && QStringView(line).mid(i).startsWith(region->OpenToken))
                        found = region;
                }
                if (found) {
                    if (wordStart >= 0)
                        addWord(line.mid(wordStart, i - wordStart));
                    wordStart = -1;
                    // The rest of the line is skipped and nothing is pushed, because such a
                    // comment ends with its line.
                    if (found->RegionType == ritSingleLineComment) {
                        i = length;
                        continue;
                    }
                    open.push_back(found);
                    i += int(found->OpenToken.size());
                    continue;
                }
            }
            if (open.empty()) {
                if (wordStart < 0 ? StartsWord(c) : ExtendsWord(c)) {
                    if (wordStart < 0)
                        wordStart = i;
                } else {
                    if (wordStart >= 0)
                        addWord(line.mid(wordStart, i - wordStart));
                    wordStart = -1;
                }
            }
            ++i;
        }
        // A word that reaches the end of the line has no following character to finish it, so it
        // is added here.
        if (wordStart >= 0)
            addWord(line.mid(wordStart, length - wordStart));
    }
}

void TCustomInkory::AddKeywordsToItems(std::vector<TInkoryCompletionProposalItem>& AItems, bool AShowDescription)
{
    QStringList keywords;
    FHighlighter->GetKeywords(keywords);
    const QString description = AShowDescription ? InkoryText(itKeyword) : QString();
    TItemAdder adder(AItems);
    // The case setting is applied before the duplicate check, so the keyword is compared in the
    // form in which it will be shown.
    for (const QString& keyword : std::as_const(keywords))
        if (keyword.size() > 1 && StartsWord(keyword.at(0)))
            adder.Add(CompletionProposalKeywordCase(keyword, FCompletionProposal->KeywordCase), description, -1);
}

void TCustomInkory::AddSnippetsToItems(std::vector<TInkoryCompletionProposalItem>& AItems, bool AShowDescription)
{
    const TInkoryCompletionProposalSnippetItems& items = FCompletionProposal->Snippets()->Items();
    TItemAdder adder(AItems);
    for (int i = 0; i < items.Count(); ++i) {
        const TInkoryCompletionProposalSnippetItem* item = items.Items(i);
        QString description;
        if (AShowDescription)
            description = item->Description().isEmpty() ? InkoryText(itSnippet) : item->Description();
        // The index is the snippet's place in Snippets()->Items(), which ties the list entry to
        // its snippet. It holds only while that collection keeps its order.
        adder.Add(item->Keyword(), description, i);
    }
}

// Snippets

bool TCustomInkory::ExecuteSnippetAtPosition(std::uint8_t AExecuteWith, const TInkoryTextPosition& ATextPosition)
{
    const TInkoryCompletionProposalSnippetItems& items = FCompletionProposal->Snippets()->Items();
    if (items.Count() == 0 || ATextPosition.Char < 2)
        return false;
    // The keyword ends just left of the given position, so the lookup moves back one character;
    // the test for Char < 2 above ensures there is one.
    const TInkoryTextPosition position { ATextPosition.Char - 1, ATextPosition.Line };
    QString word = TextTrim(WordAtTextPosition(position));
    // Where no word is found, the single character there is tried, so that a snippet can have a
    // sign as its keyword.
    if (word.isEmpty() && position.Line < FLines->Count() && position.Char <= FLines->StringLength(position.Line))
        word = FLines->Strings(position.Line).at(position.Char - 1);
    if (word.isEmpty())
        return false;
    for (int i = 0; i < items.Count(); ++i) {
        const TInkoryCompletionProposalSnippetItem* item = items.Items(i);
        // The match is exact, including case, and on the whole word; the first fitting snippet is
        // used. The shifted position is passed on so that InsertSnippet replaces the keyword
        // itself.
        if (item->ExecuteWith() == AExecuteWith && TextTrim(item->Keyword()) == word) {
            InsertSnippet(item, position);
            return true;
        }
    }
    return false;
}

void TCustomInkory::InsertSnippet(
    const TInkoryCompletionProposalSnippetItem* AItem, const TInkoryTextPosition& ATextPosition)
{
    if (!AItem)
        return;
    BeginUpdate();
    BeginUndoBlock();
    // Selecting the keyword and inserting the snippet share one undo block, and the guard closes
    // it on every way out, in the reverse of the opening order.
    auto closing = qScopeGuard([this] {
        EndUndoBlock();
        EndUpdate();
    });
    WordAtTextPosition(ATextPosition, true);
    // If the word lookup left nothing selected, the one character at the position is selected
    // instead. This is the counterpart of the single-character keyword in
    // ExecuteSnippetAtPosition.
    if (!SelectionAvailable() && ATextPosition.Line < FLines->Count()
        && ATextPosition.Char <= FLines->StringLength(ATextPosition.Line))
        SetTextPositionAndSelection({ ATextPosition.Char + 1, ATextPosition.Line }, ATextPosition,
            { ATextPosition.Char + 1, ATextPosition.Line });
    ReplaceSelectionWithSnippet(AItem);
}

void TCustomInkory::ReplaceSelectionWithSnippet(const TInkoryCompletionProposalSnippetItem* AItem)
{
    if (!AItem)
        return;
    BeginUpdate();
    BeginUndoBlock();
    // The option is switched on further down for placing the caret, so its old value is saved here
    // and put back by the guard.
    const bool pastEndOfLine = FScroll->Options().Contains(soPastEndOfLine);
    auto closing = qScopeGuard([this, pastEndOfLine] {
        FScroll->SetOption(soPastEndOfLine, pastEndOfLine);
        EndUndoBlock();
        EndUpdate();
    });
    // The start is taken before the insertion, which replaces the selection and moves the caret;
    // the indent and the target positions are both reckoned from it.
    const TInkoryTextPosition start = SelectionStartPosition();
    const QString lineBreak = FLines->DefaultLineBreak();
    QString text = AItem->Snippet().join(lineBreak);
    // The placeholders are filled in before SetSelectedText, while the selection and the text they
    // refer to are still in place.
    if (text.contains(QStringLiteral("{CurrentWord}")))
        text.replace(QStringLiteral("{CurrentWord}"), WordAtCursor());
    if (text.contains(QStringLiteral("{SelectedText}")))
        text.replace(QStringLiteral("{SelectedText}"), SelectedText());
    if (text.contains(QStringLiteral("{Text}")))
        text.replace(QStringLiteral("{Text}"), Text());

    // The snippet's later lines start where its first one does, in columns.
    const int tabWidth = std::max(1, FTabs->Width());
    const QString line = start.Line < FLines->Count() ? FLines->Strings(start.Line) : QString();
    // Each tab counts as a full tab width, and columns past the end of the line count as one. With
    // a width of 4 and a snippet starting at Char 5 after a tab and "if ", this gives 4 + 3 = 7:
    // seven spaces, or one tab and three spaces.
    int width = 0;
    for (int i = 0; i < start.Char - 1; ++i)
        width += i < line.size() && line.at(i) == u'\t' ? tabWidth : 1;
    const QString indent = FTabs->Options().Contains(toTabsToSpaces)
        ? QString(width, u' ')
        : QString(width / tabWidth, u'\t') + QString(width % tabWidth, u' ');
    // Splitting after the placeholders are filled in means that further lines they brought along
    // are indented too. The first line is left out, as it continues the line it is inserted in.
    QStringList lines = text.split(lineBreak);
    for (qsizetype i = 1; i < lines.size(); ++i)
        lines[i].prepend(indent);
    auto target = [&](int ARow, int AColumn) {
        const int base = ARow <= 1 ? start.Char : width + 1;
        return TInkoryTextPosition { base + AColumn - 1, start.Line + ARow - 1 };
    };

    SetSelectedText(lines.join(lineBreak));
    if (isVisible())
        setFocus();
    // A snippet may ask for a caret position beyond the end of a line, which this option allows.
    FScroll->SetOption(soPastEndOfLine, true);
    TInkoryTextPosition caret = TextPosition();
    const TInkoryCompletionProposalSnippetItemSelection* selection = AItem->Selection();
    // An explicit position takes precedence, then the end of the snippet's selection; with
    // neither, the caret stays where the insertion left it.
    if (AItem->Position()->Active)
        caret = target(AItem->Position()->Row, AItem->Position()->Column);
    else if (selection->Active)
        caret = target(selection->ToRow, selection->ToColumn);
    if (selection->Active)
        SetTextPositionAndSelection(
            caret, target(selection->FromRow, selection->FromColumn), target(selection->ToRow, selection->ToColumn));
    else
        SetTextPositionAndSelection(caret, caret, caret);
    EnsureCursorPositionVisible();
}
