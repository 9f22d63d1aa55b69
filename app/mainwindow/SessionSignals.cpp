/*
 * Turns SIGTERM and SIGHUP into a call in the event loop, carried over a socket pair that the
 * whole process shares, so only one such object may exist at a time. The constructor opens the
 * pair before it installs the handler, and the destructor takes both down in the opposite order.
 */
#include "app/mainwindow/SessionSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int SignalPipe[2] = { -1, -1 };

void HandleSignal(int ASignal)
{
    const char number = char(ASignal);
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[0], &number, 1);
}
} // namespace

TSessionSignals::TSessionSignals(QObject* AParent)
    : QObject(AParent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalPipe) != 0) {
        qWarning("No self-pipe for the session signals; SIGTERM and SIGHUP end the program at once.");
        return;
    }
    FNotifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] {
        // One byte is taken per activation; if a second signal is waiting, the notifier fires
        // again for it.
        char number = 0;
        if (::read(SignalPipe[1], &number, 1) == 1 && OnSignal)
            OnSignal(number);
    });
    struct sigaction action { };
    action.sa_handler = HandleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

TSessionSignals::~TSessionSignals()
{
    if (SignalPipe[0] < 0)
        return;
    // The default actions come back before the descriptors close, so the handler cannot write to a
    // closed one.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    ::close(SignalPipe[0]);
    ::close(SignalPipe[1]);
    SignalPipe[0] = SignalPipe[1] = -1;
}
