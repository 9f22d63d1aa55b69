// Options of the window element, skin, output and Tidy pages that the main window reads
// after OK: each is changed in the options window as a user would, and its effect is
// looked for on the running window.
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include <QMenu> // before the bar: its items hold menus by pointer

#include "app/dialogs/options/OptionsBaseFrame.h"
#include "app/dialogs/options/OptionsForm.h"
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/documents/XMLTree.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/controls/MyComboBox.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/controls/MySpinEdit.h"
#include "app/foundation/forms/SkinMetrics.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "app/mainwindow/TidyDriver.h"
#include "app/mainwindow/TitleBar.h"
#include "app/search/directory/Directory.h"
#include "app/search/directory/FileTreeView.h"
#include "app/search/output/Output.h"
#include "app/search/output/OutputTreeView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using MainFormWiredOptionsTest = TMainFormSettingsTest;

// A control of an options page by its name; the page is shown first, as a user reaches it.
template <class T> T* PageControl(TOptionsForm* AWindow, int APage, const char* AName)
{
    // The frame is changed before the page is asked for, as the page may not exist until it is
    // shown. Null comes back for a page that is not there as well as for a wrong name or type, so
    // Tick, Type and Choose check it and print the name.
    AWindow->ChangeFrame(APage, false);
    QWidget* page = AWindow->Page(APage);
    return page ? page->findChild<T*>(QString::fromLatin1(AName)) : nullptr;
}

// Taking the common button base lets one helper serve check boxes and radio buttons. setChecked
// sets a state and does not flip it, so the outcome is the same whatever the box showed before.
void Tick(TOptionsForm* AWindow, int APage, const char* AName, bool AOn)
{
    auto* box = PageControl<QAbstractButton>(AWindow, APage, AName);
    ASSERT_NE(box, nullptr) << AName;
    box->setChecked(AOn);
}

// The value goes in as text, the way it is typed, so the spin edit's own conversion is part of
// what is tested.
void Type(TOptionsForm* AWindow, int APage, const char* AName, const QString& AText)
{
    auto* spin = PageControl<TMySpinEdit>(AWindow, APage, AName);
    ASSERT_NE(spin, nullptr) << AName;
    spin->SetText(AText);
}

// The index counts from zero, so 1 is the second entry of the list.
void Choose(TOptionsForm* AWindow, int APage, const char* AName, int AIndex)
{
    auto* box = PageControl<QComboBox>(AWindow, APage, AName);
    ASSERT_NE(box, nullptr) << AName;
    box->setCurrentIndex(AIndex);
}

// Runs the options window from the window's command, changes it and presses OK.
void ChangeOptions(TMainForm& AForm, const std::function<void(TOptionsForm*)>& AChange)
{
    // The command blocks until the modal window closes, so the work is queued first and runs in
    // the window's event loop. The change is captured by value, which gives the callback its own
    // copy. Once ChangeOptions returns, OK has been pressed.
    QTimer::singleShot(0, [AChange] {
        auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        AChange(window);
        window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    AForm.ProcessCommand(ecOptions);
}

// Fills the output pane with a search result of three hits in one file and one in another, so
// there are branches to draw. The effects later reach the same tree as the tree of tab 0.
QTreeView* ResultTree(TMainForm& AForm)
{
    TOutputSearch search;
    search.FindWhat = QStringLiteral("needle");
    QTreeView* tree = AForm.FOutput->AddTreeView(search);
    // Lines are added between switching the processing state on and off again, the way a running
    // search brackets its results.
    AForm.FOutput->SetProcessingTabSheet(true);
    for (int line : { 1, 2, 3 })
        AForm.FOutput->AddTreeViewLine(
            tree, QStringLiteral("/tmp/a.txt"), line, 1, QStringLiteral("a needle"), QStringLiteral("needle"), 6);
    AForm.FOutput->AddTreeViewLine(
        tree, QStringLiteral("/tmp/b.txt"), 4, 1, QStringLiteral("b needle"), QStringLiteral("needle"), 6);
    AForm.FOutput->SetProcessingTabSheet(false);
    // Branches below collapsed rows are not drawn, and a fixed size keeps the grabbed images
    // comparable.
    tree->expandAll();
    tree->resize(300, 200);
    return tree;
}

// The branch column of the tree as drawn.
QImage Branches(QTreeView* ATree)
{
    // The grabbed strip is two indentation steps wide and 120 pixels high; with an indentation of
    // 20 that is 40 by 120. Two images can be compared pixel by pixel only if the indentation
    // stays the same between them.
    return ATree->viewport()->grab(QRect(0, 0, ATree->indentation() * 2, 120)).toImage();
}

// Asks the style where it places the button at the start of the bar. The option is filled by hand
// because QScrollBar's own initStyleOption is protected. An empty rectangle means that the style
// gives the bar no such button.
QRect ArrowButton(const QScrollBar* ABar)
{
    QStyleOptionSlider option;
    option.initFrom(ABar);
    option.orientation = ABar->orientation();
    option.minimum = ABar->minimum();
    option.maximum = ABar->maximum();
    option.sliderPosition = ABar->sliderPosition();
    option.pageStep = ABar->pageStep();
    return ABar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, ABar);
}

// Whether every visible pixel of the first bar image, drawn disabled, is grey (true for a
// bar without images: the shared list is not filled everywhere).
bool DisabledImagesGrey(const TClickrow* ABar)
{
    // Buttons without an icon are passed over, and the first one with an icon decides the result.
    // The rest are not looked at.
    for (const QToolButton* button : ABar->findChildren<QToolButton*>()) {
        if (button->icon().isNull())
            continue;
        // Asking the icon for its disabled pixmap gives the image as it is drawn on a disabled
        // button, without having to disable the button.
        const QImage image = button->icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Grey means equal red, green and blue: 90, 90, 90 passes and 90, 90, 91 does not.
                // Fully transparent pixels may hold any colour, as nobody sees them.
                if (qAlpha(p) > 0 && (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)))
                    return false;
            }
        return true;
    }
    return true;
}

// Change runs while the options window is open, Effect after OK on the same form. Option labels
// the row in failure messages and is also compared in the loop to leave out the Tidy row.
struct TWiredCase {
    const char* Option;
    std::function<void(TOptionsForm*)> Change;
    std::function<void(TMainForm&)> Effect;
};

} // namespace

TEST_F(MainFormWiredOptionsTest, EachOptionShowsOnTheWindowAfterOK)
{
    // The number handed to Tick, Type and Choose is the index of an options page, so inserting or
    // moving a page means changing the numbers here.
    const TWiredCase cases[] = {
        { "TitleBarFontName, TitleBarFontSize, TitleBarUseSystemStyle",
            [](TOptionsForm* W) {
                // The custom choice is ticked before the font name is set, and likewise for the
                // size below, in the order in which a user would do it.
                Tick(W, 79, "RadioButtonTitleBarUseSystemFontNameCustom", true);
                PageControl<TMyFontComboBox>(W, 79, "FontComboBoxTitleBarFontName")
                    ->SetFontName(QStringLiteral("DejaVu Serif"));
                Tick(W, 79, "RadioButtonTitleBarUseSystemSizeCustom", true);
                Type(W, 79, "SpinEditTitleBarFontSize", QStringLiteral("17"));
                Tick(W, 79, "CheckBoxTitleBarUseSystemStyle", false);
            },
            [](TMainForm& F) {
                // The items themselves: a style sheet keeps a parent's font from its children.
                const QFont font = F.findChild<QToolButton*>(QStringLiteral("TitleBarItemFilename"))->font();
                // Weight and slant are checked although the row sets neither: with the system
                // style switched off, the title has to fall back to a plain, upright font.
                EXPECT_EQ(font.family(), QStringLiteral("DejaVu Serif"));
                EXPECT_EQ(font.pointSize(), 17);
                EXPECT_EQ(font.weight(), QFont::Normal);
                EXPECT_FALSE(font.italic());
            } },
        { "TitleBarShowIcon (with TitleBarShowMenu cleared)",
            [](TOptionsForm* W) {
                // The two boxes are changed together to show that the icon does not depend on the
                // title bar's menu being there.
                Tick(W, 79, "CheckBoxTitleBarShowIcon", true);
                Tick(W, 79, "CheckBoxTitleBarShowMenu", false);
            },
            [](TMainForm& F) {
                auto* icon = F.findChild<QLabel*>(QStringLiteral("TitleBarItemIcon"));
                ASSERT_NE(icon, nullptr);
                // The loop does not call show on the form, so isVisible could be false for reasons
                // that have nothing to do with the option. isVisibleTo tells whether the icon
                // would appear once the form does.
                EXPECT_TRUE(icon->isVisibleTo(&F));
                EXPECT_FALSE(icon->pixmap().isNull());
            } },
        { "StatusBarShowCaretIcon", [](TOptionsForm* W) { Tick(W, 65, "CheckBoxStatusBarShowCaretIcon", true); },
            [](TMainForm& F) {
                auto* caret = F.findChild<QToolButton*>(QStringLiteral("SpeedButtonStatusBarCaretPosition"));
                // The icon has to join the caret position and not replace it, so the text, the
                // icon and the style that draws them side by side are all checked.
                EXPECT_FALSE(caret->text().isEmpty());
                EXPECT_FALSE(caret->icon().isNull());
                EXPECT_EQ(caret->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            } },
        { "OutputShowTreeLines", [](TOptionsForm* W) { Tick(W, 49, "CheckBoxOutputShowTreeLines", true); },
            [](TMainForm& F) {
                auto* tree = dynamic_cast<TOutputTreeView*>(F.FOutput->Tab(0)->Tree);
                ASSERT_NE(tree, nullptr);
                EXPECT_TRUE(tree->ShowTreeLines());
                // The strip is grabbed with the lines on, then again after switching them off
                // directly on the tree. A flag that is stored but never painted would give equal
                // images and fail.
                const QImage with = Branches(tree);
                tree->SetShowTreeLines(false);
                EXPECT_NE(with, Branches(tree)) << "the lines are drawn";
            } },
        { "OutputUseExplorerTheme", [](TOptionsForm* W) { Tick(W, 49, "CheckBoxOutputUseExplorerTheme", false); },
            [](TMainForm& F) {
                auto* tree = dynamic_cast<TOutputTreeView*>(F.FOutput->Tab(0)->Tree);
                ASSERT_NE(tree, nullptr);
                EXPECT_FALSE(tree->ExplorerTheme());
                EXPECT_FALSE(tree->hasMouseTracking()); // no row lights up under the mouse
                // The same comparison as for the lines, the other way round: the classic look
                // comes from the options window and the explorer look is switched on by hand.
                const QImage classic = Branches(tree);
                tree->SetExplorerTheme(true);
                EXPECT_NE(classic, Branches(tree)) << "boxes, not the style's arrows";
            } },
        { "HighlightActiveTabOutput, SimplePageControlFiles",
            [](TOptionsForm* W) {
                // Entry 1 for the output tabs has to end as the skin section HLTAB on the tab bar,
                // entry 2 for the file tabs as document mode on the page control.
                Choose(W, 62, "ComboBoxOutput", 1);
                Choose(W, 62, "ComboBoxFiles", 2);
            },
            [](TMainForm& F) {
                EXPECT_EQ(F.FOutput->PageControl()->tabBar()->property("skinSection").toString(), u"HLTAB");
                EXPECT_TRUE(F.FEditor1->PageControl()->documentMode());
            } },
        { "ArrowButtonsVisible, ArrowButtonsDefaultSize, ArrowButtonsSize",
            [](TOptionsForm* W) {
                Tick(W, 63, "CheckBoxArrowButtonsVisible", true);
                Tick(W, 63, "CheckBoxArrowButtonsDefaultSize", false);
                Type(W, 63, "SpinEditArrowButtonsSize", QStringLiteral("30"));
            },
            [](TMainForm& F) {
                // The bar is made after OK, so it takes its metrics from the new settings. At 300
                // pixels it is long enough for the arrow buttons of 30 to keep their full height.
                QScrollBar bar(Qt::Vertical, &F);
                bar.setRange(0, 100);
                bar.resize(14, 300);
                EXPECT_EQ(ArrowButton(&bar).height(), 30);
            } },
        { "ArrowButtonsVisible cleared", [](TOptionsForm* W) { Tick(W, 63, "CheckBoxArrowButtonsVisible", false); },
            [](TMainForm& F) {
                QScrollBar bar(Qt::Vertical, &F);
                bar.setRange(0, 100);
                bar.resize(14, 300);
                // Cleared arrow buttons must take no room at all, so the style has to return an
                // empty rectangle and not just leave the arrow undrawn.
                EXPECT_TRUE(ArrowButton(&bar).isEmpty());
            } },
        { "DirTabHeight, DirBoldActiveTab",
            [](TOptionsForm* W) {
                // The number typed here has to arrive in the tab bar's style sheet unchanged, as
                // min-height: 31px.
                Type(W, 7, "SpinEditDirTabHeight", QStringLiteral("31"));
                Tick(W, 7, "CheckBoxDirBoldActiveTab", true);
            },
            [](TMainForm& F) {
                const QString sheet = F.FDirectory->PageControl()->tabBar()->styleSheet();
                EXPECT_TRUE(sheet.contains(QStringLiteral("min-height: 31px"))) << sheet.toStdString();
                EXPECT_TRUE(sheet.contains(QStringLiteral("font-weight: bold")));
            } },
        { "ShowButtonFocusRect", [](TOptionsForm* W) { Tick(W, 58, "CheckBoxShowButtonFocusRect", true); },
            [](TMainForm&) { EXPECT_TRUE(SkinMetrics().ButtonFocusRect); } },
        { "UseButtonColors, UseCardGroupBoxStyle",
            [](TOptionsForm* W) {
                // Both options work through the application's style sheet: the first has to add a
                // rule for the OK button, while clearing the second has to leave no plain
                // QGroupBox rule.
                Tick(W, 58, "CheckBoxUseButtonColors", true);
                Tick(W, 64, "CheckBoxUseCardGroupBoxStyle", false);
            },
            [](TMainForm&) {
                EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QPushButton#ButtonOK")));
                EXPECT_FALSE(qApp->styleSheet().contains(QStringLiteral("QGroupBox {")));
            } },
        { "MenuBarGrayed, MenuBarBlended, RollOutMenuGrayed",
            [](TOptionsForm* W) {
                Tick(W, 47, "CheckBoxMenuBarGrayed", true);
                Tick(W, 47, "CheckBoxMenuBarBlended", false);
                Tick(W, 55, "CheckBoxRollOutMenuGrayed", true);
            },
            [](TMainForm& F) {
                TClickrow* bar = F.Bars()->MenuBarPage(QStringLiteral("TabSheetFile"));
                ASSERT_NE(bar, nullptr);
                // The flags are checked beside the pixels, because DisabledImagesGrey also returns
                // true for a bar that has no images.
                EXPECT_TRUE(bar->DisabledImagesGrayed());
                EXPECT_FALSE(bar->DisabledImagesBlended());
                EXPECT_TRUE(DisabledImagesGrey(bar));
            } },
        { "TidyAlwaysVisible", [](TOptionsForm* W) { Tick(W, 71, "CheckBoxTidyAlwaysVisible", true); },
            [](TMainForm& F) {
                F.UpdateActionStates();
                // A plain text document: the cleaner is offered only because the option asks.
                EXPECT_TRUE(F.Actions()->Action(QStringLiteral("ActionEditTidy"))->isVisible());
            } },
    };
    for (const TWiredCase& c : cases) {
        SCOPED_TRACE(c.Option);
        // Wrapping both sides in QLatin1String compares the characters, whereas comparing the bare
        // const char pointers would compare addresses.
        if (QLatin1String(c.Option) == QLatin1String("TidyAlwaysVisible") && !TidyLibraryAvailable())
            continue; // the Tidy pages are listed only with the library
        // Options are shared between rows, so they are reset before the new form reads them.
        // Otherwise an effect could come from a row that ran earlier.
        OptionsContainer()->NoIni();
        TMainForm form({});
        form.ReportError = [](const QString&) {};
        // Several effects look at the page control or the state of a document, so there has to be
        // an editor even when the form starts without one.
        if (!form.FEditor1->GetActiveEditor())
            form.FEditor1->New();
        // The result tree is filled before the options window opens, so the output rows test that
        // OK reaches a tree already there, not one created with the new settings.
        ResultTree(form);
        ChangeOptions(form, c.Change);
        c.Effect(form);
    }
}

TEST_F(MainFormWiredOptionsTest, TreeLooksReachTheDirectoryAndXMLTreesAfterOK)
{
    // Subfolders and a file give the directory tree something to branch on, and the nested
    // elements written below do the same for the XML tree.
    QDir(Dir.path()).mkpath(QStringLiteral("tree/a/deep"));
    QDir(Dir.path()).mkpath(QStringLiteral("tree/b"));
    const QString xml = Dir.filePath(QStringLiteral("tree/c.xml"));
    {
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<a>\n  <b><c/></b>\n  <d/>\n</a>\n");
    }
    TMainForm form({ xml });
    form.ReportError = [](const QString&) {};
    form.resize(900, 600);
    form.show();
    const QString folder = Dir.filePath(QStringLiteral("tree"));
    form.FDirectory->OpenDirectory(
        QStringLiteral("Tree"), folder, folder + QStringLiteral("/a/deep"), 0, true, 0, QStringLiteral("*.*"));
    QApplication::processEvents();
    // Both trees are handled through their common base TLookTreeView, which lets the loop further
    // down treat them alike.
    TLookTreeView* files = form.findChild<TMyFileTreeView*>();
    ASSERT_NE(files, nullptr);
    // The defaults: the explorer look, no lines.
    EXPECT_TRUE(files->ExplorerTheme());
    EXPECT_FALSE(files->ShowTreeLines());

    // The lines are switched on and the explorer look off, the opposite of the defaults just
    // checked, so the later checks cannot pass on untouched trees.
    ChangeOptions(form, [](TOptionsForm* W) {
        Tick(W, 6, "CheckBoxDirShowTreeLines", true);
        Tick(W, 6, "CheckBoxDirUseExplorerTheme", false);
        Tick(W, 38, "CheckBoxVisible", true);
        Tick(W, 38, "CheckBoxUseExplorerTheme", false);
    });
    ASSERT_NE(form.FEditor1->GetActivePage(), nullptr);
    // The XML tree is fetched after OK, since showing it is one of the changes made in the window
    // above.
    TLookTreeView* xmlTree = form.FEditor1->GetActivePage()->FXMLTree;
    ASSERT_NE(xmlTree, nullptr);
    // The listing comes in the background; a tree of one branch is given an indent, so that
    // it has a branch column to draw.
    QElapsedTimer clock;
    clock.start();
    // Events have to be run for the background listing to arrive. The wait ends when the first top
    // row has children or after five seconds. Running out of time is not a failure here; the image
    // comparisons below would show it.
    while (files->model()->rowCount(files->model()->index(0, 0)) == 0 && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    files->setIndentation(20);
    for (TLookTreeView* tree : { files, xmlTree }) {
        // Expanding comes after the wait, because rows that arrive later would not be covered by
        // it.
        tree->expandAll();
        tree->resize(300, 200);
    }
    EXPECT_TRUE(files->ShowTreeLines());
    EXPECT_FALSE(files->ExplorerTheme());
    EXPECT_FALSE(xmlTree->ExplorerTheme());
    // Each look changes what is drawn.
    const QImage withLines = Branches(files);
    // One setting changes between two grabs: first the lines go, then the explorer look comes. So
    // a difference can be put down to that one setting.
    files->SetShowTreeLines(false);
    const QImage classic = Branches(files);
    EXPECT_NE(withLines, classic) << "the lines are drawn";
    files->SetExplorerTheme(true);
    EXPECT_NE(classic, Branches(files)) << "the style's arrows, not boxes";
    const QImage xmlClassic = Branches(xmlTree);
    xmlTree->SetExplorerTheme(true);
    EXPECT_NE(xmlClassic, Branches(xmlTree));
    EXPECT_TRUE(xmlTree->hasMouseTracking()) << "the XML tree keeps its hot tracking";
    // The boxes no longer say they change nothing.
    ChangeOptions(form, [](TOptionsForm* W) {
        // The window is opened a second time just to read the captions. The checks run while it is
        // open, as the pages belong to it, and ChangeOptions then closes it with OK.
        for (const char* name : { "CheckBoxDirShowTreeLines", "CheckBoxDirUseExplorerTheme" })
            EXPECT_FALSE(PageControl<QAbstractButton>(W, 6, name)->text().contains(QLatin1String("no effect"))) << name;
    });
}
