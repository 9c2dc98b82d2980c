// Reading "HH:MM:SS[.hh]" strictly: two digits each, in range, nothing before or after.
#include "host/time_of_day.h"

#include "console/host.h"

namespace {

// Reads text[at] and text[at + 1] unchecked, so the caller must have checked the length; value is
// set only on success.
bool TwoDigits(std::string_view text, size_t at, int& value) {
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    value = (a - '0') * 10 + (b - '0');
    return true;
}

}  // namespace

bool ParseTimeOfDay(std::string_view text, int32_t& clock) {
    // The fixed positions read below rely on one of these two lengths.
    if (text.size() != 8 && text.size() != 11) return false;
    int h = 0, m = 0, s = 0, hundredths = 0;
    if (!TwoDigits(text, 0, h) || text[2] != ':' || !TwoDigits(text, 3, m) || text[5] != ':' ||
        !TwoDigits(text, 6, s))
        return false;
    if (text.size() == 11 && (text[8] != '.' || !TwoDigits(text, 9, hundredths))) return false;
    if (h > 23 || m > 59 || s > 59) return false;
    // Written only once all checks pass: "23:59:59.99" gives 8639999.
    clock = ((h * 60 + m) * 60 + s) * 100 + hundredths;
    return true;
}

int32_t FixedClockHundredths(int32_t startHundredths, int64_t nowUs) {
    constexpr int64_t kMicrosPerHundredth = 10'000;
    const int64_t hundredths = startHundredths + nowUs / kMicrosPerHundredth;
    // In C++ the remainder of a negative count is negative or zero; adding a day and taking it
    // again brings -1 to the day's last hundredth.
    return static_cast<int32_t>(((hundredths % kHundredthsPerDay) + kHundredthsPerDay) % kHundredthsPerDay);
}
