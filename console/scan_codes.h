// The PC keyboard's scan codes as the BIOS keyboard read gives them: the keys the game, its hosts
// and its scripts name, the letter keys, the rows of the function keys, and which scan codes a key
// without a character may bring at all. The console, the window's key translation and the script
// runner's key names all read them here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace scan {

inline constexpr int kEsc = 1, kEnter = 28, kBackspace = 14, kTab = 15, kSpace = 57;
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
inline constexpr int kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;

// The grey cursor keys with Ctrl (the BIOS read gives nothing for Ctrl with Up, Down, Ins, Del).
inline constexpr int kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118, kCtrlHome = 119;
inline constexpr int kCtrlPgUp = 132;

// The letter keys a to z, by their place on the keyboard.
inline constexpr std::array<uint8_t, 26> kLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The function keys come in rows, one for the key alone, with Shift, with Ctrl and with Alt (in
// that order; Alt wins over Ctrl, and Ctrl over Shift): F1 to F10 count up from the first row,
// F11 and F12 from the second.
inline constexpr int kAlone = 0, kWithShift = 1, kWithCtrl = 2, kWithAlt = 3;
inline constexpr std::array<int, 4> kF1Row = {59, 84, 94, 104};
inline constexpr std::array<int, 4> kF11Row = {133, 135, 137, 139};

// A key of the typing block besides the letters: its two characters as the US keyboard prints
// them, its scan code, the character the key gives with Ctrl and the scan code it gives with Alt
// (-1: the BIOS read gives nothing).
struct TypingKey {
    char normal;
    char shifted;
    uint8_t scan;
    int ctrl;
    int alt;
};
inline constexpr std::array<TypingKey, 21> kTypingKeys = {{
    {'1', '!', 2, -1, 120},  {'2', '@', 3, 0, 121},   {'3', '#', 4, -1, 122},
    {'4', '$', 5, -1, 123},  {'5', '%', 6, -1, 124},  {'6', '^', 7, 30, 125},
    {'7', '&', 8, -1, 126},  {'8', '*', 9, -1, 127},  {'9', '(', 10, -1, 128},
    {'0', ')', 11, -1, 129}, {'-', '_', 12, 31, 130}, {'=', '+', 13, -1, 131},
    {'[', '{', 26, 27, -1},  {']', '}', 27, 29, -1},  {'\\', '|', 43, 28, -1},
    {';', ':', 39, -1, -1},  {'\'', '"', 40, -1, -1}, {'`', '~', 41, -1, -1},
    {',', '<', 51, -1, -1},  {'.', '>', 52, -1, -1},  {'/', '?', 53, -1, -1},
}};

// Where in kTypingKeys the key that prints character c stands; -1 when none does.
inline constexpr int TypingKeyOf(char c) {
    for (size_t i = 0; i < kTypingKeys.size(); ++i) {
        if (c == kTypingKeys[i].normal || c == kTypingKeys[i].shifted) return static_cast<int>(i);
    }
    return -1;
}

// The keys without a character that the BIOS read reports; any other (Ctrl-Break, which leaves
// scan code 0, among them) is taken from the buffer and reads as no key.
inline constexpr bool Reported(int scan) {
    return scan == 3 || scan == 15 || (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) ||
           (scan >= 44 && scan <= 50) || (scan >= 59 && scan <= 68) || scan == kHome || scan == kUp ||
           scan == kPgUp || scan == kLeft || scan == kRight || (scan >= kEnd && scan <= 140);
}

}  // namespace scan
