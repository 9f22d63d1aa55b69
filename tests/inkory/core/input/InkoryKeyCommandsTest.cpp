/*
 * Checks the path from a key press to an editor command: a Qt key event becomes a virtual key and
 * shift state, which a collection of bindings looks up by index. The tests cover the table of
 * command names, the default bindings with their searches, and the rule that a pair of shortcuts
 * is unique when set on an item. Collections share their defaults until changed, so one test tries
 * several ways of changing one and compares the others. The last tests turn shortcuts into text
 * and back. The counts 109 and 91 are fixed here and must change along with the tables.
 */
#include "inkory/core/input/InkoryKeyCommands.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <set>

namespace {

const TShiftState CCtrl { ssCtrl };
const TShiftState CShiftCtrl { ssShift, ssCtrl };

struct TQtKey {
    int Key;
    quint32 ScanCode; // X11 key code of the physical key, 0 when the test sends none
};

// What Qt on X11 reports for a virtual key pressed with the given modifiers: shifted
// digits and the slash key arrive as the character they type, Shift+Tab as Backtab.
TQtKey QtKeyFor(std::uint16_t AKey, TShiftState AShift)
{
    static const char CShiftedDigits[] = "!@#$%^&*(";
    const bool shift = AShift.Contains(ssShift);
    // Keys 1 to 9 have the X11 key codes 10 to 18. Shift+7 gives '&' with key code 16, as '7' -
    // '1' is 6 and 10 + 6 is 16. The digit 0 is not covered and ends in the failure below.
    if (AKey >= '1' && AKey <= '9')
        return { shift ? int(CShiftedDigits[AKey - '1']) : int(AKey), quint32(10 + AKey - '1') };
    if (AKey >= 'A' && AKey <= 'Z')
        return { int(AKey), 0 };
    if (AKey == VK_OEM_2)
        return { shift ? int(Qt::Key_Question) : int(Qt::Key_Slash), 61 };
    if (AKey == VK_TAB)
        return { shift ? int(Qt::Key_Backtab) : int(Qt::Key_Tab), 23 };
    // Function keys are numbered in a row on both sides, so the distance from F1 carries over:
    // VK_F1 + 2 becomes Qt::Key_F3.
    if (AKey >= VK_F1 && AKey <= VK_F1 + 11)
        return { Qt::Key_F1 + (AKey - VK_F1), 0 };
    static const std::pair<std::uint16_t, int> CNamed[]
        = { { VK_BACK, Qt::Key_Backspace }, { VK_RETURN, Qt::Key_Return }, { VK_PRIOR, Qt::Key_PageUp },
              { VK_NEXT, Qt::Key_PageDown }, { VK_END, Qt::Key_End }, { VK_HOME, Qt::Key_Home },
              { VK_LEFT, Qt::Key_Left }, { VK_UP, Qt::Key_Up }, { VK_RIGHT, Qt::Key_Right }, { VK_DOWN, Qt::Key_Down },
              { VK_INSERT, Qt::Key_Insert }, { VK_DELETE, Qt::Key_Delete } };
    for (const auto& [vk, qt] : CNamed)
        if (vk == AKey)
            return { qt, 0 };
    // A default binding on a key without a mapping here fails the test with its number, instead of
    // passing unnoticed as key 0.
    ADD_FAILURE() << "no Qt key for virtual key " << AKey;
    return { 0, 0 };
}

Qt::KeyboardModifiers QtModifiers(TShiftState AShift)
{
    Qt::KeyboardModifiers result;
    result.setFlag(Qt::ShiftModifier, AShift.Contains(ssShift));
    result.setFlag(Qt::ControlModifier, AShift.Contains(ssCtrl));
    result.setFlag(Qt::AltModifier, AShift.Contains(ssAlt));
    return result;
}

} // namespace

TEST(InkoryCommandNamesTest, TableAndLookups)
{
    const auto& strings = InkoryCommandStrings();
    EXPECT_EQ(strings.size(), 109u);
    std::set<int> codes;
    std::set<QString> names;
    for (const auto& entry : strings) {
        codes.insert(entry.Value);
        names.insert(QString::fromLatin1(entry.Name));
        EXPECT_TRUE(QString::fromLatin1(entry.Name).startsWith(QLatin1String("TKeyCommands."))) << entry.Name;
    }
    // A set drops duplicates, so sizes equal to that of the table show that no code and no name
    // occurs twice.
    EXPECT_EQ(codes.size(), 109u);
    EXPECT_EQ(names.size(), 109u);

    int code = -1;
    // The lookup ignores case but needs the whole name with its prefix, as the failing "Left"
    // below shows.
    EXPECT_TRUE(CommandFromName(QStringLiteral("tkeycommands.left"), code));
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(CommandFromName(QStringLiteral("Left"), code));
    EXPECT_TRUE(CommandFromName(QStringLiteral("TKeyCommands.SetBookmark9"), code));
    EXPECT_EQ(code, 328);
    // A code without a name is written as its decimal digits.
    EXPECT_EQ(CommandToText(1234), QStringLiteral("1234"));
    EXPECT_EQ(CommandToText(1001), QStringLiteral("TKeyCommands.UserFirst"));
    EXPECT_EQ(CommandToText(628), QStringLiteral("628"));
}

TEST(InkoryKeyCommandsTest, DefaultsAndSearches)
{
    TInkoryKeyCommands commands(nullptr);
    commands.ResetDefaults();
    ASSERT_EQ(commands.Count(), 91);
    EXPECT_EQ(commands.FindKeyCode(VK_DOWN, {}), 0);
    EXPECT_EQ(commands.Items(commands.FindShortcut(ShortCut('1', CCtrl)))->Command(), TKeyCommands::GoToBookmark1);
    // This command has no default binding, and -1 is the answer of a search that finds nothing.
    EXPECT_EQ(commands.FindCommand(TKeyCommands::PageRight), -1);
    EXPECT_EQ(commands.Items(commands.FindKeyCode(VK_OEM_2, CShiftCtrl))->Command(), TKeyCommands::BlockComment);

    // No two defaults share a key and shift state.
    std::set<TShortCut> shortcuts;
    for (int i = 0; i < commands.Count(); ++i)
        shortcuts.insert(commands.Items(i)->ShortCut());
    EXPECT_EQ(shortcuts.size(), 91u);

    EXPECT_EQ(commands.Items(0)->GetDisplayName(), QStringLiteral("TKeyCommands.Down - Down"));
    // The new item goes to the end, at index 91 behind the defaults 0 to 90. The search for both
    // keys below relies on that.
    TInkoryKeyCommand* twoKey = commands.NewItem();
    twoKey->SetCommand(TKeyCommands::ToggleMode);
    twoKey->SetShortCut(ShortCut('K', CCtrl));
    twoKey->SetSecondaryShortCut(ShortCut('B', CCtrl));
    EXPECT_EQ(twoKey->GetDisplayName(), QStringLiteral("TKeyCommands.ToggleMode - Ctrl+K Ctrl+B"));
    EXPECT_EQ(commands.FindKeyCode('K', CCtrl), -1) << "a two-key binding is not found by its first key";
    EXPECT_EQ(commands.FindKeyCodes('K', CCtrl, 'B', CCtrl), 91);
}

TEST(InkoryKeyCommandsTest, ShortcutPairsAreUnique)
{
    TInkoryKeyCommands commands(nullptr);
    commands.ResetDefaults();
    TInkoryKeyCommand* down = commands.Items(0);
    TInkoryKeyCommand* up = commands.Items(commands.FindKeyCode(VK_UP, {}));

    // The refused call must leave the item unchanged, so the check for a duplicate has to come
    // before the keys are stored.
    EXPECT_THROW(up->SetShortCut(down->ShortCut()), EInkoryKeyCommandException);
    EXPECT_EQ(up->Key(), VK_UP) << "the item keeps its keys";
    EXPECT_NO_THROW(up->SetShortCut(up->ShortCut())) << "its own shortcut is no duplicate";

    // Only the pair is unique: the same first key with another second key is accepted.
    up->SetSecondaryShortCut(ShortCut('Q', CCtrl));
    EXPECT_NO_THROW(up->SetShortCut(down->ShortCut()));
    EXPECT_EQ(up->Key(), VK_DOWN);
    // With its second key cleared, this item has the same pair as the Down item, and the call
    // still succeeds.
    EXPECT_NO_THROW(up->SetSecondaryShortCut(0)) << "an empty shortcut is never tested";

    // Add never checks; the first binding wins a search.
    commands.Add(TKeyCommands::PageLeft, {}, VK_DOWN);
    // By now three items answer to this key. Index 0 is the lowest of them, so the order of the
    // items decides.
    EXPECT_EQ(commands.FindKeyCode(VK_DOWN, {}), 0);
}

TEST(InkoryKeyCommandsTest, AssignCopiesEveryItemInOrder)
{
    TInkoryKeyCommands source(nullptr);
    source.ResetDefaults();
    // The defaults have no second key. Setting one gives the comparison of secondary shortcuts
    // below a value other than 0 to find.
    source.Items(5)->SetSecondaryShortCut(ShortCut('Q', CCtrl));
    TInkoryKeyCommands copy(nullptr);
    // An item already in the target must be gone after Assign: the count has to be 91, not 92.
    copy.Add(TKeyCommands::PageLeft, {}, 'P');
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 91);
    for (int i = 0; i < 91; ++i) {
        EXPECT_EQ(copy.Items(i)->Command(), source.Items(i)->Command());
        EXPECT_EQ(copy.Items(i)->ShortCut(), source.Items(i)->ShortCut());
        EXPECT_EQ(copy.Items(i)->SecondaryShortCut(), source.Items(i)->SecondaryShortCut());
    }
    // The target gets items of its own, so a later change to one collection does not reach the
    // other through a shared pointer.
    EXPECT_NE(copy.Items(0), source.Items(0));
}

// Collections start on one shared table of defaults: each way of changing one
// collection leaves the others, and later new collections, with the defaults.
TEST(InkoryKeyCommandsTest, AChangeToOneCollectionReachesNoOther)
{
    using TChange = std::function<void(TInkoryKeyCommands&)>;
    // Each entry is a separate way to write to a collection, and a new changing method needs an
    // entry here too. The plain 'Q' and Ctrl+Q used for the changes are not among the defaults, so
    // finding them in another collection would show a leak.
    const std::pair<const char*, TChange> changes[] = {
        { "an item changed", [](TInkoryKeyCommands& A) { A.Items(0)->SetKey('Q'); } },
        { "an item's shortcut set", [](TInkoryKeyCommands& A) { A.Items(3)->SetShortCut(ShortCut('Q', CCtrl)); } },
        { "an item added", [](TInkoryKeyCommands& A) { A.Add(TKeyCommands::PageLeft, {}, 'Q'); } },
        { "a new item", [](TInkoryKeyCommands& A) { A.NewItem()->SetKey('Q'); } },
        { "an item deleted", [](TInkoryKeyCommands& A) { A.Delete(0); } },
        { "cleared", [](TInkoryKeyCommands& A) { A.Clear(); } },
    };
    TInkoryKeyCommands reference(nullptr);
    reference.ResetDefaults();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The three start out equal: two by resetting, one by assigning. Then just the first is
        // changed.
        TInkoryKeyCommands changed(nullptr), other(nullptr), copy(nullptr);
        changed.ResetDefaults();
        other.ResetDefaults();
        copy.Assign(&changed); // shares the table too
        change(changed);
        changed.ResetDefaults(); // and back: the defaults themselves were not touched
        // Changes it a second time, now starting from defaults that were restored after a change.
        // A table damaged in either round would show in the comparisons below.
        change(changed);
        // Made after both changes, so it would pick up a damaged table even if the older
        // collections had kept their values.
        TInkoryKeyCommands later(nullptr);
        later.ResetDefaults();
        for (const TInkoryKeyCommands* commands : { &other, &copy, &later }) {
            ASSERT_EQ(commands->Count(), 91);
            for (int i = 0; i < 91; ++i) {
                EXPECT_EQ(commands->Binding(i).Command, reference.Binding(i).Command);
                EXPECT_EQ(commands->Binding(i).Key, reference.Binding(i).Key);
                EXPECT_EQ(commands->Binding(i).ShiftState, reference.Binding(i).ShiftState);
                EXPECT_EQ(commands->Binding(i).SecondaryKey, 0);
            }
        }
        EXPECT_EQ(other.FindKeyCode('Q', {}), -1);
        EXPECT_EQ(copy.FindShortcut(ShortCut('Q', CCtrl)), -1);
    }
    // Bindings read from a collection that made its own items are theirs.
    TInkoryKeyCommands own(nullptr);
    own.ResetDefaults();
    own.Items(0)->SetKey('Q');
    // The binding, the search and the item's index must agree after the change, whichever way the
    // collection is read.
    EXPECT_EQ(own.Binding(0).Key, 'Q');
    EXPECT_EQ(own.FindKeyCode('Q', {}), 0);
    EXPECT_EQ(own.Items(0)->Index(), 0);
}

// Every default binding fires from the key event Qt delivers for it, with and
// without the physical key's scan code.
TEST(InkoryKeyEventTest, EveryDefaultBindingIsReachable)
{
    TInkoryKeyCommands commands(nullptr);
    commands.ResetDefaults();
    // For Ctrl+Shift+VK_OEM_2 the event carries Key_Question and key code 61 in the first round.
    // In the second round the code is 0, and the question mark alone must lead back to VK_OEM_2.
    for (bool withScanCode : { true, false }) {
        for (int i = 0; i < commands.Count(); ++i) {
            const TInkoryKeyCommand* item = commands.Items(i);
            const TQtKey qt = QtKeyFor(item->Key(), item->ShiftState());
            QKeyEvent event(
                QEvent::KeyPress, qt.Key, QtModifiers(item->ShiftState()), withScanCode ? qt.ScanCode : 0, 0, 0);
            std::uint16_t key = 0;
            TShiftState shift;
            ASSERT_TRUE(KeyEventToVirtualKey(event, key, shift)) << item->GetDisplayName().toStdString();
            // Comparing with i, not just with -1, also fails when an earlier binding has the same
            // key and would hide this one.
            EXPECT_EQ(commands.FindKeyCode(key, shift), i)
                << item->GetDisplayName().toStdString() << " scan code " << withScanCode;
        }
    }
}

TEST(InkoryKeyEventTest, LayoutIndependentKeys)
{
    struct TCase {
        int QtKey;
        Qt::KeyboardModifiers Modifiers;
        quint32 ScanCode;
        std::uint16_t Expected;
    };
    // For digits the physical key decides: key code 10 gives '1' and 16 gives '7', whatever
    // character was typed. The Cyrillic letter has no virtual key of its own, so key code 38 makes
    // it 'A'. The keypad modifier is what tells keypad 1 from the digit 1.
    const TCase cases[] = {
        { Qt::Key_Ampersand, Qt::ControlModifier, 10, '1' }, // French layout: the "1" key types "&"
        { Qt::Key_Slash, Qt::ControlModifier | Qt::ShiftModifier, 16, '7' }, // German layout: "/" is Shift+7
        { 0x0444, Qt::ControlModifier, 38, 'A' }, // Cyrillic letter on the A key
        { Qt::Key_W, Qt::ControlModifier, 25, 'W' }, // letters follow the layout
        { Qt::Key_1, Qt::KeypadModifier, 87, VK_NUMPAD0 + 1 },
        { Qt::Key_Enter, Qt::KeypadModifier, 104, VK_RETURN },
        { Qt::Key_F12, Qt::NoModifier, 96, VK_F1 + 11 },
    };
    for (const auto& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.QtKey, c.Modifiers, c.ScanCode, 0, 0);
        std::uint16_t key = 0;
        TShiftState shift;
        ASSERT_TRUE(KeyEventToVirtualKey(event, key, shift)) << c.QtKey;
        EXPECT_EQ(key, c.Expected) << c.QtKey;
    }
    // With neither a known key nor a scan code there is nothing to translate, so the call answers
    // false and the caller has no key to look up.
    QKeyEvent unknown(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    std::uint16_t key = 0;
    TShiftState shift;
    EXPECT_FALSE(KeyEventToVirtualKey(unknown, key, shift));
}

TEST(InkoryShortCutTest, WordAndText)
{
    std::uint16_t key = 0;
    TShiftState shift;
    ShortCutToKey(ShortCut(VK_OEM_2, CShiftCtrl), key, shift);
    EXPECT_EQ(key, VK_OEM_2);
    EXPECT_EQ(shift, CShiftCtrl);
    // The modifiers are written in the fixed order Shift, Ctrl, Alt, before the name of the key.
    EXPECT_EQ(ShortCutToText(ShortCut(VK_NEXT, TShiftState { ssShift, ssCtrl, ssAlt })),
        QStringLiteral("Shift+Ctrl+Alt+PgDn"));
    EXPECT_EQ(ShortCutToText(ShortCut(VK_F1 + 2, {})), QStringLiteral("F3"));
    EXPECT_EQ(ShortCutToText(0), QString());
}

TEST(InkoryKeys, ShortcutTextsReadBack)
{
    // These mix named keys, keypad, function and punctuation keys with a plain letter. A key whose
    // text the reader does not know would come back as 0 and fail here.
    for (TShortCut shortCut : { TShortCut(scCtrl | VK_SPACE), TShortCut(scShift | scCtrl | scAlt | VK_NEXT),
             TShortCut(VK_F1 + 11), TShortCut(scCtrl | VK_ADD), TShortCut(scAlt | VK_OEM_2), TShortCut('A') })
        EXPECT_EQ(TextToShortCut(ShortCutToText(shortCut)), shortCut) << ShortCutToText(shortCut).toStdString();
    // Reading accepts lower case and the modifiers in another order than the one used for writing.
    EXPECT_EQ(TextToShortCut(QStringLiteral("ctrl+shift+j")), TShortCut(scCtrl | scShift | 'J'));
    // Modifiers without a key give 0, not a shortcut made of modifier bits alone. Callers can thus
    // treat 0 as "no shortcut" for incomplete, unknown and empty text alike.
    EXPECT_EQ(TextToShortCut(QStringLiteral("Ctrl+")), 0);
    EXPECT_EQ(TextToShortCut(QStringLiteral("Ctrl+NoSuchKey")), 0);
    EXPECT_EQ(TextToShortCut(QString()), 0);
}
