/*
 * Shows several text documents as one scrolling column, with selection, copying and links that
 * work across them. SetPieces takes ownership of the documents, and UpdateGeometry turns their
 * heights into FTops, the table by which painting, hit tests and anchors convert between column
 * and document coordinates. The selection is what lies between FAnchor and FCaret, each a piece
 * with a position in it. When a resize changes the layout width, LayOutAgain offers the work to a
 * callback and otherwise lays out each piece itself.
 */
#include "app/foundation/controls/StackedDocumentView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

#include <algorithm>
#include <cmath>

namespace {

qreal PieceHeight(QTextDocument* APiece)
{
    return APiece->documentLayout()->documentSize().height();
}

// A document leaves out the bottom margin of its last block and the top margin of its
// first; between two blocks of one document the larger of the two counts.
qreal SeamGap(QTextDocument* AAbove, QTextDocument* ABelow)
{
    // A bottom margin of 12 above a top margin of 8 leaves a gap of 12, not 20.
    return std::max(AAbove->lastBlock().blockFormat().bottomMargin(), ABelow->begin().blockFormat().topMargin());
}

QString PlainText(const QTextCursor& ACursor)
{
    // The fragment gives line feeds between blocks, where the cursor's own selectedText would give
    // U+2029 separators.
    return QTextDocumentFragment(ACursor).toPlainText();
}

} // namespace

TStackedDocumentView::TStackedDocumentView(QWidget* AParent)
    : QAbstractScrollArea(AParent)
{
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true); // the pointer changes over links
    setFocusPolicy(Qt::StrongFocus);
    // One entry even without pieces, so ContentHeight and PieceTop can read the table before the
    // first SetPieces.
    FTops = { 0 };
}

TStackedDocumentView::~TStackedDocumentView()
{
    // Runs during destruction, so whatever the callback captures must outlive the view. Without a
    // callback the pieces are freed with the vector.
    if (OnReleasePieces)
        OnReleasePieces(std::move(FPieces));
}

// Drops the root frame's margins at the seams, where SeamGap alone sets the distance; the column's
// outer edges keep theirs. A middle piece loses both. This changes the piece's height, so it has
// to come before UpdateGeometry measures it.
void TStackedDocumentView::PreparePiece(QTextDocument* APiece, bool AFirst, bool ALast)
{
    QTextFrameFormat frame = APiece->rootFrame()->frameFormat();
    if (!AFirst)
        frame.setTopMargin(0);
    if (!ALast)
        frame.setBottomMargin(0);
    APiece->rootFrame()->setFrameFormat(frame);
}

// The pieces must arrive laid out at LayoutWidth: that width is recorded as theirs without being
// set on them, and resizeEvent compares against it later.
void TStackedDocumentView::SetPieces(std::vector<std::unique_ptr<QTextDocument>> APieces)
{
    // Read before the swap and put back once UpdateGeometry has set the new ranges, so the view
    // keeps its scroll place. setValue clamps it when the new column is shorter.
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    // From here APieces holds the old documents; without a callback they are freed when the
    // parameter is destroyed.
    std::swap(FPieces, APieces);
    if (OnReleasePieces)
        OnReleasePieces(std::move(APieces));
    // Places refer to the old pieces, so neither the selection nor a drag or pressed link can
    // carry over.
    FAnchor = FCaret = TPlace();
    FSelecting = false;
    FPressedLink.clear();
    FLaidOutWidth = LayoutWidth();
    UpdateGeometry();
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
    viewport()->update();
}

QTextDocument* TStackedDocumentView::Piece(int AIndex) const
{
    return AIndex >= 0 && AIndex < PieceCount() ? FPieces[AIndex].get() : nullptr;
}

qreal TStackedDocumentView::PieceTop(int AIndex) const
{
    return FTops[std::clamp<std::size_t>(AIndex, 0, FTops.size() - 1)];
}

qreal TStackedDocumentView::ContentHeight() const
{
    return FTops.back();
}

qreal TStackedDocumentView::LayoutWidth() const
{
    const QScrollBar* bar = verticalScrollBar();
    if (bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar))
        return std::max(1, viewport()->width()); // the bar is drawn over the text
    // The scroll area gives the bar its size hint's width.
    const int barWidth = bar->sizeHint().width();
    // Leaves room for the bar whether it shows or not, so its coming and going does not change the
    // width and set off another layout. With a bar 15 wide, a viewport of 400 without it and one
    // of 385 beside it both give 385.
    return std::max(1, viewport()->width() + (bar->isVisibleTo(this) ? barWidth : 0) - barWidth);
}

void TStackedDocumentView::UpdateGeometry()
{
    // FTops[i] is the top of piece i, and one more entry holds the column's height. Heights 100
    // and 50 with a gap of 12 give 0, 112 and 162.
    FTops.assign(1, 0);
    qreal width = 0;
    for (std::size_t i = 0; i < FPieces.size(); ++i) {
        QTextDocument* piece = FPieces[i].get();
        const QSizeF size = piece->documentLayout()->documentSize();
        width = std::max(width, size.width());
        qreal top = FTops.back() + size.height();
        if (i + 1 < FPieces.size())
            top += SeamGap(piece, FPieces[i + 1].get());
        FTops.push_back(top);
    }
    const QSize view = viewport()->size();
    // Rounded up, so a last fraction of a pixel can still be scrolled to.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(ContentHeight())) - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(fontMetrics().height());
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(width)) - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 2);
}

void TStackedDocumentView::LayOutAgain()
{
    // Recorded before the callback is asked, so further resizes at this width do not ask again. A
    // true result means the callback takes the layout on itself, and the pieces and scroll ranges
    // are left as they are.
    FLaidOutWidth = LayoutWidth();
    if (OnLayoutWidthChanged && OnLayoutWidthChanged())
        return;
    for (const auto& piece : FPieces) {
        piece->setTextWidth(FLaidOutWidth);
        PieceHeight(piece.get()); // whole, so the column's height is right
    }
    UpdateGeometry();
    viewport()->update();
}

void TStackedDocumentView::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    // A change of height alone keeps the layout and needs only new scroll ranges and page steps.
    if (!FPieces.empty() && LayoutWidth() != FLaidOutWidth)
        LayOutAgain();
    else
        UpdateGeometry();
}

int TStackedDocumentView::PieceAt(qreal AY) const
{
    if (FPieces.empty())
        return -1;
    // The end entry is left out of the search, so a point below the column belongs to the last
    // piece, and a gap belongs to the piece above it. With tops 0 and 112, y 105 gives piece 0 and
    // y 112 gives piece 1; a negative y is clamped to piece 0.
    const auto after = std::upper_bound(FTops.begin(), FTops.end() - 1, AY);
    return std::clamp(int(after - FTops.begin()) - 1, 0, PieceCount() - 1);
}

QPointF TStackedDocumentView::ContentPoint(const QPoint& APoint) const
{
    return QPointF(APoint.x() + horizontalScrollBar()->value(), APoint.y() + verticalScrollBar()->value());
}

TStackedDocumentView::TPlace TStackedDocumentView::PlaceAt(const QPoint& APoint) const
{
    const QPointF point = ContentPoint(APoint);
    const int piece = PieceAt(point.y());
    if (piece < 0)
        return {};
    // The layout wants coordinates of its own document, hence the piece's top is taken off.
    // FuzzyHit finds the nearest position for a point beside the text; a miss of -1 becomes 0.
    const int position
        = FPieces[piece]->documentLayout()->hitTest(QPointF(point.x(), point.y() - FTops[piece]), Qt::FuzzyHit);
    return { piece, std::max(0, position) };
}

TStackedDocumentView::TPlace TStackedDocumentView::PlaceEnd(int APiece) const
{
    // The count includes the closing block separator: a document holding "abc" counts 4, and its
    // last cursor position is 3.
    return { APiece, FPieces[APiece]->characterCount() - 1 };
}

std::pair<int, int> TStackedDocumentView::SelectedIn(int APiece) const
{
    // A drag may run backwards, so the two ends are put in order first.
    const TPlace& from = std::min(FAnchor, FCaret);
    const TPlace& to = std::max(FAnchor, FCaret);
    if (APiece < from.Piece || APiece > to.Piece || from == to)
        return { 0, 0 };
    // A selection from piece 0 at 5 to piece 2 at 3 takes piece 0 from 5 to its end, piece 1 whole
    // and piece 2 up to 3. Callers read an equal pair as nothing selected.
    return { APiece == from.Piece ? from.Position : 0,
        APiece == to.Piece ? to.Position : FPieces[APiece]->characterCount() - 1 };
}

void TStackedDocumentView::paintEvent(QPaintEvent* AEvent)
{
    QPainter painter(viewport());
    const QRect exposed = AEvent->rect();
    const qreal scrollX = horizontalScrollBar()->value();
    const qreal scrollY = verticalScrollBar()->value();
    const int first = PieceAt(exposed.top() + scrollY);
    if (first < 0)
        return;
    // Stops at the first piece below the exposed area. QRect's bottom is the last row inside it,
    // hence the + 1.
    for (int i = first; i < PieceCount() && FTops[i] < exposed.bottom() + 1 + scrollY; ++i) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        const QPointF origin(-scrollX, FTops[i] - scrollY);
        // In the piece's own coordinates, since both setClipRect after the translate and the
        // layout's draw work in them.
        context.clip = QRectF(exposed).translated(-origin);
        const auto [start, end] = SelectedIn(i);
        if (start != end) {
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = QTextCursor(FPieces[i].get());
            selection.cursor.setPosition(start);
            selection.cursor.setPosition(end, QTextCursor::KeepAnchor);
            selection.format.setBackground(palette().brush(QPalette::Highlight));
            selection.format.setForeground(palette().brush(QPalette::HighlightedText));
            context.selections.append(selection);
        }
        painter.save();
        painter.translate(origin);
        painter.setClipRect(context.clip);
        FPieces[i]->documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

QString TStackedDocumentView::toPlainText() const
{
    QStringList parts;
    for (const auto& piece : FPieces)
        parts.append(piece->toPlainText());
    return parts.join(u'\n');
}

QString TStackedDocumentView::SelectedText() const
{
    if (!HasSelection())
        return QString();
    QStringList parts;
    // A last piece entered only at position 0 still adds an empty part, so the text then ends with
    // a line break.
    for (int i = std::min(FAnchor, FCaret).Piece; i <= std::max(FAnchor, FCaret).Piece; ++i) {
        const auto [start, end] = SelectedIn(i);
        QTextCursor cursor(FPieces[i].get());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        parts.append(PlainText(cursor));
    }
    return parts.join(u'\n');
}

void TStackedDocumentView::SetSelection(const TPlace& AAnchor, const TPlace& ACaret)
{
    if (AAnchor == FAnchor && ACaret == FCaret)
        return;
    FAnchor = AAnchor;
    FCaret = ACaret;
    viewport()->update();
}

void TStackedDocumentView::SelectAll()
{
    if (!FPieces.empty())
        SetSelection({}, PlaceEnd(PieceCount() - 1));
}

// Plain text and, for pasting into rich text, the selection's formatted HTML.
void TStackedDocumentView::SelectionToClipboard(int AMode) const
{
    if (!HasSelection())
        return;
    auto* data = new QMimeData;
    data->setText(SelectedText());
    QTextDocument joined;
    QTextCursor into(&joined);
    for (int i = 0; i < PieceCount(); ++i) {
        const auto [start, end] = SelectedIn(i);
        // Unlike in SelectedText, a piece with nothing selected adds no paragraph here.
        if (start == end)
            continue;
        QTextCursor cursor(FPieces[i].get());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Only further pieces start a new block; one before the first would put a blank paragraph
        // on top.
        if (!joined.isEmpty())
            into.insertBlock();
        into.insertFragment(QTextDocumentFragment(cursor));
    }
    data->setHtml(joined.toHtml());
    // The clipboard takes ownership of data.
    QApplication::clipboard()->setMimeData(data, QClipboard::Mode(AMode));
}

void TStackedDocumentView::Copy() const
{
    SelectionToClipboard(QClipboard::Clipboard);
}

QString TStackedDocumentView::AnchorAt(const QPoint& APoint) const
{
    const QPointF point = ContentPoint(APoint);
    const int piece = PieceAt(point.y());
    // PieceAt answers with the last piece for points below the column, so those are turned away
    // here.
    if (piece < 0 || point.y() >= ContentHeight())
        return QString();
    return FPieces[piece]->documentLayout()->anchorAt(QPointF(point.x(), point.y() - FTops[piece]));
}

bool TStackedDocumentView::ScrollToAnchor(const QString& AName)
{
    // Anchor names sit in the character formats of text fragments, so these are searched one by
    // one; the first match in column order wins.
    for (int i = 0; i < PieceCount(); ++i)
        for (QTextBlock block = FPieces[i]->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().anchorNames().contains(AName)) {
                    // The rectangle is that of the whole block, so the view goes to the start of
                    // the paragraph holding the anchor. Its top counts from the piece's top.
                    const QRectF line = FPieces[i]->documentLayout()->blockBoundingRect(block);
                    verticalScrollBar()->setValue(int(FTops[i] + line.top()));
                    return true;
                }
    return false;
}

void TStackedDocumentView::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton || FPieces.empty()) {
        QAbstractScrollArea::mousePressEvent(AEvent);
        return;
    }
    const TPlace place = PlaceAt(AEvent->position().toPoint());
    FPressedLink = AnchorAt(AEvent->position().toPoint());
    FPressPoint = AEvent->position().toPoint();
    FSelecting = true;
    // Shift keeps the old anchor and extends the selection; a plain press starts an empty one at
    // the pointer.
    SetSelection(AEvent->modifiers() & Qt::ShiftModifier ? FAnchor : place, place);
}

void TStackedDocumentView::mouseMoveEvent(QMouseEvent* AEvent)
{
    const QPoint point = AEvent->position().toPoint();
    viewport()->setCursor(AnchorAt(point).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (!FSelecting || !(AEvent->buttons() & Qt::LeftButton))
        return;
    // Past the drag distance the press counts as selecting. The link stays forgotten even if the
    // pointer comes back to it.
    if ((point - FPressPoint).manhattanLength() >= QApplication::startDragDistance())
        FPressedLink.clear();
    // Dragging past an edge scrolls, so a selection can reach beyond what shows.
    if (point.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Looked up after the scroll, so the caret follows the text now under the pointer.
    SetSelection(FAnchor, PlaceAt(point));
}

void TStackedDocumentView::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton || !FSelecting) {
        QAbstractScrollArea::mouseReleaseEvent(AEvent);
        return;
    }
    FSelecting = false;
    // Cleared whether or not the link is followed.
    const QString link = std::exchange(FPressedLink, QString());
    if (HasSelection()) {
        // On X11 a finished selection also becomes the primary selection, which the middle button
        // pastes.
        if (QApplication::clipboard()->supportsSelection())
            SelectionToClipboard(QClipboard::Selection);
        return;
    }
    // The release must be over the link that was pressed, and with text selected it is not
    // followed.
    if (!link.isEmpty() && AnchorAt(AEvent->position().toPoint()) == link)
        emit anchorClicked(QUrl(link));
}

void TStackedDocumentView::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton || FPieces.empty())
        return;
    const TPlace place = PlaceAt(AEvent->position().toPoint());
    QTextCursor word(FPieces[place.Piece].get());
    word.setPosition(place.Position);
    word.select(QTextCursor::WordUnderCursor);
    // FSelecting is not set, so moving the mouse before the release leaves the word selected.
    SetSelection({ place.Piece, word.anchor() }, { place.Piece, word.position() });
}

// Copy and select all reach the view before the window's own shortcuts for them.
bool TStackedDocumentView::event(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (key == QKeySequence::Copy || key == QKeySequence::SelectAll) {
            // Accepting the override makes Qt deliver the key as a normal key press, which
            // keyPressEvent then handles.
            AEvent->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(AEvent);
}

void TStackedDocumentView::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent == QKeySequence::Copy) {
        Copy();
        return;
    }
    if (AEvent == QKeySequence::SelectAll) {
        SelectAll();
        return;
    }
    if (AEvent == QKeySequence::MoveToStartOfDocument || AEvent->key() == Qt::Key_Home) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    }
    if (AEvent == QKeySequence::MoveToEndOfDocument || AEvent->key() == Qt::Key_End) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    }
    QAbstractScrollArea::keyPressEvent(AEvent); // arrows and pages scroll
}

void TStackedDocumentView::contextMenuEvent(QContextMenuEvent* AEvent)
{
    QMenu menu(this);
    const QString link = AnchorAt(viewport()->mapFrom(this, AEvent->pos()));
    QAction* copy = menu.addAction(tr("&Copy"), this, &TStackedDocumentView::Copy);
    copy->setEnabled(HasSelection());
    if (!link.isEmpty())
        menu.addAction(tr("Copy &Link Location"), this, [link] { QApplication::clipboard()->setText(link); });
    menu.addSeparator();
    menu.addAction(tr("Select All"), this, &TStackedDocumentView::SelectAll)->setEnabled(!FPieces.empty());
    // exec runs an event loop, so the pieces may change while the menu is open; Copy and SelectAll
    // check the state again themselves.
    menu.exec(AEvent->globalPos());
}
