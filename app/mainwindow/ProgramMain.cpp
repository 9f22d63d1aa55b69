#include "app/mainwindow/ProgramMain.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/mainwindow/CommandLine.h"
#include "app/mainwindow/InstanceChannel.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/SessionSignals.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

void ReadAllowMultipleInstances()
{
    if (!AppParams.UseIni || AppParams.AllowMultipleInstances)
        return;
    try {
        QString path;
        GetDataFilename(dfIni, QString(), path);
        TIniFile ini(path);
        AppParams.AllowMultipleInstances
            = ini.ReadBool(QStringLiteral("Options"), QStringLiteral("AllowMultipleInstances"), false);
    } catch (const std::exception& AError) {
        qWarning("Settings not read: %s", AError.what());
    }
}

enum class TInstanceRole { First, HandedOver };

// Check-and-listen runs under a lock file, so two starts at once cannot both listen.
// A start that finds an instance but cannot hand over retries; when none answers in the
// end, it runs as the first instance itself (saying why) rather than drop its files.
TInstanceRole DecideRole(const QStringList& AArguments, std::unique_ptr<TInstanceServer>& AServer)
{
    const QString path = InstanceChannel::SocketPath();
    QLockFile lock(path + QStringLiteral(".lock"));
    const QStringList texts = HandOverTexts(AArguments, QDir::currentPath());
    QString error;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            QThread::msleep(200);
        if (!lock.tryLock(3000)) {
            error = QObject::tr("The instance lock \"%1\" is held too long.").arg(lock.fileName());
            continue;
        }
        if (InstanceRunning(path)) {
            lock.unlock();
            if (SendToRunningInstance(path, texts, error))
                return TInstanceRole::HandedOver;
            continue;
        }
        auto server = std::make_unique<TInstanceServer>();
        const bool listening = server->Listen(path, error);
        lock.unlock();
        if (listening) {
            AServer = std::move(server);
            return TInstanceRole::First;
        }
    }
    std::fprintf(
        stderr, "scrivelle: no running instance took the files (%s); starting a new one.\n", qUtf8Printable(error));
    return TInstanceRole::First;
}

} // namespace

int ProgramMain(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scrivelle"));
    QApplication::setApplicationVersion(QStringLiteral(SCRIVELLE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("scrivelle"));
    const QStringList arguments = QApplication::arguments().mid(1);
    InitUpperCaseTables();

    if (IsCommandListSwitch(arguments)) {
        std::fprintf(stderr, "scrivelle: the command list is not available in this build.\n");
        return 1;
    }
    ParseCommandLine(arguments);
    ReadAllowMultipleInstances();

    std::unique_ptr<TInstanceServer> server;
    if (!AppParams.AllowMultipleInstances && DecideRole(arguments, server) == TInstanceRole::HandedOver)
        return 0;

    auto form = std::make_unique<TMainForm>(arguments);
    if (server) {
        server->OnRestore = [&form] { form->RestoreInstance(); };
        server->OnText = [&form](const QString& AText) { form->HandleCopyDataParameter(AText); };
    }
    TSessionSignals sessionSignals;
    sessionSignals.OnSignal = [&form](int) {
        // Ended from outside (service stop, terminal closed): keep hot copies and the state.
        if (form->CloseForSessionEnd())
            QCoreApplication::quit();
    };
    form->show();
    // For start-up measurements: end as soon as the first idle round is reached.
    if (qEnvironmentVariableIsSet("SCRIVELLE_QUIT_WHEN_IDLE"))
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    const int result = QApplication::exec();
    if (server) {
        server->OnRestore = nullptr;
        server->OnText = nullptr;
    }
    form.reset();
    return result;
}
