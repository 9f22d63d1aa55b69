#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

struct cmark_node;
class QFont;
class QTextDocument;
class QThread;
class TMarkdownFormats;

// The CommonMark tree ARoot as pieces of a few hundred top-level blocks (or items of one
// long bulleted list) each, built and laid out at AWidth on several threads at once, ready
// for a TStackedDocumentView; they are handed to AOwner's thread. Blocks until all are done. None when the tree holds what
// the builder leaves to the HTML importer (CanBuildMarkdownDocument).
std::vector<std::unique_ptr<QTextDocument>> BuildMarkdownPieces(
    cmark_node* ARoot, const TMarkdownFormats& AFormats, const QFont& AFont, qreal AWidth, QThread* AOwner);

// Frees APieces (made by BuildMarkdownPieces, living on this thread) on a worker: freeing
// a long text's documents costs about as much as a tenth of building them.
void FreeMarkdownPieces(std::vector<std::unique_ptr<QTextDocument>> APieces);
