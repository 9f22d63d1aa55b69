// Commands on whole lines and blocks: tab and shift-tab, block indent and unindent,
// case changes, moving lines, comment toggling, sorting, trimming and the public
// clean-up methods. Each is undone in one step.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterRules.h"
#include "inkory/addons/highlighter/InkoryHighlighterTypes.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/control/InkoryEditBracket.h"
#include "inkory/core/editing/InkoryEditingRules.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/util/InkoryUtils.h"

#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Edits the text by line and by block, using positions whose Line counts from 0 and whose Char
// counts from 1. A typical command reads the caret and selection, opens an edit on FDocument or an
// edit bracket, changes lines, adds matching records to FUndoList, then sets the caret and
// selection again. Scope guards close what was opened, on early returns too, in reverse order of
// their declaration. The tab commands pass block selections on to the block commands, Sort and
// TrimText share SortOrTrim, and TrimBeginning and TrimEnd share DeleteBlankLineRun.
bool IsBlank(const QString& AText)
{
    return TextTrim(AText).isEmpty();
}

} // namespace

// Gathers the caret column, line length and leading widths into a plain input record and leaves
// the choice of the tab text to the free function of the same name. Nothing is changed here; DoTab
// inserts the result.
QString TCustomInkory::GetTabText(TInkoryTextPosition& ATextPosition)
{
    const QString line = FLines->Strings(ATextPosition.Line);
    const TInkoryTabRules tabs = TabRules();
    TInkoryTabTextInput input;
    input.CaretColumn = TextToViewPosition(ATextPosition).Column;
    input.ExpandedLength = FViewModel->ExpandedLength(line, 0);
    input.PreviousLineIndent = FTabs->Options().Contains(toPreviousLineIndent);
    input.LineBlank = IsBlank(line);
    input.LeadingWidthOfLine = LeadingWidth(line, tabs);
    // The line above matters only for a blank line under toPreviousLineIndent. The search goes
    // upwards past empty lines, but a line holding only blanks ends it and supplies its own width.
    if (input.PreviousLineIndent && input.LineBlank)
        for (int i = ATextPosition.Line - 1; i >= 0; --i) {
            const QString above = FLines->Strings(i);
            if (!above.isEmpty()) {
                input.LeadingWidthAbove = LeadingWidth(above, tabs);
                break;
            }
        }
    return ::GetTabText(input, tabs, ATextPosition.Char, int(line.size()));
}

// A selection over several lines becomes a block indent if the option asks for it. Otherwise the
// selection is deleted and the tab text takes its place, both inside one edit.
void TCustomInkory::DoTab()
{
    TInkoryTextPosition start;
    TInkoryTextPosition end;
    start = SelectionStartPosition();
    end = SelectionEndPosition();
    if (SelectionAvailable() && start.Line != end.Line && FTabs->Options().Contains(toSelectedBlockIndent)) {
        DoBlockIndent();
        return;
    }
    const TInkorySelectionMode mode = FSelection->ActiveMode();
    FDocument->BeginEdit(InkoryUndoBlockIndent);
    auto closing = qScopeGuard([this] { FDocument->EndEdit(); });
    TInkoryTextPosition p = TextPosition();
    if (SelectionAvailable()) {
        // The record is written before the selection is replaced, because it needs the selected
        // text and both ends as they still are.
        AddUndoDelete(p, FPosition.SelectionStart, FPosition.SelectionEnd, SelectedText(), mode, 0);
        ReplaceSelectionAtCaret(QString());
        p = start;
    }
    // An empty document has no line to insert into, so it gets an empty one first.
    if (FLines->Count() == 0)
        FDocument->AddLine(QString());
    const QString text = FitToMaxLength(GetTabText(p), 0);
    QString line = FLines->Strings(p.Line);
    // The caret may stand beyond the end of the line. With Char 6 on a line of 2 characters, 3
    // spaces are added, so that the insert at index 5 is within the string.
    if (line.size() < p.Char - 1)
        line += QString(p.Char - 1 - line.size(), u' ');
    line.insert(p.Char - 1, text);
    FDocument->SetLine(p.Line, line);
    const TInkoryTextPosition q { p.Char + int(text.size()), p.Line };
    SetTextPositionAndSelection(q, q, q);
    EnsureCursorPositionVisible(false, false);
    AddUndoInsert(p, p, q, QString(), mode, 0);
    FUndoList->AddChange(crSelection, q, q, q, QString(), mode, 0);
}

// Any selection goes to DoBlockUnindent under toSelectedBlockIndent, even one within a single
// line, whereas DoTab asks for several lines.
void TCustomInkory::DoShiftTab()
{
    if (FTabs->Options().Contains(toSelectedBlockIndent) && SelectionAvailable()) {
        DoBlockUnindent();
        return;
    }
    const TInkoryTextPosition p = TextPosition();
    if (p.Line < 0 || p.Line >= FLines->Count())
        return;
    QString line = FLines->Strings(p.Line);
    // The result is the Char where the removal starts, and 0 means there is nothing to remove.
    // With from = 5 and the caret at Char 9, the 4 characters at indexes 4 to 7 go and the caret
    // lands on Char 5.
    const int from = ShiftTabFrom(line, p.Char, TabRules());
    if (from == 0)
        return;
    const QString piece = line.mid(from - 1, p.Char - from);
    line.remove(from - 1, p.Char - from);
    FDocument->SetLine(p.Line, line);
    const TInkoryTextPosition q { from, p.Line };
    SetTextPositionAndSelection(q, q, q);
    AddUndoDelete(p, q, p, piece, smNormal, InkoryUndoBlockUnindent);
}

// Builds a block with one indent unit per line and inserts it as a column, so that the lines are
// indented by a single insert. The caret ends up at the end of the selection.
void TCustomInkory::DoBlockIndent()
{
    const TInkorySelectionMode mode = FSelection->ActiveMode();
    const TInkoryTextPosition p = TextPosition();
    TInkoryTextPosition s = p;
    TInkoryTextPosition e = p;
    if (SelectionAvailable())
        s = SelectionStartPosition();
    e = SelectionEndPosition();
    const QString unit
        = FTabs->Options().Contains(toTabsToSpaces) ? QString(FTabs->Width(), u' ') : QStringLiteral("\t");
    // A selection that ends at Char 1 leaves that line alone.
    const bool lastExcluded = e.Char == 1 && e.Line > s.Line;
    const int last = lastExcluded ? e.Line - 1 : e.Line;
    QStringList units;
    for (int i = s.Line; i <= last; ++i)
        units.append(unit);
    const QString block = units.join(FLines->DefaultLineBreak());
    FDocument->BeginEdit(InkoryUndoBlockIndent);
    // The guard captures s and e by reference and shifts them only when the method returns. The
    // undo records below therefore still get the positions from before the indent. The selection
    // mode is put back last, after the selection itself.
    auto closing = qScopeGuard([&] {
        FDocument->EndEdit();
        s.Char += int(unit.size());
        if (!lastExcluded)
            e.Char += int(unit.size());
        SetTextPositionAndSelection(e, s, e);
        FSelection->SetActiveMode(mode);
    });
    FUndoList->AddChange(crSelection, p, s, e, QString(), mode, 0);
    // A column selection is indented at its own start column, other selections at the start of the
    // line.
    const int x = mode == smColumn ? s.Char : 1;
    InsertBlock({ x, s.Line }, { x, s.Line }, block, true);
    FUndoList->AddChange(crIndent, p, s, e, QString(), smColumn, 0);
}

// Works in two passes: the first collects what each line would lose, the second removes it. The
// undo record can then hold the pieces of the whole block, and no edit is opened when no line has
// anything to lose.
void TCustomInkory::DoBlockUnindent()
{
    if (!SelectionAvailable())
        return;
    const TInkorySelectionMode mode = FSelection->ActiveMode();
    const TInkoryTextPosition p = TextPosition();
    TInkoryTextPosition s;
    TInkoryTextPosition e;
    s = SelectionStartPosition();
    e = SelectionEndPosition();
    const int last = e.Char == 1 && e.Line > s.Line ? e.Line - 1 : e.Line;
    const int width = FTabs->Width();
    QStringList pieces;
    bool any = false;
    int caretChar = p.Char;
    for (int i = s.Line; i <= last && i < FLines->Count(); ++i) {
        const QString line = FLines->Strings(i);
        // In column mode the piece is looked for at the left edge of the block, limited to the end
        // of a shorter line; otherwise at the start of the line.
        const int index = mode == smColumn ? std::min({ s.Char - 1, e.Char - 1, int(line.size()) }) : 0;
        const QString piece = BlockUnindentPiece(line, index, width);
        // Empty pieces are kept in the list as well, so that piece k belongs to line s.Line + k in
        // the second pass and in the undo record.
        pieces.append(piece);
        any = any || !piece.isEmpty();
        // The caret moves left with its own line's text but stops at Char 1: at Char 3 on a line
        // that loses 4 characters it goes to 1, not -1. A caret already at Char 1 stays.
        if (i == p.Line && p.Char != 1)
            caretChar = std::max(1, caretChar - int(piece.size()));
    }
    if (any) {
        const int column = mode == smColumn ? std::min(s.Char, e.Char) : 1;
        FDocument->BeginEdit(InkoryUndoBlockUnindent);
        auto closing = qScopeGuard([this] { FDocument->EndEdit(); });
        for (int k = 0; k < pieces.size(); ++k) {
            if (pieces.at(k).isEmpty())
                continue;
            QString line = FLines->Strings(s.Line + k);
            line.remove(column - 1, pieces.at(k).size());
            FDocument->SetLine(s.Line + k, line);
        }
        FUndoList->AddChange(crSelection, p, s, e, QString(), mode, 0);
        FUndoList->AddChange(crUnindent, p, s, e, pieces.join(FLines->DefaultLineBreak()), mode, 0);
    }
    // In normal mode the ends of the selection follow the text of their lines, unless the end lies
    // at Char 1 of the line after the block, which was not changed. A column selection keeps its
    // corners and its caret.
    if (mode == smNormal) {
        if (any) {
            s.Char = std::max(1, s.Char - int(pieces.first().size()));
            if (e.Line <= last)
                e.Char = std::max(1, e.Char - int(pieces.last().size()));
        }
        SetTextPositionAndSelection({ caretChar, p.Line }, s, e);
    } else
        SetTextPositionAndSelection(p, s, e);
    FSelection->SetActiveMode(mode);
}

// Converts the selected text, or passes commands 628 to 630 on to ChangeKeywordsCase, which works
// on the whole document. Caret and selection come back on every path, as the restore guard is set
// up before the first return.
void TCustomInkory::DoChangeCase(TInkoryCommand ACommand)
{
    const TInkoryTextPosition caret = TextPosition();
    const TInkoryTextPosition start = FPosition.SelectionStart;
    const TInkoryTextPosition end = FPosition.SelectionEnd;
    auto restore = qScopeGuard([&] {
        PlaceCaret(caret);
        FPosition.SelectionStart = start;
        FPosition.SelectionEnd = end;
    });
    if (ACommand >= 628 && ACommand <= 630) {
        ChangeKeywordsCase(ACommand);
        return;
    }
    const QString text = SelectedText();
    if (text.isEmpty())
        return;
    TInkoryCaseConversion conversion;
    switch (ACommand) {
    case TKeyCommands::UpperCase:
    case TKeyCommands::UpperCaseBlock:
        conversion = TInkoryCaseConversion::Upper;
        break;
    case TKeyCommands::LowerCase:
    case TKeyCommands::LowerCaseBlock:
        conversion = TInkoryCaseConversion::Lower;
        break;
    case TKeyCommands::AlternatingCase:
    case TKeyCommands::AlternatingCaseBlock:
        conversion = TInkoryCaseConversion::Alternating;
        break;
    case TKeyCommands::SentenceCase:
        conversion = TInkoryCaseConversion::Sentence;
        break;
    case TKeyCommands::TitleCase:
        conversion = TInkoryCaseConversion::Title;
        break;
    default:
        return;
    }
    const QString converted = ConvertCase(text, conversion);
    // Text that already has the wanted case leaves before an edit is opened.
    if (converted == text)
        return;
    FDocument->BeginEdit();
    // This guard is declared after restore and so runs before it: the edit is closed first, then
    // caret and selection are put back.
    auto closing = qScopeGuard([this] { FDocument->EndEdit(); });
    SetSelectedTextEmpty(converted);
}

// Runs one step of a case cycle over the selection. FToggleCase keeps the text and the next step
// between calls, so that repeated calls walk through the cases.
void TCustomInkory::ToggleSelectedCase(TInkoryCase ACase)
{
    BeginUpdate();
    auto closing = qScopeGuard([this] { EndUpdate(); });
    const QString selected = SelectedText();
    // The comparison ignores case because the step before may have changed it: "Foo" turned into
    // "FOO" still counts as the same text and the cycle goes on. Other text starts again at 0.
    if (selected.toUpper() != FToggleCase.Text.toUpper()) {
        FToggleCase.Cycle = 0;
        FToggleCase.Text = selected;
    }
    // An explicit case sets the cycle to that step, and the next call with caNone continues from
    // the one after it.
    if (ACase != caNone)
        FToggleCase.Cycle = ACase;
    const TInkoryTextPosition caret = TextPosition();
    const TInkoryTextPosition start = FPosition.SelectionStart;
    const TInkoryTextPosition end = FPosition.SelectionEnd;
    const int command = CaseStepCommand(FToggleCase.Cycle, FSelection->ActiveMode() == smColumn);
    // A command of 0 means that this step has nothing to run. The selection is still set again and
    // the cycle still advances.
    if (command != 0)
        CommandProcessor(TInkoryCommand(command), QChar(), nullptr);
    SetTextPositionAndSelection(caret, start, end);
    // The step after caUnchanged is 0 again, which closes the cycle.
    ++FToggleCase.Cycle;
    if (FToggleCase.Cycle > caUnchanged)
        FToggleCase.Cycle = 0;
}

// Moves the caret's line by taking it out and inserting it again on the other side of its
// neighbour. ADelta is 1 for down and -1 for up; the last line cannot go down, nor the first one
// up.
void TCustomInkory::MoveLine(int ADelta)
{
    const TInkoryTextPosition caret = TextPosition();
    const int l = caret.Line;
    if ((ADelta > 0 && l >= FLines->Count() - 1) || (ADelta < 0 && l <= 0))
        return;
    TInkoryTextPosition s = FPosition.SelectionStart;
    TInkoryTextPosition e = FPosition.SelectionEnd;
    const TInkoryEditBracket bracket(this);
    // The text has to be read before DoDeleteLine takes the line away.
    const QString text = FLines->Strings(l);
    DoDeleteLine();
    // InsertLine counts lines from 1: l + 2 is the place after the next line, l the place
    // before the previous one.
    InsertLine(ADelta > 0 ? std::min(l + 2, FLines->Count() + 1) : l, text);
    // For l = 3 going down, InsertLine gets 5, which is index 4; going up it gets 3, which is
    // index 2. Both equal l + ADelta.
    const int target = l + ADelta;
    // A selection that starts on the moved line travels with it. One that starts on the neighbour
    // goes the opposite way, since the two lines trade places; any other selection keeps its
    // lines.
    if (s.Line == l) {
        s.Line += ADelta;
        e.Line += ADelta;
    } else if (s.Line == target) {
        s.Line -= ADelta;
        e.Line -= ADelta;
    }
    SetTextPositionAndSelection({ caret.Char, target }, s, e);
}

void TCustomInkory::DoMoveLineDown()
{
    MoveLine(1);
}

void TCustomInkory::DoMoveLineUp()
{
    MoveLine(-1);
}

// Each line in the selection, or the caret's line without one, goes one step further through the
// highlighter's line comment tokens. ToggleLineCommentOf works out the step; this method stores
// the result and records the removed and added tokens separately.
void TCustomInkory::DoToggleLineComment()
{
    if (!FHighlighter || FHighlighter->Comments().LineComments.isEmpty())
        return;
    const QStringList& tokens = FHighlighter->Comments().LineComments;
    // Before the bracket: it would only remember collapsed ranges and fold them again.
    ExpandCollapsedRangesOnLines(SelectionAvailable() ? SelectionStartPosition().Line : TextPosition().Line,
        SelectionAvailable() ? SelectionEndPosition().Line : TextPosition().Line);
    BeginUpdate();
    FDocument->BeginEdit();
    const TInkoryTextPosition p = TextPosition();
    const TInkoryTextPosition s0 = FPosition.SelectionStart;
    const TInkoryTextPosition e0 = FPosition.SelectionEnd;
    const bool selection = SelectionAvailable();
    // With a selection the caret returns to where it was. Without one it stays where the loop put
    // it, on the next line, so that repeating the command works down the text.
    auto closing = qScopeGuard([&] {
        FDocument->EndEdit();
        FPosition.SelectionStart = s0;
        FPosition.SelectionEnd = e0;
        if (selection)
            PlaceCaret(p);
        EndUpdate();
    });
    TInkoryTextPosition first = p;
    TInkoryTextPosition last = p;
    if (selection)
        first = SelectionStartPosition();
    last = SelectionEndPosition();
    for (int i = first.Line; i <= last.Line && i < FLines->Count(); ++i) {
        const TInkoryLineCommentStep step = ToggleLineCommentOf(FLines->Strings(i), tokens);
        const int indent = int(step.Indent.size());
        // The removed token stood behind the indent: with 4 blanks and "//" the record covers Char
        // 5 up to 7, the end not included. An added token is recorded from Char 1.
        if (!step.Removed.isEmpty())
            AddUndoDelete(
                p, { indent + 1, i }, { indent + int(step.Removed.size()) + 1, i }, step.Removed, smNormal, 0);
        FDocument->SetLine(i, step.Result);
        if (!step.Added.isEmpty())
            AddUndoInsert(p, { 1, i }, { int(step.Added.size()) + 1, i }, QString(), smNormal, 0);
        if (!selection)
            PlaceCaret({ p.Char, std::min(i + 1, FLines->Count() - 1) });
    }
}

// Takes the block through the highlighter's comment pairs in turn: no comment, first pair, second
// pair and so on, then no comment again. The tokens lie in one list as opening and closing symbols
// by turns, so a pair starts at an even index. The opening symbol is handled on the first line,
// the closing one on the last.
void TCustomInkory::DoToggleBlockComment()
{
    if (!FHighlighter || FHighlighter->Comments().BlockComments.size() < 2)
        return;
    const QStringList& tokens = FHighlighter->Comments().BlockComments;
    const TInkorySelectionMode mode = FSelection->ActiveMode();
    const TInkoryTextPosition p = TextPosition();
    const TInkoryTextPosition s0 = FPosition.SelectionStart;
    const TInkoryTextPosition e0 = FPosition.SelectionEnd;
    TInkoryTextPosition from = p;
    TInkoryTextPosition to = p;
    if (SelectionAvailable())
        from = SelectionStartPosition();
    to = SelectionEndPosition();
    // This also covers an empty document, where lastLine below would otherwise become -1.
    if (from.Line >= FLines->Count())
        return;
    const int lastLine = std::min(to.Line, FLines->Count() - 1);
    ExpandCollapsedRangesOnLines(from.Line, lastLine);
    BeginUpdate();
    FDocument->BeginEdit();
    auto closing = qScopeGuard([&] {
        FDocument->EndEdit();
        PlaceCaret(p);
        FPosition.SelectionStart = s0;
        FPosition.SelectionEnd = e0;
        EndUpdate();
    });
    FUndoList->AddChange(crCaret, p, p, p, QString(), smNormal, 0);
    QString indent;
    QString rest;
    SplitIndent(FLines->Strings(from.Line), indent, rest);
    // The block counts as commented when the text behind the first line's indent starts with an
    // opening token; pair is then that token's index, otherwise -1.
    qsizetype pair = -1;
    if (!rest.isEmpty())
        for (qsizetype k = 0; k + 1 < tokens.size(); k += 2)
            if (!tokens.at(k).isEmpty() && rest.startsWith(tokens.at(k))) {
                pair = k;
                break;
            }
    const int indentLength = int(indent.size());
    if (pair >= 0) {
        const QString& open = tokens.at(pair);
        AddUndoDelete(
            p, { indentLength + 1, from.Line }, { indentLength + int(open.size()) + 1, from.Line }, open, mode, 0);
        rest.remove(0, open.size());
    }
    // With two pairs, four tokens in all, no comment leads to index 0, pair 0 leads to 2, and pair
    // 2 leads to 4, which is past the list and becomes -1. Both new tokens are then empty and the
    // old ones are merely removed.
    qsizetype next = pair < 0 ? 0 : pair + 2; // the first pair again after no comment
    if (next + 1 >= tokens.size())
        next = -1; // after the last pair: no comment
    const QString newOpen = next >= 0 ? tokens.at(next) : QString();
    const QString newClose = next >= 0 ? tokens.at(next + 1) : QString();
    FDocument->SetLine(from.Line, indent + newOpen + rest);
    if (!newOpen.isEmpty())
        AddUndoInsert(p, { indentLength + 1, from.Line }, { indentLength + int(newOpen.size()) + 1, from.Line },
            QString(), mode, 0);
    QString indent2;
    QString rest2;
    // The last line is read only after the first has been stored. When both are the same line, it
    // must already hold the new opening token, or the second SetLine would undo the first.
    SplitIndent(FLines->Strings(lastLine), indent2, rest2);
    if (pair >= 0 && !rest2.isEmpty()) {
        const QString& close = tokens.at(pair + 1);
        const qsizetype at = rest2.indexOf(close);
        if (!close.isEmpty() && at >= 0 && at == rest2.size() - close.size()) {
            const int endChar = int(indent2.size() + rest2.size()) + 1;
            AddUndoDelete(p, { endChar - int(close.size()), lastLine }, { endChar, lastLine }, close, mode, 0);
            rest2.chop(close.size());
        }
    }
    const QString lastText = indent2 + rest2 + newClose;
    FDocument->SetLine(lastLine, lastText);
    if (!newClose.isEmpty()) {
        // Measured on the finished line, as the new closing token stands at its very end: a length
        // of 10 and a token of 2 give Char 9 to 11.
        const int n = int(lastText.size());
        AddUndoInsert(p, { n - int(newClose.size()) + 1, lastLine }, { n + 1, lastLine }, QString(), mode, 0);
    }
}

// Runs AChange over the selected lines, or over the whole text without a selection. AChange gets a
// line list with its first and last index and must keep the number of lines, because last is used
// again after the call.
void TCustomInkory::SortOrTrim(const std::function<void(TInkoryLines*, int, int)>& AChange)
{
    if (FLines->Count() == 0)
        return;
    const bool selection = SelectionAvailable();
    int first = 0;
    int last = FLines->Count() - 1;
    if (selection) {
        TInkoryTextPosition s;
        TInkoryTextPosition e;
        s = SelectionStartPosition();
        e = SelectionEndPosition();
        first = s.Line;
        // A selection that ends at Char 1 does not include that line, the same rule as in the
        // block indent.
        last = e.Char == 1 && e.Line > s.Line ? e.Line - 1 : e.Line;
        last = std::min(last, FLines->Count() - 1);
    }
    FDocument->BeginEdit();
    auto closing = qScopeGuard([this] {
        FDocument->EndEdit();
        DoChange();
        Invalidate();
    });
    const TInkoryTextPosition caret = TextPosition();
    // A column block is only part of its lines, so it is copied to a list of its own, changed
    // there and written back over the selection. The scratch list needs the sort options of
    // FLines, or it would sort by other rules.
    if (FSelection->ActiveMode() == smColumn) {
        if (!selection)
            SelectAll();
        TInkoryLines scratch(nullptr);
        scratch.SetSortOptions(FLines->SortOptions());
        scratch.SetText(SelectedText());
        if (scratch.Count() > 0)
            AChange(&scratch, 0, scratch.Count() - 1);
        QStringList lines;
        for (int i = 0; i < scratch.Count(); ++i)
            lines.append(scratch.Strings(i));
        SetSelectedText(lines.join(FLines->DefaultLineBreak()));
        return;
    }
    QStringList old;
    // The old text is put together with the line breaks the lines really have. The break after the
    // last line is left out, as the recorded range ends before it.
    for (int i = first; i <= last; ++i) {
        old.append(FLines->Strings(i));
        if (i < last)
            old.last() += FLines->GetLineBreak(i);
    }
    const TInkoryTextPosition rangeStart { 1, first };
    if (!selection)
        FUndoList->AddChange(crSelection, caret, caret, caret, QString(), smNormal, 0);
    // AChange works on FLines directly, so the undo history is written by hand: the range is
    // recorded as deleted with its old text before the change and as inserted after it.
    AddUndoDelete(caret, rangeStart, { FLines->StringLength(last) + 1, last }, old.join(QString()), smNormal, 0);
    AChange(FLines, first, last);
    // The end is measured again, since the last line may now be shorter or be another line
    // altogether.
    const TInkoryTextPosition rangeEnd { FLines->StringLength(last) + 1, last };
    AddUndoInsert(caret, rangeStart, rangeEnd, QString(), smNormal, 0);
    FLines->SetLineStates(first, last, lsModified);
    if (selection) {
        FPosition.SelectionStart = rangeStart;
        FPosition.SelectionEnd = rangeEnd;
    }
}

// The options are stored in FLines first, because the sort reads them there, and they stay set
// afterwards. The folding is built anew since the lines have changed places under the old ranges.
void TCustomInkory::Sort(TInkorySortOptions AOptions)
{
    FLines->SetSortOptions(AOptions);
    SortOrTrim([](TInkoryLines* ALines, int AFirst, int ALast) { ALines->Sort(AFirst, ALast); });
    InitCodeFolding();
}

void TCustomInkory::TrimText(TInkoryTrimStyle ATrimStyle)
{
    SortOrTrim([ATrimStyle](TInkoryLines* ALines, int AFirst, int ALast) { ALines->Trim(ATrimStyle, AFirst, ALast); });
}

// Blank lines at the start or the end go as one undoable change (the plain loop of
// deletes would bypass the undo history and repaint per line).
void TCustomInkory::TrimBeginning()
{
    int count = 0;
    while (count < FLines->Count() && IsBlank(FLines->Strings(count)))
        ++count;
    if (count > 0)
        DeleteBlankLineRun(0, count);
}

void TCustomInkory::TrimEnd()
{
    // first ends up as the index of the first line in the blank run at the end, or as Count when
    // there is none. A text of blank lines only gives 0, so the run is the whole text.
    int first = FLines->Count();
    while (first > 0 && IsBlank(FLines->Strings(first - 1)))
        --first;
    if (first < FLines->Count())
        DeleteBlankLineRun(first, FLines->Count() - first);
}

void TCustomInkory::DeleteBlankLineRun(int AFirst, int ACount)
{
    const TInkoryEditBracket bracket(this);
    const TInkoryTextPosition caret = TextPosition();
    FUndoList->AddChange(crCaret, caret, FPosition.SelectionStart, FPosition.SelectionEnd, QString(), smNormal, 0);
    DeleteLines(AFirst + 1, ACount);
    const int line = std::min(caret.Line, FLines->Count() - 1);
    // The lower limit of 0 is for a text that has lost its last line, where line is -1.
    SetTextPositionAndSelection({ 1, std::max(0, line) }, { 1, std::max(0, line) }, { 1, std::max(0, line) });
}

// Builds the whole text again from the tokens that are not part of a comment and replaces the
// document with it in one edit. Lines that held nothing but a comment remain as empty lines, since
// one string is added per line.
void TCustomInkory::DeleteComments()
{
    if (!FHighlighter)
        return;
    const TInkoryTextPosition p = TextPosition();
    BeginUpdate();
    FDocument->BeginEdit();
    auto closing = qScopeGuard([this] {
        FDocument->EndEdit();
        EndUpdate();
        DoChange();
    });
    FUndoList->AddChange(crCaret, p, p, p, QString(), FSelection->ActiveMode(), 0);
    const auto isComment = [](TInkoryRangeType AType) { return AType == ttBlockComment || AType == ttLineComment; };
    QStringList lines;
    for (int i = 0; i < FLines->Count(); ++i) {
        // The range a token was read in: a comment's closing symbol is read inside the
        // comment but reported in the range it returns to.
        TokenizeLine(i);
        TInkoryRange* readIn = i > 0 ? static_cast<TInkoryRange*>(FLines->Ranges(i - 1)) : nullptr;
        if (!readIn)
            readIn = FHighlighter->MainRules();
        QString text;
        // Only comment text goes; the code after a comment on the same line stays.
        while (!FHighlighter->EndOfLine()) {
            if (!isComment(FHighlighter->TokenType()) && !(readIn && isComment(readIn->TokenType)))
                text += FHighlighter->TokenView();
            // The range is taken before Next, so that it is the one the following token is read
            // in.
            readIn = FHighlighter->Range();
            FHighlighter->Next();
        }
        lines.append(text);
    }
    const QString result = lines.join(FLines->DefaultLineBreak());
    // The text is replaced only if something differs. Normal mode is set after SelectAll so that
    // the selection covers running text and not a column block.
    if (result != Text()) {
        SelectAll();
        FSelection->SetActiveMode(smNormal);
        SetSelectedText(result);
    }
    MoveCaretToBeginning();
}

// Deletes lines that are empty or hold only blanks, with one undo record per line inside the
// bracket.
void TCustomInkory::DeleteEmptyLines()
{
    if (ReadOnly() || FLines->Count() == 0)
        return;
    const TInkoryEditBracket bracket(this);
    const TInkoryTextPosition p = TextPosition();
    FUndoList->AddChange(crCaret, p, p, p, QString(), smNormal, 0);
    // Going from the end to the start keeps the indexes of the lines still to be looked at valid
    // after a delete.
    for (int i = FLines->Count() - 1; i >= 0; --i) {
        const QString text = FLines->Strings(i);
        if (!IsBlank(text))
            continue;
        // The record keeps the blanks the line held, so that undo gives them back.
        if (FLines->Count() == 1) {
            FUndoList->AddChange(crDelete, { 1, 0 }, { 1, 0 }, { 1, 0 }, text, smNormal, 0);
            FDocument->DeleteLine(i);
        } else if (i == FLines->Count() - 1) {
            const TInkoryTextPosition at { FLines->StringLength(i - 1) + 1, i - 1 };
            FUndoList->AddChange(crDelete, at, at, at, FLines->GetLineBreak(i - 1) + text, smNormal, 0);
            FDocument->DeleteLine(i);
        } else {
            const TInkoryTextPosition at { 1, i };
            FUndoList->AddChange(crDelete, at, at, at, text + FLines->GetLineBreak(i), smNormal, 0);
            FDocument->DeleteLine(i);
        }
    }
    // If every line was blank, one empty line is put back, so that the caret has a line to stand
    // on.
    if (FLines->Count() == 0)
        FDocument->AddLine(QString());
    const int line = std::min(p.Line, FLines->Count() - 1);
    SetTextPositionAndSelection({ 1, line }, { 1, line }, { 1, line });
}

void TCustomInkory::DeleteWhitespace()
{
    if (ReadOnly())
        return;
    FDocument->BeginEdit();
    auto closing = qScopeGuard([this] {
        FDocument->EndEdit();
        DoChange();
    });
    if (SelectionAvailable())
        SetSelectedText(RemoveWhitespace(SelectedText()));
    else {
        // The whole text is read before the selection changes, then replaced through the same call
        // as a selected part.
        const QString text = Text();
        SelectAll();
        SetSelectedText(RemoveWhitespace(text));
    }
    MoveCaretToBeginning();
}

void TCustomInkory::ToggleSelectedCase()
{
    ToggleSelectedCase(caNone);
}

// Moves the column block between the selection's corners one step. Text the block moves
// over is overwritten; the place it leaves is filled with spaces. Changed lines are
// replaced whole, so that one undo step gives every line back.
void TCustomInkory::MoveSelection(TInkoryMoveDirection ADirection)
{
    if (ADirection == mdNone || !SelectionAvailable())
        return;
    const TInkoryTextPosition s = SelectionStartPosition();
    const TInkoryTextPosition e = SelectionEndPosition();
    // The corners of a column block may lie either way round, so the left and right edges are
    // sorted out first. A block of no width has nothing to move.
    const int c1 = std::min(s.Char, e.Char);
    const int c2 = std::max(s.Char, e.Char);
    const int width = c2 - c1;
    if (width <= 0 || (ADirection == mdUp && s.Line == 0) || (ADirection == mdLeft && c1 == 1))
        return;
    const int dl = ADirection == mdUp ? -1 : ADirection == mdDown ? 1 : 0;
    const int dc = ADirection == mdLeft ? -1 : ADirection == mdRight ? 1 : 0;
    const int first = std::min(s.Line, s.Line + dl);
    const int last = std::max(e.Line, e.Line + dl);
    QStringList lines;
    for (int i = first; i <= last; ++i)
        lines.append(FLines->Strings(i));
    const auto put = [&lines, first](int ALine, int AChar, const QString& AText) {
        QString& line = lines[ALine - first];
        // Short lines are filled up first: 3 characters at Char 5 need a length of 7, so a line of
        // 2 gets 5 spaces.
        if (line.size() < AChar - 1 + AText.size())
            line += QString(AChar - 1 + AText.size() - line.size(), u' ');
        line.replace(AChar - 1, AText.size(), AText);
    };
    QStringList block;
    // The block is copied before anything is cleared, and all its rows are cleared before the
    // first is written. Old and new place overlap, so clearing row by row would blank rows already
    // written.
    for (int i = s.Line; i <= e.Line; ++i)
        block.append(lines.at(i - first).mid(c1 - 1, width).leftJustified(width, u' '));
    for (int i = s.Line; i <= e.Line; ++i)
        put(i, c1, QString(width, u' '));
    for (int i = s.Line; i <= e.Line; ++i)
        put(i + dl, c1 + dc, block.at(i - s.Line));
    const bool trim = FOptions.Contains(eoTrimTrailingSpaces);
    // The spaces that fill the old place and pad short rows can stand at the end of a line, so
    // trimming is off during the edit. The guard restores the option last.
    FOptions.Exclude(eoTrimTrailingSpaces);
    BeginUpdate();
    FDocument->BeginEdit(InkoryUndoBlockMoveSelection);
    auto closing = qScopeGuard([this, trim] {
        FDocument->EndEdit();
        EndUpdate();
        FOptions.Set(eoTrimTrailingSpaces, trim);
    });
    const TInkoryTextPosition caret = TextPosition();
    FUndoList->AddChange(crCaret, caret, FPosition.SelectionStart, FPosition.SelectionEnd, QString(), smColumn, 0);
    for (int i = first; i <= last; ++i) {
        const QString& text = lines.at(i - first);
        // A block that moves down from the last line gets a new line below it. Existing lines are
        // replaced only where their text differs.
        if (i >= FLines->Count())
            InsertLine(i + 1, text);
        else if (text != FLines->Strings(i))
            ReplaceLine(i + 1, text, FLines->Flags(i));
    }
    const TInkoryTextPosition from { c1 + dc, s.Line + dl };
    const TInkoryTextPosition to { c2 + dc, e.Line + dl };
    SetTextPositionAndSelection(to, from, to);
}

// Every whole-word occurrence of a highlighter keyword, in any case, takes the keyword in
// upper (628), lower (629) or title case (630); the selection does not limit it.
void TCustomInkory::ChangeKeywordsCase(TInkoryCommand ACommand)
{
    if (!FHighlighter)
        return;
    QStringList keywords;
    FHighlighter->GetKeywords(keywords);
    if (keywords.isEmpty())
        return;
    const TInkoryEditBracket bracket(this, InkoryUndoBlockKeywordCase);
    const TInkoryCaseConversion conversion = ACommand == 628 ? TInkoryCaseConversion::Upper
        : ACommand == 629                                    ? TInkoryCaseConversion::Lower
                                                             : TInkoryCaseConversion::Title;
    // Keywords, lines and matches are walked from back to front. The local copy of the line is not
    // refreshed after a replacement, but the part to the left, where the search goes on, is still
    // the same.
    for (qsizetype k = keywords.size() - 1; k >= 0; --k) {
        const QString& keyword = keywords.at(k);
        if (keyword.isEmpty())
            continue;
        const QString replacement = ConvertCase(keyword.toLower(), conversion);
        for (int i = FLines->Count() - 1; i >= 0; --i) {
            const QString line = FLines->Strings(i);
            for (qsizetype at = line.lastIndexOf(keyword, -1, Qt::CaseInsensitive); at >= 0;
                 at = at > 0 ? line.lastIndexOf(keyword, at - 1, Qt::CaseInsensitive) : -1) {
                // For the keyword "end" in "bend END", the match at index 5 stands alone and is
                // converted. The one at index 1 follows a "b" and is skipped, as is a match that
                // already has the wanted case. The loop header stops at index 0, since a start of
                // -1 would make lastIndexOf search from the end again.
                const qsizetype end = at + keyword.size();
                if ((at > 0 && !IsWordBreakChar(line.at(at - 1)))
                    || (end < line.size() && !IsWordBreakChar(line.at(end)))
                    || line.mid(at, keyword.size()) == replacement)
                    continue;
                SetTextBetween({ int(at) + 1, i }, { int(end) + 1, i }, replacement);
            }
        }
    }
}
