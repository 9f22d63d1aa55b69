/*
 * Drives the SFTP tree view against a private SSH server on this machine, from the host key
 * question through listing, transfer, renaming and deletion. The suite shares one server, while
 * each test has its own served folder and its own configuration folder, so accepted host keys do
 * not carry over. Tests prepare files through the local file system, act through the tree, and
 * then check its rows or read the files back locally. Listings arrive through the event loop, so a
 * test waits until the tree is no longer listing before it checks the result. The shared prompts
 * are answered by the fixture and reset after each test.
 */
#include "app/foundation/text/ControlUtils.h"
#include "app/search/directory/DirectoryPrompts.h"
#include "app/search/directory/SFTPTreeView.h"
#include "platform/sftp/SftpSession.h"
#include "tests/support/PrivateSshd.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool WaitUntil(const std::function<bool()>& ADone)
{
    QElapsedTimer clock;
    clock.start();
    // Gives up after ten seconds. As the condition is asked again after the loop, success in the
    // very last pass still counts.
    while (!ADone() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ADone();
}

// A file that cannot be opened reads as empty text, so a missing file shows up as a difference
// from the non-empty text a test expects.
QString Read(const QString& APath)
{
    QFile file(APath);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Replaces any earlier content, and empty text leaves an empty file. The file is closed, and its
// data written out, when the function returns.
void Write(const QString& APath, const QByteArray& AText)
{
    QFile file(APath);
    file.open(QIODevice::WriteOnly);
    file.write(AText);
}

class SFTPTree : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the pointer is static because each test runs
    // in a new fixture object.
    static void SetUpTestSuite() { FServer = new TPrivateSshd; }
    static void TearDownTestSuite()
    {
        delete FServer;
        FServer = nullptr;
    }
    void SetUp() override
    {
        // Skipping here also skips the test body, and the reason the server gives is shown in the
        // test output.
        if (!FServer->Available())
            GTEST_SKIP() << FServer->Reason().toStdString();
        ASSERT_TRUE(FFiles.isValid() && FConfig.isValid());
        // Kept before it is replaced, so that TearDown can put it back.
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path())); // our known-hosts file goes here
        // Records caption and text joined by a bar, then answers yes, so by default an unknown
        // host key is accepted.
        DirectoryPrompts().AskQuestion = [this](const QString& ACaption, const QString& AText) {
            FQuestions << ACaption + u'|' + AText;
            return true;
        };
        DirectoryPrompts().AskYesOrNo = [](const QString&) { return true; };
        DirectoryPrompts().ShowError = [this](const QString& AText) { FErrors << AText; };
        QDir().mkpath(Root() + "sub");
        // The name has a letter outside ASCII and a blank, so every test that uses it also checks
        // that names survive the trip to the server and back.
        Write(Root() + QString::fromUtf8("Übung 2.txt"), "remote text\n");
        Write(Root() + "sub/inner.txt", "");
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", FOldConfig);
        // The callbacks capture this fixture object, which is destroyed after the test, so they
        // have to be removed first.
        ResetDirectoryPrompts();
    }
    QString Root() const { return FFiles.path() + u'/'; }
    // Connects with the client key and its passphrase and returns once the top level has arrived.
    // The result is known only after the listing has ended, so waiting comes before the check, and
    // a failure prints the errors collected so far.
    void Open(TMySFTPTreeView& ATree)
    {
        ATree.OpenPath("127.0.0.1", FServer->Port(), Root(), FServer->User(), TPrivateSshd::Passphrase, false,
            FServer->Path("client_key"), false);
        ASSERT_TRUE(WaitUntil([&ATree] { return !ATree.IsListing(); }));
        ASSERT_TRUE(ATree.ConnectedOk()) << FErrors.join(u'\n').toStdString();
    }
    QStringList Names(const TMySFTPTreeView& ATree, const QModelIndex& AParent = {})
    {
        QStringList names;
        for (int row = 0; row < ATree.Model()->rowCount(AParent); ++row)
            names << ATree.Model()->index(row, 0, AParent).data().toString();
        return names;
    }

    static TPrivateSshd* FServer;
    QTemporaryDir FFiles;
    QTemporaryDir FConfig;
    QByteArray FOldConfig;
    QStringList FQuestions, FErrors;
};

// A static member that is not inline needs this one definition outside the class.
TPrivateSshd* SFTPTree::FServer = nullptr;

} // namespace

TEST_F(SFTPTree, ConnectsAfterTheHostKeyQuestionAndListsFoldersFirst)
{
    TMySFTPTreeView tree;
    Open(tree);
    // The configuration folder is new, so no key is stored yet and the first connection must ask
    // exactly once.
    ASSERT_EQ(FQuestions.size(), 1);
    // Only the start is compared, because the rest of the fingerprint depends on the server's key.
    EXPECT_TRUE(FQuestions[0].startsWith(QStringLiteral(
        "Server Verification|Please confirm the SSH host key fingerprint for 127.0.0.1, port %1:\nSHA256:")
                                             .arg(FServer->Port())));
    EXPECT_EQ(Names(tree), QStringList({ "sub", QString::fromUtf8("Übung 2.txt") }));

    const QModelIndex sub = tree.Model()->index(0, 0);
    tree.setCurrentIndex(sub);
    EXPECT_EQ(tree.SelectedPath(), Root() + "sub/");
    EXPECT_TRUE(tree.IsSelectedDirectory());
    tree.expand(sub);
    // Waits for the expected row as well as for the end of listing, so the test does not depend on
    // how soon after expand the tree reports that it is busy.
    ASSERT_TRUE(WaitUntil([&] { return !tree.IsListing() && Names(tree, sub) == QStringList({ "inner.txt" }); }));
    tree.setCurrentIndex(tree.Model()->index(0, 0, sub));
    EXPECT_EQ(tree.SelectedPath(), Root() + "sub/");
    // This tree gives the bare file name, so a full path is SelectedPath followed by the name.
    EXPECT_EQ(tree.SelectedFile(), "inner.txt");

    // A second view reads the key stored by the first, since both use the same configuration
    // folder.
    TMySFTPTreeView again; // the accepted key is not asked about again
    Open(again);
    EXPECT_EQ(FQuestions.size(), 1);
}

// A level of many batches ends folders first in natural order, each icon that of its
// kind; listing a level again while it still arrives shows each entry once.
TEST_F(SFTPTree, ALevelListedAgainWhileItArrivesShowsEachEntryOnceInOrder)
{
    QStringList expected;
    for (int i = 1; i <= 12; ++i) {
        ASSERT_TRUE(QDir().mkpath(Root() + QStringLiteral("big/d%1").arg(i)));
        expected << QStringLiteral("d%1").arg(i);
    }
    for (int i = 1; i <= 1200; ++i)
        expected << QStringLiteral("f%1.txt").arg(i);
    // Written from f1200.txt down to f1.txt, against the expected order.
    for (int i = 1200; i >= 1; --i)
        Write(Root() + QStringLiteral("big/f%1.txt").arg(i), "");

    TMySFTPTreeView tree;
    Open(tree);
    tree.ListFolder({}); // the top level twice more, back to back
    tree.ListFolder({});
    ASSERT_TRUE(WaitUntil([&tree] { return !tree.IsListing(); }));
    ASSERT_EQ(Names(tree), QStringList({ "big", "sub", QString::fromUtf8("Übung 2.txt") }));

    const QModelIndex big = tree.Model()->index(0, 0);
    tree.expand(big); // lists it
    // Expanding has already started a listing of this folder, so the second request overlaps it.
    // Rows of both must not end up side by side.
    tree.ListFolder(big);
    ASSERT_TRUE(WaitUntil([&tree] { return !tree.IsListing(); }));
    EXPECT_EQ(Names(tree, big), expected);

    // QIcon has no comparison of its own, so icons are compared by the pixels they draw at 16 by
    // 16.
    const auto image = [](const QVariant& AIcon) { return AIcon.value<QIcon>().pixmap(16, 16).toImage(); };
    EXPECT_EQ(image(tree.Model()->index(0, 0, big).data(Qt::DecorationRole)),
        QFileIconProvider().icon(QFileIconProvider::Folder).pixmap(16, 16).toImage());
    // The twelve folders take rows 0 to 11, so row 12 is the first file, f1.txt.
    EXPECT_EQ(image(tree.Model()->index(12, 0, big).data(Qt::DecorationRole)), image(FileIcon(GetIconIndex("f1.txt"))));
}

// What the user did to rows of a level that still arrives (the current row, the
// selection, a folder opened) stays with those rows once the level is sorted, and
// listing the sorted level again holds each entry once, in order.
TEST_F(SFTPTree, ALevelSortedAtTheEndKeepsItsCurrentSelectedAndOpenRows)
{
    // The 300 folders and 3000 files make a level large enough to be used while part of it is
    // still on its way.
    QStringList expected;
    for (int i = 1; i <= 300; ++i) {
        ASSERT_TRUE(QDir().mkpath(Root() + QStringLiteral("big/d%1").arg(i)));
        Write(Root() + QStringLiteral("big/d%1/inner.txt").arg(i), "");
        expected << QStringLiteral("d%1").arg(i);
    }
    for (int i = 1; i <= 3000; ++i)
        expected << QStringLiteral("f%1.txt").arg(i);
    for (int i = 3000; i >= 1; --i)
        Write(Root() + QStringLiteral("big/f%1.txt").arg(i), "");

    // The two rounds differ only in whether a folder is opened while the level arrives.
    for (const bool openAFolder : { false, true }) {
        SCOPED_TRACE(openAFolder ? "a folder opened" : "no folder opened");
        TMySFTPTreeView tree;
        tree.resize(300, 400);
        Open(tree);
        const QModelIndex big = tree.Model()->index(0, 0);
        tree.expand(big);
        // Ends at the first rows instead of the finished level, so the steps below act on rows
        // that have yet to be sorted.
        ASSERT_TRUE(WaitUntil([&] { return tree.Model()->rowCount(big) > 0; }));
        // The first row that arrived becomes the current one; the first folder among the
        // rows that arrived is opened.
        const QString current = tree.Model()->index(0, 0, big).data().toString();
        tree.setCurrentIndex(tree.Model()->index(0, 0, big));
        QString opened;
        // Stops at the first folder found. If only files have arrived so far, opened stays empty
        // and the folder checks further down are left out.
        for (int row = 0; openAFolder && row < tree.Model()->rowCount(big) && opened.isEmpty(); ++row)
            if (const QModelIndex index = tree.Model()->index(row, 0, big); index.data().toString().startsWith(u'd')) {
                opened = index.data().toString();
                tree.expand(index);
            }
        ASSERT_TRUE(WaitUntil([&tree] { return !tree.IsListing(); }));
        EXPECT_EQ(Names(tree, big), expected);
        // Compared by name because the row may have moved: were f3000.txt the first to arrive, it
        // would go from row 0 to row 3299, after 300 folders and 2999 files.
        EXPECT_EQ(tree.currentIndex().data().toString(), current);
        EXPECT_TRUE(tree.selectionModel()->isSelected(tree.currentIndex()));
        // Exactly one row may be selected, so sorting must not leave a second selection where the
        // row used to be.
        EXPECT_EQ(tree.selectionModel()->selectedIndexes().size(), 1);
        if (!opened.isEmpty()) {
            // The position in the expected list is the sorted row, for example 0 for d1 and 299
            // for d300. The folder must be found there still open, with its own child.
            const QModelIndex folder = tree.Model()->index(int(expected.indexOf(opened)), 0, big);
            EXPECT_TRUE(tree.isExpanded(folder)) << opened.toStdString();
            EXPECT_EQ(Names(tree, folder), QStringList({ "inner.txt" }));
        }

        tree.ListFolder(big);
        ASSERT_TRUE(WaitUntil([&tree] { return !tree.IsListing(); }));
        EXPECT_EQ(Names(tree, big), expected);
    }
}

TEST_F(SFTPTree, OpensSavesBackRenamesAndDeletesUnderTheListedName)
{
    TMySFTPTreeView tree;
    Open(tree);
    const QString name = QString::fromUtf8("Übung 2.txt");
    // Row 0 is the folder sub, so the only file is in row 1.
    tree.setCurrentIndex(tree.Model()->index(1, 0));
    QString error;
    std::unique_ptr<QIODevice> stream = tree.DownloadSelectedFileToStream(error);
    ASSERT_TRUE(stream) << error.toStdString();
    // Rewound before reading, so the check does not rely on where the download left the position.
    stream->seek(0);
    EXPECT_EQ(stream->readAll(), "remote text\n");

    QBuffer edited;
    edited.setData("edited\n");
    edited.open(QIODevice::ReadOnly);
    // A time in whole seconds, so it compares equal even where file times carry no fractions.
    const QDateTime stamp(QDate(2022, 1, 2), QTime(3, 4, 5));
    ASSERT_TRUE(tree.UploadFromStream(tree.SelectedPath() + name, stamp, edited, error)) << error.toStdString();
    EXPECT_EQ(Read(Root() + name), "edited\n");
    EXPECT_EQ(QFileInfo(Root() + name).lastModified(), stamp);

    ASSERT_TRUE(tree.DownloadToFile(Root() + name, FConfig.path() + "/copy.txt", error)) << error.toStdString();
    EXPECT_EQ(Read(FConfig.path() + "/copy.txt"), "edited\n");

    const QModelIndex file = tree.Model()->index(1, 0);
    // The name sub is taken by the folder, so the rename must fail and report an error.
    EXPECT_FALSE(tree.RenameNode(file, "sub")); // never over another entry
    EXPECT_FALSE(FErrors.isEmpty());
    // A name that leads out of the folder is refused, and the file stays where it was.
    EXPECT_FALSE(tree.RenameNode(file, "../escape.txt"));
    EXPECT_TRUE(QFileInfo::exists(Root() + name));
    ASSERT_TRUE(tree.RenameNode(file, QString::fromUtf8("Größe.txt")));
    EXPECT_TRUE(QFileInfo::exists(Root() + QString::fromUtf8("Größe.txt")));

    // The same index serves after the rename, since the file is still the only entry below the
    // folder.
    tree.setCurrentIndex(file);
    ASSERT_TRUE(tree.DeleteSelectedNode(error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Root() + QString::fromUtf8("Größe.txt")));
    EXPECT_EQ(Names(tree), QStringList({ "sub" }));
    tree.setCurrentIndex(tree.Model()->index(0, 0));
    // The folder still holds inner.txt, and the server removes only empty folders, so the error
    // text names the failed sftp_rmdir call.
    EXPECT_FALSE(tree.DeleteSelectedNode(error)); // a folder with content stays, and says why
    EXPECT_TRUE(error.startsWith("sftp_rmdir: Error")) << error.toStdString();
}

// A server whose key differs from the stored one: the box shows both fingerprints, and
// its No leaves the tree empty with the refusal reported.
TEST_F(SFTPTree, AChangedHostKeyIsAskedAboutWithBothFingerprints)
{
    // Has to be worked out inside the test, because the location follows the configuration folder
    // that SetUp put in place.
    const QString knownHosts
        = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/ssh/known_hosts");
    QDir().mkpath(QFileInfo(knownHosts).absolutePath());
    QFile other(FServer->Path("other_host_key.pub"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    // A public key file holds the key type, the key in base64 and a comment, separated by blanks;
    // the first two are what a known-hosts line needs.
    const QList<QByteArray> fields = other.readAll().split(' ');
    // Host and port are written in the bracketed form that known-hosts files use for a port other
    // than the standard one. The line must be there before the first connection.
    Write(knownHosts, "[127.0.0.1]:" + QByteArray::number(FServer->Port()) + ' ' + fields[0] + ' ' + fields[1] + '\n');
    bool accept = false;
    // Replaces the fixture's answer for this test. It refers to the local accept flag, so changing
    // the flag later changes the next answer.
    DirectoryPrompts().AskQuestion = [&](const QString& ACaption, const QString& AText) {
        FQuestions << ACaption + u'|' + AText;
        return accept;
    };
    // Computed from the stored key itself, so the box can be checked for the exact old
    // fingerprint.
    const QString stored = TSftpSession::FingerprintOfBase64(fields[0], fields[1]);

    TMySFTPTreeView refused;
    refused.OnError = [this](const QString& AText) { FErrors << AText; };
    refused.OpenPath("127.0.0.1", FServer->Port(), Root(), FServer->User(), TPrivateSshd::Passphrase, false,
        FServer->Path("client_key"), false);
    ASSERT_TRUE(WaitUntil([&refused] { return !refused.IsListing(); }));
    EXPECT_FALSE(refused.ConnectedOk());
    // One question and one error are expected: the refusal ends the attempt without asking again.
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_TRUE(FQuestions[0].startsWith("Server Verification|WARNING:")) << FQuestions[0].toStdString();
    EXPECT_TRUE(FQuestions[0].contains("Stored: " + stored));
    EXPECT_TRUE(FQuestions[0].contains("Offered: SHA256:"));
    ASSERT_EQ(FErrors.size(), 1);
    EXPECT_TRUE(FErrors[0].contains(stored)) << FErrors[0].toStdString();

    accept = true;
    TMySFTPTreeView accepted;
    Open(accepted);
    // Two in all: the refusal stored nothing, so the second tree is asked about the same change
    // once more, and this time the connection goes through.
    EXPECT_EQ(FQuestions.size(), 2);
    EXPECT_EQ(Names(accepted), QStringList({ "sub", QString::fromUtf8("Übung 2.txt") }));
}

TEST_F(SFTPTree, AClosedPortReportsTheError)
{
    TMySFTPTreeView tree;
    tree.OnError = [this](const QString& AText) { FErrors << AText; };
    // Port 1 is expected to have no listener, so the attempt fails while connecting, before the
    // host key or the passphrase matters.
    tree.OpenPath("127.0.0.1", 1, Root(), FServer->User(), "x", false, QString(), false);
    ASSERT_TRUE(WaitUntil([&tree] { return !tree.IsListing(); }));
    EXPECT_FALSE(tree.ConnectedOk());
    ASSERT_EQ(FErrors.size(), 1);
    // Only the start is fixed, since the text after it comes from the failed connection.
    EXPECT_TRUE(FErrors[0].startsWith("ssh_connect: Error")) << FErrors[0].toStdString();
}
