#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

struct cmark_node;
class QFont;
class QTextDocument;
class QThread;
class TMarkdownFormats;

// The CommonMark tree ARoot (which CanBuildMarkdownDocument accepted) as pieces of a few
// hundred top-level blocks each, built and laid out at AWidth on several threads at once,
// ready for a TStackedDocumentView; they are handed to AOwner's thread. Blocks until all
// are done.
std::vector<std::unique_ptr<QTextDocument>> BuildMarkdownPieces(
    cmark_node* ARoot, const TMarkdownFormats& AFormats, const QFont& AFont, qreal AWidth, QThread* AOwner);
