// The timed wait of whole seconds, counted in ticks of the 18.2 Hz system timer, that any key-down
// ends early without taking the key from the buffer.
#include <cstdint>

#include "console/console.h"
#include "console/internal/timer_clock.h"
#include "console/host.h"

namespace {

// The timer runs at 18.2 ticks a second; a wait of n seconds is 18 ticks per second plus one per
// five seconds, and one more when the remainder is 3 or 4 seconds: 18.2 n rounded to a whole tick.
constexpr int32_t kWholeTicksPerSecond = 18;
constexpr int32_t kSecondsPerExtraTick = 5;
// From 131072 seconds on the wait's tick arithmetic runs out of range; such counts, like 0 and
// negative ones, wait for a key without a limit.
constexpr int32_t kLongestTimedWait = 131071;

}  // namespace

void Console::WaitSeconds(int32_t seconds) {
    const uint64_t keyDownsBefore = keyDowns_;
    const bool unlimited = seconds <= 0 || seconds > kLongestTimedWait;
    uint64_t ticks = 0;
    if (!unlimited) {
        const int32_t rest = seconds % kSecondsPerExtraTick;
        ticks = static_cast<uint64_t>(kWholeTicksPerSecond * seconds + seconds / kSecondsPerExtraTick +
                                      (rest == 3 || rest == 4 ? 1 : 0));
    }
    const uint64_t endTick = timer_clock::TicksAt(nowUs_) + ticks;
    while (keyDowns_ == keyDownsBefore) {
        const uint64_t now = timer_clock::TicksAt(nowUs_);
        if (!unlimited && now >= endTick) return;
        // A wait without a limit is the game idling for a key, so the host may treat it as one.
        const int64_t until = timer_clock::TickStartUs(unlimited ? now + 1 : endTick);
        host_.Sleep(*this, until, unlimited);
    }
}
