// Highlighter states and fold ranges of a text after it is opened: an open of a large text
// does not wait for the whole of it. The buffer knows the states of its lines up to RangesKnown; a line
// past it asked for (by painting, a jump, an export ...) has the states up to it worked
// out on the spot with the line-state scanner, which tokenizes only the lines that can
// change the state, so the colours of any line are right at once. The rest, and then the
// fold scan, run in idle slices of the event loop. Edits keep the known part exact by
// rescanning from the changed line as before; lines past it wait for the slices.
//
// An open of a large text also has helper threads work out every state (a line-state job)
// beside the rest of the open, which waits only until they hold their own copy of the lines
// (references, taken in a few milliseconds), not for the states: edits may follow at once.
// The states are then taken as they are for the lines before the first one changed since:
// in the idle slices once the job is done, or by a jump far ahead, which waits for it while
// scanning the pieces of the text its threads have not taken yet.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryLineStateJob.h"
#include "inkory/addons/highlighter/InkoryLineStateScanner.h"
#include "inkory/core/buffer/InkoryLines.h"

#include <QElapsedTimer>
#include <QTimer>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// A slice of the background work, short enough that input is handled without delay.
constexpr qint64 SliceNs = 6'000'000;
// Lines asked for one at a time (an export, a search) are worked out this many ahead.
constexpr int LinesAhead = 2048;
// A text of at most this many lines is scanned at once: it costs less than a frame, and
// its folds and colours are there with the first one.
constexpr int LinesScannedAtOnce = 20000;

// Spans at least this long are first looked at on several threads.
constexpr int ParallelLines = 65536;
// States taken from the line-state job in one idle slice.
constexpr int LinesTakenPerSlice = 262144;
// While the job works out the lines the idle slices would scan next, they look again this
// much later instead of scanning the same lines beside it.
constexpr int JobPollMs = 4;
// Threads of a line-state job: enough to be done long before a user can jump, while
// the rest of the open goes on beside it; each with this many lines at least, as a
// thread for fewer costs more than it saves.
constexpr int JobThreads = 4;
constexpr int JobChunkLines = 16384;

int JobThreadCount()
{
    return qBound(1, int(std::thread::hardware_concurrency()), JobThreads);
}

// AWork(from, until) over lines AFrom..AUntil - 1 cut into parts, one per thread, the first
// on the calling thread, which waits for the others: nothing else touches the lines meanwhile.
void SideBySide(int AFrom, int AUntil, int AThreads, const std::function<void(int, int)>& AWork)
{
    const int step = (AUntil - AFrom + AThreads - 1) / AThreads;
    const auto part = [&](int AStart) { AWork(AStart, qMin(AUntil, AStart + step)); };
    std::vector<std::thread> helpers;
    int start = AFrom + step;
    try {
        for (; start < AUntil; start += step)
            helpers.emplace_back(part, start);
    } catch (const std::system_error&) { // no thread to be had: the rest is done here
        for (; start < AUntil; start += step)
            part(start);
    }
    part(AFrom);
    for (std::thread& helper : helpers)
        helper.join();
}

// Whether each of lines AFrom..AUntil - 1 may leave the range it starts in, worked out on
// all cores: the text is only read.
std::vector<std::uint8_t> MarkLinesThatMayExit(
    const TInkoryLineStateScanner& AScanner, const TInkoryLines* ALines, int AFrom, int AUntil)
{
    std::vector<std::uint8_t> marks(std::size_t(AUntil - AFrom));
    const TInkoryStringRecord* records = ALines->Items();
    SideBySide(AFrom, AUntil, qBound(1, int(std::thread::hardware_concurrency()), 8), [&](int AStart, int AEnd) {
        QString scratch;
        for (int line = AStart; line < AEnd; ++line)
            marks[std::size_t(line - AFrom)] = AScanner.MayExit(records[line].TextRef(scratch));
    });
    return marks;
}

} // namespace

void TCustomInkory::ForgetHighlighterRanges()
{
    if (FDocument != FOwnDocument.get())
        return;
    DropScanJob();
    if (!StoresRanges() || FScansWaiting) {
        FLines->SetRangesKnown(INT_MAX);
        return;
    }
    FLines->SetRangesKnown(0);
    if (FLines->Count() <= LinesScannedAtOnce)
        ScanRanges(INT_MAX, -1);
    else {
        if (FLoading)
            StartScanJob();
        StartBackgroundScans();
    }
}

void TCustomInkory::StartScanJob()
{
    if (!TInkoryLineStateJob::Suits(FHighlighter.get()))
        return;
    try {
        FScanJob = std::make_unique<TInkoryLineStateJob>(FHighlighter.get(), FLines->Items(), FLines->Count(),
            FLines->TextBlocks(), qMin(JobThreadCount(), FLines->Count() / JobChunkLines));
        FScanJobValid = FLines->Count();
    } catch (const std::system_error&) { // no thread to be had: the idle slices do it all
    }
}

void TCustomInkory::WaitForScanJob()
{
    if (FScanJob)
        FScanJob->WaitUntilCopied();
}

void TCustomInkory::DropScanJob()
{
    FScanJob.reset();
}

int TCustomInkory::TakeScanJobStates(int ALine, int AUntil, bool AWait)
{
    if (!FScanJob)
        return ALine;
    const int valid = qMin(qMin(FScanJobValid, FScanJob->Count()), FLines->Count());
    if (ALine >= valid) {
        DropScanJob();
        return ALine;
    }
    TInkoryLineStateJob::TStatus status = FScanJob->Status();
    if (status == TInkoryLineStateJob::jsRunning && AWait)
        status = FScanJob->Wait();
    if (status == TInkoryLineStateJob::jsFailed)
        DropScanJob();
    if (status != TInkoryLineStateJob::jsDone)
        return ALine;
    // The lines from here on may start inside ranges this control's tokenizer never entered.
    TInkoryLineStateJob::SetClosingTokens(FHighlighter.get());
    const int end = qMin(AUntil, valid);
    // Many states (a jump far ahead) are stored side by side, each thread its own lines.
    const TInkoryLineStateJob* job = FScanJob.get();
    TInkoryLines* lines = FLines;
    SideBySide(ALine, end, end - ALine >= ParallelLines ? JobThreadCount() : 1, [job, lines](int AStart, int AEnd) {
        for (int line = AStart; line < AEnd; ++line)
            lines->SetRanges(line, job->State(line));
    });
    if (end >= valid)
        DropScanJob();
    return end;
}

void TCustomInkory::StartBackgroundScans()
{
    if (!FBackgroundScanTimer) {
        FBackgroundScanTimer = new QTimer(this);
        FBackgroundScanTimer->setInterval(0);
        connect(FBackgroundScanTimer, &QTimer::timeout, this, [this] { BackgroundScanTick(); });
    }
    FBackgroundScanTimer->start();
}

void TCustomInkory::ScanRangesUpTo(int AIndex)
{
    if (FDestroying || FScanningRanges || FScansWaiting || FDocument != FOwnDocument.get())
        return;
    const int known = FLines->RangesKnown();
    if (AIndex < known)
        return;
    ScanRanges(qMax(AIndex + 1, known + LinesAhead), -1);
}

int TCustomInkory::ScanRanges(int AUntil, qint64 ABudgetNs)
{
    const int count = FLines->Count();
    int line = qMin(FLines->RangesKnown(), count);
    if (FDocument != FOwnDocument.get()) // the states are the shown document's owner's
        return line;
    if (!StoresRanges()) {
        FLines->SetRangesKnown(INT_MAX); // nothing to store: never asked again
        return count;
    }
    FScanningRanges = true;
    QElapsedTimer timer;
    timer.start();
    TInkoryLineStateScanner scanner(FHighlighter.get());
    auto* state = line > 0 ? static_cast<TInkoryRange*>(FLines->StoredRanges(line - 1)) : nullptr;
    const int until = qMin(AUntil, count);
    QString scratch; // compact lines converted without an allocation per line
    if (line < until) { // the first line prepares the rules
        state = scanner.EndRange(state, FLines->TextRef(line, scratch));
        FLines->SetRanges(line++, state);
    }
    // The line-state job's states, when it has them; waited for by a long way asked for at
    // once (a jump far ahead), which would cost more to scan here.
    const bool wait = ABudgetNs < 0 && until - line >= ParallelLines;
    if (const int taken = TakeScanJobStates(line, ABudgetNs < 0 ? until : qMin(until, line + LinesTakenPerSlice), wait);
        taken > line) {
        line = taken;
        state = static_cast<TInkoryRange*>(FLines->StoredRanges(line - 1));
    }
    // A long way at once (a jump far ahead): the lines that may change the state are
    // picked out side by side first, reading the text only.
    std::vector<std::uint8_t> mayExit;
    const int first = line;
    if (ABudgetNs < 0 && until - line >= ParallelLines && scanner.PrepareMayExit())
        mayExit = MarkLinesThatMayExit(scanner, FLines, first, until);
    while (line < until) {
        if (!mayExit.empty() && !mayExit[std::size_t(line - first)] && scanner.Keeps(state)) {
            // A run of lines that keep the state.
            const auto* marks = mayExit.data() + (line - first);
            const auto* next = static_cast<const std::uint8_t*>(std::memchr(marks, 1, std::size_t(until - line)));
            const int end = next ? line + int(next - marks) : until;
            FLines->FillRanges(line, end - line, state ? state : FHighlighter->MainRules());
            line = end;
            continue;
        }
        state = scanner.EndRange(state, FLines->TextRef(line, scratch));
        FLines->SetRanges(line++, state);
        if (ABudgetNs >= 0 && line % 1024 == 0 && timer.nsecsElapsed() > ABudgetNs)
            break;
    }
    FLines->SetRangesKnown(line >= count ? INT_MAX : line);
    FScanningRanges = false;
    return line;
}

// Only the owner of the states keeps their count: views of its text hear the same events.
void TCustomInkory::RangesLinesInserted(int AIndex, int ACount)
{
    if (!FLoading) // the open tells of the lines it loaded
        ClipScanJob(AIndex);
    if (FDocument != FOwnDocument.get())
        return;
    const int known = FLines->RangesKnown();
    if (known != INT_MAX && AIndex < known)
        FLines->SetRangesKnown(known + ACount);
}

void TCustomInkory::RangesLinesDeleted(int AIndex, int ACount)
{
    ClipScanJob(AIndex);
    if (FDocument != FOwnDocument.get())
        return;
    const int known = FLines->RangesKnown();
    if (known == INT_MAX || known <= AIndex)
        return;
    FLines->SetRangesKnown(known >= AIndex + ACount ? known - ACount : AIndex);
}

void TCustomInkory::DeferCodeFolding()
{
    ClearCodeFolding();
    if (FScansWaiting || !FoldingActive())
        return;
    if (FLines->Count() <= LinesScannedAtOnce) {
        InitCodeFolding();
        return;
    }
    FFoldScanWaiting = true;
    StartBackgroundScans();
}

void TCustomInkory::RunWaitingFoldScan()
{
    if (std::exchange(FFoldScanWaiting, false)) {
        InitCodeFolding();
        Invalidate();
    }
}

// The states first: they decide colours; then the fold ranges in one go.
void TCustomInkory::BackgroundScanTick()
{
    if (FDestroying || FScansWaiting) {
        FBackgroundScanTimer->stop();
        return;
    }
    if (FLines->RangesKnown() < FLines->Count() && FDocument == FOwnDocument.get()) {
        const bool jobAhead = FScanJob && FScanJob->Status() == TInkoryLineStateJob::jsRunning
            && FLines->RangesKnown() < qMin(FScanJobValid, FScanJob->Count());
        FBackgroundScanTimer->setInterval(jobAhead ? JobPollMs : 0);
        if (!jobAhead)
            ScanRanges(INT_MAX, SliceNs);
        return;
    }
    FBackgroundScanTimer->stop();
    RunWaitingFoldScan();
}
