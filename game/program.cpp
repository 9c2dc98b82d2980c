// The program's entry: start-up, then the main loop for as long as the program runs.
#include "game/program.h"

#include "game/main_loop.h"
#include "game/start_up.h"

void RunProgram(Game& game) {
    StartUp(game);
    MainLoop(game);
}
