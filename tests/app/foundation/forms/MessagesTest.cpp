/*
 * Checks how message texts are filled in, where a box is placed, and what the wrapper functions
 * show and return. The template and placement tests call functions that open no box. The other
 * tests arm AnswerNextMessageBox before each wrapper call, because the wrapper returns only after
 * its box is answered. Each box gets a fresh TMessageBoxSeen, since Buttons is appended to and
 * Shown is not reset.
 */
#include "app/foundation/forms/Messages.h"
#include "app/foundation/forms/MessageFormat.h"
#include "app/foundation/forms/MyForm.h"
#include "tests/app/foundation/forms/MessageBoxDriver.h"

#include <gtest/gtest.h>

#include <QWidget>

TEST(MessageFormat, FillsTemplatesAndRejectsMismatches)
{
    // Expected without a value means the template is rejected: a missing argument, one left over,
    // an unknown specifier or a lone percent sign at the end. An index before the colon counts
    // from zero, so "%1:s before %0:s" with a and b gives "b before a". The width in "%-10.3s"
    // adds no padding.
    struct Case {
        QString Format;
        QStringList Args;
        std::optional<QString> Expected;
    } cases[] = {
        { "File %s not found", { "a.txt" }, QString("File a.txt not found") },
        { "%d of %d", { "3", "7" }, QString("3 of 7") },
        { "100%% sure %s", { "x" }, QString("100% sure x") },
        { "%1:s before %0:s", { "a", "b" }, QString("b before a") },
        { "%-10.3s|", { "abc" }, QString("abc|") },
        { "no args %s", {}, std::nullopt },
        { "too few", { "extra" }, std::nullopt },
        { "bad %q", { "x" }, std::nullopt },
        { "dangling %", {}, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMessageTemplate(c.Format, c.Args), c.Expected) << c.Format.toStdString();
}

TEST(MessageFormat, BrokenTranslationFallsBackToEnglishThenToTheRawText)
{
    // The translation wants two arguments and gets one, so the English template is filled instead.
    EXPECT_EQ(FormatMessageOrFallback("Datei %s %s", { "a" }, "File %s"), "File a");
    // When neither template fits, the raw text is shown with the argument on a line of its own, so
    // the detail is not lost.
    EXPECT_EQ(FormatMessageOrFallback("50% done", { "a" }, ""), "50% done\na");
}

TEST(MessagePlacement, CentresOnActiveThenMainThenScreen)
{
    QWidget active, main;
    active.setGeometry(100, 100, 400, 300);
    main.setGeometry(1000, 0, 800, 600);
    // The odd height pins the rounding: 101 / 2 is 50, so the box starts 50 above the centre.
    const QSize box(200, 101);
    const QSize screen(1920, 1080);
    const QRect a = active.frameGeometry(), m = main.frameGeometry();
    EXPECT_EQ(MessageBoxPosition(&active, &main, false, box, screen),
        QPoint(a.left() + a.width() / 2 - 100, a.top() + a.height() / 2 - 50));
    // The flag makes the main window win even though an active one is given.
    EXPECT_EQ(MessageBoxPosition(&active, &main, true, box, screen),
        QPoint(m.left() + m.width() / 2 - 100, m.top() + m.height() / 2 - 50));
    EXPECT_EQ(MessageBoxPosition(nullptr, &main, false, box, screen),
        QPoint(m.left() + m.width() / 2 - 100, m.top() + m.height() / 2 - 50));
    // With no window at all the screen's centre counts: 1920 x 1080 gives 960, 540, so the box
    // lands at 860, 490.
    EXPECT_EQ(MessageBoxPosition(nullptr, nullptr, false, box, screen), QPoint(960 - 100, 540 - 50));
}

TEST(MessageBoxes, WrappersShowTheirCaptionIconButtonsAndMapResults)
{
    TMessageBoxSeen seen;
    // The driver compares whole captions, so the ampersand that marks the shortcut letter belongs
    // to the name.
    AnswerNextMessageBox(seen, "&Yes");
    EXPECT_TRUE(AskYesOrNo("Really?"));
    EXPECT_EQ(seen.Title, "Confirmation");
    EXPECT_EQ(seen.Text, "Really?");
    EXPECT_EQ(seen.Icon, QMessageBox::Question);
    EXPECT_EQ(seen.Buttons.size(), 2);

    // Closing the box from its title bar has to count as No, just like the button.
    for (QString press : { QString("&No"), QString() }) {
        TMessageBoxSeen other;
        AnswerNextMessageBox(other, press);
        EXPECT_FALSE(AskYesOrNo("Really?")) << press.toStdString();
        EXPECT_TRUE(other.Shown);
    }

    // A question with a risky Yes: Enter answers No.
    TMessageBoxSeen risky;
    AnswerNextMessageBox(risky, "<Enter>");
    EXPECT_FALSE(AskYesOrNoDefaultNo("Open file:///etc/passwd?"));
    EXPECT_EQ(risky.Buttons, QStringList({ "&Yes", "&No" }));
    TMessageBoxSeen riskyYes;
    AnswerNextMessageBox(riskyYes, "&Yes");
    EXPECT_TRUE(AskYesOrNoDefaultNo("Open file:///etc/passwd?"));

    TMessageBoxSeen save;
    AnswerNextMessageBox(save, "");
    // The flag decides whether Cancel is offered. When it is, closing the box means cancel, and a
    // call without a text shows the default question.
    EXPECT_EQ(AskSaveChanges(true), mrCancel);
    EXPECT_EQ(save.Text, "Save changes?");
    EXPECT_TRUE(save.Buttons.contains("Cancel"));

    TMessageBoxSeen saveNo;
    AnswerNextMessageBox(saveNo, "&No");
    EXPECT_EQ(AskSaveChanges(false, "Save a.txt?"), mrNo);
    EXPECT_EQ(saveNo.Text, "Save a.txt?");
    EXPECT_FALSE(saveNo.Buttons.contains("Cancel"));

    TMessageBoxSeen info;
    AnswerNextMessageBox(info, "OK");
    ShowInformationMessage("Done.");
    EXPECT_EQ(info.Title, "Information");
    EXPECT_EQ(info.Icon, QMessageBox::Information);
    EXPECT_EQ(info.Buttons, QStringList { "OK" });
}

TEST(MessageBoxes, ErrorTextsWithPercentSignsAreShownAsTheyStand)
{
    TMessageBoxSeen seen;
    AnswerNextMessageBox(seen, "OK");
    // A plain error text must not go through the template code, where "%s" without an argument
    // would be rejected.
    ShowErrorMessage("Disk 100% full: %s");
    EXPECT_EQ(seen.Title, "Error");
    EXPECT_EQ(seen.Icon, QMessageBox::Critical);
    EXPECT_EQ(seen.Text, "Disk 100% full: %s");

    TMessageBoxSeen fmt;
    AnswerNextMessageBox(fmt, "OK");
    // Again two placeholders for one argument, so the box shows the English text.
    ShowErrorMessageFmt("Datei %s %d", { "a.txt" }, "File %s not found.");
    EXPECT_EQ(fmt.Text, "File a.txt not found.");

    TMessageBoxSeen ask;
    AnswerNextMessageBox(ask, "&Yes");
    // The message type replaces the question icon that AskYesOrNo shows.
    EXPECT_TRUE(AskYesOrNoFmt("Save %s as %s?", { "a", "UTF-8" }, mtWarning));
    EXPECT_EQ(ask.Text, "Save a as UTF-8?");
    EXPECT_EQ(ask.Icon, QMessageBox::Warning);
}

TEST(MessageBoxes, MainFormFlagCentresOnTheMainWindow)
{
    QWidget main;
    main.setGeometry(200, 150, 900, 700);
    main.show();
    SetApplicationMainForm(&main);
    TMessageBoxSeen seen;
    AnswerNextMessageBox(seen, "&Yes");
    AskYesOrNo("Reopen?", true);
    const QRect m = main.frameGeometry();
    // The box's size depends on its text and font, so the expected position is worked out from the
    // size the driver recorded.
    EXPECT_EQ(seen.Pos,
        QPoint(m.left() + m.width() / 2 - seen.Size.width() / 2, m.top() + m.height() / 2 - seen.Size.height() / 2));
    // The window is a local variable, so it is unregistered before it is destroyed.
    SetApplicationMainForm(nullptr);
}
