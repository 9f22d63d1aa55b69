/*
 * Runs text searches and web-link lookups on one worker thread. Calls from outside change the
 * shared state under FMutex; Run copies it, reopens its document if the source changed, serves
 * waiting web links and then searches page by page. FGeneration moves on with a search, a cancel,
 * a new source and shutdown, and Run compares it before each page to stop early. FSourceGeneration
 * moves only with the source, so a new search does not make web links stale.
 */
#include "app/viewers/pdf/LeafviewSearcher.h"

#include "app/viewers/pdf/LeafviewWebLinks.h"

#include <algorithm>

void SortSearchRects(QList<QRectF>& ARects)
{
    std::sort(ARects.begin(), ARects.end(), [](const QRectF& A, const QRectF& B) {
        // Dropping the fraction keeps matches on one line together: tops of 100.2 and 100.9 both
        // count as 100 and are ordered by their left edges, while 101.1 comes after them.
        if (int(A.top()) != int(B.top()))
            return int(A.top()) < int(B.top());
        return int(A.left()) < int(B.left());
    });
}

TLeafviewSearcher::TLeafviewSearcher(QObject* AParent)
    : QObject(AParent)
{
    FThread = std::thread([this] { Run(); });
}

TLeafviewSearcher::~TLeafviewSearcher()
{
    {
        std::lock_guard lock(FMutex);
        FStop = true;
        // Stops a running search at its next page, so that join() need not wait for the whole
        // document.
        ++FGeneration;
    }
    FWake.notify_all();
    FThread.join();
}

int TLeafviewSearcher::SetSource(const QString& AFilename, const QByteArray& AData, const QByteArray& APassword)
{
    int generation;
    {
        std::lock_guard lock(FMutex);
        FSource = { AFilename, AData, APassword };
        FReopen = true;
        FPending = false;
        FWebLinkPages.clear();
        ++FGeneration;
        generation = ++FSourceGeneration;
    }
    FWake.notify_all();
    return generation;
}

// Pages are queued in the order asked, and one asked for twice is queued twice.
void TLeafviewSearcher::RequestWebLinks(int APage)
{
    {
        std::lock_guard lock(FMutex);
        FWebLinkPages.push_back(APage);
    }
    FWake.notify_all();
}

void TLeafviewSearcher::ServeWebLinks(const TPdfEngineDocument& ADocument)
{
    for (;;) {
        int page;
        int generation;
        {
            std::lock_guard lock(FMutex);
            // A waiting reopen ends the lookups: pages still listed belong to the new source,
            // while this document is the old one.
            if (FWebLinkPages.empty() || FReopen || FStop)
                return;
            page = FWebLinkPages.front();
            FWebLinkPages.pop_front();
            generation = FSourceGeneration;
        }
        const std::vector<TPdfLink> links = FindWebLinks(ADocument.PageChars(page), ADocument.Links(page));
        emit WebLinksFound(generation, page, QList<TPdfLink>(links.begin(), links.end()));
    }
}

int TLeafviewSearcher::Start(const QString& AText, bool AMatchCase, bool AWholeWords)
{
    int generation;
    {
        std::lock_guard lock(FMutex);
        FQuery = { AText, AMatchCase, AWholeWords };
        FPending = true;
        generation = ++FGeneration;
    }
    FWake.notify_all();
    return generation;
}

void TLeafviewSearcher::Cancel()
{
    std::lock_guard lock(FMutex);
    FPending = false;
    ++FGeneration;
}

void TLeafviewSearcher::Run()
{
    TPdfEngineDocument document;
    for (;;) {
        TQuery query;
        TSource source;
        bool reopen;
        int generation;
        {
            std::unique_lock lock(FMutex);
            FWake.wait(lock, [this] { return FStop || FPending || FReopen || !FWebLinkPages.empty(); });
            if (FStop)
                return;
            query = FQuery;
            source = FSource;
            reopen = FReopen;
            generation = FGeneration;
            // FQuery keeps its text after a search, so only this flag tells whether to search; a
            // wake for web links must not run the old query again.
            const bool pending = FPending;
            FPending = false;
            FReopen = false;
            if (!pending)
                query.Text.clear();   // only the source changed: close or open, search nothing
        }
        if (reopen) {
            document.Close();
            if (!source.Filename.isEmpty() || !source.Data.isEmpty()) {
                const auto result = source.Filename.isEmpty() ? document.LoadFromData(source.Data)
                                                              : document.LoadFromFile(source.Filename);
                if (result == TPdfEngineDocument::lrPasswordNeeded)
                    document.Unlock(source.Password);
            }
        }
        ServeWebLinks(document);
        // Empty text ends the pass with neither PageSearched nor Finished, whereas a document that
        // is not active counts as zero pages and still gets Finished.
        if (query.Text.isEmpty())
            continue;
        const int count = document.Active() ? document.PageCount() : 0;
        bool cancelled = false;
        for (int page = 0; page < count; ++page) {
            if (FGeneration != generation) {
                cancelled = true;
                break;
            }
            QList<QRectF> rects = document.Search(page, query.Text, query.MatchCase, query.WholeWords);
            SortSearchRects(rects);
            emit PageSearched(generation, page, rects);
            ServeWebLinks(document);
        }
        if (!cancelled)
            emit Finished(generation);
    }
}
