// Document tabs and directory tabs in rows: at a narrow width the tabs wrap, and clicks,
// close buttons and drag reordering act on the tab under the mouse as with one row.
#include "app/mainwindow/MainForm.h"

#include "app/mainwindow/MainActions.h"

#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainFormDirectory.h"
#include "app/search/directory/Directory.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both tests run a real form and measure the tab bar it lays out. They switch the wrapping option
// through OptionsContainer, have the owner of the tabs take it up, and let events run before
// reading any geometry. Clicks are then aimed at the rectangles the bar itself reports, so
// position and hit testing are checked together.
class MainFormTabRowsTest : public testing::Test {
protected:
    // UseIni is cleared before a test builds its form. A fatal failure here makes the framework
    // skip the test body, while TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        AppParams = TAppParams {};
        AppParams.UseIni = false;
    }
    void TearDown() override
    {
        AppParams = TAppParams {};
        OptionsContainer()->NoIni();
    }

    // AAt is in AWidget's own coordinates. Events go straight to AWidget without a search for the
    // child under the point, so pressing a close button means passing the button itself. sendEvent
    // is synchronous: both handlers have run on return.
    static void Click(QWidget* AWidget, QPoint AAt)
    {
        QMouseEvent press(
            QEvent::MouseButtonPress, AAt, AWidget->mapToGlobal(AAt), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &press);
        QMouseEvent release(
            QEvent::MouseButtonRelease, AAt, AWidget->mapToGlobal(AAt), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &release);
    }

    // Every visible tab lies after the one before it (on its row or a later one), whole
    // inside the bar, and is found at its own place.
    static void ExpectReadingOrder(const TMyTabBar* ABar)
    {
        // -1 means no visible tab has been met yet. Hidden tabs never become previous, so
        // neighbours are compared across them.
        int previous = -1;
        for (int i = 0; i < ABar->count(); ++i) {
            if (!ABar->isTabVisible(i))
                continue;
            const QRect rect = ABar->TabRect(i);
            if (previous >= 0) {
                const QRect before = ABar->TabRect(previous);
                // QRect::right() is left + width - 1: a tab at 0 with width 80 has right 79, so a
                // next tab at 80 passes, and so does one at 79, a single shared pixel.
                EXPECT_TRUE(rect.top() > before.top() || (rect.top() == before.top() && rect.left() >= before.right()))
                    << i;
            }
            EXPECT_TRUE(ABar->rect().contains(rect)) << i;
            EXPECT_EQ(ABar->TabIndexAt(rect.center()), i);
            previous = i;
        }
    }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(MainFormTabRowsTest, DocumentTabsWrapAndActAsOnOneRow)
{
    TMainForm form({});
    form.resize(420, 500);
    form.show();
    QApplication::processEvents();
    TEditor* editor = form.FEditor1.get();
    for (int i = 0; i < 10; ++i)
        form.ProcessCommand(ecFileOpen, WriteTestFile(Dir, QStringLiteral("file%1.txt").arg(i), "text\n"));
    auto* pages = editor->PageControl();
    ASSERT_GE(pages->count(), 10);
    TMyTabBar* bar = pages->TabBar();
    QApplication::processEvents();
    ASSERT_EQ(bar->RowCount(), 1) << "without the option the tabs scroll in one row";

    OptionsContainer()->SetDocMultiLine(true);
    editor->SetPageControlOptions();
    QApplication::processEvents();
    ASSERT_GT(bar->RowCount(), 1);
    EXPECT_GE(bar->height(), bar->RowCount() * bar->TabRect(0).height()) << "the column gives every row its room";
    ExpectReadingOrder(bar);

    // A click picks the tab of a later row by its own place.
    const int later = editor->DocumentCount() - 1;
    // Without this the click below could land in the first row and prove nothing about wrapping.
    ASSERT_GT(bar->TabRect(later).top(), bar->TabRect(0).top());
    Click(bar, bar->TabRect(later).center());
    EXPECT_EQ(pages->currentIndex(), later);

    // Dragged onto a tab of a later row, the active tab takes that tab's place.
    QWidget* dragged = pages->widget(1);
    // The drag moves the current tab, so tab 1 is selected before it begins. The widget pointer
    // identifies the page once its index changes.
    pages->setCurrentIndex(1);
    pages->BeginTabDrag();
    // The drop point is given in page control coordinates, hence the mapping from the bar. With
    // ten documents later is 9: page 1 lands at 8, pages 2 to 8 move down one, and index 9 keeps
    // its document for the close check.
    pages->DropFrom(pages, bar->mapTo(pages, bar->TabRect(later - 1).center()));
    EXPECT_EQ(pages->indexOf(dragged), later - 1);
    ExpectReadingOrder(bar);

    // The close button of a tab sits on it and closes that document.
    QWidget* close = bar->tabButton(later, QTabBar::RightSide);
    // The side holding the close button depends on the style, so both are tried.
    if (!close)
        close = bar->tabButton(later, QTabBar::LeftSide);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(bar->TabRect(later).contains(close->geometry().center()));
    // After the close this pointer is just compared, never dereferenced, as the page may be gone.
    QWidget* closed = pages->widget(later);
    const int count = editor->DocumentCount();
    Click(close, close->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(editor->DocumentCount(), count - 1);
    EXPECT_EQ(pages->indexOf(closed), -1);

    form.resize(2400, 500);
    QApplication::processEvents();
    EXPECT_EQ(bar->RowCount(), 1) << "a wide column needs one row";
}

TEST_F(MainFormTabRowsTest, DirectoryTabsWrapAndActAsOnOneRow)
{
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("tree")));
    const QString folder = Dir.filePath(QStringLiteral("tree"));
    TMainForm form({});
    form.resize(900, 500);
    form.show();
    QApplication::processEvents();
    for (int i = 0; i < 8; ++i)
        form.FDirectory->OpenDirectory(
            QStringLiteral("Folder %1").arg(i), folder, QString(), 0, true, 0, QStringLiteral("*.*"));
    form.FDirectoryPanel->SetPanelVisible(true);
    TMyPageControl* pages = form.FDirectory->PageControl();
    TMyTabBar* bar = pages->TabBar();
    QApplication::processEvents();

    OptionsContainer()->SetDirMultiLine(true);
    form.FDirectory->SetOptions();
    QApplication::processEvents();
    ASSERT_GT(bar->RowCount(), 1) << "panel width " << pages->width();
    ExpectReadingOrder(bar);
    // Searches back from the last tab for a visible one below the first tab's row whose text
    // starts with "Folder", so other tabs in the bar are passed over. Reaching 0 means none was
    // found, which the assertion rejects.
    int later = pages->count() - 1;
    while (later > 0
        && !(bar->isTabVisible(later) && bar->TabRect(later).top() > bar->TabRect(0).top()
            && pages->tabText(later).startsWith(QLatin1String("Folder"))))
        --later;
    ASSERT_GT(later, 0);
    Click(bar, bar->TabRect(later).center());
    EXPECT_EQ(pages->currentIndex(), later);

    // The form keeps its width here, so the return to one row comes from the option alone.
    OptionsContainer()->SetDirMultiLine(false);
    form.FDirectory->SetOptions();
    QApplication::processEvents();
    EXPECT_EQ(bar->RowCount(), 1);
}
