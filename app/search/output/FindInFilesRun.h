#pragma once

#include "app/search/findinfiles/FindInFilesTypes.h"
#include "app/search/output/OutputRec.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>

class QTreeView;
class TFindInFilesThread;
class TOutput;

// One find-in-files run from start to totals, as the main window drives it: opens (or
// refills) the result tab, searches the current file at once or starts the workers,
// feeds their lines to the panel, and at the end adds "not found" or the count and
// time, and leaves the processing state. One run at a time.
class TFindInFilesRun : public QObject {
    Q_OBJECT
public:
    explicit TFindInFilesRun(TOutput* AOutput, QObject* AParent = nullptr);
    ~TFindInFilesRun() override;

    // The search of a result tab as the workers take it (a refresh re-runs it).
    static TFindInFilesOptions OptionsOf(const TOutputSearch& ASearch);
    static TOutputSearch SearchOf(const TFindInFilesOptions& AOptions, bool ASearchInCurrentFile);
    // Files the run will search, for the progress bar. Safe on any thread; stops early
    // (answering what it has counted) once ACancel is set.
    static int FileCount(const TFindInFilesOptions& AOptions, const std::atomic<bool>* ACancel = nullptr);

    // Starts a run into ATree (a refresh) or into the tab AddTreeView gives. In the
    // current file the text is searched at once (ACurrentFilename, ACurrentText).
    // False while another run is going.
    bool Start(const TFindInFilesOptions& AOptions, bool ASearchInCurrentFile = false,
        const QString& ACurrentFilename = QString(), const QString& ACurrentText = QString(),
        QTreeView* ATree = nullptr);
    bool Running() const { return FRunning; }
    // Stops a running search; its end still runs once, without totals.
    void Terminate();
    int ThreadCount = 0; // 0: one worker per core

    std::function<void(int ASteps)> OnProgressStep;
    std::function<void(const QString& AText)> OnStatusText; // the totals without "show result count"
    std::function<void()> OnFinished;

private:
    void Finish(int ACount);
    void TakeLines(TFindInFilesHitList ALines);
    void FlushLines();

    TOutput* FOutput;
    QPointer<TFindInFilesThread> FThread;
    QPointer<QTreeView> FTree;
    QString FFindWhat;
    QElapsedTimer FTimer;
    // Lines on their way to the tab: a shown tree lays out all its rows again after every
    // insertion, so they go in a few times a second, not with every batch of the workers.
    TFindInFilesHitList FPending;
    size_t FPendingLines = 0;
    QElapsedTimer FSinceFlush;
    QTimer FFlushTimer;
    bool FRunning = false;
};
