#include "app/documents/MarkdownPieces.h"

#include "app/documents/MarkdownConverter.h"
#include "app/documents/MarkdownDocumentBuilder.h"
#include "app/foundation/controls/StackedDocumentView.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <QTimerEvent>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <cmark.h>

#include <algorithm>
#include <atomic>

namespace {

// Small enough that the threads share the work evenly, large enough that a piece's own
// cost (its document, its format table) stays small against its text.
constexpr int BlocksPerPiece = 200;
// A bulleted list longer than this is built in pieces of this many items: one list can
// be the whole text. (A numbered list is not split: its items count from the first.)
constexpr int ItemsPerPiece = 200;

// A run of top-level blocks, or some items of one top-level list alone.
struct TPieceRange {
    cmark_node* First = nullptr; // the first block, or the list the items are of
    cmark_node* End = nullptr; // the block after the range; null: to the last
    cmark_node* FirstItem = nullptr; // set for items: the first of them
    cmark_node* EndItem = nullptr; // the item after them; null: to the list's last
    bool IsFirst = false;
    bool IsLast() const { return !End && !EndItem; }
};

QThreadPool* PieceWorkers()
{
    static QThreadPool* pool = [] {
        auto* result = new QThreadPool(QCoreApplication::instance());
        result->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        // Font engines a piece was laid out with come from its worker's font cache, which
        // goes with the thread: the workers stay while the program runs.
        result->setExpiryTimeout(-1);
        return result;
    }();
    return pool;
}

bool IsLongBulletedList(cmark_node* ANode)
{
    if (cmark_node_get_type(ANode) != CMARK_NODE_LIST || cmark_node_get_list_type(ANode) != CMARK_BULLET_LIST)
        return false;
    int items = 0;
    for (cmark_node* item = cmark_node_first_child(ANode); item; item = cmark_node_next(item))
        if (++items > ItemsPerPiece)
            return true;
    return false;
}

QList<TPieceRange> PieceRanges(cmark_node* ARoot)
{
    QList<TPieceRange> ranges;
    int blocks = 0; // in the last range, when it is one of blocks
    for (cmark_node* n = cmark_node_first_child(ARoot); n; n = cmark_node_next(n)) {
        const bool longList = IsLongBulletedList(n);
        if (!ranges.isEmpty() && !ranges.last().FirstItem && !ranges.last().End
            && (blocks == BlocksPerPiece || longList))
            ranges.last().End = n;
        if (longList) {
            int items = 0;
            for (cmark_node* item = cmark_node_first_child(n); item; item = cmark_node_next(item)) {
                if (items++ % ItemsPerPiece)
                    continue;
                if (!ranges.isEmpty() && ranges.last().First == n)
                    ranges.last().EndItem = item;
                ranges.append({ n, cmark_node_next(n), item, nullptr, ranges.isEmpty() });
            }
            continue;
        }
        if (ranges.isEmpty() || ranges.last().End) {
            ranges.append({ n, nullptr, nullptr, nullptr, ranges.isEmpty() });
            blocks = 0;
        }
        ++blocks;
    }
    if (ranges.isEmpty())
        ranges.append({ nullptr, nullptr, nullptr, nullptr, true });
    return ranges;
}

bool CanBuild(const TPieceRange& ARange)
{
    return ARange.FirstItem ? CanBuildMarkdownItems(ARange.First, ARange.FirstItem, ARange.EndItem)
                            : CanBuildMarkdownBlocks(ARange.First, ARange.End);
}

void Build(const TPieceRange& ARange, const TMarkdownFormats& AFormats, QTextDocument* APiece)
{
    if (ARange.FirstItem)
        BuildMarkdownItems(
            ARange.First, ARange.FirstItem, ARange.EndItem, ARange.IsFirst, ARange.IsLast(), AFormats, APiece);
    else
        BuildMarkdownPiece(ARange.First, ARange.End, ARange.IsFirst, AFormats, APiece);
}

// A copy of AFont that shares nothing with it: copies share a cache of font engines,
// which each thread would throw out for its own.
QFont Unshared(const QFont& AFont)
{
    QFont copy = AFont;
    const QFont::StyleStrategy strategy = copy.styleStrategy();
    copy.setStyleStrategy(QFont::StyleStrategy(strategy ^ QFont::PreferQuality)); // a change detaches
    copy.setStyleStrategy(strategy);
    return copy;
}

// A layout reports its new size on a timer of its own, which would stay registered with
// this thread's event loop (one a worker never runs) when the document moves on; delivered
// here, it is done and stopped. False when a timer is left running.
bool FireTimers(QObject* AObject)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return true;
    for (int round = 0; round < 3; ++round) {
        const QList<QAbstractEventDispatcher::TimerInfo> timers = dispatcher->registeredTimers(AObject);
        if (timers.isEmpty())
            return true;
        for (const QAbstractEventDispatcher::TimerInfo& timer : timers) {
            QTimerEvent event(timer.timerId);
            QCoreApplication::sendEvent(AObject, &event);
        }
    }
    return dispatcher->registeredTimers(AObject).isEmpty();
}

} // namespace

std::vector<std::unique_ptr<QTextDocument>> BuildMarkdownPieces(cmark_node* ARoot, const TMarkdownFormats& AFormats,
    const QFont& AFont, qreal AWidth, QThread* AOwner, const std::atomic<bool>* ACancel)
{
    const QList<TPieceRange> ranges = PieceRanges(ARoot);
    std::atomic<bool> refused = false;
    auto build = [&](const TPieceRange& ARange) -> QTextDocument* {
        if (refused || (ACancel && *ACancel) || !CanBuild(ARange)) {
            refused = true;
            return nullptr;
        }
        auto* piece = new QTextDocument;
        // Its layout is made while it is empty, so the text is laid out as one change at
        // the end and no timer is left running for it (timers cannot move with it).
        piece->documentLayout();
        piece->setUndoRedoEnabled(false);
        piece->setDefaultFont(Unshared(AFont));
        TStackedDocumentView::PreparePiece(piece, ARange.IsFirst, ARange.IsLast());
        piece->setTextWidth(AWidth);
        Build(ARange, AFormats.Unshared(), piece);
        piece->documentLayout()->documentSize(); // lays it out whole, here rather than when drawn
        FireTimers(piece->documentLayout());
        if (piece->thread() != AOwner)
            piece->moveToThread(AOwner);
        return piece;
    };
    const QList<QTextDocument*> built = QtConcurrent::blockingMapped(PieceWorkers(), ranges, build);
    std::vector<std::unique_ptr<QTextDocument>> pieces;
    pieces.reserve(built.size());
    for (QTextDocument* piece : built)
        pieces.emplace_back(piece);
    if (refused) {
        FreeMarkdownPieces(std::move(pieces));
        return {};
    }
    return pieces;
}

QFuture<void> StartMarkdownPieces(const QString& AText, TMarkdownFormats AFormats, const QFont& AFont, qreal AWidth,
    const std::shared_ptr<TBuiltMarkdownPieces>& AOut)
{
    // The task waits for the pieces' own tasks and helps with them, so a full pool
    // still makes progress.
    return QtConcurrent::run(
        PieceWorkers(), [AText, formats = std::move(AFormats), font = Unshared(AFont), AWidth, AOut] {
            if (AOut->Cancel)
                return;
            const TCommonMarkTree root = ParseCommonMark(AText);
            if (!root)
                return;
            std::vector<std::unique_ptr<QTextDocument>> pieces
                = BuildMarkdownPieces(root.get(), formats, font, AWidth, QThread::currentThread(), &AOut->Cancel);
            for (const auto& piece : pieces)
                piece->moveToThread(nullptr); // for the taker to pull to its thread
            AOut->Pieces = std::move(pieces);
        });
}

void FreeMarkdownPieces(std::vector<std::unique_ptr<QTextDocument>> APieces)
{
    std::vector<QTextDocument*> pieces;
    for (auto& piece : APieces)
        // Of no thread, any thread may free it; one with a parent or a running timer is
        // freed here.
        if (piece && !piece->parent() && FireTimers(piece->documentLayout()) && FireTimers(piece.get())) {
            piece->moveToThread(nullptr);
            pieces.push_back(piece.release());
        }
    APieces.clear();
    if (pieces.empty())
        return;
    PieceWorkers()->start([pieces] {
        for (QTextDocument* piece : pieces)
            std::unique_ptr<QTextDocument> owned(piece);
    });
}
