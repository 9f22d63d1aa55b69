/*
 * Carries a message from HTML lines to formatted text in a document, in pieces small enough to
 * insert one at a time. ChatHtmlPieces cuts the lines, ChatPieceBlocks reads one piece in a
 * document of its own and copies out blocks and runs, and InsertChatPiece replays these at a
 * cursor. Pieces have to be inserted in order, because their flags say how each joins the one
 * before.
 */
#include "app/dialogs/toolwindows/ChatBlocks.h"

#include "app/dialogs/toolwindows/ChatFormat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// Reaching either bound makes a piece look for a good place to end; at four times a bound, 80
// lines or 6000 characters, it ends wherever it is.
constexpr int PieceLines = 20;
constexpr int PieceCharacters = 1500;

} // namespace

QList<TChatHtmlPiece> ChatHtmlPieces(const QStringList& ALines)
{
    const QLatin1String lineBreak("<br>");
    const auto isText = [](const QString& ALine) {
        return !ALine.contains(QLatin1String("<pre>")) && !ALine.contains(QLatin1String("</pre>"))
            && !ALine.startsWith(QLatin1String("<hr>"));
    };
    QList<TChatHtmlPiece> pieces;
    TChatHtmlPiece piece;
    int lines = 0;
    bool insideBlock = false;
    for (qsizetype i = 0; i < ALines.size(); ++i) {
        const QString& line = ALines[i];
        const bool opens = line.contains(QLatin1String("<pre>"));
        if (opens)
            insideBlock = true;
        // Tested after the opening tag, so a line holding both tags leaves the state outside the
        // block.
        if (line.contains(QLatin1String("</pre>")))
            insideBlock = false;
        piece.Html += line + QLatin1Char('\n');
        ++lines;
        if (i + 1 == ALines.size() || (lines < PieceLines && piece.Html.size() < PieceCharacters))
            continue;
        const QString& next = ALines[i + 1];
        const bool betweenCode = insideBlock && !opens && isText(next);
        const bool betweenText = !insideBlock && isText(line) && isText(next) && line.endsWith(lineBreak);
        // Past a multiple of the bounds, a cut anywhere else keeps the pieces bounded.
        const bool forced = lines >= 4 * PieceLines || piece.Html.size() >= 4 * PieceCharacters;
        if (!betweenCode && !betweenText && !forced)
            continue;
        if (insideBlock) {
            piece.Html += QStringLiteral("</pre>");
            piece.ClosesInCode = betweenCode;
        } else if (betweenText) {
            // Takes off five characters: the "<br>" and the newline added after each line above.
            // The new block of the next piece replaces the break.
            piece.Html.chop(lineBreak.size() + 1);
        }
        pieces.append(piece);
        piece = TChatHtmlPiece { insideBlock ? QStringLiteral("<pre>") : QString(), betweenCode || betweenText,
            betweenCode, false };
        lines = 0;
    }
    // An empty message still gives one empty piece, so the result has at least one entry.
    if (!piece.Html.isEmpty() || pieces.isEmpty())
        pieces.append(piece);
    return pieces;
}

TChatPiece ChatPieceBlocks(const TChatHtmlPiece& AHtml, const QFont& AFont, const QTextBlockFormat& AMessageFormat)
{
    QTextDocument reader;
    reader.setUndoRedoEnabled(false);
    reader.setDefaultStyleSheet(ChatStyleSheet());
    reader.setDefaultFont(AFont);
    // Inserted as into the view's empty last line, below another, so that the blocks come
    // out as they would there; the line above is not part of the piece.
    QTextCursor cursor(&reader);
    cursor.insertBlock();
    cursor.insertFragment(QTextDocumentFragment::fromHtml(AHtml.Html, &reader));
    TChatPiece piece;
    piece.NewBlock = AHtml.NewBlock;
    for (QTextBlock block = reader.begin().next(); block.isValid(); block = block.next()) {
        TChatBlock item;
        item.Format = block.blockFormat();
        item.Format.merge(AMessageFormat);
        item.CharFormat = block.charFormat();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            item.Runs.append({ it.fragment().text(), it.fragment().charFormat() });
        piece.Blocks.append(std::move(item));
    }
    // The two parts of a code block cut in two join as one: no margin at the cut.
    if (AHtml.OpensInCode && !piece.Blocks.isEmpty())
        piece.Blocks.first().Format.setTopMargin(0);
    if (AHtml.ClosesInCode && !piece.Blocks.isEmpty())
        piece.Blocks.last().Format.setBottomMargin(0);
    return piece;
}

void InsertChatPiece(QTextCursor& ACursor, const TChatPiece& APiece)
{
    ACursor.beginEditBlock();
    bool first = !APiece.NewBlock;
    for (const TChatBlock& block : APiece.Blocks) {
        // A block's length counts its closing separator, so 1 means an empty line. That line takes
        // over the piece's formats whole, while a line with text only has them merged into its
        // own.
        if (first && ACursor.block().length() <= 1) {
            ACursor.setBlockFormat(block.Format);
            ACursor.setBlockCharFormat(block.CharFormat);
            first = false;
        } else if (first) {
            ACursor.mergeBlockFormat(block.Format);
            first = false;
        } else {
            ACursor.insertBlock(block.Format, block.CharFormat);
        }
        for (const TChatRun& run : block.Runs)
            ACursor.insertText(run.Text, run.Format);
    }
    ACursor.endEditBlock();
}
