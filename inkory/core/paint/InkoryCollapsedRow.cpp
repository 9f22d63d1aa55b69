/*
 * Builds the single line of text shown for a collapsed range and notes where its closing part
 * begins. With text folding active it only shortens the open line; otherwise it cuts that line
 * after the region's opening part and, if the closing line holds the close token, appends ".." and
 * that line. The search for the end of the opening part runs the given highlighter over the line,
 * which changes the highlighter's range and line.
 */
#include "inkory/core/paint/InkoryCollapsedRow.h"

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryCodeFoldingRegion.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCodeFolding.h"

namespace {

bool IsCommentOrString(const TInkoryHighlighterAttribute* AAttribute)
{
    return AAttribute
        && (AAttribute->Element == QLatin1String("Comment") || AAttribute->Element == QLatin1String("String"));
}

// The 0-based index of the first occurrence of AToken (upper case) in AUpper at or
// after AFrom that the highlighter does not see inside a comment or a string; -1: none.
int FindCodeOccurrence(const TInkoryLines* ALines, TInkoryHighlighter* AHighlighter, const QString& AText,
    const QString& AUpper, const QString& AToken, int ALineIndex)
{
    TInkoryHighlighter* highlighter = AHighlighter;
    // The range stored for the previous line lets the highlighter start in the right state, for
    // instance inside a comment that began further up.
    auto* previous = ALineIndex > 0 ? static_cast<TInkoryRange*>(ALines->Ranges(ALineIndex - 1)) : nullptr;
    if (previous)
        highlighter->SetRange(previous);
    else
        highlighter->ResetRange();
    highlighter->SetLine(AText);
    int found = int(AUpper.indexOf(AToken));
    while (found >= 0) {
        // Moves on to the token that covers the match. Matches come in rising order, so the
        // highlighter never has to go back.
        while (!highlighter->EndOfLine() && highlighter->TokenPosition() + highlighter->TokenLength() <= found)
            highlighter->Next();
        // No token covers the match, so nothing marks it as comment or string and it counts as
        // code.
        if (highlighter->EndOfLine())
            return found;
        if (!IsCommentOrString(highlighter->RangeAttribute()) && !IsCommentOrString(highlighter->TokenAttribute()))
            return found;
        found = int(AUpper.indexOf(AToken, found + 1));
    }
    return -1;
}

// The last line without its leading blanks and control characters; character 26 (the
// null stand-in) ends the trimming.
QString TrimmedLeft(const QString& AText)
{
    int i = 0;
    while (i < AText.size() && AText.at(i).unicode() < 33 && AText.at(i).unicode() != 26)
        ++i;
    return AText.mid(i);
}

} // namespace

TInkoryCollapsedRow InkoryCollapsedRowText(const TInkoryLines* ALines, TInkoryHighlighter* AHighlighter,
    const TInkoryCodeFolding* AFolding, const TInkoryCodeFoldingRange& ARange, int ALineIndex)
{
    TInkoryCollapsedRow result;
    const TInkoryLines* lines = ALines;
    const QString& open = lines->TextLines(ALineIndex);
    const TInkoryCodeFolding* folding = AFolding;
    if (folding->TextFolding()->Active()) {
        // A negative count acts as 0. With a count of 10, a 12-character line becomes its first 10
        // characters plus "...".
        const int count = qMax(0, folding->CollapsedRowCharacterCount());
        result.Text = open.size() > count ? open.left(count) + QStringLiteral("...") : open;
        return result;
    }
    const TInkoryCodeFoldingRegionItem* item = ARange.RegionItem;
    if (!item || item->OpenToken.isEmpty()) {
        result.Text = open;
        return result;
    }
    // Only the line is upper-cased, so the region's tokens must already be upper case to match.
    const QString upper = open.toUpper();
    int end = -1; // 0-based index just past the shown part of the open line
    if (!item->OpenTokenEnd.isEmpty()) {
        const int at = FindCodeOccurrence(lines, AHighlighter, open, upper, item->OpenTokenEnd, ALineIndex);
        if (at >= 0)
            end = at + int(item->OpenTokenEnd.size());
    }
    // Without a usable end token, the cut falls after the first open token, here with no comment
    // or string check; if that is missing too, the whole line is shown.
    if (end < 0) {
        const int at = int(upper.indexOf(item->OpenToken));
        end = at >= 0 ? at + int(item->OpenToken.size()) : int(open.size());
    }
    result.Text = open.left(end);
    // A tag shows closed: "<div class=x>" as "<div>" (never as "<div>>").
    if (item->OpenToken.startsWith(QLatin1Char('<')) && !result.Text.endsWith(QLatin1Char('>')))
        result.Text += QLatin1Char('>');
    // ToLine counts from 1, line indexes from 0.
    const int closeIndex = ARange.ToLine - 1;
    if (!item->CloseToken.isEmpty() && closeIndex >= 0 && closeIndex < lines->Count()) {
        const QString& close = lines->TextLines(closeIndex);
        if (close.toUpper().contains(item->CloseToken)) {
            result.Text += QStringLiteral("..");
            // Counts from 1: after "begin.." with its 7 characters, the closing text starts at 8.
            result.CloseChar = int(result.Text.size()) + 1;
            result.Text += TrimmedLeft(close);
        }
    }
    return result;
}
