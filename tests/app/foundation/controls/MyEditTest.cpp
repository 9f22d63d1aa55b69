/*
 * Checks which characters a line edit with optional number rules accepts, and what it does to its
 * text when focus leaves. Text arrives as key events, one per character when typed and as a single
 * Ctrl+V when pasted, so both ways in are covered. The rules are set before any text goes in.
 */
#include "app/foundation/controls/MyEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

// The key code is 0, so the edit has just the event's text to judge, one character at a time.
void Type(QWidget* AWidget, const QString& AText)
{
    for (QChar c : AText) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(AWidget, &press);
    }
}

void Paste(QWidget* AWidget, const QString& AText)
{
    QApplication::clipboard()->setText(AText);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(AWidget, &press);
}

} // namespace

TEST(MyEdit, NumberRulesForTypedAndPastedText)
{
    // A null Typed or Pasted skips that step, while an empty string still runs it. Typed text is
    // filtered by character, so "-1-2" loses its second minus and gives "-12". A paste is taken
    // whole or not at all, so "2,x" after "1" leaves "1".
    struct Case {
        const char* Name;
        bool Dots, Spots, Minus, Plus;
        const char* Start;
        const char* Typed;
        const char* Pasted;
        const char* Expected;
    } cases[] = {
        { "digits only", false, false, false, false, "", "1a2.,-3", nullptr, "123" },
        { "one minus", false, false, true, false, "", "-1-2", nullptr, "-12" },
        { "one comma", false, true, false, false, "", "1,2,3", nullptr, "1,23" },
        { "dots repeat", true, false, false, false, "", "1.2.3", nullptr, "1.2.3" },
        { "one plus", false, false, false, true, "", "+1+", nullptr, "+1" },
        { "nothing above 255", true, true, true, true, "", "1\u0661\u00e9", nullptr, "1" },
        { "paste of digits", false, false, false, false, "1", nullptr, "234", "1234" },
        { "paste with a letter does nothing", false, true, false, false, "1", nullptr, "2,x", "1" },
        { "paste of a second comma does nothing", false, true, false, false, "1,", nullptr, "2,", "1," },
        { "empty paste is fine", false, false, false, false, "7", nullptr, "", "7" },
    };
    for (const Case& c : cases) {
        TMyEdit edit;
        edit.SetOnlyNumbers(true);
        edit.SetNumbersWithDots(c.Dots);
        edit.SetNumbersWithSpots(c.Spots);
        edit.SetNumbersAllowMinus(c.Minus);
        edit.SetNumbersAllowPlus(c.Plus);
        edit.SetCheckedText(c.Start);
        edit.setCursorPosition(edit.text().size());
        // Decoded as UTF-8 because one case holds U+0661, a digit to Unicode that the edit must
        // still refuse.
        if (c.Typed)
            Type(&edit, QString::fromUtf8(c.Typed));
        if (c.Pasted)
            Paste(&edit, c.Pasted);
        EXPECT_EQ(edit.text(), c.Expected) << c.Name;
    }
}

TEST(MyEdit, WithoutNumberRulesAnythingGoes)
{
    TMyEdit edit;
    Type(&edit, "a-,1");
    EXPECT_EQ(edit.text(), "a-,1");
    edit.SetCheckedText("x y");
    EXPECT_EQ(edit.text(), "x y");
}

TEST(MyEdit, MinusAfterDigitsGoesWhenLeaving)
{
    TMyEdit edit;
    edit.SetOnlyNumbers(true);
    edit.SetNumbersAllowMinus(true);
    Type(&edit, "12-");
    // A minus behind digits is tolerated while typing and removed on focus out; a leading one, as
    // in "-5", stays.
    EXPECT_EQ(edit.text(), "12-");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.text(), "12");
    edit.SetCheckedText("-5");
    QApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.text(), "-5");
}

TEST(MyEdit, ValueIntAndEditable)
{
    TMyEdit edit;
    edit.setText("42");
    EXPECT_EQ(edit.ValueInt(), 42);
    edit.setText("4x");
    // Text that is not wholly a number reads as 0, not as its leading 4.
    EXPECT_EQ(edit.ValueInt(), 0);
    edit.SetValueInt(-7);
    EXPECT_EQ(edit.text(), "-7");
    edit.SetEditable(false);
    EXPECT_TRUE(edit.isReadOnly());
    // Blanks alone count as empty.
    edit.setText("  ");
    EXPECT_TRUE(edit.IsEmpty());
}
