// The main loop of play: sets up a pending game, then turns one polled key and the mouse buttons
// into the game's commands, pass after pass.
#pragma once

#include "record/game.h"

// Never returns; the program ends inside it (the exit screen).
[[noreturn]] void MainLoop(Game& game);

// One pass of the main loop.
void MainLoopPass(Game& game);
