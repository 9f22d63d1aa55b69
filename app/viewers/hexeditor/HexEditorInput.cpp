// Caret movement, selection, keys, typing and mouse of the hex editor.
#include "HexEditor.h"

#include "platform/encoding/Encoding.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {
// The custom translation tables (typed character -> byte, byte -> shown character);
// nothing in the program changes them, so they stay the identity.
uint16_t CustomFromAnsi(uint16_t AChar)
{
    return AChar;
}
uint16_t CustomToAnsi(uint16_t AByte)
{
    return AByte;
}

// The lookup runs once, on the first call, and its result is kept even when it is null; calls then
// fall back to ASCII, so callers need no null check.
TEncoding* OemEncoding()
{
    static TEncoding* encoding = TEncoding::GetEncoding(437);
    return encoding ? encoding : TEncoding::ASCII();
}

// The digit of a bookmark key, whether Qt reports it shifted or not (US layout symbols).
int BookmarkDigit(const QKeyEvent* AEvent)
{
    // The result is zero-based: key 1 gives 0, key 9 gives 8, and -1 means the key is no bookmark
    // key. Three ways are tried in turn: the plain digit, its shifted symbol, then the position of
    // the key on the keyboard.
    const int key = AEvent->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_1;
    // The order matters, because the index in this array is the result: Key_NumberSign stands at
    // index 2, the same answer as Key_3.
    static const int shifted[] = { Qt::Key_Exclam, Qt::Key_At, Qt::Key_NumberSign, Qt::Key_Dollar, Qt::Key_Percent,
        Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk, Qt::Key_ParenLeft };
    for (int i = 0; i < 9; ++i)
        if (key == shifted[i])
            return i;
    const quint32 scan = AEvent->nativeScanCode();
    if (scan >= 10 && scan <= 18) // X11 scan codes of the digit row 1..9
        return int(scan - 10);
    return -1;
}
} // namespace

// Builds the table that ByteToChar reads and TypeChar searches backwards. A null or multi-byte
// encoding leaves it empty, and a byte is then shown as the character with its own code.
void TCustomHexEditor::SetCharEncoding(const TEncoding* AEncoding)
{
    FByteChars.clear();
    if (AEncoding && AEncoding->IsSingleByte()) {
        QByteArray bytes(256, '\0');
        for (int i = 0; i < 256; ++i)
            bytes[i] = char(i);
        // The 256 bytes are decoded in one go, so the string can be indexed by byte value only if
        // each byte gave one character. The size check below drops a result where that did not
        // happen.
        const QString chars = AEncoding->GetString(bytes);
        if (chars.size() == 256) {
            FByteChars = chars;
            // A byte the code page leaves undefined keeps its own code.
            for (int i = 0; i < 256; ++i)
                if (FByteChars[i] == QChar::ReplacementCharacter)
                    FByteChars[i] = QChar(i);
        }
    }
    viewport()->update();
}

// Maps a byte to the character shown for it under the current translation. TypeChar does the
// reverse, so a change to one translation here needs its counterpart there.
QChar TCustomHexEditor::ByteToChar(uint8_t AByte) const
{
    QChar c;
    switch (FTranslation) {
    case tkAsIs:
        c = FByteChars.isEmpty() ? QChar(AByte) : FByteChars[AByte];
        break;
    case tkDos8:
    case tkASCII:
        if (FTranslation == tkASCII && AByte >= 128)
            c = FMaskChar;
        else {
            const QString s = OemEncoding()->GetString(QByteArray(1, char(AByte)));
            c = s.isEmpty() ? FMaskChar : s.at(0);
        }
        break;
    case tkCustom:
        c = QChar(CustomToAnsi(AByte));
        break;
    }
    // This comes after the translation, so FMaskedChars holds shown characters, not byte values. A
    // mask character of 0 turns the replacement off.
    if (FMaskChar != QChar(0) && FMaskedChars.contains(c))
        c = FMaskChar;
    return c;
}

// --- moving ---------------------------------------------------------------------------

bool TCustomHexEditor::SelectCell(int AColumn, qint64 ARow)
{
    return SelectCellEx(AColumn, ARow, false);
}

// Moves the caret to a cell and, when selecting, stretches the selection to it. Columns 2 to 2B+1
// hold two hex digits per byte, 2B+2 is a gap, and characters start at 2B+3; with 16 bytes per row
// that is 2 to 33, 34 and 35 onwards. The result is false when the gap was refused or the position
// had to be pulled back to the data.
bool TCustomHexEditor::SelectCellEx(int AColumn, qint64 ARow, bool ASelecting)
{
    const int B = FBytesPerRow;
    const int firstChar = 2 * B + 3;
    if (DataSize() == 0 && !InsertMode()) {
        MoveTo(0, IsCharFieldCol(AColumn));
        return AColumn == 2 || AColumn == firstChar;
    }
    if (!ASelecting)
        ResetSelection(true);
    AColumn = std::clamp(AColumn, 2, ColCount() - 1);
    ARow = std::clamp<qint64>(ARow, 2, RowCount() - 1);
    // The gap belongs to no byte. A click there leaves the caret where it is, while a drag across
    // it counts as the last hex digit of the row.
    if (AColumn == 2 * B + 2) {
        if (!FMouseSelecting)
            return false;
        AColumn = 2 * B + 1;
    }
    const bool inChar = IsCharFieldCol(AColumn);
    qint64 pos = PositionAtCursor(AColumn, ARow);
    bool accepted = true;
    bool second = !inChar && AColumn % 2 == 1;
    // The position just behind the data is valid only in insert mode, and there only on its first
    // cell, since no byte exists yet that could have a second digit. Otherwise the caret goes back
    // to the last valid position, on the second digit if a byte is there.
    if (pos > DataSize() || (pos == DataSize() && (!InsertMode() || second))) {
        pos = LastValidPosition();
        second = !inChar && pos < DataSize();
        accepted = false;
    }
    // Read before MoveTo changes it, since the old caret serves as the anchor when no selection
    // exists yet.
    const qint64 before = CaretPosition();
    if (ASelecting) {
        // An anchor of -1 means that no extension is under way. Once set, it stays fixed over
        // repeated extending moves, so the selection can shrink and flip around it; a move without
        // selecting clears it.
        if (FSelectionStartPosition == -1)
            FSelectionStartPosition = FSelectionPosition != -1 ? FSelectionPosition : before;
        ExtendSelection(FSelectionStartPosition, pos);
    } else
        FSelectionStartPosition = -1;
    MoveTo(pos, inChar, second);
    return accepted;
}

// Selects from the anchor to a position in whole units, with both ends inclusive. With 2-byte
// units, anchor 3 and position 6 give bytes 2 to 7 in overwrite mode, but 2 to 5 in insert mode,
// where the unit behind the caret is left out.
void TCustomHexEditor::ExtendSelection(qint64 AAnchor, qint64 APosition)
{
    const qint64 U = FBytesPerUnit;
    const qint64 last = DataSize() - 1;
    // Rounds the low end down to the start of its unit and the high end up to the last byte of its
    // unit. An incomplete last unit is cut at the end of the data: with 7 bytes and 2-byte units,
    // a high end of 6 stays 6 instead of becoming 7.
    auto widen = [&](qint64 ALo, qint64 AHi) {
        ALo -= ALo % U;
        AHi = std::min(AHi - AHi % U + U - 1, last);
        return std::pair { ALo, AHi };
    };
    if (!InsertMode()) {
        auto [lo, hi] = widen(std::min(AAnchor, APosition), std::max(AAnchor, APosition));
        SetSelection(AAnchor, lo, hi);
        return;
    }
    // In insert mode the caret stands between bytes: the units between anchor and caret.
    if (APosition == AAnchor) {
        FSelectionPosition = FSelectionStart = FSelectionEnd = -1;
        viewport()->update();
        return;
    }
    if (APosition > AAnchor) {
        auto [lo, hi] = widen(AAnchor, APosition - U);
        SetSelection(AAnchor, lo, hi);
    } else {
        auto [lo, hi] = widen(APosition, AAnchor - U);
        SetSelection(AAnchor, lo, hi);
    }
}

void TCustomHexEditor::DoMoveColRow(int AColumn, qint64 ARow, bool, bool AShow)
{
    SelectCellEx(AColumn, ARow, false);
    // The caret's own cell is used, not the arguments, because SelectCellEx may have clamped the
    // cell or refused it.
    if (AShow)
        ScrollCellIntoView(FCol, FRow);
}

// When selecting, goes to the start of the next unit: with 2-byte units, position 5 leads to 6.
// Otherwise it steps digit by digit in the hex field and by character in the character field.
// TypeChar calls it after an edit to advance the caret.
void TCustomHexEditor::MoveRight(bool ASelecting)
{
    const qint64 pos = CaretPosition();
    const bool inChar = IsCharFieldCol(FCol);
    const qint64 last = LastValidPosition();
    if (ASelecting) {
        const qint64 U = FBytesPerUnit;
        SelectPosition(std::min(pos - pos % U + U, last), inChar, true);
        return;
    }
    // From the first digit to the second one of the same byte. The position behind the data has no
    // second digit, hence the size check.
    if (!inChar && FCol % 2 == 0 && pos < DataSize()) {
        SelectCellEx(FCol + 1, FRow, false);
        return;
    }
    const qint64 step = inChar && FUnicodeChars ? 2 : 1;
    if (pos + step <= last)
        SelectPosition(pos + step, inChar, false);
    else
        ResetSelection(true);
}

void TCustomHexEditor::MoveLeft(bool ASelecting)
{
    const qint64 pos = CaretPosition();
    const bool inChar = IsCharFieldCol(FCol);
    if (ASelecting) {
        const qint64 U = FBytesPerUnit;
        // Going back one byte before rounding down makes the caret leave a unit it stands at the
        // start of: with 2-byte units, 5 leads to 4 and 4 leads to 2.
        if (pos > 0)
            SelectPosition((pos - 1) - (pos - 1) % U, inChar, true);
        return;
    }
    if (!inChar && FCol % 2 == 1) {
        SelectCellEx(FCol - 1, FRow, false);
        return;
    }
    const qint64 step = inChar && FUnicodeChars ? 2 : 1;
    if (pos >= step) {
        if (inChar)
            SelectPosition(pos - step, true, false);
        else {
            // GetCursorAtPos gives the first digit of the previous byte; one column further is its
            // second digit, the neighbour on the left of the current cell.
            const TGridCoord c = GetCursorAtPos(pos - 1, false);
            SelectCellEx(c.X + 1, c.Y, false);
        }
    } else
        ResetSelection(true);
}

void TCustomHexEditor::SelectPosition(qint64 APosition, bool AInCharField, bool ASelecting)
{
    const TGridCoord c = GetCursorAtPos(APosition, AInCharField);
    SelectCellEx(c.X, c.Y, ASelecting);
}

// --- keys -----------------------------------------------------------------------------

bool TCustomHexEditor::focusNextPrevChild(bool ANext)
{
    // Refusing the focus change makes Qt hand Tab and Backtab to keyPressEvent, which switches
    // between the two fields.
    if (FWantTabs)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(ANext);
}

bool TCustomHexEditor::event(QEvent* AEvent)
{
    // Accepting this event tells Qt to deliver the key as an ordinary key press instead of
    // triggering a shortcut bound to it. Other Ctrl combinations are not claimed, so application
    // shortcuts on them keep working.
    if (AEvent->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        if ((ctrl && (BookmarkDigit(key) >= 0 || key->key() == Qt::Key_T)) || key->key() == Qt::Key_Delete
            || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Insert
            || (!ctrl && !key->text().isEmpty() && key->text().at(0).isPrint())) {
            AEvent->accept();
            return true;
        }
    }
    if (AEvent->type() == QEvent::LayoutDirectionChange) {
        UpdateCaretShape();
        viewport()->update();
    }
    return QAbstractScrollArea::event(AEvent);
}

void TCustomHexEditor::keyPressEvent(QKeyEvent* AEvent)
{
    // The keypad flag is dropped so that keypad keys pass the tests for no modifier just as the
    // main keys do.
    const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int key = AEvent->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return;
    // In overwrite mode a plain key drops the selection before it acts. In insert mode the
    // selection must survive to this point, because Backspace, Delete and typing work on it.
    if (!InsertMode() && mods == Qt::NoModifier)
        ResetSelection(true);
    const bool inChar = IsCharFieldCol(FCol);
    const int B = FBytesPerRow;
    const int firstChar = 2 * B + 3;
    const int visible = std::max(1, VisibleRowCount());
    FCaretShown = true;
    switch (key) {
    case Qt::Key_Left:
        if (ctrl)
            SelectCellEx(inChar ? firstChar : 2, FRow, shift);
        else
            MoveLeft(shift);
        return;
    case Qt::Key_Right:
        if (ctrl)
            SelectCellEx(inChar ? ColCount() - 1 : 2 * B + 1, FRow, shift);
        else
            MoveRight(shift);
        return;
    case Qt::Key_Backspace:
        if (ctrl)
            return;
        if (InsertMode() && !FReadOnlyView) {
            if (SelectedCount() > 0)
                DeleteSelection();
            else
                DeleteAtCursor(true);
        } else
            MoveLeft(shift);
        return;
    case Qt::Key_Up:
        if (!ctrl && FRow > 2)
            SelectCellEx(FCol, FRow - 1, shift);
        return;
    case Qt::Key_Down:
        if (!ctrl && FRow < RowCount() - 1)
            SelectCellEx(FCol, FRow + 1, shift);
        return;
    case Qt::Key_PageUp:
        if (ctrl)
            SelectCellEx(FCol, FTopRow, shift);
        else {
            // View and caret move by the same distance, one row less than a page, so a row of the
            // old page stays in view for orientation.
            SetTopRow(FTopRow - (visible - 1));
            SelectCellEx(FCol, std::max<qint64>(2, FRow - (visible - 1)), shift);
        }
        return;
    case Qt::Key_PageDown:
        if (ctrl)
            SelectCellEx(FCol, std::min(RowCount() - 1, FTopRow + visible - 1), shift);
        else {
            SetTopRow(FTopRow + (visible - 1));
            SelectCellEx(FCol, std::min(RowCount() - 1, FRow + (visible - 1)), shift);
        }
        return;
    case Qt::Key_Home:
        SelectCellEx(inChar ? firstChar : 2, ctrl ? 2 : FRow, shift);
        return;
    case Qt::Key_End:
        if (ctrl)
            SelectPosition(LastValidPosition(), inChar, shift);
        else {
            // Data rows start at 2, so row r ends at byte (r - 1) * B - 1: with 16 bytes per row,
            // row 3 ends at 31. In a file of 20 bytes this is cut to 19; the inner maximum keeps
            // it at 0 for empty data.
            const qint64 rowLast = std::min((FRow - 1) * B - 1, std::max<qint64>(0, DataSize() - 1));
            const TGridCoord c = GetCursorAtPos(rowLast, inChar);
            SelectCellEx(inChar ? c.X : c.X + 1, c.Y, shift);
        }
        return;
    case Qt::Key_Insert:
        if (mods == Qt::NoModifier)
            SetInsertMode(!FInsertModeOn);
        return;
    case Qt::Key_Delete:
        if (!FReadOnlyView && (InsertMode() || ctrl)) {
            if (SelectedCount() > 0)
                DeleteSelection();
            else
                DeleteAtCursor(false);
        }
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (FWantTabs && DataSize() > 0)
            SetInCharField(!inChar);
        return;
    case Qt::Key_T:
        // Without Ctrl the key leaves the switch and is typed as a letter.
        if (ctrl) {
            if (DataSize() > 0)
                SetInCharField(!inChar);
            return;
        }
        break;
    default:
        break;
    }
    // Ctrl with Shift sets a bookmark and Ctrl alone jumps to it. The return covers other Ctrl
    // keys too, so their control characters are not typed into the data.
    if (ctrl) {
        const int digit = BookmarkDigit(AEvent);
        if (digit >= 0) {
            if (shift)
                SetBookmarkValues(digit, CaretPosition(), inChar);
            else
                GoToBookmark(digit);
        }
        return;
    }
    if (mods & Qt::AltModifier)
        return;
    for (QChar c : AEvent->text())
        TypeChar(c);
}

void TCustomHexEditor::inputMethodEvent(QInputMethodEvent* AEvent)
{
    // Only committed text is typed; text still being composed does not touch the data.
    for (QChar c : AEvent->commitString())
        TypeChar(c);
    AEvent->accept();
}

// --- typing ---------------------------------------------------------------------------

void TCustomHexEditor::ChangeByte(qint64 APosition, uint8_t AValue, bool AJoinUndo)
{
    // Writing the same value leaves no undo step and no modified mark. TypeChar relies on this
    // when it checks whether a digit added a step.
    if (DataAt(APosition) == AValue)
        return;
    // CreateUndo is not given the old byte, so it has to run while the storage still holds it.
    // When joining, the step made for the first digit already covers this byte.
    if (!AJoinUndo)
        CreateUndo(ufKindBytesChanged, APosition, 1, 0);
    const char c = char(AValue);
    FDataStorage.WriteBufferAt(&c, APosition, 1);
    if (!InsertMode())
        FModifiedBytes.insert(APosition);
    viewport()->update();
    Changed();
}

void TCustomHexEditor::ChangeWord(qint64 APosition, uint16_t AValue)
{
    // The low byte goes first: 0x0041 becomes 41 00. TypeChar has already swapped the value for
    // big-endian text. At the last byte of the data only one byte is written.
    const char bytes[2] = { char(AValue & 0xFF), char(AValue >> 8) };
    const qint64 n = std::min<qint64>(2, DataSize() - APosition);
    if (n <= 0 || FDataStorage.Read(APosition, n) == QByteArray(bytes, n))
        return;
    CreateUndo(ufKindBytesChanged, APosition, n, 0);
    FDataStorage.WriteBufferAt(bytes, APosition, n);
    if (!InsertMode()) {
        FModifiedBytes.insert(APosition);
        if (n > 1)
            FModifiedBytes.insert(APosition + 1);
    }
    viewport()->update();
    Changed();
}

void TCustomHexEditor::RemoveRange(qint64 AStart, qint64 ACount)
{
    // The undo step comes before the removal, while the bytes are still there. The caret is not
    // moved here, so the caller has to place it within the shortened data afterwards.
    CreateUndo(ufKindByteRemoved, AStart, ACount, 0);
    FDataStorage.Remove(AStart, ACount);
    TruncateMarks(AStart);
    UpdateColumnWidths();
    Changed();
}

void TCustomHexEditor::DeleteAtCursor(bool ABackward)
{
    const qint64 size = DataSize();
    if (size == 0)
        return;
    const qint64 U = FBytesPerUnit;
    const qint64 caret = CaretPosition();
    const bool inChar = IsCharFieldCol(FCol);
    qint64 S = std::clamp<qint64>(caret, 0, size - 1);
    S -= S % U;
    // E is the end of the range to remove, exclusive. With 2-byte units and the caret at 6, bytes
    // 4 and 5 go and the caret lands on 4.
    if (ABackward) {
        qint64 E = S;
        qint64 unit = U;
        if (InsertMode() && SelectedCount() == 0) {
            E = caret - caret % U;
            // Behind an incomplete last unit a single byte is removed: with 5 bytes and 2-byte
            // units, byte 4 goes. Rounding the caret down to 4 would remove bytes 2 and 3 instead.
            if (caret == size && size % U != 0) {
                E = caret;
                unit = 1;
            }
        }
        if (E <= 0)
            return;
        unit = std::min(unit, E);
        RemoveRange(E - unit, unit);
        MoveTo(std::min(E - unit, LastValidPosition()), inChar);
    } else if (S < size) {
        RemoveRange(S, std::min(U, size - S));
        MoveTo(std::min(S, LastValidPosition()), inChar);
    }
}

// Enters one character at the caret, as a character or as a hex digit depending on the field.
// Overwrite mode changes existing bytes; insert mode adds whole units, so the data behind them
// keeps its alignment. Both paths end in MoveRight.
void TCustomHexEditor::TypeChar(QChar AChar)
{
    if (OnKeyPress)
        OnKeyPress(this, AChar);
    if (FReadOnlyView || FMaskedChars.contains(AChar))
        return;
    qint64 pos = CaretPosition();
    if (pos >= DataSize() && !InsertMode())
        return;
    const qint64 U = FBytesPerUnit;
    const bool hasSelection = SelectedCount() > 0;
    if (IsCharFieldCol(FCol)) {
        uint16_t value = AChar.unicode();
        if (FTranslation == tkAsIs && !FUnicodeChars && !FByteChars.isEmpty()) {
            // The reverse of the table lookup in ByteToChar. If several bytes show the same
            // character, the lowest one is written.
            const qsizetype byte = FByteChars.indexOf(AChar);
            if (byte < 0) { // the text's encoding has no such character
                if (OnInvalidKey)
                    OnInvalidKey(this);
                return;
            }
            value = uint16_t(byte);
        }
        if (value < 256) {
            switch (FTranslation) {
            case tkAsIs:
                break;
            case tkDos8:
            case tkASCII: {
                if (value <= 31 || (FTranslation == tkASCII && value >= 128))
                    value = 0;
                else {
                    const QByteArray oem = OemEncoding()->GetBytes(QString(AChar));
                    value = oem.size() == 1 ? uint8_t(oem[0]) : 0;
                }
                break;
            }
            case tkCustom:
                value = CustomFromAnsi(value);
                break;
            }
            // Checked again because the translation above may have turned an allowed character
            // into a masked value.
            if (FMaskedChars.contains(QChar(value))) {
                if (OnInvalidKey)
                    OnInvalidKey(this);
                return;
            }
        }
        // The unit is filled low byte first below, so swapping here puts the high byte first:
        // 0x0041 becomes 0x4100 and is stored as 00 41.
        if (FUnicodeChars && FUnicodeBigEndian)
            value = uint16_t(value >> 8 | value << 8);
        QByteArray unit(U, '\0');
        unit[0] = char(value & 0xFF);
        if (FUnicodeChars && U > 1)
            unit[1] = char(value >> 8);
        if (InsertMode()) {
            if (hasSelection) {
                // The start is read before the replacement, and the caret is put back on it, so
                // that MoveRight ends up behind the new unit.
                pos = FSelectionStart;
                ReplaceSelection(unit.constData(), U, QString(), false);
                MoveTo(pos, true);
            } else if (pos == DataSize()) {
                AppendBuffer(unit.constData(), U, QString(), true);
            } else if (pos % U != 0) {
                // Inside a unit the byte is overwritten; inserting here would shift the following
                // units off their boundaries.
                ChangeByte(pos, uint8_t(unit[0]));
            } else {
                InsertBuffer(unit.constData(), U, pos, QString(), false);
            }
        } else if (FUnicodeChars) {
            ChangeWord(pos, uint16_t(uint8_t(unit[0]) | uint8_t(unit[1]) << 8));
        } else {
            ChangeByte(pos, uint8_t(unit[0]));
        }
        MoveRight(false);
        return;
    }

    const int d = HexDigitValue(AChar);
    if (d < 0) {
        if (OnInvalidKey)
            OnInvalidKey(this);
        return;
    }
    const bool firstCell = FCol % 2 == 0;
    // The first cell is the high half of the byte, or the low half when nibbles are swapped.
    // Typing A over 3C gives AC when it is the high half and 3A when it is the low one.
    const bool high = (firstCell != (FSwapNibbles != 0)) || hasSelection;
    const uint8_t old = pos < DataSize() ? DataAt(pos) : 0;
    const uint8_t value = high ? uint8_t((old & 0x0F) | d << 4) : uint8_t((old & 0xF0) | d);
    const int stepsBefore = FUndoStorage->Count();
    const THexEditorUndoRec* last = FUndoStorage->LastRecord();
    // The second digit shares the undo step of the first only if it completes the same byte and no
    // step has been added or taken back in between. Typing 4 and 1 over 00 writes 40, then 41, and
    // one undo restores 00. The count and the last record must be read before the edit below
    // changes them.
    const bool finishesByte = !firstCell && FHalfTypedByte == pos && FUndoStorage->Count() == FHalfTypedUndoCount
        && last && last->Position == pos;
    FHalfTypedByte = -1;
    // In insert mode only a digit on the first cell of a unit, or one replacing a selection,
    // creates a new unit. Other digits overwrite, which is how the second digit fills the byte
    // that the first one inserted.
    if (!InsertMode() || (!(firstCell && pos % U == 0) && !hasSelection)) {
        if (pos < DataSize())
            ChangeByte(pos, value, finishesByte);
    } else {
        QByteArray unit(U, '\0');
        unit[0] = char(high ? d << 4 : d);
        if (DataSize() == 0) {
            AppendBuffer(unit.constData(), U, QString(), false);
            pos = 0;
        } else if (hasSelection) {
            pos = FSelectionStart;
            ReplaceSelection(unit.constData(), U, QString(), false);
        } else
            InsertBuffer(unit.constData(), U, pos, QString(), false);
        MoveTo(pos, false);
    }
    // Remembers the byte only if its first digit really added an undo step. If the digit left the
    // value unchanged there is nothing to join, and the second digit makes its own step.
    if (firstCell && FUndoStorage->Count() > stepsBefore) {
        FHalfTypedByte = pos;
        FHalfTypedUndoCount = FUndoStorage->Count();
    }
    MoveRight(false);
}

// --- mouse ----------------------------------------------------------------------------

void TCustomHexEditor::AdjustPoint(QPoint& APoint) const
{
    // In insert mode a press on a cell's right half counts for the next cell, so that
    // the caret lands between bytes.
    if (!InsertMode())
        return;
    TGridCoord c;
    if (!MouseCoord(APoint, c) || c.X < 2)
        return;
    const QRect r = CellRect(c.X, c.Y);
    if (r.isEmpty() || APoint.x() < r.x() + r.width() / 2)
        return;
    // The last cell of a field continues at the first cell of the same field one row down, not in
    // the neighbouring field. If that cell has no visible area, the point stays as it is.
    if (c.X == 2 * FBytesPerRow + 1 || c.X == ColCount() - 1) {
        const QRect next = CellRect(c.X == ColCount() - 1 ? 2 * FBytesPerRow + 3 : 2, c.Y + 1);
        if (!next.isEmpty())
            APoint = next.center();
        return;
    }
    APoint.setX(r.x() + r.width() + 1);
}

void TCustomHexEditor::mousePressEvent(QMouseEvent* AEvent)
{
    FMouseSelecting = false;
    FMouseUpCanResetSelection = false;
    setFocus(Qt::MouseFocusReason);
    if (AEvent->button() != Qt::LeftButton)
        return;
    QPoint p = MirrorPoint(AEvent->position().toPoint());
    AdjustPoint(p);
    TGridCoord c;
    if (!MouseCoord(p, c) || c.X < 2 || c.Y < 2)
        return;
    const qint64 pos = PositionAtCursor(c.X, c.Y);
    // A press inside the selection does not drop it yet. Cell and flag are kept, and the release
    // decides whether it was a plain click.
    if (SelectedCount() > 0 && pos >= FSelectionStart && pos <= FSelectionEnd) {
        FMouseDownCell = c;
        FMouseUpCanResetSelection = true;
        return;
    }
    const bool shift = AEvent->modifiers() & Qt::ShiftModifier;
    SelectCellEx(c.X, c.Y, shift);
    if (!shift && AEvent->type() != QEvent::MouseButtonDblClick) {
        // Set only after SelectCellEx, which clears the anchor and treats the gap column
        // differently during a drag. The anchor is the caret's actual position, which may differ
        // from the cell pressed.
        FMouseSelecting = true;
        FSelectionStartPosition = CaretPosition();
    }
}

void TCustomHexEditor::mouseMoveEvent(QMouseEvent* AEvent)
{
    QPoint p = MirrorPoint(AEvent->position().toPoint());
    if (AEvent->buttons() & Qt::LeftButton) {
        UpdateDragAutoScroll(p);
        AdjustPoint(p);
        TGridCoord c;
        if (!MouseCoord(p, c))
            return;
        // Once the pointer has reached another cell this is no longer a click, so the release must
        // keep the selection.
        if (FMouseUpCanResetSelection && !(c == FMouseDownCell))
            FMouseUpCanResetSelection = false;
        // The selection is extended only when the pointer enters a cell other than the caret's.
        if (FMouseSelecting && c.X >= 2 && c.Y >= 2 && !(TGridCoord { FCol, FRow } == c))
            SelectCellEx(c.X, c.Y, true);
        return;
    }
    TGridCoord c;
    bool arrow = false;
    if (MouseCoord(p, c)) {
        const qint64 pos = PositionAtCursor(c.X, c.Y);
        arrow = c.X < 2 || c.Y < 2 || (SelectedCount() > 0 && pos >= FSelectionStart && pos <= FSelectionEnd);
    }
    viewport()->setCursor(arrow ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void TCustomHexEditor::mouseReleaseEvent(QMouseEvent* AEvent)
{
    FMouseSelecting = false;
    StopDragAutoScroll();
    HideDropMarker();
    FSelectionStartPosition = -1;
    // The click into the selection that the press put off: the selection goes now and the caret
    // moves to the cell.
    if (FMouseUpCanResetSelection) {
        FMouseUpCanResetSelection = false;
        ResetSelection(true);
        TGridCoord c;
        if (MouseCoord(MirrorPoint(AEvent->position().toPoint()), c))
            SelectCellEx(c.X, c.Y, false);
    }
}

void TCustomHexEditor::wheelEvent(QWheelEvent* AEvent)
{
    const int visible = VisibleRowCount();
    const int delta = AEvent->angleDelta().y();
    if (delta == 0)
        return;
    // Only the sign of the wheel delta counts. Without modifiers it turns a page less one row,
    // with any modifier three rows.
    if (AEvent->modifiers() == Qt::NoModifier) {
        // Scrolling down stops with the last page full: with 100 rows and 20 visible, the top row
        // goes no further than 80, which shows rows 80 to 99.
        if (delta < 0)
            SetTopRow(std::min(std::max<qint64>(2, RowCount() - visible), FTopRow + visible - 1));
        else
            SetTopRow(std::max<qint64>(2, FTopRow - visible + 1));
    } else
        SetTopRow(FTopRow + (delta < 0 ? 3 : -3));
    AEvent->accept();
}

void TCustomHexEditor::focusInEvent(QFocusEvent* AEvent)
{
    QAbstractScrollArea::focusInEvent(AEvent);
    UpdateCaretShape();
    // Shows the caret at once instead of waiting for the timer's first tick.
    FCaretShown = true;
    FCaretTimer->start();
    viewport()->update();
}

void TCustomHexEditor::focusOutEvent(QFocusEvent* AEvent)
{
    QAbstractScrollArea::focusOutEvent(AEvent);
    FCaretTimer->stop();
    viewport()->update();
}
