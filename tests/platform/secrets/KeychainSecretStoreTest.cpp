/*
 * Stores and reads a secret through a real secret service without touching the user's own keyring.
 * The second test starts this same executable again under dbus-run-session, filtered to the first
 * test, with an environment that points into a temporary folder. The first test then unlocks a
 * keyring daemon, does the round trip and stops the service. An environment variable tells the two
 * runs apart.
 */
#include "platform/secrets/KeychainSecretStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Set in the child's environment alone; each test skips itself in the run that belongs to the
// other.
const char* const ChildVariable = "SCRIVELLE_KEYCHAIN_SESSION";

} // namespace

// Runs inside a private D-Bus session (started by the test below) with a keyring
// daemon whose files live in the test's own folder.
TEST(KeychainSecretStore, InsidePrivateSession)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs only inside the private session";
    QProcess daemon;
    daemon.start(QStringLiteral("gnome-keyring-daemon"), { "--unlock", "--components=secrets" });
    ASSERT_TRUE(daemon.waitForStarted());
    daemon.write("test-password");
    // Closing the input marks the end of the password, which the daemon reads from there before
    // the started process exits.
    daemon.closeWriteChannel();
    ASSERT_TRUE(daemon.waitForFinished(30000));

    TKeychainSecretStore store(QStringLiteral("ScrivelleTest"));
    QString error;
    QByteArray value;
    EXPECT_EQ(store.Read(QStringLiteral("credential-key"), value, error), TSecretStore::srNotFound)
        << error.toStdString();
    // The nine bytes are the eight written here plus the literal's closing zero, so control bytes,
    // a byte that is not valid UTF-8 and a zero must all survive.
    const QByteArray secret("\x01\x02 key \xff", 9);
    ASSERT_EQ(store.Write(QStringLiteral("credential-key"), secret, error), TSecretStore::srOk) << error.toStdString();
    ASSERT_EQ(store.Read(QStringLiteral("credential-key"), value, error), TSecretStore::srOk) << error.toStdString();
    EXPECT_EQ(value, secret);

    // The bus started the secret service for this session; it would outlive the session.
    const auto pid = QDBusConnection::sessionBus().interface()->servicePid(QStringLiteral("org.freedesktop.secrets"));
    // kill treats 0 and negative numbers as process groups, and 1 is the init process, so just an
    // ordinary process id is signalled.
    if (pid.isValid() && pid.value() > 1)
        ::kill(pid_t(pid.value()), SIGTERM);
}

TEST(KeychainSecretStore, RoundTripThroughTheSecretService)
{
    if (!qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP();
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    QTemporaryDir dir;
    const QString runtime = dir.path() + QStringLiteral("/run");
    QDir().mkpath(runtime);
    // The XDG rules ask for a runtime folder that its owner alone can access.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Without this the child would inherit the address of the user's own session bus.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    QProcess session;
    session.setProcessEnvironment(environment);
    session.setProcessChannelMode(QProcess::MergedChannels);
    session.start(QStringLiteral("dbus-run-session"),
        { QStringLiteral("--"), QCoreApplication::applicationFilePath(),
            QStringLiteral("--gtest_filter=KeychainSecretStore.InsidePrivateSession") });
    ASSERT_TRUE(session.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(session.readAll());
    EXPECT_EQ(session.exitCode(), 0) << output.toStdString();
    // A skipped test also exits with 0, but is not counted as passed; this line proves that the
    // inner test really ran.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/data/keyrings")))
        << "the keyring stays in the test folder";
}
