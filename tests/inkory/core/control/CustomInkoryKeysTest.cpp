/*
 * Sends synthetic Qt key events to the editor control and checks which commands come out of them.
 * Two kinds of event matter: ShortcutOverride, which the control accepts to claim a key ahead of
 * application shortcuts, and KeyPress, which runs the bound command. The tests watch through the
 * control's event callbacks, which receive the command by reference, so a callback can record it
 * and also set it to 0 to keep it from executing. KeyEventFor turns a stored binding back into the
 * Qt event for it, so that the default list can be replayed key by key. The last test goes through
 * CommandProcessor as well, to check hooked handlers apart from key translation.
 */
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The key event Qt on X11 delivers for a binding: shifted digits and slash arrive as
// the character they type, Shift+Tab as Backtab; the scan code names the physical key.
QKeyEvent KeyEventFor(QEvent::Type AType, std::uint16_t AKey, TShiftState AShift)
{
    // Indexed by AKey - '1', so the order must follow the digit keys: Shift with '3' takes index 2
    // and gives '#'.
    static const char CShiftedDigits[] = "!@#$%^&*(";
    const bool shift = AShift.Contains(ssShift);
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, shift);
    modifiers.setFlag(Qt::ControlModifier, AShift.Contains(ssCtrl));
    modifiers.setFlag(Qt::AltModifier, AShift.Contains(ssAlt));
    int key = 0;
    quint32 scanCode = 0;
    if (AKey >= '1' && AKey <= '9') {
        key = shift ? CShiftedDigits[AKey - '1'] : AKey;
        // The digit row has consecutive scan codes starting at 10 for '1', so '3' gives 12. With
        // Shift the Qt key no longer says which digit was pressed, but the scan code still does.
        scanCode = 10 + AKey - '1';
    } else if (AKey >= 'A' && AKey <= 'Z')
        key = AKey;
    else if (AKey == VK_OEM_2) {
        key = shift ? Qt::Key_Question : Qt::Key_Slash;
        // The scan code is the same with and without Shift, while the Qt key changes from slash to
        // question mark.
        scanCode = 61;
    } else if (AKey == VK_TAB)
        key = shift ? Qt::Key_Backtab : Qt::Key_Tab;
    else if (AKey >= VK_F1 && AKey < VK_F1 + 12)
        key = Qt::Key_F1 + (AKey - VK_F1);
    else {
        // A key found neither here nor in the branches above leaves key at 0, so a default binding
        // on a new key needs an entry in this table before it can be replayed.
        const std::pair<std::uint16_t, int> named[] = { { VK_BACK, Qt::Key_Backspace }, { VK_RETURN, Qt::Key_Return },
            { VK_PRIOR, Qt::Key_PageUp }, { VK_NEXT, Qt::Key_PageDown }, { VK_END, Qt::Key_End },
            { VK_HOME, Qt::Key_Home }, { VK_LEFT, Qt::Key_Left }, { VK_UP, Qt::Key_Up }, { VK_RIGHT, Qt::Key_Right },
            { VK_DOWN, Qt::Key_Down }, { VK_INSERT, Qt::Key_Insert }, { VK_DELETE, Qt::Key_Delete } };
        for (const auto& [vk, qt] : named)
            if (vk == AKey)
                key = qt;
    }
    // The event carries a scan code but no text, so a press built here cannot arrive as a typed
    // character; only the key binding can produce a command.
    return QKeyEvent(AType, key, modifiers, scanCode, 0, 0);
}

} // namespace

// Every default binding runs its command when Qt delivers its key, and the control
// claims the key before the application's shortcuts.
TEST(CustomInkoryKeysTest, EveryDefaultBindingFiresFromAKeyEvent)
{
    TInkory control;
    std::vector<TInkoryCommand> commands;
    control.Events().OnProcessCommand = [&](QObject*, TInkoryCommand& ACommand, QChar, void*) {
        commands.push_back(ACommand);
        ACommand = 0; // observe only: nothing executes
    };
    // A separate list filled with the defaults drives the loop, so the control is compared with
    // the defaults rather than with its own bindings.
    TInkoryKeyCommands defaults(nullptr);
    defaults.ResetDefaults();
    // The count is fixed on purpose: adding or removing a default binding has to be matched here.
    ASSERT_EQ(defaults.Count(), 91);
    for (int i = 0; i < defaults.Count(); ++i) {
        const TInkoryKeyCommand* item = defaults.Items(i);
        const std::string name = item->GetDisplayName().toStdString();

        QKeyEvent shortcut = KeyEventFor(QEvent::ShortcutOverride, item->Key(), item->ShiftState());
        // A new QKeyEvent starts out accepted. Without ignore() the check below would pass even if
        // the control never looked at the event.
        shortcut.ignore();
        QApplication::sendEvent(&control, &shortcut);
        EXPECT_TRUE(shortcut.isAccepted()) << name;

        commands.clear();
        QKeyEvent press = KeyEventFor(QEvent::KeyPress, item->Key(), item->ShiftState());
        QApplication::sendEvent(&control, &press);
        // An assert rather than an expect, because commands[0] is read next. Exactly one entry
        // also shows that the press did not run a second command.
        ASSERT_EQ(commands.size(), 1u) << name;
        EXPECT_EQ(commands[0], item->Command()) << name;
    }
}

// Controls start on the same default bindings: keys bound or rebound in one control
// do nothing in another, one made before or after.
TEST(CustomInkoryKeysTest, KeysChangedInOneControlStayInIt)
{
    TInkory before;
    TInkory changed;
    // FindKeyCode gives the index that Items takes. The Down key is rebound in place to Up, so the
    // list keeps its length.
    changed.KeyCommands()->Items(changed.KeyCommands()->FindKeyCode(VK_DOWN, {}))->SetCommand(TKeyCommands::Up);
    // A binding with 0 as its second key is complete after one press, here Ctrl+K.
    changed.AddKeyCommand(TKeyCommands::UserFirst + 1, { ssCtrl }, 'K', {}, 0);
    TInkory after;
    for (TInkory* control : { &before, &changed, &after }) {
        std::vector<TInkoryCommand> commands;
        control->Events().OnProcessCommand = [&](QObject*, TInkoryCommand& ACommand, QChar, void*) {
            commands.push_back(ACommand);
            ACommand = 0;
        };
        // User commands are reported through an event of their own, so the same recorder is put on
        // both.
        control->Events().OnProcessUserCommand = control->Events().OnProcessCommand;
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(control, &down);
        QKeyEvent claim(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier);
        claim.ignore();
        QApplication::sendEvent(control, &claim);
        ASSERT_FALSE(commands.empty());
        // Down still means Down in the controls created before and after the changed one, which
        // shows that neither shares its list or starts from altered defaults.
        EXPECT_EQ(commands[0], control == &changed ? TKeyCommands::Up : TKeyCommands::Down);
        EXPECT_EQ(claim.isAccepted(), control == &changed);
    }
}

// Ctrl+N has no default binding, so the override stays ignored and the key remains free for an
// application shortcut.
TEST(CustomInkoryKeysTest, UnboundKeysAreLeftToTheApplication)
{
    TInkory control;
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier);
    shortcut.ignore();
    QApplication::sendEvent(&control, &shortcut);
    EXPECT_FALSE(shortcut.isAccepted());
}

TEST(CustomInkoryKeysTest, TwoKeySequenceAndTypedCharacters)
{
    TInkory control;
    std::vector<std::pair<TInkoryCommand, QChar>> commands;
    // Unlike the recorders above, this one leaves ACommand as it is, so the commands go on to
    // execute.
    control.Events().OnProcessCommand
        = [&](QObject*, TInkoryCommand& ACommand, QChar AChar, void*) { commands.emplace_back(ACommand, AChar); };
    // Ctrl+K followed by Ctrl+B: the command may run only after the second key.
    control.AddKeyCommand(TKeyCommands::UserFirst + 5, { ssCtrl }, 'K', { ssCtrl }, 'B');
    control.Events().OnProcessUserCommand
        = [&](QObject*, TInkoryCommand& ACommand, QChar AChar, void*) { commands.emplace_back(ACommand, AChar); };
    QKeyEvent claim(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier);
    claim.ignore();
    QApplication::sendEvent(&control, &claim);
    EXPECT_TRUE(claim.isAccepted()) << "the first key of a two-key binding belongs to the control";
    // Ctrl+K arrives with a control character as its text. The check after it allows that
    // character as a Char command but not the user command, which would mean the sequence fired
    // too early.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, QStringLiteral("\x0b"));
    QApplication::sendEvent(&control, &first);
    EXPECT_TRUE(commands.empty() || commands.back().first == TKeyCommands::Char);
    commands.clear();
    // The control remembers the first key between events, so this press must directly follow it to
    // complete the sequence.
    QKeyEvent second(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
    QApplication::sendEvent(&control, &second);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, TKeyCommands::UserFirst + 5);

    // A typed character becomes command 514; the character of a bound key is dropped.
    commands.clear();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&control, &letter);
    // Return brings the text "\r" as well, yet only LineBreak may follow the 'a'; a third entry
    // would mean the character was also typed.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&control, &enter);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], std::make_pair(TKeyCommands::Char, QChar('a')));
    EXPECT_EQ(commands[1].first, TKeyCommands::LineBreak);
}

TEST(CustomInkoryKeysTest, HookedHandlersAndKeyChains)
{
    TInkory control;
    struct THook {
        int Before = 0;
        int After = 0;
        // Runs once before the command and once after it. Only the before-run marks the command as
        // handled, which is what stops the execution.
        void Handle(QObject*, bool AAfter, bool& AHandled, TInkoryCommand&, QChar&, void*)
        {
            (AAfter ? After : Before)++;
            if (!AAfter)
                AHandled = true;
        }
        // The key comes by reference, so setting it to 0 takes it away from the processing that
        // follows.
        void EatKey(QObject*, std::uint16_t& AKey, TShiftState)
        {
            if (AKey == VK_DOWN)
                AKey = 0;
        }
    } hook;
    // A marker value that differs from the results expected later, 0 and Down, so an unchanged
    // value proves the event did not fire.
    TInkoryCommand processed = 1234;
    control.Events().OnCommandProcessed
        = [&](QObject*, TInkoryCommand& ACommand, QChar, void*) { processed = ACommand; };
    control.RegisterCommandHandler({ &hook, &THook::Handle }, nullptr);
    // The same object and method count as the same handler, so the second registration adds
    // nothing and Before reaches 1, not 2.
    control.RegisterCommandHandler({ &hook, &THook::Handle }, nullptr);
    EXPECT_EQ(control.HookedCommandHandlerCount(), 1);
    control.CommandProcessor(TKeyCommands::ToggleMode, QChar(), nullptr);
    EXPECT_EQ(hook.Before, 1);
    EXPECT_EQ(hook.After, 1) << "a handled command is not executed; the after-run still happens, with 0";
    EXPECT_EQ(processed, 0);
    EXPECT_EQ(control.OvertypeMode(), omInsert);
    control.UnregisterCommandHandler({ &hook, &THook::Handle });
    EXPECT_EQ(control.HookedCommandHandlerCount(), 0);
    control.CommandProcessor(TKeyCommands::ToggleMode, QChar(), nullptr);
    EXPECT_EQ(control.OvertypeMode(), omOverwrite);

    control.AddKeyDownHandler({ &hook, &THook::EatKey });
    // The ToggleMode run above has overwritten the marker, so it is set again before the key is
    // sent.
    processed = 1234;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&control, &down);
    EXPECT_EQ(processed, 1234) << "a key-down handler that clears the key stops the command";
    control.RemoveKeyDownHandler({ &hook, &THook::EatKey });
    QApplication::sendEvent(&control, &down);
    EXPECT_EQ(processed, TKeyCommands::Down);
}
