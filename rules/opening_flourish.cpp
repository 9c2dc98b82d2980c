// The opening of every new game: a banner and the title line, then the solved board and eight
// moves shown on the screen but not counted, three towards the top left and two back.
#include "rules/opening_flourish.h"

#include <string>

#include "graphics/board_layout.h"
#include "rules/move_block.h"
#include "screens/title_line.h"

namespace {

constexpr char kScriptedMoves[] = {kDownLetter, kRightLetter, kDownLetter, kRightLetter,
                                   kDownLetter, kRightLetter, kUpLetter,   kLeftLetter};

constexpr int kBannerRow = 12;
constexpr int kBannerColumn = 3;
constexpr char kBanner[] = "Support Shareware!";
constexpr int kBannerWidth = sizeof kBanner - 1;  // 18 blanks erase it
constexpr int32_t kBannerSeconds = 2;
constexpr int32_t kSolvedBoardSeconds = 1;

}  // namespace

void OpeningFlourish(Game& game) {
    GameState& s = game.state;
    Console& console = game.console;

    FillSolvedBoard(game);

    console.MoveCursor(kBannerRow, kBannerColumn);
    console.PrintText(kBanner, true);
    ShowTitleLine(game);
    console.WaitSeconds(kBannerSeconds);
    console.MoveCursor(kBannerRow, kBannerColumn);
    console.PrintText(std::string(kBannerWidth, ' '), true);

    DrawBoard(game);
    console.WaitSeconds(kSolvedBoardSeconds);

    s.animate = 1;
    for (char letter : kScriptedMoves) MoveBlock(game, std::string(1, letter));

    s.setupPending = 0;
    s.animate = 0;
}
