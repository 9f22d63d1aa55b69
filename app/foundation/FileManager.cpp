// File-manager services of FileUtils.h: the freedesktop FileManager1 interface over the
// session bus, arguments passed as D-Bus values (never through a shell).
#include "app/foundation/FileUtils.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// Calls AMethod with the file's URL; false when no file manager answers.
bool CallFileManager(const char* AMethod, const QString& AFilename)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1")).value())
        return false;
    QDBusInterface manager(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"), bus);
    if (!manager.isValid())
        return false;
    manager.setTimeout(5000); // a hung file manager must not freeze the editor for long
    const QStringList uris { QUrl::fromLocalFile(QFileInfo(AFilename).absoluteFilePath()).toString() };
    const QDBusMessage reply = manager.call(QLatin1String(AMethod), uris, QString());
    return reply.type() != QDBusMessage::ErrorMessage;
}

void OpenContainingFolder(const QString& AFilename)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(AFilename).absolutePath()));
}

} // namespace

void ShowFileProperties(const QString& AFilename)
{
    if (AFilename.isEmpty())
        return;
    if (!CallFileManager("ShowItemProperties", AFilename))
        OpenContainingFolder(AFilename);
}

void OpenExplorerAndSelectFile(const QString& AFilename)
{
    if (AFilename.isEmpty())
        return;
    if (!CallFileManager("ShowItems", AFilename))
        OpenContainingFolder(AFilename);
}
