#pragma once

#include <QString>

class QDBusMessage;

// Progress on the program's taskbar or dock entry, sent as the launcher-entry D-Bus signal
// that docks and task managers listen to. Without a session bus nothing is sent.
// User-interface thread.
class TTaskbarProgress {
public:
    // ADesktopId: the program's desktop file name ("scrivelle.desktop").
    explicit TTaskbarProgress(const QString& ADesktopId = QStringLiteral("scrivelle.desktop"));

    void Show(); // progress visible at 0
    void SetProgress(int AValue, int AMaximum); // shown as AValue / AMaximum
    void Hide();

    // The signal that Show, SetProgress or Hide would send, for tests.
    QDBusMessage Message(bool AVisible, double AProgress) const;

private:
    void Send(bool AVisible, double AProgress);

    QString FAppUri;
    double FLastProgress = -1;
};
