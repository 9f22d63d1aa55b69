#pragma once

#include "platform/runtime/ShiftState.h"

#include <QString>

#include <cstdint>

class QKeyEvent;

// Virtual-key codes as key bindings and macro files store them (US-layout names).
enum : std::uint16_t {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_SNAPSHOT = 44,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_APPS = 93,
    VK_NUMPAD0 = 96,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112,
    VK_F24 = 135,
    VK_NUMLOCK = 144,
    VK_SCROLL = 145,
    VK_OEM_1 = 186, // ;:
    VK_OEM_PLUS = 187, // =+
    VK_OEM_COMMA = 188,
    VK_OEM_MINUS = 189,
    VK_OEM_PERIOD = 190,
    VK_OEM_2 = 191, // /?
    VK_OEM_3 = 192, // `~
    VK_OEM_4 = 219, // [{
    VK_OEM_5 = 220, // backslash |
    VK_OEM_6 = 221, // ]}
    VK_OEM_7 = 222, // '"
    VK_OEM_102 = 226, // the extra key left of Z on 105-key boards
};

// A key with its modifiers in one 16-bit word: the virtual key in the low byte,
// Shift, Ctrl and Alt in the high bits. 0 means no shortcut.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(std::uint16_t AKey, TShiftState AShift);
void ShortCutToKey(TShortCut AShortCut, std::uint16_t& AKey, TShiftState& AShift);
// "Shift+Ctrl+Alt+" followed by the key's name ("Down", "PgUp", "F2", "A", "/"); empty for 0.
QString ShortCutToText(TShortCut AShortCut);
QString VirtualKeyName(std::uint16_t AKey);
// The inverse of ShortCutToText (names compared without regard to case); 0 for a text
// that names no key.
TShortCut TextToShortCut(const QString& AText);

// Maps a Qt key event to the virtual key and shift state that bindings store.
// Letters follow the keyboard layout; the digit row and punctuation keys are taken
// from the physical key (X11/evdev scan code) when the platform reports one, so that
// Shift+Ctrl+1 (reported by Qt as "!") and keys that need Shift or AltGr on other
// layouts still arrive as the key they are bound to. Without a scan code the
// US-layout shifted characters are mapped back to their keys. Returns false for keys
// that have no virtual-key code.
bool KeyEventToVirtualKey(const QKeyEvent& AEvent, std::uint16_t& AKey, TShiftState& AShift);
