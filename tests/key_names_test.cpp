// PC keys by name: what the keyboard buffer receives for the names scripts and tests write,
// including the combinations the PC keyboard gives nothing for.
#include "apps/script/key_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row's name goes through KeyByName, which must return true and fill in a buffered key with
// exactly this character and scan code.
struct NamedKeyCase {
    const char* name;
    // Zero when the key has no character and is told apart by its scan code alone, as Up is with 0
    // and 72.
    int character;
    // Modifiers can change this as well as the character: F1 is 59 but Shift+F1 is 84, while a, A
    // and Ctrl+a all keep 30.
    int scan;
};

// Buffered keys: the character and the scan code the keyboard puts in the buffer.
constexpr NamedKeyCase kBufferedKeys[] = {
    {"a", 97, 30},         {"A", 65, 30},          {"3", 51, 4},          {"%", 37, 6},
    {"+", 43, 13},         {"|", 124, 43},         {"Esc", 27, 1},        {"eSC", 27, 1},
    {"ENTER", 13, 28},     {"Space", 32, 57},      {"Tab", 9, 15},        {"Backspace", 8, 14},
    {"Up", 0, 72},         {"Down", 0, 80},        {"Left", 0, 75},       {"Right", 0, 77},
    {"Home", 0, 71},       {"End", 0, 79},         {"PgUp", 0, 73},       {"PgDn", 0, 81},
    {"Ins", 0, 82},        {"Del", 0, 83},         {"F1", 0, 59},         {"f10", 0, 68},
    {"F11", 0, 133},       {"F12", 0, 134},        {"Shift+F1", 0, 84},   {"Ctrl+F10", 0, 103},
    {"Alt+F1", 0, 104},    {"Shift+F12", 0, 136},  {"Alt+F12", 0, 140},   {"Shift+Tab", 0, 15},
    {"Ctrl+Left", 0, 115}, {"Ctrl+Right", 0, 116}, {"Ctrl+Home", 0, 119}, {"Ctrl+PgUp", 0, 132},
    {"Shift+Up", 0, 72},   {"Alt+x", 0, 45},       {"alt+X", 0, 45},      {"Ctrl+a", 1, 30},
    {"CTRL+Z", 26, 44},    {"Shift+a", 65, 30},    {"Shift+A", 65, 30},   {"Shift+1", 33, 2},
    {"Alt+1", 0, 120},     {"Alt+0", 0, 129},      {"Alt+-", 0, 130},     {"Alt+=", 0, 131},
    {"Ctrl+2", 0, 3},      {"Ctrl+@", 0, 3},       {"Ctrl+6", 30, 7},     {"Ctrl+-", 31, 12},
    {"Ctrl+[", 27, 26},    {"Ctrl+Enter", 10, 28}, {"Ctrl+Backspace", 127, 14},
    {"Shift+Esc", 27, 1},  {"Alt+Space", 32, 57},
    // With several modifiers Alt wins over Ctrl, and Ctrl over Shift.
    {"Ctrl+Alt+a", 0, 30}, {"Shift+Ctrl+Left", 0, 115}, {"Shift+Ctrl+b", 2, 48},
};

TEST(KeyNames, NamesGiveTheirBufferEntries) {
    for (const NamedKeyCase& c : kBufferedKeys) {
        KeyStroke key;
        // A refused name ends the whole test here, because the checks below would read a key that
        // was never filled in.
        ASSERT_TRUE(KeyByName(c.name, key)) << c.name;
        EXPECT_TRUE(key.buffered) << c.name;
        EXPECT_EQ(key.character, c.character) << c.name;
        EXPECT_EQ(key.scan, c.scan) << c.name;
    }
}

// A true result only means the name is known, so a caller must also look at buffered. In "Ctrl++"
// the first plus joins and the second is the key, whereas "Ctrl+" with no key after it is refused.
TEST(KeyNames, ModifiersAloneAndDeadCombinationsAreKeyDownsOnly) {
    for (const char* name : {"Shift", "ctrl", "ALT", "Ctrl+Shift", "Ctrl+3", "Ctrl+=", "Alt+Up",
                             "Alt+Left", "Ctrl+Up", "Ctrl+Ins", "Alt+Esc", "Alt+Enter", "Ctrl+Tab",
                             "Alt+[", "Ctrl++"}) {
        KeyStroke key;
        ASSERT_TRUE(KeyByName(name, key)) << name;
        EXPECT_FALSE(key.buffered) << name;
    }
}

TEST(KeyNames, GreyCursorKeysNeverGive224) {
    for (const char* base : {"Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del"}) {
        for (const char* prefix : {"", "Shift+", "Ctrl+"}) {
            const std::string name = std::string(prefix) + base;
            KeyStroke key;
            ASSERT_TRUE(KeyByName(name, key)) << name;
            // Ctrl+Up and Ctrl+Ins are known names that buffer nothing, so the character is
            // checked only for combinations that reach the buffer.
            if (key.buffered) {
                EXPECT_EQ(key.character, 0) << name;
            }
        }
    }
}

TEST(KeyNames, UnknownNamesAreNoKeyAndLeaveTheKeyAlone) {
    // F0 and F13 lie just outside F1 to F12, and "Escape" is refused although "Esc" is known.
    for (const char* name : {"", "Foo", "ab", "Ctrl+", "Alt+Foo", "Meta+a", "F0", "F13",
                             "Escape", "\x80"}) {
        // Filled in beforehand so that a refused name which clears or partly writes the key fails
        // the checks below.
        KeyStroke key{true, 'q', 16};
        EXPECT_FALSE(KeyByName(name, key)) << name;
        EXPECT_TRUE(key.buffered);
        EXPECT_EQ(key.character, 'q');
        EXPECT_EQ(key.scan, 16);
    }
}

}  // namespace
