// The window's log of what the player sees and does, for the window tests and the bench. Set to 1
// in the environment, the window logs on standard error "window <wall us>" when it opens,
// "key <wall us> <emulated us>" for each key that comes, "frame <wall us> <emulated us> <screen
// version>" for each picture it shows that changes pixels (stamped with the moment it shows,
// which a display that holds pictures back reaches after the log line is written), "idle <wall us> <emulated us>" each
// time the game settles to wait for the player and "end <wall us>" when the program has ended and
// the window holds its last screen (wall us: microseconds of the system clock since 1970, so that
// a second process can line the log up with its own clock).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

inline constexpr const char* kFrameLogVariable = "QUADRIMOSAIC_FRAME_LOG";

inline bool FrameLogWanted() {
    const char* log = std::getenv(kFrameLogVariable);
    return log && std::string(log) == "1";
}

inline int64_t WallClockUs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1'000;
}

// "what <wall us> <emulated us>", with one more number when extra is not negative; the wall clock
// laterUs from now (a picture the display holds back until then).
inline void LogFrameEvent(const char* what, int64_t emulatedUs, long long extra = -1, int64_t laterUs = 0) {
    const auto wall = static_cast<long long>(WallClockUs() + laterUs);
    if (extra >= 0) {
        std::fprintf(stderr, "%s %lld %lld %lld\n", what, wall, static_cast<long long>(emulatedUs), extra);
    } else {
        std::fprintf(stderr, "%s %lld %lld\n", what, wall, static_cast<long long>(emulatedUs));
    }
}
