// The question stands on the message row until a key answers it: Esc leaves, N clears the screen
// for a new game, any other key puts the title line back and play goes on.
#include "game/quit_prompt.h"

#include "screens/exit_screen.h"
#include "record/key_strings.h"
#include "screens/title_line.h"

namespace {

// 38 characters, so it covers the whole title line; the 38th column it leaves behind is a blank.
constexpr const char* kQuitQuestion = "Hit Esc. to exit or (N)ew             ";

}  // namespace

void QuitPrompt(Game& game) {
    GameState& s = game.state;
    Console& c = game.console;

    // Keys typed ahead, while a block was still sliding, must not answer a question not yet asked.
    c.FlushKeys();
    c.MoveCursor(kMessageRow, 1);
    c.PrintText(kQuitQuestion, true);

    for (;;) {
        const std::string k = c.PollKey();
        if (k == kEscKey) ExitScreen(game);
        if (k == "n" || k == "N") {
            c.ClearScreen();
            s.animate = 0;
            s.setupPending = 1;
            s.moves = 0;
            return;
        }
        if (k.empty()) continue;
        ShowTitleLine(game);
        return;
    }
}
