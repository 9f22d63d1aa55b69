/*
 * Checks that a view showing several text documents stacked in one scroll area behaves like a
 * single long document. The fixture fills it with pieces of equal block count, and tests compare
 * it with one QTextDocument holding the same blocks, or drive it with mouse and key events. Blocks
 * are numbered across all pieces, and helpers turn such a number into a piece, a block within it
 * and a viewport point. Those points depend on the current scroll position, so they must be taken
 * again after scrolling.
 */
#include "app/foundation/controls/StackedDocumentView.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Blocks with margins of their own, so seams between pieces show any margin counted
// twice; every tenth block holds a link and an anchor named after it.
void AddBlocks(QTextDocument* ADocument, int AFrom, int ACount)
{
    QTextCursor cursor(ADocument);
    for (int i = AFrom; i < AFrom + ACount; ++i) {
        // The margins vary by block: block 7 gets 7 % 3 * 4 = 4 above and 7 % 4 * 3 = 9 below.
        QTextBlockFormat block;
        block.setTopMargin(i % 3 * 4);
        block.setBottomMargin(i % 4 * 3);
        // A new document already holds one empty block. The first pass formats that one instead of
        // inserting another, so the piece ends up with exactly ACount blocks.
        if (i > AFrom)
            cursor.insertBlock(block);
        else
            cursor.setBlockFormat(block);
        cursor.insertText(QStringLiteral("block %1 ").arg(i));
        if (i % 10 == 0) {
            QTextCharFormat link;
            link.setAnchor(true);
            link.setAnchorHref(QStringLiteral("https://example.org/%1").arg(i));
            link.setAnchorNames({ QStringLiteral("n%1").arg(i) });
            cursor.insertText(QStringLiteral("link%1").arg(i), link);
        }
    }
}

std::unique_ptr<QTextDocument> MakePiece(int AFrom, int ACount, bool AFirst, bool ALast, qreal AWidth)
{
    auto piece = std::make_unique<QTextDocument>();
    // The piece is prepared and given its width before the text goes in. The two flags tell which
    // pieces form the outer ends of the stack and which edges are seams.
    TStackedDocumentView::PreparePiece(piece.get(), AFirst, ALast);
    piece->setTextWidth(AWidth);
    AddBlocks(piece.get(), AFrom, ACount);
    return piece;
}

constexpr int Pieces = 4;
// Block n lies in piece n / 30 at position n % 30, so block 70 is block 10 of piece 2.
constexpr int PerPiece = 30;

class StackedDocumentViewTest : public ::testing::Test {
protected:
    StackedDocumentViewTest()
    {
        // The view is sized and shown first because MakePieces lays the text out at the view's
        // LayoutWidth.
        FView.resize(300, 200);
        FView.show();
        FView.SetPieces(MakePieces());
    }

    std::vector<std::unique_ptr<QTextDocument>> MakePieces() const
    {
        std::vector<std::unique_ptr<QTextDocument>> pieces;
        for (int i = 0; i < Pieces; ++i)
            pieces.push_back(MakePiece(i * PerPiece, PerPiece, i == 0, i == Pieces - 1, FView.LayoutWidth()));
        return pieces;
    }

    // Where block ABlock (numbered across pieces) shows, in viewport pixels.
    QPoint BlockPoint(int ABlock, int AX = 5) const
    {
        const int piece = ABlock / PerPiece;
        QTextDocument* document = FView.Piece(piece);
        const QRectF rect = document->documentLayout()->blockBoundingRect(document->findBlockByNumber(ABlock % PerPiece));
        // PieceTop and the block rectangle give a position in the whole content; taking off the
        // scroll value turns it into a viewport position. The result may lie outside the viewport.
        return QPoint(AX, int(FView.PieceTop(piece) + rect.center().y()) - FView.verticalScrollBar()->value());
    }

    // AButtons is what is still held after the event, so a release has to pass NoButton.
    void Mouse(QEvent::Type AType, const QPoint& APoint, Qt::MouseButtons AButtons = Qt::LeftButton)
    {
        QMouseEvent event(AType, APoint, FView.viewport()->mapToGlobal(APoint), Qt::LeftButton, AButtons, Qt::NoModifier);
        QApplication::sendEvent(FView.viewport(), &event);
    }

    TStackedDocumentView FView;
};

} // namespace

TEST_F(StackedDocumentViewTest, PiecesStandWhereTheBlocksOfOneDocumentWould)
{
    QTextDocument whole;
    whole.setTextWidth(FView.LayoutWidth());
    AddBlocks(&whole, 0, Pieces * PerPiece);
    for (int i = 0; i < Pieces * PerPiece; ++i) {
        QTextDocument* piece = FView.Piece(i / PerPiece);
        const qreal stacked = FView.PieceTop(i / PerPiece)
            + piece->documentLayout()->blockBoundingRect(piece->findBlockByNumber(i % PerPiece)).top();
        // Checked for each block, so a margin counted twice at a seam shows up at the first block
        // after it.
        ASSERT_NEAR(stacked, whole.documentLayout()->blockBoundingRect(whole.findBlockByNumber(i)).top(), 0.01) << i;
    }
    EXPECT_NEAR(FView.ContentHeight(), whole.size().height(), 0.01);
    // The height is rounded up so that a fractional last pixel row can still be scrolled into
    // view.
    EXPECT_EQ(FView.verticalScrollBar()->maximum(), int(std::ceil(whole.size().height())) - FView.viewport()->height());
    EXPECT_EQ(FView.toPlainText(), whole.toPlainText());
}

TEST_F(StackedDocumentViewTest, DrawsWhatOneDocumentWouldAcrossASeam)
{
    QTextDocument whole;
    whole.setTextWidth(FView.LayoutWidth());
    AddBlocks(&whole, 0, Pieces * PerPiece);
    const QTextBlock seam = whole.findBlockByNumber(2 * PerPiece);
    // Starts 90 pixels above block 60, the first of piece 2, so the seam falls near the middle of
    // the viewport.
    const int top = int(whole.documentLayout()->blockBoundingRect(seam).top()) - 90;
    FView.verticalScrollBar()->setValue(top);
    // A scroll value clamped to the range would make the two pictures show different parts of the
    // text.
    ASSERT_EQ(FView.verticalScrollBar()->value(), top);

    const QImage shown = FView.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Both images use the same format, so the comparison at the end is about pixels alone.
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(FView.palette().color(QPalette::Base));
    QPainter painter(&expected);
    painter.translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = FView.palette();
    // The clip is in document coordinates, like the translated painter, so it starts at top rather
    // than at 0.
    context.clip = QRectF(0, top, shown.width(), shown.height());
    whole.documentLayout()->draw(&painter, context);
    painter.end();
    EXPECT_TRUE(shown == expected);
}

TEST_F(StackedDocumentViewTest, TheScrollBarComingOrGoingLaysNothingOutAgain)
{
    // Laid out at the width that leaves room for the bar, which the long text shows.
    QApplication::processEvents(); // the bar shows when the scroll area gets to it
    ASSERT_TRUE(FView.verticalScrollBar()->isVisible());
    EXPECT_EQ(FView.LayoutWidth(), FView.viewport()->width());
    EXPECT_EQ(FView.Piece(0)->textWidth(), FView.viewport()->width());
    std::vector<std::unique_ptr<QTextDocument>> shortText;
    shortText.push_back(MakePiece(0, 2, true, true, FView.LayoutWidth()));
    // Taken before the vector is moved into the view; the document lives on there and its width is
    // read later.
    QTextDocument* piece = shortText.back().get();
    int relayouts = 0;
    // Counts the calls and returns true, which tells the view that the owner has dealt with the
    // new width.
    FView.OnLayoutWidthChanged = [&] { return ++relayouts > 0; };
    FView.SetPieces(std::move(shortText));
    QApplication::processEvents();
    EXPECT_FALSE(FView.verticalScrollBar()->isVisible());
    EXPECT_EQ(relayouts, 0);
    EXPECT_EQ(piece->textWidth(), FView.LayoutWidth());
    // A width of its own does lay the text out again, here unless the owner does it.
    FView.resize(400, 200);
    EXPECT_EQ(relayouts, 1);
    // With no handler the view has to lay the piece out itself.
    FView.OnLayoutWidthChanged = nullptr;
    FView.resize(350, 200);
    EXPECT_EQ(piece->textWidth(), FView.LayoutWidth());
}

TEST_F(StackedDocumentViewTest, NewPiecesKeepTheScrollPosition)
{
    FView.verticalScrollBar()->setValue(FView.verticalScrollBar()->maximum() / 2);
    const int kept = FView.verticalScrollBar()->value();
    // A kept position of 0 would prove nothing, as a view that jumped back to the top would pass
    // too.
    ASSERT_GT(kept, 0);
    FView.SetPieces(MakePieces());
    EXPECT_EQ(FView.verticalScrollBar()->value(), kept);
}

TEST_F(StackedDocumentViewTest, SelectionAndCopyRunAcrossPieces)
{
    // From block 25 (piece 0) dragged to block 35 (piece 1), the view scrolling along.
    FView.verticalScrollBar()->setValue(BlockPoint(25).y() - 20);
    Mouse(QEvent::MouseButtonPress, BlockPoint(25, 0));
    // Brings block 35 to y = 100 while the button is down. The start of the selection must
    // therefore stick to the text, not to the pixel that was pressed.
    FView.verticalScrollBar()->setValue(FView.verticalScrollBar()->value() + BlockPoint(35).y() - 100);
    Mouse(QEvent::MouseMove, BlockPoint(35, 0));
    Mouse(QEvent::MouseButtonRelease, BlockPoint(35, 0), Qt::NoButton);
    QStringList expected;
    for (int i = 25; i < 35; ++i)
        expected.append(QStringLiteral("block %1 ").arg(i) + (i % 10 == 0 ? QStringLiteral("link%1").arg(i) : QString()));
    // The drag ends at the very start of block 35, so the selection closes with the line break
    // after block 34. The empty last entry makes join add that break.
    expected.append(QString());
    EXPECT_EQ(FView.SelectedText(), expected.join(u'\n'));
    FView.Copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->text(), FView.SelectedText());
    // Blocks 29 and 30 lie on either side of a seam, so the HTML has to come from both pieces.
    EXPECT_TRUE(copied->html().contains("block 29") && copied->html().contains("block 30"));

    // The keys reach the view before any shortcut of the window.
    QKeyEvent selectAll(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&FView, &selectAll);
    EXPECT_TRUE(selectAll.isAccepted());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&FView, &press);
    EXPECT_EQ(FView.SelectedText(), FView.toPlainText());
}

TEST_F(StackedDocumentViewTest, LinksAndAnchorsInAnyPiece)
{
    QList<QUrl> clicked;
    QObject::connect(&FView, &TStackedDocumentView::anchorClicked, [&](const QUrl& AUrl) { clicked.append(AUrl); });
    ASSERT_TRUE(FView.ScrollToAnchor("n70"));
    // The width of "block 70 link" puts the point inside the word "link70". It is worked out after
    // the scroll because BlockPoint uses the current scroll value.
    const QPoint link = BlockPoint(70, int(FView.fontMetrics().horizontalAdvance("block 70 link")));
    EXPECT_LT(std::abs(link.y()), 30); // at the top
    EXPECT_EQ(FView.AnchorAt(link), "https://example.org/70");
    // Press and release at the same point count as a click and emit anchorClicked once.
    Mouse(QEvent::MouseButtonPress, link);
    Mouse(QEvent::MouseButtonRelease, link, Qt::NoButton);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0], QUrl("https://example.org/70"));
    // A drag that starts on a link selects rather than opens it.
    Mouse(QEvent::MouseButtonPress, link);
    Mouse(QEvent::MouseMove, link + QPoint(0, 60));
    Mouse(QEvent::MouseButtonRelease, link + QPoint(0, 60), Qt::NoButton);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_TRUE(FView.HasSelection());
    // Just every tenth block has an anchor, so "n71" is not found and the call reports false.
    EXPECT_FALSE(FView.ScrollToAnchor("n71"));
}
