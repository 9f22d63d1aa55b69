// Which words the control has spell tested, how its error list follows the edits, and
// moving the caret from error to error. The checker may serve other controls too: the
// errors are this control's own.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/spelling/InkorySpellCheck.h"
#include "inkory/core/buffer/InkoryLines.h"

namespace {

// Keeps a list of misspelled words as text positions and looks errors up in it for underlines and
// caret moves. A full check and an edit of some lines share one scan, which runs the highlighter
// over the lines and appends each word the checker rejects. The scan neither clears nor sorts, so
// its callers drop or shift old entries before it and sort after it. Entries count characters from
// 1 and lines from 0.
bool IsCheckedTokenType(TInkoryRangeType AType)
{
    return AType == ttBlockComment || AType == ttLineComment || AType == ttString;
}

bool AllLetters(QStringView AText)
{
    return std::all_of(AText.begin(), AText.end(), [](QChar AChar) { return AChar.isLetter(); });
}

} // namespace

void TCustomInkory::SetSpellCheck(TInkorySpellCheck* AValue)
{
    FSpellCheck = AValue;
    // The entries are the previous checker's verdicts; the list stays empty until the next check.
    FSpellCheckItems->Clear();
}

bool TCustomInkory::SpellChecking() const
{
    return FSpellCheck && FSpellCheck->IsOpen() && FOptions.Contains(eoSpellCheck) && !FSimpleMode;
}

void TCustomInkory::SpellCheckLines(int AFirstLine, int ALastLine)
{
    if (!SpellChecking())
        return;
    const TInkoryHighlighterComments& comments = FHighlighter->Comments();
    // A highlighter with any kind of comment limits the check to comments and strings; without
    // one, as for plain text, every token is a candidate.
    const bool onlyCommentsAndStrings = comments.LineCommentsFound || comments.BlockCommentsFound
        || !comments.LineComments.isEmpty() || !comments.BlockComments.isEmpty();
    const int last = std::min(ALastLine, FLines->Count() - 1);
    for (int line = std::max(0, AFirstLine); line <= last; ++line) {
        TokenizeLine(line);
        while (!FHighlighter->EndOfLine()) {
            const QStringView token = FHighlighter->TokenView();
            if (token.size() >= 2 && (!onlyCommentsAndStrings || IsCheckedTokenType(FHighlighter->TokenType()))
                && AllLetters(token) && !FSpellCheck->IsCorrectlyWritten(token.toString()))
                FSpellCheckItems->Add({ FHighlighter->TokenPosition() + 1, line });
            FHighlighter->Next();
        }
    }
}

void TCustomInkory::DoSpellCheck()
{
    if (!FSpellCheck)
        return;
    // Cleared before SpellCheckLines makes its own test, so a recheck with the option switched off
    // leaves no errors.
    FSpellCheckItems->Clear();
    // The caret stays where the user has it: a recheck only finds the errors.
    SpellCheckLines(0, FLines->Count() - 1);
    FSpellCheckItems->Sort();
    ClearMinimapBuffer();
    Invalidate();
}

void TCustomInkory::SpellCheckLinesChanged(int ALine, int ACount)
{
    if (!FSpellCheck || !FOptions.Contains(eoSpellCheck))
        return;
    if (ACount == 0) {
        FSpellCheckItems->RemoveLines(ALine, ALine);
        SpellCheckLines(ALine, ALine);
        FSpellCheckItems->Sort();
    } else if (ACount < 0) {
        FSpellCheckItems->RemoveLines(ALine, ALine - ACount - 1);
        FSpellCheckItems->ShiftLines(ALine, ACount);
    } else {
        // Old entries move down first, so that those found in the new lines are not shifted with
        // them.
        FSpellCheckItems->ShiftLines(ALine, ACount);
        SpellCheckLines(ALine, ALine + ACount - 1);
        FSpellCheckItems->Sort();
    }
}

void TCustomInkory::MoveCaretToSpellCheckError(int AIndex)
{
    if (AIndex < 0)
        return;
    const TInkoryTextPosition error = FSpellCheckItems->Items(AIndex);
    const int length = int(WordAtTextPosition(error).size());
    SetTextPosition({ error.Char + length, error.Line });
    EnsureCursorPositionVisible();
    Invalidate();
    if (isVisible())
        setFocus();
}

void TCustomInkory::SpellCheckFindNextError()
{
    MoveCaretToSpellCheckError(FSpellCheckItems->GetNextErrorItemIndex(TextPosition()));
}

void TCustomInkory::SpellCheckFindPreviousError()
{
    // From the end of a word, step back over it first, so that its own error is not found.
    TInkoryTextPosition position = TextPosition();
    // With the caret at 9 after a word on 5 to 8, this gives 8, and the word's length of 4 then
    // takes it to 4, just before the word.
    position.Char = std::max(1, position.Char - 1);
    position.Char = std::max(1, position.Char - int(WordAtTextPosition(position).size()));
    MoveCaretToSpellCheckError(FSpellCheckItems->GetPreviousErrorItemIndex(position));
}

bool TCustomInkory::SpellingErrorAt(int ALineIndex, int ACharIndex, TInkoryUnderline& AUnderline, TColor& AColor)
{
    // The index counts from 0 and the entries from 1. The two output arguments are written only
    // when the result is true.
    if (!FSpellCheck || !FOptions.Contains(eoSpellCheck) || FSpellCheckItems->Count() == 0
        || !FSpellCheckItems->Contains({ ACharIndex + 1, ALineIndex }))
        return false;
    AUnderline = FSpellCheck->Underline;
    AColor = FSpellCheck->UnderlineColor;
    return true;
}
