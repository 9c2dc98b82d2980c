// The board on the screen: where each cell lies for the board's size, the whole board drawn from
// the block images, and the slide of one block into the blank.
#pragma once

#include "game/game.h"

// Neighbouring cells are this far apart; the images overlap by their 2-pixel frames.
inline constexpr int kCellPitchX = 24;
inline constexpr int kCellPitchY = 16;

void LayOutCells(Game& game);
void DrawBoard(Game& game);
