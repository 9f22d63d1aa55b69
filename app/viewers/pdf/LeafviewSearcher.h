#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Matches are stepped from top to bottom, then left to right (whole points compared).
void SortSearchRects(QList<QRectF>& ARects);

// Searches every page of a document on a thread of its own, with its own copy of the
// document (the library's documents must not be shared between threads), so that a long
// document never holds up the user-interface thread. Pages are searched in order and each
// page's matches arrive through PageSearched on the thread this object lives in; a new
// search or Cancel stops the running one at its next page.
class TLeafviewSearcher : public QObject {
    Q_OBJECT
public:
    explicit TLeafviewSearcher(QObject* AParent = nullptr);
    ~TLeafviewSearcher() override;

    // The document to search (file name, or the bytes when the name is empty); an empty
    // source closes the searcher's copy. Cancels a running search.
    void SetSource(const QString& AFilename, const QByteArray& AData, const QByteArray& APassword);
    // Answers the generation that this search's results carry.
    int Start(const QString& AText, bool AMatchCase, bool AWholeWords);
    void Cancel();

signals:
    void PageSearched(int AGeneration, int APage, QList<QRectF> ARects);
    void Finished(int AGeneration);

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

    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStop = false;
    bool FReopen = false;
    bool FPending = false;
    std::atomic<int> FGeneration { 0 };
    TSource FSource;
    TQuery FQuery;
    std::thread FThread;
};
