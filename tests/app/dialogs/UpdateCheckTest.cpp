/*
 * Runs the update check from end to end against a local HTTPS server: reading the version page,
 * asking the user, choosing a package, downloading it and comparing its SHA-256 digest. The
 * fixture stores that server's address in the settings, and hooks stand in for the questions,
 * messages and the save dialog. A test fills FBodies, installs its answers with Answer, calls
 * CheckForUpdates and then compares FRecorded, the saved file and the server's request list. The
 * hooks, the SSL configuration and the download window are shared by the whole process, so
 * TearDown has to put them back.
 */
#include "app/dialogs/UpdateCheck.h"
#include "app/dialogs/ConfirmDownloadDialog.h"
#include "app/dialogs/DownloadURLDialog.h"
#include "app/foundation/ErrorReport.h"
#include "app/foundation/IniFile.h"
#include "tests/app/dialogs/DialogsTestSupport.h"
#include "tests/support/TestHttpsServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSslConfiguration>

#include <algorithm>

namespace {

// The server's files by path; a path without one gets 404 and "/slow" sends part of its
// body and then waits.
TTestHttpAnswer UpdateServerAnswer(const QHash<QByteArray, QByteArray>& ABodies, const QByteArray& APath)
{
    // The promised length is a thousand times the 1000 bytes sent, so the transfer cannot complete
    // and is still running when DownloadWindow closes the window.
    if (APath == "/slow")
        return { "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n" + QByteArray(1000, 's'), 0, false, true };
    // Presence of the path decides, not its value: a page published with an empty body is still
    // answered with 200.
    if (!ABodies.contains(APath))
        return { TestHttpResponse(404, "Not Found", QByteArray()) };
    return { TestHttpResponse(200, "OK", ABodies.value(APath)) };
}

// What the hooks saw during a run, in the order of the calls. Assigning {} empties the lists and
// sets Choices to 0, which has to be done before a second check in the same test.
struct TRecorded {
    QStringList Questions;
    QStringList Information;
    // Filled by two routes, the ShowError hook and the error procedure set in SetUp, so a size of
    // 1 means one report over both.
    QStringList Errors;
    QStringList Shown;
    // Counts the package prompts, which tells a cancelled prompt (1) from one that never came up
    // (0).
    int Choices = 0;
};

class UpdateCheck : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        ASSERT_TRUE(FServer.Start()) << "openssl could not make a test certificate, or no port";
        // The lambda reads FBodies at the time of each request, so pages inserted after SetUp, or
        // between two checks of one test, are served without a restart.
        FServer.Respond
            = [this](const TTestHttpRequest& ARequest) { return UpdateServerAnswer(FBodies, ARequest.Path); };
        // Lets update requests accept the server's test certificate; LatestVersionRequest takes
        // this away again to see the same request fail.
        const QSslConfiguration trusting = FServer.Trusting();
        SetUpdateSslConfiguration(&trusting);
        QString settings;
        GetDataFilename(dfIni, QString(), settings);
        TIniFile ini(settings);
        // Stored with a trailing slash, while LatestVersionRequest expects UpdateServerAddress()
        // to return the address without it.
        ini.WriteString(QStringLiteral("Update"), QStringLiteral("Server"), Address() + u'/');
        ini.UpdateFile();
        SetReportErrorProc([this](const QString& AMessage, QWidget*) { FRecorded.Errors.append(AMessage); });
        // Accepts the suggested name inside a temporary folder, which is why the tests can work
        // out the full path of a saved file.
        TDownloadURLDialog::SaveFileNameProvider()
            = [this](const QString& ADefault, const QString&, int) { return FDownloads.filePath(ADefault); };
    }
    void TearDown() override
    {
        // The hooks and the save-name provider hold a pointer to this fixture, so they must be
        // gone before it is destroyed, or a later test would call into a dead object.
        UpdateCheckHooks() = {};
        TDownloadURLDialog::SaveFileNameProvider() = {};
        SetUpdateSslConfiguration(nullptr);
        SetReportErrorProc(nullptr);
        // The window stays open after a finished download until someone closes it, so it has to be
        // deleted by hand.
        delete DownloadURLDialog();
        DialogsFixture::TearDown();
    }

    // The user answers every question with AYes and picks AChoice as the package.
    void Answer(bool AYes, int AChoice)
    {
        UpdateCheckHooks().AskYesOrNo = [this, AYes](const QString& AText) {
            FRecorded.Questions.append(AText);
            return AYes;
        };
        // AChoice uses the codes that TConfirmDownloadDialog::ClassShowModal returns, for instance
        // 12 for the EXE installer, 4 for MSI and 2 for Cancel.
        UpdateCheckHooks().ChoosePackage = [this, AChoice] {
            ++FRecorded.Choices;
            return AChoice;
        };
        // The hooks return at once, so CheckForUpdates runs through without a window waiting for a
        // click.
        UpdateCheckHooks().ShowFile = [this](const QString& AName) { FRecorded.Shown.append(AName); };
        UpdateCheckHooks().ShowInformation = [this](const QString& AText) { FRecorded.Information.append(AText); };
        UpdateCheckHooks().ShowError = [this](const QString& AText) { FRecorded.Errors.append(AText); };
    }
    void Publish(const QByteArray& APath, const QByteArray& ABody, bool AWithDigest, bool ARightDigest = true)
    {
        FBodies.insert(APath, ABody);
        if (AWithDigest) {
            // A wrong digest is the hash of the body with one more byte, so it is well formed and
            // fails only in the comparison.
            const QByteArray digest
                = QCryptographicHash::hash(ARightDigest ? ABody : ABody + "x", QCryptographicHash::Sha256).toHex();
            // Hex digest, two blanks, file name and a line feed, as sha256sum prints it. mid(11)
            // cuts off "/downloads/", so "/downloads/Scrivelle32.zip" leaves "Scrivelle32.zip".
            FBodies.insert(APath + ".sha256", digest + "  " + APath.mid(11) + "\n");
        }
    }

    QString Address() const { return FServer.Url(""); }
    // Searches the requests since the server started. The tests do not empty that list, so a false
    // result covers the whole test up to this point.
    bool Requested(const QByteArray& APath) const
    {
        return std::any_of(FServer.Requests.begin(), FServer.Requests.end(),
            [&](const TTestHttpRequest& ARequest) { return ARequest.Path == APath; });
    }

    QHash<QByteArray, QByteArray> FBodies;
    TTestHttpsServer FServer;
    QTemporaryDir FDownloads;
    TRecorded FRecorded;
};

} // namespace

TEST(UpdateCheckNames, RepliesAndPackages)
{
    // White space around the number is accepted, but a leading dot, a suffix, markup or inner
    // blanks spoil the whole reply, so that an error page does not pass for a version.
    const struct {
        const char* Reply;
        bool Counts;
    } replies[] = { { "35.0.1", true }, { " 35.0.1\r\n\r\n", true }, { "36", true }, { "", false }, { "  ", false },
        { ".1", false }, { "35.0.1-beta", false }, { "<html>35.0.1</html>", false }, { "35 0 1", false } };
    for (const auto& r : replies)
        EXPECT_EQ(IsVersionReply(QString::fromLatin1(r.Reply)), r.Counts) << r.Reply;

    // Results 2 and 1 stand for no package and give an empty extension, in which case no file name
    // is built. The blank in "Scri velle" shows that the name is joined before "32" and the
    // extension are added.
    const struct {
        int Result;
        const char* Name;
    } packages[] = { { 12, "Scrivelle32.exe" }, { 4, "Scrivelle32.msi" }, { 3, "Scrivelle32.zip" },
        { 5, "Scrivelle32.7z" }, { 2, "" }, { 1, "" } };
    for (const auto& p : packages) {
        const QString extension = PackageExtension(p.Result);
        EXPECT_EQ(extension.isEmpty() ? QString() : PackageFilename(QStringLiteral("Scri velle"), extension),
            QLatin1String(p.Name))
            << p.Result;
    }
}

TEST_F(UpdateCheck, LatestVersionRequest)
{
    FBodies.insert("/v", "35.0.1\r\n");
    // More than the 65536 bytes that are kept: the reply is cut at that size, not refused.
    FBodies.insert("/big", QByteArray(70000, '7'));
    EXPECT_EQ(UpdateServerAddress(), Address());
    EXPECT_EQ(GetLatestVersion(Address() + QStringLiteral("/v")), QStringLiteral("35.0.1\r\n"));
    EXPECT_EQ(GetLatestVersion(Address() + QStringLiteral("/big")).size(), 65536);
    // Failure shows as an empty string whatever the cause, here a 404 and below an address that
    // does not answer and a certificate that is not accepted.
    EXPECT_TRUE(GetLatestVersion(Address() + QStringLiteral("/missing")).isEmpty());
    EXPECT_TRUE(GetLatestVersion(QStringLiteral("http://127.0.0.1:1/v")).isEmpty());
    SetUpdateSslConfiguration(nullptr); // a certificate nobody vouches for
    EXPECT_TRUE(GetLatestVersion(Address() + QStringLiteral("/v")).isEmpty());
}

TEST_F(UpdateCheck, RepliesThatOfferNothing)
{
    // The running version is 35.0.0 in each row. A manual check ends with the same message for an
    // equal, older, unreadable or missing version, and a silent one says nothing.
    const struct {
        const char* Name;
        QByteArray Reply; // empty: no version page at all
        bool Manual;
    } cases[] = {
        { "equal, manual", "35.0.0", true },
        { "equal, silent", "35.0.0", false },
        { "older, manual", "34.9", true },
        { "junk, manual", "<html>36.0</html>", true },
        { "oversized junk, manual", QByteArray(70000, 'x'), true },
        { "no page, manual", {}, true },
        { "no page, silent", {}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both resets are needed: the "no page" rows insert nothing and would otherwise be
        // answered with the junk of the row before.
        FRecorded = {};
        FBodies.clear();
        if (!c.Reply.isEmpty())
            FBodies.insert("/newversioncheck.php", c.Reply);
        // Yes and a valid package are ready, so a check that went on by mistake would leave a
        // question in the list.
        Answer(true, 12);
        CheckForUpdates(QStringLiteral("Scrivelle"), QStringLiteral("35.0.0"), c.Manual);
        EXPECT_TRUE(FRecorded.Questions.isEmpty());
        EXPECT_EQ(FRecorded.Information,
            c.Manual ? QStringList { QStringLiteral("You are using the latest version.") } : QStringList());
        EXPECT_TRUE(FRecorded.Errors.isEmpty()) << FRecorded.Errors.join(u'\n').toStdString();
    }
}

TEST_F(UpdateCheck, NewerVersionVerifiedAndShownNeverOpened)
{
    const QByteArray package(300 * 1024, 'z');
    // Publish tells whether the package is on the server, the next two fields what its .sha256
    // page looks like. The zip and 7z rows need a matching digest to be shown, the msi row is
    // shown without one.
    const struct {
        const char* Name;
        int Choice;
        const char* Path;
        bool Publish;
        bool WithDigest;
        bool RightDigest;
        bool Shown;
    } cases[] = {
        { "zip, good digest", 3, "/downloads/Scrivelle32.zip", true, true, true, true },
        { "7z, bad digest", 5, "/downloads/Scrivelle32.7z", true, true, false, false },
        { "zip, no digest", 3, "/downloads/Scrivelle32.zip", true, false, false, false },
        { "msi, no digest needed", 4, "/downloads/Scrivelle32.msi", true, false, false, true },
        { "failed transfer", 12, "/downloads/Scrivelle32.exe", false, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FRecorded = {};
        FBodies.clear();
        // The line ends must not reach the question, which is compared below with a bare 35.0.1.
        FBodies.insert("/newversioncheck.php", "35.0.1\r\n\r\n");
        if (c.Publish)
            Publish(c.Path, package, c.WithDigest, c.RightDigest);
        Answer(true, c.Choice);
        CheckForUpdates(QStringLiteral("Scrivelle"), QStringLiteral("35.0.0"), false);
        // Stops the test when nothing was asked, because the next check indexes the list.
        ASSERT_GE(FRecorded.Questions.size(), 1);
        EXPECT_EQ(FRecorded.Questions[0],
            QStringLiteral("A new version 35.0.1 of Scrivelle is available.\n\nWould you like to download it from the "
                           "Internet?"));
        const QString file = FDownloads.filePath(QString::fromLatin1(c.Path).mid(11));
        EXPECT_EQ(FRecorded.Shown, c.Shown ? QStringList { file } : QStringList());
        if (c.Shown) {
            // value(1) gives an empty string if there was no second question, so the comparison
            // fails instead of reading past the end.
            EXPECT_EQ(FRecorded.Questions.value(1), QStringLiteral("Install the new software version?"));
        }
        if (c.Publish) {
            EXPECT_TRUE(QFile::exists(file)); // a package that fails stays where it was saved
            EXPECT_EQ(FRecorded.Errors.isEmpty(), c.Shown);
            if (!c.Shown) {
                // One report, naming the file, since the package is still on disk and the user has
                // to know which one is meant.
                ASSERT_EQ(FRecorded.Errors.size(), 1);
                EXPECT_TRUE(FRecorded.Errors[0].contains(file));
            }
        } else {
            EXPECT_FALSE(QFile::exists(file));
            EXPECT_EQ(FRecorded.Errors.size(), 1); // the transfer's own report
            EXPECT_EQ(FRecorded.Questions.size(), 1);
        }
        // The next row needs a new window, without the text and progress of this download.
        delete DownloadURLDialog();
    }
}

TEST_F(UpdateCheck, NoAndCancelStopEarly)
{
    FBodies.insert("/newversioncheck.php", "40");
    Answer(false, 3);
    CheckForUpdates(QStringLiteral("Scrivelle"), QStringLiteral("35.0.0"), true);
    EXPECT_EQ(FRecorded.Questions.size(), 1);
    EXPECT_EQ(FRecorded.Choices, 0);

    FRecorded = {};
    Answer(true, 2); // the package choice cancelled
    CheckForUpdates(QStringLiteral("Scrivelle"), QStringLiteral("35.0.0"), true);
    EXPECT_EQ(FRecorded.Choices, 1);
    EXPECT_FALSE(Requested("/downloads/Scrivelle32.zip"));

    FRecorded = {};
    Answer(true, 3);
    TDownloadURLDialog::SaveFileNameProvider() = [](const QString&, const QString&, int) { return QString(); };
    // Published with a matching digest, so only the cancelled save dialog can be what stops the
    // check.
    Publish("/downloads/Scrivelle32.zip", "zip", true);
    CheckForUpdates(QStringLiteral("Scrivelle"), QStringLiteral("35.0.0"), true);
    EXPECT_EQ(FRecorded.Questions.size(), 1); // no question after a cancelled save dialog
    EXPECT_FALSE(Requested("/downloads/Scrivelle32.zip"));
}

TEST_F(UpdateCheck, DownloadWindow)
{
    Publish("/downloads/Scrivelle32.msi", QByteArray(200 * 1024, 'm'), false);
    int filterIndex = 0;
    // Called from inside Open, which is the only moment when the filter text and the preset index
    // can be seen. Qt separates filters by ";;", so four parts mean four filters.
    TDownloadURLDialog::SaveFileNameProvider() = [&](const QString& ADefault, const QString& AFilter, int AIndex) {
        filterIndex = AIndex;
        EXPECT_EQ(AFilter.split(QStringLiteral(";;")).size(), 4);
        return FDownloads.filePath(ADefault);
    };
    TDownloadURLDialog* dialog = DownloadURLDialog();
    // Open returns when the transfer is over, with the saved path or, after a cancel, an empty
    // string. The window can therefore be examined straight afterwards.
    const QString file
        = dialog->Open(QStringLiteral("Scrivelle32.msi"), Address() + QStringLiteral("/downloads/Scrivelle32.msi"));
    EXPECT_EQ(file, FDownloads.filePath(QStringLiteral("Scrivelle32.msi")));
    EXPECT_EQ(filterIndex, 4);
    EXPECT_EQ(dialog->ProgressBar()->value(), 100);
    EXPECT_EQ(dialog->LabelInformation()->text(), QStringLiteral("Done."));
    EXPECT_EQ(dialog->ButtonStatus()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog->isVisible()); // until the user closes it
    QPointer<TDownloadURLDialog> watch(dialog);
    dialog->ButtonStatus()->click();
    // Closing only posts the deletion. No event loop runs here, so it is delivered by hand before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());

    // Cancel during the transfer: nothing kept, no "Done.".
    dialog = DownloadURLDialog();
    // The timer is set before Open because Open blocks; it fires in the event loop that runs
    // during the transfer. With the dialog as context it would be dropped if the window went
    // first.
    QTimer::singleShot(300, dialog, [dialog] {
        EXPECT_TRUE(dialog->Transferring());
        dialog->close(); // as closing the window: the form waits for the transfer
        EXPECT_TRUE(dialog->isVisible());
    });
    EXPECT_TRUE(dialog->Open(QStringLiteral("slow.zip"), Address() + QStringLiteral("/slow")).isEmpty());
    EXPECT_FALSE(QFile::exists(FDownloads.filePath(QStringLiteral("slow.zip"))));
    EXPECT_NE(dialog->LabelInformation()->text(), QStringLiteral("Done."));
}

TEST_F(UpdateCheck, PackageChoiceIsRemembered)
{
    // The click is queued beforehand, since ClassShowModal does not return until the dialog is
    // closed. AnswerLater is used the same way below.
    ClickLater(QStringLiteral("ButtonOK"));
    EXPECT_EQ(TConfirmDownloadDialog::ClassShowModal(nullptr), 12); // EXE the first time
    AnswerLater([](QWidget* ADialog) {
        auto* dialog = qobject_cast<TConfirmDownloadDialog*>(ADialog);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->RadioButtonEXEInstaller()->text(), QStringLiteral(" EXE Installer"));
        EXPECT_EQ(dialog->RadioButton7ZipPackage()->text(), QStringLiteral(" 7-Zip package"));
        dialog->RadioButtonMSIInstaller()->setChecked(true);
        dialog->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    EXPECT_EQ(TConfirmDownloadDialog::ClassShowModal(nullptr), 4);
    // A new dialog starts with the MSI choice confirmed in the previous one.
    AnswerLater([](QWidget* ADialog) {
        auto* dialog = qobject_cast<TConfirmDownloadDialog*>(ADialog);
        EXPECT_TRUE(dialog->RadioButtonMSIInstaller()->isChecked());
        dialog->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
    });
    // Cancel gives 2, for which PackageExtension has no extension, so CheckForUpdates has nothing
    // to download.
    EXPECT_EQ(TConfirmDownloadDialog::ClassShowModal(nullptr), 2);
}
