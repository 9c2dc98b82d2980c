// The set-up of every game: the options screen, a saved game if one was chosen, the blocks for the
// chosen size and colours, then the opening and shuffle of a new game or the loaded board.
#pragma once

#include "record/game.h"

void SetUpGame(Game& game);
