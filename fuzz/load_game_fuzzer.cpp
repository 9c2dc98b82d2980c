// The saved-game reader against any bytes at all: each input becomes slot A's file and the real
// LoadGame runs on a game in the middle of play. Whatever the file holds, the load either gives a
// game the game can play, its board one the moves can reach (and it is played a little, to prove
// it), or changes nothing, the player having seen one message; anything else aborts, for
// libFuzzer to keep the input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/screen_picture.h"
#include "record/game.h"
#include "graphics/board_layout.h"
#include "host/headless/headless_host.h"
#include "rules/move_block.h"
#include "screens/saved_games.h"
#include "screens/title_line.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kSecondUs = 1'000'000;
constexpr int kErrorWaitSeconds = 5;   // the error message's wait
constexpr int kLoadedWaitSeconds = 1;  // the wait after a load that worked

// A wait of n seconds counts whole ticks of the 18.2 Hz timer from a tick already under way, so it
// ends up to a tick early; the rest of a load adds milliseconds. A second message would add seconds.
bool WaitedAbout(int64_t tookUs, int seconds) {
    return tookUs >= seconds * kSecondUs - kSecondUs / 10 && tookUs < seconds * kSecondUs + kSecondUs * 9 / 10;
}
constexpr int kLargestTile = 81;

[[noreturn]] void Violation(const char* what) {
    std::fprintf(stderr, "load_game_fuzzer: %s\n", what);
    std::abort();
}

void Expect(bool holds, const char* what) {
    if (!holds) Violation(what);
}

struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/qm-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) Violation("no scratch directory");
        path = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

const fs::path& ScratchDirectory() {
    static const Scratch scratch;
    return scratch.path;
}

// A 4 x 4 game seventeen moves in, after a 6 x 6 game of the same run (its tiles are left outside
// the 4 x 4 area), with every field set to a value of its own so that a stray write shows.
void SetUpPlayedGame(Game& game) {
    GameState& s = game.state;
    s.screenMode = 7;
    s.colorScheme = 2;
    s.boardSize = 4;
    s.mixLevel = 3;
    s.egaAvailable = 1;
    s.mouseButtons = 2;
    s.fillAttribute = 8;
    s.blankCol = 2;
    s.blankRow = 3;
    s.moves = 17;
    s.misplaced = 9;
    s.setupPending = 0;
    s.animate = 1;
    s.loadRequested = 0;
    s.fileError = 0;
    s.mouseOn = 1;
    s.loadSlot = "C";
    s.prevBlankCol = 2;
    s.prevBlankRow = 4;
    s.slideStep = 5;
    s.tileColorRange = 13;
    s.paletteCycle = 6;
    s.mouseLeft = 0;
    s.mouseRight = -1;
    const int16_t rows[4][4] = {{5, 1, 2, 4}, {9, 6, 3, 8}, {13, 16, 7, 12}, {14, 10, 11, 15}};
    for (int column = 0; column <= 9; ++column) {
        for (int row = 0; row <= 9; ++row) {
            const bool onBoard = column >= 1 && column <= 4 && row >= 1 && row <= 4;
            game.Board[column][row] =
                onBoard ? rows[row - 1][column - 1] : static_cast<int16_t>((column * 7 + row) % 37);
        }
    }
    game.console.SetScreenMode(7);
}

// A state with the seven values a saved game holds taken from loaded, every other field as it was.
GameState WithSavedValues(GameState state, const GameState& loaded) {
    state.colorScheme = loaded.colorScheme;
    state.mixLevel = loaded.mixLevel;
    state.boardSize = loaded.boardSize;
    state.blankCol = loaded.blankCol;
    state.blankRow = loaded.blankRow;
    state.moves = loaded.moves;
    state.misplaced = loaded.misplaced;
    return state;
}

// The parity of the blank's walk from home and of the arrangement agree on every board the moves
// can reach; the arrangement's parity is counted here by its cycles.
bool ReachableFromSolved(const Game& game) {
    const int n = game.state.boardSize;
    std::vector<int> at;  // tile - 1 in each cell, reading order
    std::vector<bool> present(static_cast<size_t>(n * n), false);
    int blankWalk = 0;
    for (int row = 1; row <= n; ++row) {
        for (int column = 1; column <= n; ++column) {
            const int tile = game.Board[column][row];
            if (tile < 1 || tile > n * n || present[static_cast<size_t>(tile - 1)]) return false;
            present[static_cast<size_t>(tile - 1)] = true;
            if (tile == n * n) blankWalk = (n - column) + (n - row);
            at.push_back(tile - 1);
        }
    }
    std::vector<bool> visited(at.size(), false);
    int swaps = 0;
    for (size_t start = 0; start < at.size(); ++start) {
        for (size_t cell = start; !visited[cell]; cell = static_cast<size_t>(at[cell])) {
            visited[cell] = true;
            if (cell != start) ++swaps;
        }
    }
    return swaps % 2 == blankWalk % 2;
}

void ExpectPlayable(const Game& game) {
    const GameState& s = game.state;
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    const int n = s.boardSize;
    Expect(within(n, 2, 9), "boardSize out of range");
    Expect(within(s.colorScheme, 0, 3), "colorScheme out of range");
    Expect(within(s.mixLevel, 1, 10), "mixLevel out of range");
    Expect(within(s.blankCol, 1, n) && within(s.blankRow, 1, n), "blank off the board");
    Expect(s.moves >= 0, "negative moves");
    Expect(within(s.misplaced, 0, kLargestTile), "misplaced out of range");
    for (int column = 1; column <= 9; ++column) {
        for (int row = 1; row <= 9; ++row) {
            const int tile = game.Board[column][row];
            const bool onBoard = column <= n && row <= n;
            Expect(onBoard ? within(tile, 1, n * n) : within(tile, 0, kLargestTile), "cell out of range");
        }
    }
    Expect(ReachableFromSolved(game), "a board of 1..N x N the moves cannot reach from the solved one");
}

// What the next steps of the set-up and of play do with a loaded board: under the sanitizers a
// value that reaches outside a table shows here.
void PlayALittle(Game& game) {
    LayOutCells(game);
    DrawBoard(game);
    game.state.animate = 0;
    for (const char letter : {kUpLetter, kLeftLetter, kDownLetter, kRightLetter, kUpLetter}) {
        MoveBlock(game, std::string(1, '\0') + letter);
    }
}

void LoadOneFile(const uint8_t* data, size_t size) {
    const fs::path& directory = ScratchDirectory();
    {
        std::ofstream file(directory / SavedGameFileName("A"), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file) Violation("cannot write the slot's file");
    }

    HeadlessHost::Options options;
    options.directory = directory.string();
    HeadlessHost host(options);
    Console console(host, Console::Settings{});
    Game game(console);
    console.ArmErrorTrap([&game] { FileErrorHandler(game); });
    SetUpPlayedGame(game);
    const GameState before = game.state;
    const auto boardBefore = game.Board;
    const int64_t startUs = console.NowUs();

    try {
        LoadGame(game, "A");
    } catch (const ProgramEnded&) {
        Violation("a saved game ended the program");
    }

    const int64_t tookUs = console.NowUs() - startUs;
    Expect(!console.FileOpen(), "the slot's file was left open");
    Expect(!console.HandlerRunning(), "the error handler did not resume");
    Expect(ScreenText(console.GetScreen())[kMessageRow - 1].substr(0, 37) == kTitleLine,
           "row 23 does not show the title line");
    for (int i = 0; i <= 9; ++i) {
        Expect(game.Board[0][i] == boardBefore[0][i] && game.Board[i][0] == boardBefore[i][0],
               "a cell outside the file changed");
    }

    if (game.state.fileError == 0) {
        Expect(WaitedAbout(tookUs, kLoadedWaitSeconds), "a load that worked did not wait its one second");
        Expect(game.state == WithSavedValues(before, game.state), "a load changed a field no file holds");
        ExpectPlayable(game);
        PlayALittle(game);
    } else {
        Expect(game.state.fileError == 1, "fileError is neither 0 nor 1");
        Expect(WaitedAbout(tookUs, kErrorWaitSeconds), "the error message did not come exactly once");
        GameState failed = game.state;
        failed.fileError = before.fileError;
        Expect(failed == before, "a failed load changed GameState");
        Expect(game.Board == boardBefore, "a failed load changed the board");
    }

    // The file error handler is still the armed one: the next failure is reported, not fatal.
    game.state.fileError = 0;
    try {
        console.OpenFile(SavedGameFileName("C"));
    } catch (const ProgramEnded&) {
        Violation("the file error handler was no longer armed after the load");
    }
    Expect(game.state.fileError == 1, "the next failure was not reported");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadOneFile(data, size);
    return 0;
}
