// The question Esc asks during play: leave the program, start a new game, or go on playing.
#pragma once

#include "record/game.h"

void QuitPrompt(Game& game);
