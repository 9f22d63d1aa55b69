/*
 * Opens the real options window from a main form, works its controls and checks what OK or Cancel
 * leaves behind in the documents, bars, fonts, focus and ini file. The window is modal, so the
 * call that opens it returns only once it is closed. Each test therefore queues a zero-delay timer
 * first; its lambda runs inside the modal loop, finds the window through
 * QApplication::activeModalWidget() and ends by clicking a button. Checks placed after the opening
 * call see the outcome. Options pass through the shared OptionsContainer(), which a test may set
 * beforehand or read again afterwards.
 */
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include "app/dialogs/options/OptionsBarItemsFrame.h"
#include "app/dialogs/options/OptionsEditorCompletionProposalSnippetsFrame.h"
#include "app/dialogs/options/OptionsForm.h"
#include "app/dialogs/options/OptionsRowPage.h"
#include "app/dialogs/options/OptionsSearchForm.h"
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/controls/MySpinEdit.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainBars.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/app/viewers/pdf/PdfTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using MainFormOptionsWindowTest = TMainFormSettingsTest;

// Turns the window to page APage before asking for that page, so a call also changes which page is
// current. The result is nullptr when the page is not a TOptionsRowPage. The tests call straight
// through the result, so the page number and the control's name must both fit the window.
QAbstractButton* Button(TOptionsForm* AWindow, int APage, const char* AName)
{
    AWindow->ChangeFrame(APage, false);
    auto* page = dynamic_cast<TOptionsRowPage*>(AWindow->Page(APage));
    return page ? page->Control<QAbstractButton>(QString::fromLatin1(AName)) : nullptr;
}

} // namespace

// Follows one snippet all the way: added on the page, confirmed with OK, present in the container,
// then read back from disk.
TEST_F(MainFormOptionsWindowTest, ASnippetAddedInTheOptionsWindowIsSaved)
{
    auto form = std::make_unique<TMainForm>(QStringList {});
    form->ReportError = [](const QString&) {};
    form->show();
    QApplication::processEvents();
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    {
        TIniFile ini(filename);
        // The stored index is how the window comes up on page 14. The lambda below relies on it:
        // it takes the page with ExistingPage(14) and never changes pages itself, so the index
        // must be in the file before the action is triggered.
        ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("OptionsSelectedIndex"), 14);
        ini.UpdateFile();
    }
    QAction* action = form->Actions()->Action(QStringLiteral("ActionToolsOptions"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());

    // Queued before the trigger, because trigger() does not come back until the window has closed.
    // The lambda captures nothing and finds the window as the active modal widget.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        auto* page = dynamic_cast<TOptionsEditorCompletionProposalSnippetsFrame*>(window->ExistingPage(14));
        ASSERT_NE(page, nullptr);
        // Stands in for the editing step that adding a snippet asks for. It fills the record it is
        // handed and returns true, the answer for a confirmed edit, so no second dialog waits for
        // input.
        page->EditRecord = [](TSnippetRecord& ARecord, const QStringList&) {
            ARecord.Keyword = QStringLiteral("fori");
            ARecord.Snippet = { QStringLiteral("for (int i = 0; i < n; ++i)") };
            return true;
        };
        page->ActionAdd()->trigger();
        window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    action->trigger();

    // One entry is expected because only one was added; an entry left from elsewhere would make
    // the count wrong here, before the reread is judged.
    ASSERT_EQ(OptionsContainer()->SnippetList().size(), 1u);
    // What was confirmed is on disk: a fresh read of the snippets finds it.
    OptionsContainer()->SnippetList().clear();
    // The list has just been emptied in memory, so the entry counted next can only have come from
    // the file.
    OptionsContainer()->ReadIniFile();
    ASSERT_EQ(OptionsContainer()->SnippetList().size(), 1u);
    EXPECT_EQ(OptionsContainer()->SnippetList()[0].Keyword, QStringLiteral("fori"));
}

// One OK has to reach three kinds of target: the editor in each column, the application's menu
// font and an action's enabled state. The same values are then read back as a new run would read
// them.
TEST_F(MainFormOptionsWindowTest, OkReachesEveryColumnAndTheWindowAndSurvivesARestart)
{
    TMainForm form({});
    // The layout changes before the three editors are collected; the ASSERT in the loop confirms
    // that each of them exists.
    form.ProcessCommand(ecToggleLayout, qint64(2));
    const QList<TEditor*> columns = { form.FEditor1.get(), form.FEditor2.get(), form.FEditor3.get() };
    for (TEditor* editor : columns) {
        ASSERT_NE(editor, nullptr);
        // A column without a document would have no editor whose options could change, so an empty
        // one gets a new document first.
        if (!editor->GetActiveEditor())
            editor->New();
    }
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        Button(window, 41, "CheckBoxAddHTMLCodeToClipboard")->setChecked(true);
        // The custom radio button and the size belong together: the checks after the reread expect
        // the system size to be off as well as the stored size to be 13.
        Button(window, 44, "RadioButtonMainMenuUseSystemFontSizeCustom")->setChecked(true);
        // Button() has just turned the window to page 44, so the same page can be fetched again
        // here for a control that is not a button.
        auto* page = dynamic_cast<TOptionsRowPage*>(window->Page(44));
        page->Control<TMySpinEdit>(QStringLiteral("SpinEditMainMenuFontSize"))->SetText(QStringLiteral("13"));
        // This is the third page visited in one opening. The edits made on pages 41 and 44 have to
        // outlast the change of page, since OK is clicked only once, at the end.
        Button(window, 1, "CheckBoxClipboardHistoryEnabled")->setChecked(false);
        window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    form.ProcessCommand(ecOptions);

    for (TEditor* editor : columns) {
        ASSERT_NE(editor->GetActiveEditor(), nullptr);
        EXPECT_TRUE(editor->GetActiveEditor()->Options().Contains(eoAddHTMLCodeToClipboard));
    }
    // Qt keeps a font per widget class; asking for "QMenu" reads the one that menus get, not the
    // application's general font.
    EXPECT_EQ(QApplication::font("QMenu").pointSize(), 13);
    // Action states are brought up to date by hand, so the check does not depend on when the form
    // would next do it by itself.
    form.UpdateActionStates();
    EXPECT_FALSE(form.Actions()->Action(QStringLiteral("ActionToolsClipboardHistory"))->isEnabled());

    // The next run reads what OK kept.
    OptionsContainer()->NoIni();
    OptionsContainer()->ReadIniFile();
    EXPECT_TRUE(OptionsContainer()->AddHTMLCodeToClipboard());
    EXPECT_FALSE(OptionsContainer()->MainMenuUseSystemFontSize());
    EXPECT_EQ(OptionsContainer()->MainMenuFontSize(), 13);
    EXPECT_FALSE(OptionsContainer()->ClipboardHistoryEnabled());
}

// Moves an item on the menu bar page and checks both the live bar and the order kept in the ini
// file.
TEST_F(MainFormOptionsWindowTest, ABarRearrangedInTheOptionsWindowIsRebuiltAfterOK)
{
    auto form = std::make_unique<TMainForm>(QStringList {});
    form->ReportError = [](const QString&) {};
    form->show();
    QApplication::processEvents();
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    {
        TIniFile ini(filename);
        // Makes the window open on page 46, which the lambda then takes with ExistingPage(46)
        // without changing pages.
        ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("OptionsSelectedIndex"), 46);
        ini.UpdateFile();
    }
    // Taken before the window opens and used again after OK, so the rebuild must refill this same
    // TClickrow; a bar replaced by a new object would leave the pointer stale.
    TClickrow* file = form->Bars()->MenuBarPage(QStringLiteral("TabSheetFile"));
    ASSERT_NE(file, nullptr);
    // Fixes the starting order. The expected swap below means something only if ActionFileNew is
    // first now.
    ASSERT_EQ(file->GetItem(0)->Action()->objectName(), QStringLiteral("ActionFileNew"));

    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        auto* page = dynamic_cast<TOptionsMenuBarFrame*>(window->ExistingPage(46));
        ASSERT_NE(page, nullptr);
        // The page works on copies: the first File item moves below the second.
        QTreeWidgetItem* group = page->Tree()->topLevelItem(0);
        // MoveSelectedDown() takes no argument and works on the tree's current item, so the item
        // has to be made current first. Child 0 of the first group is the File page's first item.
        page->Tree()->setCurrentItem(group->child(0));
        page->MoveSelectedDown();
        window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    form->Actions()->Action(QStringLiteral("ActionToolsOptions"))->trigger();

    // The two items have changed places: ActionFileNew went from 0 to 1 and ActionFileOpen from 1
    // to 0.
    EXPECT_EQ(file->GetItem(0)->Action()->objectName(), QStringLiteral("ActionFileOpen"));
    EXPECT_EQ(file->GetItem(1)->Action()->objectName(), QStringLiteral("ActionFileNew"));
    TIniFile ini(filename);
    // The order is stored by position, with the page and the action joined by a colon. Key "0" now
    // names ActionFileOpen, the item that was moved up.
    EXPECT_EQ(ini.ReadString(QStringLiteral("MenuBarItems"), QStringLiteral("0"), QString()),
        QStringLiteral("TabSheetFile:ActionFileOpen"));
}

// Changes options on three pages in one opening and looks for each in the widget it governs: a
// tab's visibility, two tab bars' style sheets and the status bar's font.
TEST_F(MainFormOptionsWindowTest, MenuBarOutputAndStatusBarOptionsReachTheWindowAfterOK)
{
    TMainForm form({});
    form.ReportError = [](const QString&) {};
    QTabWidget* menuBar = form.Bars()->PageControlMenuBar();
    auto* output = form.findChild<QTabWidget*>(QStringLiteral("PageControlOutput"));
    ASSERT_NE(output, nullptr);
    QWidget* button = menuBar->findChild<QWidget*>(QStringLiteral("TabSheetButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(menuBar->isTabVisible(menuBar->indexOf(button))); // shown only when asked

    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // Of the controls set here, this check box is the one expected to bring up the
        // TabSheetButton tab that was hidden above.
        Button(window, 48, "CheckBoxMenuBarTabsShowMenu")->setChecked(true);
        auto* menuBarTabs = dynamic_cast<TOptionsRowPage*>(window->Page(48));
        menuBarTabs->Control<TMySpinEdit>(QStringLiteral("SpinEditMenubarTabHeight"))->SetText(QStringLiteral("29"));
        Button(window, 50, "CheckBoxOutputBoldActiveTab")->setChecked(true);
        auto* outputTabs = dynamic_cast<TOptionsRowPage*>(window->Page(50));
        outputTabs->Control<TMySpinEdit>(QStringLiteral("SpinEditOutputTabHeight"))->SetText(QStringLiteral("33"));
        Button(window, 65, "RadioButtonStatusBarUseSystemFontSizeCustom")->setChecked(true);
        auto* statusBar = dynamic_cast<TOptionsRowPage*>(window->Page(65));
        statusBar->Control<TMySpinEdit>(QStringLiteral("SpinEditStatusBarFontSize"))->SetText(QStringLiteral("15"));
        window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    form.ProcessCommand(ecOptions);

    EXPECT_TRUE(menuBar->isTabVisible(menuBar->indexOf(button)));
    // The tab height is looked for in the style sheet, not measured, so the form need not be
    // shown: 29 typed in the spin edit must come out as "min-height: 29px". The sheet is printed
    // on failure.
    const QString menuBarSheet = menuBar->tabBar()->styleSheet();
    EXPECT_TRUE(menuBarSheet.contains(QStringLiteral("min-height: 29px"))) << menuBarSheet.toStdString();
    const QString outputSheet = output->tabBar()->styleSheet();
    EXPECT_TRUE(outputSheet.contains(QStringLiteral("min-height: 33px"))) << outputSheet.toStdString();
    EXPECT_TRUE(outputSheet.contains(QStringLiteral("font-weight: bold")));
    EXPECT_EQ(form.statusBar()->font().pointSize(), 15);
}

// Runs four rounds, OK and Cancel each with the focus starting in the document and on the menu
// bar. The focus must end in the document in all four, even where it did not start there.
TEST_F(MainFormOptionsWindowTest, OkAndCancelGiveTheKeysBackToTheActiveDocument)
{
    auto form = std::make_unique<TMainForm>(QStringList {});
    form->ReportError = [](const QString&) {};
    form->show();
    QApplication::processEvents();
    TEditor* editor = form->FEditor1.get();
    ASSERT_NE(editor, nullptr);
    if (!editor->GetActiveEditor())
        editor->New();
    ASSERT_NE(editor->GetActiveEditor(), nullptr);
    for (const char* button : { "ButtonOK", "ButtonCancel" }) {
        for (const bool fromBar : { false, true }) {
            // Opened by a key in the document, or from a bar that took the focus on the click.
            QWidget* before = fromBar ? static_cast<QWidget*>(form->Bars()->PageControlMenuBar())
                                      : static_cast<QWidget*>(editor->GetActiveEditor());
            // Sets the starting point anew in each round, since the round before has left the
            // focus in the document.
            before->setFocus();
            QTimer::singleShot(0, [button] {
                auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
                ASSERT_NE(window, nullptr);
                window->findChild<QPushButton*>(QLatin1String(button))->click();
            });
            form->ProcessCommand(ecOptions);
            QApplication::processEvents();
            // Asks the form for its own focus widget, not the application. Qt keeps that per
            // window, so the check holds even when the test's window is not the active one.
            EXPECT_EQ(form->focusWidget(), editor->GetActiveEditor()) << button << " from bar " << fromBar;
        }
    }
}

// A column holds more than text pages: the chat's page, a PDF and an image sit among them.
// OK and the search boxes' shared history walk every page and must pass over those.
TEST_F(MainFormOptionsWindowTest, OkAndTheSearchHistoryPassOverTheChatPdfAndImagePages)
{
    auto form = std::make_unique<TMainForm>(QStringList {});
    form->ReportError = [](const QString&) {};
    form->show();
    QApplication::processEvents();
    TEditor* editor = form->FEditor1.get();
    const QString pdf = Dir.filePath(QStringLiteral("doc.pdf"));
    ASSERT_TRUE(WriteTextPdf(pdf, LetterPages({ "alpha" })));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString png = Dir.filePath(QStringLiteral("pic.png"));
    ASSERT_TRUE(image.save(png));
    form->ProcessCommand(ecFileOpen, pdf);
    form->ProcessCommand(ecFileOpen, png);
    // Made after the PDF and the image, so the new text page is the active one and the two
    // pointers below belong to it. They are kept because the chat page takes over as the active
    // page further down.
    editor->New();
    TsTabSheet* textPage = editor->GetActivePage();
    TInkory* text = editor->GetActiveEditor();
    ASSERT_NE(text, nullptr);
    text->SetText(QStringLiteral("alpha beta\n"));
    OptionsContainer()->SetAIChatShowInTab(true);
    form->ShowAIChat(); // the chat's page is the one shown while the options are confirmed
    ASSERT_NE(form->TabSheetAIChat(), nullptr);
    const int pages = editor->DocumentCount();
    // The PDF, the image, the text page and the chat make four. The test asks for at least that
    // many, which leaves room for a page the form began with.
    ASSERT_GE(pages, 4);

    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        Button(window, 41, "CheckBoxAddHTMLCodeToClipboard")->setChecked(true);
        window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    // ShowOptions() gives true after OK. The text editor has taken the new option although the
    // chat's page was the active one.
    EXPECT_TRUE(form->ShowOptions());
    EXPECT_TRUE(text->Options().Contains(eoAddHTMLCodeToClipboard));
    EXPECT_NE(form->TabSheetAIChat(), nullptr);

    // The search history reaches every bar made; a search shared by all tabs resets the others.
    OptionsContainer()->SetFileSpecificSearch(false);
    // Back to the text page, because the search box and the key press below work on the active
    // page.
    editor->SetActivePage(textPage);
    // "beta" is put in the history first; "alpha" is then typed and confirmed with a carriage
    // return, character 13. It must both join the box's list and be found in the text "alpha
    // beta".
    editor->UpdateSearchItems({ QStringLiteral("beta") });
    QComboBox* box = editor->SearchBoxOf(editor->GetActivePage());
    ASSERT_NE(box, nullptr);
    box->setEditText(QStringLiteral("alpha"));
    editor->SearchTextKeyPress(QChar(13));
    EXPECT_GE(box->findText(QStringLiteral("alpha")), 0);
    EXPECT_EQ(text->SelectedText(), QStringLiteral("alpha"));
    EXPECT_EQ(editor->DocumentCount(), pages);
}

// Checks the layout of page 15 by geometry: where each browse button lies relative to its edit,
// and which widget a click in the middle of a control would hit.
TEST_F(MainFormOptionsWindowTest, BrowseButtonsSitBesideTheirEditsAndLeaveTheRadioButtonsFree)
{
    auto form = std::make_unique<TMainForm>(QStringList {});
    form->ReportError = [](const QString&) {};
    form->show();
    QApplication::processEvents();
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->ChangeFrame(15, false);
        auto* page = dynamic_cast<TOptionsRowPage*>(window->Page(15));
        ASSERT_NE(page, nullptr);
        // Lets the layout settle after the page change; positions read earlier might not be the
        // final ones.
        QApplication::processEvents();
        // Gives a widget's rectangle in the page's coordinates. An edit and its button may have
        // different parents, and their own positions could not be compared then.
        const auto inPage
            = [page](const QWidget* AWidget) { return QRect(AWidget->mapTo(page, QPoint(0, 0)), AWidget->size()); };
        for (const auto& [editName, buttonName] : { std::pair { "EditBrowser", "SpeedButtonBrowser" },
                 { "EditCustomDirectory", "SpeedButtonCustomDirectory" } }) {
            QWidget* edit = page->Control(QLatin1String(editName));
            auto* button = page->findChild<QToolButton*>(QLatin1String(buttonName));
            ASSERT_NE(edit, nullptr);
            ASSERT_NE(button, nullptr);
            const QRect editRect = inPage(edit);
            const QRect buttonRect = inPage(button);
            // On the edit's line, just right of it, about its height.
            EXPECT_GE(buttonRect.left(), editRect.x() + editRect.width()) << buttonName;
            // With an edit at x 100 and 200 wide, the button may begin anywhere from 300 to 320.
            // The sum is used because QRect::right() is one less than x plus width.
            EXPECT_LE(buttonRect.left(), editRect.x() + editRect.width() + 20) << buttonName;
            EXPECT_LE(std::abs(buttonRect.center().y() - editRect.center().y()), 2) << buttonName;
            EXPECT_LE(buttonRect.height(), 2 * editRect.height()) << buttonName;
        }
        // Every label and radio button can be reached by the mouse.
        for (const char* name : { "RadioButtonLatestDirectory", "RadioButtonCurrentWindowsDirectory",
                 "RadioButtonCustomDirectory", "ComboBoxDefaultColor" }) {
            QWidget* control = page->Control(QLatin1String(name));
            ASSERT_NE(control, nullptr) << name;
            // childAt() gives the topmost child at that point, so something lying over the control
            // would be returned in its place. A child of the control counts as a hit too, as a
            // compound widget such as a combo box may have one there.
            QWidget* hit = page->childAt(inPage(control).center());
            EXPECT_TRUE(hit == control || control->isAncestorOf(hit)) << name;
        }
        window->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
    });
    form->ProcessCommand(ecOptions);
}

// Opens and cancels the window three times and expects the stored place to be used each time and
// written back unchanged.
TEST_F(MainFormOptionsWindowTest, TheWindowOpensWhereItWasClosed)
{
    auto form = std::make_unique<TMainForm>(QStringList {});
    form->ReportError = [](const QString&) {};
    form->show();
    QApplication::processEvents();
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    const QPoint place(37, 41);
    {
        TIniFile ini(filename);
        // Stored before the first opening, so the first run already has a place to return to.
        ini.WriteInteger(QStringLiteral("OptionsPosition"), QStringLiteral("Left"), place.x());
        ini.WriteInteger(QStringLiteral("OptionsPosition"), QStringLiteral("Top"), place.y());
        ini.UpdateFile();
    }
    // Where the window stands as it shows: a window manager frames it only after that, and
    // takes a place given later for the inside of the frame.
    struct TShowWatch : QObject {
        QList<QPoint> Places;
        bool eventFilter(QObject* AWatched, QEvent* AEvent) override
        {
            // A filter on the application sees the events of every object in it, so only a Show
            // sent to an options window is recorded.
            if (AEvent->type() == QEvent::Show && qobject_cast<TOptionsForm*>(AWatched))
                Places << static_cast<QWidget*>(AWatched)->pos();
            // False lets the event go on to its receiver; the filter only watches.
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    // Repeating shows up drift. If each close stored the place 10 pixels too low, the top would go
    // 41, 51, 61, and the run number in the message would tell where it began.
    for (int run = 0; run < 3; ++run) {
        QTimer::singleShot(0, [] {
            auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            window->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
        });
        form->ProcessCommand(ecOptions);
        TIniFile ini(filename);
        EXPECT_EQ(QPoint(ini.ReadInteger(QStringLiteral("OptionsPosition"), QStringLiteral("Left"), 0),
                      ini.ReadInteger(QStringLiteral("OptionsPosition"), QStringLiteral("Top"), 0)),
            place)
            << "run " << run;
    }
    qApp->removeEventFilter(&watch);
    // The list must hold exactly three places, so a window shown twice in one run fails as well as
    // one shown elsewhere.
    EXPECT_EQ(watch.Places, QList<QPoint>({ place, place, place }));
}

TEST_F(MainFormOptionsWindowTest, TheSearchFindsTheListPagesByTheirNames)
{
    auto form = std::make_unique<TMainForm>(QStringList {});
    form->ReportError = [](const QString&) {};
    form->show();
    QApplication::processEvents();
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        for (const auto& [search, path] : { std::pair { "additional", "Editor > Additional keywords" },
                 { "Highlight line", "Editor > Highlight line" },
                 { "snippets", "Editor > Completion proposal > Snippets" } }) {
            window->EditSearch()->setText(QLatin1String(search));
            // Calls the search timer's handler directly, so the result is there at once and the
            // test need not wait for the delay after typing.
            window->TimerSearchTimer();
            ASSERT_NE(window->SearchForm(), nullptr);
            QStringList pages;
            for (const TSearchItem& item : window->SearchForm()->FilterList())
                pages << item.Caption;
            // Looks only for the wanted path, as other pages may match the same word. "additional"
            // has to find "Additional keywords", so case does not matter.
            EXPECT_TRUE(pages.contains(QLatin1String(path))) << search << ": " << pages.join(", ").toStdString();
            EXPECT_TRUE(window->SearchForm()->isVisible()) << search;
        }
        window->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
    });
    form->ProcessCommand(ecOptions);
}

TEST_F(MainFormOptionsWindowTest, TheSplitterTakesTheSplitterSize)
{
    auto form = std::make_unique<TMainForm>(QStringList {});
    form->ReportError = [](const QString&) {};
    form->show();
    QApplication::processEvents();
    // The second size is smaller than the first, which shows that each opening takes the value
    // anew and that the handle can shrink as well as grow.
    for (const int size : { 9, 2 }) {
        OptionsContainer()->SetSplitterSize(size);
        QTimer::singleShot(0, [size] {
            auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            auto* splitter = window->findChild<QSplitter*>(QStringLiteral("Splitter"));
            ASSERT_NE(splitter, nullptr);
            EXPECT_EQ(splitter->handleWidth(), size);
            window->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
        });
        form->ProcessCommand(ecOptions);
    }
}
