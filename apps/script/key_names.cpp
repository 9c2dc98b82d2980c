// PC keys by name, as scripts and tests write them, turned into what the PC keyboard puts in its
// buffer: the character and the scan code of the key (US layout), with Shift, Ctrl and Alt applied.
//
// The game reads the keyboard with the standard BIOS read, so a combination gives what that read
// returns. Where the PC keyboard gives that read nothing (Ctrl+3, Alt+Up, Ctrl+Ins, Alt+Esc, Alt+[
// ...), the name is still a key: the press is seen as a key-down (it ends a timed wait) but nothing
// enters the buffer, just as on the PC. F11 and F12 are the exception the game itself knows: they
// give their extended codes (133 to 140).
// With several modifiers the PC keyboard lets Alt win over Ctrl, and Ctrl over Shift.
#include "apps/script/key_names.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "console/scan_codes.h"

namespace {

enum Modifier { kNone = scan::kAlone, kShift = scan::kWithShift, kCtrl = scan::kWithCtrl, kAlt = scan::kWithAlt };

// One key's buffer entry, if it has one.
struct Entry {
    bool given = false;
    uint8_t character = 0;
    uint8_t scan = 0;
};

constexpr Entry Give(int character, int scan) {
    return Entry{true, static_cast<uint8_t>(character), static_cast<uint8_t>(scan)};
}
constexpr Entry kNothing{};

// A named key and what it gives alone, with Shift, with Ctrl and with Alt.
struct NamedKey {
    const char* name;
    std::array<Entry, 4> entries;
};

// The grey cursor keys give character 0, as the keypad's do, never 224.
constexpr NamedKey kNamedKeys[] = {
    {"Esc", {Give(27, scan::kEsc), Give(27, scan::kEsc), Give(27, scan::kEsc), kNothing}},
    {"Enter", {Give(13, scan::kEnter), Give(13, scan::kEnter), Give(10, scan::kEnter), kNothing}},
    {"Space", {Give(32, scan::kSpace), Give(32, scan::kSpace), Give(32, scan::kSpace),
               Give(32, scan::kSpace)}},
    {"Tab", {Give(9, scan::kTab), Give(0, scan::kTab), kNothing, kNothing}},
    {"Backspace", {Give(8, scan::kBackspace), Give(8, scan::kBackspace), Give(127, scan::kBackspace),
                   kNothing}},
    {"Up", {Give(0, scan::kUp), Give(0, scan::kUp), kNothing, kNothing}},
    {"Down", {Give(0, scan::kDown), Give(0, scan::kDown), kNothing, kNothing}},
    {"Left", {Give(0, scan::kLeft), Give(0, scan::kLeft), Give(0, scan::kCtrlLeft), kNothing}},
    {"Right", {Give(0, scan::kRight), Give(0, scan::kRight), Give(0, scan::kCtrlRight), kNothing}},
    {"Home", {Give(0, scan::kHome), Give(0, scan::kHome), Give(0, scan::kCtrlHome), kNothing}},
    {"End", {Give(0, scan::kEnd), Give(0, scan::kEnd), Give(0, scan::kCtrlEnd), kNothing}},
    {"PgUp", {Give(0, scan::kPgUp), Give(0, scan::kPgUp), Give(0, scan::kCtrlPgUp), kNothing}},
    {"PgDn", {Give(0, scan::kPgDn), Give(0, scan::kPgDn), Give(0, scan::kCtrlPgDn), kNothing}},
    {"Ins", {Give(0, scan::kIns), Give(0, scan::kIns), kNothing, kNothing}},
    {"Del", {Give(0, scan::kDel), Give(0, scan::kDel), kNothing, kNothing}},
};

constexpr int kFunctionKeys = 12;

bool SameName(const std::string& a, const char* b) {
    const std::string other(b);
    if (a.size() != other.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(other[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<Entry> TypingEntry(char character, Modifier modifier) {
    if (character >= 'a' && character <= 'z') {
        const int letter = character - 'a';
        const uint8_t scanCode = scan::kLetters[static_cast<size_t>(letter)];
        switch (modifier) {
            case kNone: return Give(character, scanCode);
            case kShift: return Give(character - 'a' + 'A', scanCode);
            case kCtrl: return Give(letter + 1, scanCode);
            case kAlt: return Give(0, scanCode);
        }
    }
    if (character >= 'A' && character <= 'Z') {
        // A capital is the letter key with Shift; a further Shift keeps it a capital.
        return TypingEntry(static_cast<char>(character - 'A' + 'a'), modifier == kNone ? kShift : modifier);
    }
    const int at = scan::TypingKeyOf(character);
    if (at < 0) {
        return std::nullopt;
    }
    const scan::TypingKey* key = &scan::kTypingKeys[static_cast<size_t>(at)];
    switch (modifier) {
        case kNone: return Give(character, key->scan);
        case kShift: return Give(key->shifted, key->scan);
        case kCtrl: return key->ctrl < 0 ? kNothing : Give(key->ctrl, key->scan);
        case kAlt: return key->alt < 0 ? kNothing : Give(0, key->alt);
    }
    return std::nullopt;
}

std::optional<Entry> NamedEntry(const std::string& name, Modifier modifier) {
    if (name.size() == 1) {
        if (name[0] == ' ') {
            return NamedEntry("Space", modifier);
        }
        return TypingEntry(name[0], modifier);
    }
    for (const NamedKey& key : kNamedKeys) {
        if (SameName(name, key.name)) {
            return key.entries[modifier];
        }
    }
    for (int n = 1; n <= kFunctionKeys; ++n) {
        if (SameName(name, ("F" + std::to_string(n)).c_str())) {
            return Give(0, n <= 10 ? scan::kF1Row[modifier] + n - 1 : scan::kF11Row[modifier] + n - 11);
        }
    }
    for (const char* alone : {"Shift", "Ctrl", "Alt"}) {
        if (SameName(name, alone)) {
            return kNothing;
        }
    }
    return std::nullopt;
}

// Takes one "Shift+", "Ctrl+" or "Alt+" off the front of name; false when there is none, or when
// nothing would be left (so "Alt+" alone is not a key, and in "Ctrl++" the key is "+").
bool TakePrefix(std::string& name, bool& shift, bool& ctrl, bool& alt) {
    const size_t plus = name.find('+');
    if (plus == std::string::npos || plus + 1 >= name.size()) {
        return false;
    }
    const std::string word = name.substr(0, plus);
    if (SameName(word, "Shift")) {
        shift = true;
    } else if (SameName(word, "Ctrl")) {
        ctrl = true;
    } else if (SameName(word, "Alt")) {
        alt = true;
    } else {
        return false;
    }
    name.erase(0, plus + 1);
    return true;
}

}  // namespace

bool KeyByName(const std::string& name, KeyStroke& key) {
    std::string rest = name;
    bool shift = false, ctrl = false, alt = false;
    while (TakePrefix(rest, shift, ctrl, alt)) {
    }
    const Modifier modifier = alt ? kAlt : ctrl ? kCtrl : shift ? kShift : kNone;
    const std::optional<Entry> entry = NamedEntry(rest, modifier);
    if (!entry) {
        return false;
    }
    key.buffered = entry->given;
    key.character = entry->given ? entry->character : 0;
    key.scan = entry->given ? entry->scan : 0;
    return true;
}
