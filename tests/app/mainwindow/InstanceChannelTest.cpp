/*
 * Tests the local socket through which a second start hands its arguments to the running instance.
 * The fixture's server runs in the test process and notes what it receives, in order. The sender
 * is this same executable started again, with the socket path and arguments passed in environment
 * variables. Since the server answers from the event loop, each wait has to keep processing
 * events. Other tests write raw bytes to the socket, leave a dead socket file behind or put a
 * silent server in place to see how a start copes.
 */
#include "app/mainwindow/InstanceChannel.h"
#include "app/mainwindow/CommandLine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The second process: this test executable again, running only the sender below.
const char* ChildPathVariable = "SCRIVELLE_TEST_INSTANCE_PATH";
// Holds the arguments joined by line breaks, so an argument in these tests must not contain one or
// be empty.
const char* ChildArgumentsVariable = "SCRIVELLE_TEST_INSTANCE_ARGUMENTS";

// Processes events while it waits, because the server and the sockets under test live in this
// thread; a plain sleep would keep them from answering. Answers false when the time is up.
template <typename Predicate> bool WaitUntil(Predicate APredicate, int AMilliseconds = 5000)
{
    QDeadlineTimer deadline(AMilliseconds);
    while (!APredicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class InstanceChannelTest : public testing::Test {
protected:
    // Only sets the path and the callbacks. Listening is left to each test, as some need the path
    // free or already occupied.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.filePath(QStringLiteral("instance"));
        Server.OnRestore = [this] { Received.append(QStringLiteral("restore")); };
        Server.OnText = [this](const QString& AText) { Received.append(AText); };
    }

    void Listen()
    {
        QString error;
        ASSERT_TRUE(Server.Listen(Path, error)) << error.toStdString();
    }

    // Starts a second process that hands AArguments over from AWorkingDir.
    void StartSecond(QProcess& AChild, const QStringList& AArguments, const QString& AWorkingDir)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildPathVariable), Path);
        environment.insert(QString::fromLatin1(ChildArgumentsVariable), AArguments.join(u'\n'));
        AChild.setProcessEnvironment(environment);
        AChild.setWorkingDirectory(AWorkingDir);
        // The sender is a disabled test so that a normal run leaves it out. Both switches are
        // needed: one permits disabled tests, the other picks only this one.
        AChild.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=InstanceChannelChild.DISABLED_Send") });
    }
    // The same, waiting for its end; answers its exit code.
    int RunSecondStart(const QStringList& AArguments, const QString& AWorkingDir)
    {
        QProcess child;
        StartSecond(child, AArguments, AWorkingDir);
        // Blocking in waitForFinished would stop the event loop, and the child would wait for an
        // answer that this process could not give.
        EXPECT_TRUE(WaitUntil([&] { return child.state() == QProcess::NotRunning; }, 20000));
        return child.exitCode();
    }

    // Writes raw bytes as a client would and waits until the server drops or keeps it.
    bool DroppedAfter(const QByteArray& ABytes)
    {
        QLocalSocket socket;
        socket.connectToServer(Path);
        EXPECT_TRUE(WaitUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }));
        socket.write(ABytes);
        socket.flush();
        // True when the server closes the connection within a second, false when it keeps it open.
        return WaitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 1000);
    }

    // Declared before the server, so the server is destroyed first and its folder still exists at
    // that moment.
    QTemporaryDir Dir;
    QString Path;
    TInstanceServer Server;
    QStringList Received;
};

} // namespace

// Not a test of its own: the body of the second process of the tests below.
TEST(InstanceChannelChild, DISABLED_Send)
{
    const QString path = qEnvironmentVariable(ChildPathVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the second process of InstanceChannelTest";
    const QStringList arguments = qEnvironmentVariable(ChildArgumentsVariable).split(u'\n', Qt::SkipEmptyParts);
    QString error;
    // The names are resolved in the child's own current folder, which StartSecond sets. This is
    // what makes "a.txt" absolute on the sending side.
    if (!SendToRunningInstance(path, HandOverTexts(arguments, QDir::currentPath()), error)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        // Leaves the process at once with a code of its own, so the parent can tell a failed
        // handover (3) from an ordinary test failure, for which gtest returns 1.
        std::exit(3);
    }
    std::exit(0);
}

TEST_F(InstanceChannelTest, SecondProcessHandsOverInOrderWithAbsoluteNames)
{
    Listen();
    QDir(Dir.path()).mkpath(QStringLiteral("work"));
    // The child reports its folder with symbolic links resolved, so the expected names need the
    // canonical path when the temporary folder lies behind a link.
    const QString work = QDir(Dir.path()).canonicalPath() + QStringLiteral("/work");
    const int code
        = RunSecondStart({ QStringLiteral("-rcf"), QStringLiteral("cmds.txt"), QStringLiteral("a.txt"),
                             QStringLiteral("-rc"), QStringLiteral("FileNew"), QStringLiteral("/abs/ü b.txt") },
            work);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Received,
        QStringList({ QStringLiteral("restore"), u'~' + work + QStringLiteral("/cmds.txt"),
            work + QStringLiteral("/a.txt"), QStringLiteral(":FileNew"), QStringLiteral("/abs/ü b.txt") }));
}

// The running instance shows an error for a handed-over file (it does not exist) and the
// user takes a while to close it: the second start has its answer meanwhile and ends.
TEST_F(InstanceChannelTest, AnErrorBoxOfTheRunningInstanceDoesNotHoldUpTheSecondStart)
{
    Listen();
    QProcess child;
    bool boxShown = false;
    // Replaces the fixture's callback, so the text has to be noted here as well.
    Server.OnText = [&](const QString& AText) {
        Received.append(AText);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("File not found."));
        QTimer closeWhenDone;
        QObject::connect(&closeWhenDone, &QTimer::timeout, &box, [&] {
            boxShown = true;
            // The box closes only after the child has ended. If the answer to the child waited for
            // this callback to return, the two would hold each other up until the sender gave up.
            if (child.state() == QProcess::NotRunning)
                box.accept();
        });
        // Checks every 20 ms. The timer fires inside the event loop of box.exec(), which also goes
        // on serving the socket.
        closeWhenDone.start(20);
        box.exec();
    };
    StartSecond(child, { QStringLiteral("/missing.txt"), QStringLiteral("/second.txt") }, Dir.path());
    ASSERT_TRUE(WaitUntil([&] { return child.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    // The restore request and two texts make three entries. The second text may be handled only
    // after the child has ended, so this needs a wait of its own.
    EXPECT_TRUE(WaitUntil([&] { return Received.size() == 3; }));
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(Received,
        QStringList({ QStringLiteral("restore"), QStringLiteral("/missing.txt"), QStringLiteral("/second.txt") }));
}

TEST_F(InstanceChannelTest, NoInstanceMeansTheSenderFails)
{
    QString error;
    EXPECT_FALSE(InstanceRunning(Path));
    EXPECT_FALSE(SendToRunningInstance(Path, { QStringLiteral("/a") }, error, 500));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(InstanceChannelTest, StaleSocketIsTakenOverButARunningInstanceIsNot)
{
    // What a crashed run leaves behind: a socket file nobody listens on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Uses the system calls directly because a QLocalServer removes its socket file when it
    // closes, and the test needs the file to stay.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(Path);
    // The path must be shorter than the field, so that the zero-filled address still ends in a
    // zero byte after the copy.
    ASSERT_LT(size_t(native.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, native.constData(), native.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    // Closing the descriptor leaves the file in place, which is the state this test needs.
    ASSERT_TRUE(QFile::exists(Path));

    Listen();
    TInstanceServer second;
    QString error;
    EXPECT_FALSE(second.Listen(Path, error));
    // The failed attempt of the second server must not have taken the path away: the first one
    // still receives the text.
    EXPECT_EQ(RunSecondStart({ QStringLiteral("/x.txt") }, Dir.path()), 0);
    EXPECT_EQ(Received, QStringList({ QStringLiteral("restore"), QStringLiteral("/x.txt") }));
}

TEST_F(InstanceChannelTest, BadFramesDropOnlyTheirConnection)
{
    Listen();
    QByteArray oversize(4, '\0');
    // One more than the largest length allowed. Only the four length bytes are sent, so the server
    // has to refuse the frame before its content arrives.
    qToBigEndian<quint32>(InstanceChannel::MaxFrameLength + 1, oversize.data());
    QByteArray empty(4, '\0');
    QByteArray unknownKind = InstanceChannel::Frame('X', QStringLiteral("/y"));
    struct Case {
        const char* Name;
        QByteArray Bytes;
    };
    for (const Case& c :
        { Case { "oversize", oversize }, Case { "empty", empty }, Case { "unknown kind", unknownKind } })
        EXPECT_TRUE(DroppedAfter(c.Bytes)) << c.Name;

    // A torn frame: half of it, then the sender goes away. Nothing of it is acted on.
    {
        QLocalSocket torn;
        torn.connectToServer(Path);
        ASSERT_TRUE(WaitUntil([&] { return torn.state() == QLocalSocket::ConnectedState; }));
        // Eight bytes cannot be the whole frame, as the text alone has nine characters.
        torn.write(InstanceChannel::Frame(InstanceChannel::KindText, QStringLiteral("/torn.txt")).left(8));
        torn.flush();
        // A condition that never holds makes this a pause of 100 ms during which the server can
        // read the half frame.
        WaitUntil([] { return false; }, 100);
    }
    // The socket was closed at the end of the block; this gives the server time to notice.
    WaitUntil([] { return false; }, 100);
    EXPECT_TRUE(Received.isEmpty());

    // The server still serves the next start.
    EXPECT_EQ(RunSecondStart({ QStringLiteral("/z.txt") }, Dir.path()), 0);
    EXPECT_EQ(Received, QStringList({ QStringLiteral("restore"), QStringLiteral("/z.txt") }));
}

TEST_F(InstanceChannelTest, AStartThatReachesNoWorkingInstanceRunsAsFirstAndSaysWhy)
{
    std::unique_ptr<TInstanceServer> server;
    QString error;
    EXPECT_EQ(DecideInstanceRole(Path, { QStringLiteral("/a") }, server, error), TInstanceRole::First);
    ASSERT_TRUE(server);
    EXPECT_TRUE(InstanceRunning(Path));

    // An instance that accepts but never answers (hung): the texts are not dropped silently.
    QLocalServer hung;
    // Frees the path, so that the silent server below can listen on it.
    server.reset();
    ASSERT_TRUE(hung.listen(Path));
    std::unique_ptr<TInstanceServer> second;
    error.clear();
    // The path is taken but nobody answers within 100 ms. The start then runs as first without a
    // server of its own, and the error text tells why.
    EXPECT_EQ(DecideInstanceRole(Path, { QStringLiteral("/a") }, second, error, 100), TInstanceRole::First);
    EXPECT_FALSE(second);
    EXPECT_FALSE(error.isEmpty());
}
