// The PC keyboard on a modern one: which (character, scan code) pair the BIOS buffer gets for a
// key, found from the key's position (its USB usage, which is also SDL's scancode number) and the
// shift state. No SDL here, so the tests can read the table directly.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"
#include "console/scan_codes.h"

namespace pc_keyboard {

// The shift state at the moment of the key, as the BIOS keeps it.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool numLock = false;
};

// What a key press turns into.
enum class Kind {
    Stroke,    // `stroke` goes into the buffer
    Text,      // a typing key: its character comes with the text event; `stroke.scan` is its scan
    KeyDown,   // a key-down alone: nothing in the buffer, a wait still ends
};

struct Translation {
    Kind kind = Kind::KeyDown;
    KeyStroke stroke{};
};

// USB usages of the keys that need naming (the same numbers as SDL_SCANCODE_*).
namespace usage {
inline constexpr int kA = 4, kZ = 29, k1 = 30, k2 = 31, k6 = 35, k0 = 39;
inline constexpr int kEnter = 40, kEsc = 41, kBackspace = 42, kTab = 43, kSpace = 44;
inline constexpr int kMinus = 45, kEquals = 46, kLeftBracket = 47, kRightBracket = 48;
inline constexpr int kBackslash = 49, kSlash = 56;
inline constexpr int kF1 = 58, kF10 = 67, kF11 = 68, kF12 = 69, kPrintScreen = 70;
inline constexpr int kInsert = 73, kHome = 74, kPageUp = 75, kDelete = 76, kEnd = 77;
inline constexpr int kPageDown = 78, kRight = 79, kLeft = 80, kDown = 81, kUp = 82;
inline constexpr int kKpDivide = 84, kKpMultiply = 85, kKpMinus = 86, kKpPlus = 87;
inline constexpr int kKpEnter = 88, kKp1 = 89, kKp0 = 98, kKpPeriod = 99;
inline constexpr int kNonUsBackslash = 100;
inline constexpr int kLeftCtrl = 224, kRightGui = 231;
inline constexpr int kCapsLock = 57, kScrollLock = 71, kNumLock = 83;
}  // namespace usage

// The PC scan code of each USB usage of the typing keys, 0 where the PC has no such key.
inline constexpr std::array<uint8_t, 101> kTypingScan = [] {
    std::array<uint8_t, 101> s{};
    // Letters A..Z come in alphabetical usage order.
    for (int i = 0; i < 26; ++i) s[usage::kA + i] = scan::kLetters[i];
    // The digit row runs 1..9 then 0, with scan codes 2..11.
    for (int i = 0; i < 10; ++i) s[usage::k1 + i] = static_cast<uint8_t>(2 + i);
    s[usage::kSpace] = 0x39;
    s[usage::kMinus] = 0x0C;
    s[usage::kEquals] = 0x0D;
    s[usage::kLeftBracket] = 0x1A;
    s[usage::kRightBracket] = 0x1B;
    s[usage::kBackslash] = 0x2B;
    s[50] = 0x2B;  // the non-US hash key sits where the backslash is
    s[51] = 0x27;  // ;
    s[52] = 0x28;  // '
    s[53] = 0x29;  // `
    s[54] = 0x33;  // ,
    s[55] = 0x34;  // .
    s[usage::kSlash] = 0x35;
    s[usage::kNonUsBackslash] = 0x56;
    return s;
}();

// The grey cursor block and the keypad with Num Lock off give the same pair: character 0 and
// the keypad key's scan code.
struct CursorKey {
    int grey;          // usage of the grey key, 0 when there is none (keypad 5)
    int keypad;        // usage of the keypad key
    uint8_t scan;      // alone, or with Shift
    uint8_t ctrlScan;  // with Ctrl; 0 where the standard BIOS read returns nothing
    char digit;        // the keypad's character with Num Lock on
};
inline constexpr std::array<CursorKey, 11> kCursorKeys = {{
    {usage::kHome, 95, 71, 119, '7'},
    {usage::kUp, 96, 72, 0, '8'},
    {usage::kPageUp, 97, 73, 132, '9'},
    {usage::kLeft, 92, 75, 115, '4'},
    {0, 93, 76, 0, '5'},
    {usage::kRight, 94, 77, 116, '6'},
    {usage::kEnd, 89, 79, 117, '1'},
    {usage::kDown, 90, 80, 0, '2'},
    {usage::kPageDown, 91, 81, 118, '3'},
    {usage::kInsert, usage::kKp0, 82, 0, '0'},
    {usage::kDelete, usage::kKpPeriod, 83, 0, '.'},
}};

inline constexpr Translation Stroke(uint8_t character, uint8_t scan) {
    return {Kind::Stroke, KeyStroke{true, character, scan}};
}

// A key without a character: delivered when its scan code is one the BIOS read reports, else a
// key-down alone.
inline constexpr Translation Extended(int code) {
    if (!scan::Reported(code)) return {};
    return Stroke(0, static_cast<uint8_t>(code));
}

// Priority as on the PC: Alt, then Ctrl, then Shift. letter is the key's letter in the
// current layout ('a'..'z'), or 0 to take the letter from the key's position.
inline constexpr Translation Translate(int key, Modifiers m, char letter = 0) {
    using namespace usage;
    const int row = m.alt ? scan::kWithAlt : m.ctrl ? scan::kWithCtrl : m.shift ? scan::kWithShift : scan::kAlone;
    if (key >= kF1 && key <= kF10) return Extended(scan::kF1Row[row] + (key - kF1));
    if (key == kF11 || key == kF12) return Extended(scan::kF11Row[row] + (key - kF11));
    for (const CursorKey& cursor : kCursorKeys) {
        if (key == cursor.keypad && !m.alt && !m.ctrl && (m.numLock != m.shift)) {
            return Stroke(static_cast<uint8_t>(cursor.digit), cursor.scan);
        }
        if ((cursor.grey != 0 && key == cursor.grey) || key == cursor.keypad) {
            if (m.alt) return {};
            return Extended(m.ctrl ? cursor.ctrlScan : cursor.scan);
        }
    }
    switch (key) {
        case kEsc: return m.alt ? Translation{} : Stroke(27, 1);
        case kEnter:
        case kKpEnter: return m.alt ? Translation{} : Stroke(m.ctrl ? 10 : 13, 28);
        case kBackspace: return m.alt ? Translation{} : Stroke(m.ctrl ? 127 : 8, 14);
        case kTab:
            if (m.alt || m.ctrl) return {};
            return m.shift ? Stroke(0, 15) : Stroke(9, 15);
        case kPrintScreen: return m.ctrl && !m.alt ? Stroke(0, 114) : Translation{};
        case kKpDivide: return m.alt || m.ctrl ? Translation{} : Stroke('/', 53);
        case kKpMultiply: return m.alt || m.ctrl ? Translation{} : Stroke('*', 55);
        case kKpMinus: return m.alt || m.ctrl ? Translation{} : Stroke('-', 74);
        case kKpPlus: return m.alt || m.ctrl ? Translation{} : Stroke('+', 78);
        default: break;
    }
    if (key < 0 || key >= static_cast<int>(kTypingScan.size()) || kTypingScan[key] == 0) return {};
    const uint8_t scan = kTypingScan[key];
    const bool isLetter = key >= kA && key <= kZ;
    if (m.alt) {
        if (isLetter) return Extended(scan);
        if (key >= k1 && key <= k0) return Extended(120 + (key - k1));  // Alt+1 .. Alt+0
        if (key == kMinus) return Extended(130);
        if (key == kEquals) return Extended(131);
        if (key == kSpace) return Stroke(' ', scan);
        return {};
    }
    if (m.ctrl) {
        if (isLetter) {
            const char l = (letter >= 'a' && letter <= 'z') ? letter : static_cast<char>('a' + (key - kA));
            return Stroke(static_cast<uint8_t>(l - 'a' + 1), scan);
        }
        switch (key) {
            case k2: return Stroke(0, 3);
            case k6: return Stroke(30, scan);
            case kMinus: return Stroke(31, scan);
            case kLeftBracket: return Stroke(27, scan);
            case kRightBracket: return Stroke(29, scan);
            case kBackslash: return Stroke(28, scan);
            case kSpace: return Stroke(' ', scan);
            default: return {};
        }
    }
    return {Kind::Text, KeyStroke{true, 0, scan}};
}

// Shift, Ctrl, Alt, the GUI keys and the three locks put nothing in the buffer.
inline constexpr bool IsModifierKey(int key) {
    return (key >= usage::kLeftCtrl && key <= usage::kRightGui) || key == usage::kCapsLock ||
           key == usage::kScrollLock || key == usage::kNumLock;
}

}  // namespace pc_keyboard
