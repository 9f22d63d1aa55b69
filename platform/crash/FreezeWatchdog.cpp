/*
 * Watches the thread that creates the object and writes a report when that thread stops handling
 * its events for the given time. A background thread posts a small task to the watched thread and
 * polls for its answer; when the answer is late, it sends a signal that makes the watched thread
 * dump its own stack into a global buffer. The frames are then named and saved to a text file. The
 * watched thread must run an event loop, or each question goes unanswered.
 */
#include "platform/crash/FreezeWatchdog.h"
#include "platform/crash/CrashReport.h"
#include "platform/crash/SignalSafeText.h"
#include "platform/runtime/SaveFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QThread>

#include <boost/stacktrace/safe_dump_to.hpp>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// The watched thread records its own stack when this signal reaches it: only a thread
// itself can walk its stack.
int SnapshotSignal()
{
    // SIGRTMIN can be a value known only at run time, hence a function and not a constant. Nothing
    // else in the process may use this signal.
    return SIGRTMIN + 5;
}

constexpr size_t MaxFrames = 128;
// Zero marks the end of the frames.
quintptr GSnapshot[MaxFrames + 1];
quintptr GSnapshotPc = 0;
std::atomic<bool> GSnapshotReady { false };
std::mutex GSnapshotMutex; // one snapshot at a time: the buffer is shared

void OnSnapshotSignal(int, siginfo_t*, void* AContext)
{
    GSnapshotPc = InterruptedProgramCounter(AContext);
    boost::stacktrace::safe_dump_to(GSnapshot, sizeof GSnapshot);
    // Stored last, with release order: once TakeStack sees true, it also sees the frames and the
    // program counter written above.
    GSnapshotReady.store(true, std::memory_order_release);
}

void InstallSnapshotHandler()
{
    // Signal actions belong to the whole process, so one installation serves every watchdog.
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action { };
        action.sa_sigaction = OnSnapshotSignal;
        // The interrupted thread may be waiting in a system call: it goes on waiting.
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SnapshotSignal(), &action, nullptr);
    });
}

// The stack of AThread, innermost frame first; empty when the thread did not record it
// within a second or two (it may have signals blocked).
std::vector<quintptr> TakeStack(pthread_t AThread)
{
    const std::lock_guard lock(GSnapshotMutex);
    // Clears the frames of an earlier snapshot, so that a shorter stack does not run on into them.
    std::memset(GSnapshot, 0, sizeof GSnapshot);
    GSnapshotReady.store(false);
    if (pthread_kill(AThread, SnapshotSignal()) != 0)
        return {};
    // Counts only the sleeps, 400 of 5 ms, so the real wait is somewhat longer than two seconds.
    for (int waited = 0; !GSnapshotReady.load(std::memory_order_acquire); waited += 5) {
        if (waited >= 2000)
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<quintptr> frames;
    for (size_t i = 0; i < MaxFrames && GSnapshot[i]; ++i)
        frames.push_back(GSnapshot[i]);
    // Drops the frames of the signal handler itself, which lie before the interrupted code.
    return FramesFromInterruptedCode(frames, GSnapshotPc);
}

QString FreezeReportPath(const QString& AFolder)
{
    const QString base = QDir(AFolder).filePath(
        QStringLiteral("freeze-%1-%2").arg(QDateTime::currentSecsSinceEpoch()).arg(QCoreApplication::applicationPid()));
    QString path = base + QStringLiteral(".txt");
    // A second report within the same second gets "-2", the next one "-3".
    for (int n = 2; QFile::exists(path); ++n)
        path = base + QStringLiteral("-%1.txt").arg(n);
    return path;
}

} // namespace

// State shared by the two threads. Folder, Timeout, Watched and Receiver are set before the thread
// starts and only read while it runs. Mutex guards LastReport and Stopping; Answered is atomic
// because the posted task sets it without the lock.
struct TFreezeWatchdog::TState {
    QString Folder;
    std::chrono::milliseconds Timeout;
    pthread_t Watched;
    std::unique_ptr<QObject> Receiver; // in the watched thread: the posted tasks run there
    std::atomic<bool> Answered { true };
    mutable std::mutex Mutex;
    QString LastReport;
    bool Stopping = false;
    std::condition_variable StopChanged;
    std::thread Thread;

    void Run();
    void WriteReport();
};

void TFreezeWatchdog::TState::Run()
{
    using namespace std::chrono;
    // A twentieth of the timeout, within limits: 5000 ms polls every 250 ms, 100 ms every 10 and
    // 20000 ms every 500.
    const milliseconds poll = std::clamp(Timeout / 20, milliseconds(10), milliseconds(500));
    steady_clock::time_point postedAt;
    bool waiting = false;
    bool reported = false;
    for (;;) {
        {
            // This wait is both the pause between polls and the way to stop at once. The lock must
            // be gone before WriteReport, which takes the same mutex.
            std::unique_lock lock(Mutex);
            if (StopChanged.wait_for(lock, poll, [this] { return Stopping; }))
                return;
        }
        if (!waiting) {
            // Cleared before the task is posted; the other way round, a quick answer could be
            // wiped out and look like a freeze.
            Answered.store(false);
            QMetaObject::invokeMethod(
                Receiver.get(), [this] { Answered.store(true); }, Qt::QueuedConnection);
            postedAt = steady_clock::now();
            waiting = true;
        } else if (Answered.load()) {
            // The next poll asks again, and a later freeze may be reported anew. Until an answer
            // comes, no second task is posted and no second report written.
            waiting = false;
            reported = false;
        } else if (!reported && steady_clock::now() - postedAt >= Timeout) {
            WriteReport();
            reported = true;
        }
    }
}

void TFreezeWatchdog::TState::WriteReport()
{
    // Taken before anything else, to show the thread as close as possible to the moment the
    // timeout was noticed.
    const std::vector<quintptr> frames = TakeStack(Watched);
    QString text = QStringLiteral("Scrivelle freeze report\n");
    text += QStringLiteral("Time: %1\n").arg(LocalTimeText(QDateTime::currentDateTime()));
    text += QStringLiteral("Program: %1 (version %2)\n")
                .arg(QCoreApplication::applicationFilePath(), QCoreApplication::applicationVersion());
    text += QStringLiteral("The window thread did not answer for %1 ms; the program goes on running.\n")
                .arg(qint64(Timeout.count()));
    text += QStringLiteral("\nStack of the window thread:\n");
    text += frames.empty() ? QStringLiteral("(the thread did not record it)\n") : DescribeStack(frames);
    QDir().mkpath(Folder);
    const QString path = FreezeReportPath(Folder);
    QSaveFile file(path);
    QString error;
    // The steps run in this order and stop at the first failure, so a partly written file is not
    // committed. If opening or writing failed, error is still empty and the file's own message is
    // used.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !CommitSaveFile(file, error)) {
        qWarning("The window thread does not answer; no report could be written to %s: %s", qUtf8Printable(path),
            qUtf8Printable(error.isEmpty() ? file.errorString() : error));
        return;
    }
    qWarning("The window thread does not answer; a report was written to %s", qUtf8Printable(path));
    // Set only after the commit, so LastReport never names an unfinished file.
    const std::lock_guard lock(Mutex);
    LastReport = path;
}

TFreezeWatchdog::TFreezeWatchdog(const QString& AReportFolder, std::chrono::milliseconds ATimeout)
    : FState(std::make_shared<TState>())
{
    // Must come before the thread starts: without a handler, the signal's default action would end
    // the program.
    InstallSnapshotHandler();
    FState->Folder = AReportFolder;
    FState->Timeout = ATimeout;
    FState->Watched = pthread_self();
    FState->Receiver = std::make_unique<QObject>();
    // Started last, since Run reads the fields set above. The plain pointer stays valid because
    // the destructor joins the thread before the state goes.
    FState->Thread = std::thread([state = FState.get()] { state->Run(); });
}

TFreezeWatchdog::~TFreezeWatchdog()
{
    {
        // Changed under the lock, so the thread cannot miss the notification between testing
        // Stopping and going to sleep.
        const std::lock_guard lock(FState->Mutex);
        FState->Stopping = true;
    }
    FState->StopChanged.notify_all();
    // Waits for a report in progress. The receiver may go only afterwards, as Run posts to it.
    FState->Thread.join();
    // Tasks still posted die with their receiver, here in the watched thread.
    FState->Receiver.reset();
}

QString TFreezeWatchdog::LastReport() const
{
    // The copy is made under the lock, as the background thread may be setting a new path; it is
    // empty before the first report.
    const std::lock_guard lock(FState->Mutex);
    return FState->LastReport;
}
