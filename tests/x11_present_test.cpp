// The X presenter's arithmetic without an X server: the server's clock found on a fake clock
// (the 49.7 days of a 32-bit wrap included), the moment each held-back picture is asked for, and
// the 0xRRGGBB words turned into a 30-bit screen's.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/sdl/pixel_layout.h"
#include "host/sdl/server_time.h"

namespace {

using server_time::kWrapMs;

constexpr int64_t kDayMs = 86'400'000;

TEST(ServerTime, TheCounterReadsAsOurClockLessWholeWraps) {
    struct Case {
        const char* what;
        int64_t serverMs, beforeUs, afterUs;
        bool ours;
        int64_t offsetMs;
    } cases[] = {
        {"the same clock", 5'000, 5'000'000, 5'000'300, true, 0},
        {"read as the question went", 5'001, 5'000'900, 5'001'200, true, 0},
        {"a millisecond behind (the server rounds down)", 4'999, 5'000'000, 5'000'300, true, 0},
        {"two behind: another clock", 4'998, 5'000'000, 5'000'300, false, 0},
        {"ahead by more than the question took", 5'003, 5'000'000, 5'000'300, false, 0},
        {"a slow answer allows for its time", 5'040, 5'000'000, 5'040'000, true, 0},
        {"started after 49.7 days: one wrap less", 3'000, (kWrapMs + 3'000) * 1000, (kWrapMs + 3'000) * 1000 + 200,
         true, -kWrapMs},
        {"started after 100 days: two wraps less", 200 * kDayMs - 2 * kWrapMs,
         200 * kDayMs * 1000, 200 * kDayMs * 1000 + 100, true, -2 * kWrapMs},
        {"started before the wrap, counting on past it", kWrapMs + 10, (kWrapMs + 10) * 1000,
         (kWrapMs + 10) * 1000 + 100, true, 0},
        {"the wall clock, not the monotonic one", 1'766'000'000'000, 5'000'000, 5'000'300, false, 0},
        {"half a wrap away: no whole wraps", 5'000 + kWrapMs / 2, 5'000'000, 5'000'300, false, 0},
    };
    for (const Case& c : cases) {
        int64_t offset = 12345;
        EXPECT_EQ(server_time::FindOffset(c.serverMs, c.beforeUs, c.afterUs, offset), c.ours) << c.what;
        if (c.ours) {
            EXPECT_EQ(offset, c.offsetMs) << c.what;
        }
    }
}

TEST(ServerTime, APictureIsAskedForAtTheMillisecondNearestItsMomentLessNowsFraction) {
    struct Case {
        int64_t nowUs, inUs, offsetMs, expectedMs;
    } cases[] = {
        // 16.667 ms from a whole millisecond: 16.667 rounds to 17, after millisecond 10'000.
        {10'000'000, 16'667, 0, 10'017},
        // From 0.3 ms into one: the server wakes 0.3 late, so it is asked 0.3 early.
        {10'000'300, 16'667, 0, 10'017},
        {10'000'900, 16'667, 0, 10'017},
        {10'000'000, 16'400, 0, 10'016},
        {10'000'000, 16'500, 0, 10'017},  // halves round up
        {10'000'000, 33'333, 0, 10'033},
        // A wrapped server is asked in its own reading.
        {(kWrapMs + 3'000) * 1000, 16'667, -kWrapMs, 3'017},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(server_time::HoldBackMs(c.nowUs, c.inUs, c.offsetMs), c.expectedMs) << c.nowUs << " + " << c.inUs;
    }
}

TEST(PixelLayout, WordsTurnIntoTheScreensOwnChannels) {
    PixelLayout rgb;
    ASSERT_TRUE(rgb.Set(0xFF0000, 0xFF00, 0xFF));
    EXPECT_TRUE(rgb.Plain());
    PixelLayout deep;  // 2:10:10:10, as a 30-bit X screen has it
    ASSERT_TRUE(deep.Set(0x3FF00000, 0xFFC00, 0x3FF));
    EXPECT_FALSE(deep.Plain());
    PixelLayout bgr;
    ASSERT_TRUE(bgr.Set(0xFF, 0xFF00, 0xFF0000));
    struct Case {
        const PixelLayout& layout;
        uint32_t in, out;
    } cases[] = {
        {rgb, 0xAA5500, 0xAA5500},
        {deep, 0x000000, 0x00000000},
        {deep, 0xFFFFFF, 0x3FFFFFFF},  // full stays full
        {deep, 0xFF0000, 0x3FF00000},
        {deep, 0x0000AA, 0x000002AA},  // the EGA blue: 0xAA's high bits repeated below it
        {deep, 0x005500, 0x00055400},  // 0x55 is 0x155 at 10 bits
        {deep, 0x2B0000, 0x0AC00000},
        {bgr, 0xAA5500, 0x0055AA},
    };
    for (const Case& c : cases) {
        uint32_t word = c.in;
        c.layout.Convert(&word, 1);
        EXPECT_EQ(word, c.out) << std::hex << c.in;
    }
}

TEST(PixelLayout, RefusesMasksThatAreNotOneRunOfBits) {
    PixelLayout layout;
    EXPECT_FALSE(layout.Set(0xF0F000, 0xFF00, 0xFF));
    EXPECT_FALSE(layout.Set(0, 0xFF00, 0xFF));
}

TEST(PixelLayout, ConvertsEveryWordOfAPart) {
    PixelLayout deep;
    ASSERT_TRUE(deep.Set(0x3FF00000, 0xFFC00, 0x3FF));
    std::vector<uint32_t> part(1000, 0xFFFFFF);
    deep.Convert(part.data(), part.size());
    for (uint32_t w : part) ASSERT_EQ(w, 0x3FFFFFFFu);
}

}  // namespace
