// The board on the screen: where each cell lies for the board's size, and the whole board drawn
// from the block images.
#pragma once

#include "record/game.h"

void LayOutCells(Game& game);
void DrawBoard(Game& game);
