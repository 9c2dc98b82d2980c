// Mouse steering: the four zones beside the blank, their strict bounds, and the halving of the
// driver's x with halves going to the even pixel.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "rules/mouse_steering.h"

namespace {

struct Pointer {
    int driverX, driverY;
    int blankCol, blankRow;  // where the blank is afterwards
};

class Steering : public ::testing::Test {
protected:
    // A silent 9 x 9 board in solved order with the blank moved to (col, row); the cells at the
    // pitch of the real layout: columns from x = 2, rows from y = 2.
    void Board(int col, int row) {
        GameState& s = fixture.game.state;
        s.boardSize = 9;
        s.setupPending = 0;
        s.animate = 0;
        for (int k = 1; k <= 9; ++k) {
            fixture.game.CellX[static_cast<size_t>(k)] = static_cast<int16_t>(2 + kSteerCellWidthPx * (k - 1));
            fixture.game.CellY[static_cast<size_t>(k)] = static_cast<int16_t>(2 + kSteerCellHeightPx * (k - 1));
        }
        for (int c = 1; c <= 9; ++c)
            for (int r = 1; r <= 9; ++r) fixture.game.Board[c][r] = static_cast<int16_t>((r - 1) * 9 + c);
        fixture.game.Board[9][9] = fixture.game.Board[col][row];
        fixture.game.Board[col][row] = 81;
        s.blankCol = static_cast<int16_t>(col);
        s.blankRow = static_cast<int16_t>(row);
    }

    void Check(const Pointer& p) {
        fixture.console.SetMousePosition(p.driverX, p.driverY);
        SteerByMouse(fixture.game);
        EXPECT_EQ(fixture.game.state.blankCol, p.blankCol) << "driver x " << p.driverX << ", y " << p.driverY;
        EXPECT_EQ(fixture.game.state.blankRow, p.blankRow) << "driver x " << p.driverX << ", y " << p.driverY;
    }

    GameFixture fixture;
};

// Blank at (5, 5): its cell spans x 98..122 and y 66..82.
TEST_F(Steering, EachZoneMovesOneBlockAndTheBoundsAreStrict) {
    const Pointer cases[] = {
        {2 * 110, 100, 5, 6},  // below, in the blank's column: the block below comes up
        {2 * 110, 40, 5, 4},   // above
        {2 * 150, 74, 6, 5},   // right, in the blank's row
        {2 * 50, 74, 4, 5},    // left
        {2 * 110, 74, 5, 5},   // the blank's own cell
        {2 * 150, 100, 5, 5},  // diagonal
        {2 * 98, 100, 5, 5},   // x = L
        {2 * 122, 100, 5, 5},  // x = L + 24
        {2 * 99, 100, 5, 6},   // just inside the left edge
        {2 * 110, 82, 5, 5},   // y = T + 16
        {2 * 110, 83, 5, 6},   // just below it
        {2 * 110, 66, 5, 5},   // y = T
        {2 * 110, 65, 5, 4},   // just above it
        {2 * 150, 66, 5, 5},   // right of the blank but on its top edge
        {2 * 150, 82, 5, 5},   // right of the blank but on its bottom edge
    };
    for (const Pointer& p : cases) {
        Board(5, 5);
        Check(p);
    }
}

// Blank at (9, 3): its column spans x 194..218, so x 218 is the bound, and the driver's 435, 436
// and 437 all halve to 218 while 434 halves to 217.
TEST_F(Steering, HalvedDriverXGoesToTheEvenPixel) {
    const Pointer cases[] = {
        {388, 100, 9, 3}, {389, 100, 9, 3}, {390, 100, 9, 4},  // 194, 194.5 -> 194, 195
        {434, 100, 9, 4}, {435, 100, 9, 3}, {436, 100, 9, 3}, {437, 100, 9, 3}, {438, 100, 9, 3},
    };
    for (const Pointer& p : cases) {
        Board(9, 3);
        Check(p);
    }
}

TEST_F(Steering, BelowTheBoardOnTheBottomRowIsABlockedMove) {
    Board(4, 9);
    Check({2 * 80, 160, 4, 9});
    EXPECT_EQ(fixture.game.state.moves, 0);
}

}  // namespace
