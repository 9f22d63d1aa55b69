#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextCursor;

// A piece of a message read from its HTML into plain values, so that any thread can
// read it and the user-interface thread only inserts it. Formats and strings are
// implicitly shared with atomic counts; a QTextDocumentFragment would instead carry a
// document of the reading thread into the view's.
struct TChatRun {
    QString Text;
    QTextCharFormat Format;
};

struct TChatBlock {
    QTextBlockFormat Format;
    QTextCharFormat CharFormat;
    QList<TChatRun> Runs;
};

struct TChatPiece {
    QList<TChatBlock> Blocks;
    bool NewBlock = false; // starts a block of its own rather than continuing the last line
};

// A piece of a message's HTML. Pieces are cut between two lines of text or two lines of
// code. Between lines of text the first piece loses its closing line break and the next
// starts a new block, which looks the same; otherwise all the lines of a long text would
// grow one block, and every piece added to it would lay out the whole block again.
struct TChatHtmlPiece {
    QString Html;
    bool NewBlock = false;
    bool OpensInCode = false; // continues a code block cut before it
    bool ClosesInCode = false; // its code block goes on in the next piece
};

// A message's HTML lines cut into pieces of a bounded size; a <pre> block cut in two is
// closed and reopened so that every piece is whole HTML, and its parts join seamlessly.
QList<TChatHtmlPiece> ChatHtmlPieces(const QStringList& ALines);

// Reads one piece of HTML as the view would (its style sheet and default font) and
// merges AMessageFormat (the indent and colour of the message's kind) into every block.
// Any thread.
TChatPiece ChatPieceBlocks(const TChatHtmlPiece& AHtml, const QFont& AFont, const QTextBlockFormat& AMessageFormat);

// Inserts APiece at ACursor in one edit, so that the view lays it out once. Its first
// block continues the cursor's block, as inserted HTML does, unless it starts a new one.
void InsertChatPiece(QTextCursor& ACursor, const TChatPiece& APiece);
