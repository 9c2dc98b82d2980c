// The three saved-game slots A, B and C, each a small text file in the current directory, and the
// handler that reports every failure after start-up.
//
// A load takes the whole file or nothing: all 88 numbers are read into a scratch copy and checked
// before any of them reaches the game, since a damaged or hand-made file could otherwise take the
// next game outside its tables. A save never destroys the game already in the slot: the file
// services write the new one whole beside it, and only then does it take the slot's name.
#include "screens/saved_games.h"

#include <functional>
#include <vector>

#include "console/errors.h"
#include "screens/title_line.h"

namespace {

constexpr int kErrorWaitSeconds = 5;
constexpr int kSavedWaitSeconds = 1;
constexpr const char* kProblemMessage = "Problem opening file.        ";

constexpr const char* kFilePrefix = "vemka$";
constexpr const char* kSavedSuffix = ".dat";

// Field lines, counted from 0.
enum Field { kColorScheme, kMixLevel, kBoardSize, kBlankCol, kBlankRow, kMoves, kMisplaced };

int CellIndex(int column, int row) { return kSavedFields + kLargestBoard * (column - 1) + (row - 1); }

void Message(Console& c, const std::string& first, const std::string& slot, const std::string& rest) {
    c.MoveCursor(kMessageRow, 1);
    c.PrintText(first, false);
    c.PrintText(slot, false);
    c.PrintText(rest, true);
}

// The first failure of a save or load is the one the player is told about; further failures of
// the same call (a close or removal after a failed write) only keep fileError set, so the message
// and its wait come once.
class QuietAfterFirstFailure {
public:
    explicit QuietAfterFirstFailure(Game& game) : game_(game) {}
    ~QuietAfterFirstFailure() { game_.console.ArmErrorTrap([&g = game_] { FileErrorHandler(g); }); }
    QuietAfterFirstFailure(const QuietAfterFirstFailure&) = delete;
    QuietAfterFirstFailure& operator=(const QuietAfterFirstFailure&) = delete;

    void Quieten() {
        game_.console.ArmErrorTrap([&g = game_] {
            g.state.fileError = 1;
            g.console.ResumeNext();
        });
    }

private:
    Game& game_;
};

// Whether the N x N cells hold each of 1..N x N once, in an arrangement the moves can reach from
// the solved board: every move swaps the blank with a neighbour, which flips both the parity of
// the arrangement and that of the blank's distance from its home, so the two always agree.
bool ReachableBoard(const SavedNumbers& numbers, int n) {
    std::vector<int> tiles;  // in reading order
    std::vector<bool> present(static_cast<size_t>(n * n) + 1, false);
    int blankDistance = 0;
    for (int row = 1; row <= n; ++row) {
        for (int column = 1; column <= n; ++column) {
            const int tile = numbers[CellIndex(column, row)];
            if (tile < 1 || tile > n * n || present[tile]) return false;
            present[tile] = true;
            if (tile == n * n) blankDistance = (n - column) + (n - row);
            tiles.push_back(tile);
        }
    }
    // N x N tiles in range and none twice: each of 1..N x N once. Its parity is that of its
    // inversions (81 cells at most make 3,240 pairs).
    int inversions = 0;
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j) inversions += tiles[i] > tiles[j] ? 1 : 0;
    return inversions % 2 == blankDistance % 2;
}

}  // namespace

std::string SavedGameFileName(const std::string& slot) { return kFilePrefix + slot + kSavedSuffix; }

SavedNumbers SavedNumbersOf(const Game& game) {
    const GameState& s = game.state;
    SavedNumbers numbers{};
    numbers[kColorScheme] = s.colorScheme;
    numbers[kMixLevel] = s.mixLevel;
    numbers[kBoardSize] = s.boardSize;
    numbers[kBlankCol] = s.blankCol;
    numbers[kBlankRow] = s.blankRow;
    numbers[kMoves] = s.moves;
    numbers[kMisplaced] = s.misplaced;
    for (int column = 1; column <= kLargestBoard; ++column)
        for (int row = 1; row <= kLargestBoard; ++row) numbers[CellIndex(column, row)] = game.Board[column][row];
    return numbers;
}

// What the game can play: the board one the game could have written. (A line with no number never
// gets here: reading it already failed.) The blank is found again on the board when it is drawn,
// but its position must still lie on the board. `misplaced` may be anything a game of this run can
// leave (up to 81): a game saved before its first counted move keeps the count of the game before
// it, and a load counts it again from the board.
bool UsableSavedGame(const SavedNumbers& numbers) {
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    const int n = numbers[kBoardSize];
    if (!within(n, kSmallestBoard, kLargestBoard)) return false;
    if (!within(numbers[kColorScheme], kSolidScheme, kMysteryScheme) ||
        !within(numbers[kMixLevel], kLowestLevel, kHighestLevel))
        return false;
    if (!within(numbers[kBlankCol], 1, n) || !within(numbers[kBlankRow], 1, n)) return false;
    if (numbers[kMoves] < 0 || !within(numbers[kMisplaced], 0, kSavedCells)) return false;
    for (int column = 1; column <= kLargestBoard; ++column) {
        for (int row = 1; row <= kLargestBoard; ++row) {
            const bool onBoard = column <= n && row <= n;
            if (!onBoard && !within(numbers[CellIndex(column, row)], 0, kSavedCells)) return false;
        }
    }
    return ReachableBoard(numbers, n);
}

void SaveGame(Game& game, const std::string& slot) {
    GameState& s = game.state;
    Console& c = game.console;

    Message(c, "Saving game {", slot, "}                     ");

    QuietAfterFirstFailure trap(game);
    c.CreateFile(SavedGameFileName(slot));
    if (s.fileError == 0) {
        for (int16_t number : SavedNumbersOf(game)) {
            c.WriteLine(Console::NumberText(number));
            if (s.fileError != 0) break;
        }
        if (s.fileError != 0) trap.Quieten();
        c.CloseFile();
    }
    if (s.fileError != 0) {
        s.fileError = 0;
        return;
    }

    c.WaitSeconds(kSavedWaitSeconds);
    Message(c, "Game {", slot, "} saved!                    ");
    c.WaitSeconds(kSavedWaitSeconds);
    ShowTitleLine(game);
}

void LoadGame(Game& game, const std::string& slot) {
    GameState& s = game.state;
    Console& c = game.console;

    Message(c, "Loading game {", slot, "}                   ");
    c.OpenFile(SavedGameFileName(slot));
    if (s.fileError != 0) return;

    QuietAfterFirstFailure trap(game);
    SavedNumbers numbers{};
    for (int16_t& number : numbers) {
        number = c.ReadNumber();
        if (s.fileError != 0) break;
    }
    if (s.fileError != 0) trap.Quieten();
    c.CloseFile();
    if (s.fileError != 0) return;

    // A readable file with a value the game cannot use is reported like any other failure, through
    // the same handler, so the player sees the same message and wait.
    if (!UsableSavedGame(numbers)) {
        c.Raise(kIllegalFunctionCall, "LoadGame");
        return;
    }

    s.colorScheme = numbers[kColorScheme];
    s.mixLevel = numbers[kMixLevel];
    s.boardSize = numbers[kBoardSize];
    s.blankCol = numbers[kBlankCol];
    s.blankRow = numbers[kBlankRow];
    s.moves = numbers[kMoves];
    s.misplaced = numbers[kMisplaced];
    for (int column = 1; column <= kLargestBoard; ++column)
        for (int row = 1; row <= kLargestBoard; ++row) game.Board[column][row] = numbers[CellIndex(column, row)];

    c.WaitSeconds(kSavedWaitSeconds);
    ShowTitleLine(game);
}

void FileErrorHandler(Game& game) {
    Console& c = game.console;
    c.MoveCursor(kMessageRow, 1);
    c.PrintText(kProblemMessage, true);
    // A key ends the wait early and stays for whoever polls next.
    c.WaitSeconds(kErrorWaitSeconds);
    ShowTitleLine(game);
    game.state.fileError = 1;
    c.ResumeNext();
}
