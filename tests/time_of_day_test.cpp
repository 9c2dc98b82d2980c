// The clock a test fixes (the runner's --time, the web page's time parameter): exactly
// HH:MM:SS or HH:MM:SS.hh, in range, as whole hundredths since midnight.
#include "host/time_of_day.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeOfDay, ReadsHoursMinutesSecondsAndHundredths) {
    const struct {
        const char* text;
        int32_t hundredths;
    } cases[] = {
        {"00:00:00", 0},
        {"10:00:00", 3'600'000},
        {"09:30:00.25", (9 * 3600 + 30 * 60) * 100 + 25},
        {"23:59:59.99", 24 * 3600 * 100 - 1},
    };
    for (const auto& c : cases) {
        int32_t hundredths = -1;
        EXPECT_TRUE(ParseTimeOfDay(c.text, hundredths)) << c.text;
        EXPECT_EQ(hundredths, c.hundredths) << c.text;
    }
}

TEST(TimeOfDay, RefusesAnythingElseAndLeavesTheClockAlone) {
    for (const char* text : {"", "10:00", "24:00:00", "12:60:00", "12:00:60", "1:00:00.0", "+1:00:00",
                             "10:00:00.5", "10:00:00,25", "10-00-00", "10:00:00 ", "10:00:00.2x"}) {
        int32_t hundredths = 7;
        EXPECT_FALSE(ParseTimeOfDay(text, hundredths)) << text;
        EXPECT_EQ(hundredths, 7) << text;
    }
}

}  // namespace
