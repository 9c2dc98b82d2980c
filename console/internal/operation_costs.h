// What each console operation costs in emulated time. On its PC the game ran as fast as the
// machine allowed; these costs give the game the pace of that machine: a block slides in a fifth of a
// second, a 9 x 9 board is drawn in about a second, a full shuffle counts down visibly.
// One table, priced by kind of operation, never by caller.
#pragma once

#include <cstdint>

#include "console/host.h"

namespace cost {

inline constexpr int64_t kCharacterUs = 20;          // one character cell written
inline constexpr int64_t kLineEndUs = 10;
inline constexpr int64_t kCursorMoveUs = 5;
inline constexpr int64_t kScrollUs = 2'000;
inline constexpr int64_t kClearScreenUs = 15'000;
inline constexpr int64_t kModeSwitchUs = 30'000;
inline constexpr int64_t kBoxPerPixelNs = 8'000;     // a filled box, by its area
inline constexpr int64_t kBoxOutlinePerPixelNs = 8'000;
inline constexpr int64_t kFillPerPixelNs = 12'000;   // both fills, by the area painted
inline constexpr int64_t kCaptureUs = 4'000;
inline constexpr int64_t kPlaceImageUs = Host::kFrameUs;  // each placement of a slide on a frame of its own
inline constexpr int64_t kPaletteUs = 7'500;         // 200 of them make the celebration's flashing
inline constexpr int64_t kKeyPollUs = 50;
inline constexpr int64_t kMouseCallUs = 30;
inline constexpr int64_t kRandomUs = 5;
inline constexpr int64_t kFileOperationUs = 2'000;

}  // namespace cost
