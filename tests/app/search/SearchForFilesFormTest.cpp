#include "app/search/SearchForFilesForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

void Touch(const QString& APath)
{
    QDir().mkpath(QFileInfo(APath).path());
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Lets the worker's reports arrive until the listing is over.
bool WaitForListing(TSearchForFilesForm& AForm)
{
    for (int i = 0; i < 20000 && AForm.IsListing(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return !AForm.IsListing();
}

QStringList Shown(const TSearchForFilesForm& AForm)
{
    QStringList names;
    const QAbstractItemModel* model = AForm.VirtualDrawTreeSearch()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    return names;
}

} // namespace

TEST(SearchForFilesForm, ListsSortsFiltersAndOpens)
{
    QTemporaryDir dir;
    Touch(dir.filePath("b.TXT"));
    Touch(dir.filePath("sub/a.txt"));
    Touch(dir.filePath("sub/C.cpp"));
    Touch(dir.filePath("other/a.txt"));
    TSearchForFilesForm form;
    form.Open(dir.path());
    EXPECT_TRUE(form.EditSearchFor()->isReadOnly());
    ASSERT_TRUE(WaitForListing(form));
    EXPECT_FALSE(form.EditSearchFor()->isReadOnly());
    EXPECT_EQ(Shown(form), (QStringList { "a.txt", "a.txt", "b.TXT", "C.cpp" }));
    EXPECT_TRUE(form.StatusText().startsWith(QLatin1String("4 file(s) have been found in "))) << form.StatusText().toStdString();
    EXPECT_TRUE(form.windowTitle().endsWith(QLatin1String(" - ") + dir.path()));

    form.EditSearchFor()->setText(QStringLiteral("TXT"));
    EXPECT_EQ(Shown(form), (QStringList { "a.txt", "a.txt", "b.TXT" }));
    EXPECT_TRUE(form.ClearAction()->isVisible());
    form.EditSearchFor()->setText(QStringLiteral(" "));
    EXPECT_FALSE(form.ClearAction()->isVisible()); // blanks alone: no clear button
    EXPECT_TRUE(Shown(form).isEmpty());
    form.ClearAction()->trigger();
    EXPECT_EQ(Shown(form).size(), 4);

    QString opened;
    form.OnOpenFile = [&](const QString& AFilename) { opened = AFilename; };
    const QModelIndex last = form.VirtualDrawTreeSearch()->model()->index(3, 0);
    emit form.VirtualDrawTreeSearch()->doubleClicked(last);
    EXPECT_EQ(opened, dir.filePath("sub/C.cpp"));
}

TEST(SearchForFilesForm, SecondOpenStartsAFreshListAndMissingRootsListNothing)
{
    QTemporaryDir first, second;
    Touch(first.filePath("one.txt"));
    Touch(second.filePath("two.txt"));
    TSearchForFilesForm form;
    form.Open(first.path());
    form.Open(second.path()); // while the first may still run
    ASSERT_TRUE(WaitForListing(form));
    EXPECT_EQ(Shown(form), QStringList { "two.txt" });
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Search for Files - ") + second.path());

    form.Open(second.filePath("missing"));
    ASSERT_TRUE(WaitForListing(form));
    EXPECT_TRUE(Shown(form).isEmpty());
    EXPECT_TRUE(form.StatusText().startsWith(QLatin1String("0 file(s)")));
    form.Open(QString()); // nothing happens
    EXPECT_FALSE(form.IsListing());
}

TEST(SearchForFilesForm, ClosingDuringAListingStopsItAndFreesTheWindow)
{
    QTemporaryDir dir;
    for (int folder = 0; folder < 20; ++folder)
        for (int file = 0; file < 100; ++file)
            Touch(dir.filePath(QStringLiteral("f%1/file%2.txt").arg(folder).arg(file)));
    QPointer<TSearchForFilesForm> form = SearchForFilesForm(nullptr);
    EXPECT_EQ(SearchForFilesForm(nullptr), form.data());
    form->Open(dir.path());
    QCoreApplication::processEvents();
    form->close();
    for (int i = 0; i < 100 && form; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    QCoreApplication::processEvents(); // reports still queued for the gone window are dropped
    EXPECT_NE(SearchForFilesForm(nullptr), nullptr); // a new window after the old one is gone
    delete SearchForFilesForm(nullptr);
}
