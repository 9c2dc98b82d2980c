// The blocks are painted once per game at the top left of the screen and kept as images: slot k of
// TileImages holds the picture of tile k, the blank included.
#pragma once

#include "record/game.h"

// Where a block is painted and captured, and the layers inside it.
inline constexpr int kTileLeft = 3, kTileTop = 3, kTileRight = 28, kTileBottom = 20;
inline constexpr int kBodyLeft = 5, kBodyTop = 5, kBodyRight = 26, kBodyBottom = 18;
inline constexpr int kOutlineLeft = 6, kOutlineTop = 6, kOutlineRight = 25, kOutlineBottom = 17;
inline constexpr int kTileWidthPx = kTileRight - kTileLeft + 1;   // 26
inline constexpr int kTileHeightPx = kTileBottom - kTileTop + 1;  // 18

void MakeTiles(Game& game);
