// quadrimosaic: the game in a window on the desktop. Its command line asks only for the usage or
// the version, or says it was started from the desktop entry (--desktop): then it plays in the
// player's data directory, so saved games land where Linux keeps such things; from a terminal it
// plays in the current one. When it ends it keeps the exit box in the window until a key or a
// click, and leaves it in the terminal too, above the prompt, as a PC program leaves its last
// text screen.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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
constexpr int kNoDisplayStatus = 1;
constexpr int kBadArgumentStatus = 2;

constexpr const char* kUsage = R"(Usage: quadrimosaic [--help | --version | --desktop]
Quadrimosaic, the sliding-block puzzle, in a window.

Options screen: 1 2 3 4 change the display mode, the blocks, the board size and the mix-up;
  Enter plays; A B C load the game saved in that slot; Esc leaves.
Play: the arrow keys slide the block beside the blank into it, as does the left mouse button
  held in the blank's row or column; A B C save; M and O turn the mouse on and off; Z gives the
  single-colour blocks their next colour; Esc asks whether to quit (Esc) or play anew (N).
Alt+Enter: fullscreen and back. Any key skips the opening's waits.

Saved games: 'vemka$A.dat', 'vemka$B.dat' and 'vemka$C.dat' in the current directory; with
--desktop (the desktop entry's), in ${XDG_DATA_HOME:-~/.local/share}/quadrimosaic.
)";

// A folder's path without the slashes that may end it ("/home/me/" names /home/me).
std::string WithoutEndSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// ${XDG_DATA_HOME:-$HOME/.local/share}/quadrimosaic, made when missing; false with a reason. The
// folders the game makes are the player's alone (0700, as the desktop's rules for data folders
// ask): the saved games say what the player has been doing. The home folder itself, or one above
// it, is never made: a home that is not there is a mistake for the player to see, not to paper over.
bool EnterDataDirectory(std::string& error) {
    std::string base, home;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* homeVariable = std::getenv("HOME");
    if (homeVariable && *homeVariable) home = WithoutEndSlashes(homeVariable);
    if (xdg && *xdg == '/') {
        base = WithoutEndSlashes(xdg);
    } else if (!home.empty()) {
        base = home + "/.local/share";
    } else {
        error = "neither XDG_DATA_HOME nor HOME is set";
        return false;
    }
    const std::string directory = (base == "/" ? "" : base) + "/quadrimosaic";
    // Each level in turn, as mkdir -p does.
    for (size_t slash = 1; slash != std::string::npos;) {
        slash = directory.find('/', slash + 1);
        const std::string part = directory.substr(0, slash);
        const bool homeOrAbove = !home.empty() && (home == part || home.rfind(part + "/", 0) == 0);
        struct stat info {};
        if (homeOrAbove && stat(part.c_str(), &info) != 0) {
            error = part + ": " + std::strerror(errno);
            return false;
        }
        if (!homeOrAbove && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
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

// The terminal that started the game has closed (make play's, say): the player has gone as surely
// as when the window is closed, so the game leaves the same way, after a save in progress and
// through the exit box. SIGTERM is the signal the window's library turns into a close.
extern "C" void HangUp(int) {
    std::raise(SIGTERM);
}

void LeaveOnHangUp() {
    struct sigaction now {};
    // Started with nohup, the player asked for hang-ups to be ignored.
    if (sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;
    struct sigaction hangUp {};
    hangUp.sa_handler = HangUp;
    hangUp.sa_flags = SA_RESTART;
    sigemptyset(&hangUp.sa_mask);
    sigaction(SIGHUP, &hangUp, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // --help, --version or --desktop alone; anything else is refused, the first word that does not
    // fit named.
    bool fromDesktop = false;
    if (argc > 1) {
        const std::string first = argv[1];
        const bool known = first == "--help" || first == "-h" || first == "--version" || first == "--desktop";
        if (known && argc == 2 && first == "--desktop") {
            fromDesktop = true;
        } else if (known && argc == 2) {
            if (first == "--version") std::printf("%s %s\n", kProgram, QM_VERSION);
            else std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "%s: unknown argument '%s' (%s --help shows the usage)\n", kProgram,
                         known ? argv[2] : argv[1], kProgram);
            return kBadArgumentStatus;
        }
    }

    LeaveOnHangUp();
    // The exit box goes to standard output as well as to the window; a reader of that output
    // that has gone (quadrimosaic | head) must not end the game before the player has seen it.
    std::signal(SIGPIPE, SIG_IGN);

    if (fromDesktop) {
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
