/*
 * Measures the leading white space of a line and works out from it the text to insert or the
 * characters to remove. LeadingWidth and TabStopWidth differ in which characters they count, and
 * BackspaceUnindent compares lines by both. The functions keep no state and only answer: making
 * the edit is left to the caller.
 */
#include "inkory/core/editing/InkoryEditingRules.h"

#include "inkory/core/util/InkoryUtils.h"

#include <QLocale>

#include <algorithm>

namespace {

int TabWidthOf(const TInkoryTabRules& ATabs)
{
    // The width is a divisor in the tab stop sums, so 0 or less becomes 1.
    return std::max(1, ATabs.Width);
}

} // namespace

int LeadingWidth(const QString& AText, const TInkoryTabRules& ATabs)
{
    const int width = TabWidthOf(ATabs);
    int columns = 0;
    for (const QChar c : AText) {
        if (c.unicode() > 32)
            break;
        // With Width 4, two spaces and a tab take 4 columns when Columns is set and 6 when it is
        // not.
        if (c == u'\t')
            columns += ATabs.Columns ? width - columns % width : width;
        else
            ++columns;
    }
    return columns;
}

QString IndentationText(int AWidth, const TInkoryTabRules& ATabs)
{
    if (AWidth <= 0)
        return QString();
    if (ATabs.TabsToSpaces)
        return QString(AWidth, u' ');
    const int width = TabWidthOf(ATabs);
    return QString(AWidth / width, u'\t') + QString(AWidth % width, u' ');
}

QString AutoIndentText(const QString& ALine, const TInkoryTabRules& ATabs)
{
    // Here control characters in the indentation turn into spaces too; the copy further down ends
    // at the first character that is neither space nor tab.
    if (ATabs.TabsToSpaces)
        return QString(LeadingWidth(ALine, ATabs), u' ');
    qsizetype length = 0;
    while (length < ALine.size() && (ALine.at(length) == u' ' || ALine.at(length) == u'\t'))
        ++length;
    return ALine.left(length);
}

int TabStopWidth(const QString& AText, int ACount, int ATabWidth)
{
    const int width = std::max(1, ATabWidth);
    const int count = ACount <= 0 ? int(AText.size()) : std::min(ACount, int(AText.size()));
    int columns = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = AText.at(i);
        if (c == u'\t')
            columns += width - columns % width;
        else if (c == u' ' || c.unicode() == InkoryNulPlaceholder)
            ++columns;
        else
            break;
    }
    return columns;
}

// Aims for the width of the nearest line above that is indented less, or else for the previous tab
// stop. With Width 4 and no line above, six spaces and the caret at Char 7 give target 4 and
// DeleteFrom 5.
TInkoryUnindentResult BackspaceUnindent(
    const QString& ALine, int ACaretChar, const TInkoryTabRules& ATabs, const std::function<QString(int)>& ALineAbove)
{
    const int width = TabWidthOf(ATabs);
    const int leading = LeadingWidth(ALine, ATabs);
    const int v = TabStopWidth(ALine, 0, width);
    bool found = false;
    int target = 0;
    for (int i = 1;; ++i) {
        const QString above = ALineAbove(i);
        if (above.isNull())
            break;
        const int stop = TabStopWidth(above, 0, width);
        // The first narrower line ends the search even when it is refused, so an empty line above
        // leads to the tab stop.
        if (stop < v) {
            const int aboveLeading = LeadingWidth(above, ATabs);
            if (aboveLeading != 0 && aboveLeading != leading) {
                found = true;
                target = stop;
            }
            break;
        }
    }
    if (!found)
        target = v % width != 0 ? v - v % width : std::max(0, v - width);
    // The character just before the caret is never among the kept ones, so at least that one goes.
    int n = ACaretChar - 2;
    while (n > 0 && TabStopWidth(ALine, n, width) > target)
        --n;
    n = std::max(0, n);
    TInkoryUnindentResult result;
    result.DeleteFrom = n + 1;
    // Up to no characters the stop width is 0 (the "all characters" reading of a count
    // of 0 would count the whole indentation again).
    const int kept = n > 0 ? TabStopWidth(ALine, n, width) : 0;
    // A tab can span the target: a lone tab of width 4 under a line indented by 2 is deleted whole
    // and two spaces go in.
    if (found && kept < target)
        result.InsertSpaces = target - kept;
    return result;
}

int BackspaceCharCount(const QString& ALine, int ACaretChar)
{
    const int before = std::min(ACaretChar - 1, int(ALine.size()));
    if (before <= 0)
        return 0;
    const QChar c = ALine.at(before - 1);
    // A low surrogate with its high half before it goes as a pair; an unpaired half
    // (also one at Char 1) goes alone.
    if (c.isLowSurrogate() && before >= 2 && ALine.at(before - 2).isHighSurrogate())
        return 2;
    return 1;
}

int DeleteWordEnd(const QString& ALine, int AChar, bool AHasNextLine, const std::function<bool(QChar)>& AIsBreak)
{
    const int length = int(ALine.size());
    if (AChar < 1 || AChar > length)
        return AChar;
    int end = AChar;
    // With the space as a break, "foo  bar" gives 6 from Char 4; from Char 1 it gives 4 and the
    // spaces stay.
    if (AIsBreak(ALine.at(end - 1))) {
        while (end <= length && AIsBreak(ALine.at(end - 1)))
            ++end;
        if (end > length && AHasNextLine)
            return 0;
    } else
        while (end <= length && !AIsBreak(ALine.at(end - 1)))
            ++end;
    return end;
}

QString GetTabText(const TInkoryTabTextInput& AInput, const TInkoryTabRules& ATabs, int& ALineChar, int ALineLength)
{
    const int tabWidth = TabWidthOf(ATabs);
    const int beyond = std::max(1, AInput.CaretColumn - AInput.ExpandedLength);
    int width = beyond < 2 ? tabWidth : beyond;
    // This test needs the caret's own Char, so it comes before ALineChar moves. A line already as
    // deep as the one above gives 0 or less, and no text.
    if (AInput.PreviousLineIndent && AInput.LineBlank && ALineChar < AInput.LeadingWidthAbove)
        width = AInput.LeadingWidthAbove - AInput.LeadingWidthOfLine;
    if (beyond > 1)
        ALineChar = ALineLength + 1;
    if (width <= 0)
        return QString();
    if (ATabs.TabsToSpaces) {
        // With tab width 4 and the caret at column 3, two spaces reach the stop at column 5. A
        // width taken from the line above can be less than the offset, hence the floor of 0.
        const int count = ATabs.Columns ? width - (AInput.CaretColumn - 1) % tabWidth : width;
        return QString(std::max(0, count), u' ');
    }
    return QString(width / tabWidth, u'\t') + QString(width % tabWidth, u' ');
}

int ShiftTabFrom(const QString& ALine, int ACaretChar, const TInkoryTabRules& ATabs)
{
    const int tabWidth = TabWidthOf(ATabs);
    const int width = ATabs.TabsToSpaces ? tabWidth : 1;
    // Spaces go only as a whole tab width: with width 4, Char 5 tests Chars 1 to 4, while Char 4
    // removes nothing.
    if (ATabs.TabsToSpaces && (ACaretChar - 1) % tabWidth != 0)
        return 0;
    const int from = std::max(ACaretChar - width, 1);
    if (from == ACaretChar)
        return 0;
    const QString piece = ALine.mid(from - 1, width);
    const bool removable = ATabs.TabsToSpaces ? piece == QString(tabWidth, u' ') : piece == QStringLiteral("\t");
    return removable ? from : 0;
}

QString BlockUnindentPiece(const QString& ALine, int AIndex, int ATabWidth)
{
    const int width = std::max(1, ATabWidth);
    if (AIndex < 0 || AIndex >= ALine.size())
        return QString();
    if (ALine.at(AIndex) == u'\t')
        return QStringLiteral("\t");
    int spaces = 0;
    while (spaces < width && AIndex + spaces < ALine.size() && ALine.at(AIndex + spaces) == u' ')
        ++spaces;
    QString piece(spaces, u' ');
    // With width 4, two spaces and a tab go together, but a tab after four spaces stays.
    if (spaces < width && AIndex + spaces < ALine.size() && ALine.at(AIndex + spaces) == u'\t')
        piece += u'\t';
    return piece;
}

QString ConvertCase(const QString& AText, TInkoryCaseConversion AConversion)
{
    // The default locale decides the case mapping, so results can differ between locales.
    const QLocale locale;
    switch (AConversion) {
    case TInkoryCaseConversion::Upper:
        return locale.toUpper(AText);
    case TInkoryCaseConversion::Lower:
        return locale.toLower(AText);
    case TInkoryCaseConversion::Alternating:
        return ToggleCase(AText);
    case TInkoryCaseConversion::Sentence:
        return AText.isEmpty() ? AText : locale.toUpper(AText.left(1)) + locale.toLower(AText.mid(1));
    case TInkoryCaseConversion::Title:
        return TitleCase(AText);
    }
    return AText;
}

void SplitIndent(const QString& ALine, QString& AIndent, QString& ARest)
{
    qsizetype i = 0;
    while (i < ALine.size() && ALine.at(i).unicode() < 33 && ALine.at(i).unicode() != InkoryNulPlaceholder)
        ++i;
    AIndent = ALine.left(i);
    ARest = ALine.mid(i);
}

TInkoryLineCommentStep ToggleLineCommentOf(const QString& ALine, const QStringList& ATokens)
{
    TInkoryLineCommentStep step;
    QString rest;
    SplitIndent(ALine, step.Indent, rest);
    // While no token is found, index + 1 picks the first one. With tokens # and ; the line "  x"
    // becomes "#  x", then ";  x", then "  x" again.
    qsizetype index = -1;
    if (!rest.isEmpty())
        for (qsizetype k = 0; k < ATokens.size(); ++k)
            if (!ATokens.at(k).isEmpty() && rest.startsWith(ATokens.at(k))) {
                index = k;
                break;
            }
    if (index >= 0) {
        step.Removed = ATokens.at(index);
        rest.remove(0, step.Removed.size());
    }
    if (index + 1 < ATokens.size())
        step.Added = ATokens.at(index + 1);
    // The token goes before the indentation, so on the next step Indent is empty and the white
    // space travels in rest.
    step.Result = step.Added + step.Indent + rest;
    return step;
}

int CaseStepCommand(int ACycle, bool AColumnMode)
{
    // The first three steps have a column command five above the normal one; the others ignore
    // AColumnMode.
    switch (ACycle) {
    case caUpper:
        return AColumnMode ? 625 : 620;
    case caLower:
        return AColumnMode ? 626 : 621;
    case caAlternating:
        return AColumnMode ? 627 : 622;
    case caSentence:
        return 623;
    case caTitle:
        return 624;
    case caKeywordsUpper:
        return 628;
    case caKeywordsLower:
        return 629;
    case caKeywordsTitle:
        return 630;
    default:
        return 0;
    }
}
