// The main window's commands as a user reaches them (menus, bars, popups, keys, drops),
// each checked by its effect on a real document.
#include "app/foundation/clickrow/Clickrow.h"
#include "app/mainwindow/DropFileTarget.h"
#include "app/mainwindow/HtmlFileWriter.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include "app/dialogs/ItemListDialog.h"
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/dialogs/ClipboardHistoryDialog.h"
#include "app/foundation/dialogs/ConfirmReplaceDialog.h"
#include "app/foundation/dialogs/InputQueryDialog.h"
#include "app/foundation/forms/Messages.h"
#include "app/search/replace/ReplaceDialog.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/encoding/Encoding.h"
#include "tests/support/InkoryUserInput.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Drives a real main window through menu items, key presses, drops and direct commands, then reads
// the result back from documents, options, the clipboard or files. A test usually writes its files
// under Dir, builds the form with Make, and reaches menu actions through Item, which finds an
// action by object name, and Click, which refreshes the action states before triggering. Dialogs,
// prompts and links are answered by replaced callbacks or a timer, so nothing waits for a person.
// Options are set after the form is built, because building it reads the settings. The last test
// needs no window and calls the HTML writer directly.
class MainFormCommandsTest : public TMainFormShownTest {
protected:
    QString File(const QString& AName, const QByteArray& AContent) { return WriteTestFile(Dir, AName, AContent); }

    // An item of a menu (or of its submenus) that shows AName's action.
    static QAction* Item(QMenu* AMenu, const QString& AName)
    {
        // Plain items have no submenu, so the recursive call below passes null here. A menu
        // missing from a lookup ends here as well, and Click then reports the null item.
        if (!AMenu)
            return nullptr;
        for (QAction* item : AMenu->actions()) {
            // The item is compared before its submenu is entered, so the search is depth first in
            // menu order and the first match wins.
            if (item->objectName() == AName)
                return item;
            if (QAction* inner = Item(item->menu(), AName))
                return inner;
        }
        return nullptr;
    }

    // Triggers an item as a click does, after the state pass a click would follow.
    static void Click(TMainForm& AForm, QAction* AItem)
    {
        // An ASSERT returns only from the function it stands in. A failed Click records the
        // failure and skips the trigger, but the calling test runs on.
        ASSERT_NE(AItem, nullptr);
        // QAction::trigger() does nothing on a disabled action, so the states must be current
        // before the check. Otherwise an item that has just become available would still look
        // disabled.
        AForm.UpdateActionStates();
        ASSERT_TRUE(AItem->isEnabled()) << AItem->objectName().toStdString();
        AItem->trigger();
        // Work the command has posted to the event loop runs here, so callers can check the effect
        // straight away.
        QApplication::processEvents();
    }

    static void Drop(QWidget* ATarget, const QList<QUrl>& AUrls)
    {
        QMimeData data;
        data.setUrls(AUrls);
        // The drag carries text beside the URLs, as a drag from a file manager can. A target that
        // treated it as a text drop would insert these words, and the drop test looks for them in
        // the documents.
        data.setText(QStringLiteral("names as text"));
        // Both copy and move are offered, so the choice is left to the target and the check on the
        // final drop action means something.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ATarget, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ATarget, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_NE(drop.dropAction(), Qt::MoveAction); // the file manager must not delete the files
        QApplication::processEvents();
    }

    static QStringList Captions(TEditor* AEditor)
    {
        QStringList captions;
        for (int i = 0; i < AEditor->DocumentCount(); ++i)
            captions.append(AEditor->Document(i)->BaseCaption());
        return captions;
    }
};

} // namespace

TEST_F(MainFormCommandsTest, NoActionOfAnyListIsWithoutItsTarget)
{
    auto form = Make();
    QStringList offenders;
    // Each action list is walked. Names are gathered instead of stopping at the first, so one run
    // reports all the actions that lack a target.
    for (TActionListKind list : { alMain, alSideBar, alPDFium, alImageView })
        for (QAction* action : form->Actions()->List(list)) {
            if (form->Actions()->Available(action))
                continue;
            // Only a program missing from this machine may keep an action from running,
            // and its tool tip says which.
            const QString missing = form->Actions()->MissingProgram(action);
            if (missing.isEmpty())
                offenders.append(action->objectName());
            else
                EXPECT_TRUE(action->toolTip().contains(missing)) << action->toolTip().toStdString();
        }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u' ').toStdString();
}

TEST_F(MainFormCommandsTest, ClipboardCommandsFromEveryPlaceActOnTheDocument)
{
    // There is no line break at the end, so each paste continues the last line: two pastes give
    // "alpha\nbetaalpha\nbeta".
    const QString a = File(QStringLiteral("a.txt"), "alpha\nbeta");
    auto form = Make({ a });
    TInkory* editor = form->FEditor1->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QClipboard* clipboard = QGuiApplication::clipboard();
    QMenu* edit = form->MainMenu(QStringLiteral("ActionEdit"));

    form->ProcessCommand(ecSelectAll);
    Click(*form, Item(edit, QStringLiteral("ActionEditCopy")));
    EXPECT_EQ(clipboard->text(), QStringLiteral("alpha\nbeta"));

    // The copy just made already contains "beta". Without clearing, the second check below would
    // pass even if the key did nothing.
    clipboard->clear();
    PressKey(form.get(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, QString());
    EXPECT_TRUE(clipboard->text().startsWith(u'1')) << clipboard->text().toStdString();
    EXPECT_TRUE(clipboard->text().contains(QStringLiteral("beta")));

    // The menu bar's copy drop-down, then cut from the editor's popup.
    clipboard->clear();
    // If the drop-down is not registered, value() yields a null menu, Item returns null and Click
    // fails the test instead of crashing.
    Click(*form, Item(form->Bars()->PopupMenus.value(QStringLiteral("EditCopy")), QStringLiteral("ActionEditCopy")));
    EXPECT_EQ(clipboard->text(), QStringLiteral("alpha\nbeta"));
    // The selection from ecSelectAll has survived the copies, so the cut takes the whole document
    // and leaves it empty.
    Click(*form, Item(form->PopupMenuEditor(), QStringLiteral("ActionEditCut")));
    EXPECT_EQ(editor->Text(), QString());
    EXPECT_EQ(clipboard->text(), QStringLiteral("alpha\nbeta"));

    Click(*form, Item(form->PopupMenuEditor(), QStringLiteral("ActionEditPaste")));
    Click(*form, Item(edit, QStringLiteral("ActionEditPaste")));
    EXPECT_EQ(editor->Text(), QStringLiteral("alpha\nbetaalpha\nbeta"));

    // A click on the menu bar's Paste button leaves the focus in the document, which
    // takes the paste.
    TClickrow* editPage = form->Bars()->MenuBarPage(QStringLiteral("TabSheetEdit"));
    ASSERT_NE(editPage, nullptr);
    // The page control holds the row's parent widget, not the row itself, so the parent is what
    // has to be made current.
    form->Bars()->PageControlMenuBar()->setCurrentWidget(editPage->parentWidget());
    // Qt gives keyboard focus only inside the active window. Without this the setFocus() below
    // would not take effect and the hasFocus() check could not hold.
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    editor->setFocus();
    form->UpdateActionStates();
    QToolButton* paste = nullptr;
    for (QToolButton* button : editPage->findChildren<QToolButton*>())
        if (button->text().remove(u'&') == u"Paste")
            paste = button;
    ASSERT_NE(paste, nullptr);
    const QPoint middle = paste->rect().center();
    // A tool button reports a click when the left button is released inside it after a press, so
    // both events go to its centre.
    QMouseEvent press(
        QEvent::MouseButtonPress, middle, paste->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(paste, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, middle, paste->mapToGlobal(middle), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(paste, &release);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->Text(), QStringLiteral("alpha\nbetaalpha\nbetaalpha\nbeta"));
    EXPECT_TRUE(form->FEditor1->IsDocumentModified(form->FEditor1->GetActivePage()));
}

TEST_F(MainFormCommandsTest, ClipboardHistoryKeepsTheProgramsOwnCopiesNewestFirst)
{
    auto form = Make();
    OptionsContainer()->SetClipboardHistoryItemsCount(3); // the settings are read with the window
    QClipboard* clipboard = QGuiApplication::clipboard();
    // With room for three, "one" and "two" go in, the second "one" is already there and does not
    // move to the front, then "three" and "four" push the oldest entry out. That leaves four,
    // three, two; had the repeated copy moved up, the last entry would be "one".
    for (const char* text : { "one", "two", "one", "three", "four" })
        clipboard->setText(QLatin1String(text));
    QApplication::processEvents();
    EXPECT_EQ(form->ClipboardHistoryItems(), QStringList({ "four", "three", "two" }));

    // Tools > Clipboard history shows them; inserting one types it into the document.
    Click(*form, Item(form->MainMenu(QStringLiteral("ActionTools")), QStringLiteral("ActionToolsClipboardHistory")));
    ASSERT_TRUE(TClipboardHistoryDialog::Exists());
    TClipboardHistoryDialog* dialog = TClipboardHistoryDialog::Instance();
    ASSERT_EQ(dialog->Tree()->count(), 3);
    // Row 0 is the newest entry, "four", so row 1 is "three". Picking a row other than the first
    // shows that the selection is used, not just the latest copy.
    dialog->Tree()->setCurrentRow(1);
    dialog->ActionInsertInEditor()->trigger();
    EXPECT_EQ(form->FEditor1->GetActiveEditor()->Text(), QStringLiteral("three"));
    dialog->close();
    QApplication::processEvents();

    // With the history switched off nothing is kept and the command is disabled.
    OptionsContainer()->SetClipboardHistoryEnabled(false);
    // Changing the option alone is not enough for an open window; ApplyOptions makes the form take
    // it up.
    form->ApplyOptions();
    clipboard->setText(QStringLiteral("five"));
    QApplication::processEvents();
    EXPECT_EQ(form->ClipboardHistoryItems().size(), 3);
    form->UpdateActionStates();
    EXPECT_FALSE(form->Actions()->Action(QStringLiteral("ActionToolsClipboardHistory"))->isEnabled());
}

TEST_F(MainFormCommandsTest, DroppedFilesAndFoldersOpenInTheColumnUnderTheDrop)
{
    const QString a = File(QStringLiteral("a.txt"), "a\n");
    const QString folder = Dir.filePath(QStringLiteral("folder"));
    // mkpath creates the parents too, so both folder and folder/sub exist before files are written
    // into them.
    QDir().mkpath(folder + QStringLiteral("/sub"));
    const QString b = File(QStringLiteral("folder/b.txt"), "b\n");
    const QString c = File(QStringLiteral("folder/c.txt"), "c\n");
    File(QStringLiteral("folder/sub/d.txt"), "d\n");
    // A folder stands for the files directly inside it, in name order: b.txt and c.txt are listed,
    // sub/d.txt is not. An address that is not a local file adds nothing.
    EXPECT_EQ(TDropFileTarget::DroppedFiles({ QUrl::fromLocalFile(folder), QUrl(QStringLiteral("https://x.org/e")) }),
        QStringList({ b, c }));

    auto form = Make();
    form->SetLayout(1);
    ASSERT_TRUE(form->FEditor2);
    TInkory* target = form->FEditor2->GetActiveEditor();
    ASSERT_NE(target, nullptr);
    // The events go to the viewport because that is the widget under the pointer when something is
    // dropped on a scroll area. The folder is expanded in its place in the list, so the files open
    // as a, b, c.
    Drop(target->viewport(), { QUrl::fromLocalFile(a), QUrl::fromLocalFile(folder) });
    EXPECT_EQ(form->FEditor2->GetOpenFilesList(), QStringList({ a, b, c }));
    for (int i = 0; i < form->FEditor2->DocumentCount(); ++i) // the names were not pasted as text
        EXPECT_FALSE(form->FEditor2->Document(i)->FEditor->Text().contains(QStringLiteral("names")));
    // The drop also makes the second column the current one.
    EXPECT_EQ(form->FEditor, form->FEditor2.get());
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(b));

    // With drops switched off the text control takes the drag as usual.
    OptionsContainer()->SetDropFiles(false);
    const int count = form->FEditor2->DocumentCount();
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(a) });
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &drop);
    QApplication::processEvents();
    EXPECT_EQ(form->FEditor2->DocumentCount(), count);
}

// Every binding of zoom in and out works from the document, however Qt names the key (the
// keypad flag, "+" typed with Shift or on a key of its own), and types nothing there.
TEST_F(MainFormCommandsTest, EveryZoomBindingWorksFromTheDocument)
{
    auto form = Make();
    TInkory* editor = form->FEditor1->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // X11 key codes: 21 is the US "=" key, 35 the key a German keyboard has "+" on.
    const struct {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        quint32 ScanCode; // 0: the platform names none
        // What the key would type if no command took it. The check for empty text in the loop
        // relies on this being a printable character.
        const char* Text;
        // The zoom in percent once this row's key has been handled. It is a running total, so the
        // rows depend on their order: from 100, five steps of 10 reach 150, and two steps back
        // give 130.
        int Zoom;
    } keys[] = {
        { "Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, 21, "=", 110 },
        { "Ctrl+Num +", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 0, "+", 120 },
        { "Ctrl++ on a US keyboard", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 21, "+", 130 },
        { "Ctrl++ without a key code", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 0, "+", 140 },
        { "Ctrl++ on a German keyboard", Qt::Key_Plus, Qt::ControlModifier, 35, "+", 150 },
        { "Ctrl+Num -", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 0, "-", 140 },
        { "Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, 20, "-", 130 },
    };
    for (const auto& k : keys) {
        const QString text = QString::fromLatin1(k.Text);
        // This constructor also takes the native scan code, virtual key and modifiers. Only the
        // scan code varies here; it lets two rows with the same Qt key and text differ by the
        // physical key.
        QKeyEvent press(QEvent::KeyPress, k.Key, k.Modifiers, k.ScanCode, 0, 0, text);
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, k.Key, k.Modifiers, k.ScanCode, 0, 0, text);
        QApplication::sendEvent(editor, &release);
        EXPECT_EQ(editor->ZoomPercentage(), k.Zoom) << k.Name;
        EXPECT_EQ(editor->Text().toStdString(), "") << k.Name;
    }
    // Keys of the document's own commands and plain typing stay with the document.
    TypeText(editor, u"ab");
    // Ctrl+A arrives with the control character 1 as its text. The selection being exactly "ab"
    // shows both that the command ran and that the character was not inserted.
    PressKey(editor, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    EXPECT_EQ(editor->SelectedText(), QStringLiteral("ab"));
}

TEST_F(MainFormCommandsTest, ZoomKeysMoveTheSliderWithinItsRangeAndTheSliderFollowsTheDocument)
{
    auto form = Make();
    TInkory* first = form->FEditor1->GetActiveEditor();
    QSlider* slider = form->StatusBarPanels()->TrackBarEditorZoom;
    // Zoom is the absolute value after each press, starting from 100. Ctrl+0 returns from 110 to
    // 100, and the last Ctrl+- stays there because 100 is the lower end of the range.
    const struct {
        int Key;
        int Zoom;
    } steps[] = { { Qt::Key_Equal, 110 }, { Qt::Key_Equal, 120 }, { Qt::Key_Minus, 110 }, { Qt::Key_0, 100 },
        { Qt::Key_Minus, 100 } };
    for (const auto& step : steps) {
        PressKey(form.get(), step.Key, Qt::ControlModifier, QString());
        EXPECT_EQ(first->ZoomPercentage(), step.Zoom);
        EXPECT_EQ(slider->value(), step.Zoom);
        EXPECT_EQ(slider->toolTip(), QStringLiteral("Zoom %1%").arg(step.Zoom));
    }
    // From 100, thirty steps of 10 reach 400 and the remaining ten change nothing, so this also
    // shows the upper end of the range.
    for (int i = 0; i < 40; ++i)
        form->Actions()->Action(QStringLiteral("ActionViewZoomEditorIn"))->trigger();
    EXPECT_EQ(first->ZoomPercentage(), 400);

    // Another document brings its own zoom to the slider.
    form->ProcessCommand(ecFileNew);
    form->UpdateActionStates();
    // The slider is compared with the new document's own zoom instead of a fixed number, so the
    // test does not depend on what zoom a new document starts with. Going back must then show 400
    // again, which proves that the zoom is kept per document.
    EXPECT_EQ(slider->value(), form->FEditor1->GetActiveEditor()->ZoomPercentage());
    form->FEditor1->PreviousPage();
    form->UpdateActionStates();
    EXPECT_EQ(slider->value(), 400);
}

TEST_F(MainFormCommandsTest, SplitItemsGiveTheirOwnLayoutAndTheButtonUsesTheStoredOne)
{
    const QString a = File(QStringLiteral("a.txt"), "a\n");
    auto form = Make({ a });
    TsTabSheet* page = form->FEditor1->GetActivePage();
    QMenu* split = form->Bars()->PopupMenus.value(QStringLiteral("ViewSplit"));
    // Yields nullopt when the page has no second editor, and the splitter is read only when there
    // is one. The page pointer is captured, so the page has to stay open while the lambda is in
    // use.
    const auto orientation = [page] {
        return page->FSplitEditor ? std::optional(page->FSplitterSplitEditor->orientation()) : std::nullopt;
    };

    Click(*form, Item(split, QStringLiteral("ActionViewSplitVertical")));
    // Qt names a splitter by the direction in which its widgets are laid out, not by its dividing
    // line. A vertical split is therefore Qt::Horizontal, and the other way round.
    EXPECT_EQ(orientation(), Qt::Horizontal); // side by side
    EXPECT_EQ(OptionsContainer()->SplitStyle(), 2);
    Click(*form, Item(split, QStringLiteral("ActionViewSplitHorizontal")));
    EXPECT_EQ(orientation(), Qt::Vertical); // one above the other
    EXPECT_EQ(OptionsContainer()->SplitStyle(), 1);
    EXPECT_TRUE(form->Actions()->Action(QStringLiteral("ActionViewSplitHorizontal"))->isChecked());

    // The button removes the split and brings it back the stored way.
    QAction* button = form->Actions()->Action(QStringLiteral("ActionViewSplit"));
    Click(*form, button);
    EXPECT_EQ(orientation(), std::nullopt);
    Click(*form, button);
    // The last item clicked stored style 1, so the button restores the one-above-the-other layout.
    // Removing the split did not change the stored style.
    EXPECT_EQ(orientation(), Qt::Vertical);
}

TEST_F(MainFormCommandsTest, ReplaceKeysUseTheReplaceDialogAndAPromptedReplaceShowsEachTab)
{
    const QString a = File(QStringLiteral("a.txt"), "cat\n");
    const QString b = File(QStringLiteral("b.txt"), "dog cat\n");
    auto form = Make({ a, b });
    TEditor* editor = form->FEditor1.get();
    QList<int> asked;
    // Each prompt is answered with yes, and the index of the tab that is current at that moment is
    // noted. This shows whether the user would see the document being asked about.
    editor->Prompts().ConfirmReplace = [&asked, editor](const QString&) {
        asked.append(editor->PageControl()->currentIndex());
        return int(TConfirmReplaceDialog::mrYes);
    };
    form->UpdateActionStates();
    EXPECT_FALSE(form->Actions()->Action(QStringLiteral("ActionSearchReplaceAll"))->isEnabled());

    form->ProcessCommand(ecReplace);
    TReplaceDialog* dialog = ReplaceDialog();
    dialog->SetSearchFor(QStringLiteral("cat"));
    dialog->SetReplaceWith(QStringLiteral("owl"));
    dialog->CheckBoxPromptOnReplace->setChecked(true);
    dialog->RadioButtonAllOpenFiles->setChecked(true);
    // The second tab is current when the replace starts, yet the prompts come in the order 0, 1.
    // Replacing in all open files begins at the first tab and brings each tab forward before
    // asking.
    editor->PageControl()->setCurrentIndex(1);
    PressKey(form.get(), Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier, QString());
    EXPECT_EQ(asked, QList<int>({ 0, 1 }));
    EXPECT_EQ(editor->Document(0)->FEditor->Text(), QStringLiteral("owl\n"));
    EXPECT_EQ(editor->Document(1)->FEditor->Text(), QStringLiteral("dog owl\n"));

    // Replace next (Ctrl+Shift+R) in the active file only.
    dialog->SetSearchFor(QStringLiteral("owl"));
    dialog->SetReplaceWith(QStringLiteral("cow"));
    dialog->CheckBoxPromptOnReplace->setChecked(false);
    dialog->RadioButtonActiveFile->setChecked(true);
    // The first press finds the match when none is selected, the second replaces it.
    for (int i = 0; i < 2; ++i)
        PressKey(form.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, QString());
    // After the first half both documents hold "owl" exactly once, so the expected count is 1
    // whichever tab is active now.
    EXPECT_EQ(form->FEditor1->GetActiveEditor()->Text().count(QStringLiteral("cow")), 1);
    dialog->reject();
}

TEST_F(MainFormCommandsTest, SearchToggleAndTheSearchBoxMenuActOnTheFocusedDocument)
{
    const QString a = File(QStringLiteral("a.txt"), "Cat cat\n");
    auto form = Make({ a });
    TInkory* editor = form->FEditor1->GetActiveEditor();
    // The search box has to be opened before its combo box is filled in below.
    form->FEditor1->ToggleSearch();
    TsTabSheet* page = form->FEditor1->GetActivePage();
    page->FComboBoxSearchText->setEditText(QStringLiteral("cat"));
    form->FEditor1->ApplySearchText(editor, false);
    // "Cat cat" gives two matches while case is ignored. Switching on match case repeats the
    // search by itself and leaves only the second word.
    ASSERT_EQ(editor->Search()->Items.size(), 2u);

    QAction* matchCase = form->Actions()->Action(QStringLiteral("ActionSearchMatchCase"));
    Click(*form, matchCase);
    EXPECT_TRUE(editor->Search()->Options().Contains(soCaseSensitive));
    EXPECT_EQ(editor->Search()->Items.size(), 1u);
    EXPECT_TRUE(page->FSpeedButtonMatchCase->isChecked());
    form->UpdateActionStates();
    EXPECT_TRUE(matchCase->isChecked()); // the pass reads it back from the document

    // Text items of the search box's menu: edited in the list and kept for the next start.
    QMenu* menu = form->PopupMenuSearch();
    ASSERT_NE(Item(menu, QStringLiteral("ActionSearchEngine")), nullptr);
    // The click below blocks while the modal dialog is open, so the answer has to be queued
    // beforehand. The timer fires inside the dialog's own event loop, fills the list and closes
    // it.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TItemListDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SetItems({ QStringLiteral("dog"), QStringLiteral("cat") });
        dialog->done(mrOk);
    });
    Click(*form, Item(menu, QStringLiteral("ActionSearchTextItems")));
    EXPECT_EQ(page->FComboBoxSearchText->itemText(0), QStringLiteral("dog"));
    QString uni;
    GetDataFilename(dfUniIni, QString(), uni);
    TIniFile ini(uni, TEncoding::Unicode());
    // Items are stored under their position counted from 0, so "dog" has key 0 and "cat" key 1.
    // The default is an empty string, so a missing entry fails the check.
    EXPECT_EQ(ini.ReadString(QStringLiteral("SearchItems"), QStringLiteral("1"), QString()), QStringLiteral("cat"));
}

TEST_F(MainFormCommandsTest, TabCommandsRenameTheTabAndSortTheTabs)
{
    const QString b = File(QStringLiteral("b.txt"), "b\n");
    const QString a = File(QStringLiteral("a.txt"), "a\n");
    // The files are opened in reverse name order, so that sorting by name has something to change.
    auto form = Make({ b, a });
    form->ProcessCommand(ecFileNew);
    TypeText(form->FEditor1->GetActiveEditor(), u"x");
    // Runner returns a reference to a function shared by input dialogs, not one owned by this
    // form. It must be put back after the key press, or later dialogs would get this canned
    // answer.
    auto& runner = TInputQueryDialog::Runner();
    const auto saved = runner;
    runner = [](TInputQueryDialog* ADialog) {
        ADialog->EditValue()->setText(QStringLiteral("notes"));
        return int(TInputQueryDialog::mrOk);
    };
    PressKey(form.get(), Qt::Key_F4);
    runner = saved;
    TsTabSheet* page = form->FEditor1->GetActivePage();
    // The typed "x" leaves the document changed, and the tab marks that with "~" after the new
    // name.
    EXPECT_EQ(page->TabText(), QStringLiteral("notes~"));

    Click(*form, Item(form->PopupMenuFile(), QStringLiteral("ActionFileSortFilesByName")));
    EXPECT_EQ(OptionsContainer()->SortFilesBy(), 2);
    // The renamed tab is still open but has no file behind it, so it does not appear in this list.
    EXPECT_EQ(form->FEditor1->GetOpenFilesList(), QStringList({ a, b }));
    EXPECT_TRUE(form->Actions()->Action(QStringLiteral("ActionFileSortFilesByName"))->isChecked());
    EXPECT_FALSE(form->Actions()->Action(QStringLiteral("ActionFileSortFilesByNone"))->isChecked());
}

TEST_F(MainFormCommandsTest, HelpLinksOpenOnlyTheirSchemeAndTheEasterEggKeyOpensItsTab)
{
    auto form = Make();
    QList<QUrl> opened;
    // Addresses are recorded instead of being handed to the system. Returning true tells the
    // caller that opening worked, so no error is reported for it.
    form->OpenUrl = [&opened](const QUrl& AUrl) {
        opened.append(AUrl);
        return true;
    };
    QMenu* help = form->MainMenu(QStringLiteral("ActionHelp"));
    Click(*form, Item(help, QStringLiteral("ActionHelpVisitHomepage")));
    Click(*form, Item(help, QStringLiteral("ActionHelpSendFeedback")));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened[1].scheme(), QStringLiteral("mailto"));

    // A changed setting opens only an address of the right kind.
    {
        // The commands read these settings at each click, so rewriting them while the window is
        // open is enough. Both values are of the wrong kind: a file address for the homepage, and
        // a web address where a mail address belongs.
        QString name;
        GetDataFilename(dfIni, QString(), name);
        TIniFile ini(name);
        ini.WriteString(QStringLiteral("Help"), QStringLiteral("Homepage"), QStringLiteral("file:///etc/passwd"));
        ini.WriteString(QStringLiteral("Help"), QStringLiteral("FeedbackAddress"), QStringLiteral("https://x.org"));
        ini.UpdateFile();
    }
    Click(*form, Item(help, QStringLiteral("ActionHelpVisitHomepage")));
    Click(*form, Item(help, QStringLiteral("ActionHelpSendFeedback")));
    // Still the two addresses from before the change: neither new value reached OpenUrl, and each
    // refusal added one error.
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(Errors.size(), 2);

    PressKey(form.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, QString());
    EXPECT_EQ(form->FEditor1->GetActivePage()->BaseCaption(), QStringLiteral("Easter.egg"));
}

TEST_F(MainFormCommandsTest, RecordBecomesPauseWhileRecordingAndMacroReopenEntriesFillTheDropDown)
{
    // The content can be empty because only the file's name matters for the reopen list.
    const QString macro = File(QStringLiteral("m.mcr"), "");
    auto form = Make();
    OptionsContainer()->MacroReopenFileStrings = QStringList({ macro });
    form->CreateMacroReopenList();
    QMenu* dropDown = form->Bars()->PopupMenus.value(QStringLiteral("ToolsMacro"));
    QMenu* reopen = dropDown ? dropDown->findChild<QMenu*>(QStringLiteral("MenuActionToolsMacroReopen")) : nullptr;
    ASSERT_NE(reopen, nullptr);
    ASSERT_FALSE(reopen->actions().isEmpty());
    EXPECT_EQ(reopen->actions().first()->data().toString(), macro);
    // The select action on its own names no file: nothing is loaded, nothing fails.
    form->Actions()->Action(QStringLiteral("ActionToolsMacroSelectReopenFile"))->trigger();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();

    QAction* record = form->Actions()->Action(QStringLiteral("ActionToolsMacroRecord"));
    QAction* pause = form->Actions()->Action(QStringLiteral("ActionToolsMacroPause"));
    QMenu* tools = form->MainMenu(QStringLiteral("ActionTools"));
    Click(*form, Item(tools, QStringLiteral("ActionToolsMacroRecord")));
    // Click refreshes the states before the command, not after it. Menus exchange Record and Pause
    // during this pass, so it has to run again before they are inspected.
    form->UpdateActionStates();
    EXPECT_EQ(Item(tools, QStringLiteral("ActionToolsMacroRecord")), nullptr);
    EXPECT_EQ(Item(dropDown, QStringLiteral("ActionToolsMacroPause")), pause);
    Click(*form, Item(dropDown, QStringLiteral("ActionToolsMacroPause")));
    form->UpdateActionStates();
    EXPECT_EQ(Item(tools, QStringLiteral("ActionToolsMacroRecord")), record);
    EXPECT_EQ(Item(tools, QStringLiteral("ActionToolsMacroPause")), nullptr);
}

TEST_F(MainFormCommandsTest, UpdateChecksRunAtStartAndCloseOnlyWhenTheirOptionsAreOn)
{
    for (const bool on : { false, true }) {
        // The form is built directly, without Make, so that the options and the replaced handler
        // are in place before show(), where the check at start begins.
        auto form = std::make_unique<TMainForm>(QStringList());
        OptionsContainer()->SetCheckForUpdatesAtStartup(on);
        OptionsContainer()->SetCheckForUpdatesWhenClosing(on);
        QList<qint64> checks;
        // This handler stands in for the real update check and notes the number passed with each
        // command.
        form->Dispatcher().SetHandler(
            ecCheckForUpdates, [&checks](const TCommandData& AData) { checks.append(CommandDataInt(AData)); });
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(checks.size(), on ? 1 : 0);
        form->close();
        // With the options on there is one entry from showing and one from closing, both carrying
        // 0. With them off the list stays empty.
        EXPECT_EQ(checks, on ? QList<qint64>({ 0, 0 }) : QList<qint64>());
    }
}

TEST_F(MainFormCommandsTest, PowerShellItemsSayWhenTheirProgramIsMissing)
{
    auto form = Make();
    QAction* select = form->Actions()->Action(QStringLiteral("ActionSelectPowerShell"));
    const QString missing = form->Actions()->MissingProgram(select);
    // The test covers only the case of a missing program, so on a machine that has it the test is
    // skipped instead of failing.
    if (missing.isEmpty())
        GTEST_SKIP() << "pwsh is installed here";
    EXPECT_FALSE(select->isEnabled());
    EXPECT_TRUE(select->toolTip().contains(QStringLiteral("pwsh")));
}

TEST_F(MainFormCommandsTest, XMLCommandsSayWhyTheyFailAndWhenAllIsWell)
{
    auto form = Make({ File(QStringLiteral("bad.xml"), "<a>\n<b></a>\n") });
    QStringList notices;
    // Success is reported through this callback while failures go to Errors, so the two outcomes
    // can be counted apart.
    form->ReportInformation = [&notices](const QString& AMessage) { notices.append(AMessage); };
    TInkory* editor = form->FEditor1->GetActiveEditor();
    ASSERT_NE(editor, nullptr);

    // A malformed file is left as it is, and the box says where it breaks.
    Click(*form, form->Actions()->Action(QStringLiteral("ActionEditFormatXMLFormat")));
    EXPECT_EQ(editor->Text(), QStringLiteral("<a>\n<b></a>\n"));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("line 2"))) << Errors[0].toStdString();
    Click(*form, form->Actions()->Action(QStringLiteral("ActionEditValidateXML")));
    EXPECT_EQ(Errors.size(), 2);

    editor->SetText(QStringLiteral("<a><b/></a>\n"));
    Click(*form, form->Actions()->Action(QStringLiteral("ActionEditValidateXML")));
    EXPECT_EQ(notices, QStringList({ QStringLiteral("Document is valid.") }));
    // The count is still 2 from the malformed text, so validating the corrected text raised no
    // further error.
    EXPECT_EQ(Errors.size(), 2);
}

TEST_F(MainFormCommandsTest, MarkdownPreviewMenuSavesThePreviewsHtml)
{
    const QString md = File(QStringLiteral("a.md"), "# Title\n\nSome *text*.\n");
    const QString html = Dir.filePath(QStringLiteral("a.html"));
    auto form = Make();
    form->FEditor1->Open(md, true);
    QApplication::processEvents();
    QString filter;
    // Takes the place of the file dialog: it keeps the filter that was offered and answers with
    // the target path. The path is captured by value, the filter by reference so that it can be
    // checked afterwards.
    form->AskSaveFilename = [&filter, html](const QString&, const QString& AFilter) {
        filter = AFilter;
        return html;
    };
    Click(*form, Item(form->PopupMenuMarkdown(), QStringLiteral("ActionMarkdownSaveAs")));
    EXPECT_EQ(filter, QStringLiteral("HTML files (*.html)"));
    const QByteArray written = ReadTestFile(html);
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(written.contains("Title</h1>\r\n")) << written.constData();
    // With line ends of "\r\n" an empty line reads "\r\n\r\n", so two adjacent "\n" would mean
    // that some were left unconverted, and two adjacent "\r" that a line end was converted twice.
    EXPECT_FALSE(written.contains("\n\n") || written.contains("\r\r"));
}

TEST(HtmlFileWriter, WritesUtf8WithByteOrderMarkAndCrLfLines)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("page.html"));
    QString error;
    // The input mixes both kinds of line end. The lone "\n" gains a "\r", the existing "\r\n"
    // stays single, and the accented letter becomes the two bytes C3 A9 after the byte order mark.
    ASSERT_TRUE(WriteHtmlFile(name, QStringLiteral("<p>\u00e9</p>\n<p>b</p>\r\n"), error));
    EXPECT_EQ(ReadTestFile(name), QByteArray("\xEF\xBB\xBF<p>\xC3\xA9</p>\r\n<p>b</p>\r\n"));
    // The folder "missing" does not exist and the writer does not create it, so the call returns
    // false and fills in the error text.
    EXPECT_FALSE(WriteHtmlFile(dir.filePath(QStringLiteral("missing/page.html")), QStringLiteral("x"), error));
    EXPECT_FALSE(error.isEmpty());
}
