// Timed waits: whole seconds counted in timer ticks, ended early by a key-down that happens during
// the wait, never by keys already waiting, and never taking the key.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "console/console.h"
#include "console/internal/timer_clock.h"
#include "tests/console_rig.h"

namespace {

constexpr int64_t kSecondUs = 1'000'000;
const KeyStroke kLetterK{true, 'k', 37};
// A key-down that ends a wait yet puts nothing in the buffer.
const KeyStroke kBareShift{false, 0, 42};

TEST(TimerTest, TicksFollowTheEmulatedClock) {
    ConsoleRig rig;
    const struct {
        // One rig serves all the cases, so the times must ascend. The tick count rounds down: tick
        // 1 is first seen at 54'926 us, and a full second is still tick 18.
        int64_t us;
        uint32_t ticks;
    } cases[] = {{54'925, 0}, {54'926, 1}, {kSecondUs, 18}, {3600 * kSecondUs, 65'543}};
    for (const auto& c : cases) {
        rig.console.SetNowUs(c.us);
        EXPECT_EQ(rig.console.Ticks(), c.ticks) << c.us;
    }
    // Setting an earlier time is ignored, so the clock stays at the last case's hour.
    rig.console.SetNowUs(5);
    EXPECT_EQ(rig.console.NowUs(), 3600 * kSecondUs) << "the clock never runs backwards";
}

TEST(WaitSecondsTest, LastsItsTicksWithoutAKey) {
    const struct {
        int32_t seconds;
        // The counts are seconds times 18.2, rounded to nearest: 3 s is 54.6, so 55 ticks, and 2 s
        // is 36.4, so 36. Cutting the fraction off would give 54 for 3 s.
        uint32_t ticks;
    } cases[] = {{1, 18}, {2, 36}, {3, 55}, {4, 73}, {5, 91}, {10, 182}, {131071, 2'385'492}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // A fresh rig for each case starts the clock at tick 0, so the final tick count is the
        // length of the wait.
        ConsoleRig rig;
        rig.console.WaitSeconds(c.seconds);
        EXPECT_EQ(rig.console.Ticks(), c.ticks);
        EXPECT_EQ(rig.console.NowUs(), timer_clock::TickStartUs(c.ticks)) << "ends on the tick itself";
    }
}

TEST(WaitSecondsTest, KeyDuringTheWaitEndsItAndStaysInTheBuffer) {
    ConsoleRig rig;
    rig.host.At(kSecondUs, [](Console& c) { c.KeyPress(kLetterK); });
    rig.console.WaitSeconds(5);
    // A key ends the wait at its own microsecond, here between ticks 18 and 19, not at the next
    // tick.
    EXPECT_EQ(rig.console.NowUs(), kSecondUs);
    EXPECT_EQ(rig.console.KeysWaiting(), 1u);
    EXPECT_EQ(rig.console.PollKey(), "k");
}

TEST(WaitSecondsTest, KeyTypedBeforeTheWaitDoesNotShortenIt) {
    ConsoleRig rig;
    rig.console.KeyPress(kLetterK);
    rig.console.WaitSeconds(1);
    EXPECT_EQ(rig.console.Ticks(), 18u);
    EXPECT_EQ(rig.console.PollKey(), "k");
}

TEST(WaitSecondsTest, BareShiftEndsItWithNothingInTheBuffer) {
    ConsoleRig rig;
    rig.host.At(kSecondUs / 2, [](Console& c) { c.KeyPress(kBareShift); });
    rig.console.WaitSeconds(2);
    EXPECT_EQ(rig.console.NowUs(), kSecondUs / 2);
    EXPECT_EQ(rig.console.KeysWaiting(), 0u);
}

TEST(WaitSecondsTest, FullBufferStillLetsAKeyEndTheWait) {
    ConsoleRig rig;
    // Fifteen keys fill the buffer, so the q is dropped and the count stays at 15. The wait must
    // therefore notice the key-down itself, not a growing buffer.
    for (int i = 0; i < 15; ++i) rig.console.KeyPress(kLetterK);
    rig.host.At(kSecondUs, [](Console& c) { c.KeyPress({true, 'q', 16}); });
    rig.console.WaitSeconds(5);
    EXPECT_EQ(rig.console.NowUs(), kSecondUs);
    EXPECT_EQ(rig.console.KeysWaiting(), 15u);
}

TEST(WaitSecondsTest, ZeroNegativeAndHugeCountsWaitOnlyForAKey) {
    // 131072 is one past the longest timed wait tested above, 131071; from there on a count sets
    // no time limit, just as zero and negatives do.
    const int32_t cases[] = {0, -1, 131072, std::numeric_limits<int32_t>::max(),
                             std::numeric_limits<int32_t>::min()};
    for (int32_t seconds : cases) {
        SCOPED_TRACE(seconds);
        ConsoleRig rig;
        rig.host.At(1000 * kSecondUs, [](Console& c) { c.KeyPress(kLetterK); });
        rig.console.WaitSeconds(seconds);
        EXPECT_EQ(rig.console.NowUs(), 1000 * kSecondUs);
        EXPECT_EQ(rig.console.KeysWaiting(), 1u);
    }
}

TEST(WaitSecondsTest, WaitWithoutLimitAndNoInputComingStarvesTheHeadlessHost) {
    // With no key scheduled, the host's 10 s limit turns an endless wait into an exception instead
    // of a hung test.
    ConsoleRig rig({}, HeadlessHost::Options{.starveAfterUs = 10 * kSecondUs});
    EXPECT_THROW(rig.console.WaitSeconds(0), HostStarved);
}

}  // namespace
