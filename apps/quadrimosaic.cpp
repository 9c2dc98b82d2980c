// quadrimosaic: the game in a window on the desktop. Its command line asks only for the usage or
// the version. Started from the desktop entry (which sets QUADRIMOSAIC_DESKTOP=1) it plays in the
// player's data directory, so saved games land where Linux keeps such things; from a terminal it
// plays in the current one. When it ends it keeps the exit box in the window until a key or a
// click, and leaves it in the terminal too, above the prompt, as a PC program leaves its last
// text screen.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/screen_picture.h"
#include "screens/exit_screen.h"
#include "record/game.h"
#include "game/program.h"
#include "host/sdl/sdl_host.h"

namespace {

constexpr const char* kProgram = "quadrimosaic";
constexpr const char* kDesktopVariable = "QUADRIMOSAIC_DESKTOP";
constexpr int kNoDisplayStatus = 1;
constexpr int kBadArgumentStatus = 2;

constexpr const char* kUsage = R"(Usage: quadrimosaic [--help | --version]
Quadrimosaic, the sliding-block puzzle, in a window.

Options screen: 1 2 3 4 change the display mode, the blocks, the board size and the mix-up;
  Enter plays; A B C load the game saved in that slot; Esc leaves.
Play: the arrow keys slide the block beside the blank into it, as does the left mouse button
  held in the blank's row or column; A B C save; M and O turn the mouse on and off; Z gives the
  single-colour blocks their next colour; Esc asks whether to quit (Esc) or play anew (N).
Alt+Enter: fullscreen and back. Any key skips the opening's waits.

Saved games: 'vemka$A.dat', 'vemka$B.dat' and 'vemka$C.dat' in the current directory; started
from the desktop entry, in ${XDG_DATA_HOME:-~/.local/share}/quadrimosaic.
)";

// ${XDG_DATA_HOME:-$HOME/.local/share}/quadrimosaic, made when missing; false with a reason.
bool EnterDataDirectory(std::string& error) {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg == '/') {
        base = xdg;
    } else if (home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        error = "neither XDG_DATA_HOME nor HOME is set";
        return false;
    }
    const std::string directory = base + "/quadrimosaic";
    // Each level in turn, as mkdir -p does.
    for (size_t slash = 1; slash != std::string::npos;) {
        slash = directory.find('/', slash + 1);
        const std::string part = directory.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = part + ": " + std::strerror(errno);
            return false;
        }
    }
    if (chdir(directory.c_str()) != 0) {
        error = directory + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // --help or --version alone; anything else is refused, the first word that does not fit named.
    if (argc > 1) {
        const std::string first = argv[1];
        const bool known = first == "--help" || first == "-h" || first == "--version";
        if (known && argc == 2) {
            if (first == "--version") std::printf("%s %s\n", kProgram, QM_VERSION);
            else std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "%s: unknown argument '%s' (%s --help shows the usage)\n", kProgram,
                     known ? argv[2] : argv[1], kProgram);
        return kBadArgumentStatus;
    }

    const char* desktop = std::getenv(kDesktopVariable);
    if (desktop && std::string(desktop) == "1") {
        std::string error;
        // Without it the game still plays, with its saved games in the directory it was given.
        if (!EnterDataDirectory(error)) std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    }

    std::string error;
    std::unique_ptr<SdlHost> host = SdlHost::Open(error);
    if (!host) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return kNoDisplayStatus;
    }

    Console console(*host, Console::Settings{Adapter::Ega, 2});
    Game game(console);
    int status = 0;
    try {
        try {
            RunProgram(game);
        } catch (const CloseRequested&) {
            // Closing the window, or Ctrl+C, leaves as Esc on the options screen does.
            ExitScreen(game);
        }
    } catch (const ProgramEnded& ended) {
        status = ended.status;
    }
    const std::string text = FinalScreenText(console.GetScreen());
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    // Started from the desktop there is no terminal: the window is where the player reads the
    // exit box. The fatal report has had its key already.
    if (status == 0) host->HoldLastScreen(console);
    host->Close();
    return status;
}
