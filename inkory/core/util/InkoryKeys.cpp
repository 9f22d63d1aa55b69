/*
 * Translates between Qt key events, 16-bit shortcut words and their written form.
 * KeyEventToVirtualKey reduces an event to a virtual key and a shift state by trying tables and
 * code ranges in a fixed order; ShortCut packs such a pair into one word and ShortCutToKey takes
 * it apart again. ShortCutToText names the key through VirtualKeyName, and TextToShortCut reads a
 * text back by asking the same function about each code, so both directions share one set of
 * names. The tables are constant and no state is kept between calls.
 */
#include "inkory/core/util/InkoryKeys.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace {

// What From holds depends on the table: a Qt key code, an X11 key code or a US-layout character.
// To is the virtual key.
struct TKeyPair {
    int From;
    std::uint16_t To;
};

// Keys whose Qt code names them whatever the layout.
constexpr TKeyPair CNamedKeys[] = {
    { Qt::Key_Backspace, VK_BACK },
    { Qt::Key_Tab, VK_TAB },
    { Qt::Key_Backtab, VK_TAB },
    { Qt::Key_Return, VK_RETURN },
    { Qt::Key_Enter, VK_RETURN },
    { Qt::Key_Shift, VK_SHIFT },
    { Qt::Key_Control, VK_CONTROL },
    { Qt::Key_Alt, VK_MENU },
    { Qt::Key_Pause, VK_PAUSE },
    { Qt::Key_CapsLock, VK_CAPITAL },
    { Qt::Key_Escape, VK_ESCAPE },
    { Qt::Key_Space, VK_SPACE },
    { Qt::Key_PageUp, VK_PRIOR },
    { Qt::Key_PageDown, VK_NEXT },
    { Qt::Key_End, VK_END },
    { Qt::Key_Home, VK_HOME },
    { Qt::Key_Left, VK_LEFT },
    { Qt::Key_Up, VK_UP },
    { Qt::Key_Right, VK_RIGHT },
    { Qt::Key_Down, VK_DOWN },
    { Qt::Key_Print, VK_SNAPSHOT },
    { Qt::Key_Insert, VK_INSERT },
    { Qt::Key_Delete, VK_DELETE },
    { Qt::Key_Menu, VK_APPS },
    { Qt::Key_NumLock, VK_NUMLOCK },
    { Qt::Key_ScrollLock, VK_SCROLL },
};

// Keypad keys that have their own virtual keys.
constexpr TKeyPair CKeypadKeys[] = {
    { Qt::Key_Asterisk, VK_MULTIPLY },
    { Qt::Key_Plus, VK_ADD },
    { Qt::Key_Minus, VK_SUBTRACT },
    { Qt::Key_Period, VK_DECIMAL },
    { Qt::Key_Comma, VK_DECIMAL },
    { Qt::Key_Slash, VK_DIVIDE },
};

// Physical keys by X11 key code (evdev code + 8), named by what they carry on a US
// layout. Used for the digit row and punctuation always, and for letters only when
// the layout's letter is not a Latin one.
constexpr TKeyPair CScanCodes[] = {
    { 10, '1' },
    { 11, '2' },
    { 12, '3' },
    { 13, '4' },
    { 14, '5' },
    { 15, '6' },
    { 16, '7' },
    { 17, '8' },
    { 18, '9' },
    { 19, '0' },
    { 20, VK_OEM_MINUS },
    { 21, VK_OEM_PLUS },
    { 34, VK_OEM_4 },
    { 35, VK_OEM_6 },
    { 47, VK_OEM_1 },
    { 48, VK_OEM_7 },
    { 49, VK_OEM_3 },
    { 51, VK_OEM_5 },
    { 59, VK_OEM_COMMA },
    { 60, VK_OEM_PERIOD },
    { 61, VK_OEM_2 },
    { 94, VK_OEM_102 },
    { 24, 'Q' },
    { 25, 'W' },
    { 26, 'E' },
    { 27, 'R' },
    { 28, 'T' },
    { 29, 'Y' },
    { 30, 'U' },
    { 31, 'I' },
    { 32, 'O' },
    { 33, 'P' },
    { 38, 'A' },
    { 39, 'S' },
    { 40, 'D' },
    { 41, 'F' },
    { 42, 'G' },
    { 43, 'H' },
    { 44, 'J' },
    { 45, 'K' },
    { 46, 'L' },
    { 52, 'Z' },
    { 53, 'X' },
    { 54, 'C' },
    { 55, 'V' },
    { 56, 'B' },
    { 57, 'N' },
    { 58, 'M' },
};

// Characters of a US layout, unshifted and shifted, by the key that carries them:
// the fallback when the platform reports no scan code.
constexpr TKeyPair CUsCharacters[] = {
    { '!', '1' },
    { '@', '2' },
    { '#', '3' },
    { '$', '4' },
    { '%', '5' },
    { '^', '6' },
    { '&', '7' },
    { '*', '8' },
    { '(', '9' },
    { ')', '0' },
    { '-', VK_OEM_MINUS },
    { '_', VK_OEM_MINUS },
    { '=', VK_OEM_PLUS },
    { '+', VK_OEM_PLUS },
    { '[', VK_OEM_4 },
    { '{', VK_OEM_4 },
    { ']', VK_OEM_6 },
    { '}', VK_OEM_6 },
    { ';', VK_OEM_1 },
    { ':', VK_OEM_1 },
    { '\'', VK_OEM_7 },
    { '"', VK_OEM_7 },
    { '`', VK_OEM_3 },
    { '~', VK_OEM_3 },
    { '\\', VK_OEM_5 },
    { '|', VK_OEM_5 },
    { ',', VK_OEM_COMMA },
    { '<', VK_OEM_COMMA },
    { '.', VK_OEM_PERIOD },
    { '>', VK_OEM_PERIOD },
    { '/', VK_OEM_2 },
    { '?', VK_OEM_2 },
};

// The first matching row wins. ATo is left alone on a miss, so lookups can be chained on one
// output.
template <std::size_t N> bool Lookup(const TKeyPair (&ATable)[N], int AFrom, std::uint16_t& ATo)
{
    for (const auto& pair : ATable)
        if (pair.From == AFrom) {
            ATo = pair.To;
            return true;
        }
    return false;
}

const std::pair<std::uint16_t, const char*> CKeyNames[] = {
    { VK_BACK, "BkSp" },
    { VK_TAB, "Tab" },
    { VK_RETURN, "Enter" },
    { VK_SHIFT, "Shift" },
    { VK_CONTROL, "Ctrl" },
    { VK_MENU, "Alt" },
    { VK_PAUSE, "Pause" },
    { VK_CAPITAL, "Caps Lock" },
    { VK_ESCAPE, "Esc" },
    { VK_SPACE, "Space" },
    { VK_PRIOR, "PgUp" },
    { VK_NEXT, "PgDn" },
    { VK_END, "End" },
    { VK_HOME, "Home" },
    { VK_LEFT, "Left" },
    { VK_UP, "Up" },
    { VK_RIGHT, "Right" },
    { VK_DOWN, "Down" },
    { VK_SNAPSHOT, "Print" },
    { VK_INSERT, "Ins" },
    { VK_DELETE, "Del" },
    { VK_APPS, "Menu" },
    { VK_MULTIPLY, "Num *" },
    { VK_ADD, "Num +" },
    { VK_SUBTRACT, "Num -" },
    { VK_DECIMAL, "Num Del" },
    { VK_DIVIDE, "Num /" },
    { VK_NUMLOCK, "Num Lock" },
    { VK_SCROLL, "Scroll Lock" },
    { VK_OEM_1, ";" },
    { VK_OEM_PLUS, "=" },
    { VK_OEM_COMMA, "," },
    { VK_OEM_MINUS, "-" },
    { VK_OEM_PERIOD, "." },
    { VK_OEM_2, "/" },
    { VK_OEM_3, "`" },
    { VK_OEM_4, "[" },
    { VK_OEM_5, "\\" },
    { VK_OEM_6, "]" },
    { VK_OEM_7, "'" },
    { VK_OEM_102, "\\" },
};

} // namespace

TShortCut ShortCut(std::uint16_t AKey, TShiftState AShift)
{
    // A code above 0xFF would spill into the modifier bits, so it gives no shortcut. Otherwise
    // VK_DOWN (0x28) with Shift and Ctrl becomes 0x2000 | 0x4000 | 0x28 = 0x6028.
    if (AKey & 0xFF00)
        return 0;
    TShortCut result = AKey;
    if (AShift.Contains(ssShift))
        result |= scShift;
    if (AShift.Contains(ssCtrl))
        result |= scCtrl;
    if (AShift.Contains(ssAlt))
        result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut AShortCut, std::uint16_t& AKey, TShiftState& AShift)
{
    // Undoes ShortCut: 0x6028 gives key 0x28 with Shift and Ctrl set. The bits between the low
    // byte and scShift are ignored.
    AKey = AShortCut & 0xFF;
    AShift.Clear();
    AShift.Set(ssShift, AShortCut & scShift);
    AShift.Set(ssCtrl, AShortCut & scCtrl);
    AShift.Set(ssAlt, AShortCut & scAlt);
}

QString VirtualKeyName(std::uint16_t AKey)
{
    // Digits and capital letters have their character code as virtual key, so the code is its own
    // name.
    if ((AKey >= '0' && AKey <= '9') || (AKey >= 'A' && AKey <= 'Z'))
        return QString(QChar(AKey));
    if (AKey >= VK_NUMPAD0 && AKey <= VK_NUMPAD0 + 9)
        return QStringLiteral("Num %1").arg(AKey - VK_NUMPAD0);
    // The numbering starts at 1: code 113 is 113 - 112 + 1, "F2".
    if (AKey >= VK_F1 && AKey <= VK_F24)
        return QStringLiteral("F%1").arg(AKey - VK_F1 + 1);
    for (const auto& [key, name] : CKeyNames)
        if (key == AKey)
            return QString::fromLatin1(name);
    // A code without a name still gets a text, such as "#200", which TextToShortCut can match
    // again.
    return QStringLiteral("#%1").arg(AKey);
}

QString ShortCutToText(TShortCut AShortCut)
{
    if (AShortCut == 0)
        return {};
    QString result;
    if (AShortCut & scShift)
        result += QStringLiteral("Shift+");
    if (AShortCut & scCtrl)
        result += QStringLiteral("Ctrl+");
    if (AShortCut & scAlt)
        result += QStringLiteral("Alt+");
    return result + VirtualKeyName(AShortCut & 0xFF);
}

TShortCut TextToShortCut(const QString& AText)
{
    QString text = AText.trimmed();
    TShortCut modifiers = 0;
    // Modifier names are taken in any order and case; the key name after them must be
    // one ShortCutToText writes ("+" itself is a key name, so a trailing "+" is a key).
    static const std::pair<const char*, TShortCut> prefixes[] = { { "Shift+", scShift }, { "Ctrl+", scCtrl },
        { "Alt+", scAlt } };
    // Each pass strips the prefixes it meets, until a pass finds none. "ctrl+SHIFT+f2" loses
    // "ctrl+" in the first pass and "SHIFT+" in the second, leaving "f2" and 0x6000; the result is
    // 0x6000 | 113 = 0x6071. A prefix must have something after it, so a bare "Ctrl+" stays whole,
    // matches no key name and gives 0.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, flag] : prefixes)
            if (text.size() > int(qstrlen(prefix)) && text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) {
                text.remove(0, int(qstrlen(prefix)));
                modifiers |= flag;
                found = true;
            }
    }
    if (text.isEmpty())
        return 0;
    // The lowest code wins where two keys share a name: "\" gives VK_OEM_5 (220), not VK_OEM_102
    // (226). The "#" form matches only codes without a name, so "#65" gives 0 because 65 is called
    // "A".
    for (int key = 1; key < 256; ++key)
        if (VirtualKeyName(std::uint16_t(key)).compare(text, Qt::CaseInsensitive) == 0)
            return TShortCut(modifiers | key);
    return 0;
}

bool KeyEventToVirtualKey(const QKeyEvent& AEvent, std::uint16_t& AKey, TShiftState& AShift)
{
    // Set before any key is looked up, so AShift is filled even when the result is false; AKey is
    // written only on success.
    AShift = ShiftStateFromQt(AEvent.modifiers());
    const int key = AEvent.key();
    const bool keypad = AEvent.modifiers().testFlag(Qt::KeypadModifier);

    // Qt reports Shift+Tab as Key_Backtab; the table turns it back into VK_TAB, and the Shift
    // stays in AShift.
    if (Lookup(CNamedKeys, key, AKey))
        return true;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        AKey = std::uint16_t(VK_F1 + key - Qt::Key_F1);
        return true;
    }
    // Has to precede the scan codes, which name keys by US position. On a German layout the key
    // with X11 code 29 reports Z and must stay 'Z', where CScanCodes would say 'Y'. A Cyrillic
    // letter is outside this range and goes on to its physical key.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        AKey = std::uint16_t(key);
        return true;
    }
    // Comes before the general digit and character steps, which would lose the keypad: its 5 is to
    // be VK_NUMPAD0 + 5 = 101 rather than '5', and its "*" would end in CUsCharacters as '8'.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            AKey = std::uint16_t(VK_NUMPAD0 + key - Qt::Key_0);
            return true;
        }
        if (Lookup(CKeypadKeys, key, AKey))
            return true;
    }
    // Tried before the reported character, which depends on the layout: the first digit key of a
    // French layout reports "&" unshifted, and code 10 makes it '1' where CUsCharacters would say
    // '7'. A scan code of 0 has no row and falls through.
    if (Lookup(CScanCodes, int(AEvent.nativeScanCode()), AKey))
        return true;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        AKey = std::uint16_t(key);
        return true;
    }
    // Qt's codes for printable ASCII keys equal the characters, so the key code can be looked up
    // among character literals.
    return Lookup(CUsCharacters, key, AKey);
}
