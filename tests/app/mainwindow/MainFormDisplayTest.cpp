// How the main window lays out what it shows: the menu bar's tabs and buttons, the menu
// tab, previews beside their documents and the list of files changed on disk.
#include "app/dialogs/ChangedFilesDialog.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/TitleBar.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include "app/documents/Editor.h"
#include "app/documents/MarkdownPreview.h"
#include "app/documents/TabSheet.h"
#include "app/documents/TabSheetBody.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/clickrow/ClickrowControl.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainFormDisplayTest : public TMainFormShownTest { };

} // namespace

// A caption is measured with the font it is painted with: every letter shows, in the bar's
// font whether that is the system's or one chosen smaller or larger.
TEST_F(MainFormDisplayTest, MenuBarButtonCaptionsFitTheirButtons)
{
    auto form = Make();
    QTabWidget* pages = form->Bars()->PageControlMenuBar();
    const int system = QApplication::font().pointSize();
    for (const int size : { 0, 7, 12 }) {
        SCOPED_TRACE(size);
        OptionsContainer()->SetMenuBarButtonsUseSystemSize(size == 0);
        OptionsContainer()->SetMenuBarFontSize(size);
        form->ApplyOptions();
        int checked = 0;
        for (int page = 1; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QApplication::processEvents();
            for (TClickrowControl* button : pages->widget(page)->findChildren<TClickrowControl*>()) {
                if (!button->isVisible() || button->text().isEmpty())
                    continue;
                const std::string name = pages->tabText(page).toStdString() + ": " + button->text().toStdString();
                EXPECT_EQ(button->font().pointSize(), size == 0 ? system : size) << name;
                // The style draws the caption inside a frame of 3 pixels on each side.
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 6, button->width()) << name;
                ++checked;
            }
        }
        EXPECT_GT(checked, 30);
    }
}

// At 1.5x a 1,600 pixel screen is 1,067 pixels wide to the window; the fonts keep their
// size in those pixels, so the test lays the window out at that width.
TEST_F(MainFormDisplayTest, MenuBarTabsFitBesideTheTitleBarInA1600PixelWindowAt150Percent)
{
    const QString name = WriteTestFile(
        Dir, QStringLiteral("a rather long folder name for the title bar/and a long file name too.txt"), "text\n");
    ASSERT_TRUE(QFileInfo::exists(name)); // a missing file would stop the start at a message box
    auto form = Make({ name });
    OptionsContainer()->SetShowHighlighterColorSelection(true); // read from the settings by the window
    form->resize(1067, 700);
    QApplication::processEvents();
    form->SetTitleBarMenuCaptions();
    QApplication::processEvents();
    QTabBar* tabs = form->Bars()->PageControlMenuBar()->tabBar();
    const int last = tabs->count() - 1;
    EXPECT_LE(tabs->tabRect(last).right(), tabs->width()) << "Help lies behind the scroll arrows";
    EXPECT_GE(tabs->tabRect(1).left(), 0);
    EXPECT_EQ(form->TitleBar()->Filename(), name);
    EXPECT_FALSE(form->TitleBar()->FTitleBarItemFilename->text().isEmpty());
}

// The "≡" tab has no page: it shows only with its option, and then opens the main menu.
TEST_F(MainFormDisplayTest, MenuTabShowsOnlyWithItsOptionAndOpensTheMenu)
{
    auto form = Make();
    QTabWidget* pages = form->Bars()->PageControlMenuBar();
    ASSERT_FALSE(OptionsContainer()->MenuBarTabsShowMenu());
    EXPECT_FALSE(pages->isTabVisible(0));
    EXPECT_NE(pages->currentIndex(), 0);

    OptionsContainer()->SetMenuBarTabsShowMenu(true);
    form->ApplyOptions();
    EXPECT_TRUE(pages->isTabVisible(0));
    pages->setCurrentIndex(3);
    pages->setCurrentIndex(0);
    EXPECT_EQ(pages->currentIndex(), 3) << "the menu tab shows no empty page";
    auto* menu = form->findChild<QMenu*>(QStringLiteral("MenuTabMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->actions().isEmpty());
    menu->hide();
    OptionsContainer()->SetMenuBarTabsShowMenu(false);
}

// A Markdown preview shows beside its document as soon as the page is shown, at start and
// after opening, and takes half of the page's width: the source keeps the other half.
TEST_F(MainFormDisplayTest, AMarkdownPreviewTakesHalfOfItsPage)
{
    const QString started = WriteTestFile(Dir, QStringLiteral("started.md"), "# Started\n\ntext\n");
    const QString plain = WriteTestFile(Dir, QStringLiteral("plain.txt"), "plain\n");
    const QString opened = WriteTestFile(Dir, QStringLiteral("opened.md"), "# Opened\n");
    auto form = Make({ plain, started });
    form->resize(1200, 800);
    QApplication::processEvents();
    const auto expectHalf = [&](const char* AWhen) {
        SCOPED_TRACE(AWhen);
        QApplication::processEvents();
        TsTabSheet* page = form->FEditor1->GetActivePage();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->FMarkdownPreviewPanel, nullptr);
        EXPECT_TRUE(page->FMarkdownPreviewPanel->isVisible());
        EXPECT_FALSE(page->FMarkdownPreviewPanel->PreviewHtml().isEmpty());
        const int preview = page->FMarkdownPreviewPanel->width();
        const int source = EditorArea(page)->width();
        EXPECT_GT(page->width(), 800);
        EXPECT_NEAR(preview, source, 12) << "preview " << preview << ", source " << source;
    };
    expectHalf("at start");
    form->FEditor1->PageControl()->setCurrentIndex(0);
    form->FEditor1->PageControl()->setCurrentIndex(1);
    expectHalf("after a tab switch");
    TEditorOpenParams params = TEditorOpenParams::New();
    params.Filename = opened;
    form->FEditor1->Open(params);
    expectHalf("after opening");
    form->resize(900, 800);
    expectHalf("after a resize");
}

// The reload question lists each changed file with its folder, whether it was named on the
// command line in the working folder, below it, beside it or through a link, and still
// does once the program's working folder is another.
TEST_F(MainFormDisplayTest, TheReloadListShowsTheFolderOfEveryChangedFile)
{
    const QString top = WriteTestFile(Dir, QStringLiteral("work/top.txt"), "top\n");
    const QString code = WriteTestFile(Dir, QStringLiteral("work/src/code.c"), "code\n");
    const QString note = WriteTestFile(Dir, QStringLiteral("other/note.md"), "note\n");
    const QString real = WriteTestFile(Dir, QStringLiteral("other/real.txt"), "real\n");
    ASSERT_TRUE(QFile::link(real, Dir.filePath(QStringLiteral("work/alias.txt"))));
    const QString saved = QDir::currentPath();
    const auto restore = qScopeGuard([&saved] { QDir::setCurrent(saved); });
    ASSERT_TRUE(QDir::setCurrent(Dir.filePath(QStringLiteral("work"))));
    auto form = Make({ QStringLiteral("top.txt"), QStringLiteral("src/code.c"), QStringLiteral("../other/note.md"),
        QStringLiteral("alias.txt") });
    ASSERT_EQ(form->FEditor1->DocumentCount(), 4);
    const QString dir = QDir(Dir.path()).canonicalPath();
    const QStringList expected = { "top.txt|" + dir + "/work/", "code.c|" + dir + "/work/src/",
        "note.md|" + dir + "/other/", "alias.txt|" + dir + "/work/" };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "in the folder of the start" : "in another folder");
        if (round == 1)
            QDir::setCurrent(saved);
        for (const QString& file : { top, code, note, real }) {
            const QDateTime old = QFileInfo(file).lastModified();
            QFile changed(file);
            ASSERT_TRUE(changed.open(QIODevice::Append));
            changed.write("changed\n");
            ASSERT_TRUE(changed.setFileTime(old.addSecs(5), QFileDevice::FileModificationTime));
        }
        // Looks for the question until it shows (and cancels it), so that it never waits
        // for a user.
        QStringList rows;
        int pathWidth = 0;
        QTimer look;
        int looks = 0;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TChangedFilesDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (++looks > 500)
                    look.stop();
                return;
            }
            look.stop();
            QTreeWidget* tree = dialog->Tree();
            for (int row = 0; row < dialog->RowCount(); ++row)
                rows.append(tree->topLevelItem(row)->text(0) + u'|' + tree->topLevelItem(row)->text(1));
            pathWidth = tree->visualRect(tree->model()->index(0, 1)).intersected(tree->viewport()->rect()).width();
            dialog->reject();
        });
        look.start();
        form->FEditor1->CheckFileDateTimes();
        EXPECT_EQ(rows.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
        EXPECT_GT(pathWidth, 200) << "the Path column is on the screen";
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}
