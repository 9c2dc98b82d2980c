// The opening of every new game: the banner, the solved board and eight moves shown but not counted.
#pragma once

#include "record/game.h"

void OpeningFlourish(Game& game);
