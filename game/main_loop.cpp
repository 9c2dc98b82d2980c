// One pass is one polled key: Esc and the two-character keys act first, then the key is upper-cased
// for the letter commands; the mouse is read on every pass while steering is on.
#include "game/main_loop.h"

#include "game/quit_prompt.h"
#include "game/set_up_game.h"
#include "record/key_strings.h"
#include "graphics/palette_cycle.h"
#include "rules/mouse_steering.h"
#include "rules/move_block.h"
#include "screens/panel.h"
#include "screens/saved_games.h"

namespace {

bool UsableMouse(const GameState& s) { return s.mouseButtons > 0 && s.mouseOn != 0; }

}  // namespace

void MainLoopPass(Game& game) {
    GameState& s = game.state;
    Console& c = game.console;

    if (s.setupPending == 1) SetUpGame(game);
    if (UsableMouse(s)) c.MouseShow();

    std::string key = c.PollKey();
    if (key == kEscKey) QuitPrompt(game);
    if (key.size() > 1) MoveBlock(game, key);
    key = Console::UpperCase(key);

    if (key == "O") {
        s.mouseOn = 0;
        c.MouseHide();
        c.MoveCursor(kMouseRow, kPanelColumn);
        c.PrintText(kMouseLabelBlank, true);
    }
    if (key == "M" && s.mouseButtons > 0) {
        s.mouseOn = 1;
        c.MouseShow();
        c.MoveCursor(kMouseRow, kPanelColumn);
        c.PrintText(kMouseLabel, true);
    }
    if (UsableMouse(s)) {
        c.MouseShow();
        c.MouseButtons(s.mouseLeft, s.mouseRight);
        if (s.mouseLeft != 0) SteerByMouse(game);
    }
    if (key == "Z" && s.screenMode == kSixteenColourMode) {
        CyclePalette(game);
        // A held "Z" repeats; the repeats must not run the cycle on by themselves.
        c.FlushKeys();
    }
    // Only a game in play is saved. A pass whose set-up failed (a slot that could not be loaded)
    // still reads the key that ended the error message's wait; saving then would write a game that
    // is not there over the one kept in that slot.
    if ((key == "A" || key == "B" || key == "C") && s.setupPending == 0) SaveGame(game, key);
}

void MainLoop(Game& game) {
    for (;;) MainLoopPass(game);
}
