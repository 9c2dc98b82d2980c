// KeyboardEvent.code names of the key positions and their USB usages (the W3C's table of codes),
// and the way from a browser's key event to the PC's keystroke.
#include "host/browser_keys.h"

#include <array>
#include <cctype>
#include <string>

#include "console/cp437.h"
#include "host/other_alphabet.h"
#include "host/pc_keyboard.h"

namespace {

struct CodeUsage {
    std::string_view code;
    int usage;
};

// The positions whose names do not follow a counted pattern (KeyA..KeyZ, Digit0..9, F1..F12,
// Numpad0..9 are counted below).
constexpr std::array<CodeUsage, 46> kNamedCodes = {{
    {"Enter", 40},          {"Escape", 41},       {"Backspace", 42},    {"Tab", 43},
    {"Space", 44},          {"Minus", 45},        {"Equal", 46},        {"BracketLeft", 47},
    {"BracketRight", 48},   {"Backslash", 49},    {"Semicolon", 51},    {"Quote", 52},
    {"Backquote", 53},      {"Comma", 54},        {"Period", 55},       {"Slash", 56},
    {"CapsLock", 57},       {"PrintScreen", 70},  {"ScrollLock", 71},   {"Pause", 72},
    {"Insert", 73},         {"Home", 74},         {"PageUp", 75},       {"Delete", 76},
    {"End", 77},            {"PageDown", 78},     {"ArrowRight", 79},   {"ArrowLeft", 80},
    {"ArrowDown", 81},      {"ArrowUp", 82},      {"NumLock", 83},      {"NumpadDivide", 84},
    {"NumpadMultiply", 85}, {"NumpadSubtract", 86}, {"NumpadAdd", 87},  {"NumpadEnter", 88},
    {"NumpadDecimal", 99},  {"IntlBackslash", 100}, {"ControlLeft", 224}, {"ShiftLeft", 225},
    {"AltLeft", 226},       {"MetaLeft", 227},    {"ControlRight", 228}, {"ShiftRight", 229},
    {"AltRight", 230},      {"MetaRight", 231},
}};

// A name made of a prefix and one counted character: "KeyQ", "Digit7", "Numpad3", "F11".
int Counted(std::string_view code, std::string_view prefix, char first, char last, int firstUsage) {
    if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix) return 0;
    const char c = code.back();
    return c >= first && c <= last ? firstUsage + (c - first) : 0;
}

// One code point of UTF-8, or nothing when text is not exactly one character.
bool SingleCharacter(std::string_view text, char32_t& cp) {
    if (text.empty()) return false;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || text.size() != length) return false;
    cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    return true;
}

}  // namespace

int UsageOfCode(std::string_view code) {
    for (const CodeUsage& c : kNamedCodes)
        if (c.code == code) return c.usage;
    using namespace pc_keyboard::usage;
    if (int u = Counted(code, "Key", 'A', 'Z', kA)) return u;
    if (code == "Digit0") return k0;
    if (int u = Counted(code, "Digit", '1', '9', k1)) return u;
    if (code == "Numpad0") return kKp0;
    if (int u = Counted(code, "Numpad", '1', '9', kKp1)) return u;
    if (int u = Counted(code, "F", '1', '9', kF1)) return u;
    if (code == "F10") return kF10;
    if (code == "F11") return kF11;
    if (code == "F12") return kF12;
    return 0;
}

KeyAction TranslateBrowserKey(const BrowserKey& key) {
    using namespace pc_keyboard;
    const int code = UsageOfCode(key.code);
    if (code == 0) return {};
    if (IsModifierKey(code)) {
        if (key.repeat) return {};
        return {KeyAction::Press, KeyStroke{false, 0, 0}};
    }
    if (key.alt && (code == usage::kEnter || code == usage::kKpEnter)) {
        return key.repeat ? KeyAction{} : KeyAction{KeyAction::Fullscreen, {}};
    }
    Modifiers m;
    m.shift = key.shift;
    m.ctrl = key.ctrl;
    m.alt = key.alt;
    m.numLock = key.numLock;
    char32_t cp = 0;
    const bool single = SingleCharacter(key.key, cp);
    // A letter of another alphabet gives the character of the key's position on a US keyboard.
    if (single) cp = CharacterForTheGame(cp, code, key.shift);
    // The letter the layout puts on the key, for Ctrl+letter on a layout that moves letters.
    const char letter = single && cp < 0x80 && std::isalpha(static_cast<int>(cp))
                            ? static_cast<char>(std::tolower(static_cast<int>(cp)))
                            : 0;
    const Translation t = Translate(code, m, letter);
    switch (t.kind) {
        case Kind::Stroke: return {KeyAction::Press, t.stroke};
        case Kind::KeyDown: return {KeyAction::Press, KeyStroke{false, 0, 0}};
        case Kind::Text: {
            uint8_t character = 0;
            // A dead key or a key the code page lacks still counts as a key-down for the waits.
            if (!single || !UnicodeToCp437(cp, character) || character == 0)
                return {KeyAction::Press, KeyStroke{false, 0, 0}};
            return {KeyAction::Press, KeyStroke{true, character, t.stroke.scan}};
        }
    }
    return {};
}
