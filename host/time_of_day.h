// The time of day a test or a bug report fixes the clock to, written as the script runner's
// --time and the web page's time parameter take it.
#pragma once

#include <cstdint>
#include <string_view>

// "HH:MM:SS" or "HH:MM:SS.hh" as whole hundredths of a second since midnight; false when it is
// not a time of day.
bool ParseTimeOfDay(std::string_view text, int32_t& hundredths);
