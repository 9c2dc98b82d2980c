// The server's clock against ours, as plain arithmetic.
#include "host/sdl/server_time.h"

namespace server_time {

bool FindOffset(int64_t serverMs, int64_t beforeUs, int64_t afterUs, int64_t& offsetMs) {
    const int64_t difference = serverMs - beforeUs / 1000;
    // Whole wraps, rounded to the nearest: the rest is the time the question took.
    const int64_t wraps = (difference + kWrapMs / 2) >> 32;
    const int64_t rest = difference - wraps * kWrapMs;
    if (rest < -1 || rest > (afterUs - beforeUs) / 1000 + 1) return false;
    offsetMs = wraps * kWrapMs;
    return true;
}

int64_t HoldBackMs(int64_t nowUs, int64_t inUs, int64_t offsetMs) {
    return (nowUs + inUs - nowUs % 1000 + 500) / 1000 + offsetMs;
}

}  // namespace server_time
