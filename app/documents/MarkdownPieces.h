#pragma once

#include <QFont>
#include <QFuture>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <vector>

struct cmark_node;
class QFont;
class QTextDocument;
class QThread;
class TMarkdownFormats;

// The CommonMark tree ARoot as pieces of a few hundred top-level blocks (or items of one
// long bulleted list) each, built and laid out at AWidth on several threads at once, ready
// for a TStackedDocumentView; they are handed to AOwner's thread. Blocks until all are done.
// None when the tree holds what the builder leaves to the HTML importer
// (CanBuildMarkdownDocument), or when ACancel turned true (no piece is begun after that).
std::vector<std::unique_ptr<QTextDocument>> BuildMarkdownPieces(cmark_node* ARoot, const TMarkdownFormats& AFormats,
    const QFont& AFont, qreal AWidth, QThread* AOwner, const std::atomic<bool>* ACancel = nullptr);

// Pieces built on a worker, with no thread of their own until the taker pulls them to
// its thread (moveToThread); freed with this when nobody took them.
struct TBuiltMarkdownPieces {
    std::vector<std::unique_ptr<QTextDocument>> Pieces; // empty: not for the builder, or cancelled
    std::atomic<bool> Cancel = false; // set by the caller: the result is no longer wanted
};

// BuildMarkdownPieces of AText's CommonMark tree, parsed and built on workers while the
// caller goes on; the pieces are in AOut when the future is finished. AFormats is the
// task's own copy. The caller waits for the future before the application goes (the
// workers' pool goes with it).
QFuture<void> StartMarkdownPieces(const QString& AText, TMarkdownFormats AFormats, const QFont& AFont, qreal AWidth,
    const std::shared_ptr<TBuiltMarkdownPieces>& AOut);

// Frees APieces (made by BuildMarkdownPieces, living on this thread) on a worker: freeing
// a long text's documents costs about as much as a tenth of building them.
void FreeMarkdownPieces(std::vector<std::unique_ptr<QTextDocument>> APieces);
