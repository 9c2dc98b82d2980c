// The time of day a test or a bug report fixes the clock to, written as the script runner's
// --time and the web page's time parameter take it, and that clock as it runs on.
#pragma once

#include <cstdint>
#include <string_view>

// "HH:MM:SS" or "HH:MM:SS.hh" as whole hundredths of a second since midnight; false when it is
// not a time of day.
bool ParseTimeOfDay(std::string_view text, int32_t& hundredths);

// A fixed clock running on in emulated time: the time of day, in hundredths, nowUs after a start at
// startHundredths, wrapping at midnight.
int32_t FixedClockHundredths(int32_t startHundredths, int64_t nowUs);
