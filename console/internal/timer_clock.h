// The 18.2 Hz system timer read from the emulated clock: the PIT's 1 193 182 Hz input divided by
// 65536. Exact integer arithmetic, so that waits end on the same microsecond in every run.
#pragma once

#include <cstdint>

namespace timer_clock {

inline constexpr uint64_t kClockHz = 1'193'182;
inline constexpr uint64_t kDivisorTimesMicros = 65'536ull * 1'000'000ull;

// Ticks since start at emulated moment us; split so the product stays inside 64 bits.
inline constexpr uint64_t TicksAt(int64_t us) {
    const uint64_t u = us < 0 ? 0 : static_cast<uint64_t>(us);
    return u / kDivisorTimesMicros * kClockHz + u % kDivisorTimesMicros * kClockHz / kDivisorTimesMicros;
}

// The first emulated moment at which the timer shows tick.
inline constexpr int64_t TickStartUs(uint64_t tick) {
    return static_cast<int64_t>(tick / kClockHz * kDivisorTimesMicros +
                                (tick % kClockHz * kDivisorTimesMicros + kClockHz - 1) / kClockHz);
}

static_assert(TicksAt(54'925) == 0 && TicksAt(54'926) == 1, "one tick lasts 54.9254 ms");
static_assert(TicksAt(TickStartUs(18)) == 18 && TicksAt(TickStartUs(18) - 1) == 17);

}  // namespace timer_clock
