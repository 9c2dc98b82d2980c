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

// The character the US keyboard prints on each USB usage of the typing keys besides the letters,
// 0 where there is none; its PC key is scan::TypingKeyOf that character.
inline constexpr std::array<char, 101> kTypingCharacter = [] {
    std::array<char, 101> c{};
    const char digits[] = "1234567890";  // the digit row runs 1..9 then 0
    for (int i = 0; i < 10; ++i) c[usage::k1 + i] = digits[i];
    c[usage::kMinus] = '-';
    c[usage::kEquals] = '=';
    c[usage::kLeftBracket] = '[';
    c[usage::kRightBracket] = ']';
    c[usage::kBackslash] = '\\';
    c[50] = '\\';  // the non-US hash key sits where the backslash is
    c[51] = ';';
    c[52] = '\'';
    c[53] = '`';
    c[54] = ',';
    c[55] = '.';
    c[usage::kSlash] = '/';
    return c;
}();

// The PC scan code of each USB usage of the typing keys, 0 where the PC has no such key.
inline constexpr std::array<uint8_t, 101> kTypingScan = [] {
    std::array<uint8_t, 101> s{};
    // Letters A..Z come in alphabetical usage order.
    for (int i = 0; i < 26; ++i) s[usage::kA + i] = scan::kLetters[i];
    for (size_t u = 0; u < s.size(); ++u) {
        const int key = kTypingCharacter[u] ? scan::TypingKeyOf(kTypingCharacter[u]) : -1;
        if (key >= 0) s[u] = scan::kTypingKeys[static_cast<size_t>(key)].scan;
    }
    s[usage::kSpace] = scan::kSpace;
    s[usage::kNonUsBackslash] = 0x56;  // the 102nd key of the PC's own European keyboard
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
    {usage::kHome, 95, scan::kHome, scan::kCtrlHome, '7'},
    {usage::kUp, 96, scan::kUp, 0, '8'},
    {usage::kPageUp, 97, scan::kPgUp, scan::kCtrlPgUp, '9'},
    {usage::kLeft, 92, scan::kLeft, scan::kCtrlLeft, '4'},
    {0, 93, 76, 0, '5'},
    {usage::kRight, 94, scan::kRight, scan::kCtrlRight, '6'},
    {usage::kEnd, 89, scan::kEnd, scan::kCtrlEnd, '1'},
    {usage::kDown, 90, scan::kDown, 0, '2'},
    {usage::kPageDown, 91, scan::kPgDn, scan::kCtrlPgDn, '3'},
    {usage::kInsert, usage::kKp0, scan::kIns, 0, '0'},
    {usage::kDelete, usage::kKpPeriod, scan::kDel, 0, '.'},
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
        case kEsc: return m.alt ? Translation{} : Stroke(27, scan::kEsc);
        case kEnter:
        case kKpEnter: return m.alt ? Translation{} : Stroke(m.ctrl ? 10 : 13, scan::kEnter);
        case kBackspace: return m.alt ? Translation{} : Stroke(m.ctrl ? 127 : 8, scan::kBackspace);
        case kTab:
            if (m.alt || m.ctrl) return {};
            return m.shift ? Stroke(0, scan::kTab) : Stroke(9, scan::kTab);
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
    const int at = kTypingCharacter[key] ? scan::TypingKeyOf(kTypingCharacter[key]) : -1;
    const scan::TypingKey typing = at >= 0 ? scan::kTypingKeys[static_cast<size_t>(at)] : scan::TypingKey{0, 0, 0, -1, -1};
    if (m.alt) {
        if (isLetter) return Extended(scan);
        if (key == kSpace) return Stroke(' ', scan);
        if (typing.alt >= 0) return Extended(typing.alt);
        return {};
    }
    if (m.ctrl) {
        if (isLetter) {
            const char l = (letter >= 'a' && letter <= 'z') ? letter : static_cast<char>('a' + (key - kA));
            return Stroke(static_cast<uint8_t>(l - 'a' + 1), scan);
        }
        if (key == kSpace) return Stroke(' ', scan);
        if (typing.ctrl >= 0) return Stroke(static_cast<uint8_t>(typing.ctrl), scan);
        return {};
    }
    return {Kind::Text, KeyStroke{true, 0, scan}};
}

// Shift, Ctrl, Alt, the GUI keys and the three locks put nothing in the buffer.
inline constexpr bool IsModifierKey(int key) {
    return (key >= usage::kLeftCtrl && key <= usage::kRightGui) || key == usage::kCapsLock ||
           key == usage::kScrollLock || key == usage::kNumLock;
}

}  // namespace pc_keyboard
