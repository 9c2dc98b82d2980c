// The probe arms a handler that records a missing 16-colour mode, then tries it; without it, the
// 4-colour mode is tried the same way, and a machine with neither is told so and left.
#include "game/start_up.h"

#include "screens/saved_games.h"

namespace {

// The game cannot be played at all without a 320 x 200 graphics mode; this is the one thing it
// says before giving up, and it gives up with a status that tells a calling script so.
constexpr const char* kNeedsGraphics = "program requires CGA/EGA";
constexpr int kNoGraphicsStatus = 1;

// Armed while the 4-colour mode is tried, only once the 16-colour mode has failed.
void FourColourProbeHandler(Game& game, bool& missing) {
    missing = true;
    game.console.ResumeNext();
}

}  // namespace

void VideoProbeHandler(Game& game) {
    game.state.egaAvailable = 0;
    game.state.screenMode = kFourColourMode;
    game.console.ResumeNext();
}

void StartUp(Game& game) {
    GameState& s = game.state;
    Console& c = game.console;

    s.mouseButtons = static_cast<int16_t>(c.MouseReset());
    if (s.mouseButtons != 0) s.mouseOn = 1;

    s.colorScheme = kSolidScheme;
    s.mixLevel = 6;
    s.boardSize = 6;
    s.screenMode = kSixteenColourMode;
    s.egaAvailable = 1;
    s.animate = 0;
    s.setupPending = 1;
    s.fillAttribute = 8;
    s.loadRequested = 0;
    s.fileError = 0;
    s.loadSlot.clear();

    c.ArmErrorTrap([&game] { VideoProbeHandler(game); });
    c.SetScreenMode(kSixteenColourMode);

    // Without the 16-colour mode the 4-colour one must exist, or the options screen could never be
    // left: every Enter would fail to enter the mode and come back. Ask now, while we can still say
    // why, instead of letting the player loop on the options screen.
    if (s.egaAvailable == 0) {
        bool fourColourMissing = false;
        c.ArmErrorTrap([&game, &fourColourMissing] { FourColourProbeHandler(game, fourColourMissing); });
        c.SetScreenMode(kFourColourMode);
        if (fourColourMissing) {
            c.ArmErrorTrap([&game] { FileErrorHandler(game); });
            c.ClearScreen();
            c.MoveCursor(1, 1);
            c.PrintText(kNeedsGraphics, true);
            throw ProgramEnded{kNoGraphicsStatus};
        }
    }

    c.ArmErrorTrap([&game] { FileErrorHandler(game); });
    c.FlushKeys();
}
