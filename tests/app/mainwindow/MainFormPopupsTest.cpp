// The pickers of the title bar and the status bar, the popup menus of the document tabs
// and the bookmark list, the side-bar menu, the magnifier and the item-list properties.
#include "app/mainwindow/Magnifier.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "app/dialogs/PopupListDialog.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "app/mainwindow/TitleBar.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include "app/dialogs/ItemListDialog.h"
#include "app/dialogs/PopupPickers.h"
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/encodings/Encodings.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Dir comes from the base fixture. The hooks set in Make capture this fixture, so a form made
// there must not outlive the test; the tests hold it in a local variable.
class MainFormPopupsTest : public TMainFormSettingsTest {
protected:
    // Questions of the first column are answered yes and its errors are collected, so no message
    // box can block a test. The hooks are set once the constructor has returned, so Errors holds
    // only what is reported after that.
    std::unique_ptr<TMainForm> Make(const QStringList& AArguments = {})
    {
        auto form = std::make_unique<TMainForm>(AArguments);
        form->ReportError = [this](const QString& AMessage) { Errors.append(AMessage); };
        TEditorPrompts& prompts = form->FEditor1->Prompts();
        prompts.ShowError = [this](const QString& AMessage) { Errors.append(AMessage); };
        prompts.AskYesOrNo = [](const QString&) { return true; };
        form->show();
        QApplication::processEvents();
        return form;
    }

    QString File(const QString& AName, const QByteArray& AContent) { return WriteTestFile(Dir, AName, AContent); }

    static QAction* Action(TMainForm& AForm, const char* AName)
    {
        return AForm.Actions()->Action(QLatin1String(AName));
    }

    // The texts of a menu's visible items, "-" for a separator, submenus in brackets.
    static QStringList Tree(const QMenu* AMenu)
    {
        // A submenu is expanded by recursion, so a menu with Open, a separator and a submenu
        // Recent holding a and b gives "Open", "-", "Recent [a,b]". Two menus compare equal only
        // if their visible texts agree at each depth.
        QStringList items;
        for (QAction* item : AMenu->actions()) {
            // Items hidden for the current document stay in the menu's action list, so they must
            // be left out here to get what the user would see.
            if (!item->isVisible())
                continue;
            if (item->isSeparator())
                items.append(QStringLiteral("-"));
            else if (item->menu())
                items.append(item->text() + QLatin1String(" [") + Tree(item->menu()).join(u',') + u']');
            else
                items.append(item->text());
        }
        return items;
    }

    QStringList Errors;
};

} // namespace

TEST_F(MainFormPopupsTest, PickersOpenUnderTheirButtonsSelectTheCurrentValueAndApplyTheChoice)
{
    auto form = Make();
    TInkory* editor = form->FEditor1->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    // Gives the highlighter picker a known current row to be checked further down.
    SetHighlighter(editor, QStringLiteral("Python"));
    // Setting the option alone is not relied on to change the bar; ApplyStatusBarOptions carries
    // it over before the button is looked at.
    OptionsContainer()->SetStatusBarShowEncoding(true);
    form->ApplyStatusBarOptions(false);

    // The status-bar button and the title-bar item open the same picker.
    QToolButton* statusEncoding = form->StatusBarPanels()->SpeedButtonStatusBarEncoding;
    ASSERT_TRUE(statusEncoding->isVisible());
    statusEncoding->click();
    TPopupEncodingDialog* encodings = form->FPopupEncodingDialog;
    ASSERT_TRUE(encodings->isVisible());
    // Under the button, moved only as far as the screen's edges ask.
    const QPoint under = statusEncoding->mapToGlobal(QPoint(0, statusEncoding->height()));
    EXPECT_EQ(encodings->pos(),
        PlaceWithin(QRect(under, encodings->size()), encodings->screen()->availableGeometry()));
    ASSERT_NE(encodings->Tree()->currentItem(), nullptr);
    // The rows carry the list's full names, whatever the short display names show.
    EXPECT_EQ(encodings->Tree()->currentItem()->text(0),
        Encodings()->Name(Encodings()->IndexOf(editor->Lines()->Encoding())));
    encodings->ChooseRow(6); // rows in list order: the index fired is the row

    EXPECT_FALSE(encodings->isVisible());
    EXPECT_EQ(editor->Lines()->Encoding(), Encodings()->Encoding(6));
    EXPECT_TRUE(editor->Modified()); // an unnamed document changes without a question

    form->TitleBar()->FTitleBarItemHighlighter->click();
    TPopupHighlighterDialog* highlighters = form->FPopupHighlighterDialog;
    ASSERT_TRUE(highlighters->isVisible());
    ASSERT_NE(highlighters->Tree()->currentItem(), nullptr)
        << TTitleBar::ItemText(form->TitleBar()->FTitleBarItemHighlighter).toStdString() << " / "
        << (editor->Highlighter() ? editor->Highlighter()->Name().toStdString() : std::string("none"));
    EXPECT_EQ(highlighters->Tree()->currentItem()->text(0), QStringLiteral("Python"));
    // Typing into the edit narrows the rows by part of a name: "jso" still finds "JSON", whatever
    // the case of the letters.
    highlighters->ButtonedEdit()->setText(QStringLiteral("jso"));
    const QStringList found = highlighters->VisibleTexts();
    ASSERT_TRUE(found.contains(QStringLiteral("JSON")));
    // ChooseRow takes the position in the whole tree, filtered rows included, so the index is
    // looked up from the item and not from the visible texts. The assertion above makes sure that
    // the item exists.
    highlighters->ChooseRow(highlighters->Tree()->indexOfTopLevelItem(
        highlighters->Tree()->findItems(QStringLiteral("JSON"), Qt::MatchExactly).value(0)));
    EXPECT_EQ(editor->Highlighter()->Name(), QStringLiteral("JSON"));
    EXPECT_EQ(TTitleBar::ItemText(form->TitleBar()->FTitleBarItemHighlighter), QStringLiteral("JSON"));

    // Alt+F11 opens the theme picker from the keyboard; Esc closes it.
    Action(*form, "ActionOpenEditorTheme")->trigger();
    TPopupHighlighterColorDialog* themes = form->FPopupHighlighterColorDialog;
    ASSERT_TRUE(themes->isVisible());
    EXPECT_GT(themes->Tree()->topLevelItemCount(), 1); // every built-in theme
    // One row for each entry of the options' list, so a theme that is dropped or doubled on the
    // way shows up here.
    EXPECT_EQ(themes->Tree()->topLevelItemCount(), OptionsContainer()->HighlighterColorStrings.size());
    themes->hide();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormPopupsTest, FilePickerListsDocumentsByNameAndActivatesTheChosenPage)
{
    // Pages follow the order of opening, b, a, c at 0, 1, 2, while the picker sorts by name into
    // a, b, c. The two orders differ on purpose, so a row number mistaken for a page number would
    // be caught.
    const QString b = File(QStringLiteral("b.txt"), "b\n");
    // The folder has to exist before a file can be written into it.
    QDir(Dir.path()).mkpath(QStringLiteral("sub"));
    const QString a = File(QStringLiteral("sub/a.txt"), "a\n");
    const QString c = File(QStringLiteral("c.txt"), "c\n");
    auto form = Make({ b, a, c });
    TEditor* editor = form->FEditor1.get();
    ASSERT_EQ(editor->DocumentCount(), 3);
    QTabWidget* pages = editor->PageControl();
    pages->setCurrentIndex(2);
    form->SetTitleBarMenuCaptions();

    Action(*form, "ActionOpenFileList")->trigger();
    TPopupFilesDialog* files = form->FPopupFilesDialog;
    ASSERT_TRUE(files->isVisible());
    // The rows show the bare file name, so the document from the folder "sub" appears as "a.txt"
    // and sorts ahead of the others.
    EXPECT_EQ(files->VisibleTexts(), (QStringList { "a.txt", "b.txt", "c.txt" }));
    EXPECT_EQ(files->Tree()->currentItem()->text(0), QStringLiteral("c.txt"));
    files->ChooseRow(0); // a.txt, the second page
    // Row 0 is a.txt, which was opened second and so is page 1; using the row as the page would
    // have activated b.txt.
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(form->TitleBar()->Filename(), a);
}

TEST_F(MainFormPopupsTest, TabPopupShowsWhatFitsTheActiveDocument)
{
    const QString script = File(QStringLiteral("run.cf"), "FileNew\n");
    auto form = Make({ script });
    TEditor* editor = form->FEditor1.get();
    TsTabSheet* page = editor->GetActivePage();
    ASSERT_NE(page, nullptr);
    SetHighlighter(page->FEditor, QStringLiteral("Command File"));
    // The page gets a mix of set and cleared flags, so the ticks checked below must have been read
    // from this page and cannot all be one default.
    page->FReloadAutomatically = true;
    page->FTrimTrailingSpaces = false;
    page->FEditor->SetReadOnly(true);
    // Runs the popup's preparation directly, without opening the menu, and then looks at what it
    // has left in the shared actions.
    form->PopupMenuFilePopup();
    QMenu* popup = form->PopupMenuFile();
    EXPECT_EQ(Tree(popup).value(0), Action(*form, "ActionFileRunCommandFile")->text());
    EXPECT_TRUE(Action(*form, "ActionFileContextMenu")->isVisible());
    // ActionFileCanClose and ActionFileSimpleEditorMode are not set by the test, so their expected
    // values are those of a freshly opened page.
    const struct {
        const char* Action;
        bool Checked;
    } flags[]
        = { { "ActionFileReloadAutomatically", true }, { "ActionFileReadOnly", true }, { "ActionFileCanClose", true },
              { "ActionFileTrimTrailingSpaces", false }, { "ActionFileSimpleEditorMode", false } };
    // The action's name is printed on failure, since the loop would otherwise not tell which flag
    // differed.
    for (const auto& flag : flags)
        EXPECT_EQ(Action(*form, flag.Action)->isChecked(), flag.Checked) << flag.Action;
    EXPECT_FALSE(form->PollTimer()->isActive()); // no reload question while the menu is open

    // An unnamed plain document: no command-file item, no context menu of a file.
    editor->New();
    form->PopupMenuFilePopup();
    EXPECT_FALSE(Action(*form, "ActionFileRunCommandFile")->isVisible());
    // With the command-file item hidden, the separator after it must not be left as the first
    // visible entry.
    EXPECT_NE(Tree(popup).value(0), QStringLiteral("-"));
    EXPECT_FALSE(Action(*form, "ActionFileContextMenu")->isVisible());
    // The tick set for the script's page is gone: the flag belongs to a document, and each popup
    // reads it anew from the active one.
    EXPECT_FALSE(Action(*form, "ActionFileReloadAutomatically")->isChecked());
}

TEST_F(MainFormPopupsTest, BookmarkListPopupChecksAndTogglesTheFilterRow)
{
    auto form = Make();
    TEditor* editor = form->FEditor1.get();
    ASSERT_TRUE(editor->ToggleBookmarkList());
    QMenu* popup = form->PopupMenuBookmarkList();
    ASSERT_EQ(editor->FPopupMenuBookmarkList, popup);
    QAction* filters = Action(*form, "ActionBookmarkListShowFilters");
    // The starting state is remembered and not assumed, so the test holds whether the filter row
    // is shown or hidden by default.
    const bool shown = editor->BookmarkListShowFilters();
    // Emits the signal by its name, so the slots that set the ticks run without a menu opening on
    // the screen.
    QMetaObject::invokeMethod(popup, "aboutToShow");
    EXPECT_EQ(filters->isChecked(), shown);
    filters->trigger();
    EXPECT_EQ(editor->BookmarkListShowFilters(), !shown);
}

TEST_F(MainFormPopupsTest, SideBarCopiesThreeLevelsOfAGroupAndOpensOnHoverOnlyWhenAsked)
{
    // Set before the window is built, so the panel starts out hidden and the command below has
    // something to show.
    OptionsContainer()->SetSidebarMenuVisible(false);
    auto form = Make();
    QWidget* panel = form->PanelSideBarMenu();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    form->ProcessCommand(ecToggleSidebarMenu);
    EXPECT_TRUE(panel->isVisible());
    // The command also writes the new state back to the options, not only to the panel.
    EXPECT_TRUE(OptionsContainer()->SidebarMenuVisible());

    // Edit > Insert > Control character > its items: three levels, all copied.
    QMenu* edit = form->MainMenu(QStringLiteral("ActionEdit"));
    form->ShowSidebarPopupMenu(edit, QPoint(10, 10));
    QMenu* popup = form->PopupMenuSidebar();
    // Tree descends into submenus, so equality covers the nested levels too. The check that
    // follows proves that the third level is really there, as two trees both lacking it would be
    // equal as well.
    EXPECT_EQ(Tree(popup), Tree(edit));
    EXPECT_TRUE(Tree(popup).join(u'|').contains(Action(*form, "ActionEditInsertControlCharacterACK")->text()));
    popup->hide();

    auto* file = panel->findChild<QToolButton*>(QStringLiteral("SpeedButtonSidebarFile"));
    ASSERT_NE(file, nullptr);
    // The popup is emptied before each Enter event, so items found afterwards can only come from
    // that event. Without hovering switched on it must stay empty; with it, the File group is
    // copied in. The same menu object is refilled each time, so the pointer taken earlier stays in
    // use.
    for (const bool hover : { false, true }) {
        OptionsContainer()->SetSidebarMenuShowMenuOnHover(hover);
        popup->clear();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(file, &enter);
        EXPECT_EQ(!popup->actions().isEmpty(), hover);
        if (hover) {
            EXPECT_EQ(Tree(popup), Tree(form->MainMenu(QStringLiteral("ActionFile"))));
        }
        popup->hide();
    }
    // The options outlive the form, so the values changed here are put back by hand, as at the end
    // of the test.
    OptionsContainer()->SetSidebarMenuShowMenuOnHover(false);
    // A separator button opens the Help group.
    auto* separator = panel->findChild<QToolButton*>(QStringLiteral("SpeedButtonSidebarSeparatorSearch"));
    ASSERT_NE(separator, nullptr);
    separator->click();
    EXPECT_EQ(Tree(popup), Tree(form->MainMenu(QStringLiteral("ActionHelp"))));
    popup->hide();

    // Aligned right, the panel moves to the far side of the document columns.
    OptionsContainer()->SetSidebarMenuAlign(1);
    form->ApplySidebarMenu();
    // Moving the panel takes effect when the layout runs, so pending events are handled before
    // positions are read.
    QApplication::processEvents();
    // The column's left edge is converted to the window's coordinates so that it can be compared
    // with the panel's own position.
    EXPECT_GT(panel->x(), form->FEditor1->PageControl()->mapTo(form.get(), QPoint(0, 0)).x());
    OptionsContainer()->SetSidebarMenuAlign(0);
    OptionsContainer()->SetSidebarMenuVisible(false);
}

// The corner is the cursor minus half of the source area, and that area is the window size divided
// by the scaling. At 500,400 with a 200x200 window and scaling 2 the area is 100x100, so the
// corner is 450,350. With 200x100 and scaling 4 it is 50x25; half of 25 is no whole number, and
// 388 is expected for the row. The last case shows that the corner may go negative and is not held
// at the screen's edge.
TEST_F(MainFormPopupsTest, MagnifierCentresItsAreaOnTheMouse)
{
    const struct {
        QPoint Cursor;
        QSize Window;
        int Scaling;
        QPoint Corner;
    } cases[] = {
        { { 500, 400 }, { 200, 200 }, 2, { 450, 350 } },
        { { 500, 400 }, { 200, 100 }, 4, { 475, 388 } },
        { { 10, 10 }, { 160, 160 }, 16, { 5, 5 } },
        { { 0, 0 }, { 200, 200 }, 2, { -50, -50 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMagnifier::SourceCoords(c.Cursor, c.Window, c.Scaling), c.Corner) << c.Scaling;
}

// A red widget with a blue right half gives a picture whose pixels can be predicted. Both fill
// their own background, as a child widget otherwise lets its parent show through and the palette
// colour would not be painted.
TEST_F(MainFormPopupsTest, MagnifierEnlargesTheProgramsOwnWindowWhereTheScreenCannotBeRead)
{
    QWidget source;
    source.setAutoFillBackground(true);
    source.resize(200, 100);
    auto* right = new QWidget(&source);
    right->setAutoFillBackground(true);
    right->setGeometry(100, 0, 100, 100);
    QPalette red = source.palette();
    red.setColor(QPalette::Window, Qt::red);
    source.setPalette(red);
    QPalette blue = right->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    right->setPalette(blue);
    source.show();
    QApplication::processEvents();

    TMagnifier magnifier(&source);
    // When the real screen is read, other windows may cover the test widget, so the colours could
    // not be relied on.
    if (magnifier.ReadsScreen())
        GTEST_SKIP() << "reads the real screen here";
    magnifier.resize(80, 80);
    magnifier.SetScaling(4);
    // The 20x20 area around the red/blue boundary: left half red, right half blue.
    const QImage picture = magnifier.Capture(source.mapToGlobal(QPoint(100, 50)));
    ASSERT_EQ(picture.size(), QSize(80, 80));
    // An 80 pixel picture at scaling 4 covers 20 source pixels, from 90 to 110 around the boundary
    // at 100. Picture column 5 therefore comes from about 91, in the red half, and column 75 from
    // about 108, in the blue one.
    EXPECT_EQ(picture.pixelColor(5, 40), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(75, 40), QColor(Qt::blue));
    // Far outside the window there is nothing of the program to show.
    const QImage outside = magnifier.Capture(source.mapToGlobal(QPoint(5000, 5000)));
    // Where no widget of the program lies, the picture keeps the magnifier's own background
    // colour.
    EXPECT_EQ(outside.pixelColor(40, 40), magnifier.palette().color(QPalette::Window));
}

TEST_F(MainFormPopupsTest, MagnifierActionsShowHideTakeEscAndKeepTheirSettings)
{
    // This test needs stored settings, because a second window has to find what the first one
    // left.
    AppParams.UseIni = true;
    auto form = Make();
    TMagnifier* magnifier = form->Magnifier();
    ASSERT_NE(magnifier, nullptr);
    QAction* toggle = Action(*form, "ActionToolsMagnifier");
    toggle->trigger();
    EXPECT_TRUE(magnifier->isVisible());
    // Esc is the toggle's shortcut only while the magnifier shows, so that pressing it closes the
    // magnifier.
    EXPECT_EQ(toggle->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(Action(*form, "ActionToolsMagnifierClose")->isEnabled());
    Action(*form, "ActionToolsMagnifierClose")->trigger();
    EXPECT_FALSE(magnifier->isVisible());
    EXPECT_TRUE(toggle->shortcut().isEmpty()); // Esc belongs to the window again

    // The title-bar item follows its toggle and runs the magnifier too.
    QToolButton* item = form->TitleBar()->FTitleBarItemMagnifier;
    // The item may start shown or hidden. If it was hidden, the command has just shown it, so it
    // can be clicked and is then hidden again; if it was shown, there is nothing left to click.
    const bool wasVisible = OptionsContainer()->TitlebarMagnifierVisible();
    form->ProcessCommand(ecToggleTitleBarMagnifier);
    EXPECT_EQ(item->isVisible(), !wasVisible);
    if (!wasVisible) {
        item->click();
        EXPECT_TRUE(magnifier->isVisible());
        item->click();
        EXPECT_FALSE(magnifier->isVisible());
        form->ProcessCommand(ecToggleTitleBarMagnifier);
    }

    Action(*form, "ActionToolsMagnifierScaling8x")->trigger();
    Action(*form, "ActionToolsMagnifierStyleRectangle")->trigger();
    Action(*form, "ActionToolsMagnifierBorderStyleNone")->trigger();
    EXPECT_EQ(magnifier->Scaling(), 8);
    EXPECT_TRUE(Action(*form, "ActionToolsMagnifierScaling8x")->isChecked());
    // The scalings exclude each other, so choosing 8x must also take the tick from the others.
    EXPECT_FALSE(Action(*form, "ActionToolsMagnifierScaling2x")->isChecked());
    // The first window is shut down and destroyed before the second is built, so the values found
    // there cannot come from the old magnifier.
    form->FormDestroy();
    form.reset();

    auto again = Make();
    EXPECT_EQ(again->Magnifier()->Scaling(), 8);
    EXPECT_EQ(again->Magnifier()->Style(), int(TMagnifier::msRectangle));
    EXPECT_EQ(again->Magnifier()->BorderStyle(), int(TMagnifier::bsNone));
    // The restored style must reach the menu's ticks too, not only the magnifier.
    EXPECT_TRUE(Action(*again, "ActionToolsMagnifierStyleRectangle")->isChecked());
    again->FormDestroy();
}

TEST_F(MainFormPopupsTest, ItemListPropertiesReplaceTheListOnOkOnlyAndRebuildTheMenu)
{
    const QString a = File(QStringLiteral("a.txt"), "a\n");
    const QString b = File(QStringLiteral("b.txt"), "b\n");
    auto form = Make();
    OptionsContainer()->FavouriteFileStrings = QStringList { a };
    form->CreateFavouritesMenu();
    // ProcessCommand does not return while the modal dialog is open, so the answer is queued
    // beforehand and runs inside the dialog's own event loop. The result and items are captured by
    // value because this call has long returned by then. A failed assertion in the timer leaves
    // only that lambda, not the test.
    const auto answer = [](int AResult, const QStringList& AItems) {
        QTimer::singleShot(0, [AResult, AItems] {
            auto* dialog = qobject_cast<TItemListDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Favourite items"));
            dialog->SetItems(AItems);
            dialog->done(AResult);
        });
    };
    // Cancelling has to discard the edited items, so the list still holds just a.txt afterwards.
    answer(mrCancel, { b });
    form->ProcessCommand(ecFavouriteProperties);
    EXPECT_EQ(OptionsContainer()->FavouriteFileStrings, QStringList { a });
    // The new order b, a differs from the names' order, which shows that the list is taken as
    // given and not sorted.
    answer(mrOk, { b, a });
    form->ProcessCommand(ecFavouriteProperties);
    EXPECT_EQ(OptionsContainer()->FavouriteFileStrings, (QStringList { b, a }));
    QStringList files;
    // Only entries that carry a string in their data are files; separators and command items are
    // passed over. Reading them in menu order proves that the menu was rebuilt from the new list.
    for (QAction* item : form->MainMenu(QStringLiteral("ActionFileFavourites"))->actions())
        if (item->data().typeId() == QMetaType::QString)
            files.append(item->data().toString());
    EXPECT_EQ(files, (QStringList { b, a }));
}
