/*
 * Converts a stored shortcut, a key code in the low byte together with modifier flags, to a Qt key
 * sequence and back. Letters, digits, number-pad digits and function keys are computed from their
 * ranges, and the remaining keys go through CKeys in both directions. A key without a counterpart
 * gives an empty sequence or 0, whatever its modifiers. The text functions chain these conversions
 * with TextToShortCut and ShortCutToText.
 */
#include "app/foundation/ShortcutText.h"

#include <QKeyCombination>

#include <vector>

namespace {

// A stored key and its Qt key (with the keypad flag for the number pad). Letters,
// digits and function keys follow from their ranges.
struct TKeyEntry {
    std::uint16_t Key;
    Qt::Key QtKey;
    // Tells apart entries that share a Qt key: Key_Minus is VK_SUBTRACT with the flag and
    // VK_OEM_MINUS without it.
    bool Keypad = false;
};

// A stored key, and a Qt key together with its flag, may occur only once, or the first entry would
// hide the later one.
const TKeyEntry CKeys[] = {
    { VK_BACK, Qt::Key_Backspace },
    { VK_TAB, Qt::Key_Tab },
    { VK_RETURN, Qt::Key_Return },
    { VK_PAUSE, Qt::Key_Pause },
    { VK_CAPITAL, Qt::Key_CapsLock },
    { VK_ESCAPE, Qt::Key_Escape },
    { VK_SPACE, Qt::Key_Space },
    { VK_PRIOR, Qt::Key_PageUp },
    { VK_NEXT, Qt::Key_PageDown },
    { VK_END, Qt::Key_End },
    { VK_HOME, Qt::Key_Home },
    { VK_LEFT, Qt::Key_Left },
    { VK_UP, Qt::Key_Up },
    { VK_RIGHT, Qt::Key_Right },
    { VK_DOWN, Qt::Key_Down },
    { VK_SNAPSHOT, Qt::Key_Print },
    { VK_INSERT, Qt::Key_Insert },
    { VK_DELETE, Qt::Key_Delete },
    { VK_APPS, Qt::Key_Menu },
    { VK_MULTIPLY, Qt::Key_Asterisk, true },
    { VK_ADD, Qt::Key_Plus, true },
    { VK_SUBTRACT, Qt::Key_Minus, true },
    { VK_DECIMAL, Qt::Key_Period, true },
    { VK_DIVIDE, Qt::Key_Slash, true },
    { VK_NUMLOCK, Qt::Key_NumLock },
    { VK_SCROLL, Qt::Key_ScrollLock },
    { VK_OEM_1, Qt::Key_Semicolon },
    { VK_OEM_PLUS, Qt::Key_Equal },
    { VK_OEM_COMMA, Qt::Key_Comma },
    { VK_OEM_MINUS, Qt::Key_Minus },
    { VK_OEM_PERIOD, Qt::Key_Period },
    { VK_OEM_2, Qt::Key_Slash },
    { VK_OEM_3, Qt::Key_QuoteLeft },
    { VK_OEM_4, Qt::Key_BracketLeft },
    { VK_OEM_5, Qt::Key_Backslash },
    { VK_OEM_6, Qt::Key_BracketRight },
    { VK_OEM_7, Qt::Key_Apostrophe },
};

const TKeyEntry* FindByKey(std::uint16_t AKey)
{
    for (const TKeyEntry& entry : CKeys)
        if (entry.Key == AKey)
            return &entry;
    return nullptr;
}

} // namespace

QKeySequence ShortCutToKeySequence(TShortCut AShortCut)
{
    const std::uint16_t key = AShortCut & 0xFF;
    Qt::KeyboardModifiers modifiers;
    if (AShortCut & scShift)
        modifiers |= Qt::ShiftModifier;
    if (AShortCut & scCtrl)
        modifiers |= Qt::ControlModifier;
    if (AShortCut & scAlt)
        modifiers |= Qt::AltModifier;
    Qt::Key qtKey = Qt::Key_unknown;
    // Qt's codes for digits and capital letters equal their character codes, so the key is taken
    // over unchanged.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        qtKey = Qt::Key(key);
    else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) {
        // VK_NUMPAD0 + 7 becomes Key_7; the keypad modifier is what tells it from the main row's 7
        // on the way back.
        qtKey = Qt::Key(Qt::Key_0 + key - VK_NUMPAD0);
        modifiers |= Qt::KeypadModifier;
    } else if (key >= VK_F1 && key <= VK_F24)
        qtKey = Qt::Key(Qt::Key_F1 + key - VK_F1);
    else if (const TKeyEntry* entry = FindByKey(key)) {
        qtKey = entry->QtKey;
        if (entry->Keypad)
            modifiers |= Qt::KeypadModifier;
    }
    // Modifiers gathered so far are dropped with an unmapped key.
    if (qtKey == Qt::Key_unknown)
        return QKeySequence();
    return QKeySequence(QKeyCombination(modifiers, qtKey));
}

TShortCut KeySequenceToShortCut(const QKeySequence& ASequence)
{
    if (ASequence.isEmpty())
        return 0;
    const QKeyCombination combination = ASequence[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    const int qtKey = combination.key();
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    std::uint16_t key = 0;
    // The keypad flag matters for digits and table keys; letters and function keys ignore it.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        key = std::uint16_t(qtKey);
    else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        key = std::uint16_t(keypad ? VK_NUMPAD0 + qtKey - Qt::Key_0 : qtKey);
    else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        key = std::uint16_t(VK_F1 + qtKey - Qt::Key_F1);
    else
        for (const TKeyEntry& entry : CKeys)
            if (entry.QtKey == qtKey && entry.Keypad == keypad) {
                key = entry.Key;
                break;
            }
    // 0 means that neither a range nor the table matched.
    if (key == 0)
        return 0;
    // Shift, Ctrl and Alt are carried over; another modifier such as Meta is dropped.
    TShortCut result = key;
    if (modifiers.testFlag(Qt::ShiftModifier))
        result |= scShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        result |= scCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        result |= scAlt;
    return result;
}

QKeySequence TextToKeySequence(const QString& AText)
{
    return ShortCutToKeySequence(TextToShortCut(AText));
}

QString KeySequenceToText(const QKeySequence& ASequence)
{
    // Going through the stored form limits the text to one combination: "Ctrl+K, Ctrl+C" is
    // written as its first part.
    return ShortCutToText(KeySequenceToShortCut(ASequence));
}
