// The keyboard buffer as the game polls it and the mouse driver's counter, range and units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "tests/console_rig.h"

namespace {

using namespace std::string_literals;

TEST(PollKeyTest, EmptyEveryTimeAndLetsTheHostSleepAFrame) {
    ConsoleRig rig;
    for (int poll = 1; poll <= 3; ++poll) {
        const int64_t before = rig.console.NowUs();
        EXPECT_EQ(rig.console.PollKey(), "");
        EXPECT_EQ(rig.console.EmptyPolls(), static_cast<uint64_t>(poll));
        EXPECT_GE(rig.console.NowUs() - before, Host::kFrameUs);
    }
}

TEST(PollKeyTest, KeysComeAsOneCharacterOrZeroAndScanCode) {
    const struct {
        KeyStroke key;
        std::string polled;
    } cases[] = {
        {{true, 'a', 30}, "a"},
        {{true, 27, 1}, "\x1b"},
        {{true, 13, 28}, "\r"},
        {{true, 0, 72}, "\0H"s},
        {{true, 0, 15}, "\0\x0f"s},      // Shift-Tab
        {{true, 0, 140}, "\0\x8c"s},     // Alt-F12
        {{true, 0, 0}, ""},              // Ctrl-Break
        {{true, 0, 76}, ""},             // keypad 5: no key the services report
        {{true, 0, 141}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key.scan));
        ConsoleRig rig;
        rig.console.KeyPress(c.key);
        EXPECT_EQ(rig.console.PollKey(), c.polled);
        EXPECT_EQ(rig.console.KeysWaiting(), 0u) << "the key is taken even when it reads as none";
    }
}

TEST(KeyBufferTest, HoldsFifteenKeysInOrderAndDropsFurtherOnes) {
    ConsoleRig rig;
    for (int i = 0; i < 16; ++i) rig.console.KeyPress({true, static_cast<uint8_t>('a' + i), 30});
    EXPECT_EQ(rig.console.KeysWaiting(), 15u);
    EXPECT_EQ(rig.console.KeyDownCount(), 16u);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(rig.console.PollKey(), std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(rig.console.PollKey(), "");
}

TEST(KeyBufferTest, KeyDownAloneCountsButQueuesNothing) {
    ConsoleRig rig;
    rig.console.KeyPress({false, 0, 56});
    EXPECT_EQ(rig.console.KeyDownCount(), 1u);
    EXPECT_EQ(rig.console.KeysWaiting(), 0u);
}

TEST(KeyBufferTest, FlushDropsEverythingWaitingAndOnlyThat) {
    ConsoleRig rig;
    rig.console.KeyPress({true, 'x', 45});
    rig.console.KeyPress({true, 0, 80});
    rig.console.FlushKeys();
    EXPECT_EQ(rig.console.KeysWaiting(), 0u);
    rig.console.KeyPress({true, 'y', 21});
    EXPECT_EQ(rig.console.PollKey(), "y");
}

// A window that let the game run ahead hands over, before a flush, the keys typed while the
// screen had still to show what the game drew: they are dropped too.
struct CatchingUpHost : HeadlessHost {
    using HeadlessHost::HeadlessHost;
    void CatchUp(HostConsole& console) override { console.KeyPress({true, 'q', 16}); }
};

TEST(KeyBufferTest, FlushDropsTheKeysTheHostCatchesUpOn) {
    ScratchDirectory scratch;
    CatchingUpHost host(HeadlessHost::Options{.directory = scratch.Path().string()});
    Console console(host, {});
    console.FlushKeys();
    EXPECT_EQ(console.KeysWaiting(), 0u);
}

TEST(UpperCaseTest, OnlyLettersAToZChange) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"a", "A"}, {"z", "Z"}, {"M", "M"}, {"{", "{"}, {"`", "`"}, {"", ""}, {"\xe1", "\xe1"},
        {"\0H"s, "\0H"s}, {"\0a"s, "\0A"s}, {"\0z"s, "\0Z"s}, {"\0\x81"s, "\0\x81"s},
    };
    for (const auto& c : cases) EXPECT_EQ(Console::UpperCase(c.in), c.out) << c.in;
    EXPECT_NE(Console::UpperCase("\0m"s), "M") << "a two-character key never equals a letter";
}

TEST(MouseDriverTest, ResetReportsButtonsAndCentresAHiddenPointer) {
    Console::Settings settings;
    settings.mouseButtons = 3;
    ConsoleRig rig(settings);
    rig.console.SetMousePosition(17, 33);
    EXPECT_EQ(rig.console.MouseReset(), 3);
    int16_t x = 0, y = 0;
    rig.console.MousePosition(x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 100);
    EXPECT_FALSE(rig.console.MousePointerVisible());
}

TEST(MouseDriverTest, ShowAndHideFollowTheDriversCounter) {
    const struct {
        const char* calls;  // S show, H hide, after a reset
        bool visible;
    } cases[] = {
        {"", false}, {"S", true}, {"SS", true}, {"SH", false},
        {"SHHS", false}, {"SHHSS", true}, {"SSH", false}, {"SSSH", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls);
        ConsoleRig rig;
        rig.console.MouseReset();
        for (const char* call = c.calls; *call != '\0'; ++call) {
            if (*call == 'S') rig.console.MouseShow(); else rig.console.MouseHide();
        }
        EXPECT_EQ(rig.console.MousePointerVisible(), c.visible);
    }
}

TEST(MouseDriverTest, RangeIsSwappedAndKeepsThePointerInside) {
    ConsoleRig rig;
    rig.console.MouseReset();
    rig.console.SetMousePosition(600, 190);
    rig.console.MouseSetRange(438, 146, 0, 0);
    int16_t x = 0, y = 0;
    rig.console.MousePosition(x, y);
    EXPECT_EQ(x, 438);
    EXPECT_EQ(y, 146);
    const struct {
        int x, y, keptX, keptY;
    } moves[] = {{-20, 219, 0, 146}, {700, -5, 438, 0}, {321, 77, 321, 77}};
    for (const auto& m : moves) {
        rig.console.SetMousePosition(m.x, m.y);
        rig.console.MousePosition(x, y);
        EXPECT_EQ(x, m.keptX);
        EXPECT_EQ(y, m.keptY);
    }
}

TEST(MouseDriverTest, ButtonsReadMinusOneWhileDown) {
    ConsoleRig rig;
    rig.console.MouseReset();
    int16_t left = 1, right = 1;
    rig.console.MouseButtons(left, right);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    rig.console.SetMouseButton(true, true);
    rig.console.MouseButtons(left, right);
    EXPECT_EQ(left, -1);
    EXPECT_EQ(right, 0);
    rig.console.SetMouseButton(false, true);
    rig.console.SetMouseButton(true, false);
    rig.console.MouseButtons(left, right);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, -1);
}

TEST(MouseDriverTest, AClickWhileThePointerShowsReadsAsDownOnce) {
    // Each case: after a reset, S shows the pointer, H hides it, L/l press and let go the left
    // button, R/r the right, 0 resets the driver, and each ? reads the buttons: the expected
    // reads, "L" for the left down, "R" the right, "-" neither.
    const struct {
        const char* steps;
        const char* reads;
    } cases[] = {
        {"SLl??", "L-"},        // a click between two reads is seen once
        {"SRr??", "R-"},
        {"SL???l?", "LLL-"},    // a held button reads down until it is let go, as before
        {"SLlRr?", "B"},        // both clicked before one read: both down once
        {"Ll?S?", "--"},        // a click while the pointer is hidden: the game was not looking
        {"SHLl?", "-"},         // hidden again (a slide) before the click
        {"SLl0S?", "-"},        // a reset forgets it
        {"S?Ll?Ll??", "-L L-"}, // every click counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        ConsoleRig rig;
        rig.console.MouseReset();
        std::string reads;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
                case 'S': rig.console.MouseShow(); break;
                case 'H': rig.console.MouseHide(); break;
                case 'L': rig.console.SetMouseButton(true, true); break;
                case 'l': rig.console.SetMouseButton(true, false); break;
                case 'R': rig.console.SetMouseButton(false, true); break;
                case 'r': rig.console.SetMouseButton(false, false); break;
                case '0': rig.console.MouseReset(); break;
                case '?': {
                    int16_t left = 0, right = 0;
                    rig.console.MouseButtons(left, right);
                    reads += left && right ? 'B' : left ? 'L' : right ? 'R' : '-';
                    break;
                }
            }
        }
        std::string expected = c.reads;
        std::erase(expected, ' ');
        EXPECT_EQ(reads, expected);
    }
}

TEST(MouseDriverTest, PointerFollowsTheHandOnlyInsideTheRange) {
    ConsoleRig rig;
    Console& console = rig.console;
    console.MouseReset();
    console.MouseSetRange(0, 0, 438, 146);
    const struct {
        int x, y;
        bool follows;
    } hands[] = {
        {100, 50, true},   // over the board
        {438, 146, true},  // the range's corner is still inside
        {500, 50, false},  // over the side panel: the pointer waits at x 438
        {100, 160, false}, // below the range
        {-4, 97, false},   // off the picture, on the window's bar
        {200, 100, true},
    };
    for (const auto& h : hands) {
        console.SetMousePosition(h.x, h.y);
        EXPECT_EQ(console.MousePointerFollowsHand(), h.follows) << h.x << "," << h.y;
    }
    // A reset puts the pointer in the middle of the screen, away from the hand, until it moves.
    console.SetMousePosition(100, 50);
    console.MouseReset();
    EXPECT_FALSE(console.MousePointerFollowsHand());
    console.SetMousePosition(101, 50);
    EXPECT_TRUE(console.MousePointerFollowsHand());
    // A narrower range leaves the hand outside it.
    console.MouseSetRange(0, 0, 50, 50);
    EXPECT_FALSE(console.MousePointerFollowsHand());
}

TEST(MouseDriverTest, WithoutAMouseEveryCallGivesZeros) {
    Console::Settings settings;
    settings.mouseButtons = 0;
    ConsoleRig rig(settings);
    EXPECT_EQ(rig.console.MouseReset(), 0);
    rig.console.MouseShow();
    EXPECT_FALSE(rig.console.MousePointerVisible());
    rig.console.SetMouseButton(true, true);
    int16_t left = 1, right = 1, x = 1, y = 1;
    rig.console.MouseButtons(left, right);
    rig.console.MousePosition(x, y);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

}  // namespace
