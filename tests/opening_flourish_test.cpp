// The opening of a new game: the banner and title line during the first wait, the solved board
// and the eight scripted moves shown but not counted, and the flags it leaves for the shuffle.
#include <gtest/gtest.h>

#include "puzzle_rig.h"
#include "rules/opening_flourish.h"
#include "screens/title_line.h"

namespace {

struct FlourishCase {
    int n;
    BoardRows after;
    int blankCol, blankRow;
};

TEST(OpeningFlourish, ScriptedMovesLeaveTheBoardOfEachSize) {
    const FlourishCase cases[] = {
        {2, {{3, 1}, {2, 4}}, 2, 2},
        {3, {{4, 1, 3}, {2, 9, 5}, {7, 8, 6}}, 2, 2},
        {4, {{5, 1, 3, 4}, {2, 16, 6, 8}, {9, 10, 7, 11}, {13, 14, 15, 12}}, 2, 2},
    };
    for (const FlourishCase& f : cases) {
        SCOPED_TRACE(f.n);
        PuzzleRig rig(f.n);
        rig.game.state.setupPending = 1;
        rig.game.state.animate = 0;
        rig.game.state.moves = 42;
        rig.game.state.misplaced = 7;
        // Whatever the board held before: the flourish starts from the solved order.
        rig.game.Board[1][1] = rig.game.Board[2][1] = 0;

        OpeningFlourish(rig.game);

        const GameState& s = rig.game.state;
        EXPECT_EQ(rig.Rows(), f.after);
        EXPECT_EQ(s.blankCol, f.blankCol);
        EXPECT_EQ(s.blankRow, f.blankRow);
        EXPECT_EQ(s.setupPending, 0);
        EXPECT_EQ(s.animate, 0);
        EXPECT_EQ(s.moves, 42);
        EXPECT_EQ(s.misplaced, 7);
        EXPECT_TRUE(rig.celebrations.empty());
        EXPECT_EQ(rig.Text(1, 33, 8), "        ");
        EXPECT_EQ(rig.Text(6, 33, 8), "        ");
    }
}

// A 2 x 2 board lies on rows 7 to 11, clear of the banner's row 12.
TEST(OpeningFlourish, BannerStandsThroughTheFirstWaitThenGoes) {
    PuzzleRig rig(2);
    rig.game.state.setupPending = 1;
    rig.game.state.animate = 0;
    std::string banner, title, bannerLater;
    rig.fixture.host.At(1'500'000, [&](Console&) {
        banner = rig.Text(12, 1, 40);
        title = rig.Text(23, 1, 40);
    });
    rig.fixture.host.At(2'500'000, [&](Console&) { bannerLater = rig.Text(12, 1, 40); });

    OpeningFlourish(rig.game);

    EXPECT_EQ(banner, "  Support Shareware!                    ");
    EXPECT_EQ(title, std::string(kTitleLine) + "   ");
    EXPECT_EQ(bannerLater, std::string(40, ' '));
    // Two seconds, one second, and the moves and drawing in between.
    EXPECT_GE(rig.console.NowUs(), 3'000'000);
    EXPECT_LT(rig.console.NowUs(), 4'000'000);
}

// A key that ends a wait early never turns into a move: the first scripted move empties the
// keyboard, and the board is the flourish's own.
TEST(OpeningFlourish, KeyPressedDuringAWaitIsNoMove) {
    PuzzleRig rig(3);
    rig.game.state.setupPending = 1;
    rig.game.state.animate = 0;
    rig.fixture.host.At(500'000, [](Console& c) { c.KeyPress({true, 0, 80}); });

    OpeningFlourish(rig.game);

    EXPECT_EQ(rig.Rows(), (BoardRows{{4, 1, 3}, {2, 9, 5}, {7, 8, 6}}));
    EXPECT_EQ(rig.console.KeysWaiting(), 0u);
}

}  // namespace
