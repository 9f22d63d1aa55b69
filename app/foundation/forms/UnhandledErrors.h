#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The user-interface edge: an exception that no code below handled ends here. It is
// shown in the error box and the program goes on, so that unsaved documents are not
// lost to a fault in one command. While that box is open, further ones are written to
// the log only: one failure that repeats (a paint, a timer) does not stack up boxes.
void ReportUnhandledException(std::exception_ptr AError);

// Runs AWork and reports what escapes it; false when something did.
bool RunGuarded(const std::function<void()>& AWork);

// The program's application object: every event is delivered under the guard.
class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int& argc, char** argv);
    bool notify(QObject* AReceiver, QEvent* AEvent) override;
};
