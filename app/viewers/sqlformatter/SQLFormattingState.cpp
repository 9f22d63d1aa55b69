/*
 * Builds the formatted text in one growing buffer and keeps the facts needed to continue it
 * correctly. Ordinary text passes through Append, which first ends an open line comment and then
 * keeps adjoining words apart; literals and comments also get their offsets recorded, so that
 * later re-indenting and trimming leave them alone. A nested part can be formatted in its own
 * state object and merged with PartialAppend, which shifts its recorded offsets. Keywords are
 * remembered per indentation level, so their lookup depends on the level set at the time.
 */
#include "app/viewers/sqlformatter/SQLFormattingState.h"

#include "platform/regex/Regex.h"

namespace {

bool IsBlank(const QString& AText)
{
    for (QChar c : AText)
        if (c.unicode() > 0x20 && !c.isSpace())
            return false;
    return true;
}

bool IsWordCharacter(QChar C)
{
    return C.isLetterOrNumber() || C == u'_' || C == u'@' || C == u'#' || C == u'$';
}

bool IsLineBreakAt(const QString& AText, qsizetype AIndex)
{
    return AText[AIndex] == u'\r' || AText[AIndex] == u'\n';
}

} // namespace

TSQLFormattingState::TSQLFormattingState(
    const QString& AIndentString, int ASpacesPerTab, int AMaxLineWidth, int AInitialIndentLevel)
    : FMaxLineWidth(AMaxLineWidth)
    , FIndentLevel(AInitialIndentLevel)
    , FIndentString(AIndentString)
{
    // A width in columns, not characters: a tab with ASpacesPerTab 2 counts 2, four spaces count
    // 4.
    for (QChar c : AIndentString)
        FIndentLength += c == u'\t' ? ASpacesPerTab : 1;
}

void TSQLFormattingState::Append(const QString& AText)
{
    // This runs before the word check: closing the comment puts a line break and indent at the end
    // of the buffer, so no extra space is added.
    if (FLineCommentOpen && !AText.isEmpty())
        CloseLineComment();
    KeepWordsApart(AText);
    FStringBuilder += AText;
}

// Two words written with nothing between them would read as one word: whatever the
// rules asked, a space keeps them apart.
void TSQLFormattingState::KeepWordsApart(const QString& ANext)
{
    if (ANext.isEmpty() || FStringBuilder.isEmpty())
        return;
    if (IsWordCharacter(FStringBuilder.back()) && IsWordCharacter(ANext.front()))
        FStringBuilder += u' ';
}

// A line comment runs to the end of its line, so nothing may follow it there.
void TSQLFormattingState::CloseLineComment()
{
    FLineCommentOpen = false;
    FStringBuilder += QLatin1String("\r\n");
    for (int i = 0; i < FIndentLevel; ++i)
        FStringBuilder += FIndentString;
    FConsecutiveLineBreaks = 1;
}

void TSQLFormattingState::AddOutputContent(const QString& AContent)
{
    Append(AContent);
    if (!IsBlank(AContent))
        FConsecutiveLineBreaks = 0;
}

void TSQLFormattingState::AddOutputVerbatim(const QString& AContent)
{
    if (FLineCommentOpen && !AContent.isEmpty())
        CloseLineComment();
    KeepWordsApart(AContent);
    // Taken after the break and the separating space, so both stay outside the protected range.
    const qsizetype start = FStringBuilder.size();
    FStringBuilder += AContent;
    FVerbatimRanges.emplace_back(start, FStringBuilder.size());
    if (!IsBlank(AContent))
        FConsecutiveLineBreaks = 0;
}

void TSQLFormattingState::AddOutputLineBreak()
{
    // Two breaks in a row make one empty line; further requests are dropped until the count is
    // reset.
    if (FConsecutiveLineBreaks >= 2)
        return;
    FLineCommentOpen = false;
    FStringBuilder += QLatin1String("\r\n");
    ++FConsecutiveLineBreaks;
}

void TSQLFormattingState::AddOutputSpace()
{
    Append(QStringLiteral(" "));
}

void TSQLFormattingState::Indent(int AIndentLevel)
{
    for (int i = 0; i < AIndentLevel; ++i)
        Append(FIndentString);
}

void TSQLFormattingState::DecreaseOutputIndent()
{
    const qsizetype length = FIndentLength;
    if (length <= 0 || FStringBuilder.size() < length || FLineCommentOpen)
        return;
    // Ranges are in ascending order, so testing the last one is enough to keep the chop out of a
    // literal or comment.
    if (!FVerbatimRanges.empty() && FVerbatimRanges.back().second > FStringBuilder.size() - length)
        return;
    if (QStringView(FStringBuilder).right(length) == FIndentString)
        FStringBuilder.chop(length);
}

void TSQLFormattingState::WhiteSpaceBreakToNextLine()
{
    AddOutputLineBreak();
    Indent(FIndentLevel);
    if (FAdditionalSpaces > 0)
        Append(QString(FAdditionalSpaces, u' '));
    if (FCaseSpaces > 0)
        Append(QString(FCaseSpaces, u' '));
    FBreakExpected = false;
    FWordSeparatorExpected = false;
}

// For "ab\r\ncde\r\n" the final break is skipped and the result is 3; a tab counts as one
// character.
int TSQLFormattingState::CurrentLineLength() const
{
    qsizetype end = FStringBuilder.size();
    // A final line break does not start a new, empty line.
    if (end > 0 && FStringBuilder[end - 1] == u'\n')
        --end;
    if (end > 0 && FStringBuilder[end - 1] == u'\r')
        --end;
    qsizetype start = end;
    while (start > 0 && !IsLineBreakAt(FStringBuilder, start - 1))
        --start;
    return int(end - start);
}

void TSQLFormattingState::PartialAppend(const TSQLFormattingState& APart, bool ABreakExpected)
{
    // Continuation lines are padded to the indent when the part gets lines of its own, level 2
    // with width 2 giving 4, and otherwise to the column where the part begins.
    const int width = ABreakExpected ? FIndentLevel * FIndentLength : CurrentLineLength();
    const QString padding(qMax(0, width), u' ');
    const QString& value = APart.FStringBuilder;
    const TSQLVerbatimRanges& ranges = APart.FVerbatimRanges;
    if (FLineCommentOpen && !value.isEmpty())
        CloseLineComment();
    if (ABreakExpected) {
        FStringBuilder += QLatin1String("\r\n");
        FStringBuilder += padding;
    }
    // Line breaks the formatter wrote get the padding; those inside literals and
    // comments stay exactly as written, and the ranges move with the text.
    size_t next = 0;
    qsizetype openStart = -1;
    // Called before each character is copied, so an offset in the part is matched to the buffer
    // size at that moment. Appending "a\r\n'x'" with range [3, 6) to "SELECT " pads the second
    // line by 7, and the range becomes [17, 20). The loop lets one range end and the next start at
    // the same offset.
    const auto sync = [&](qsizetype AIndex) {
        while (next < ranges.size()) {
            if (openStart < 0) {
                if (ranges[next].first != AIndex)
                    return;
                openStart = FStringBuilder.size();
            }
            if (ranges[next].second != AIndex)
                return;
            FVerbatimRanges.emplace_back(openStart, FStringBuilder.size());
            openStart = -1;
            ++next;
        }
    };
    FStringBuilder.reserve(FStringBuilder.size() + value.size() + padding.size() * 8 + 4);
    for (qsizetype i = 0; i < value.size(); ++i) {
        sync(i);
        const QChar c = value[i];
        FStringBuilder += c;
        if (c == u'\n' && i > 0 && value[i - 1] == u'\r' && openStart < 0)
            FStringBuilder += padding;
    }
    sync(value.size());
    if (ABreakExpected) {
        FStringBuilder += QLatin1String("\r\n");
        FStringBuilder += padding;
    }
    FLineCommentOpen = APart.FLineCommentOpen && !ABreakExpected;
    if (!IsBlank(value))
        FConsecutiveLineBreaks = 0;
}

void TSQLFormattingState::SetRecentKeyword(const QString& AName)
{
    const QString upper = AName.toUpper();
    // Skipping BY keeps GROUP or ORDER as the last keyword.
    if (upper == QLatin1String("BY"))
        return;
    FLastKeyword = upper;
    // The first keyword at a level stays until ResetKeywords; FLastKeyword changes each time.
    FMostRecentKeywordsAtEachLevel.try_emplace(FIndentLevel, upper);
}

QString TSQLFormattingState::GetRecentKeyword() const
{
    // Finds the entry at the current level or, failing that, at the nearest deeper one; shallower
    // levels are not consulted.
    const auto found = FMostRecentKeywordsAtEachLevel.lower_bound(FIndentLevel);
    return found == FMostRecentKeywordsAtEachLevel.end() ? QString() : found->second;
}

void TSQLFormattingState::ResetKeywords()
{
    FMostRecentKeywordsAtEachLevel.erase(
        FMostRecentKeywordsAtEachLevel.lower_bound(FIndentLevel), FMostRecentKeywordsAtEachLevel.end());
}

bool TSQLFormattingState::OutputContainsLineBreak() const
{
    static const TRegex lineBreak(QStringLiteral("(\\r|\\n)+"), { TRegexOption::NotEmpty });
    return lineBreak.Contains(FStringBuilder);
}

bool TSQLFormattingState::StartsWithBreak() const
{
    static const TRegex startsWithBreak(QStringLiteral("^\\s*(\\r|\\n)"), { TRegexOption::NotEmpty });
    return startsWithBreak.Contains(FStringBuilder);
}
