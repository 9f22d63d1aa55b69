/*
 * Drives the file search window: it lists the files below a folder in the background, filters them
 * by the text typed, opens one on a double click and remembers its size and place. Open starts a
 * listing whose reports arrive through the event loop, so a test has to process events before it
 * looks at the list. Several tests use the shared window that SearchForFilesForm creates on demand
 * and returns again while it lives. The fixture saves the global parameters and keeps the settings
 * in a temporary folder.
 */
#include "app/search/SearchForFilesForm.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/FormTranslation.h"
#include "app/foundation/IniFile.h"
#include "platform/encoding/Encoding.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// ASSERT needs a function without a result; when it fails, it leaves this helper and the test goes
// on.
void Touch(const QString& APath)
{
    QDir().mkpath(QFileInfo(APath).path());
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Lets the worker's reports arrive until the listing is over.
bool WaitForListing(TSearchForFilesForm& AForm)
{
    // Bounded, so a listing that never ends makes the caller's ASSERT fail instead of blocking the
    // test run.
    for (int i = 0; i < 20000 && AForm.IsListing(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return !AForm.IsListing();
}

// Reads the first column through the model of the view, so the names come in the order shown and
// with the filter applied.
QStringList Shown(const TSearchForFilesForm& AForm)
{
    QStringList names;
    const QAbstractItemModel* model = AForm.VirtualDrawTreeSearch()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    return names;
}

// Every test keeps its settings and language files in a folder of its own.
class SearchForFilesFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSaved = AppParams;
        AppParams.UseIni = true;
        AppParams.IniPath = FDir.path();
    }
    // The parameters are global, and a later test would otherwise write to a folder that is
    // already gone.
    void TearDown() override { AppParams = FSaved; }

    QTemporaryDir FDir;
    TAppParams FSaved;
};

} // namespace

TEST_F(SearchForFilesFormTest, ListsSortsFiltersAndOpens)
{
    QTemporaryDir dir;
    Touch(dir.filePath("b.TXT"));
    Touch(dir.filePath("sub/a.txt"));
    Touch(dir.filePath("sub/C.cpp"));
    Touch(dir.filePath("other/a.txt"));
    TSearchForFilesForm form;
    form.Open(dir.path());
    // The filter cannot be edited while files are still arriving; it opens up when the listing is
    // over.
    EXPECT_TRUE(form.EditSearchFor()->isReadOnly());
    ASSERT_TRUE(WaitForListing(form));
    EXPECT_FALSE(form.EditSearchFor()->isReadOnly());
    // Sorted by name without regard to case or folder, so "C.cpp" comes after "b.TXT" and equal
    // names from two folders stand together.
    EXPECT_EQ(Shown(form), (QStringList { "a.txt", "a.txt", "b.TXT", "C.cpp" }));
    // The time taken varies from run to run, so the check stops before it.
    EXPECT_TRUE(form.StatusText().startsWith(QLatin1String("4 file(s) have been found in ")))
        << form.StatusText().toStdString();
    EXPECT_TRUE(form.windowTitle().endsWith(QLatin1String(" - ") + dir.path()));

    form.EditSearchFor()->setText(QStringLiteral("TXT"));
    EXPECT_EQ(Shown(form), (QStringList { "a.txt", "a.txt", "b.TXT" }));
    EXPECT_TRUE(form.ClearAction()->isVisible());
    form.EditSearchFor()->setText(QStringLiteral(" "));
    EXPECT_FALSE(form.ClearAction()->isVisible()); // blanks alone: no clear button
    // A blank is still a filter, and none of the four names contains one.
    EXPECT_TRUE(Shown(form).isEmpty());
    form.ClearAction()->trigger();
    EXPECT_EQ(Shown(form).size(), 4);

    QString opened;
    form.OnOpenFile = [&](const QString& AFilename) { opened = AFilename; };
    // Row 3 is the last of the four files, "C.cpp". The signal is emitted directly, so no mouse
    // position is involved, and the handler has to join folder and name to a full path.
    const QModelIndex last = form.VirtualDrawTreeSearch()->model()->index(3, 0);
    emit form.VirtualDrawTreeSearch()->doubleClicked(last);
    EXPECT_EQ(opened, dir.filePath("sub/C.cpp"));
}

TEST_F(SearchForFilesFormTest, SecondOpenStartsAFreshListAndMissingRootsListNothing)
{
    QTemporaryDir first, second;
    Touch(first.filePath("one.txt"));
    Touch(second.filePath("two.txt"));
    TSearchForFilesForm form;
    form.Open(first.path());
    form.Open(second.path()); // while the first may still run
    ASSERT_TRUE(WaitForListing(form));
    // Reports of the first listing that arrive after the second Open must not add "one.txt".
    EXPECT_EQ(Shown(form), QStringList { "two.txt" });
    // The folder replaces the one from the first Open in the title instead of being added to it.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Search for Files - ") + second.path());

    form.Open(second.filePath("missing"));
    ASSERT_TRUE(WaitForListing(form));
    EXPECT_TRUE(Shown(form).isEmpty());
    EXPECT_TRUE(form.StatusText().startsWith(QLatin1String("0 file(s)")));
    form.Open(QString()); // nothing happens
    EXPECT_FALSE(form.IsListing());
}

TEST_F(SearchForFilesFormTest, ClosingDuringAListingStopsItAndFreesTheWindow)
{
    QTemporaryDir dir;
    // 2000 files make it likely that the listing is still running when the window is closed.
    for (int folder = 0; folder < 20; ++folder)
        for (int file = 0; file < 100; ++file)
            Touch(dir.filePath(QStringLiteral("f%1/file%2.txt").arg(folder).arg(file)));
    QPointer<TSearchForFilesForm> form = SearchForFilesForm(nullptr);
    // While the window lives, a second request returns the same one.
    EXPECT_EQ(SearchForFilesForm(nullptr), form.data());
    form->Open(dir.path());
    QCoreApplication::processEvents();
    form->close();
    // The window is freed by a deferred delete, which processEvents does not reliably carry out
    // outside a running event loop, so these events are sent explicitly. The QPointer turns null
    // once the window is gone and ends the loop.
    for (int i = 0; i < 100 && form; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    QCoreApplication::processEvents(); // reports still queued for the gone window are dropped
    EXPECT_NE(SearchForFilesForm(nullptr), nullptr); // a new window after the old one is gone
    // The check above created a window without a parent. This call returns that same window, and
    // the test has to free it.
    delete SearchForFilesForm(nullptr);
}

TEST_F(SearchForFilesFormTest, SizeAndPlaceAreKeptWithinTheScreens)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        TSearchForFilesForm form;
        EXPECT_EQ(form.size(), QSize(383, 401)); // nothing stored yet
        form.show();
        form.resize(420, 300);
        form.move(screen.topLeft() + QPoint(40, 50));
        // The place is read back instead of computed, because the window system may not put the
        // window exactly where it was asked to.
        const QPoint stored = form.pos();
        form.close();
        QString filename;
        GetDataFilename(dfIni, QString(), filename);
        // Closing has written the settings, so a separate reader of the same file sees them while
        // the form still exists.
        TIniFile settings(filename);
        EXPECT_EQ(settings.ReadInteger(QStringLiteral("SearchForFilesSize"), QStringLiteral("Width"), 0), 420);
        EXPECT_EQ(settings.ReadInteger(QStringLiteral("SearchForFilesSize"), QStringLiteral("Height"), 0), 300);
        EXPECT_EQ(
            settings.ReadInteger(QStringLiteral("SearchForFilesPosition"), QStringLiteral("Left"), 0), stored.x());
        EXPECT_EQ(settings.ReadInteger(QStringLiteral("SearchForFilesPosition"), QStringLiteral("Top"), 0), stored.y());
        TSearchForFilesForm again;
        // A new form has its stored size and place right after construction, before it is shown.
        EXPECT_EQ(again.size(), QSize(420, 300));
        EXPECT_EQ(again.pos(), stored);
    }
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    {
        // A place on a monitor that is gone, and a size larger than any screen.
        TIniFile settings(filename);
        settings.WriteInteger(QStringLiteral("SearchForFilesPosition"), QStringLiteral("Left"), screen.right() + 5000);
        settings.WriteInteger(QStringLiteral("SearchForFilesPosition"), QStringLiteral("Top"), 10);
        settings.WriteInteger(QStringLiteral("SearchForFilesSize"), QStringLiteral("Width"), screen.width() + 900);
        settings.WriteInteger(QStringLiteral("SearchForFilesSize"), QStringLiteral("Height"), 200);
        // The values have to be in the file before the next form is built, since it reads them in
        // its constructor.
        settings.UpdateFile();
    }
    TSearchForFilesForm form;
    // The width is cut down to the screen, while the height of 200 fits and stays as stored. For
    // the place it is enough that part of the window is on the screen.
    EXPECT_LE(form.width(), screen.width());
    EXPECT_EQ(form.height(), 200);
    EXPECT_TRUE(screen.intersects(form.frameGeometry()));
}

TEST_F(SearchForFilesFormTest, TranslatedEachTimeItIsAskedFor)
{
    // Language files are looked up in a folder beside the application file, so the name is pointed
    // into the temporary folder.
    SetApplicationFilename(FDir.filePath(QStringLiteral("scrivelle")));
    QDir(FDir.path()).mkpath(QStringLiteral("Languages"));
    auto write = [&](const QString& AName, const QString& AText) {
        QFile file(FDir.filePath(QStringLiteral("Languages/") + AName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The preamble at the start of the file marks its encoding for the reader.
        file.write(TEncoding::Unicode()->GetPreamble() + TEncoding::Unicode()->GetBytes(AText));
    };
    write(QStringLiteral("Test.lng"), QStringLiteral("[SearchForFilesForm]\r\nCaption=Dateien suchen\r\n"));
    write(QStringLiteral("Test.override"), QStringLiteral("[SearchForFilesForm]\r\nCaption=Dateien finden\r\n"));
    // A copy of the shared options, put back at the end. The language is a function, so changing
    // it takes effect the next time a form is translated.
    const TFormTranslationOptions saved = FormTranslationOptions();
    FormTranslationOptions().Language = [] { return QStringLiteral("Test"); };
    QTemporaryDir root;
    Touch(root.filePath(QStringLiteral("x.txt")));
    QPointer<TSearchForFilesForm> form = SearchForFilesForm(nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Dateien finden")); // the override wins
    form->Open(root.path());
    ASSERT_TRUE(WaitForListing(*form));
    // The translated caption stays in front when the folder is added to the title.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Dateien finden - ") + root.path());

    FormTranslationOptions().Language = [] { return QString(); }; // back to English
    // Asking for the existing window translates it again, which also takes the folder of the last
    // listing out of the title.
    EXPECT_EQ(SearchForFilesForm(nullptr)->windowTitle(), QStringLiteral("Search for Files"));
    FormTranslationOptions() = saved;
    SetApplicationFilename(QString());
    // This window was never closed, so nothing else has freed it.
    delete form.data();
}
