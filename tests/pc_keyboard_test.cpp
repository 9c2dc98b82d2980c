// The desktop's keys as the PC's keyboard buffer gets them: the pairs that are easy to get wrong.
#include "host/pc_keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "apps/script/key_names.h"
#include "host/headless/headless_host.h"

namespace {

using pc_keyboard::Kind;
using pc_keyboard::Modifiers;
namespace u = pc_keyboard::usage;

// One key with its modifiers and what the translation must give. How much of a row counts depends
// on its kind: a Stroke is checked for character and scan, a Text for its scan only, and a KeyDown
// for neither, so the zeros in KeyDown rows are mere fillers. The later tests leave the table and
// run whole ranges of keys against the console's own keyboard and against the scripts' key names,
// so that the three cannot drift apart.
struct Case {
    const char* name;
    int key;
    Modifiers mods;
    Kind kind;
    int character;
    int scan;
};

// The flags stand in the order Shift, Ctrl, Alt, Num Lock.
constexpr Modifiers kNone{};
constexpr Modifiers kShift{true, false, false, false};
constexpr Modifiers kCtrl{false, true, false, false};
constexpr Modifiers kAlt{false, false, true, false};
constexpr Modifiers kNum{false, false, false, true};
constexpr Modifiers kNumShift{true, false, false, true};
constexpr Modifiers kCtrlAlt{false, true, true, false};

// The keypad's digits are numbered in sequence, so 93 for five leads to 95 for seven and 96 for
// eight.
constexpr int kKp7 = 95, kKp8 = 96, kKp5 = 93;

// Letters are numbered in alphabetical order, so kA + 23 is X, and k1 + 2 is the 3 key in the same
// way. A character of 0 in a Stroke row means that the game gets the scan code alone. On the
// keypad, Shift reverses Num Lock: seven gives '7' with exactly one of the two on, and the bare
// scan 71 with both or neither.
const Case kCases[] = {
    {"TypedLetterWaitsForItsText", u::kA, kNone, Kind::Text, 0, 30},
    {"CtrlLetterCountsFromOne", u::kA, kCtrl, Kind::Stroke, 1, 30},
    {"CtrlZIsTwentySix", u::kZ, kCtrl, Kind::Stroke, 26, 44},
    {"AltLetterIsScanAlone", u::kA + 23, kAlt, Kind::Stroke, 0, 45},  // Alt+X
    {"AltBeatsCtrl", u::kA + 23, kCtrlAlt, Kind::Stroke, 0, 45},
    {"AltDigitOne", u::k1, kAlt, Kind::Stroke, 0, 120},
    {"AltDigitZero", u::k0, kAlt, Kind::Stroke, 0, 129},
    {"AltMinus", u::kMinus, kAlt, Kind::Stroke, 0, 130},
    {"AltEquals", u::kEquals, kAlt, Kind::Stroke, 0, 131},
    {"CtrlTwoIsNul", u::k2, kCtrl, Kind::Stroke, 0, 3},
    {"CtrlSix", u::k6, kCtrl, Kind::Stroke, 30, 7},
    {"CtrlMinus", u::kMinus, kCtrl, Kind::Stroke, 31, 12},
    {"CtrlThreeGivesNothing", u::k1 + 2, kCtrl, Kind::KeyDown, 0, 0},
    {"Esc", u::kEsc, kNone, Kind::Stroke, 27, 1},
    {"Enter", u::kEnter, kNone, Kind::Stroke, 13, 28},
    {"CtrlEnter", u::kEnter, kCtrl, Kind::Stroke, 10, 28},
    {"KeypadEnterIsEnter", u::kKpEnter, kNone, Kind::Stroke, 13, 28},
    {"Backspace", u::kBackspace, kNone, Kind::Stroke, 8, 14},
    {"CtrlBackspace", u::kBackspace, kCtrl, Kind::Stroke, 127, 14},
    {"Tab", u::kTab, kNone, Kind::Stroke, 9, 15},
    {"ShiftTab", u::kTab, kShift, Kind::Stroke, 0, 15},
    {"F1", u::kF1, kNone, Kind::Stroke, 0, 59},
    {"ShiftF1", u::kF1, kShift, Kind::Stroke, 0, 84},
    {"CtrlF10", u::kF10, kCtrl, Kind::Stroke, 0, 103},
    {"AltF10", u::kF10, kAlt, Kind::Stroke, 0, 113},
    {"F11", u::kF11, kNone, Kind::Stroke, 0, 133},
    {"ShiftF12", u::kF12, kShift, Kind::Stroke, 0, 136},
    {"AltF12", u::kF12, kAlt, Kind::Stroke, 0, 140},
    {"GreyUpIsKeypadUp", u::kUp, kNone, Kind::Stroke, 0, 72},
    {"GreyHomeNeverGives224", u::kHome, kNone, Kind::Stroke, 0, 71},
    {"GreyHomeIgnoresShift", u::kHome, kShift, Kind::Stroke, 0, 71},
    {"GreyHomeIgnoresNumLock", u::kHome, kNum, Kind::Stroke, 0, 71},
    {"CtrlLeft", u::kLeft, kCtrl, Kind::Stroke, 0, 115},
    {"CtrlPgUp", u::kPageUp, kCtrl, Kind::Stroke, 0, 132},
    {"CtrlUpGivesNothing", u::kUp, kCtrl, Kind::KeyDown, 0, 0},
    {"AltArrowGivesNothing", u::kLeft, kAlt, Kind::KeyDown, 0, 0},
    {"KeypadUpWithNumLockOff", kKp8, kNone, Kind::Stroke, 0, 72},
    {"KeypadSevenWithNumLockOn", kKp7, kNum, Kind::Stroke, '7', 71},
    {"ShiftTurnsNumLockBack", kKp7, kNumShift, Kind::Stroke, 0, 71},
    {"ShiftGivesTheDigitWithNumLockOff", kKp7, kShift, Kind::Stroke, '7', 71},
    {"KeypadFiveAloneIsNoKey", kKp5, kNone, Kind::KeyDown, 0, 0},
    {"KeypadDelWithNumLockOnIsPoint", u::kKpPeriod, kNum, Kind::Stroke, '.', 83},
    {"KeypadMinus", u::kKpMinus, kNone, Kind::Stroke, '-', 74},
    {"KeypadSlashHasTheSlashScan", u::kKpDivide, kNone, Kind::Stroke, '/', 53},
    {"CtrlPrintScreen", u::kPrintScreen, kCtrl, Kind::Stroke, 0, 114},
    {"PrintScreenAloneGivesNothing", u::kPrintScreen, kNone, Kind::KeyDown, 0, 0},
    {"AltEscIsNotAKeyOfTheStandardRead", u::kEsc, kAlt, Kind::KeyDown, 0, 0},
    {"AltSemicolonIsNotEither", 51, kAlt, Kind::KeyDown, 0, 0},
};

class Translate : public testing::TestWithParam<Case> {};

TEST_P(Translate, GivesThePcPair) {
    const Case& c = GetParam();
    // The namespace has to be spelled out, because the fixture class is called Translate too and
    // would be found first.
    const pc_keyboard::Translation t = pc_keyboard::Translate(c.key, c.mods);
    EXPECT_EQ(static_cast<int>(t.kind), static_cast<int>(c.kind));
    // A key-down alone carries no pair to compare.
    if (c.kind == Kind::KeyDown) return;
    // A Text key gets its character later, from the text the desktop delivers, so only its scan is
    // known here.
    if (c.kind == Kind::Stroke) {
        EXPECT_EQ(t.stroke.character, c.character);
    }
    EXPECT_EQ(t.stroke.scan, c.scan);
}

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Keys, Translate, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PcKeyboard, CtrlLetterFollowsTheLayoutButScanFollowsThePosition) {
    // On an AZERTY keyboard the key where Q sits on a US one types A: Ctrl gives 1, scan 16.
    const pc_keyboard::Translation t = pc_keyboard::Translate(u::kA + 16, kCtrl, 'a');
    // Counted by position, Q would give 17; the 1 shows that the layout's 'a' was used.
    EXPECT_EQ(t.stroke.character, 1);
    EXPECT_EQ(t.stroke.scan, 16);
}

// The window hands the console a key without a character exactly when the console's keyboard
// would report it to the game; any other comes as a key-down alone.
TEST(PcKeyboard, KeysWithoutCharacterAreThoseTheConsoleReports) {
    HeadlessHost host({});
    Console console(host, {});
    for (int code = 0; code < 256; ++code) {
        // Buffered, with character 0, so that the scan code alone decides whether the console
        // reports the key.
        console.KeyPress(KeyStroke{true, 0, static_cast<uint8_t>(code)});
        // A key without a character is read as two characters, a NUL and the scan code. The string
        // is built from a list because a plain C string would end at the NUL. Polling once for
        // each press keeps one code's answer from being taken for the next one's.
        const bool reported = console.PollKey() == std::string{'\0', static_cast<char>(code)};
        // Compared as equal truth values, so it fails both for a key the console would drop and
        // for one it would report but the window holds back.
        EXPECT_EQ(pc_keyboard::Extended(code).kind == Kind::Stroke, reported) << "scan " << code;
    }
}

// Where the test before tries bare scan codes, this one starts from the keys and takes whatever
// strokes the translation makes of them.
TEST(PcKeyboard, EveryStrokeWithoutCharacterReachesTheGame) {
    HeadlessHost host({});
    Console console(host, {});
    const Modifiers all[] = {kNone, kShift, kCtrl, kAlt, kNum, kNumShift, kCtrlAlt};
    for (int key = 0; key < 256; ++key) {
        for (const Modifiers& m : all) {
            const pc_keyboard::Translation t = pc_keyboard::Translate(key, m);
            // Ctrl+2 is one that gets through: it is a stroke with character 0 and scan 3, so the
            // game must read a NUL followed by 3.
            if (t.kind != Kind::Stroke || t.stroke.character != 0) continue;
            console.KeyPress(t.stroke);
            EXPECT_EQ(console.PollKey(), (std::string{'\0', static_cast<char>(t.stroke.scan)}))
                << "key " << key << " scan " << int(t.stroke.scan);
        }
    }
}

TEST(PcKeyboard, ModifiersAndLocksAreKeysOfTheirOwn) {
    for (int key : {224, 225, 226, 228, 229, 230, u::kCapsLock, u::kNumLock, u::kScrollLock}) {
        EXPECT_TRUE(pc_keyboard::IsModifierKey(key)) << key;
    }
    // Ordinary keys must be turned down, or a function that says yes to everything would pass.
    for (int key : {u::kA, u::kEnter, u::kF1, u::kKpEnter}) EXPECT_FALSE(pc_keyboard::IsModifierKey(key)) << key;
}

// The window's keyboard and the scripts' key names give the same buffer entry for every key of the
// typing block, alone and with each modifier: a key a script names is the key a player presses.
TEST(PcKeyboard, TheWindowAndTheScriptsAgreeOnEveryTypingKey) {
    const struct {
        const char* prefix;
        Modifiers m;
    } modifiers[] = {{"Ctrl+", kCtrl}, {"Alt+", kAlt}};
    int checked = 0;
    // The index into the table is the key's own number, and a zero entry marks a key without a
    // typing character.
    for (int usage = 0; usage < static_cast<int>(pc_keyboard::kTypingCharacter.size()); ++usage) {
        const char c = pc_keyboard::kTypingCharacter[usage];
        if (c == 0) continue;
        for (const auto& [prefix, m] : modifiers) {
            const pc_keyboard::Translation t = pc_keyboard::Translate(usage, m);
            KeyStroke named;
            // The script's name is the prefix and the character, such as "Ctrl+3". An unknown name
            // ends the test, since there would be no entry to compare with.
            ASSERT_TRUE(KeyByName(std::string(prefix) + c, named)) << prefix << c;
            // Both sides must also agree on giving nothing: Ctrl+3 is only a key-down in the
            // window, so the script's key must not be buffered either.
            EXPECT_EQ(t.kind == Kind::Stroke, named.buffered) << prefix << c << " (usage " << usage << ")";
            if (t.kind == Kind::Stroke && named.buffered) {
                EXPECT_EQ(int(t.stroke.character), int(named.character)) << prefix << c;
                EXPECT_EQ(int(t.stroke.scan), int(named.scan)) << prefix << c;
            }
            // Counted whether or not the pair gives a stroke, so the total depends only on the
            // table and the two modifiers.
            ++checked;
        }
    }
    // 22 characters under two modifiers make 44. The count keeps the loop from passing with
    // nothing compared, and it has to change whenever the table gains or loses a character.
    EXPECT_EQ(checked, 2 * 22) << "the digit row, the punctuation and the non-US hash key";
}

}  // namespace
