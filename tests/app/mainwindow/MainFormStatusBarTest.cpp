// The status bar, title bar, list menus and selectors of the main window, on real files.
#include "app/dialogs/ChangedFilesDialog.h"
#include "app/dialogs/PopupPickers.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/SelectionInfoCounter.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "app/mainwindow/StatusTexts.h"
#include "app/mainwindow/TitleBar.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/encodings/Encodings.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "app/viewers/pdf/Leafview.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkorySelection.h"
#include "platform/encoding/Encoding.h"
#include "tests/app/viewers/pdf/PdfTestSupport.h"
#include "tests/support/InkoryUserInput.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Opens real files in a main window and compares the texts and states of its bars and menus with
// the document in front. Make builds the window and replaces its prompts with handlers that record
// into Errors and Questions and reply from Answer and SaveAnswer, so no dialog waits for a user.
// Tests then act through commands, actions or sent mouse events, let the event loop run so that
// deferred updates arrive, and read the labels. Options are shared by the whole program and mostly
// take effect once the matching apply or create method of the form is called.
class MainFormStatusBarTest : public TMainFormSettingsTest {
protected:
    // The arguments are the files to open. Whatever the constructor reports comes before the
    // handlers are in place and is not recorded. The handlers hold a pointer to the fixture, so
    // the form must not outlive the test body; the returned unique_ptr sees to that. Only the
    // first column's prompts are replaced here.
    std::unique_ptr<TMainForm> Make(const QStringList& AArguments = {})
    {
        auto form = std::make_unique<TMainForm>(AArguments);
        form->ReportError = [this](const QString& AMessage) { Errors.append(AMessage); };
        TEditorPrompts& prompts = form->FEditor1->Prompts();
        prompts.ShowError = [this](const QString& AMessage) { Errors.append(AMessage); };
        // Answer is read when the question is put, so a test can change it between two calls on
        // the same form.
        prompts.AskYesOrNo = [this](const QString& AMessage) {
            Questions.append(AMessage);
            return Answer;
        };
        prompts.AskSaveChanges = [this](const QString&) { return SaveAnswer; };
        form->show();
        // Lets the updates queued by opening and showing run, so a test starts from settled bars.
        QApplication::processEvents();
        return form;
    }

    QString File(const QString& AName, const QByteArray& AContent) { return WriteTestFile(Dir, AName, AContent); }

    // The selection is counted in the background and its result arrives through the event loop.
    // Both steps are needed before reading: Wait for the count, then the events that put it into
    // the hint.
    static QString Hint(TMainForm& AForm)
    {
        AForm.SelectionInfoCounter()->Wait();
        QApplication::processEvents();
        return AForm.StatusBarPanels()->Hint();
    }

    // Collects messages from both the form and the first column; tests that expect a clean run
    // check it at the end.
    QStringList Errors;
    QStringList Questions;
    // Yes by default; a test that wants a refusal sets it before acting.
    bool Answer = true;
    // The reply when unsaved changes would be lost: by default they are dropped without saving.
    int SaveAnswer = mrNo;
};

} // namespace

// The file gives every number expected below. Its first line has 7 characters and its second 13,
// plus two line breaks: length 22. Without blanks and breaks 3 + 3 + 5 + 2 + 4 = 17 characters
// remain. The last break opens an empty third line. Five pieces stand between blanks but the word
// count is 4, so 4x does not count as a word.
TEST_F(MainFormStatusBarTest, CaretCountsSelectionAndLineBreakFollowTheDocument)
{
    const QString a = File(QStringLiteral("a.txt"), "one two\nthree 4x five\n");
    auto form = Make({ a });
    TOptionsContainer* options = OptionsContainer();
    options->SetStatusBarShowCharacterCount(true);
    options->SetStatusBarShowLineCount(true);
    options->SetShowSelectionInfo(true);
    options->SetStatusBarShowFileLineBreak(true);
    options->SetStatusBarCaretFormat(QStringLiteral("<row>: <column>"));
    // Setting an option does not touch the panels; this call carries the new values over to them.
    form->ApplyStatusBarOptions(false);
    TStatusBarPanels* p = form->StatusBarPanels();
    TInkory* editor = form->FEditor1->GetActiveEditor();
    ASSERT_NE(editor, nullptr);

    // The character counts from 1 and the line from 0, so { 4, 1 } is shown as row 2, column 4.
    editor->SetTextPosition({ 4, 1 });
    QApplication::processEvents();
    EXPECT_EQ(p->SpeedButtonStatusBarCaretPosition->text(), QStringLiteral("2: 4"));
    EXPECT_EQ(p->LabelStatusBarCharacterCount->text(), QStringLiteral("Character count: 17"));
    EXPECT_EQ(p->LabelStatusBarLineCount->text(), QStringLiteral("Line count: 3"));
    EXPECT_EQ(p->SpeedButtonStatusBarLineBreak->text(), QStringLiteral("LF"));
    // Wide enough for "CRLF" while it shows "LF".
    EXPECT_GE(p->SpeedButtonStatusBarLineBreak->minimumWidth(),
        p->SpeedButtonStatusBarLineBreak->fontMetrics().horizontalAdvance(QStringLiteral("CRLF")));
    EXPECT_TRUE(Hint(*form).isEmpty());

    editor->SelectAll();
    // Called directly so that the check does not depend on when the editor reports its change.
    form->EditorCaretChanged(editor);
    EXPECT_EQ(Hint(*form), QStringLiteral("Length: 22   Line count: 3   Word count: 4   Character count: 17"));
    editor->ClearSelection();
    form->EditorCaretChanged(editor);
    EXPECT_TRUE(Hint(*form).isEmpty());

    // A newer caret move drops the count of an older selection.
    editor->SelectAll();
    form->EditorCaretChanged(editor);
    editor->ClearSelection();
    form->EditorCaretChanged(editor);
    EXPECT_TRUE(Hint(*form).isEmpty());

    options->SetStatusBarShowLineCount(false);
    form->ApplyStatusBarOptions(false);
    EXPECT_FALSE(p->LabelStatusBarLineCount->isVisibleTo(form.get()));

    // With no document left there is no caret to describe and no line break to show, so the one
    // field is emptied and the other hidden.
    form->FEditor1->CloseAll();
    QApplication::processEvents();
    EXPECT_TRUE(p->SpeedButtonStatusBarCaretPosition->text().isEmpty());
    EXPECT_FALSE(p->SpeedButtonStatusBarLineBreak->isVisibleTo(form.get()));
}

// The bar and the hint share the same place, so hiding the progress must also bring the hint back.
TEST_F(MainFormStatusBarTest, ProgressReplacesTheHintWhileShown)
{
    auto form = Make();
    TStatusBarPanels* p = form->StatusBarPanels();
    form->ProgressBarShow(50);
    form->ProgressBarStepChange(20);
    EXPECT_TRUE(p->ProgressBar->isVisibleTo(form.get()));
    // The step is the bar's value as given, neither added to an earlier one nor turned into a
    // percentage of 50.
    EXPECT_EQ(p->ProgressBar->value(), 20);
    form->ProgressBarHide();
    EXPECT_FALSE(p->ProgressBar->isVisibleTo(form.get()));
    EXPECT_TRUE(p->LabelStatusBarHint->isVisibleTo(form.get()));
}

TEST_F(MainFormStatusBarTest, TitleBarShowsNamesEscapedAndThePathShortened)
{
    // Long enough that the whole path does not fit the title bar at the width set below.
    const QString folder = Dir.filePath(QStringLiteral("a very long folder name that keeps going/and going on"));
    QDir().mkpath(folder);
    // The ampersand matters: in a Qt button text a single one marks a shortcut letter, so it has
    // to be doubled to be seen.
    const QString name = folder + QStringLiteral("/R&D notes.txt");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x\n");
    f.close();
    auto form = Make({ name });
    OptionsContainer()->SetShowEncodingSelection(true);
    OptionsContainer()->SetShowHighlighterSelection(true);
    form->resize(900, 300);
    // Called after the resize and the options, as both decide how much room the file name gets.
    form->SetTitleBarMenuCaptions();
    TTitleBar* bar = form->TitleBar();
    // Only the text on the button is shortened and escaped; Filename() keeps the full name.
    EXPECT_EQ(bar->Filename(), name);
    const QString shown = bar->FTitleBarItemFilename->text();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString(); // shortened in the middle
    EXPECT_TRUE(shown.endsWith(QStringLiteral("R&&D notes.txt"))) << shown.toStdString();
    EXPECT_FALSE(TTitleBar::ItemText(bar->FTitleBarItemEncoding).isEmpty());
    EXPECT_TRUE(bar->FTitleBarItemFavourite->isEnabled());

    // The marker adds the file to the favourites and takes it out again.
    bar->FTitleBarItemFavourite->click();
    // The full path is stored, not the shortened text of the title bar.
    EXPECT_EQ(OptionsContainer()->FavouriteFileStrings, QStringList({ name }));
    EXPECT_TRUE(bar->IsFavourite());
    bar->FTitleBarItemFavourite->click();
    EXPECT_TRUE(OptionsContainer()->FavouriteFileStrings.isEmpty());
    EXPECT_FALSE(bar->IsFavourite());
}

// Whatever changes the page (a click on a tab, Ctrl+Tab, a click on the tab shown in another
// column), the title bar, the pickers and the status bar speak of the document now shown,
// an image page included.
TEST_F(MainFormStatusBarTest, ATabSwitchUpdatesEveryFieldOfTheActiveDocument)
{
    const QString a = File(QStringLiteral("a.txt"), "one\ntwo\n");
    // The byte order mark gives this file another encoding than a.txt, so a title bar that was not
    // updated can be told apart.
    const QString b = File(QStringLiteral("b.json"), "\xEF\xBB\xBF{\n  \"k\": 1\n}\n");
    // A page without a text editor, for which the text fields must be empty.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString c = Dir.filePath(QStringLiteral("c.png"));
    ASSERT_TRUE(image.save(c));
    auto form = Make({ a, b, c });
    OptionsContainer()->SetShowHighlighterColorSelection(true); // read from the settings by the window
    QTabWidget* pages = form->FEditor1->PageControl();
    ASSERT_EQ(form->FEditor1->DocumentCount(), 3);
    pages->setCurrentIndex(1);
    TInkory* json = form->FEditor1->GetActiveEditor();
    // A theme that differs from the one a.txt keeps, for the same reason as the different
    // encodings.
    SetHighlighterColors(json, QStringLiteral("Monokai"));
    json->SetTextPosition({ 3, 1 });
    pages->setCurrentIndex(0);
    TInkory* text = form->FEditor1->GetActiveEditor();
    // The inserted letter moves the caret from column 2 to 3 and marks the document as modified,
    // which gives "1: 3" and "Modified" in the table below.
    text->SetTextPosition({ 2, 0 });
    text->InsertText(QStringLiteral("x"));
    form->SetLayout(1); // a second column, with a new document of its own
    ASSERT_NE(form->FEditor2, nullptr);
    TInkory* fresh = form->FEditor2->GetActiveEditor();
    ASSERT_NE(fresh, nullptr);
    // Leaves the JSON page current in the first column, so the first click in the table really
    // changes the tab.
    form->FEditor1->PageControl()->setCurrentIndex(1);
    QApplication::processEvents();

    // Sends a press and a release to the middle of the tab, so the tab bar handles them like a
    // user's click. This also works on the tab already shown, where the current index does not
    // change and no index signal follows.
    const auto click = [](QTabWidget* APages, int AIndex) {
        QTabBar* tabs = APages->tabBar();
        const QPointF at = tabs->tabRect(AIndex).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(tabs, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, tabs->mapToGlobal(at), Qt::LeftButton, {}, {});
        QApplication::sendEvent(tabs, &release);
    };
    QAction* nextPage = form->Actions()->Action(QStringLiteral("ActionViewNextPage")); // Ctrl+Tab
    ASSERT_NE(nextPage, nullptr);
    TTitleBar* bar = form->TitleBar();
    TStatusBarPanels* p = form->StatusBarPanels();
    // Expected encodings and themes are read from the documents themselves, so the table does not
    // depend on the defaults in force.
    const QString jsonEncoding = GetEncodingName(json->Lines()->Encoding());
    const QString textTheme = text->Highlighter()->Colors()->Name();
    // The steps build on each other: next-page goes from a to b and from b to c. The last two rows
    // click tabs that are already current in their column, so only the active column changes and
    // the bars must follow that too.
    const struct {
        QTabWidget* Pages;
        int Tab; // -1: the next-page command
        QString File, Encoding, Highlighter, Theme, Caret, Modified;
    } shown[] = {
        { pages, 0, a, GetEncodingName(text->Lines()->Encoding()), "Text", textTheme, "1: 3", "Modified" },
        { pages, -1, b, jsonEncoding, "JSON", "Monokai", "2: 3", "" },
        { pages, -1, c, "", "", "", "", "" },
        { pages, 1, b, jsonEncoding, "JSON", "Monokai", "2: 3", "" },
        { form->FEditor2->PageControl(), 0, "", GetEncodingName(fresh->Lines()->Encoding()), "Text",
            fresh->Highlighter()->Colors()->Name(), "1: 1", "" },
        { pages, 1, b, jsonEncoding, "JSON", "Monokai", "2: 3", "" },
    };
    // Were these equal, a field left over from the previous document would pass unnoticed.
    ASSERT_NE(shown[0].Encoding, shown[1].Encoding);
    ASSERT_NE(shown[0].Theme, shown[1].Theme);
    for (const auto& s : shown) {
        SCOPED_TRACE(s.File.toStdString() + " " + std::to_string(s.Tab));
        if (s.Tab < 0)
            nextPage->trigger();
        else
            click(s.Pages, s.Tab);
        // The bars may update after the switch has returned, so they are read only once the queued
        // events have run.
        QApplication::processEvents();
        EXPECT_EQ(bar->Filename().toStdString(), s.File.toStdString());
        EXPECT_EQ(TTitleBar::ItemText(bar->FTitleBarItemEncoding).toStdString(), s.Encoding.toStdString());
        EXPECT_EQ(TTitleBar::ItemText(bar->FTitleBarItemHighlighter).toStdString(), s.Highlighter.toStdString());
        EXPECT_EQ(TTitleBar::ItemText(bar->FTitleBarItemEditorTheme).toStdString(), s.Theme.toStdString());
        EXPECT_EQ(p->SpeedButtonStatusBarCaretPosition->text().toStdString(), s.Caret.toStdString());
        EXPECT_EQ(p->LabelStatusBarModifiedInfo->text().toStdString(), s.Modified.toStdString());
    }
    // The picker preselects the shown document's entry.
    bar->FTitleBarItemHighlighter->click();
    ASSERT_NE(form->FPopupHighlighterDialog->Tree()->currentItem(), nullptr);
    EXPECT_EQ(form->FPopupHighlighterDialog->Tree()->currentItem()->text(0), QStringLiteral("JSON"));
    // Closed by hand, because nothing was picked that would close it.
    form->FPopupHighlighterDialog->hide();
}

// Not only a tab switch: whatever changes the active document, or which document is the
// active one, the title bar and the status bar speak of it as it is now.
TEST_F(MainFormStatusBarTest, TheBarsFollowEveryChangeOfTheActiveDocument)
{
    const QString a = File(QStringLiteral("a.txt"), "alpha\nbeta\ngamma beta\n");
    const QString b = File(QStringLiteral("b.json"), "{\n  \"k\": 1\n}\n");
    const QString c = File(QStringLiteral("c.txt"), "plain\n");
    const QString pdf = Dir.filePath(QStringLiteral("doc.pdf"));
    ASSERT_TRUE(WriteTextPdf(pdf, LetterPages({ "alpha" })));
    // Declared before the form because the SaveFile handler below refers to it; it is therefore
    // destroyed after the form.
    const QString pdfCopy = Dir.filePath(QStringLiteral("copy.pdf"));
    auto form = Make({ a });
    TOptionsContainer* options = OptionsContainer();
    options->SetShowEncodingSelection(true);
    options->SetShowHighlighterSelection(true);
    options->SetShowHighlighterColorSelection(true);
    // The same format is used in expectShown to work out the expected text, so the two have to be
    // changed together.
    options->SetStatusBarCaretFormat(QStringLiteral("<row>: <column>"));
    form->ApplyStatusBarOptions(false);
    // Stands in for the file dialog and names the copy as the target of Save As.
    form->FEditor1->Prompts().SaveFile
        = [&](const QString&, const QString&, const QString&, const QString&, int) { return pdfCopy; };
    TTitleBar* bar = form->TitleBar();
    TStatusBarPanels* p = form->StatusBarPanels();

    // Works out what the bars should say from the active document and compares it with what they
    // do say. It only processes events and asks for no refresh, so a change that fails to announce
    // itself is caught. A failed ASSERT in here leaves the lambda, not the test.
    const auto expectShown = [&](const char* AStep) {
        SCOPED_TRACE(AStep);
        QApplication::processEvents(); // what the change itself asked for
        TEditor* editor = form->FEditor;
        const TsTabSheet* page = editor ? editor->GetActivePage() : nullptr;
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(bar->Filename().toStdString(), page->DocumentFilename().toStdString());
        // Null for a page such as a PDF; the expected texts then stay empty, and only the file
        // name is compared with a real value.
        const TInkory* text = editor->GetActiveEditor();
        QString encoding, highlighter, theme, caret, modified;
        if (text) {
            encoding = GetEncodingName(text->Lines()->Encoding());
            highlighter = text->Highlighter()->Name();
            theme = text->Highlighter()->Colors()->Name();
            caret = FormatCaretPosition(
                QStringLiteral("<row>: <column>"), text->ViewPosition().Row, text->ViewPosition().Column);
            modified = text->Modified() ? QStringLiteral("Modified") : QString();
        }
        EXPECT_EQ(TTitleBar::ItemText(bar->FTitleBarItemEncoding).toStdString(), encoding.toStdString());
        EXPECT_EQ(TTitleBar::ItemText(bar->FTitleBarItemHighlighter).toStdString(), highlighter.toStdString());
        EXPECT_EQ(TTitleBar::ItemText(bar->FTitleBarItemEditorTheme).toStdString(), theme.toStdString());
        EXPECT_EQ(p->SpeedButtonStatusBarCaretPosition->text().toStdString(), caret.toStdString());
        EXPECT_EQ(p->LabelStatusBarModifiedInfo->text().toStdString(), modified.toStdString());
    };

    // Three columns, a JSON file and a changed text in front in the last two.
    form->ProcessCommand(ecToggleLayout, qint64(2));
    // The third column has to exist before anything is opened in it.
    ASSERT_NE(form->FEditor3, nullptr);
    form->FEditor3->Open(b, true);
    form->FEditor3->GetActiveEditor()->SetTextPosition({ 2, 1 });
    // Leaves the second column with a modified document that has two lines, unlike the JSON file
    // in the third.
    form->FEditor2->GetActiveEditor()->InsertText(QStringLiteral("draft\ndraft"));
    // Emits the tab widget's click signal for its first tab, which is how the third column is made
    // the active one.
    form->FEditor3->PageControl()->tabBarClicked(0);
    expectShown("three columns");
    form->ProcessCommand(ecToggleLayout, qint64(0)); // Layout > Single
    // The column that was active is gone now, so the form must already point at a remaining one;
    // expectShown reads exactly that pointer.
    ASSERT_EQ(form->FEditor3, nullptr);
    expectShown("one column again");
    form->FEditor1->PageControl()->setCurrentIndex(0);
    TInkory* text = form->FEditor1->GetActiveEditor();
    // The merge may change which page is in front. The steps below edit and save this document, so
    // it must be a.txt.
    ASSERT_EQ(text->FullFilename(), a);

    // Makes the document modified, so that saving has a "Modified" to take away.
    text->InsertText(QStringLiteral("x"));
    form->Actions()->Action(QStringLiteral("ActionFileSave"))->trigger(); // Ctrl+S
    EXPECT_FALSE(text->Modified());
    expectShown("saved");

    // Puts the caret at the top and lets the bars show that, so the jump to the third line is a
    // visible change.
    text->SetTextPosition({ 0, 0 });
    QApplication::processEvents();
    form->ProcessCommand(ecFileToggleSearch);
    form->FEditor1->GetActiveComboBoxSearchText()->setEditText(QStringLiteral("gamma"));
    form->ProcessCommand(ecFindNext);
    EXPECT_EQ(text->TextPosition().Line, 2);
    expectShown("a search jump");

    form->FEditor1->Open(c, true);
    const QString before = GetEncodingName(form->FEditor1->GetActiveEditor()->Lines()->Encoding());
    QFile file(c);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A lone E9 byte followed by a line break is not valid UTF-8, so the reload has to settle on
    // another encoding.
    file.write("caf\xE9\n"); // rewritten outside in an ANSI code page
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    // Stands in for the dialog that lists changed files and replies that each one is to be
    // reloaded, identified by its page index.
    form->FEditor1->Prompts().ChangedFiles = [](QList<TChangedFile>& AFiles) {
        QList<TReloadChoice> choices;
        for (const TChangedFile& changed : AFiles)
            choices.append({ changed.Info.PageIndex, true });
        return choices;
    };
    form->CheckFileDateTimes(); // the poll timer, no input
    // Makes sure the reload really changed the encoding; otherwise the comparison below would
    // prove nothing.
    ASSERT_NE(GetEncodingName(form->FEditor1->GetActiveEditor()->Lines()->Encoding()), before);
    expectShown("reloaded in another encoding");

    form->ProcessCommand(ecFileOpen, pdf);
    ASSERT_NE(form->FEditor1->GetLeafview(), nullptr);
    form->ProcessCommand(ecFileSaveAs);
    // The open page must carry the new name before the title bar can be expected to show it.
    ASSERT_EQ(form->FEditor1->GetLeafview()->Filename(), pdfCopy);
    expectShown("a PDF saved under a new name");
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'|').toStdString();
}

// Each menu is built from a list in the options, so the tests fill the list, call the matching
// create method and look at the entries.
TEST_F(MainFormStatusBarTest, ListMenusAreBuiltWithoutASettingsFileAndKeepTheirFiles)
{
    // Set before the form is made, so that it starts without a settings file.
    AppParams.UseIni = false;
    const QString a = File(QStringLiteral("a.txt"), "a\n");
    const QString b = File(QStringLiteral("b.txt"), "b\n");
    auto form = Make();
    TOptionsContainer* options = OptionsContainer();

    // The name of a file that does not exist, which the menu has to leave out.
    options->ReopenFileStrings = { Dir.filePath(QStringLiteral("gone.txt")) };
    form->CreateFileReopenList();
    QMenu* reopen = form->MainMenu(QStringLiteral("ActionFileReopen"));
    ASSERT_NE(reopen, nullptr);
    // Only missing files: the separator and "Properties..." remain.
    ASSERT_EQ(reopen->actions().size(), 2);
    EXPECT_TRUE(reopen->actions()[0]->isSeparator());
    // An empty list gives a menu with no entries at all, unlike a list whose files are merely
    // missing.
    options->ReopenFileStrings.clear();
    form->CreateFileReopenList();
    EXPECT_TRUE(reopen->actions().isEmpty());

    options->FavouriteFileStrings.clear();
    form->CreateFavouritesMenu();
    QMenu* favourites = form->Bars()->PopupMenus.value(QStringLiteral("FileFavourites"));
    ASSERT_NE(favourites, nullptr);
    ASSERT_EQ(favourites->actions().size(), 1); // "Properties..." even when empty
    options->FavouriteFileStrings = { a, b };
    form->CreateFavouritesMenu();
    // Two files and two further entries, where the empty menu had just one.
    ASSERT_EQ(favourites->actions().size(), 4);
    // Numbering starts at 0, so the second file carries the shortcut 1.
    EXPECT_EQ(favourites->actions()[1]->text(), QStringLiteral("&1 ") + b);
    favourites->actions()[1]->trigger();
    EXPECT_EQ(form->FEditor1->ActiveFullFilename(), b);

    QStringList ran;
    // Records the command instead of running it, so the trigger below starts no program.
    form->OpenShellItemHandler = [&ran](const QString& ACommand, bool) { ran.append(ACommand); };
    options->CommandPromptStrings = { QStringLiteral("make && make test") };
    form->CreateCommandPromptMenu();
    QMenu* prompts = form->Bars()->PopupMenus.value(QStringLiteral("FileOpenCommandPrompt"));
    ASSERT_NE(prompts, nullptr);
    // Each ampersand of the command is doubled for display, so && becomes &&&&. The single one
    // before the 0 is the menu's own shortcut mark.
    EXPECT_EQ(prompts->actions()[0]->text(), QStringLiteral("&0 make &&&& make test"));
    prompts->actions()[0]->trigger();
    // What is run is the stored command, not the escaped text of the entry.
    EXPECT_EQ(ran, QStringList({ QStringLiteral("make && make test") }));
}

// SetBookmarks writes the active document's bookmarks into the texts and enabled states of the
// actions; it is called by hand after each change.
TEST_F(MainFormStatusBarTest, BookmarkActionsFollowTheActiveDocumentAndClearWhenHidden)
{
    const QString a = File(QStringLiteral("a.txt"), QByteArray("line\n").repeated(20));
    auto form = Make({ a });
    TInkory* editor = form->FEditor1->GetActiveEditor();
    editor->SetBookmark(1, { 1, 16 });
    form->SetBookmarks();
    QAction* goTo2 = form->Actions()->Action(QStringLiteral("ActionGoToBookmarks2"));
    QAction* goTo3 = form->Actions()->Action(QStringLiteral("ActionGoToBookmarks3"));
    ASSERT_TRUE(goTo2 && goTo3);
    EXPECT_EQ(goTo2->text(), QStringLiteral("Bookmark &2: Line 17"));
    EXPECT_TRUE(goTo2->isEnabled());
    EXPECT_FALSE(goTo3->isEnabled());

    // The editor still holds the bookmark, yet with the option off its action loses the line
    // number and is disabled.
    OptionsContainer()->SetLeftMarginShowBookmarks(false);
    form->SetBookmarks();
    EXPECT_EQ(goTo2->text(), QStringLiteral("Bookmark &2"));
    EXPECT_FALSE(goTo2->isEnabled());
    // Puts the shared option back, since it outlives this form.
    OptionsContainer()->SetLeftMarginShowBookmarks(true);
}

// The file holds é as the two UTF-8 bytes C3 A9. Read as ISO 8859-1 each byte is a character of
// its own, so a second reading gives Ã and ©; this tells reading the file again from merely
// relabelling the text.
TEST_F(MainFormStatusBarTest, EncodingChangeAsksBeforeAnythingChanges)
{
    const QString a = File(QStringLiteral("a.txt"), "caf\xc3\xa9\n");
    auto form = Make({ a });
    TInkory* editor = form->FEditor1->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    // SelectedEncodingClick takes a position in the list of encodings, so it is looked up by name
    // rather than written as a number.
    const int latin1 = Encodings()->Names().indexOf(QStringLiteral("Western European (ISO 8859-1)"));
    ASSERT_GE(latin1, 0) << Encodings()->Names().join(u'|').toStdString();
    TEncoding* before = editor->Lines()->Encoding();

    // No: text and encoding stay as they were.
    Answer = false;
    form->SelectedEncodingClick(latin1);
    ASSERT_EQ(Questions.size(), 1);
    // The question has to name the encoding that was chosen, not the current one.
    EXPECT_TRUE(Questions[0].contains(Encodings()->Name(latin1))) << Questions[0].toStdString();
    EXPECT_EQ(editor->Lines()->Encoding(), before);
    EXPECT_EQ(editor->Text(), QStringLiteral("caf\u00e9\n"));
    EXPECT_FALSE(editor->Modified());

    // Yes: the file is read again in the new encoding.
    Answer = true;
    form->SelectedEncodingClick(latin1);
    EXPECT_EQ(editor->Lines()->Encoding(), Encodings()->Encoding(latin1));
    EXPECT_EQ(editor->Text(), QStringLiteral("caf\u00c3\u00a9\n"));
    // The same encoding again: nothing asked.
    form->SelectedEncodingClick(latin1);
    // Two questions for three clicks: one refused, one accepted and none for the encoding already
    // in use.
    EXPECT_EQ(Questions.size(), 2);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// A document read again in the chosen encoding holds the file's text: it is not modified,
// and the file is read in that encoding even where its bytes do not fit it.
TEST_F(MainFormStatusBarTest, ReopeningInAnotherEncodingLeavesTheDiskVersionUnmodified)
{
    // The single byte E9 is é in ISO 8859-1 but incomplete in UTF-8.
    const QString a = File(QStringLiteral("a.txt"), "caf\xe9\n");
    auto form = Make({ a });
    TInkory* editor = form->FEditor1->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    const int utf8 = Encodings()->IndexOf(TEncoding::UTF8());
    const int latin1 = Encodings()->Names().indexOf(QStringLiteral("Western European (ISO 8859-1)"));
    ASSERT_GE(latin1, 0);
    ASSERT_GE(utf8, 0);
    // Makes the document modified, so the reopening has unsaved text to deal with; SaveAnswer then
    // drops it.
    TypeText(editor, u"unsaved ");
    Answer = true;
    SaveAnswer = mrNo;
    form->SelectedEncodingClick(utf8);
    EXPECT_EQ(editor->Lines()->Encoding(), Encodings()->Encoding(utf8));
    // The byte that does not fit becomes U+FFFD and the typed text is gone, so the content comes
    // from the file.
    EXPECT_EQ(editor->Text(), QStringLiteral("caf\ufffd\n"));
    EXPECT_FALSE(editor->Modified());
    // A trailing ~ on the tab marks a modified document.
    EXPECT_FALSE(form->FEditor1->PageControl()->tabText(0).endsWith(u'~'));
    form->SelectedEncodingClick(latin1);
    // The é is back, which is only possible if the bytes were read from the disk again: the U+FFFD
    // shown before no longer held them.
    EXPECT_EQ(editor->Text(), QStringLiteral("caf\u00e9\n"));
    EXPECT_FALSE(editor->Modified());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// A document without a file cannot be read again, so a new encoding keeps the text and just
// changes how it will be saved. The question is therefore put only if characters would be lost.
TEST_F(MainFormStatusBarTest, UnnamedDocumentWarnsWhenTheEncodingCannotHoldItsText)
{
    auto form = Make();
    TInkory* editor = form->FEditor1->GetActiveEditor();
    // Neither the euro sign nor the Chinese character exists in ISO 8859-1.
    editor->SetText(QStringLiteral("\u20ac \u4e2d"));
    const int latin1 = Encodings()->Names().indexOf(QStringLiteral("Western European (ISO 8859-1)"));
    ASSERT_GE(latin1, 0);
    TEncoding* before = editor->Lines()->Encoding();
    Answer = false;
    form->SelectedEncodingClick(latin1);
    EXPECT_EQ(Questions.size(), 1);
    EXPECT_EQ(editor->Lines()->Encoding(), before);

    editor->SetText(QStringLiteral("plain"));
    // Cleared first, so that the flag checked at the end can only come from the change of
    // encoding.
    editor->SetModified(false);
    form->SelectedEncodingClick(latin1);
    EXPECT_EQ(Questions.size(), 1); // nothing to lose, nothing asked
    EXPECT_EQ(editor->Lines()->Encoding(), Encodings()->Encoding(latin1));
    // The text is the same but would be saved in another encoding, which counts as a change.
    EXPECT_TRUE(editor->Modified());
}

// ReadActionStateInputs returns a snapshot of the form and its document, so it is read again after
// the editor changes. UpdateActionStates is what carries such a state over to the actions.
TEST_F(MainFormStatusBarTest, StatePassReadsBookmarksColumnModeAndComments)
{
    const QString a = File(QStringLiteral("a.txt"), "one\ntwo\nthree\n");
    auto form = Make({ a });
    TInkory* editor = form->FEditor1->GetActiveEditor();
    form->UpdateActionStates();
    TActionStateInputs in = form->ReadActionStateInputs();
    // Checked before anything is set, so the true values below are known to come from the two
    // changes.
    EXPECT_FALSE(in.Bookmarks);
    EXPECT_FALSE(in.ColumnMode);

    editor->SetBookmark(0, { 1, 1 });
    editor->Selection()->SetActiveMode(smColumn);
    in = form->ReadActionStateInputs();
    EXPECT_TRUE(in.Bookmarks);
    EXPECT_TRUE(in.ColumnMode);
    form->UpdateActionStates();
    // Enabled because the document now has a bookmark to go to.
    EXPECT_TRUE(form->Actions()->Action(QStringLiteral("ActionGoToNextBookmark"))->isEnabled());
    EXPECT_TRUE(form->Actions()->Action(QStringLiteral("ActionViewSelectionMode"))->isChecked());
}

TEST_F(MainFormStatusBarTest, ShowActionsTurnTheirFieldsOverAndTheLineBreakMenuChecksTheDocument)
{
    const QString a = File(QStringLiteral("a.txt"), "one\r\ntwo\r\n");
    auto form = Make({ a });
    TStatusBarPanels* p = form->StatusBarPanels();
    OptionsContainer()->SetStatusBarShowLineCount(false);
    form->ApplyStatusBarOptions(false);
    EXPECT_FALSE(p->LabelStatusBarLineCount->isVisibleTo(form.get()));
    // The action turns the option over and applies it at once, with no call to
    // ApplyStatusBarOptions by the test.
    form->Actions()->Action(QStringLiteral("ActionStatusBarShowLineCount"))->trigger();
    EXPECT_TRUE(OptionsContainer()->StatusBarShowLineCount());
    EXPECT_TRUE(p->LabelStatusBarLineCount->isVisibleTo(form.get()));

    QMenu* lineBreaks = p->SpeedButtonStatusBarLineBreak->menu();
    ASSERT_NE(lineBreaks, nullptr);
    // The check marks are set when the menu is about to open. Emitting the signal runs that step
    // without opening a popup, which would wait for input.
    emit lineBreaks->aboutToShow();
    EXPECT_TRUE(form->Actions()->Action(QStringLiteral("ActionStatusBarLineBreakCRLF"))->isChecked());
    EXPECT_FALSE(form->Actions()->Action(QStringLiteral("ActionStatusBarLineBreakLF"))->isChecked());
}

// TSelectionInfoCounter does its count in pieces between events, while CountSelectionInfo does it
// in one call. Both must agree for the same selection, whichever way the text got into the editor.
TEST_F(MainFormStatusBarTest, LargeSelectionCountedInSlicesMatchesTheOneGoCount)
{
    auto form = Make();
    TInkory* editor = form->FEditor1->GetActiveEditor();
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += (i % 3 == 0) ? QStringLiteral("alpha be7a gamma\n")
            : (i % 7 == 0)   ? QStringLiteral("\u00e9t\u00e9 \u00fcber \u65e5\u672c\n")
            : (i % 5 == 0)   ? QStringLiteral("caf\u00e9, na\u00efve \u00ff\n")
                             : QStringLiteral("  delta.\n");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("large.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Written as UTF-8, so loading has to decode it rather than copy the bytes.
    out.write(text.toUtf8());
    out.close();
    TSelectionInfoCounter counter;
    std::optional<TSelectionInfo> result;
    // Set as text (wide lines) and loaded (most lines kept one byte a character).
    for (const bool loaded : { false, true }) {
        SCOPED_TRACE(loaded ? "loaded" : "set");
        if (loaded)
            editor->LoadFromFile(file);
        else
            editor->SetText(text);
        editor->SetSelectionStartPosition({ 3, 0 });
        editor->SetSelectionEndPosition({ 4, 39990 });
        const TSelectionInfo expected = CountSelectionInfo(editor);
        // Keeps the comparison from passing with two empty counts.
        EXPECT_GT(expected.Words, 0);
        result.reset();
        // The result arrives later through the callback; the optional tells whether it has come at
        // all.
        counter.Request(editor, [&result](const TSelectionInfo& AInfo) { result = AInfo; });
        // Each round waits for the work under way and then lets the event loop start the next
        // piece. The limit of 10000 rounds turns a count that does not finish into a failure
        // instead of a hang.
        for (int i = 0; i < 10000 && !result; ++i) {
            counter.Wait();
            QApplication::processEvents();
        }
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, expected);
    }

    // Cancelled while slicing: no result arrives.
    result.reset();
    counter.Request(editor, [&result](const TSelectionInfo& AInfo) { result = AInfo; });
    // Comes before any event is processed, so the count cannot have delivered its result yet.
    counter.Cancel();
    // Fifty more rounds give a result that slipped past the cancel the chance to show itself.
    for (int i = 0; i < 50; ++i) {
        counter.Wait();
        QApplication::processEvents();
    }
    EXPECT_FALSE(result.has_value());
}
