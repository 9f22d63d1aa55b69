/*
 * Lays out a hex editor's grid and keeps it in step with its settings. Data positions and grid
 * cells are converted into each other by arithmetic on FBytesPerRow, so no rows are stored.
 * Setters that change the layout update their field and the offset unit first, then call
 * UpdateColumnWidths, which measures the font, fills FColWidths and refreshes the scroll bars; the
 * geometry methods read that vector. FTopRow and FLeftCol hold the scroll state, and the scroll
 * bars and these two fields are updated from each other. Bookmarks and change notifications to the
 * owner are handled at the end.
 */
#include "HexEditor.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {
const QString SUntitled = QStringLiteral("Untitled");
}

TCustomHexEditor::TCustomHexEditor(QWidget* AParent)
    : QAbstractScrollArea(AParent)
    , FUndoStorage(std::make_unique<THexEditorUndoStorage>(this))
{
    // The 32 control characters, codes 0 to 31, are the initial set of masked characters.
    for (int i = 0; i < 32; ++i)
        FMaskedChars.append(QChar(i));
    SetHexLowerCase(false);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::Box);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The offset format has to be parsed before UpdateColumnWidths runs below, because the offset
    // column's width is worked out from its unit, radix and flags.
    FOffsetFormat = ParseOffsetFormat(QStringLiteral("-!10:0x|"), FBytesPerRow, BytesPerColumn(), 1);
    ResetFindTables();
    FCaretTimer = new QTimer(this);
    FCaretTimer->setInterval(500);
    // Each tick flips the caret's visibility and repaints its one cell, mirrored for a
    // right-to-left widget, instead of the whole viewport.
    connect(FCaretTimer, &QTimer::timeout, this, [this] {
        FCaretShown = !FCaretShown;
        viewport()->update(MirrorRect(CellRect(FCol, FRow)));
    });
    // The font comes before UpdateColumnWidths, which derives the cell sizes from its metrics.
    FFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    UpdateColumnWidths();
    BuildRulerString();
    CreateEmptyFile(SUntitled);
}

TCustomHexEditor::~TCustomHexEditor()
{
    // The undo storage was given a pointer to this editor, so it is emptied here while the
    // editor's members still exist.
    FUndoStorage->Reset(true);
    FDataStorage.Clear();
}

// --- geometry -------------------------------------------------------------------------

int TCustomHexEditor::ColCount() const
{
    // Two leading columns, two hex cells per byte, one separator and the character cells. With 16
    // bytes per row that is 3 * 16 + 3 = 51 columns, or 32 + 8 + 3 = 43 in Unicode mode, where one
    // character covers two bytes.
    return FUnicodeChars ? 2 * FBytesPerRow + FBytesPerRow / 2 + 3 : 3 * FBytesPerRow + 3;
}

qint64 TCustomHexEditor::RowCount() const
{
    const qint64 size = DataSize();
    // Empty data still gets one data row after the two fixed ones, so the caret has a cell to
    // stand in.
    if (size == 0)
        return 3;
    // Rounds up to whole rows and adds the two fixed rows: 17 bytes at 16 per row give 2 + 2 = 4.
    qint64 rows = (size + FBytesPerRow - 1) / FBytesPerRow + 2;
    // When the last row is full, insert mode needs one more row for the position just after the
    // data: 32 bytes at 16 per row give 5 rows instead of 4.
    if (size % FBytesPerRow == 0 && InsertMode())
        ++rows;
    return rows;
}

int TCustomHexEditor::RowHeightOf(qint64 ARow) const
{
    if (ARow == 0)
        return FShowRuler ? FRulerHeight : 0;
    if (ARow == 1)
        return 0;
    return FRowHeight;
}

QSize TCustomHexEditor::ViewSize() const
{
    // A hidden widget's size is estimated from its contents rectangle, less the vertical scroll
    // bar unless that bar is switched off. The result is never negative.
    if (isVisible())
        return viewport()->size();
    QSize s = contentsRect().size();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        s.rwidth() -= verticalScrollBar()->sizeHint().width();
    return s.expandedTo(QSize(0, 0));
}

int TCustomHexEditor::DataRowsTop() const
{
    return RowHeightOf(0);
}

int TCustomHexEditor::VisibleRowCount() const
{
    // Counts whole rows; a row cut off at the bottom is left out. FRowHeight is 0 until the first
    // UpdateColumnWidths, hence the lower bound on the divisor.
    const int h = ViewSize().height() - DataRowsTop();
    return std::max(0, h / std::max(1, FRowHeight));
}

int TCustomHexEditor::VisibleColCount() const
{
    // Columns 0 and 1 do not scroll, so their widths are taken off first and they are not part of
    // the count.
    int x = FColWidths[0] + FColWidths[1];
    int n = 0;
    for (int c = FLeftCol; c < ColCount(); ++c) {
        x += FColWidths[std::size_t(c)];
        if (x > ViewSize().width())
            break;
        ++n;
    }
    return n;
}

int TCustomHexEditor::ColLeft(int AColumn) const
{
    // The two fixed columns keep their place whatever FLeftCol is; from column 2 on, x is summed
    // from FLeftCol.
    if (AColumn < 2)
        return AColumn == 0 ? 0 : FColWidths[0];
    if (AColumn < FLeftCol)
        return -1;
    int x = FColWidths[0] + FColWidths[1];
    for (int c = FLeftCol; c < AColumn; ++c)
        x += FColWidths[std::size_t(c)];
    return x;
}

QRect TCustomHexEditor::CellRect(int AColumn, qint64 ARow) const
{
    if (AColumn < 0 || AColumn >= ColCount() || ARow < 0 || ARow >= RowCount())
        return {};
    const int x = ColLeft(AColumn);
    if (x < 0)
        return {};
    int y;
    if (ARow < 2)
        y = ARow == 0 ? 0 : DataRowsTop();
    else {
        // One row beyond the whole visible ones is accepted, because it may show partly at the
        // bottom edge. A column past the right edge still gets a rectangle.
        if (ARow < FTopRow || ARow > FTopRow + VisibleRowCount())
            return {};
        y = DataRowsTop() + int(ARow - FTopRow) * FRowHeight;
    }
    return QRect(x, y, FColWidths[std::size_t(AColumn)], RowHeightOf(ARow));
}

bool TCustomHexEditor::MouseCoord(const QPoint& APoint, TGridCoord& ACell) const
{
    // The ruler is not a hit, while the offset and gap columns are. ACell is written only when the
    // result is true.
    if (APoint.y() < DataRowsTop() || APoint.x() < 0)
        return false;
    const qint64 row = FTopRow + (APoint.y() - DataRowsTop()) / std::max(1, FRowHeight);
    if (row >= RowCount())
        return false;
    int x = 0;
    for (int c = 0; c < ColCount(); ++c) {
        // After the two fixed columns the walk jumps to the first scrolled-in column, matching the
        // order in which ColLeft places them.
        if (c == 2)
            c = FLeftCol;
        const int w = FColWidths[std::size_t(c)];
        if (APoint.x() < x + w) {
            ACell = { c, row };
            return true;
        }
        x += w;
    }
    return false;
}

// Turns a cell into a data position and, although const, records in FPosInCharField which field
// the cell was in. At 16 bytes per row, row 3, hex column 5 gives (5 - 2) / 2 + 16 = 17, and so
// does character column 36; in Unicode mode column 36 gives 2 + 16 = 18.
qint64 TCustomHexEditor::PositionAtCursor(int AColumn, qint64 ARow) const
{
    qint64 pos;
    FPosInCharField = IsCharFieldCol(AColumn);
    if (!FPosInCharField)
        pos = (AColumn - 2) / 2 + (ARow - 2) * FBytesPerRow;
    else {
        qint64 k = AColumn - (2 * FBytesPerRow + 3);
        if (FUnicodeChars)
            k *= 2;
        pos = k + (ARow - 2) * FBytesPerRow;
    }
    // Cells ahead of the data, such as column 0 of row 2, come out negative and are mapped to
    // position 0.
    return std::max<qint64>(0, pos);
}

qint64 TCustomHexEditor::GetPosAtCursor(int AColumn, qint64 ARow)
{
    return PositionAtCursor(AColumn, ARow);
}

// The reverse of PositionAtCursor, giving a byte's first hex digit or its character cell. At 16
// bytes per row, position 18 is row 3 and hex column 6, character column 37, or column 36 in
// Unicode mode.
TGridCoord TCustomHexEditor::GetCursorAtPos(qint64 APosition, bool AChars) const
{
    if (APosition < 0)
        return { 2, 2 };
    TGridCoord c;
    c.Y = APosition / FBytesPerRow + 2;
    const int inRow = int(APosition % FBytesPerRow);
    if (AChars)
        c.X = (FUnicodeChars ? inRow / 2 : inRow) + 2 * FBytesPerRow + 3;
    else
        c.X = inRow * 2 + 2;
    return c;
}

qint64 TCustomHexEditor::DisplayStart() const
{
    if (DataSize() == 0)
        return -1;
    // In insert mode the top row can be the extra row after the data, so the start is held to the
    // last byte.
    return std::min(DataSize() - 1, (FTopRow - 2) * FBytesPerRow);
}

qint64 TCustomHexEditor::DisplayEnd() const
{
    if (DataSize() == 0)
        return -1;
    // The end is inclusive: from row 2 with 10 visible rows of 16 bytes it is 159, or the last
    // byte if the data ends sooner.
    return std::min(DataSize() - 1, (FTopRow - 2 + VisibleRowCount()) * FBytesPerRow - 1);
}

void TCustomHexEditor::SetTopRow(qint64 AValue)
{
    // The lowest allowed top row puts the last row at the bottom of the view: 102 rows with 20
    // visible allow 82. Data that fits entirely stays at row 2.
    const qint64 maxTop = std::max<qint64>(2, RowCount() - VisibleRowCount());
    AValue = std::clamp<qint64>(AValue, 2, maxTop);
    if (AValue == FTopRow)
        return;
    // FTopRow must be set before UpdateScrollBars, which computes the bar's value from it.
    FTopRow = AValue;
    UpdateScrollBars();
    viewport()->update();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

void TCustomHexEditor::CenterCursorPosition()
{
    const int visible = VisibleRowCount();
    SetTopRow(std::max<qint64>(2, std::min(RowCount() - visible, FRow - visible / 2)));
}

void TCustomHexEditor::ScrollCellIntoView(int AColumn, qint64 ARow)
{
    // Treating a very low view as one row keeps the target row itself at the top; with 0 the
    // formula below would scroll one row past it.
    const int visible = std::max(1, VisibleRowCount());
    if (ARow >= 2 && ARow < FTopRow)
        SetTopRow(ARow);
    else if (ARow >= FTopRow + visible)
        SetTopRow(ARow - visible + 1);
    if (AColumn >= 2 && AColumn < FLeftCol) {
        FLeftCol = AColumn;
        UpdateScrollBars();
        viewport()->update();
    } else if (AColumn >= 2) {
        // Column widths differ, so the view moves one column at a time until the target fits. The
        // first condition ends the loop when the column is wider than the view.
        while (FLeftCol < AColumn && ColLeft(AColumn) + FColWidths[std::size_t(AColumn)] > ViewSize().width()) {
            ++FLeftCol;
            UpdateScrollBars();
            viewport()->update();
        }
    }
}

void TCustomHexEditor::UpdateScrollBars()
{
    // Changing a bar's range or value can call scrollContentsBy at once; the flag keeps that call
    // from overwriting FTopRow and FLeftCol with half-updated bar values.
    FUpdatingScroll = true;
    const qint64 maxTop = std::max<qint64>(0, RowCount() - VisibleRowCount() - 2);
    // Scroll bars work in int, so a large row range is divided. For a maxTop of 3000000000 the
    // scale is 2 + 1 = 3 and the bar runs to 1000000000; scrollContentsBy multiplies by the same
    // scale.
    FScrollScale = maxTop > INT_MAX / 2 ? maxTop / (INT_MAX / 2) + 1 : 1;
    verticalScrollBar()->setRange(0, int(maxTop / FScrollScale));
    verticalScrollBar()->setPageStep(std::max(1, int(VisibleRowCount() / FScrollScale)));
    verticalScrollBar()->setValue(int((FTopRow - 2) / FScrollScale));
    int width = 0;
    for (int w : FColWidths)
        width += w;
    int maxLeft = 0;
    int excess = width - ViewSize().width();
    // Counts how many columns must scroll off the left before the rest fits. The bound keeps the
    // last column from being scrolled away.
    for (int c = 2; c < ColCount() - 1 && excess > 0; ++c) {
        excess -= FColWidths[std::size_t(c)];
        ++maxLeft;
    }
    horizontalScrollBar()->setRange(0, maxLeft);
    horizontalScrollBar()->setValue(FLeftCol - 2);
    FUpdatingScroll = false;
}

void TCustomHexEditor::scrollContentsBy(int, int)
{
    if (FUpdatingScroll)
        return;
    // The deltas are ignored: the bars' values are the source, converted back by the scale and the
    // two fixed rows.
    const qint64 top = qint64(verticalScrollBar()->value()) * FScrollScale + 2;
    FLeftCol = horizontalScrollBar()->value() + 2;
    if (top != FTopRow) {
        FTopRow = std::clamp<qint64>(top, 2, std::max<qint64>(2, RowCount() - VisibleRowCount()));
        if (OnTopLeftChanged)
            OnTopLeftChanged(this);
    }
    viewport()->update();
}

void TCustomHexEditor::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    if (FAutoBytesPerRow)
        CalcAutoBytesPerRow();
    // Needed even when the bytes per row stay the same, because the number of visible rows and
    // columns depends on the new size.
    UpdateScrollBars();
}

// --- layout ---------------------------------------------------------------------------

void TCustomHexEditor::SetEditorFont(const QFont& AFont)
{
    FFont = AFont;
    UpdateColumnWidths();
    UpdateCaretShape();
}

// Recomputes the cell sizes from the font and the current grouping. It must run after a change to
// FBytesPerRow or FUnicodeChars and before widths are read again, since both alter ColCount and
// thus the size FColWidths needs.
void TCustomHexEditor::UpdateColumnWidths()
{
    const QFontMetricsF fm(FFont);
    FCharWidth = std::max(1, qRound(fm.horizontalAdvance(QLatin1Char('w'))));
    FCharHeight = std::max(1, qRound(fm.height()));
    const int W = FCharWidth;
    FRowHeight = FCharHeight + 2;
    FRulerHeight = FCharHeight + 3;
    // Sized before CalcOffsetWidth, which gives up on an empty vector and otherwise writes element
    // 0.
    FColWidths.assign(std::size_t(ColCount()), 0);
    CalcOffsetWidth();
    FColWidths[1] = 6;
    const int B = FBytesPerRow;
    const int lastHex = 2 * B + 1;
    for (int c = 2; c <= lastHex; ++c) {
        int w = W;
        // The last hex cell is doubled to leave a gap before the character field.
        if (c == lastHex)
            w = 2 * W;
        else {
            // Gaps follow the second digit of a group's last byte. FBytesPerColumn counts hex
            // cells, so two bytes per column make it 4 and widen columns 5, 9, 13 and so on; a
            // block end adds a further character width on top.
            if (c % FBytesPerColumn == 1)
                w += W;
            if (FBytesPerBlock > 1 && c % (2 * FBytesPerBlock) == 1)
                w += W;
        }
        FColWidths[std::size_t(c)] = w;
    }
    FColWidths[std::size_t(lastHex + 1)] = W;
    const int U = FUsedRulerBytesPerUnit;
    // The character field counts cells, so a block in Unicode mode spans half as many of them. S
    // can be 0 there, which the test below must rule out before the modulo.
    const int S = FUnicodeChars ? FBytesPerBlock / 2 : FBytesPerBlock;
    for (int c = lastHex + 2, k = 0; c < ColCount(); ++c, ++k) {
        int w = W + 1;
        // The last character of a ruler unit is about half a character wider: with U = 4 and W =
        // 8, cells 3, 7, 11 and so on take 13 pixels instead of 9.
        if (U >= 2 && !FUnicodeChars && k % U == U - 1)
            w = W * 3 / 2 + 1;
        if (FBytesPerBlock >= 2 && FSeparateBlocksInCharField && S > 0 && k % S == S - 1)
            w += W;
        FColWidths[std::size_t(c)] = w;
    }
    FColWidths.back() = 2 * W + 1;
    UpdateScrollBars();
    viewport()->update();
}

void TCustomHexEditor::CalcOffsetWidth()
{
    if (FColWidths.empty())
        return;
    // The offset of the last row, the largest one shown: 5 rows at 16 bytes give 2 * 16 = 32, and
    // empty data gives 0.
    const qint64 widest = (RowCount() - 3) * FBytesPerRow;
    int chars;
    if (OnGetOffsetText && !FOffsetHandler) {
        QString text;
        FIsMaxOffset = true;
        // While the flag is set, GetOffsetString uses the built-in format, so a handler that calls
        // it does not call itself again.
        FOffsetHandler = true;
        OnGetOffsetText(this, widest, text);
        FOffsetHandler = false;
        FIsMaxOffset = false;
        chars = int(text.size()) + 1;
    } else {
        if (FOffsetFormat.Has(offCalcWidth)) {
            quint64 v = quint64(widest) / FOffsetFormat.BytesPerUnit;
            int digits = 0;
            // The loop runs at least once, so offset 0 still counts as one digit; 4656 in radix 16
            // takes four. MinWidth has to be stored before GetOffsetString below measures the
            // text.
            do {
                ++digits;
                v /= FOffsetFormat.Radix;
            } while (v > 0);
            FOffsetFormat.MinWidth = digits;
        }
        chars = int(GetOffsetString(widest).size()) + 1;
    }
    FOffSetDisplayWidth = chars;
    // A gutter width of -1 means automatic: 9 characters of 8 pixels give 72 + 21 = 93. Another
    // value is used as it is.
    FColWidths[0] = FGutterWidth != -1 ? FGutterWidth : chars * FCharWidth + 21;
}

QString TCustomHexEditor::GetOffsetString(qint64 APosition)
{
    if (OnGetOffsetText && !FOffsetHandler) {
        QString text;
        FOffsetHandler = true;
        OnGetOffsetText(this, APosition, text);
        FOffsetHandler = false;
        return text;
    }
    if (FOffsetFormat.Format.isEmpty())
        return {};
    // Offsets are shown in units, so position 32 with two bytes per unit appears as 16.
    return FOffsetFormat.Prefix
        + IntToRadix(
            quint64(APosition) / FOffsetFormat.BytesPerUnit, FOffsetFormat.Radix, FOffsetFormat.MinWidth, FHexLowerCase)
        + FOffsetFormat.Suffix;
}

QString TCustomHexEditor::GetAnyOffsetString(qint64 APosition)
{
    // An empty format leads to plain upper-case hexadecimal here, without asking OnGetOffsetText,
    // whereas GetOffsetString would return an empty string.
    if (!FOffsetFormat.Format.isEmpty())
        return GetOffsetString(APosition);
    return QString::number(APosition, 16).toUpper();
}

// Tries even row sizes from 4 to 256 and keeps the last one that fits, or 2 if none does; even
// sizes stay valid in Unicode mode. With 8-pixel characters, one byte per column and no blocks, 16
// bytes take 544 pixels and 18 take 610, so 600 available pixels give 16.
void TCustomHexEditor::CalcAutoBytesPerRow()
{
    const int W = FCharWidth;
    const int avail = ViewSize().width() - FColWidths[0] - FColWidths[1] - 8;
    int best = 2;
    for (int B = 4; B <= 256; B += 2) {
        // Width of hex, separator and character columns at B bytes per row.
        int width = 0;
        const int lastHex = 2 * B + 1;
        for (int c = 2; c <= lastHex; ++c) {
            int w = W;
            if (c == lastHex)
                w = 2 * W;
            else {
                if (c % FBytesPerColumn == 1)
                    w += W;
                if (FBytesPerBlock > 1 && c % (2 * FBytesPerBlock) == 1)
                    w += W;
            }
            width += w;
        }
        width += W;
        const int chars = FUnicodeChars ? B / 2 : B;
        width += chars * (W + 1) + W;
        if (width > avail)
            break;
        best = B;
    }
    // Lets SetBytesPerRow accept this one call although automatic sizing is on. The flag is also
    // cleared when it throws, or later outside calls would get through.
    FSetAutoBytesPerRow = true;
    try {
        SetBytesPerRow(best);
    } catch (...) {
        FSetAutoBytesPerRow = false;
        throw;
    }
    FSetAutoBytesPerRow = false;
}

void TCustomHexEditor::BuildRulerString()
{
    const int U = FUsedRulerBytesPerUnit;
    FRulerString.clear();
    // One label per whole unit, at least 2 * U digits wide to cover the unit's hex cells. Bytes
    // left over at the end of the row get no label: 10 bytes in units of 4 give two.
    for (int i = 0; i < FBytesPerRow / U; ++i)
        FRulerString += IntToRadix(quint64(i), FRulerNumberBase, 2 * U, FHexLowerCase);
}

void TCustomHexEditor::ApplyOffsetUnit()
{
    // The row size has priority over the column size, and that over the ruler unit. A size
    // IsValidBytesPerUnit refuses falls through to the next choice, and without a matching flag
    // the unit stays as parsed.
    if (FOffsetFormat.Has(offCalcRow) && IsValidBytesPerUnit(FBytesPerRow))
        FOffsetFormat.BytesPerUnit = uint8_t(FBytesPerRow);
    else if (FOffsetFormat.Has(offCalcColumn) && IsValidBytesPerUnit(BytesPerColumn()))
        FOffsetFormat.BytesPerUnit = uint8_t(BytesPerColumn());
    else if (FOffsetFormat.Has(offBytesPerUnit))
        FOffsetFormat.BytesPerUnit = uint8_t(FUsedRulerBytesPerUnit);
}

// --- properties -----------------------------------------------------------------------

void TCustomHexEditor::SetBytesPerRow(int AValue)
{
    // With automatic sizing on, outside calls are ignored without an error.
    if (FAutoBytesPerRow && !FSetAutoBytesPerRow)
        return;
    if (AValue < 1 || AValue > 256 || (FUnicodeChars && AValue % 2))
        throw EHexEditor(QStringLiteral("Invalid bytes per line argument"));
    if (AValue == FBytesPerRow)
        return;
    // The caret's byte, field and digit must be read before FBytesPerRow changes, since the cell
    // is decoded with it. Going from 16 to 8 bytes per row, column 5 of row 3 is the second digit
    // of byte 17 and becomes column 5 of row 4.
    const qint64 pos = CaretPosition();
    const bool inChar = IsCharFieldCol(FCol);
    const bool second = !inChar && (FCol % 2 == 1);
    FBytesPerRow = AValue;
    ApplyOffsetUnit();
    UpdateColumnWidths();
    BuildRulerString();
    TGridCoord c = GetCursorAtPos(pos, inChar);
    if (second)
        ++c.X;
    FCol = c.X;
    FRow = c.Y;
    FLeftCol = 2;
    ScrollCellIntoView(FCol, FRow);
    viewport()->update();
}

void TCustomHexEditor::SetBytesPerColumn(int AValue)
{
    if (AValue < 1 || AValue > 256 || (FUnicodeChars && AValue % 2))
        throw EHexEditor(QStringLiteral("Invalid bytes per column argument"));
    // Stored in hex cells, two per byte; BytesPerColumn halves it again.
    FBytesPerColumn = 2 * AValue;
    ApplyOffsetUnit();
    UpdateColumnWidths();
    BuildRulerString();
}

void TCustomHexEditor::SetBytesPerUnit(int AValue)
{
    if (!IsValidBytesPerUnit(AValue))
        throw EHexEditor(QStringLiteral("Invalid bytes per unit value %1, allowed: 1,2,4,8").arg(AValue));
    if (FUnicodeChars && AValue != 2)
        throw EHexEditor(QStringLiteral("BytesPerUnit must be set to 2 in unicode mode"));
    FBytesPerUnit = AValue;
    // A ruler unit of -1 follows the data unit; an explicit one is left alone.
    if (FRulerBytesPerUnit == -1)
        FUsedRulerBytesPerUnit = AValue;
    ApplyOffsetUnit();
    // A selection that is not a whole number of the new units is dropped.
    if (SelectedCount() % AValue)
        ResetSelection(false);
    UpdateColumnWidths();
    BuildRulerString();
}

void TCustomHexEditor::SetBytesPerBlock(int AValue)
{
    // Values below 2 switch block gaps off in both fields.
    FBytesPerBlock = AValue;
    UpdateColumnWidths();
}

void TCustomHexEditor::SetRulerBytesPerUnit(int AValue)
{
    if (AValue != -1 && !IsValidBytesPerUnit(AValue))
        throw EHexEditor(QStringLiteral("Invalid ruler bytes per unit value %1, allowed: -1,1,2,4,8").arg(AValue));
    FRulerBytesPerUnit = AValue;
    FUsedRulerBytesPerUnit = AValue == -1 ? FBytesPerUnit : AValue;
    ApplyOffsetUnit();
    UpdateColumnWidths();
    BuildRulerString();
}

void TCustomHexEditor::SetRulerNumberBase(int AValue)
{
    // A base outside 2 to 16 becomes 16 instead of raising an error.
    FRulerNumberBase = uint8_t(AValue < 2 || AValue > 16 ? 16 : AValue);
    BuildRulerString();
    viewport()->update();
}

void TCustomHexEditor::SetAutoBytesPerRow(bool AValue)
{
    FAutoBytesPerRow = AValue;
    if (AValue)
        CalcAutoBytesPerRow();
}

void TCustomHexEditor::SetShowRuler(bool AValue)
{
    FShowRuler = AValue;
    UpdateColumnWidths();
}

void TCustomHexEditor::SetOffsetFormat(const QString& AValue)
{
    const QString previous = FOffsetFormat.Format;
    try {
        FOffsetFormat = ParseOffsetFormat(AValue, FBytesPerRow, BytesPerColumn(), FUsedRulerBytesPerUnit);
    } catch (const EHexEditor&) {
        // A rejected format leaves the previous one in force, and the caller still receives the
        // exception.
        FOffsetFormat = ParseOffsetFormat(previous, FBytesPerRow, BytesPerColumn(), FUsedRulerBytesPerUnit);
        throw;
    }
    UpdateColumnWidths();
}

void TCustomHexEditor::SetGutterWidth(int AValue)
{
    FGutterWidth = AValue;
    UpdateColumnWidths();
}

void TCustomHexEditor::SetHexLowerCase(bool AValue)
{
    FHexLowerCase = AValue;
    const char* digits = AValue ? "0123456789abcdef" : "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i)
        FHexChars[i] = QLatin1Char(digits[i]);
    BuildRulerString();
    viewport()->update();
}

void TCustomHexEditor::SetUnicodeChars(bool AValue)
{
    if (AValue == FUnicodeChars)
        return;
    if (AValue) {
        // A character takes two bytes, so the row, the column group and the data size must all be
        // even. These checks come before the first assignment, so a refusal changes nothing.
        if (FBytesPerRow % 2)
            throw EHexEditor(QStringLiteral("Invalid bytes per line argument"));
        if (BytesPerColumn() % 2)
            throw EHexEditor(QStringLiteral("Invalid bytes per column argument"));
        if (DataSize() % 2)
            throw EHexEditor(QStringLiteral("Cannot use unicode mode with odd-sized files"));
        FTranslation = tkAsIs;
    }
    const qint64 pos = CaretPosition();
    const bool inChar = IsCharFieldCol(FCol);
    FUnicodeChars = AValue;
    FGlyphs.clear(); // wide characters are drawn smaller only in Unicode mode
    FBytesPerUnit = AValue ? 2 : 1;
    if (FRulerBytesPerUnit == -1)
        FUsedRulerBytesPerUnit = FBytesPerUnit;
    ApplyOffsetUnit();
    UpdateColumnWidths();
    BuildRulerString();
    // The caret keeps its byte, but is brought back onto the last one if it stood after the data.
    const TGridCoord c = GetCursorAtPos(std::min(pos, std::max<qint64>(0, DataSize() - 1)), inChar);
    FCol = c.X;
    FRow = c.Y;
}

void TCustomHexEditor::SetUnicodeBigEndian(bool AValue)
{
    FUnicodeBigEndian = AValue;
    viewport()->update();
}

void TCustomHexEditor::SetTranslation(THexEditorTranslationKind AValue)
{
    if (FUnicodeChars && AValue != tkAsIs)
        throw EHexEditor(QStringLiteral("Translations cannot be used in unicode mode"));
    FTranslation = AValue;
    viewport()->update();
}

void TCustomHexEditor::SetSwapNibbles(bool AValue)
{
    FSwapNibbles = AValue ? 1 : 0;
    viewport()->update();
}

void TCustomHexEditor::SetReadOnlyView(bool AValue)
{
    FReadOnlyView = AValue;
    UpdateCaretShape();
    viewport()->update();
}

void TCustomHexEditor::SetFixedFileSize(bool AValue)
{
    FFixedFileSize = AValue;
    // Typing in insert mode would change the size, so fixing the size leaves that mode.
    if (AValue)
        SetInsertMode(false);
}

void TCustomHexEditor::SetAllowInsertMode(bool AValue)
{
    if (!AValue)
        SetInsertMode(false);
    FAllowInsertMode = AValue;
}

void TCustomHexEditor::SetCaretKind(THexEditorCaretKind AValue)
{
    FCaretKind = AValue;
    UpdateCaretShape();
}

void TCustomHexEditor::SetMaskChar(QChar AValue)
{
    FMaskChar = AValue;
    viewport()->update();
}

void TCustomHexEditor::SetDrawGridLines(bool AValue)
{
    FDrawGridLines = AValue;
    viewport()->update();
}

void TCustomHexEditor::SetDrawGutter3D(bool AValue)
{
    FDrawGutter3D = AValue;
    viewport()->update();
}

void TCustomHexEditor::SetHideSelection(bool AValue)
{
    FHideSelection = AValue;
    viewport()->update();
}

void TCustomHexEditor::SetGraySelectionIfNotFocused(bool AValue)
{
    FGraySelectionIfNotFocused = AValue;
    viewport()->update();
}

void TCustomHexEditor::SetSeparateBlocksInCharField(bool AValue)
{
    FSeparateBlocksInCharField = AValue;
    UpdateColumnWidths();
}

void TCustomHexEditor::SetColors(const THexEditorColors& AValue)
{
    FColors.Assign(AValue);
    viewport()->update();
}

void TCustomHexEditor::SetReadOnlyFile(bool AValue)
{
    // This works one way: true sets the flag, and false is ignored.
    if (AValue)
        FIsFileReadonly = true;
}

// --- bookmarks ------------------------------------------------------------------------

THexEditorBookmark TCustomHexEditor::GetBookmark(int AIndex) const
{
    if (AIndex < 0 || AIndex > 9)
        throw EHexEditor(QStringLiteral("Invalid bookmark index"));
    return FBookmarks[std::size_t(AIndex)];
}

void TCustomHexEditor::SetBookmark(int AIndex, const THexEditorBookmark& AValue)
{
    SetBookmarkValues(AIndex, AValue.Position, AValue.InCharField);
}

void TCustomHexEditor::SetBookmarkValues(int AIndex, qint64 APosition, bool AInCharField)
{
    if (AIndex < 0 || AIndex > 9)
        throw EHexEditor(QStringLiteral("Invalid bookmark index"));
    THexEditorBookmark& b = FBookmarks[std::size_t(AIndex)];
    // Setting a bookmark again at the same place and in the same field removes it, so one command
    // can toggle it. Position -1 marks an unused bookmark.
    if (b.Position == APosition && b.InCharField == AInCharField)
        b.Position = -1;
    else
        b = { APosition, AInCharField };
    viewport()->update();
    BookmarkChanged();
}

bool TCustomHexEditor::BookmarksFound() const
{
    return std::any_of(FBookmarks.begin(), FBookmarks.end(), [](const auto& b) { return b.Position != -1; });
}

// Repainting and notifying are left to the caller, unlike in SetBookmarkValues.
void TCustomHexEditor::ClearBookmarks()
{
    for (auto& b : FBookmarks)
        b.Position = -1;
}

// Moves the bookmarks at or after AFrom along with the data: with AFrom 10 and AOffset 4, one at
// 12 goes to 16 and one at 9 stays. A negative AOffset moves them back.
void TCustomHexEditor::AdjustBookmarks(qint64 AFrom, qint64 AOffset, qint64 ANewSize)
{
    bool moved = false;
    for (auto& b : FBookmarks) {
        if (b.Position != -1 && b.Position >= AFrom) {
            b.Position += AOffset;
            // A position equal to the new size is kept, as it is the place just after the last
            // byte; beyond that, or below 0, the bookmark is dropped.
            if (b.Position > ANewSize || b.Position < 0)
                b.Position = -1;
            moved = true;
        }
    }
    if (moved)
        BookmarkChanged();
}

void TCustomHexEditor::BookmarkChanged()
{
    if (OnBookmarkChanged)
        OnBookmarkChanged(this);
}

void TCustomHexEditor::Changed()
{
    // OnChange runs immediately, while the selection notice that follows is queued.
    if (OnChange)
        OnChange(this);
    SelectionChanged();
}

void TCustomHexEditor::SelectionChanged()
{
    // Any number of changes in one burst of work are reported once, from the event loop.
    if (FSelectionChangedCount++ == 0)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FSelectionChangedCount > 0 && OnSelectionChanged) {
                    // Clears the count when the handler returns or throws, so later changes can
                    // queue again. Until then it stays above 0, so selection changes made by the
                    // handler itself do not trigger another call.
                    struct TReset {
                        int& Count;
                        ~TReset() { Count = 0; }
                    } reset { FSelectionChangedCount };
                    OnSelectionChanged(this);
                } else
                    FSelectionChangedCount = 0;
            },
            Qt::QueuedConnection);
}
