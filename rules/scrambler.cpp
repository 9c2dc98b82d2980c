// The shuffle of every new game: from the solved board, four fixed runs round the right-hand part
// of the board, then a silent random walk whose length grows with the size and the mix-up level,
// with a countdown at the bottom of the screen. Only legal moves, so every board can be solved.
#include "rules/scrambler.h"

#include <algorithm>
#include <string>

#include "graphics/board_layout.h"
#include "rules/move_block.h"

namespace {

struct FixedRun {
    char letter;
    int times;
};

// Up the right edge, left along the top, down, and right along the bottom back home.
constexpr FixedRun kFixedRuns[] = {
    {kDownLetter, 8}, {kRightLetter, 5}, {kUpLetter, 8}, {kLeftLetter, 5}};

// The random direction numbers 1..4, in the walk's own order.
constexpr char kWalkLetters[] = {kDownLetter, kLeftLetter, kRightLetter, kUpLetter};

constexpr int kMixRow = 22;  // the countdown follows on row 23, after the line end
constexpr int kClearWidth = 35;  // the longest countdown line: "-", " 89 ", the 30 of its text
constexpr int kStepsPerCell = 100;  // the walk visits 100 x N steps at level 10
constexpr double kStepsPerCountdown = 10.0;  // the countdown shows tens of steps still to go

constexpr char kMixingText[] = "Mixing up blocks..";
constexpr char kPercentText[] = "%   ";
constexpr char kCountdownSign[] = "-";
constexpr char kCountingText[] = "and counting!                 ";

}  // namespace

void ScrambleBoard(Game& game) {
    GameState& s = game.state;
    Console& console = game.console;
    const int16_t n = s.boardSize;

    FillSolvedBoard(game);
    s.blankCol = n;
    s.blankRow = n;
    s.moves = 0;

    for (const FixedRun& run : kFixedRuns) {
        for (int i = 1; i <= run.times; ++i) MoveBlock(game, std::string(1, run.letter));
    }

    // A level from a saved file outside 1..10 would make the step 0 or negative and the walk
    // endless; the options screen never gives one.
    const int16_t level = static_cast<int16_t>(std::clamp<int>(s.mixLevel, kLowestLevel, kHighestLevel));
    const int16_t step = static_cast<int16_t>(kHighestLevel + 1 - level);
    const int16_t bound = static_cast<int16_t>(kStepsPerCell * n);
    for (int16_t walk = 1; walk <= bound; walk = static_cast<int16_t>(walk + step)) {
        console.MoveCursor(kMixRow, 1);
        console.PrintText(kMixingText, false);
        console.PrintNumber(kPercentPerLevel * s.mixLevel, false);
        console.PrintText(kPercentText, true);
        console.PrintText(kCountdownSign, false);
        console.PrintNumber(Console::Floor((kStepsPerCell * n - walk) / kStepsPerCountdown), false);
        console.PrintText(kCountingText, true);
        const int d = console.RandomPick(4, 1);
        MoveBlock(game, std::string(1, kWalkLetters[d - 1]));
    }

    s.animate = 1;

    console.MoveCursor(kMixRow, 1);
    console.PrintText(std::string(kClearWidth, ' '), true);
    console.PrintText(std::string(kClearWidth, ' '), true);

    DrawBoard(game);
}
