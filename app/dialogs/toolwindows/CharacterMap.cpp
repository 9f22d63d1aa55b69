#include "app/dialogs/toolwindows/CharacterMap.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>

namespace {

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
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Base);
    resize(200, 150);
    SetFontName(font().family());
}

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
    // Which codes the font itself covers, asked once per font: painting then never
    // falls back to another font's glyph.
    const QRawFont raw = QRawFont::fromFont(FFont);
    FCoverage = QBitArray(LastCode + 1);
    if (raw.isValid())
        for (int code = 0; code <= LastCode; ++code)
            if (raw.supportsCharacter(uint(code)))
                FCoverage.setBit(code);
    viewport()->update();
}

bool TMyCharacterMap::HasGlyph(int ACode) const
{
    return ACode >= 0 && ACode <= LastCode && FCoverage.testBit(ACode);
}

void TMyCharacterMap::Layout()
{
    FVisibleRowCount = DivRound(height(), FDefaultRowHeight);
    FColCount = DivRound(width(), FDefaultColWidth) - 1; // one column's width for the scroll bar
    FRowCount = DivRound(LastCode, qMax(1, FColCount));
    FTopRow = qBound(0, FTopRow, qMax(0, FRowCount - FVisibleRowCount + 1));
    UpdateScrollBar();
    viewport()->update();
}

void TMyCharacterMap::UpdateScrollBar()
{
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
    SetTopRow(verticalScrollBar()->value());
}

void TMyCharacterMap::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    Layout();
}

void TMyCharacterMap::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.fillRect(viewport()->rect(), colours.color(QPalette::Base));
    painter.setFont(FFont);
    for (int row = FTopRow; row < FTopRow + FVisibleRowCount; ++row) {
        for (int col = 0; col < FColCount; ++col) {
            const int code = FColCount * row + col;
            if (code > LastCode)
                return;
            // The first column and row in view are one pixel narrower.
            const int left = col == 0 ? 1 : col * FDefaultColWidth;
            const int top = row == FTopRow ? 1 : (row - FTopRow) * FDefaultRowHeight;
            const QRect cell(
                left, top, (col + 1) * FDefaultColWidth - left, (row - FTopRow + 1) * FDefaultRowHeight - top);
            const bool selected = row == FRow && col == FCol;
            if (selected)
                painter.fillRect(cell, colours.color(QPalette::Highlight));
            if (!FCoverage.testBit(code))
                continue;
            painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, QString(QChar(char16_t(code))));
        }
    }
}

bool TMyCharacterMap::event(QEvent* AEvent)
{
    // The arrow and page keys belong to the grid, not to focus moves or shortcuts.
    if (AEvent->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down
            || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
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
    HandleKey(key);
    if (OnChange)
        OnChange(this);
}

void TMyCharacterMap::mousePressEvent(QMouseEvent* AEvent)
{
    const QPoint at = AEvent->position().toPoint();
    const int row = at.y() / FDefaultRowHeight + FTopRow;
    const int col = at.x() / FDefaultColWidth;
    if (col < FColCount && FColCount * row + col <= LastCode) {
        SetRow(row);
        SetCol(col);
    }
    setFocus();
    if (OnClick)
        OnClick(this);
}

void TMyCharacterMap::mouseDoubleClickEvent(QMouseEvent*)
{
    if (OnDblClick)
        OnDblClick(this);
}
