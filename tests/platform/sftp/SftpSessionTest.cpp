/*
 * Drives an SFTP session against a real SSH server started for these tests and running as the same
 * user. Since that server's files are also local ones, a test can change something through the
 * session and check it on the disk, or the other way round. The fixture prepares the login and a
 * host key handler; a test adjusts these fields, calls Connect and then works with remote paths
 * inside the temporary folder. Together the tests cover host key questions, error texts, listing,
 * transfers, saving over an existing file and independence from the user's SSH settings.
 */
#include "platform/sftp/SftpSession.h"
#include "tests/support/PrivateSshd.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include <sys/stat.h>

namespace {

// One server serves the whole suite, while each test gets a new folder and a new session, so
// stored host keys do not carry over from one test to the next. SetUp skips the test when the
// server could not be started. The handler reads FAccept when it is called, so a test can change
// the answer between two connects.
class Sftp : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FServer = new TPrivateSshd; }
    static void TearDownTestSuite()
    {
        delete FServer;
        FServer = nullptr;
    }
    void SetUp() override
    {
        if (!FServer->Available())
            GTEST_SKIP() << FServer->Reason().toStdString();
        ASSERT_TRUE(FLocal.isValid());
        FSession.HostName = "127.0.0.1";
        FSession.Port = FServer->Port();
        FSession.UserName = FServer->User();
        FSession.KeyFile = FServer->Path("client_key");
        // The login uses a key file, and the password serves as the passphrase that unlocks it.
        FSession.Password = TPrivateSshd::Passphrase;
        // The folder "ours" does not exist yet; it has to be created when the first key is stored.
        FSession.KnownHostsFile = FLocal.path() + "/ours/known_hosts";
        FSession.OnVerifyHostKey = [this](const THostKeyQuestion& AQuestion) {
            FQuestions << AQuestion.Fingerprint;
            return FAccept;
        };
    }
    // Remote names are bytes, not text, so the path is encoded the way local file names are.
    QByteArray Remote(const QString& AName) const { return QFile::encodeName(FLocal.path() + u'/' + AName); }
    bool Connect()
    {
        QString error;
        const bool ok = FSession.Connect(error);
        // Kept for the assertions that follow, also when it is empty after a success.
        FError = error;
        return ok;
    }

    static TPrivateSshd* FServer;
    QTemporaryDir FLocal; // the server runs as this user, so its files are ours too
    TSftpSession FSession;
    QStringList FQuestions;
    bool FAccept = true;
    QString FError;
};

TPrivateSshd* Sftp::FServer = nullptr;

QString HostKeyFingerprint(const QString& APublicKeyFile)
{
    QFile file(APublicKeyFile);
    file.open(QIODevice::ReadOnly);
    // A public key line holds the type, the Base64 key and a comment, separated by spaces; value()
    // gives an empty field instead of failing when one is absent.
    const QList<QByteArray> fields = file.readAll().split(' ');
    return TSftpSession::FingerprintOfBase64(fields.value(0), fields.value(1));
}

} // namespace

TEST_F(Sftp, UnknownHostKeyIsAskedStoredOnYesAndKnownAfterwards)
{
    FAccept = false;
    EXPECT_FALSE(Connect());
    // A refused key must leave no file behind.
    EXPECT_FALSE(QFileInfo::exists(FSession.KnownHostsFile));
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_EQ(FQuestions[0], HostKeyFingerprint(FServer->Path("host_key.pub")));
    EXPECT_TRUE(FQuestions[0].startsWith("SHA256:"));

    FAccept = true;
    ASSERT_TRUE(Connect()) << FError.toStdString();
    EXPECT_TRUE(QFileInfo::exists(FSession.KnownHostsFile));
    FSession.Disconnect();
    ASSERT_TRUE(Connect()) << FError.toStdString();
    // One question was refused and one accepted; the third connect adds none.
    EXPECT_EQ(FQuestions.size(), 2); // the stored key is not asked about again
}

// A changed key is asked about with both fingerprints: No refuses the connection and
// names both in the error; Yes replaces the stored key, which is then known.
TEST_F(Sftp, ChangedHostKeyIsAskedAboutWithBothFingerprints)
{
    // The file is written before any connect here, so its folder has to be made by hand.
    QDir().mkpath(FLocal.path() + "/ours");
    QFile other(FServer->Path("other_host_key.pub"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    const QList<QByteArray> fields = other.readAll().split(' ');
    QFile known(FSession.KnownHostsFile);
    ASSERT_TRUE(known.open(QIODevice::WriteOnly));
    known.write("# ours\n");
    // The line names two hosts for one key, and a port other than 22 is written as [host]:port.
    // Replacing the key for this server must therefore take one name off the line and keep the
    // other.
    known.write(
        "[127.0.0.1]:" + QByteArray::number(FServer->Port()) + ",elsewhere " + fields[0] + ' ' + fields[1] + '\n');
    known.close();
    const QString offered = HostKeyFingerprint(FServer->Path("host_key.pub"));
    const QString stored = HostKeyFingerprint(FServer->Path("other_host_key.pub"));
    QList<THostKeyQuestion> questions;
    // Replaces the fixture's handler to keep the whole question, including its status and the
    // stored fingerprints.
    FSession.OnVerifyHostKey = [&](const THostKeyQuestion& AQuestion) {
        questions << AQuestion;
        return FAccept;
    };

    FAccept = false;
    EXPECT_FALSE(Connect());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].Status, THostKeyQuestion::hkChanged);
    EXPECT_EQ(questions[0].Fingerprint, offered);
    EXPECT_EQ(questions[0].StoredFingerprints, QStringList({ stored }));
    EXPECT_TRUE(FError.contains(offered)) << FError.toStdString();
    EXPECT_TRUE(FError.contains(stored));
    EXPECT_TRUE(FError.contains(FSession.KnownHostsFile));

    FAccept = true;
    ASSERT_TRUE(Connect()) << FError.toStdString();
    FSession.Disconnect();
    ASSERT_TRUE(Connect()) << FError.toStdString();
    EXPECT_EQ(questions.size(), 2); // the new key is the stored one now
    ASSERT_TRUE(known.open(QIODevice::ReadOnly));
    const QByteArray text = known.readAll();
    // The comment line and "elsewhere" with its old key remain; just the name of this server has
    // left the line.
    EXPECT_TRUE(text.startsWith("# ours\nelsewhere " + fields[0] + ' ' + fields[1])) << text.toStdString();
}

TEST_F(Sftp, ConnectionFailuresSayWhatFailed)
{
    FSession.Password = "wrong";
    EXPECT_FALSE(Connect());
    EXPECT_TRUE(FError.contains("could not be read")) << FError.toStdString();

    FSession.Password = TPrivateSshd::Passphrase;
    // Picks 2 in the one case where the server itself has port 1.
    FSession.Port = FServer->Port() == 1 ? 2 : 1; // nothing listens there
    EXPECT_FALSE(Connect());
    EXPECT_TRUE(FError.startsWith("ssh_connect: Error")) << FError.toStdString();
}

TEST_F(Sftp, ListsTransfersAndChangesEntriesUnderTheirOwnNames)
{
    ASSERT_TRUE(Connect()) << FError.toStdString();
    const QString name = QString::fromUtf8("Grüße 漢字.txt");
    QBuffer content;
    content.setData("first\nsecond\n");
    content.open(QIODevice::ReadOnly);
    QString error;
    ASSERT_TRUE(FSession.Upload(Remote(name), content, {}, error)) << error.toStdString();
    ASSERT_TRUE(FSession.MakeDir(Remote("sub"), error)) << error.toStdString();

    QStringList names;
    ASSERT_TRUE(FSession.ListDir(
        QFile::encodeName(FLocal.path()),
        [&names](std::vector<TSftpEntry>&& ABatch) {
            for (const TSftpEntry& entry : ABatch)
                names << QString::fromUtf8(entry.Name) + (entry.IsFolder() ? "/" : "");
        },
        error, 1));
    // The server may list entries in any order.
    names.sort();
    EXPECT_EQ(names, QStringList({ name, "ours/", "sub/" }));

    // Times go out as UTC seconds, whatever zone the caller's time is in.
    const QDateTime stamp = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC).toTimeZone(QTimeZone("Asia/Tokyo"));
    // 05:06:07 UTC is 14:06:07 in Tokyo; sending the local clock time would put the file nine
    // hours off.
    ASSERT_TRUE(FSession.SetModifiedDate(Remote(name), stamp, error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(FLocal.path() + u'/' + name).lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());

    QBuffer downloaded;
    downloaded.open(QIODevice::WriteOnly);
    ASSERT_TRUE(FSession.Download(Remote(name), downloaded, {}, error));
    EXPECT_EQ(downloaded.data(), "first\nsecond\n");

    // The target is an existing folder: the move neither replaces it nor puts the file inside,
    // which takes the full name used below.
    EXPECT_FALSE(FSession.Move(Remote(name), Remote("sub"), error)); // never onto another entry
    EXPECT_TRUE(error.contains("already exists"));
    ASSERT_TRUE(FSession.Move(Remote(name), Remote("sub/moved.txt"), error)) << error.toStdString();
    // Refused while the folder still holds the moved file; it succeeds once that is deleted.
    EXPECT_FALSE(FSession.RemoveDir(Remote("sub"), error));
    ASSERT_TRUE(FSession.DeleteFile(Remote("sub/moved.txt"), error));
    ASSERT_TRUE(FSession.RemoveDir(Remote("sub"), error));
    EXPECT_TRUE(QDir(FLocal.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).contains("ours"));
}

// A big folder shows its first rows after one answer of the server; nothing is lost or
// given twice between the batches.
TEST_F(Sftp, FirstBatchIsSmallAndTheBatchesHoldEveryEntryOnce)
{
    ASSERT_TRUE(Connect()) << FError.toStdString();
    QDir(FLocal.path()).mkdir("many");
    // The temporary QFile creates an empty file and closes it at the end of the statement, so no
    // handles pile up.
    for (int i = 0; i < 250; ++i)
        QFile(FLocal.path() + QStringLiteral("/many/f%1").arg(i)).open(QIODevice::WriteOnly);
    std::vector<std::size_t> sizes;
    QSet<QByteArray> names;
    QString error;
    ASSERT_TRUE(FSession.ListDir(
        Remote("many"),
        [&](std::vector<TSftpEntry>&& ABatch) {
            sizes.push_back(ABatch.size());
            for (const TSftpEntry& entry : ABatch)
                names.insert(entry.Name);
        },
        error, 500))
        << error.toStdString();
    // The first batch stops at 100 although 500 is passed; the remaining 150 come together.
    EXPECT_EQ(sizes, std::vector<std::size_t>({ 100, 150 }));
    // The batches add up to 250 entries, so 250 different names leave no room for a duplicate.
    EXPECT_EQ(names.size(), 250);
}

TEST_F(Sftp, SaveBackKeepsTheModeAndAFailedSaveKeepsTheFile)
{
    ASSERT_TRUE(Connect()) << FError.toStdString();
    const QString local = FLocal.path() + "/script.sh";
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    // Has execute bits, which a newly created file would not get by itself, so the mode must be
    // carried over.
    chmod(QFile::encodeName(local).constData(), 0750);

    QBuffer content;
    content.setData("new text");
    content.open(QIODevice::ReadOnly);
    QString error;
    ASSERT_TRUE(FSession.SaveBack(Remote("script.sh"), content, {}, error)) << error.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new text");
    file.close();
    struct stat st;
    stat(QFile::encodeName(local).constData(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0750u);

    int calls = 0;
    // The callback returns true from its sixth call on, which breaks off the save; the earlier
    // text must then still be in place.
    EXPECT_FALSE(FSession.SaveBack(
        Remote("script.sh"), content, [&calls](qint64, qint64) { return ++calls > 5; }, error));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new text");
    // Hidden files are listed too, so a temporary file left by the broken save would show up here.
    EXPECT_EQ(QDir(FLocal.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "script.sh" }));
}

TEST_F(Sftp, TheUsersOwnSshFilesAreNeitherReadNorWritten)
{
    QTemporaryDir home;
    QDir().mkpath(home.path() + "/.ssh");
    QFile config(home.path() + "/.ssh/config");
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("Host *\n  Port 1\n  User nobody-here\n"); // would break the connection if read
    config.close();
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const bool connected = Connect();
    // HOME belongs to the whole process, so it is put back before the assertion, which would leave
    // the test at once on failure.
    qputenv("HOME", oldHome);
    ASSERT_TRUE(connected) << FError.toStdString();
    // The accepted host key went to KnownHostsFile, so no known_hosts appears beside the config.
    EXPECT_EQ(QDir(home.path() + "/.ssh").entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList({ "config" }));
}
