// The steps of a set-up in their order; a failure reported by a load or a mode switch ends the
// set-up early, with the next pass of the main loop showing the options screen again.
#include "game/set_up_game.h"

#include "graphics/board_layout.h"
#include "graphics/tile_maker.h"
#include "rules/move_block.h"
#include "rules/opening_flourish.h"
#include "rules/scrambler.h"
#include "screens/options.h"
#include "screens/saved_games.h"
#include "screens/title_line.h"

namespace {

// The mouse driver's range that keeps the pointer over the board: it counts two horizontal units
// per pixel in the 320 x 200 modes, so 438 is pixel 219, the right edge of a 9 x 9 board, and 146
// its bottom edge.
constexpr int kMouseXMax = 438;
constexpr int kMouseYMax = 146;

}  // namespace

void SetUpGame(Game& game) {
    GameState& s = game.state;
    Console& c = game.console;

    // The clock is read in single precision, as the seed always was.
    c.SeedRandom(static_cast<double>(static_cast<float>(c.TimeOfDaySeconds())));
    c.ClearScreen();
    ShowOptions(game);
    ChooseOptions(game);
    if (s.loadRequested != 0) LoadGame(game, s.loadSlot);

    // Any failure reported since the options screen opened (a missing slot, a damaged file, a
    // graphics mode that could not be entered) sends the player back to it.
    if (s.fileError == 1) {
        s.loadRequested = 0;
        s.setupPending = 1;
        s.animate = 0;
        s.fileError = 0;
        return;
    }

    LayOutCells(game);
    MakeTiles(game);
    c.ClearScreen();
    if (s.loadRequested == 0) {
        OpeningFlourish(game);
        ScrambleBoard(game);
    } else {
        // The file's count may be an earlier game's (one saved before its first counted move): the
        // panel shows the loaded board's own.
        s.misplaced = CountMisplaced(game);
        DrawBoard(game);
    }
    if (s.mouseButtons != 0) c.MouseSetRange(0, 0, kMouseXMax, kMouseYMax);
    ShowTitleLine(game);
}
