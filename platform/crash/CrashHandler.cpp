#include "platform/crash/CrashHandler.h"
#include "platform/crash/SignalSafeText.h"

#include <QDir>
#include <QFileInfo>

#include <boost/stacktrace/safe_dump_to.hpp>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int FatalSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

// Everything the handler needs is prepared here, so that it allocates nothing.
char GFolder[2048];
char GProgram[2048];
char GVersion[64];
// A stack overflow leaves no stack to run the handler on.
alignas(16) char GAlternateStack[256 * 1024];
std::atomic<bool> GHandling { false };

void CopyText(char* ATarget, size_t ASize, const QByteArray& AText)
{
    const size_t length = std::min(ASize - 1, size_t(AText.size()));
    std::memcpy(ATarget, AText.constData(), length);
    ATarget[length] = 0;
}

// Appends the process's memory map, which the next start needs to find each frame's
// file and offset (its addresses are valid in this process only).
void CopyMemoryMap(int AFd)
{
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    char buffer[4096];
    for (ssize_t got; (got = read(maps, buffer, sizeof buffer)) > 0;)
        if (write(AFd, buffer, size_t(got)) != got)
            break;
    close(maps);
}

void WriteCrashFiles(int ASignal, const siginfo_t* AInfo, void* AContext)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    TSignalSafeText base;
    base.Add(GFolder).Add("/crash-").AddNumber(now.tv_sec).Add("-").AddNumber(getpid());

    // The stack first: the ".crash" file is the sign that a complete set is there.
    TSignalSafeText stackPath = base;
    stackPath.Add(".stack");
    boost::stacktrace::safe_dump_to(stackPath.Text());

    TSignalSafeText crashPath = base;
    crashPath.Add(".crash");
    const int fd = open(crashPath.Text(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    TSignalSafeText header;
    header.Add("signal ").AddNumber(ASignal).Add("\n");
    header.Add("code ").AddNumber(AInfo ? AInfo->si_code : 0).Add("\n");
    header.Add("address ").AddHex(AInfo ? quintptr(AInfo->si_addr) : 0).Add("\n");
    header.Add("pc ").AddHex(InterruptedProgramCounter(AContext)).Add("\n");
    header.Add("process ").AddNumber(getpid()).Add("\n");
    header.Add("thread ").AddNumber(long(syscall(SYS_gettid))).Add("\n");
    header.Add("time ").AddNumber(now.tv_sec).Add("\n");
    header.Add("program ").Add(GProgram).Add("\n");
    header.Add("version ").Add(GVersion).Add("\n");
    header.Add("maps\n");
    header.WriteTo(fd);
    CopyMemoryMap(fd);
    close(fd);
}

void OnFatalSignal(int ASignal, siginfo_t* AInfo, void* AContext)
{
    // A second fault while the first is written (another thread, or the writing itself)
    // only ends the program.
    if (!GHandling.exchange(true))
        WriteCrashFiles(ASignal, AInfo, AContext);
    // End as the signal would have (a core file where the system keeps them): with the
    // default action back, the signal is raised again; it stays pending while this
    // handler runs, and a fault recurs anyway when its instruction is retried.
    struct sigaction standard { };
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(ASignal, &standard, nullptr);
    raise(ASignal);
}

} // namespace

void InstallCrashHandler(const QString& AReportFolder, const QString& AProgramVersion)
{
    QDir().mkpath(AReportFolder);
    CopyText(GFolder, sizeof GFolder, QFile::encodeName(QFileInfo(AReportFolder).absoluteFilePath()));
    CopyText(GProgram, sizeof GProgram, QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()));
    CopyText(GVersion, sizeof GVersion, AProgramVersion.toUtf8());

    stack_t alternate {};
    alternate.ss_sp = GAlternateStack;
    alternate.ss_size = sizeof GAlternateStack;
    sigaltstack(&alternate, nullptr);

    struct sigaction action { };
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : FatalSignals)
        sigaction(signal, &action, nullptr);
}
