// The shuffle of every new game: legal moves only, from the solved board, so every board can be
// solved.
#pragma once

#include "record/game.h"

void ScrambleBoard(Game& game);
