// The slide of one move: the moving block's image placed two pixels further each time, from its
// own cell to the old blank's cell.
#pragma once

#include "record/game.h"

// Which way the moving block travels, as MoveBlock tells it.
enum class SlideAxis { Vertical = 0, Horizontal = 1, None = 2 };

void SlideBlock(Game& game, SlideAxis slideAxis);
