#include "app/mainwindow/ProgramMain.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/SettingsFileRepair.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/forms/UnhandledErrors.h"
#include "app/foundation/images/OwnImages.h"
#include "app/mainwindow/CommandLine.h"
#include "app/mainwindow/CrashReportNotice.h"
#include "app/mainwindow/InstanceChannel.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/MainFormSkin.h"
#include "app/mainwindow/RunCommands.h"
#include "app/mainwindow/SessionSignals.h"
#include "platform/crash/CrashHandler.h"
#include "platform/crash/CrashReport.h"
#include "platform/crash/FreezeWatchdog.h"
#include "platform/runtime/HeapTuning.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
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

// Before anything writes the settings: a damaged file is kept as it was and the user
// told, instead of being silently replaced by defaults at the next write.
void CheckMainSettingsFile()
{
    if (!AppParams.UseIni)
        return;
    try {
        QString path;
        GetDataFilename(dfIni, QString(), path);
        const TSettingsFileCheck check = CheckSettingsFile(path);
        if (!check.Damaged)
            return;
        if (check.CopyName.isEmpty())
            AppParams.UseIni = false;
        ShowErrorMessage(check.Message);
    } catch (const std::exception& AError) {
        qWarning("Settings file not checked: %s", AError.what());
    }
}

// Custom scaling has to be in place before the application object exists: Qt reads
// QT_SCALE_FACTOR once, when it starts. A factor the user set in the environment wins.
void ApplyCustomScaling(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    try {
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        QCoreApplication::setApplicationName(QStringLiteral("Scrivelle"));
        // Without an application object the program's own path comes from the system.
        SetApplicationFilename(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
        ParseCommandLine(arguments);
        QString path;
        if (AppParams.UseIni)
            GetDataFilename(dfIni, QString(), path);
        SetApplicationFilename(QString());
        const QString factor = path.isEmpty() ? QString() : ReadScaleFactor(path);
        if (!factor.isEmpty())
            qputenv("QT_SCALE_FACTOR", factor.toLatin1());
    } catch (const std::exception& AError) {
        SetApplicationFilename(QString());
        std::fprintf(stderr, "scrivelle: custom scaling not read: %s\n", AError.what());
    }
}

} // namespace

int ProgramMain(int argc, char** argv)
{
    KeepLargeBlocksInHeap();
    // The command list needs no window system: it is printed before anything starts.
    if (argc > 1 && IsCommandListSwitch({ QString::fromLocal8Bit(argv[1]) })) {
        ShowCommandList();
        return 0;
    }
    ApplyCustomScaling(argc, argv);
    TGuardedApplication application(argc, argv);
    // Errors and notices of the settings store, the formatters and the tools are shown from
    // the start; the main window takes them over once it is built.
    InstallMessageBoxReporters();
    QApplication::setApplicationName(QStringLiteral("Scrivelle"));
    QApplication::setApplicationVersion(QStringLiteral(SCRIVELLE_VERSION));
    const QString crashReports = DefaultCrashReportFolder();
    InstallCrashHandler(crashReports, QStringLiteral(SCRIVELLE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("scrivelle"));
    // The desktop entry names no icon of its own: the window, its title bar item and the
    // tray take the program's drawn one.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(DrawProgramImage(64))));
    const QStringList arguments = QApplication::arguments().mid(1);
    InitUpperCaseTables();

    ParseCommandLine(arguments);
    CheckMainSettingsFile();
    ReadAllowMultipleInstances();

    std::unique_ptr<TInstanceServer> server;
    if (!AppParams.AllowMultipleInstances) {
        QString why;
        if (DecideInstanceRole(
                InstanceChannel::SocketPath(), HandOverTexts(arguments, QDir::currentPath()), server, why)
            == TInstanceRole::HandedOver)
            return 0;
        if (!server)
            std::fprintf(stderr, "scrivelle: no running instance took the files (%s); starting a new one.\n",
                qUtf8Printable(why));
    }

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
    // The first instance runs its own "-rc"/"-rcf" too, once its window shows.
    for (const QString& text : HandOverTexts(arguments, QDir::currentPath()))
        if (text.startsWith(u':') || text.startsWith(u'~'))
            form->HandleCopyDataParameter(text);
    form->show();
    // Once the window shows: the notice of an earlier crash is a box over it.
    QTimer::singleShot(0, form.get(), [crashReports] { AnnounceCrashReports(crashReports); });
    // Watches the event loop only while it runs: after it, nothing answers by design.
    auto freezeWatchdog = std::make_unique<TFreezeWatchdog>(crashReports);
    // For start-up measurements: end as soon as the first idle round is reached.
    if (qEnvironmentVariableIsSet("SCRIVELLE_QUIT_WHEN_IDLE"))
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    const int result = QApplication::exec();
    freezeWatchdog.reset();
    if (server) {
        server->OnRestore = nullptr;
        server->OnText = nullptr;
    }
    form.reset();
    return result;
}
