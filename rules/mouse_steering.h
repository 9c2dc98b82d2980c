// Mouse steering: the left button held in the blank's column or row, on either side of the blank,
// slides the neighbouring block on that side into it.
#pragma once

#include "record/game.h"

// The blank's cell as the pointer sees it; also the distance between neighbouring cells.
inline constexpr int kSteerCellWidthPx = 24;
inline constexpr int kSteerCellHeightPx = 16;

void SteerByMouse(Game& game);
