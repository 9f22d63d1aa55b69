/*
 * Drives the options window's search box and checks the results, what clicks and keys do with
 * them, and what OK stores afterwards. Search() sets the text and calls the pause timer's handler
 * itself, so a test reads results at once, flattened to "path|control|text". Clicks and keys are
 * sent as events straight to a widget. Options live in the shared OptionsContainer(), so a test
 * sets them, and writes its language file, before it makes the form.
 */
#include "app/dialogs/options/OptionsForm.h"
#include "app/dialogs/options/OptionsPageImages.h"
#include "app/dialogs/options/OptionsSearchForm.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "tests/app/dialogs/DialogsTestSupport.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTableView>
#include <QTreeWidget>

namespace {

// APos is in the widget's own coordinates, so item views are clicked through their viewport.
// sendEvent delivers before it returns and still passes application-wide event filters, which the
// box-emptying press depends on.
void Click(QWidget* AWidget, QPoint APos)
{
    const QPointF global = AWidget->mapToGlobal(QPointF(APos));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(APos), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
    // The second button argument is the state after the event: left still held for the press,
    // nothing held for the release.
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(APos), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &release);
}

class OptionsSearch : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // Language files go under this test's own home, not the shared one.
        FSavedHome = qgetenv("HOME");
        // The environment belongs to the whole process, so the old value is kept above and put
        // back in TearDown.
        qputenv("HOME", FDir.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
    }
    void TearDown() override
    {
        qputenv("HOME", FSavedHome);
        DialogsFixture::TearDown();
    }
    // Language files are UTF-16 little-endian with a byte-order mark.
    static void WriteLanguage(const QString& AName, const QString& AText)
    {
        // mkpath also succeeds when the folder exists, and WriteOnly truncates, so a test can call
        // this again to replace a file completely.
        QDir().mkpath(UserLanguagesFolder());
        QFile file(UserLanguagesFolder() + u'/' + AName + QStringLiteral(".lng"));
        // ASSERT_TRUE needs a void function and leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xff\xfe");
        // size() counts UTF-16 units of two bytes each, so "abc" writes 6 bytes. They go out in
        // the machine's byte order, which matches the mark on little-endian machines.
        file.write(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2);
    }
    static QStringList Search(TOptionsForm& AForm, const QString& AText)
    {
        AForm.EditSearch()->setText(AText);
        AForm.TimerSearchTimer();
        QStringList results;
        for (const TSearchItem& item : AForm.SearchForm()->FilterList())
            results << item.Caption + u'|' + item.ControlName + u'|' + item.Text;
        return results;
    }

    QByteArray FSavedHome;
};

} // namespace

TEST_F(OptionsSearch, BuiltInTextsByPageInTreeOrder)
{
    TOptionsForm form;
    // "Directory > Tabs" has no blank after "Tab", so it is found only if the query is trimmed and
    // compared without regard to case.
    const QStringList results = Search(form, QStringLiteral(" TAB "));
    // A page whose path holds the text lists all its texts, under its path.
    EXPECT_TRUE(results.contains("Directory > Tabs|SpinEditDirTabHeight|Tab height"))
        << results.join('\n').toStdString();
    EXPECT_TRUE(results.contains("Directory > Tabs|CheckBoxDirMultiLine|Multiline"));
    EXPECT_TRUE(results.contains("Application|CheckBoxExitWhenLastTabIsClosed|Exit when last tab is closed"));
    // Pages come in tree order, each as one run.
    QStringList pages;
    // Keeps a path only where it differs from the one before. Results of pages A, A, B give A, B;
    // a broken run A, B, A would keep A twice, and removeDuplicates() would then return 1 instead
    // of 0.
    for (const QString& result : results)
        if (pages.isEmpty() || pages.constLast() != result.section(u'|', 0, 0))
            pages << result.section(u'|', 0, 0);
    EXPECT_EQ(pages.first(), "Application");
    EXPECT_EQ(pages.removeDuplicates(), 0);
    // The form is never shown here, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the list would show along with the form.
    EXPECT_TRUE(form.SearchForm()->isVisibleTo(&form));
    EXPECT_EQ(form.SearchForm()->View()->model()->rowCount(), results.size());

    EXPECT_TRUE(Search(form, QStringLiteral("no such option text")).isEmpty());
    EXPECT_FALSE(form.SearchForm()->isVisibleTo(&form));
}

TEST_F(OptionsSearch, ClickingAResultShowsItsPageAndEmptiesTheBox)
{
    TOptionsForm form;
    // Showing the form gives the view a real layout for visualRect() and lets isVisible() below be
    // true.
    form.show();
    const QStringList results = Search(form, QStringLiteral("polling interval"));
    // Exactly one result is required, so row 0 below is surely the polling interval.
    ASSERT_EQ(results, QStringList("Application > Modified files|SpinEditFilePollingInterval|Polling interval (ms)"));
    QTableView* view = form.SearchForm()->View();
    const QRect cell = view->visualRect(view->model()->index(0, 1));
    // The application-wide press that empties the box must not swallow a result's click.
    Click(view->viewport(), cell.center());
    EXPECT_EQ(form.FrameIndex(), 2);
    EXPECT_TRUE(form.EditSearch()->text().isEmpty());
    EXPECT_FALSE(form.SearchForm()->isVisible());

    Search(form, QStringLiteral("margin"));
    ASSERT_TRUE(form.SearchForm()->isVisible());
    // This press hits neither the box nor a result, and it must still empty the box and hide the
    // list.
    Click(form.Tree()->viewport(), QPoint(5, 5)); // a press elsewhere
    EXPECT_TRUE(form.EditSearch()->text().isEmpty());
    EXPECT_FALSE(form.SearchForm()->isVisible());
}

TEST_F(OptionsSearch, LanguageFileSectionsGiveTheTexts)
{
    // Four lines of the first section contain "Selbst", but only the plain
    // CheckBoxHexEditorAutosize key may become a result. The keys ending in :h and :t and the link
    // label must stay out.
    WriteLanguage(QStringLiteral("Testish"),
        QStringLiteral("[OptionsHexEditorFrame]\r\n"
                       "CheckBoxHexEditorAutosize=Selbstgroesse\r\n"
                       "CheckBoxHexEditorShowRuler:h=Selbst erklaert\r\n"
                       "ComboBoxHexEditorCaretStyle:t=Selbst\r\n"
                       "LinkLabelHelp=<a href=\"x\">Selbst</a>\r\n"
                       "[OptionsFileTypesFrame]\r\n"
                       "EditExtensions=Endungen\r\n"));
    // Set after the file exists and before the form is made, so the form finds the texts in place.
    OptionsContainer()->SetLanguage(QStringLiteral("Testish"));
    TOptionsForm form;
    EXPECT_EQ(
        Search(form, QStringLiteral("selbst")), QStringList("Hex editor|CheckBoxHexEditorAutosize|Selbstgroesse"));
    EXPECT_EQ(Search(form, QStringLiteral("endungen")), QStringList("File Types|EditExtensions|Endungen"));
    // The file is parsed once and shared with translation, yet a changed file is read anew.
    WriteLanguage(QStringLiteral("Testish"), QStringLiteral("[OptionsFileTypesFrame]\r\nEditExtensions=Suffixe\r\n"));
    // A new window has to pick up the rewritten file without another SetLanguage(). That
    // "endungen" finds nothing shows the old texts are replaced, not merged with the new ones.
    TOptionsForm again;
    EXPECT_EQ(Search(again, QStringLiteral("suffixe")), QStringList("File Types|EditExtensions|Suffixe"));
    EXPECT_TRUE(Search(again, QStringLiteral("endungen")).isEmpty());
}

TEST_F(OptionsSearch, PagesShowTheirTopNodesImageInTheTreeAndTheResults)
{
    TOptionsForm form;
    QSet<int> topImages;
    // The iterator visits nested items too and yields null at the end. Each item is climbed to its
    // top-level ancestor, whose image it must share.
    for (QTreeWidgetItemIterator it(form.Tree()); *it; ++it) {
        const QTreeWidgetItem* top = *it;
        while (top->parent())
            top = top->parent();
        const int index = (*it)->data(0, Qt::UserRole).toInt();
        const int topIndex = top->data(0, Qt::UserRole).toInt();
        EXPECT_FALSE((*it)->icon(0).isNull()) << (*it)->text(0).toStdString();
        EXPECT_EQ(OptionsPageImage(index), OptionsPageImage(topIndex)) << (*it)->text(0).toStdString();
        // Only top-level items add to the set. Two of them with the same image would leave it one
        // smaller than topLevelItemCount().
        if (top == *it)
            topImages.insert(OptionsPageImage(index));
    }
    // Each top-level node is told apart by its image.
    EXPECT_EQ(topImages.size(), form.Tree()->topLevelItemCount());

    const QStringList results = Search(form, QStringLiteral("tab"));
    ASSERT_FALSE(results.isEmpty());
    const QList<TSearchItem>& found = form.SearchForm()->FilterList();
    const QAbstractItemModel* model = form.SearchForm()->View()->model();
    for (int row = 0; row < found.size(); ++row) {
        // Results with page indexes 4, 4, 7 must show an image on rows 0 and 2 only; on row 1 the
        // model returns an invalid QVariant.
        EXPECT_EQ(found[row].ImageIndex, OptionsPageImage(found[row].Index)) << row;
        // The image stands beside the path, on the first row of each page's run.
        const bool first = row == 0 || found[row - 1].Index != found[row].Index;
        EXPECT_EQ(model->index(row, 0).data(Qt::DecorationRole).isValid(), first) << row;
    }
}

TEST_F(OptionsSearch, KeysInTheBoxWorkOnTheResultsAndReturnNeverPressesOK)
{
    // Sent straight to the widget, so the window need not be active. A key the widget ignores
    // travels on to its parents, which is how Return can reach the dialog's default button.
    auto key = [](QWidget* AWidget, int AKey) {
        QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &press);
    };
    TOptionsForm form;
    form.show();
    QLineEdit* box = form.EditSearch();
    box->setFocus();
    // Keys typed before the pause ends act on the text typed.
    box->setText(QStringLiteral("polling interval"));
    // The timer's handler has not been called, so Down itself must run the pending search before
    // it can highlight row 0.
    key(box, Qt::Key_Down);
    ASSERT_TRUE(form.SearchForm() && form.SearchForm()->isVisible());
    EXPECT_EQ(form.SearchForm()->HighlightedRow(), 0);
    key(box, Qt::Key_Down); // stays on the only result
    EXPECT_EQ(form.SearchForm()->HighlightedRow(), 0);
    // Return on a highlighted result opens its page and focuses its control, yet must leave the
    // dialog open with its result not Accepted.
    key(box, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.FrameIndex(), 2);
    // focusWidget() names the form's focus child even if the window system has not activated the
    // window.
    EXPECT_EQ(form.focusWidget() ? form.focusWidget()->objectName() : QString(), "SpinEditFilePollingInterval");
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_FALSE(form.SearchForm()->isVisible());

    // Return with text but nothing highlighted still belongs to the box.
    box->setFocus();
    box->setText(QStringLiteral("margin"));
    key(box, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);

    // An empty box leaves Return to the default button.
    box->clear();
    // The same key that was held back twice above now accepts the dialog, because the box has no
    // text.
    key(box, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(OptionsSearch, PagesMadeOnlyForTheirTextsStoreNothingOnOK)
{
    // A look other than each control's first item, as a user's settings hold.
    OptionsContainer()->SetHighlightActiveTabFiles(true);
    OptionsContainer()->SetSimplePageControlFiles(true);
    OptionsContainer()->SetHighlightActiveTabMenuBar(true);
    // Runs the window once, searching for AQuery first unless it is empty, presses OK and returns
    // the resulting options as file text. AnswerLater() comes before Execute(), which returns only
    // when the window has closed.
    auto okAfter = [this](const QString& AQuery, const QString& AStored) {
        OptionsContainer()->WriteIniFile();
        TOptionsForm form;
        AnswerLater([AQuery](QWidget* ADialog) {
            auto* window = qobject_cast<TOptionsForm*>(ADialog);
            ASSERT_NE(window, nullptr);
            if (!AQuery.isEmpty()) {
                window->EditSearch()->setText(AQuery);
                window->TimerSearchTimer(); // makes every page that has no rows of texts
            }
            window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
        });
        EXPECT_TRUE(form.Execute({}, nullptr));
        const QString file = FDir.filePath(AStored);
        OptionsContainer()->WriteIniFile(file);
        return ReadTestFile(file).toStdString(); // a readable difference
    };
    // The run without a search is the yardstick: OK may rewrite things by itself, and only a
    // difference caused by the search counts.
    const std::string plain = okAfter(QString(), QStringLiteral("plain.ini"));
    const std::string searched = okAfter(QStringLiteral("e"), QStringLiteral("searched.ini"));
    EXPECT_EQ(searched, plain);
    // Equal files would not reveal a value lost in both runs, so two of the options are checked
    // directly as well.
    EXPECT_TRUE(OptionsContainer()->HighlightActiveTabFiles());
    EXPECT_TRUE(OptionsContainer()->SimplePageControlFiles());
}
