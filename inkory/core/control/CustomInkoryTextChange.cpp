// The one path that deletes and inserts text (ReplaceSelectionAt) and the public
// text-changing methods around it. Each method writes the undo records that let the
// change be undone; ReplaceSelectionAt itself records only the insertions it is told to.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/util/InkoryUtils.h"

#include <QScopeGuard>

#include <algorithm>
#include <climits>

namespace {

// The pieces of a text between its line breaks (CR LF, CR or LF).
QStringList SplitAtLineBreaks(const QString& AText)
{
    QStringList pieces;
    // Counted first: a list grown line by line would copy itself over and over on a big text.
    pieces.reserve(AText.count(u'\n') + AText.count(u'\r') + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        pieces.append(AText.mid(start, i - start));
        if (c == u'\r' && i + 1 < AText.size() && AText.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    pieces.append(AText.mid(start));
    return pieces;
}

// Walks the pieces of a text between its line breaks (CR LF, CR or LF), the pieces
// SplitAtLineBreaks lists, one at a time.
class TLineBreakCursor {
public:
    explicit TLineBreakCursor(const QString& AText)
        : FText(reinterpret_cast<const char16_t*>(AText.constData()))
        , FLength(AText.size())
    {
    }
    qsizetype Count() const
    {
        qsizetype count = 1;
        for (qsizetype i = 0; i < FLength; ++i)
            if (FText[i] == u'\n' || (FText[i] == u'\r' && (i + 1 == FLength || FText[i + 1] != u'\n')))
                ++count;
        return count;
    }
    QString Next()
    {
        qsizetype end = FStart;
        while (end < FLength && FText[end] != u'\n' && FText[end] != u'\r')
            ++end;
        QString piece(reinterpret_cast<const QChar*>(FText + FStart), end - FStart);
        FStart = end + (end + 1 < FLength && FText[end] == u'\r' && FText[end + 1] == u'\n' ? 2 : 1);
        return piece;
    }

private:
    const char16_t* FText;
    qsizetype FLength;
    qsizetype FStart = 0;
};

bool OnlyBlanks(const QString& AText)
{
    return std::all_of(AText.cbegin(), AText.cend(), [](QChar c) { return c.unicode() <= 32; });
}

} // namespace

QString TCustomInkory::GapFilling(int AGap, bool ALineIsBlank) const
{
    if (AGap <= 0)
        return QString();
    const int width = qMax(1, FTabs->Width());
    if (FTabs->Options().Contains(toTabsToSpaces) || !ALineIsBlank)
        return QString(AGap, u' ');
    return QString(AGap / width, u'\t') + QString(AGap % width, u' ');
}

QString TCustomInkory::FitToMaxLength(const QString& AText, qint64 ARemovedLength)
{
    if (FMaxLength <= 0 || AText.isEmpty())
        return AText;
    const qint64 room = FMaxLength - (FLines->GetTextLength() - ARemovedLength);
    if (room >= AText.size())
        return AText;
    if (room <= 0)
        return QString();
    qsizetype length = qsizetype(room);
    if (AText.at(length - 1).isHighSurrogate())
        --length; // never keep half of a surrogate pair
    return AText.left(length);
}

void TCustomInkory::ReplaceSelectionAt(TInkorySelectionMode ASelectionMode, const QString& AValue, bool AAddToUndoList,
    const TInkoryTextPosition& ATextPosition, int AChangeBlockNumber)
{
    BeginUpdate();
    TInkoryTextPosition p = ATextPosition;
    auto closing = qScopeGuard([this, &p] {
        PlaceCaret(p);
        EndUpdate();
    });
    const TInkoryTextPosition start = SelectionStartPosition();
    const TInkoryTextPosition end = SelectionEndPosition();
    if (start != end) {
        DeleteSelectionRange(ASelectionMode, start, end);
        p = start;
    }
    if (AValue.isEmpty()) {
        FPosition.SelectionStart = start;
        FPosition.SelectionEnd = start;
        return;
    }
    if (FLines->Count() == 0)
        FDocument->AddLine(QString());
    const int firstLine = p.Line;
    const int added = ASelectionMode == smColumn ? InsertColumnText(AValue, AAddToUndoList, p, AChangeBlockNumber)
                                                 : InsertNormalText(AValue, AAddToUndoList, p);
    // The caller trims the inserted lines after it recorded the insertion, so that undo
    // puts the trimmed blanks back before it takes the insertion out again.
    if (added > 0 && AAddToUndoList && FOptions.Contains(eoTrimTrailingSpaces))
        FInsertedLinesToTrim = { firstLine, firstLine + added };
}

void TCustomInkory::TrimInsertedLines()
{
    const auto [first, last] = std::exchange(FInsertedLinesToTrim, { -1, -1 });
    if (first < 0)
        return;
    for (int i = first; i <= last && i < FLines->Count(); ++i)
        TrimTrailingSpacesOfLine(i, false);
    // Trimming can take blanks the inserted text ended with: the caret and the selection
    // end where the line now ends.
    const auto clamp = [this](TInkoryTextPosition& APosition) {
        if (APosition.Line >= 0 && APosition.Line < FLines->Count())
            APosition.Char = std::min(APosition.Char, FLines->StringLength(APosition.Line) + 1);
    };
    TInkoryTextPosition caret = TextPosition();
    clamp(caret);
    clamp(FPosition.SelectionStart);
    clamp(FPosition.SelectionEnd);
    PlaceCaret(caret);
}

void TCustomInkory::ReplaceSelectionAtCaret(const QString& AValue)
{
    ReplaceSelectionAt(FSelection->ActiveMode(), AValue, true, TextPosition(), 0);
}

void TCustomInkory::DeleteSelectionRange(
    TInkorySelectionMode AMode, const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd)
{
    if (AMode == smColumn) {
        TInkoryTextPosition s = ABegin;
        TInkoryTextPosition e = AEnd;
        if (e.Char < s.Char)
            std::swap(s.Char, e.Char);
        const TInkoryViewPosition vs = TextToViewPosition(s);
        const TInkoryViewPosition ve = TextToViewPosition(e);
        for (int row = vs.Row; row <= ve.Row; ++row) {
            const TInkoryTextPosition a = ViewToTextPosition({ vs.Column, row });
            const TInkoryTextPosition b = ViewToTextPosition({ ve.Column, row });
            if (a.Line < 0 || a.Line >= FLines->Count() || b.Char <= a.Char)
                continue;
            QString line = FLines->Strings(a.Line);
            if (a.Char - 1 < line.size()) {
                line.remove(a.Char - 1, b.Char - a.Char);
                FDocument->SetLine(a.Line, line);
            }
        }
        return;
    }
    if (FLines->Count() == 0)
        return;
    // The first line is changed inside its own text: deleting in a huge line costs what
    // goes, and the rest of the last line is all that moves.
    const QString rest = AEnd.Line != ABegin.Line ? FLines->Strings(AEnd.Line).mid(AEnd.Char - 1) : QString();
    const int remove = std::min(AEnd.Line - ABegin.Line, FLines->Count() - ABegin.Line - 1);
    if (remove > 0)
        FDocument->DeleteLines(ABegin.Line + 1, remove);
    if (AEnd.Line == ABegin.Line)
        FDocument->EditLine(ABegin.Line, ABegin.Char - 1, AEnd.Char - ABegin.Char, QStringView());
    else
        FDocument->EditLine(ABegin.Line, ABegin.Char - 1, INT_MAX, rest);
    if (FEvents.OnAfterDeleteSelection)
        FEvents.OnAfterDeleteSelection(this);
}

int TCustomInkory::InsertNormalText(const QString& AValue, bool AAddToUndoList, TInkoryTextPosition& APosition)
{
    while (FLines->Count() <= APosition.Line)
        FDocument->AddLine(QString());
    // The line is changed inside its own text (no copy of it is held here): an insert into
    // a huge line costs what it adds; only the part after the position moves when the
    // text holds breaks.
    const int length = FLines->StringLength(APosition.Line);
    const int at = std::clamp(APosition.Char - 1, 0, length); // the characters kept before the text
    QString filling;
    const int gap = APosition.Char - 1 - length;
    if (gap > 0) {
        filling = GapFilling(gap, OnlyBlanks(FLines->Strings(APosition.Line)));
        if (AAddToUndoList)
            AddUndoInsert(APosition, { APosition.Char - gap, APosition.Line }, APosition, QString(), smNormal, 0);
    }
    const int prefixLength = at + int(filling.size());
    const int suffixLength = length - at;
    // The pieces go into the buffer one by one, without a list of them: a formatted
    // document can have millions of lines.
    TLineBreakCursor pieces(AValue);
    const qsizetype counted = pieces.Count();
    if (counted > INT_MAX)
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    const int pieceCount = int(counted);
    const int firstLine = APosition.Line;
    if (pieceCount == 1)
        FDocument->EditLine(firstLine, at, 0, filling + AValue);
    else {
        const QString suffix = FLines->TextLines(firstLine).mid(at);
        FDocument->EditLine(firstLine, at, INT_MAX, filling + pieces.Next());
        FDocument->InsertLines(firstLine + 1, pieceCount - 1, [&pieces, &suffix, pieceCount](int ALine) {
            return ALine == pieceCount - 2 ? pieces.Next() + suffix : pieces.Next();
        });
    }
    const int lastLine = firstLine + pieceCount - 1;
    APosition = { FLines->StringLength(lastLine) - suffixLength + 1, lastLine };
    // The inserted text is selected as text, also under a chosen column mode, which the
    // setters would put back in effect.
    const TInkorySelectionMode mode = FSelection->ActiveMode();
    SetSelectionStartPosition({ prefixLength + 1, firstLine });
    SetSelectionEndPosition(APosition);
    FSelection->SetActiveMode(mode);
    return pieceCount - 1;
}

int TCustomInkory::InsertColumnText(
    const QString& AValue, bool AAddToUndoList, TInkoryTextPosition& APosition, int AChangeBlockNumber)
{
    const QStringList pieces = SplitAtLineBreaks(AValue);
    const int column = APosition.Char;
    int appended = 0;
    int line = APosition.Line;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        line = APosition.Line + int(k);
        const QString& piece = pieces.at(k);
        if (piece.isEmpty())
            continue;
        const int length = int(piece.size());
        if (line >= FLines->Count()) {
            while (FLines->Count() < line) { // an empty piece left a line missing before
                FDocument->AddLine(QString());
                ++appended;
            }
            const TInkoryTextPosition q { int(FLines->Strings(line - 1).size()) + 1, line };
            FDocument->AddLine(GapFilling(column - 1, true) + piece);
            ++appended;
            if (AAddToUndoList)
                FUndoList->AddChange(crLineBreak, q, q, q, QString(), smNormal, AChangeBlockNumber);
        } else {
            QString text = FLines->Strings(line);
            if (text.size() < column - 1)
                text += QString(column - 1 - text.size(), u' ');
            text.insert(column - 1, piece);
            FDocument->SetLine(line, text);
        }
        if (AAddToUndoList)
            AddUndoInsert({ column, line }, { column, line }, { column + length, line }, QString(),
                FSelection->ActiveMode(), AChangeBlockNumber);
    }
    APosition = { column + int(pieces.last().size()), line };
    return appended;
}

void TCustomInkory::SetSelectedText(const QString& AValue)
{
    const bool outermost = !FLines->Updating() && !FUndoList->InsideUndoBlock();
    if (outermost)
        ClearCodeFolding();
    const TInkoryTextPosition start = SelectionStartPosition();
    const TInkoryTextPosition end = SelectionEndPosition();
    const QString selected = start != end ? SelectedText() : QString();
    const QString value = FitToMaxLength(AValue, selected.size());
    if (start != end)
        AddUndoDelete(TextPosition(), start, end, selected, FSelection->ActiveMode(), 0);
    else
        FSelection->SetActiveMode(FSelection->Mode());
    ReplaceSelectionAtCaret(value);
    if (!value.isEmpty() && FSelection->ActiveMode() == smNormal)
        AddUndoInsert(TextPosition(), FPosition.SelectionStart, FPosition.SelectionEnd, QString(), smNormal, 0);
    TrimInsertedLines();
    if (outermost)
        InitCodeFolding();
}

void TCustomInkory::SetSelectedTextEmpty(const QString& AChangeString)
{
    if (!FMultiEdit.Carets.empty() && FMultiEdit.SelectionAvailable) {
        // Last caret first, so that the carets before it on the same line keep their places.
        for (auto it = FMultiEdit.Carets.rbegin(); it != FMultiEdit.Carets.rend(); ++it) {
            // The caret is a view position; its anchor is a text position: compare as text.
            const TInkoryTextPosition caret = ViewToTextPosition(*it);
            const int from = std::min(caret.Char, it->AnchorChar);
            const int to = std::max(caret.Char, it->AnchorChar);
            FPosition.SelectionStart = { from, it->AnchorLine };
            FPosition.SelectionEnd = { to, it->AnchorLine };
            PlaceCaret(FPosition.SelectionEnd);
            ReplaceSelectionOfOneCaret(AChangeString);
        }
    } else
        ReplaceSelectionOfOneCaret(AChangeString);
    if (FEvents.OnAfterDeleteSelection)
        FEvents.OnAfterDeleteSelection(this);
    EnsureCursorPositionVisible(false, false);
}

void TCustomInkory::ReplaceSelectionOfOneCaret(const QString& AChangeString)
{
    const TInkoryTextPosition start = SelectionStartPosition();
    const TInkoryTextPosition end = SelectionEndPosition();
    const QString selected = SelectedText();
    const QString value = FitToMaxLength(AChangeString, selected.size());
    AddUndoDelete(TextPosition(), start, end, selected, FSelection->ActiveMode(), 0);
    ReplaceSelectionAtCaret(value);
    const TInkoryTextPosition q = TextPosition();
    if (!value.isEmpty() && FSelection->ActiveMode() == smNormal)
        AddUndoInsert(start, start, q, QString(), smNormal, 0);
    FPosition.SelectionStart = q;
    FPosition.SelectionEnd = q;
}

void TCustomInkory::DeleteSelection()
{
    if (SelectionAvailable())
        SetSelectedText(QString());
}

void TCustomInkory::InsertText(const QString& AText)
{
    if (!FMultiEdit.Carets.empty() && FMultiEdit.SelectionAvailable) {
        SetSelectedTextEmpty(AText);
        return;
    }
    const TInkoryTextPosition caret = TextPosition();
    TInkoryTextPosition start0 = FPosition.SelectionStart;
    const TInkoryTextPosition end0 = FPosition.SelectionEnd;
    const TInkorySelectionMode mode = FSelection->Mode();
    BeginUpdate();
    FDocument->BeginEdit();
    auto closing = qScopeGuard([this] {
        FDocument->EndEdit();
        EndUpdate();
    });
    FUndoList->AddChange(crCaret, caret, start0, end0, QString(), smNormal, 0);
    QString text = AText;
    if (SelectionAvailable()) {
        const TInkoryTextPosition start = SelectionStartPosition();
        const TInkoryTextPosition end = SelectionEndPosition();
        const QString selected = SelectedText();
        text = FitToMaxLength(AText, selected.size());
        AddUndoDelete(caret, start, end, selected, FSelection->ActiveMode(), 0);
        FPosition.SelectionStart = start0;
        FPosition.SelectionEnd = end0;
        start0 = start;
    } else {
        text = FitToMaxLength(AText, 0);
        FSelection->SetActiveMode(mode);
        start0 = caret;
    }
    ReplaceSelectionAt(mode, text, true, TextPosition(), 0);
    FPosition.SelectionStart = FPosition.SelectionEnd;
    UpdateCharacterCount(text, true);
    if (mode == smNormal && !text.isEmpty())
        AddUndoPaste(caret, start0, TextPosition(), QString(), mode, 0);
    TrimInsertedLines();
}

void TCustomInkory::SetTextBetween(
    const TInkoryTextPosition& ATextBeginPosition, const TInkoryTextPosition& ATextEndPosition, const QString& AValue)
{
    const TInkorySelectionMode savedMode = FSelection->Mode();
    FSelection->SetMode(smNormal);
    FDocument->BeginEdit();
    auto closing = qScopeGuard([this, savedMode] {
        FDocument->EndEdit();
        FSelection->SetMode(savedMode);
    });
    FUndoList->AddChange(crCaret, TextPosition(), FPosition.SelectionStart, FPosition.SelectionStart, QString(),
        FSelection->ActiveMode(), 0);
    FPosition.SelectionStart = ATextBeginPosition;
    FPosition.SelectionEnd = ATextEndPosition;
    SetSelectedText(AValue);
}

void TCustomInkory::InsertBlock(const TInkoryTextPosition& ABlockBeginPosition,
    const TInkoryTextPosition& ABlockEndPosition, const QString& AChangeStr, bool AAddToUndoList)
{
    const TInkorySelectionMode savedMode = FSelection->ActiveMode();
    auto closing = qScopeGuard([this, savedMode] { FSelection->SetActiveMode(savedMode); });
    SetTextPositionAndSelection(ABlockBeginPosition, ABlockBeginPosition, ABlockEndPosition);
    FSelection->SetActiveMode(smColumn);
    ReplaceSelectionAt(smColumn, AChangeStr, AAddToUndoList, TextPosition(), 0);
    TrimInsertedLines();
}

void TCustomInkory::InsertLine(int ALineNumber, const QString& AValue)
{
    const int n = std::clamp(ALineNumber, 1, FLines->Count() + 1);
    // The new line brings its line break: both must fit under MaxLength.
    const QString lineBreak = FLines->DefaultLineBreak();
    const QString fitted = FitToMaxLength(lineBreak + AValue, 0);
    if (fitted.size() < lineBreak.size())
        return;
    const QString value = fitted.mid(lineBreak.size());
    BeginUpdate();
    FDocument->BeginEdit();
    auto closing = qScopeGuard([this] {
        FDocument->EndEdit();
        EndUpdate();
    });
    FUndoList->AddChange(
        crCaret, TextPosition(), FPosition.SelectionStart, FPosition.SelectionEnd, QString(), smNormal, 0);
    FDocument->InsertLine(n - 1, value);
    TInkoryTextPosition from;
    TInkoryTextPosition to;
    if (n < FLines->Count()) {
        from = { 1, n - 1 };
        to = { 1, n };
    } else if (n >= 2) {
        from = { int(FLines->Strings(n - 2).size()) + 1, n - 2 };
        to = { int(value.size()) + 1, n - 1 };
    } else { // the only line: nothing before it to break
        from = { 1, 0 };
        to = { int(value.size()) + 1, 0 };
    }
    AddUndoInsert(from, from, to, QString(), smNormal, 0);
}

void TCustomInkory::DeleteLines(int ALineNumber, int ACount)
{
    if (ACount <= 0 || FLines->Count() == 0)
        return;
    const int last = FLines->Count() - 1;
    const int first = std::clamp(ALineNumber, 1, last + 1) - 1;
    if (first + ACount - 1 < last) {
        FPosition.SelectionStart = { 1, first };
        FPosition.SelectionEnd = { 1, first + ACount };
    } else if (first > 0) {
        // The range reaches the last line: the break before the first deleted line goes too.
        FPosition.SelectionStart = { int(FLines->Strings(first - 1).size()) + 1, first - 1 };
        FPosition.SelectionEnd = { int(FLines->Strings(last).size()) + 1, last };
    } else {
        // Every line: there is no line before the first, so the text is emptied.
        FPosition.SelectionStart = { 1, 0 };
        FPosition.SelectionEnd = { int(FLines->Strings(last).size()) + 1, last };
    }
    BeginUpdate();
    auto closing = qScopeGuard([this] { EndUpdate(); });
    SetSelectedTextEmpty(QString());
}

void TCustomInkory::ReplaceLine(int ALineNumber, const QString& AValue, TInkoryStringFlags AFlags)
{
    const int line = ALineNumber - 1;
    if (line < 0 || line >= FLines->Count())
        return;
    BeginUpdate();
    auto closing = qScopeGuard([this] { EndUpdate(); });
    QString old = FLines->Strings(line);
    const QString value = FitToMaxLength(AValue, old.size());
    if (AFlags.Contains(sfEmptyLine))
        old += FLines->DefaultLineBreak();
    AddUndoPaste({ 1, line }, { 1, line }, { int(value.size()) + 1, line }, old, FSelection->ActiveMode(), 0);
    FDocument->SetLine(line, value);
    if (AFlags.Contains(sfEmptyLine))
        FLines->IncludeFlag(line, sfEmptyLine);
    else
        FLines->ExcludeFlag(line, sfEmptyLine);
}

void TCustomInkory::TrimTrailingSpaces()
{
    BeginUpdate();
    FDocument->BeginEdit();
    auto closing = qScopeGuard([this] {
        FDocument->EndEdit();
        EndUpdate();
    });
    for (int i = 0; i < FLines->Count(); ++i)
        TrimTrailingSpacesOfLine(i, true);
    Invalidate();
}

// Trimming records the removed blanks, so that undo records written later still find
// their text where they expect it.
void TCustomInkory::TrimTrailingSpacesOfLine(int AIndex, bool AForce)
{
    if (!(AForce || FOptions.Contains(eoTrimTrailingSpaces)) || AIndex < 0 || AIndex >= FLines->Count())
        return;
    const QString line = FLines->Strings(AIndex);
    const QString trimmed = TextTrimRight(line);
    if (trimmed.size() == line.size())
        return;
    // Through the document, so that every view of it repaints and rescans the line.
    FDocument->SetLine(AIndex, trimmed);
    const TInkoryTextPosition from { int(trimmed.size()) + 1, AIndex };
    AddUndoDelete(TextPosition(), from, { int(line.size()) + 1, AIndex }, line.mid(trimmed.size()), smNormal, 0);
}
