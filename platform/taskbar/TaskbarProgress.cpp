/*
 * Publishes a progress value for the program's launcher entry as a signal on the D-Bus session
 * bus. Show, SetProgress and Hide all go through Send, which emits what Message builds if the bus
 * is connected. FLastProgress remembers the last fraction to suppress repeats; Hide sets it to -1,
 * so the next SetProgress sends even 0.
 */
#include "platform/taskbar/TaskbarProgress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

TTaskbarProgress::TTaskbarProgress(const QString& ADesktopId)
    : FAppUri(QStringLiteral("application://") + ADesktopId)
{
}

QDBusMessage TTaskbarProgress::Message(bool AVisible, double AProgress) const
{
    QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/com/canonical/unity/launcherentry/scrivelle"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress-visible"), AVisible);
    properties.insert(QStringLiteral("progress"), AProgress);
    message << FAppUri << properties;
    return message;
}

void TTaskbarProgress::Send(bool AVisible, double AProgress)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.send(Message(AVisible, AProgress));
}

void TTaskbarProgress::Show()
{
    FLastProgress = 0;
    Send(true, 0);
}

void TTaskbarProgress::SetProgress(int AValue, int AMaximum)
{
    // A maximum of zero or less gives 0, and the fraction is clamped: 3 of 8 is 0.375, 9 of 8 is
    // 1.
    const double progress = AMaximum > 0 ? qBound(0.0, double(AValue) / AMaximum, 1.0) : 0.0;
    // Whole percents are enough for a dock; fewer signals keep the bus quiet.
    if (int(progress * 100) == int(FLastProgress * 100))
        return;
    FLastProgress = progress;
    Send(true, progress);
}

void TTaskbarProgress::Hide()
{
    FLastProgress = -1;
    Send(false, 0);
}
