#pragma once

#include "app/viewers/pdf/PdfEngine.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Matches are stepped from top to bottom, then left to right (whole points compared).
void SortSearchRects(QList<QRectF>& ARects);

// Searches every page of a document on a thread of its own, with its own copy of the
// document (the library's documents must not be shared between threads), so that a long
// document never holds up the user-interface thread. Pages are searched in order and each
// page's matches arrive through PageSearched on the thread this object lives in; a new
// search or Cancel stops the running one at its next page. The same thread finds the web
// addresses written in a page's text (WebLinksFound), served between searched pages.
class TLeafviewSearcher : public QObject {
    Q_OBJECT
public:
    explicit TLeafviewSearcher(QObject* AParent = nullptr);
    ~TLeafviewSearcher() override;

    // The document to search (file name, or the bytes when the name is empty); an empty
    // source closes the searcher's copy. Cancels a running search and drops asked web
    // links; answers the source generation that later web links carry.
    int SetSource(const QString& AFilename, const QByteArray& AData, const QByteArray& APassword);
    // Answers the generation that this search's results carry.
    int Start(const QString& AText, bool AMatchCase, bool AWholeWords);
    void Cancel();
    void RequestWebLinks(int APage);

signals:
    void PageSearched(int AGeneration, int APage, QList<QRectF> ARects);
    void Finished(int AGeneration);
    void WebLinksFound(int ASourceGeneration, int APage, QList<TPdfLink> ALinks);

private:
    struct TSource {
        QString Filename;
        QByteArray Data;
        QByteArray Password;
    };
    struct TQuery {
        QString Text;
        bool MatchCase = false;
        bool WholeWords = false;
    };
    void Run();
    void ServeWebLinks(const TPdfEngineDocument& ADocument);

    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStop = false;
    bool FReopen = false;
    bool FPending = false;
    std::atomic<int> FGeneration { 0 };
    int FSourceGeneration = 0;
    std::deque<int> FWebLinkPages;
    TSource FSource;
    TQuery FQuery;
    std::thread FThread;
};
