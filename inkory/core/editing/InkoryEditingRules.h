#pragma once

// The text rules of the typing, deletion and line commands, kept apart from the control
// so that they can be checked on plain strings. Characters count from 1 where a
// parameter is called Char, columns from 1 where it is called Column; widths are in
// columns. Nothing here touches a buffer or an undo list.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct TInkoryTabRules {
    int Width = 2; // at least 1 is used
    bool Columns = true; // a tab advances to the next tab stop instead of by Width
    bool TabsToSpaces = true;
};

// Columns taken by the leading characters at or below space.
int LeadingWidth(const QString& AText, const TInkoryTabRules& ATabs);
// Spaces, or tabs followed by spaces, that fill AWidth columns.
// The indentation a line break gives the new line: the leading tabs and spaces of
// ALine as they stand, or spaces of the same width with tabs to spaces.
QString AutoIndentText(const QString& ALine, const TInkoryTabRules& ATabs);
QString IndentationText(int AWidth, const TInkoryTabRules& ATabs);
// Columns of the leading spaces, tabs and NUL placeholders among the first ACount
// characters (all of them when ACount <= 0); a tab advances to the next tab stop.
int TabStopWidth(const QString& AText, int ACount, int ATabWidth);

// Backspace right after the leading white space: how far the line is unindented.
struct TInkoryUnindentResult {
    int DeleteFrom = 1; // Char of the first deleted character; the rest up to the caret go
    int InsertSpaces = 0; // spaces inserted at DeleteFrom afterwards
};
// ALineAbove(i) gives the i-th line above the caret line (1 = the one before), or a
// null string when there is none.
TInkoryUnindentResult BackspaceUnindent(
    const QString& ALine, int ACaretChar, const TInkoryTabRules& ATabs, const std::function<QString(int)>& ALineAbove);

// Number of characters Backspace removes before ACaretChar (2 for a surrogate pair,
// never more than there are).
int BackspaceCharCount(const QString& ALine, int ACaretChar);

// End Char of DeleteWord from AChar on the line; AChar itself when nothing goes; 0 when
// the run of break characters reaches the line end and the line break goes too.
int DeleteWordEnd(const QString& ALine, int AChar, bool AHasNextLine, const std::function<bool(QChar)>& AIsBreak);

// The text a tab inserts. ACaretColumn is the caret's view column; ALineChar moves to
// the line end (length + 1) when the text is placed there to reach the caret column.
struct TInkoryTabTextInput {
    int CaretColumn = 1;
    int ExpandedLength = 0; // the line's length in columns
    bool PreviousLineIndent = false;
    bool LineBlank = false;
    int LeadingWidthOfLine = 0;
    int LeadingWidthAbove = 0; // of the nearest non-empty line above (0 when none)
};
QString GetTabText(const TInkoryTabTextInput& AInput, const TInkoryTabRules& ATabs, int& ALineChar, int ALineLength);

// Shift-tab: the Char of the first removed character, or 0 when nothing is removed.
int ShiftTabFrom(const QString& ALine, int ACaretChar, const TInkoryTabRules& ATabs);

// The indentation that block unindent removes from ALine at the 0-based AIndex: one tab,
// or up to tab width spaces plus a tab right after fewer spaces.
QString BlockUnindentPiece(const QString& ALine, int AIndex, int ATabWidth);

// Case steps of the case commands (620..627).
enum class TInkoryCaseConversion { Upper, Lower, Alternating, Sentence, Title };
QString ConvertCase(const QString& AText, TInkoryCaseConversion AConversion);

// A line split for comment toggling: leading characters below 33 (stopping at the NUL
// placeholder) and the rest.
void SplitIndent(const QString& ALine, QString& AIndent, QString& ARest);

// One line of the line-comment cycle: the token it starts with is replaced by the next
// one of ATokens; after the last token the line is uncommented.
struct TInkoryLineCommentStep {
    QString Indent;
    QString Removed; // the token taken away (empty when none)
    QString Added; // the token put at column 1 (empty when none)
    QString Result;
};
TInkoryLineCommentStep ToggleLineCommentOf(const QString& ALine, const QStringList& ATokens);

// Steps of the case cycle (ToggleSelectedCase); stored as one byte.
enum TInkoryCase : std::uint8_t {
    caUpper,
    caLower,
    caAlternating,
    caSentence,
    caTitle,
    caUnchanged,
    caKeywordsUpper,
    caKeywordsLower,
    caKeywordsTitle,
    caNone = 255 // continue the cycle
};
// The command (620..630) that a case step runs; 0 for caUnchanged.
int CaseStepCommand(int ACycle, bool AColumnMode);

// The direction MoveSelection moves a column block.
enum TInkoryMoveDirection : std::uint8_t { mdNone, mdUp, mdDown, mdLeft, mdRight };
