/*
 * Catches exceptions at the event-delivery boundary and turns them into a log line and an error
 * box. The application object passes each event through RunGuarded, which hands whatever escapes
 * to the reporter.
 */
#include "app/foundation/forms/UnhandledErrors.h"

#include "app/foundation/forms/Messages.h"
#include "platform/runtime/Exception.h"

#include <QtGlobal>

namespace {

// Rethrowing is the way to inspect an exception_ptr: the catch clauses then pick the text by type.
// AError must not be null.
QString MessageOf(std::exception_ptr AError)
{
    try {
        std::rethrow_exception(AError);
    } catch (const Exception& AException) {
        return AException.Message();
    } catch (const std::exception& AException) {
        return QString::fromUtf8(AException.what());
    } catch (...) {
        return QObject::tr("An unknown error occurred.");
    }
}

} // namespace

void ReportUnhandledException(std::exception_ptr AError)
{
    static bool showing = false;
    const QString message = MessageOf(AError);
    // Logged before the check below, so errors arriving while a box is open still leave a trace.
    qWarning("Unhandled error: %s", qUtf8Printable(message));
    if (showing)
        return;
    showing = true;
    try {
        ShowErrorMessage(message);
    } catch (...) {
        // The box itself failed: the log line above is all the user can get.
    }
    showing = false;
}

bool RunGuarded(const std::function<void()>& AWork)
{
    try {
        AWork();
        return true;
    } catch (...) {
        ReportUnhandledException(std::current_exception());
        return false;
    }
}

TGuardedApplication::TGuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TGuardedApplication::notify(QObject* AReceiver, QEvent* AEvent)
{
    // Stays false when a handler throws, so the event counts as not handled.
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(AReceiver, AEvent); });
    return handled;
}
