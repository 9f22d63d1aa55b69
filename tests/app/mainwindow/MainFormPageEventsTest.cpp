// Tab events of the document columns and the output panel, and the editor popup's
// spelling suggestions.
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/addons/spelling/InkorySpellCheck.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/support/InkoryUserInput.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// AppParams is shared by the whole program, so it is reset both before and after a test; a form
// built in a test then sees default parameters with the ini file switched off.
class MainFormPageEventsTest : public testing::Test {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        AppParams = TAppParams {};
        AppParams.UseIni = false;
    }
    void TearDown() override
    {
        AppParams = TAppParams {};
        OptionsContainer()->NoIni();
    }
};

// Sends only the press, no release, so a tab closes here only if the press alone is acted on.
// sendEvent delivers at once, which lets the caller check the document count on the next line.
void MiddleClick(QTabBar* ABar, int AIndex)
{
    const QPoint at = ABar->tabRect(AIndex).center();
    QMouseEvent press(
        QEvent::MouseButtonPress, at, ABar->mapToGlobal(at), Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(ABar, &press);
}

// The cast is unchecked: it relies on the first column having been built with a TMyPageControl.
TMyPageControl* Pages(TMainForm& AForm)
{
    return static_cast<TMyPageControl*>(AForm.FEditor1->PageControl());
}

} // namespace

TEST_F(MainFormPageEventsTest, MiddleClickClosesTheTabUnderTheMouseNeverTheNewTab)
{
    TMainForm form({});
    form.show();
    QApplication::processEvents();
    OptionsContainer()->SetDocCloseTabByMiddleClick(true);
    TEditor* editor = form.FEditor1.get();
    TypeText(editor->GetActiveEditor(), u"first");
    editor->New();
    TypeText(editor->GetActiveEditor(), u"second");
    // Typing has marked both documents as changed. The marks are cleared so that closing a tab
    // does not turn on unsaved text.
    editor->GetActiveEditor()->SetModified(false);
    editor->Document(0)->FEditor->SetModified(false);
    ASSERT_EQ(editor->DocumentCount(), 2);
    QTabBar* bar = Pages(form)->tabBar();
    ASSERT_EQ(Pages(form)->currentIndex(), 1);

    // Two documents take the tabs 0 and 1, which leaves index 2 for the extra tab.
    MiddleClick(bar, 2); // the "new file" tab
    EXPECT_EQ(editor->DocumentCount(), 2);
    // Tab 1 is current while tab 0 is clicked, so the surviving "second" shows that the mouse
    // position decides which one closes, not the active page.
    MiddleClick(bar, 0); // not the active one
    ASSERT_EQ(editor->DocumentCount(), 1);
    EXPECT_EQ(editor->GetActiveEditor()->Text(), QStringLiteral("second"));

    OptionsContainer()->SetDocCloseTabByMiddleClick(false);
    MiddleClick(bar, 0);
    EXPECT_EQ(editor->DocumentCount(), 1);
}

TEST_F(MainFormPageEventsTest, DroppingATabOnAnotherColumnMakesThatColumnActive)
{
    TMainForm form({});
    form.ProcessCommand(ecToggleLayout, qint64(1));
    ASSERT_EQ(form.ColumnCount(), 2);
    form.show();
    QApplication::processEvents();
    TypeText(form.FEditor1->GetActiveEditor(), u"moves");
    auto* from = static_cast<TMyPageControl*>(form.FEditor1->PageControl());
    auto* to = static_cast<TMyPageControl*>(form.FEditor2->PageControl());
    from->setCurrentIndex(0);
    // The source column records its current tab as the dragged one before the other column takes
    // the drop, so setCurrentIndex and BeginTabDrag have to come first.
    from->BeginTabDrag();
    to->DropFrom(from, to->tabBar()->tabRect(0).center());
    EXPECT_EQ(form.FEditor, form.FEditor2.get());
    EXPECT_EQ(form.FEditor2->GetActiveEditor()->Text(), QStringLiteral("moves"));
}

TEST_F(MainFormPageEventsTest, MisspelledWordGetsSuggestionsThatTheNextPopupRemoves)
{
    // Declared before the form, so it is destroyed after it; the editor is handed a bare pointer
    // to it.
    TInkorySpellCheck checker;
    checker.SetFilename(QStringLiteral(SCRIVELLE_FIXTURES "/spelling/tiny_utf8"));
    if (!checker.IsOpen())
        GTEST_SKIP() << "the spelling library is not installed";
    TMainForm form({});
    form.show();
    QApplication::processEvents();
    TInkory* editor = form.FEditor1->GetActiveEditor();
    editor->SetSpellCheck(&checker);
    TInkoryOptions options = editor->Options();
    options.Include(eoSpellCheck);
    editor->SetOptions(options);
    editor->SetText(QStringLiteral("helo world"));
    // Column 2 lies inside "helo" and column 8 inside "world"; row 1 is the first view row.
    const QPoint onMisspelled = editor->ViewPositionToPixels({ 2, 1 });
    const QPoint onCorrect = editor->ViewPositionToPixels({ 8, 1 });

    // The small offset moves the point off the corner of the character cell and into it.
    form.PrepareEditorPopup(editor, onMisspelled + QPoint(1, 2));
    QList<QAction*> items = form.PopupMenuEditor()->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("hello"));
    // Suggestions stand at the top, ahead of the first separator, so counting up to that separator
    // gives their number.
    int suggestions = 0;
    while (!items[suggestions]->isSeparator())
        ++suggestions;
    EXPECT_GE(suggestions, 1);

    items[0]->trigger();
    EXPECT_EQ(editor->Text(), QStringLiteral("hello world"));
    editor->SetSpellCheck(nullptr);
    editor->SetSpellCheck(&checker);

    form.PrepareEditorPopup(editor, onCorrect + QPoint(1, 2));
    // Data that is no number converts to 0, so ordinary items pass; the item's text is printed to
    // name a leftover.
    for (QAction* item : form.PopupMenuEditor()->actions())
        EXPECT_NE(item->data().toInt(), 998) << item->text().toStdString();
    editor->SetSpellCheck(nullptr);
}
