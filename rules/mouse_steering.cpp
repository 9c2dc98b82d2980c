// The pointer's driver position is turned into a pixel, then tested against four zones beside the
// blank, each looked at afresh after the one before it may have moved a block.
#include "rules/mouse_steering.h"

#include "rules/move_block.h"

void SteerByMouse(Game& game) {
    Console& c = game.console;
    const GameState& s = game.state;

    int16_t driverX = 0;
    int16_t driverY = 0;
    c.MousePosition(driverX, driverY);
    // The driver counts two horizontal units per pixel in the 320 x 200 modes; halves go to the
    // even pixel, as the conversion always did.
    const int x = Console::RoundToInt(driverX / 2.0);
    const int y = driverY;

    // Every bound is strict, and the blank is looked at afresh before each zone, so after one
    // zone's move the pointer lies in no later zone: one block at most per call.
    auto left = [&] { return int{game.CellX[static_cast<size_t>(s.blankCol)]}; };
    auto top = [&] { return int{game.CellY[static_cast<size_t>(s.blankRow)]}; };
    auto inColumn = [&] { return left() < x && x < left() + kSteerCellWidthPx; };
    auto inRow = [&] { return top() < y && y < top() + kSteerCellHeightPx; };

    if (inColumn() && y > top() + kSteerCellHeightPx) MoveBlock(game, std::string(1, kUpLetter));
    if (inColumn() && y < top()) MoveBlock(game, std::string(1, kDownLetter));
    if (inRow() && x > left() + kSteerCellWidthPx) MoveBlock(game, std::string(1, kLeftLetter));
    if (inRow() && x < left()) MoveBlock(game, std::string(1, kRightLetter));
}
