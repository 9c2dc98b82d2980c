// The X server's clock as the window reads it: the SYNC extension's SERVERTIME counter counts the
// server's milliseconds of the monotonic clock ours reads too, from a 32-bit start. No X here, so
// the tests can run the arithmetic on a fake clock, the 49.7 days of a 32-bit wrap included.
#pragma once

#include <cstdint>

namespace server_time {

inline constexpr int64_t kWrapMs = int64_t{1} << 32;

// What the server's counter reads more than our clock's milliseconds, when it is our clock:
// serverMs read between our moments beforeUs and afterUs. The counter starts at the server's clock
// cut to 32 bits and counts on past them, so a server started after its clock's 32 bits wrapped
// reads less than ours by whole wraps; any other difference means another clock, and false.
bool FindOffset(int64_t serverMs, int64_t beforeUs, int64_t afterUs, int64_t& offsetMs);

// The counter's value to wait for so that the server shows a picture inUs after our moment nowUs.
// The server wakes once its clock has passed the millisecond asked for by as much of one as it had
// when it went to sleep, about now's: so the millisecond nearest the moment, less that.
int64_t HoldBackMs(int64_t nowUs, int64_t inUs, int64_t offsetMs);

}  // namespace server_time
