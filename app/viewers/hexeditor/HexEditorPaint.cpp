// Painting and caret of the hex editor: every cell is drawn here from the data, the
// layout and the colour set; nothing of the grid is stored per row.
#include "HexEditor.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

QColor TCustomHexEditor::PaintColor(TColor AColor) const
{
    // System colours follow the desktop's palette.
    const QPalette& pal = palette();
    switch (AColor) {
    case clWindow:
        return pal.color(QPalette::Base);
    case clWindowText:
        return pal.color(QPalette::Text);
    case clBtnFace:
        return pal.color(QPalette::Button);
    case clBtnShadow:
        return pal.color(QPalette::Dark);
    case clBtnHighlight:
        return pal.color(QPalette::Light);
    case clBtnText:
        return pal.color(QPalette::ButtonText);
    case clHighlight:
        return pal.color(QPalette::Highlight);
    case clHighlightText:
        return pal.color(QPalette::HighlightedText);
    default:
        return TColorToQColor(AColor);
    }
}

// Draws the caret white on black for the XOR in paintEvent: white pixels flip what is under them,
// black ones leave it alone.
QImage TCustomHexEditor::CaretImage() const
{
    const int w = FCharWidth;
    // Two pixels less than the row; paintEvent draws the image one pixel down, which leaves one
    // free above and below.
    const int h = std::max(1, FRowHeight - 2);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    THexEditorCaretKind kind = FCaretKind;
    // Automatic means a bottom line in a read-only view, a left bar in insert mode and a full
    // block otherwise, so the switch below sees a concrete shape.
    if (kind == ckAuto)
        kind = FReadOnlyView ? ckBottom : (FInsertModeOn ? ckLeft : ckFull);
    QPainter p(&image);
    switch (kind) {
    case ckFull:
        p.fillRect(0, 0, w, h, Qt::white);
        break;
    case ckLeft:
        p.fillRect(0, 0, std::min(2, w), h, Qt::white);
        break;
    case ckBottom:
        p.fillRect(0, std::max(0, h - 2), w, std::min(2, h), Qt::white);
        break;
    case ckAuto:
        break;
    }
    return image;
}

// The image is kept between paints, so this must run after a change to anything CaretImage reads:
// cell size, caret kind, read-only state or insert mode.
void TCustomHexEditor::UpdateCaretShape()
{
    FCaretImage = CaretImage();
    if (isRightToLeft())
        FCaretImage = FCaretImage.mirrored(true, false); // the bar stays on the leading edge
    viewport()->update(MirrorRect(CellRect(FCol, FRow)));
}

// Takes the byte from the row read by paintEvent and goes to the storage for the rest, such as the
// second half of a 16-bit character that lies in the next row. With FPaintRow empty the storage
// serves everything; the position must be inside the data, or ByteAt raises.
uint8_t TCustomHexEditor::PaintByte(qint64 APosition) const
{
    const qint64 i = APosition - FPaintRowStart;
    if (i >= 0 && i < FPaintRow.size())
        return uint8_t(FPaintRow[i]);
    return FDataStorage.ByteAt(APosition);
}

QString TCustomHexEditor::CellText(int AColumn, qint64 ARow, qint64 APosition) const
{
    if (!IsCharFieldCol(AColumn)) {
        const uint8_t b = PaintByte(APosition);
        // Even columns show the high nibble, odd ones the low, and swapping reverses that: byte
        // 0x4A looks up indexes 4 and 10, or 10 and 4 when swapped.
        const bool highCell = (AColumn % 2 == 0) != (FSwapNibbles != 0);
        return QString(FHexChars[highCell ? b >> 4 : b & 0x0F]);
    }
    Q_UNUSED(ARow);
    if (!FUnicodeChars)
        return QString(ByteToChar(PaintByte(APosition)));
    uint16_t lo = PaintByte(APosition);
    // An odd last byte has no partner, so 0 stands in for it; reading past the data would raise.
    uint16_t hi = APosition + 1 < DataSize() ? PaintByte(APosition + 1) : 0;
    uint16_t code = uint16_t(lo | hi << 8);
    // The pair was joined low byte first: bytes 41 00 give 0x0041, and swapped for big-endian
    // 0x4100.
    if (FUnicodeBigEndian)
        code = uint16_t(code >> 8 | code << 8);
    QChar c(code);
    // Half of a surrogate pair means nothing in a cell of its own, so it is masked too.
    if (FMaskedChars.contains(c) || c.isSurrogate())
        c = FMaskChar;
    return QString(c);
}

namespace {
QColor Grayed(const QColor& AColor)
{
    // The weights add up to 256, so the shift by 8 keeps the range: white stays 255 and black 0.
    const int g = (AColor.red() * 74 + AColor.green() * 146 + AColor.blue() * 36) >> 8;
    return QColor(g, g, g);
}

constexpr int BookmarkSize = 14;
constexpr int BookmarkImageCount = 9;

QPixmap BookmarkImage(int ADigit)
{
    // A small tile with the bookmark's digit (1..9), our own artwork.
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2E, 0x6F, 0xD8));
    p.setPen(QColor(0x1A, 0x46, 0x8F));
    p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString::number(ADigit));
    return pm;
}
} // namespace

// In 16-bit mode a character may be wider than its cell; the font is then shrunk a step at a time
// until it fits. The loop ends at size 2 even if it still does not.
QFont TCustomHexEditor::CellFont(QChar AChar) const
{
    if (!FUnicodeChars || QFontMetrics(FFont).horizontalAdvance(AChar) <= FCharWidth)
        return FFont;
    QFont font = FFont;
    // pointSize() is -1 for a font set in pixels, so the size is stepped in the unit the font
    // uses.
    const bool points = font.pointSize() > 0;
    for (int size = points ? font.pointSize() : font.pixelSize(); size > 2;) {
        --size;
        points ? font.setPointSize(size) : font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(AChar) <= FCharWidth)
            break;
    }
    return font;
}

// Flips a rectangle within the viewport: at width 100, x 10 with width 20 moves to x 70. A null
// rectangle stays null, so emptiness tests on the result still work.
QRect TCustomHexEditor::MirroredRect(const QRect& ARect) const
{
    if (ARect.isNull())
        return ARect;
    return QRect(viewport()->width() - ARect.x() - ARect.width(), ARect.y(), ARect.width(), ARect.height());
}

QPoint TCustomHexEditor::MirroredPoint(const QPoint& APoint) const
{
    // Pixels are numbered from 0, hence the extra 1: at width 100, x 0 becomes 99, in line with
    // MirroredRect.
    return QPoint(viewport()->width() - 1 - APoint.x(), APoint.y());
}

// Hands a cell to the OnDrawCell handler and returns whether the built-in drawing is to follow.
// The callers test that a handler is set; save and restore keep its painter changes out of the
// next cells.
bool TCustomHexEditor::DoDrawCell(QPainter& APainter, int ACol, qint64 ARow, QString& AText, const QRect& ABox,
    const QColor& ABrush, const QColor& AFore, const QColor& ABack)
{
    bool defaultDraw = true;
    APainter.save();
    APainter.setBrush(ABrush);
    APainter.setPen(AFore);
    APainter.setBackground(ABack);
    OnDrawCell(this, APainter, ACol, ARow, AText, MirrorRect(ABox), defaultDraw);
    APainter.restore();
    return defaultDraw;
}

const QPixmap& TCustomHexEditor::Glyph(QChar AChar, const QColor& AText, const QColor& ABack)
{
    // Laying out one character costs more than the cell's whole blit: each character in
    // each colour pair is drawn once into a box W wide and a row high, then copied.
    const quint64 key
        = quint64(AChar.unicode()) << 48 | quint64(AText.rgb() & 0xFFFFFF) << 24 | quint64(ABack.rgb() & 0xFFFFFF);
    // The key fills all 64 bits, 16 for the character and 24 for each colour, so two entries
    // cannot collide. Font and baseline are not part of it; paintEvent empties the cache when they
    // change.
    auto it = FGlyphs.find(key);
    if (it != FGlyphs.end())
        return it->second;
    // A full cache is dropped whole, which invalidates references handed out before; PaintDataCell
    // uses the pixmap at once.
    if (FGlyphs.size() > 4096)
        FGlyphs.clear();
    QPixmap pm(FCharWidth, FRowHeight);
    pm.fill(ABack);
    QPainter p(&pm);
    p.setFont(FUnicodeChars ? CellFont(AChar) : FFont);
    p.setPen(AText);
    p.drawText(QPoint(0, FTextBaseline), QString(AChar));
    p.end();
    return FGlyphs.emplace(key, std::move(pm)).first->second;
}

// Settles three colours and then draws: brush fills the whole cell with its gap, back lies behind
// the character, text is the character. Later steps override earlier ones, in the order field,
// changed byte, selection, active row, caret mirror. The active row gives way to changed and
// selected bytes, the mirror to nothing.
void TCustomHexEditor::PaintDataCell(QPainter& APainter, int AColumn, qint64 ARow, const QRect& ARect)
{
    const int B = FBytesPerRow;
    // Hex cells run from column 2 to 2 * B + 1, then come one separator and the characters: with
    // 16 bytes, 2 to 33, 34, and from 35 on.
    const int lastHex = 2 * B + 1;
    const bool inChar = IsCharFieldCol(AColumn);
    const bool caretInChar = IsCharFieldCol(FCol);
    const bool activeField = inChar == caretInChar;
    const bool edgeCell = AColumn == lastHex || AColumn == ColCount() - 1;
    const qint64 pos = PositionAtCursor(AColumn, ARow);
    const QRect view = MirrorRect(ARect);
    if (AColumn == lastHex + 1 || pos >= DataSize()) {
        // Separator and cells beyond the data: brush only.
        const QColor brush = PaintColor(ARow == FRow ? FColors.ActiveRowBackground : FColors.Background);
        QString none;
        if (!OnDrawCell
            || DoDrawCell(APainter, AColumn, ARow, none, ARect, brush, PaintColor(FColors.Foreground), brush))
            APainter.fillRect(view, brush);
        if (FDrawGridLines && AColumn == lastHex + 1) {
            APainter.setPen(PaintColor(FColors.Grid));
            APainter.drawLine(MirrorPoint(ARect.topLeft()), MirrorPoint(ARect.bottomLeft()));
        }
        return;
    }
    QColor brush = PaintColor(activeField && !edgeCell ? FColors.ActiveFieldBackground : FColors.Background);
    QColor back = PaintColor(activeField ? FColors.ActiveFieldBackground : FColors.Background);
    QColor text;
    // FBytesPerColumn counts digit cells here: at 4, columns 2 to 5 use OddColumn and 6 to 9
    // EvenColumn.
    if (inChar)
        text = PaintColor(FColors.Foreground);
    else
        text = PaintColor(((AColumn - 2) / FBytesPerColumn) % 2 == 0 ? FColors.OddColumn : FColors.EvenColumn);

    const bool changed = ByteChanged(pos) || (FUnicodeChars && inChar && ByteChanged(pos + 1));
    if (changed) {
        text = PaintColor(FColors.ChangedForeground);
        back = PaintColor(FColors.ChangedBackground);
    }
    const bool focused = hasFocus();
    // The last byte this cell stands for; a 16-bit character counts as selected when just one of
    // its bytes is.
    const qint64 unitEnd = inChar && FUnicodeChars ? pos + 1 : pos;
    const bool selected
        = SelectedCount() > 0 && unitEnd >= FSelectionStart && pos <= FSelectionEnd && !(FHideSelection && !focused);
    // Valid during the OnDrawCell call, like FDrawDataPosition below; both are reset once the cell
    // is drawn.
    FIsDrawDataSelected = selected;
    if (selected) {
        back = PaintColor(FColors.SelectionBackground);
        text = PaintColor(FColors.SelectionForeground);
        if (FGraySelectionIfNotFocused && !focused) {
            back = Grayed(back);
            text = Grayed(text);
        }
        // The gaps inside a selection are coloured, the gap after it is not.
        const bool lastOfSelection = unitEnd >= FSelectionEnd;
        const bool secondNibbleCell = !inChar && AColumn % 2 == 1;
        // With bytes 5 and 6 selected in the hex field, away from its edge, both cells of 5 and
        // the first of 6 fill their gap, while the second cell of 6 keeps the plain brush.
        if ((!lastOfSelection || !secondNibbleCell) && !edgeCell)
            brush = back;
        else if (!inChar && !secondNibbleCell)
            brush = back;
    }
    if (ARow == FRow && !changed && !selected) {
        brush = PaintColor(FColors.ActiveRowBackground);
        back = brush;
    }
    // The byte under the caret, mirrored in the other field.
    const qint64 caret = CaretPosition();
    // In 16-bit mode a whole pair answers to the caret: with the caret on character byte 6, hex
    // bytes 6 and 7 are marked.
    if (inChar != caretInChar) {
        const bool mirror
            = inChar ? (caret >= pos && caret <= unitEnd) : (FUnicodeChars ? pos / 2 == caret / 2 : pos == caret);
        if (mirror && caret < DataSize()) {
            back = PaintColor(FColors.SelectedBackground);
            text = PaintColor(FColors.SelectedForeground);
            brush = back;
        }
    }
    FDrawDataPosition = pos;
    const QRect box(ARect.x(), ARect.y(), FCharWidth, ARect.height());
    QString cellText = CellText(AColumn, ARow, pos);
    if (!OnDrawCell || DoDrawCell(APainter, AColumn, ARow, cellText, box, brush, text, back)) {
        APainter.fillRect(view, brush);
        if (!cellText.isEmpty())
            APainter.drawPixmap(MirrorRect(box).topLeft(), Glyph(cellText.at(0), text, back));
    }
    FDrawDataPosition = -1;
    FIsDrawDataSelected = false;
    if (FShowDrag && AColumn == FDropColumn && ARow == FDropRow)
        APainter.fillRect(MirrorRect(QRect(ARect.x() + 1, ARect.y(), 2, ARect.height())), text);
    if (FDrawGridLines) {
        APainter.setPen(PaintColor(FColors.Grid));
        APainter.drawLine(view.left(), view.bottom(), view.right(), view.bottom());
        if (AColumn == ColCount() - 1)
            APainter.drawLine(MirrorPoint(ARect.topRight()), MirrorPoint(ARect.bottomRight()));
    }
}

// Paints from back to front: background, ruler, rows, margins, lines, and the caret last. Cell
// positions are worked out left to right and passed through MirrorRect and MirrorPoint as they are
// drawn.
void TCustomHexEditor::paintEvent(QPaintEvent* AEvent)
{
    QPainter p(viewport());
    // Text alignment below is meant as drawn: mirroring is done on the rectangles.
    p.setLayoutDirection(Qt::LeftToRight);
    p.setFont(FFont);
    {
        const QFontMetrics fm(FFont);
        const int baseline = (FRowHeight - fm.height()) / 2 + fm.ascent();
        if (baseline != FTextBaseline || FGlyphFont != FFont) {
            FTextBaseline = baseline;
            FGlyphFont = FFont;
            FGlyphs.clear();
        }
    }
    const QRect client = viewport()->rect();
    p.fillRect(AEvent->rect(), PaintColor(FColors.Background));
    const int B = FBytesPerRow;
    const int cols = ColCount();
    const qint64 rows = RowCount();
    // The row after the VisibleRowCount() ones is included, so that one cut off at the bottom gets
    // painted too.
    const qint64 lastRow = std::min(rows - 1, FTopRow + VisibleRowCount());
    int right = 0;
    for (int c = 0; c < cols; ++c)
        if (c < 2 || c >= FLeftCol)
            right += FColWidths[std::size_t(c)];
    const int firstX = ColLeft(FLeftCol);

    // Ruler row and corner.
    if (FShowRuler) {
        const QColor margin = PaintColor(FColors.LeftMarginBackground);
        p.fillRect(0, 0, client.width(), FRulerHeight, margin);
        const bool caretInChar = IsCharFieldCol(FCol);
        for (int c = FLeftCol; c < cols; ++c) {
            const QRect r = CellRect(c, 0);
            if (r.isEmpty() || r.x() > client.width())
                continue;
            QString text;
            // FRulerString is indexed by hex cell, so column 2 takes index 0; the character field
            // gets no label.
            if (c >= 2 && c <= 2 * B + 1 && c - 2 < FRulerString.size())
                text = FRulerString.at(c - 2);
            else if (c == 2 * B + 2)
                text = QStringLiteral("  ");
            QColor back = margin, fore = PaintColor(FColors.LeftMarginForeground);
            const bool overCaret = !caretInChar ? c == FCol : false;
            if (overCaret && !text.trimmed().isEmpty()) {
                back = PaintColor(FColors.SelectedBackground);
                fore = PaintColor(FColors.SelectedForeground);
            }
            const QRect box(r.x(), r.y(), FCharWidth, r.height());
            if (OnDrawCell && !DoDrawCell(p, c, 0, text, box, margin, fore, back))
                continue;
            p.fillRect(MirrorRect(box), back);
            p.setPen(fore);
            p.drawText(MirrorRect(box), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }

    for (qint64 row = FTopRow; row <= lastRow; ++row) {
        const int y = DataRowsTop() + int(row - FTopRow) * FRowHeight;
        if (y > AEvent->rect().bottom())
            break;
        if (row == FRow)
            p.fillRect(MirrorRect(QRect(firstX, y, client.width() - firstX, FRowHeight)),
                PaintColor(FColors.ActiveRowBackground));
        // Offset column.
        const QRect off(0, y, FColWidths[0], FRowHeight);
        const bool active = row == FRow;
        const QColor offBack = PaintColor(active ? FColors.LeftMarginActiveBackground : FColors.LeftMarginBackground);
        const QColor offFore = PaintColor(active ? FColors.LeftMarginActiveForeground : FColors.LeftMarginForeground);
        p.fillRect(
            MirrorRect(QRect(FColWidths[0], y, FColWidths[1], FRowHeight)), PaintColor(FColors.LeftMarginBackground));
        // Data starts in row 2: with 16 bytes a row, row 4 starts at byte 32.
        const qint64 rowStart = (row - 2) * B;
        QString offset;
        // An empty store still gets its offset 0, and in insert mode so does the row where the
        // next byte would go: 32 bytes at 16 a row show a third offset, 32.
        if (rowStart < DataSize() || (rowStart == 0) || (InsertMode() && rowStart == DataSize()))
            offset = GetOffsetString(rowStart);
        if (!OnDrawCell || DoDrawCell(p, 0, row, offset, off, offBack, offFore, offBack)) {
            p.fillRect(MirrorRect(off), offBack);
            p.setPen(offFore);
            p.save();
            p.setClipRect(MirrorRect(off));
            // Right-aligned with a small gap towards the data, on whichever side it is.
            if (isRightToLeft())
                p.drawText(MirrorRect(off).adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, offset);
            else
                p.drawText(off.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, offset);
            p.restore();
        }
        // Bookmarks in one row share one spot, so the highest number ends up on top.
        for (int i = 0; i < 9; ++i) {
            const qint64 b = FBookmarks[std::size_t(i)].Position;
            if (b >= rowStart && b < rowStart + B)
                p.drawPixmap(MirrorRect(QRect(3, y + (FRowHeight - 14) / 2, 14, 14)).topLeft(),
                    BookmarkImages()[std::size_t(i)]);
        }
        if (FDrawGridLines) {
            p.setPen(PaintColor(FColors.Grid));
            p.drawLine(MirrorPoint(QPoint(FColWidths[0], y + FRowHeight - 1)),
                MirrorPoint(QPoint(FColWidths[0] + FColWidths[1] - 1, y + FRowHeight - 1)));
        }
        // Data cells; the row's bytes are read once.
        FPaintRowStart = rowStart;
        // PaintByte serves the cells from this. The count is cut at the end of the data, since
        // Read raises past it: with 40 bytes, row start 32 reads 8.
        FPaintRow = rowStart < DataSize() ? FDataStorage.Read(rowStart, std::min<qint64>(B, DataSize() - rowStart))
                                          : QByteArray();
        for (int c = FLeftCol; c < cols; ++c) {
            const int x = ColLeft(c);
            if (x > client.width())
                break;
            PaintDataCell(p, c, row, QRect(x, y, FColWidths[std::size_t(c)], FRowHeight));
        }
    }

    // Bytes kept past the paint could be stale after an edit; PaintByte now goes to the storage.
    FPaintRow.clear();
    FPaintRowStart = -1;

    // Margins right of and below the grid.
    const int gridBottom = DataRowsTop() + int(lastRow - FTopRow + 1) * FRowHeight;
    if (right < client.width()) {
        p.fillRect(MirrorRect(QRect(right, DataRowsTop(), client.width() - right, client.height())),
            PaintColor(FColors.Background));
        if (FShowRuler)
            p.fillRect(MirrorRect(QRect(right, 0, client.width() - right, FRulerHeight)),
                PaintColor(FColors.LeftMarginBackground));
    }
    if (gridBottom < client.height()) {
        p.fillRect(MirrorRect(QRect(FColWidths[0], gridBottom, client.width(), client.height() - gridBottom)),
            PaintColor(FColors.Background));
        p.fillRect(MirrorRect(QRect(0, gridBottom, FColWidths[0], client.height() - gridBottom)),
            PaintColor(FColors.LeftMarginBackground));
    }
    p.setPen(PaintColor(FColors.Grid));
    if (FDrawGridLines && FColWidths[0] > 0)
        p.drawLine(MirrorPoint(QPoint(FColWidths[0] - 1, DataRowsTop())),
            MirrorPoint(QPoint(FColWidths[0] - 1, client.height())));
    if (FShowRuler) {
        if (FDrawGutter3D)
            p.drawLine(0, FRulerHeight - 1, client.width(), FRulerHeight - 1);
        else if (FDrawGridLines)
            p.drawLine(MirrorPoint(QPoint(FColWidths[0], FRulerHeight - 1)),
                MirrorPoint(QPoint(client.width(), FRulerHeight - 1)));
    }

    // The caret: its shape inverts what lies under it.
    if (hasFocus() && FCaretShown) {
        const QRect r = MirrorRect(CellRect(FCol, FRow));
        if (!r.isEmpty()) {
            // Works on the finished pixels, so nothing may be painted after it.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.drawImage(r.topLeft() + QPoint(0, 1), FCaretImage);
        }
    }
}

// Gives the strip in the size SetBookmarkBitmap accepts, 126 x 14 pixels, composed on the spot
// when none was set.
QPixmap TCustomHexEditor::BookmarkBitmap() const
{
    if (FHasCustomBitmap)
        return FBookmarkBitmap;
    QPixmap strip(BookmarkSize * BookmarkImageCount, BookmarkSize);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (int d = 1; d <= BookmarkImageCount; ++d)
        p.drawPixmap((d - 1) * BookmarkSize, 0, BookmarkImage(d));
    return strip;
}

void TCustomHexEditor::SetBookmarkBitmap(const QPixmap& AValue)
{
    if (AValue.isNull()) {
        FHasCustomBitmap = false;
        FBookmarkBitmap = QPixmap();
    } else {
        // Checked before either member changes, so a wrong size leaves the old bitmap in use.
        if (AValue.size() != QSize(BookmarkSize * BookmarkImageCount, BookmarkSize))
            throw EHexEditor(QStringLiteral("Bookmark bitmap must be %1 x %2 pixels")
                                 .arg(BookmarkSize * BookmarkImageCount)
                                 .arg(BookmarkSize));
        FHasCustomBitmap = true;
        FBookmarkBitmap = AValue;
    }
    // The cut images belong to the previous strip; emptying the list makes BookmarkImages build
    // them anew.
    FBookmarkImages.clear();
    viewport()->update();
}

// Builds the nine images on first use and keeps them until SetBookmarkBitmap clears the list, so
// references to single images must not be held across that call.
const std::vector<QPixmap>& TCustomHexEditor::BookmarkImages()
{
    if (!FBookmarkImages.empty())
        return FBookmarkImages;
    if (!FHasCustomBitmap) {
        for (int d = 1; d <= BookmarkImageCount; ++d)
            FBookmarkImages.push_back(BookmarkImage(d));
        return FBookmarkImages;
    }
    // The colour of the strip's top-left pixel is the transparent one.
    QImage strip = FBookmarkBitmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // Read before the loop, which overwrites this very pixel. The whole value is compared, alpha
    // included.
    const QRgb key = strip.pixel(0, 0);
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    for (int i = 0; i < BookmarkImageCount; ++i)
        FBookmarkImages.push_back(QPixmap::fromImage(strip.copy(i * BookmarkSize, 0, BookmarkSize, BookmarkSize)));
    return FBookmarkImages;
}

// Marks the cell under the pointer and returns the byte position of a drop there, or -1 outside
// the two data fields, where the marker goes away.
qint64 TCustomHexEditor::ShowDropMarker(const QPoint& APoint)
{
    QPoint p = MirrorPoint(APoint);
    AdjustPoint(p);
    TGridCoord c;
    if (!MouseCoord(p, c) || c.X < 2 || c.Y < 2 || c.X == 2 * FBytesPerRow + 2) {
        HideDropMarker();
        return -1;
    }
    if (!FShowDrag || FDropColumn != c.X || FDropRow != c.Y) {
        FShowDrag = true;
        FDropColumn = c.X;
        FDropRow = c.Y;
        viewport()->update();
    }
    // A cell beyond the data counts as its end, so the result never exceeds DataSize().
    return std::min(PositionAtCursor(c.X, c.Y), DataSize());
}

void TCustomHexEditor::HideDropMarker()
{
    if (!FShowDrag)
        return;
    FShowDrag = false;
    FDropColumn = -1;
    FDropRow = -1;
    viewport()->update();
}
