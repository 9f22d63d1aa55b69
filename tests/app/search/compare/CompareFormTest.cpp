/*
 * Runs the compare window against small text files in a temporary directory and checks the rows
 * its two editors end up with. The fixture creates the form, answers its questions through
 * callbacks, and removes it after each test. Most tests write a left and a right file, open both,
 * act through the form or an editor, wait for the comparison to finish, and then read the rows
 * back as text or as a string of marks. Comparing needs the event loop, so rows and flags are
 * final only after events have been pumped.
 */
#include "app/search/compare/CompareForm.h"

#include "app/foundation/options/OptionsContainer.h"

#include "app/foundation/forms/Messages.h"
#include "app/search/compare/CompareScrollBar.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/input/InkoryKeyCommands.h"
#include "tests/support/MenuBarLook.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using TSide = TCompareForm::TSide;
constexpr TSide Left = TCompareForm::csLeft;
constexpr TSide Right = TCompareForm::csRight;

// Returns the rows as shown, placeholders included. Use it where the number of rows matters too: a
// leftover placeholder makes the list longer and the check fails.
QStringList Texts(const TCustomInkory* AEditor)
{
    QStringList texts;
    for (int i = 0; i < AEditor->Lines()->Count(); ++i)
        texts << AEditor->Lines()->Strings(i);
    return texts;
}

// The lines of the file, without the placeholders.
QStringList FileTexts(const TCustomInkory* AEditor)
{
    QStringList texts;
    for (int i = 0; i < AEditor->Lines()->Count(); ++i)
        if (!AEditor->Lines()->Flags(i).Contains(sfEmptyLine))
            texts << AEditor->Lines()->Strings(i);
    return texts;
}

// One letter per row: "=" same, "*" changed, "_" placeholder.
QString Marks(const TCustomInkory* AEditor)
{
    QString marks;
    const TInkoryLines* lines = AEditor->Lines();
    // The placeholder flag is tested first, so a row that carried both flags would read "_". For
    // left a, b, c against right a, c the right side gives "=_=" and the left "===".
    for (int i = 0; i < lines->Count(); ++i)
        marks += lines->Flags(i).Contains(sfEmptyLine) ? u'_' : lines->Flags(i).Contains(sfModify) ? u'*' : u'=';
    return marks;
}

// Owns the window under test and stands in for its dialogs. The callbacks capture the fixture and
// read FAnswer and FSaveAsName when they are called, so a test can change the reply between two
// steps without installing a new callback.
class CompareFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without a directory
        // to write to.
        ASSERT_TRUE(FDir.isValid());
        FForm = new TCompareForm;
        FForm->OnAskSaveChanges = [this](const QString& AName) {
            FAsked << AName;
            return FAnswer;
        };
        FForm->OnError = [this](const QString& AMessage) { FErrors << AMessage; };
        // While FSaveAsName is unset this acts as a cancelled dialog, and SaveFile is then
        // expected to return false.
        FForm->OnSaveAsDialog = [this](TSide, const QString&) { return FSaveAsName; };
        FForm->resize(900, 600);
        FForm->show();
    }
    void TearDown() override
    {
        // A test may have closed and destroyed the form already, which leaves the QPointer null.
        // The reply is forced to mrNo because a test can end with FAnswer at mrCancel, and that
        // would make close() refuse.
        if (FForm) {
            FForm->OnAskSaveChanges = [](const QString&) { return int(mrNo); };
            FForm->close();
        }
        QCoreApplication::processEvents();
    }

    // Writes the lines without a newline after the last one: { "a", "b" } becomes "a\nb". Truncate
    // lets a test reuse the same name for new content, as the table tests do with l.txt and r.txt.
    QString Write(const QString& AName, const QStringList& ALines)
    {
        const QString path = FDir.filePath(AName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ALines.join(u'\n').toUtf8());
        return path;
    }
    // Drops one newline at the end, so "a\nb\n" and "a\nb" both read as { "a", "b" }. An empty
    // file yields a list with one empty string, not an empty list.
    static QStringList Read(const QString& APath)
    {
        QFile file(APath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.split(u'\n');
    }
    // Pumps events until the comparison is over, for at most ten seconds, then once more for what
    // was queued at the end. If no comparison has started yet the loop is skipped. The assertion
    // ends only this helper, so the calling test goes on after a timeout.
    void Wait()
    {
        QElapsedTimer timer;
        timer.start();
        while (FForm->Comparing() && timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        QCoreApplication::processEvents();
        ASSERT_FALSE(FForm->Comparing());
    }
    // Opens the sides one after the other, waiting in between. Called again in a test with edited
    // sides, it makes the form ask before dropping them. The default mrNo matters there: mrYes
    // would save the old edits over files that Write has just prepared, because the arguments are
    // evaluated before the body runs.
    void Open(const QString& ALeft, const QString& ARight)
    {
        FForm->OpenFile(Left, ALeft);
        Wait();
        FForm->OpenFile(Right, ARight);
        Wait();
    }
    TCustomInkory* L() const { return FForm->Editor(Left); }
    TCustomInkory* R() const { return FForm->Editor(Right); }

    QTemporaryDir FDir;
    // Turns null when the form is deleted. TearDown depends on this, and the closing test uses it
    // to prove that the window is gone.
    QPointer<TCompareForm> FForm;
    QStringList FAsked, FErrors;
    int FAnswer = mrNo;
    QString FSaveAsName;
};

TEST_F(CompareFormTest, RowsAreAlignedAndMarked)
{
    struct TCase {
        const char* Name;
        QStringList Left, Right;
        QString LeftMarks, RightMarks;
    };
    const TCase cases[] = {
        { "identical", { "a", "b" }, { "a", "b" }, "==", "==" },
        { "changed line", { "one", "two", "three" }, { "one", "TWO", "three" }, "=*=", "=*=" },
        { "left only", { "a", "b", "c" }, { "a", "c" }, "===", "=_=" },
        { "right only", { "a" }, { "a", "x", "y" }, "=__", "===" },
        // Low bytes alike ("A" and U+0141 share 0x41), texts not: still different.
        { "non-Latin", { "A", "z" }, { "\u0141", "z" }, "*=", "*=" },
    };
    // Each round rewrites the same two files and opens them over the previous pair, so the cases
    // also cover leaving an earlier alignment behind. The trace puts the case name into failure
    // messages.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(Write(QStringLiteral("l.txt"), c.Left), Write(QStringLiteral("r.txt"), c.Right));
        EXPECT_EQ(Marks(L()), c.LeftMarks);
        EXPECT_EQ(Marks(R()), c.RightMarks);
        // Placeholders make up the difference in length. In "right only" the left side has one
        // line and two placeholders, which equals the three lines on the right.
        EXPECT_EQ(L()->Lines()->Count(), R()->Lines()->Count());
    }
    // Identical texts leave nothing to walk.
    Open(Write(QStringLiteral("l.txt"), { "a", "b" }), Write(QStringLiteral("r.txt"), { "a", "b" }));
    EXPECT_FALSE(FForm->Action(Left, "Next")->isEnabled());
    EXPECT_FALSE(FForm->Action(Left, "Previous")->isEnabled());
    // Copy acts on the current row and needs no difference, unlike the two walking actions.
    EXPECT_TRUE(FForm->Action(Left, "Copy")->isEnabled());
}

TEST_F(CompareFormTest, ExecutePicksTheSide)
{
    const QString a = Write(QStringLiteral("a.txt"), { "a" });
    const QString b = Write(QStringLiteral("b.txt"), { "b" });
    const QString c = Write(QStringLiteral("c.txt"), { "c" });
    FForm->close(); // Execute makes its own window
    // The list fills the drop-down, hence two entries, while the second argument is the file to
    // open. It goes to the left side first, then to the empty right side, and with both sides
    // taken to the left again: a left, b right, c replaces a.
    TCompareForm* form = TCompareForm::Execute({ a, b }, a);
    // Wait and TearDown work on FForm, so it has to point to the new window. The callbacks set in
    // SetUp belong to the closed one, which is why the save question gets its own reply here.
    FForm = form;
    form->OnAskSaveChanges = [](const QString&) { return int(mrNo); };
    EXPECT_EQ(form->FilenameComboBox(Left)->count(), 2);
    EXPECT_EQ(form->FilenameComboBox(Left)->currentText(), a);
    EXPECT_TRUE(form->FilenameComboBox(Right)->currentText().isEmpty());
    EXPECT_EQ(TCompareForm::Execute({}, b), form);
    EXPECT_EQ(form->FilenameComboBox(Right)->currentText(), b);
    TCompareForm::Execute({}, c);
    EXPECT_EQ(form->FilenameComboBox(Left)->currentText(), c);
    EXPECT_EQ(form->FilenameComboBox(Right)->currentText(), b);
    Wait();
}

TEST_F(CompareFormTest, OpeningAsksToSaveTheSidesEdits)
{
    const QString first = Write(QStringLiteral("first.txt"), { "a", "b" });
    const QString other = Write(QStringLiteral("other.txt"), { "x" });
    const QString right = Write(QStringLiteral("right.txt"), { "a", "b" });
    Open(first, right);
    FForm->Editor(Left)->ReplaceLine(1, QStringLiteral("edited"), {});
    ASSERT_TRUE(L()->Modified());

    FAnswer = mrCancel; // nothing changes
    FForm->OpenFile(Left, other);
    // One question only: the right side has no edits, so nothing is asked about it.
    EXPECT_EQ(FAsked, QStringList { first });
    EXPECT_EQ(Texts(L()).first(), QStringLiteral("edited"));
    EXPECT_EQ(FForm->FilenameComboBox(Left)->currentText(), first);

    FAnswer = mrYes; // saved, then the other file comes
    FForm->OpenFile(Left, other);
    Wait();
    EXPECT_EQ(Read(first), QStringList({ "edited", "b" }));
    // FileTexts is needed because one line now stands against two, which puts a placeholder on the
    // left.
    EXPECT_EQ(FileTexts(L()), QStringList { "x" });

    // The other side is reloaded from disk, asking first: No drops its edits.
    FAsked.clear();
    FAnswer = mrNo;
    FForm->Editor(Right)->ReplaceLine(1, QStringLiteral("right edit"), {});
    FForm->OpenFile(Left, first);
    Wait();
    EXPECT_EQ(FAsked, QStringList { right });
    EXPECT_EQ(FileTexts(R()), QStringList({ "a", "b" }));
    // Dropping the edits must not write them: the file on disk still holds the old lines.
    EXPECT_EQ(Read(right), QStringList({ "a", "b" }));
}

TEST_F(CompareFormTest, NamesThatCannotBeOpenedLeaveTheSide)
{
    const QString left = Write(QStringLiteral("l.txt"), { "kept" });
    Open(left, Write(QStringLiteral("r.txt"), { "kept" }));
    // A missing file, a directory and an empty name are all turned down without an error message,
    // and the box shows the loaded name again.
    for (const QString& name : { FDir.filePath(QStringLiteral("missing.txt")), FDir.path(), QString() }) {
        FForm->OpenFile(Left, name);
        EXPECT_EQ(Texts(L()), QStringList { "kept" }) << name.toStdString();
        EXPECT_EQ(FForm->FilenameComboBox(Left)->currentText(), left);
    }
    EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(CompareFormTest, ReloadAsksAndCancelKeepsTheEdits)
{
    const QString left = Write(QStringLiteral("l.txt"), { "a" });
    Open(left, Write(QStringLiteral("r.txt"), { "a" }));
    L()->ReplaceLine(1, QStringLiteral("edit"), {});
    FAnswer = mrCancel;
    FForm->Action(Left, "Reload")->trigger();
    EXPECT_EQ(Texts(L()), QStringList { "edit" });
    // With No the file is read again and the edit is lost, which also clears the modified state.
    FAnswer = mrNo;
    FForm->Action(Left, "Reload")->trigger();
    Wait();
    EXPECT_EQ(Texts(L()), QStringList { "a" });
    EXPECT_FALSE(L()->Modified());
}

TEST_F(CompareFormTest, SavingLeavesThePlaceholdersOut)
{
    const QString right = Write(QStringLiteral("r.txt"), { "a", "c" });
    Open(Write(QStringLiteral("l.txt"), { "a", "b", "c" }), right);
    ASSERT_EQ(Marks(R()), QStringLiteral("=_="));
    // The edit makes the side modified without touching the placeholder in row 2. The saved file
    // must have two lines; writing the placeholder would put a third, empty one between "A" and
    // "c".
    R()->ReplaceLine(1, QStringLiteral("A"), {});
    EXPECT_TRUE(FForm->Action(Right, "Save")->isEnabled());
    ASSERT_TRUE(FForm->SaveFile(Right));
    EXPECT_EQ(Read(right), QStringList({ "A", "c" }));
    EXPECT_FALSE(FForm->Action(Right, "Save")->isEnabled());

    // A typed name that differs from the loaded one goes through Save As; cancel saves nothing.
    FForm->FilenameComboBox(Right)->setEditText(FDir.filePath(QStringLiteral("new.txt")));
    R()->ReplaceLine(1, QStringLiteral("B"), {});
    EXPECT_FALSE(FForm->SaveFile(Right));
    EXPECT_EQ(Read(right), QStringList({ "A", "c" }));
    // The typed name still differs from the loaded one, so the dialog is asked again and now
    // returns a name. Its choice wins over the typed new.txt and becomes the side's name.
    FSaveAsName = FDir.filePath(QStringLiteral("chosen.txt"));
    ASSERT_TRUE(FForm->SaveFile(Right));
    EXPECT_EQ(Read(FSaveAsName), QStringList({ "B", "c" }));
    EXPECT_EQ(FForm->FilenameComboBox(Right)->currentText(), FSaveAsName);
}

TEST_F(CompareFormTest, NextAndPreviousWalkEveryDifferenceRow)
{
    Open(Write(QStringLiteral("l.txt"), { "a", "b", "c", "d", "e", "f" }),
        Write(QStringLiteral("r.txt"), { "a", "B", "C", "D", "e", "f" }));
    ASSERT_EQ(Marks(L()), QStringLiteral("=***=="));
    // GoToLine counts from 1 and TextPosition().Line from 0, so this puts the caret on row 0.
    // Three presses then give 1, 2 and 3: neighbouring changed rows are visited one by one, not
    // skipped as a block.
    L()->GoToLine(1);
    QStringList rows;
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(FForm->Action(Left, "Next")->isEnabled());
        FForm->Action(Left, "Next")->trigger();
        rows << QString::number(L()->TextPosition().Line);
    }
    EXPECT_EQ(rows, QStringList({ "1", "2", "3" }));
    EXPECT_FALSE(FForm->Action(Left, "Next")->isEnabled());
    // All four controls follow, and the right side sees the same row.
    EXPECT_EQ(R()->TextPosition().Line, 3);
    EXPECT_EQ(FForm->LineView(Right)->TextPosition().Line, 3);
    FForm->Action(Left, "Previous")->trigger();
    EXPECT_EQ(L()->TextPosition().Line, 2);
    EXPECT_EQ(FForm->CaretText(Right), QStringLiteral("3: 1"));
}

TEST_F(CompareFormTest, CopyAndSwapLines)
{
    Open(Write(QStringLiteral("l.txt"), { "a", "b", "c" }), Write(QStringLiteral("r.txt"), { "a", "B", "c" }));
    L()->GoToLine(2);
    // The side passed is the source: the left line goes over the right one, "B" becomes "b" and no
    // difference remains.
    FForm->CopyLines(Left);
    Wait();
    EXPECT_EQ(Texts(R()), QStringList({ "a", "b", "c" }));
    EXPECT_EQ(Marks(R()), QStringLiteral("==="));

    R()->ReplaceLine(2, QStringLiteral("X"), {});
    // Starts the comparison at once. Without this call it would begin only after the pause that
    // follows an edit, and Wait could return before it.
    FForm->CompareFiles();
    Wait();
    L()->GoToLine(2);
    FForm->SwapLines(Left);
    Wait();
    EXPECT_EQ(Texts(L()), QStringList({ "a", "X", "c" }));
    EXPECT_EQ(Texts(R()), QStringList({ "a", "b", "c" }));

    // Copying a placeholder row removes the line on the other side; one undo brings it back.
    Open(Write(QStringLiteral("l.txt"), { "a", "b", "c" }), Write(QStringLiteral("r.txt"), { "a", "c" }));
    // Row 2 on the right is the placeholder facing "b", so copying it to the left takes "b" out
    // there and closes the gap on both sides.
    R()->GoToLine(2);
    FForm->CopyLines(Right);
    Wait();
    EXPECT_EQ(Texts(L()), QStringList({ "a", "c" }));
    EXPECT_EQ(Marks(L()), QStringLiteral("=="));
}

TEST_F(CompareFormTest, EditsAreComparedAgainAfterAPause)
{
    Open(Write(QStringLiteral("l.txt"), { "a", "b", "c" }), Write(QStringLiteral("r.txt"), { "a", "b", "c" }));
    L()->ReplaceLine(2, QStringLiteral("changed"), {});
    // The marks still describe the previous comparison, since an edit does not start a new one
    // right away.
    EXPECT_EQ(Marks(L()), QStringLiteral("==="));
    QElapsedTimer timer;
    timer.start();
    // Polls the marks and not Comparing(), because during the pause no comparison is running and
    // Wait would return too early. After five seconds the loop gives up and the check below fails.
    while (Marks(L()) != QStringLiteral("=*=") && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Marks(R()), QStringLiteral("=*="));
    EXPECT_TRUE(FForm->Action(Left, "Next")->isEnabled());
}

TEST_F(CompareFormTest, UndoAfterTheAlignmentChangedAboveTheEditTouchesTheEditedLine)
{
    // The right side's "b" is edited under a placeholder row; the left side then loses the
    // line that made the placeholder, so the rows above the edit move when compared again.
    Open(Write(QStringLiteral("l.txt"), { "x", "a", "b", "c", "d" }),
        Write(QStringLiteral("r.txt"), { "a", "b", "c", "d" }));
    ASSERT_EQ(Marks(R()), QStringLiteral("_===="));
    R()->ReplaceLine(3, QStringLiteral("B"), {}); // row 2: "b"
    L()->SetText(QStringLiteral("a\nb\nc\nd"));
    FForm->CompareFiles();
    Wait();
    // Dropping "x" on the left removed the placeholder, so the edited line moved from row 3 to row
    // 2. An undo that kept the old row number would now hit "c".
    ASSERT_EQ(Texts(R()), QStringList({ "a", "B", "c", "d" }));

    R()->CommandProcessor(TKeyCommands::Undo, QChar(), nullptr);
    // Lets work posted by the undo run before Wait looks at Comparing(). The same pair of calls
    // follows each undo and redo below.
    QCoreApplication::processEvents();
    Wait();
    EXPECT_EQ(FileTexts(R()), QStringList({ "a", "b", "c", "d" }));
    R()->CommandProcessor(TKeyCommands::Redo, QChar(), nullptr);
    QCoreApplication::processEvents();
    Wait();
    EXPECT_EQ(FileTexts(R()), QStringList({ "a", "B", "c", "d" }));
    EXPECT_EQ(Marks(R()), QStringLiteral("=*=="));

    // The other way round: a placeholder appears above the edit after it was made.
    Open(Write(QStringLiteral("l.txt"), { "a", "b", "c" }), Write(QStringLiteral("r.txt"), { "a", "b", "c" }));
    R()->ReplaceLine(3, QStringLiteral("C"), {});
    L()->SetText(QStringLiteral("x\ny\na\nb\nc"));
    FForm->CompareFiles();
    Wait();
    // Two placeholders now stand above the edit, which moved from row 3 to row 5. Undo has to
    // follow it down and leave the placeholders alone.
    ASSERT_EQ(Marks(R()), QStringLiteral("__==*"));
    R()->CommandProcessor(TKeyCommands::Undo, QChar(), nullptr);
    QCoreApplication::processEvents();
    Wait();
    EXPECT_EQ(FileTexts(R()), QStringList({ "a", "b", "c" }));
    EXPECT_EQ(Marks(R()), QStringLiteral("__==="));
}

TEST_F(CompareFormTest, UndoOfALineCopiedIntoAGapTakesTheLineOutAgain)
{
    struct TCase {
        const char* Name;
        QStringList Left, Right;
        int Line; // 1-based row copied from the left
    };
    const TCase cases[] = {
        { "gap between lines", { "a", "b", "c" }, { "a", "c" }, 2 },
        { "gap at the end", { "a", "b" }, { "a" }, 2 },
        { "gap at the start", { "b", "a" }, { "a" }, 1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(Write(QStringLiteral("l.txt"), c.Left), Write(QStringLiteral("r.txt"), c.Right));
        L()->GoToLine(c.Line);
        // Fills the gap on the right with the left line. In the first case row 2 of "=_=" becomes
        // "b", and the right file then has the same lines as the left.
        FForm->CopyLines(Left);
        Wait();
        ASSERT_EQ(FileTexts(R()), c.Left);
        R()->CommandProcessor(TKeyCommands::Undo, QChar(), nullptr);
        QCoreApplication::processEvents();
        Wait();
        // The undone line has to become a gap again. A blank line left in its place would count as
        // part of the file and show up in FileTexts.
        EXPECT_EQ(FileTexts(R()), c.Right);
        R()->CommandProcessor(TKeyCommands::Redo, QChar(), nullptr);
        QCoreApplication::processEvents();
        Wait();
        EXPECT_EQ(FileTexts(R()), c.Left);
    }

    // A swap fills the gap on one side and opens one on the other; each side's undo
    // gives its own lines back.
    Open(Write(QStringLiteral("l.txt"), { "a", "b", "c" }), Write(QStringLiteral("r.txt"), { "a", "c" }));
    L()->GoToLine(2);
    FForm->SwapLines(Left);
    Wait();
    ASSERT_EQ(FileTexts(L()), QStringList({ "a", "c" }));
    ASSERT_EQ(FileTexts(R()), QStringList({ "a", "b", "c" }));
    // Each editor has its own undo history, so the swap takes two undos: the left one brings "b"
    // back, the right one takes it out.
    for (TCustomInkory* side : { L(), R() }) {
        side->CommandProcessor(TKeyCommands::Undo, QChar(), nullptr);
        QCoreApplication::processEvents();
        Wait();
    }
    EXPECT_EQ(FileTexts(L()), QStringList({ "a", "b", "c" }));
    EXPECT_EQ(FileTexts(R()), QStringList({ "a", "c" }));
}

TEST_F(CompareFormTest, ClosingAsksForEditsAndStopsARunningCompare)
{
    Open(Write(QStringLiteral("l.txt"), { "a" }), Write(QStringLiteral("r.txt"), { "b" }));
    QStringList left, right;
    // Two long texts with differently shuffled, repeating lines keep the comparison busy long
    // enough to be still running at the check below. The left counts 0, 7, 14 and wraps at 1009;
    // the right counts 0, 11, 22 and wraps at 1013.
    for (int i = 0; i < 20000; ++i) {
        left << QStringLiteral("line %1").arg(i * 7 % 1009);
        right << QStringLiteral("line %1").arg(i * 11 % 1013);
    }
    L()->SetText(left.join(u'\n'));
    R()->SetText(right.join(u'\n'));
    L()->ReplaceLine(1, QStringLiteral("edit"), {});
    FAnswer = mrCancel;
    // Cancel in the save question makes close() return false and leaves the window open.
    EXPECT_FALSE(FForm->close());
    EXPECT_TRUE(FForm->isVisible());
    FForm->CompareFiles();
    FForm->CompareFiles(); // a newer compare replaces the running one
    FAnswer = mrNo;
    EXPECT_TRUE(FForm->Comparing());
    EXPECT_TRUE(FForm->close());
    // No event loop runs here to carry out the deferred deletion, so it is sent by hand. Only then
    // can the QPointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FForm.isNull());
}

} // namespace

TEST_F(CompareFormTest, BarsTakeTheMenuBarLook)
{
    SetDistinctMenuBarFont();
    // Made after the font was set, unlike the fixture's own form. FForm does not track this one,
    // so WA_DeleteOnClose has to dispose of it when it closes.
    auto* form = new TCompareForm;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    for (const char* bar : { "ClickrowLeft", "ClickrowRight" })
        EXPECT_TRUE(TakesDistinctMenuBarFont(form->findChild<QToolBar*>(QLatin1String(bar)))) << bar;
    form->close();
    OptionsContainer()->NoIni();
}
