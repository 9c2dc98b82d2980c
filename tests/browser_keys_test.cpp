// The browser's key events as the PC's keyboard buffer gets them: position (code) and character
// (key) together, the layouts that move letters, the keypad, and what the page keeps for itself.
#include "host/browser_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each value is a bit of its own, so a case can join them: kShift | kRepeat is 17, a Shift key
// held down until it repeats.
enum Mods { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kNum = 8, kRepeat = 16 };

// One browser event and the result expected of it. The last three fields count only for a Press,
// and character and scan only when buffered is true; elsewhere their zeros are fillers that the
// test never compares.
struct Case {
    const char* name;
    const char* code;
    const char* key;
    int mods;
    KeyAction::Kind kind;
    // False for a key that goes down without putting a keystroke in the buffer, such as Shift
    // alone or a dead key.
    bool buffered;
    // 0 when the keystroke has no character, as for an arrow or an Alt letter; the scan alone then
    // tells the keys apart.
    int character;
    int scan;
};

constexpr auto P = KeyAction::Press;

// The scan follows code and the character mostly follows key: "KeyQ" with "a" gives 'a' but scan
// 16, and with Ctrl gives 1, still with scan 16. Cyrillic and Greek letters are the exception and
// take the Latin letter of their position, even where code page 437 has the character. Characters
// outside ASCII are written as UTF-8 bytes.
const Case kCases[] = {
    {"LetterTypesItsCharacter", "KeyA", "a", kNone, P, true, 'a', 30},
    {"ShiftedLetterIsCapital", "KeyA", "A", kShift, P, true, 'A', 30},
    {"AzertyLetterKeepsItsPositionsScan", "KeyQ", "a", kNone, P, true, 'a', 16},
    {"CtrlLetterFollowsTheLayout", "KeyQ", "a", kCtrl, P, true, 1, 16},
    {"AltLetterIsItsScanAlone", "KeyX", "x", kAlt, P, true, 0, 45},
    {"ShiftedDigitTypesTheLayoutsSign", "Digit2", "@", kShift, P, true, '@', 3},
    {"AccentedLetterInCodePage437", "Digit2", "\xC3\xA9", kNone, P, true, 130, 3},
    {"CyrillicLetterGoesByItsPosition", "KeyA", "\xD1\x84", kNone, P, true, 'a', 30},
    {"ShiftedCyrillicLetterIsTheCapital", "KeyS", "\xD0\xAB", kShift, P, true, 'S', 31},
    {"GreekLetterInCodePage437GoesByItsPosition", "KeyA", "\xCE\xB1", kNone, P, true, 'a', 30},
    {"CtrlCyrillicLetterIsTheControlOfItsPosition", "KeyA", "\xD1\x84", kCtrl, P, true, 1, 30},
    {"AzertyAKeepsItsLetter", "KeyQ", "a", kNone, P, true, 'a', 16},
    {"AzertyDigitRowKeepsItsSign", "Digit1", "&", kNone, P, true, '&', 2},
    {"CharacterOutsideTheCodePageIsAKeyDown", "KeyA", "\xF0\x9F\x98\x80", kNone, P, false, 0, 0},
    {"DeadKeyIsAKeyDown", "BracketLeft", "Dead", kNone, P, false, 0, 0},
    {"SpaceIsABlank", "Space", " ", kNone, P, true, ' ', 57},
    {"EscapeIs27", "Escape", "Escape", kNone, P, true, 27, 1},
    {"EnterIs13", "Enter", "Enter", kNone, P, true, 13, 28},
    {"KeypadEnterIs13", "NumpadEnter", "Enter", kNone, P, true, 13, 28},
    {"ArrowUpIsScan72", "ArrowUp", "ArrowUp", kNone, P, true, 0, 72},
    {"ArrowLeftIsScan75", "ArrowLeft", "ArrowLeft", kNone, P, true, 0, 75},
    {"KeypadWithNumLockTypesTheDigit", "Numpad8", "8", kNum, P, true, '8', 72},
    {"KeypadWithoutNumLockIsTheArrow", "Numpad8", "ArrowUp", kNone, P, true, 0, 72},
    {"F1IsScan59", "F1", "F1", kNone, P, true, 0, 59},
    {"ShiftF1IsScan84", "F1", "F1", kShift, P, true, 0, 84},
    {"F12IsScan134", "F12", "F12", kNone, P, true, 0, 134},
    {"ShiftAloneIsAKeyDown", "ShiftLeft", "Shift", kShift, P, false, 0, 0},
    {"HeldShiftDoesNotRepeat", "ShiftLeft", "Shift", kShift | kRepeat, KeyAction::Nothing, false, 0, 0},
    {"HeldLetterRepeats", "KeyZ", "z", kRepeat, P, true, 'z', 44},
    {"AltEnterIsThePagesFullscreen", "Enter", "Enter", kAlt, KeyAction::Fullscreen, false, 0, 0},
    {"HeldAltEnterTogglesOnce", "Enter", "Enter", kAlt | kRepeat, KeyAction::Nothing, false, 0, 0},
    {"KeyThePcLacksGivesNothing", "Lang1", "HangulMode", kNone, KeyAction::Nothing, false, 0, 0},
    {"UnnamedKeyGivesNothing", "", "Unidentified", kNone, KeyAction::Nothing, false, 0, 0},
};

// Needs no members, since each row of kCases brings all its data; each row runs as a test of its
// own, so one failure does not hide the others.
class BrowserKeyCase : public testing::TestWithParam<Case> {};

TEST_P(BrowserKeyCase, GivesThePcsKeystroke) {
    const Case& c = GetParam();
    BrowserKey key;
    key.code = c.code;
    key.key = c.key;
    key.shift = (c.mods & kShift) != 0;
    key.ctrl = (c.mods & kCtrl) != 0;
    key.alt = (c.mods & kAlt) != 0;
    key.numLock = (c.mods & kNum) != 0;
    key.repeat = (c.mods & kRepeat) != 0;
    const KeyAction action = TranslateBrowserKey(key);
    // An assertion that ends the test, because the stroke means nothing to compare when the kind
    // is already wrong.
    ASSERT_EQ(action.kind, c.kind);
    if (c.kind != KeyAction::Press) return;
    EXPECT_EQ(action.stroke.buffered, c.buffered);
    if (!c.buffered) return;
    EXPECT_EQ(action.stroke.character, c.character);
    EXPECT_EQ(action.stroke.scan, c.scan);
}

// GoogleTest would number the cases; the row's name is used instead, so it must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, BrowserKeyCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The expected values are USB HID keyboard usages, which run in steps of one within each group:
// KeyC is 4 + 2 = 6 and F12 is 57 + 12 = 69.
TEST(BrowserKeyCodes, CountedNamesRunInUsageOrder) {
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        EXPECT_EQ(UsageOfCode(std::string("Key") + letter), 4 + (letter - 'A')) << letter;
    for (char digit = '1'; digit <= '9'; ++digit)
        EXPECT_EQ(UsageOfCode(std::string("Digit") + digit), 30 + (digit - '1')) << digit;
    // Zero comes after nine in this order, 39 after 38, so it cannot join the loop above; the
    // keypad does the same, from 89 for Numpad1 to 98 for Numpad0.
    EXPECT_EQ(UsageOfCode("Digit0"), 39);
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(UsageOfCode("F" + std::to_string(n)), 57 + n) << n;
    EXPECT_EQ(UsageOfCode("Numpad1"), 89);
    EXPECT_EQ(UsageOfCode("Numpad0"), 98);
}

// Each name starts like a counted one but breaks its pattern: no suffix, one character too many, a
// small letter, a number outside 1 to 12, or a letter on the keypad. The result must be 0, which
// no real key tested above has.
TEST(BrowserKeyCodes, NamesThatOnlyLookCountedAreNoKeys) {
    for (const char* code : {"Key", "KeyAA", "Keya", "F0", "F13", "Digit", "Numpad", "NumpadA", "F1 "})
        EXPECT_EQ(UsageOfCode(code), 0) << code;
}

}  // namespace
