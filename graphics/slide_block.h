// The slide of one move: the moving block's image placed two pixels further each time, from its
// own cell to the old blank's cell.
#pragma once

#include "record/game.h"

// slideAxis: 0 vertical, 1 horizontal, 2 nothing moves.
void SlideBlock(Game& game, int slideAxis);
