/*
 * Holds chat messages that are cut into HTML pieces, read into blocks off the view's thread and
 * then inserted, to the look of the same message inserted as one HTML text. The first test builds
 * both documents from the same starting state and compares their plain text and their painted
 * pictures. The other two check sizes: how much HTML a piece may hold, and how long the blocks may
 * get that a long plain answer leaves in the document.
 */
#include "app/dialogs/toolwindows/ChatBlocks.h"
#include "app/dialogs/toolwindows/ChatFormat.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

namespace {

// A view's document with the start of a message in it, as the chat view has it when the
// message's text follows.
std::unique_ptr<QTextDocument> ViewDocument()
{
    auto document = std::make_unique<QTextDocument>();
    // The style sheet has to be there before any HTML goes in, because QTextDocument does not
    // apply it to content it already holds.
    document->setDefaultStyleSheet(ChatStyleSheet());
    QTextCursor cursor(document.get());
    cursor.insertText(QStringLiteral("earlier message"));
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    return document;
}

QTextBlockFormat UserFormat()
{
    QTextBlockFormat format;
    format.setLeftMargin(40);
    format.setBackground(QColor(0x44, 0x46, 0x54));
    return format;
}

// What a reader sees of a document: its text and its picture.
struct TShown {
    QString Text;
    QImage Picture;
};

TShown Shown(QTextDocument& ADocument)
{
    // Both documents get the same width, so they wrap alike, and the height used for the picture
    // below follows from it.
    ADocument.setTextWidth(300);
    QImage picture(ADocument.size().toSize(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; unfilled, two equal documents could give different
    // pictures.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    ADocument.drawContents(&painter);
    return { ADocument.toPlainText(), picture };
}

// The message read whole, as HTML straight into the view: the reference.
TShown InsertedAsHtml(const QStringList& ALines)
{
    auto document = ViewDocument();
    QTextCursor cursor(document.get());
    {
        cursor.movePosition(QTextCursor::End);
        const int start = cursor.position();
        cursor.insertHtml(ALines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        // The anchor stays behind the inserted text while the position goes back to its start, so
        // the selection spans the whole message. Merging then changes the left margin and
        // background of its blocks and keeps what the HTML set otherwise.
        cursor.setPosition(start, QTextCursor::KeepAnchor);
        cursor.mergeBlockFormat(UserFormat());
        cursor.clearSelection();
    }
    return Shown(*document);
}

TShown InsertedAsBlocks(const QStringList& ALines)
{
    auto document = ViewDocument();
    QTextCursor cursor(document.get());
    // Waiting for the result of one piece before starting the next keeps them in message order.
    // The worker gets copies of the piece and the font, so it does not touch the document.
    for (const TChatHtmlPiece& piece : ChatHtmlPieces(ALines)) {
        // Read on another thread, as the view does with them.
        const TChatPiece blocks = QtConcurrent::run([piece, font = document->defaultFont()] {
            return ChatPieceBlocks(piece, font, UserFormat());
        }).result();
        cursor.movePosition(QTextCursor::End);
        InsertChatPiece(cursor, blocks);
    }
    return Shown(*document);
}

TEST(ChatBlocksTest, PiecesReadElsewhereLookExactlyLikeTheMessageReadWhole)
{
    // QString::arg fills both %1 marks, so a round gives seven lines and the 30 rounds 210, with a
    // code block in each round.
    QString longText;
    for (int i = 0; i < 30; ++i)
        longText += QStringLiteral("line %1 with **bold** and `code`\n```\nint x = %1;\nint y;\n```\n---\n### Title\n")
                        .arg(i);
    const struct {
        const char* Name;
        QString Text;
    } cases[] = {
        { "empty", QString() },
        { "plain lines", QStringLiteral("a\nb\nc") },
        { "starts with a block", QStringLiteral("```\ncode\n```\nafter") },
        { "rule and titles", QStringLiteral("---\n## Two\n### Three\nend") },
        { "many pieces, blocks cut between them", longText },
        { "many pieces of plain lines", QString(QStringLiteral("a line of plain text\n")).repeated(200) },
        { "unclosed block", QStringLiteral("x\n```\ny\nz") },
        { "a code block over many pieces",
            QStringLiteral("before\n```\n") + QString(QStringLiteral("    code;\n")).repeated(150)
                + QStringLiteral("```\nafter") },
    };
    for (const auto& c : cases) {
        const QStringList lines = ChatMessageHtmlLines(c.Text);
        const TShown expected = InsertedAsHtml(lines);
        const TShown shown = InsertedAsBlocks(lines);
        EXPECT_EQ(shown.Text.toStdString(), expected.Text.toStdString()) << c.Name;
        // The picture catches what equal text would hide, such as a different margin, background
        // or font.
        EXPECT_TRUE(shown.Picture == expected.Picture) << c.Name;
    }
}

TEST(ChatBlocksTest, PiecesAreBoundedAndEachIsWholeHtml)
{
    QStringList lines { QStringLiteral("<pre>") };
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("code %1").arg(i);
    lines << QStringLiteral("</pre>") << QStringLiteral("after<br>");
    const QList<TChatHtmlPiece> pieces = ChatHtmlPieces(lines);
    ASSERT_GT(pieces.size(), 2);
    for (const TChatHtmlPiece& piece : pieces) {
        // Equal counts mean that a cut inside the code block closes it at the end of one piece and
        // opens it again in the next.
        EXPECT_EQ(piece.Html.count(QLatin1String("<pre>")), piece.Html.count(QLatin1String("</pre>")))
            << piece.Html.toStdString();
        EXPECT_LE(piece.Html.count(QLatin1Char('\n')), 41);
    }
    EXPECT_TRUE(pieces.last().Html.contains(u"after"));
    // No lines still give one piece, so an empty message takes the same path as the others.
    ASSERT_EQ(ChatHtmlPieces({}).size(), 1);
}

// A long answer of plain lines must not become one block that grows with every piece.
TEST(ChatBlocksTest, ALongTextOfPlainLinesIsCutIntoBlocksOfBoundedSize)
{
    const QString text = QString(QStringLiteral("a sentence of a long answer\n")).repeated(2000);
    QTextDocument document;
    QTextCursor cursor(&document);
    for (const TChatHtmlPiece& piece : ChatHtmlPieces(ChatMessageHtmlLines(text)))
        InsertChatPiece(cursor, ChatPieceBlocks(piece, document.defaultFont(), QTextBlockFormat()));
    // The 2000 lines have 27 characters and a break, 56000 in all. At least 50 blocks are wanted,
    // none longer than 3100 characters, or about 110 lines.
    EXPECT_GE(document.blockCount(), 2000 / 40);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.length(), 3100);
}

} // namespace
