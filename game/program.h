// The program's entry: start-up, then the main loop, which never returns; the program ends by
// throwing ProgramEnded from the exit screen or an untrapped failure.
#pragma once

#include "record/game.h"

[[noreturn]] void RunProgram(Game& game);
