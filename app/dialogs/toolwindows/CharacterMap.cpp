/*
 * Shows the characters 0 to LastCode of one font as a scrolling grid and lets the user pick one by
 * keyboard or mouse. The cell at a given row and column stands for the code FColCount * row +
 * column, so a resize moves characters to other cells. Layout derives the row and column counts
 * from the widget's size, and SetTopRow keeps the first visible row in range and the scroll bar in
 * step. Painting and Preview draw glyphs straight from FRawFont after HasGlyph has confirmed them.
 * Selection changes are stored first and then reported through the optional callbacks.
 */
#include "app/dialogs/toolwindows/CharacterMap.h"

#include <QGlyphRun>
#include <QKeyEvent>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>

namespace {

// The highest code that fits one UTF-16 unit, which is why codes can be cast to char16_t. It also
// sets the size of the two bit arrays.
constexpr int LastCode = 65535;

} // namespace

TMyCharacterMap::TMyCharacterMap(QWidget* AParent)
    : QAbstractScrollArea(AParent)
{
    setObjectName(QStringLiteral("CharacterMap"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt no longer clears the background with this attribute, so paintEvent must fill the whole
    // viewport itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Base);
    resize(200, 150);
    // Sets up the raw font and the bit arrays that HasGlyph and painting need, so it has to run
    // before the first paint.
    SetFontName(font().family());
}

// Rounds to the nearest whole number, and halves to the even one: 5 / 2 gives 2, 7 / 2 gives 4.
// This holds for numerators of zero or more. A denominator of zero or less gives 0.
int TMyCharacterMap::DivRound(int ANumerator, int ADenominator)
{
    if (ADenominator <= 0)
        return 0;
    const int quotient = ANumerator / ADenominator;
    const int twice = 2 * (ANumerator % ADenominator);
    if (twice > ADenominator || (twice == ADenominator && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

// Takes the value unchecked, as SetRow does; keeping the selection on an existing cell is up to
// the callers.
void TMyCharacterMap::SetCol(int AValue)
{
    if (AValue != FCol) {
        FCol = AValue;
        viewport()->update();
    }
}

void TMyCharacterMap::SetRow(int AValue)
{
    if (AValue != FRow) {
        FRow = AValue;
        viewport()->update();
    }
}

void TMyCharacterMap::SetTopRow(int AValue)
{
    // The extra row is needed because FRowCount is rounded. With 12 columns, 65535 / 12 rounds
    // down to 5461, yet the last code lies in row 5461, counted from 0. With 20 visible rows the
    // highest top row is 5442, which shows rows 5442 to 5461.
    AValue = qBound(0, AValue, qMax(0, FRowCount - FVisibleRowCount + 1));
    if (AValue == FTopRow)
        return;
    FTopRow = AValue;
    UpdateScrollBar();
    viewport()->update();
}

void TMyCharacterMap::SetFontName(const QString& AName)
{
    FFont = QFont(AName);
    FFont.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    FFont.setPixelSize(qMax(1, FDefaultRowHeight - 2));
    // Which codes the font itself covers is asked per code on first sight, so that
    // painting never falls back to another font's glyph and a new font costs no more than
    // the cells in view.
    FRawFont = QRawFont::fromFont(FFont);
    // FKnown marks the codes already asked about, FCoverage holds the answers. Both must be
    // emptied together, or answers for the previous font would be taken for the new one.
    FKnown = QBitArray(LastCode + 1);
    FCoverage = QBitArray(LastCode + 1);
    viewport()->update();
}

bool TMyCharacterMap::HasGlyph(int ACode) const
{
    // Codes outside the bit arrays have no glyph; testBit must not be called with them.
    if (ACode < 0 || ACode > LastCode)
        return false;
    if (!FKnown.testBit(ACode)) {
        FKnown.setBit(ACode);
        if (FRawFont.isValid() && FRawFont.supportsCharacter(uint(ACode)))
            FCoverage.setBit(ACode);
    }
    return FCoverage.testBit(ACode);
}

void TMyCharacterMap::Layout()
{
    FVisibleRowCount = DivRound(height(), FDefaultRowHeight);
    // Uses the width of the whole widget, not of the viewport, so showing or hiding the scroll bar
    // does not change the column count. With columns of 16 pixels, a width of 200 would give 12.5,
    // rounded to 12, less one: 11 columns.
    FColCount = DivRound(width(), FDefaultColWidth) - 1; // one column's width for the scroll bar
    // A very narrow widget can bring the column count to 0 or below, hence the lower limit for the
    // divisor.
    FRowCount = DivRound(LastCode, qMax(1, FColCount));
    // The new counts may put the old top row out of range. SetTopRow would return early if the row
    // stayed the same, but the scroll bar needs its new range in any case.
    FTopRow = qBound(0, FTopRow, qMax(0, FRowCount - FVisibleRowCount + 1));
    UpdateScrollBar();
    viewport()->update();
}

void TMyCharacterMap::UpdateScrollBar()
{
    // Changing the range or the value can call scrollContentsBy at once, which would take a
    // half-updated position for a scroll by the user. The flag holds that off until the bar is
    // complete.
    FSettingScrollBar = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, qMax(0, FRowCount - FVisibleRowCount + 1));
    bar->setPageStep(qMax(1, FVisibleRowCount));
    bar->setSingleStep(1);
    bar->setValue(FTopRow);
    setVerticalScrollBarPolicy(FVisibleRowCount < FRowCount ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FSettingScrollBar = false;
}

void TMyCharacterMap::scrollContentsBy(int, int)
{
    if (FSettingScrollBar)
        return;
    // The offsets are ignored: no pixels are shifted, the view is repainted from the bar's new
    // position.
    SetTopRow(verticalScrollBar()->value());
}

void TMyCharacterMap::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    Layout();
}

// The glyphs in view go out as two glyph runs (the selected cell's and all others), with
// no text shaping per cell: characters stand alone here.
void TMyCharacterMap::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.fillRect(viewport()->rect(), colours.color(QPalette::Base));
    QVector<quint32> glyphs, selectedGlyph;
    QVector<QPointF> positions, selectedPosition;
    const double ascent = FRawFont.isValid() ? FRawFont.ascent() : 0;
    for (int row = FTopRow; row < FTopRow + FVisibleRowCount; ++row) {
        for (int col = 0; col < FColCount; ++col) {
            const int code = FColCount * row + col;
            // Ends this row only; any later row then stops at its first cell.
            if (code > LastCode)
                break;
            // The first column and row in view are one pixel narrower.
            const int left = col == 0 ? 1 : col * FDefaultColWidth;
            const int top = row == FTopRow ? 1 : (row - FTopRow) * FDefaultRowHeight;
            const QRect cell(
                left, top, (col + 1) * FDefaultColWidth - left, (row - FTopRow + 1) * FDefaultRowHeight - top);
            const bool selected = row == FRow && col == FCol;
            // Drawn before the glyph test, so a selected cell is visible even if the font has no
            // character for it.
            if (selected)
                painter.fillRect(cell, colours.color(QPalette::Highlight));
            if (!HasGlyph(code))
                continue;
            const QChar character { char16_t(code) };
            const QVector<quint32> index = FRawFont.glyphIndexesForString(QString(character));
            if (index.isEmpty())
                continue;
            const QVector<QPointF> advance = FRawFont.advancesForGlyphIndexes(index);
            // A glyph's position is its baseline origin, hence the ascent. Horizontally it is
            // centred by its advance: 10 pixels in a cell of 16 leave 3 on the left.
            const QPointF at(cell.left() + (cell.width() - advance.value(0).x()) / 2, cell.top() + ascent);
            (selected ? selectedGlyph : glyphs).append(index[0]);
            (selected ? selectedPosition : positions).append(at);
        }
    }
    QGlyphRun run;
    run.setRawFont(FRawFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.setPen(colours.color(QPalette::Text));
    // A run is drawn with one pen, so the selected glyph needs a run of its own. The positions are
    // already viewport coordinates, so the origin stays at zero.
    if (!glyphs.isEmpty())
        painter.drawGlyphRun(QPointF(), run);
    if (!selectedGlyph.isEmpty()) {
        run.setGlyphIndexes(selectedGlyph);
        run.setPositions(selectedPosition);
        painter.setPen(colours.color(QPalette::HighlightedText));
        painter.drawGlyphRun(QPointF(), run);
    }
}

bool TMyCharacterMap::event(QEvent* AEvent)
{
    // The arrow and page keys belong to the grid, not to focus moves or shortcuts.
    if (AEvent->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down
            || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which then
            // reaches keyPressEvent.
            AEvent->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(AEvent);
}

void TMyCharacterMap::HandleKey(int AKey)
{
    switch (AKey) {
    case Qt::Key_Left:
        // Left and Right run on across row ends: from column 0 to the last column of the row
        // above, and from the last column to column 0 of the row below. At the very first cell
        // Left does nothing.
        if (FCol > 0)
            SetCol(FCol - 1);
        else if (FRow > 0) {
            SetRow(FRow - 1);
            SetCol(FColCount - 1);
        }
        if (FRow < FTopRow)
            SetTopRow(FTopRow - 1);
        break;
    case Qt::Key_Right:
        if (FCol < FColCount - 1)
            SetCol(FCol + 1);
        else {
            SetRow(FRow + 1);
            SetCol(0);
        }
        if (FRow >= FTopRow + FVisibleRowCount)
            SetTopRow(FTopRow + 1);
        break;
    case Qt::Key_Up:
        SetRow(qMax(0, FRow - 1));
        if (FRow < FTopRow)
            SetTopRow(FTopRow - 1);
        break;
    case Qt::Key_Down:
        // The limit can lie past the last character; the check after the switch brings the
        // selection back.
        SetRow(qMin(FRowCount, FRow + 1));
        if (FRow >= FTopRow + FVisibleRowCount)
            SetTopRow(FTopRow + 1);
        break;
    case Qt::Key_PageUp:
        SetRow(qMax(0, FRow - FVisibleRowCount));
        if (FRow < FTopRow)
            SetTopRow(FTopRow - FVisibleRowCount);
        break;
    case Qt::Key_PageDown:
        SetRow(qMin(FRowCount, FRow + FVisibleRowCount));
        if (FRow >= FTopRow + FVisibleRowCount)
            SetTopRow(FTopRow + FVisibleRowCount);
        break;
    default:
        return;
    }
    // Past the last character the selection goes back to it, on a cell that exists and
    // is shown (the row count may hold one row more than the characters fill).
    if (Code() > LastCode && FColCount > 0) {
        // With 12 columns this gives row 5461 and column 3, since 5461 * 12 + 3 = 65535.
        SetRow(LastCode / FColCount);
        SetCol(LastCode % FColCount);
        if (FRow >= FTopRow + FVisibleRowCount)
            SetTopRow(FRow - FVisibleRowCount + 1);
    }
}

void TMyCharacterMap::keyPressEvent(QKeyEvent* AEvent)
{
    const int key = AEvent->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (OnEnter)
            OnEnter(this);
        return;
    }
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp
        && key != Qt::Key_PageDown) {
        QAbstractScrollArea::keyPressEvent(AEvent);
        return;
    }
    // The selection and the top row are settled before OnChange runs. It is called after each grid
    // key, even one that could not move the selection.
    HandleKey(key);
    if (OnChange)
        OnChange(this);
}

void TMyCharacterMap::mousePressEvent(QMouseEvent* AEvent)
{
    const QPoint at = AEvent->position().toPoint();
    const int row = at.y() / FDefaultRowHeight + FTopRow;
    const int col = at.x() / FDefaultColWidth;
    // A press to the right of the last column or past the last character leaves the selection
    // alone, but still takes the focus and calls the handlers.
    if (col < FColCount && FColCount * row + col <= LastCode) {
        SetRow(row);
        SetCol(col);
    }
    setFocus();
    // Called after the selection has moved, so that the handlers find the new cell.
    if (OnClick)
        OnClick(this);
    if (OnMouseDown)
        OnMouseDown(this, at);
}

void TMyCharacterMap::mouseReleaseEvent(QMouseEvent*)
{
    if (OnMouseUp)
        OnMouseUp(this);
}

// Draws one character in black on a white square of ASize pixels. If the font has no glyph for the
// code, the square stays white.
QImage TMyCharacterMap::Preview(int ACode, int ASize) const
{
    QImage image(ASize, ASize, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!HasGlyph(ACode))
        return image;
    // Resizes a copy, so the grid goes on drawing at its own size.
    QRawFont raw = FRawFont;
    raw.setPixelSize(ASize);
    const QVector<quint32> glyph = raw.glyphIndexesForString(QString(QChar(char16_t(ACode))));
    if (glyph.isEmpty())
        return image;
    const qreal advance = raw.advancesForGlyphIndexes(glyph).value(0).x();
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyph);
    run.setPositions({ QPointF((ASize - advance) / 2, raw.ascent()) });
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawGlyphRun(QPointF(), run);
    return image;
}

// The first press of the pair has already selected the cell through mousePressEvent.
void TMyCharacterMap::mouseDoubleClickEvent(QMouseEvent*)
{
    if (OnDblClick)
        OnDblClick(this);
}
