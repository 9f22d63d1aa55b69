/*
 * Carries one search from its options to the rows of an output tree. The current file's text is
 * searched within Start(), while a search over files goes to a worker thread object whose
 * callbacks bring hits, progress and the end back here. Hits are collected in a pending list and
 * inserted in batches, by size or by time. Both ways end in Finish(), which adds the closing
 * messages and frees the run for another Start().
 */
#include "app/search/output/FindInFilesRun.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/MessageFormat.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/FileListing.h"
#include "app/search/findinfiles/FindInFilesSearcher.h"
#include "app/search/findinfiles/FindInFilesThread.h"
#include "app/search/findinfiles/FolderWalk.h"
#include "app/search/output/Output.h"

#include <QThread>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr int FlushIntervalMs = 100;
// Each insertion costs the shown tree a layout and a repaint, whatever its size, while
// adding the lines to the model costs little per line: a cap of 20,000 made a stream of
// a million lines fifty insertions and three times as slow. The cap keeps one insertion
// from holding a flood of lines to the end.
constexpr size_t MaxPendingLines = 250000;

// Falls back to the English text when the language data gives an empty one.
QString Text(const QString& AText, const QString& AEnglish)
{
    return AText.isEmpty() ? AEnglish : AText;
}

} // namespace

TFindInFilesRun::TFindInFilesRun(TOutput* AOutput, QObject* AParent)
    : QObject(AParent)
    , FOutput(AOutput)
{
    FFlushTimer.setSingleShot(true);
    FFlushTimer.setInterval(FlushIntervalMs);
    connect(&FFlushTimer, &QTimer::timeout, this, [this] { FlushLines(); });
}

TFindInFilesRun::~TFindInFilesRun()
{
    delete FThread.data(); // stops and joins the workers; no event follows
}

TFindInFilesOptions TFindInFilesRun::OptionsOf(const TOutputSearch& ASearch)
{
    TFindInFilesOptions options;
    options.FindWhat = ASearch.FindWhat;
    options.Engine = ASearch.Engine;
    options.CaseSensitive = ASearch.CaseSensitive;
    options.WholeWords = ASearch.WholeWords;
    options.IgnoreComments = ASearch.IgnoreComments;
    options.ShowOnlyResult = ASearch.ShowOnlyResult;
    // A blank mask becomes "*.*", while any other mask is passed on untrimmed.
    options.FileType = ASearch.FileType.trimmed().isEmpty() ? QStringLiteral("*.*") : ASearch.FileType;
    options.Directories = ASearch.Directories;
    options.IncludeSubdirectories = ASearch.IncludeSubdirectories;
    options.Files = ASearch.Files;
    // A non-empty file list switches list mode on even when the flag is off.
    options.UseFileList = ASearch.UseFileList || !ASearch.Files.isEmpty();
    return options;
}

TOutputSearch TFindInFilesRun::SearchOf(const TFindInFilesOptions& AOptions, bool ASearchInCurrentFile)
{
    TOutputSearch search;
    search.FindWhat = AOptions.FindWhat;
    search.FileType = AOptions.FileType;
    search.Directories = AOptions.Directories;
    search.IgnoreComments = AOptions.IgnoreComments;
    search.CaseSensitive = AOptions.CaseSensitive;
    search.WholeWords = AOptions.WholeWords;
    search.IncludeSubdirectories = AOptions.IncludeSubdirectories;
    search.ShowOnlyResult = AOptions.ShowOnlyResult;
    search.SearchInCurrentFile = ASearchInCurrentFile;
    search.Engine = AOptions.Engine;
    // Files are copied in list mode only: OptionsOf() takes a non-empty list as list mode, so a
    // leftover one would turn a folder search into a list search on the way back.
    search.Files = AOptions.UseFileList ? AOptions.Files : QStringList();
    search.UseFileList = AOptions.UseFileList;
    return search;
}

// In list mode the count is the length of the list, with no look at the disk. Otherwise each
// directory gets a walk of its own, so one named twice is counted twice. After a cancel the result
// is the part counted so far.
int TFindInFilesRun::FileCount(const TFindInFilesOptions& AOptions, const std::atomic<bool>* ACancel)
{
    if (AOptions.UseFileList)
        return int(AOptions.Files.size());
    // The walk the workers make, on as many threads: it runs beside the search, and one
    // thread asking every entry's status took longer than the search's own walk.
    TFolderWalkOptions walk;
    walk.Recursive = AOptions.IncludeSubdirectories;
    walk.Threads = qMax(1, QThread::idealThreadCount());
    walk.Accept = AcceptMasks(AOptions.FileType);
    const std::atomic<bool> never { false };
    const std::atomic<bool>& cancel = ACancel ? *ACancel : never;
    int count = 0;
    for (const QString& folder : AOptions.Directories.split(u';', Qt::SkipEmptyParts)) {
        if (cancel.load())
            break;
        if (folder.trimmed().isEmpty())
            continue;
        // A plain int is enough for the count: the walker calls back one run at a time under its
        // lock and joins its threads before it returns.
        WalkFolderFiles(
            folder.trimmed(), walk, [&count](std::vector<QString>& APaths) { count += int(APaths.size()); }, cancel);
    }
    return count;
}

bool TFindInFilesRun::Start(const TFindInFilesOptions& AOptions, bool ASearchInCurrentFile,
    const QString& ACurrentFilename, const QString& ACurrentText, QTreeView* ATree)
{
    // A second start during a run is refused before any state changes.
    if (FRunning)
        return false;
    FTree = ATree ? ATree : FOutput->AddTreeView(SearchOf(AOptions, ASearchInCurrentFile));
    FFindWhat = AOptions.FindWhat;
    FOutput->SetProcessingTabSheet(true);
    FRunning = true;
    FTimer.start();
    const QString accessError = LanguageDataModule()->GetWarningMessage(QStringLiteral("FileAccessError"));
    // This branch is finished before Start() returns, OnFinished included, so the callbacks must
    // be set beforehand. True means that the search was accepted, not that it is still running.
    if (ASearchInCurrentFile) {
        TFindInFilesSearcher searcher(AOptions, accessError);
        TFindInFilesFileResult result = searcher.SearchText(ACurrentFilename, ACurrentText);
        TFindInFilesHitList lines;
        lines.push_back(std::move(result.Hits));
        FOutput->AddTreeViewHits(FTree, std::move(lines));
        Finish(result.Count);
        return true;
    }
    auto* thread = new TFindInFilesThread(AOptions, this);
    if (ThreadCount > 0)
        thread->SetThreadCount(ThreadCount);
    if (!accessError.isEmpty())
        thread->SetFileAccessError(accessError);
    thread->OnProgressBarStep = [this](QObject*, int ASteps) {
        if (OnProgressStep)
            OnProgressStep(ASteps);
    };
    FPending.clear();
    FPendingLines = 0;
    // TakeLines() measures from here, so first hits that arrive 100 ms or more after the start are
    // shown at once.
    FSinceFlush.start();
    thread->OnAddTreeViewLines = [this](QObject*, TFindInFilesHitList ALines) { TakeLines(std::move(ALines)); };
    TOutput* output = FOutput;
    thread->OnCancelSearch = [output] { return output->CancelSearch(); };
    // The count is read while the thread object is still there. deleteLater() puts off the
    // deletion because this handler is called from that very object.
    thread->OnTerminate = [this, thread](QObject*) {
        const int count = thread->Count();
        thread->deleteLater();
        Finish(count);
    };
    // Set before Start(), so that an end reported early finds the pointer in place and Finish()
    // has the last word in clearing it.
    FThread = thread;
    thread->Start();
    return true;
}

// Flushes at once when the batch is full or the last flush is old enough: 240,000 pending lines
// and 12,000 new ones pass the cap and go out together. Otherwise the timer is started only if
// idle, since restarting it with each delivery would let a steady stream push the flush back.
void TFindInFilesRun::TakeLines(TFindInFilesHitList ALines)
{
    for (TFindInFilesHits& lines : ALines) {
        FPendingLines += lines.size();
        FPending.push_back(std::move(lines));
    }
    if (FPendingLines >= MaxPendingLines || FSinceFlush.elapsed() >= FlushIntervalMs)
        FlushLines();
    else if (!FFlushTimer.isActive())
        FFlushTimer.start(); // the last lines of a slow search show soon too
}

void TFindInFilesRun::FlushLines()
{
    FFlushTimer.stop();
    FSinceFlush.start();
    if (FPending.empty())
        return;
    TFindInFilesHitList lines;
    // The pending list is emptied before the output is called, so lines taken in during that call
    // would start a new batch rather than mix with this one.
    std::swap(lines, FPending);
    FPendingLines = 0;
    FOutput->AddTreeViewHits(FTree, std::move(lines));
}

// Only passes the request to the thread, if there is one. The run counts as running until Finish()
// clears the state.
void TFindInFilesRun::Terminate()
{
    if (FThread)
        FThread->Terminate();
}

void TFindInFilesRun::Finish(int ACount)
{
    // The remaining hits go in first, so that the closing messages stand below them, and they are
    // kept after a cancel too.
    FlushLines();
    // A cancelled search gets no closing messages, but the state below is still reset.
    if (!FOutput->CancelSearch()) {
        TLanguageDataModule* module = LanguageDataModule();
        TFindInFilesLines lines;
        if (ACount == 0) {
            const QString format = Text(module->GetMessage(QStringLiteral("CannotFindString")),
                QStringLiteral("Cannot find the string ''%s''"));
            lines.push_back({ QString(), -1, 0,
                FormatMessageOrFallback(format, { FFindWhat }, QStringLiteral("Cannot find the string ''%s''")),
                QString(), 0 });
        }
        // The totals are made for zero hits as well, after the message that nothing was found.
        // They go either into the tree or to OnStatusText, not to both.
        const QString format = Text(module->GetConstant(QStringLiteral("OccurencesFound")),
            QStringLiteral("%d occurence(s) have been found in %s"));
        const QString totals
            = FormatMessageOrFallback(format, { QString::number(ACount), FormatElapsedTime(FTimer.elapsed()) },
                QStringLiteral("%d occurence(s) have been found in %s"));
        if (OptionsContainer()->OutputShowResultCount()) {
            lines.push_back({ QString(), -1, 0, QStringLiteral(" "), QString(), 0 });
            lines.push_back({ QString(), -1, 0, totals, QString(), 0 });
        } else if (OnStatusText)
            OnStatusText(totals);
        FOutput->AddTreeViewLines(FTree, lines);
        FOutput->AutoExpand();
    }
    FOutput->SetProcessingTabSheet(false);
    FThread = nullptr;
    // Cleared before OnFinished is called, so that its handler can start the next search; Start()
    // would refuse it otherwise.
    FRunning = false;
    if (OnFinished)
        OnFinished();
}
