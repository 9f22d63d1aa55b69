/*
 * Checks the conversions between shortcut texts, numeric shortcuts and Qt key sequences. The table
 * test converts each row in both directions, so its texts must be in the exact spelling and
 * modifier order that is written out. The second test feeds looser or unusable input, where 0
 * stands for no shortcut.
 */
#include "app/foundation/ShortcutText.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortcutText, StoredTextsRoundTripThroughQt)
{
    struct TCase {
        const char* Text;
        QKeySequence Sequence;
    };
    // "Num +" and "Ctrl+-" show that a sign can be the key itself, and "Enter" stands for
    // Key_Return, not for the keypad's Key_Enter.
    const TCase cases[] = {
        { "Ctrl+S", QKeySequence(Qt::CTRL | Qt::Key_S) },
        { "Shift+Ctrl+BkSp", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Backspace) },
        { "Alt+PgUp", QKeySequence(Qt::ALT | Qt::Key_PageUp) },
        { "Ctrl+PgDn", QKeySequence(Qt::CTRL | Qt::Key_PageDown) },
        { "Ins", QKeySequence(Qt::Key_Insert) },
        { "Shift+Del", QKeySequence(Qt::SHIFT | Qt::Key_Delete) },
        { "Num +", QKeySequence(Qt::KeypadModifier | Qt::Key_Plus) },
        { "Ctrl+Num 5", QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_5)) },
        { "Ctrl+-", QKeySequence(Qt::CTRL | Qt::Key_Minus) },
        { "F12", QKeySequence(Qt::Key_F12) },
        { "Shift+Ctrl+Alt+1", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_1) },
        { "Esc", QKeySequence(Qt::Key_Escape) },
        { "Ctrl+Enter", QKeySequence(Qt::CTRL | Qt::Key_Return) },
        { "Ctrl+/", QKeySequence(Qt::CTRL | Qt::Key_Slash) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromLatin1(c.Text);
        EXPECT_EQ(TextToKeySequence(text), c.Sequence);
        EXPECT_EQ(KeySequenceToText(c.Sequence), text);
    }
}

TEST(ShortcutText, ModifiersInAnyOrderAndCaseAndUnknownTexts)
{
    // Blanks, lower case and the order of modifiers are accepted on reading; writing brings back
    // the fixed form with Shift before Ctrl.
    EXPECT_EQ(ShortCutToText(TextToShortCut(QStringLiteral(" ctrl+shift+a "))), QStringLiteral("Shift+Ctrl+A"));
    EXPECT_EQ(TextToShortCut(QStringLiteral("Alt+num -")), scAlt | VK_SUBTRACT);
    // In turn: no text, a modifier without a key, an unknown key, an unknown modifier and two
    // keys. None may yield a partial shortcut.
    for (const char* text : { "", "Ctrl+", "Ctrl+Foo", "Hyper+A", "Ctrl+S+X" })
        EXPECT_EQ(TextToShortCut(QString::fromLatin1(text)), 0) << text;
    EXPECT_TRUE(ShortCutToKeySequence(0).isEmpty());
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence(Qt::Key_VolumeUp)), 0);
}

} // namespace
