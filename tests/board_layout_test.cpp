// The board on the screen: the cell positions per size, the rectangle the board covers, the blank
// found while drawing, the panel only in play, and the slide's placements and the picture it leaves.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "graphics/board_layout.h"
#include "graphics/slide_block.h"
#include "puzzle_rig.h"
#include "rules/move_block.h"

namespace {

TEST(LayOutCells, CellsOfTheSmallestAndLargestBoards) {
    struct Case {
        int n;
        std::array<int16_t, 10> x, y;
    };
    const Case cases[] = {
        {9, {0, 2, 26, 50, 74, 98, 122, 146, 170, 194}, {0, 2, 18, 34, 50, 66, 82, 98, 114, 130}},
        // The entries beyond N are computed all the same, and lie off the board.
        {2, {0, 51, 75, 99, 123, 147, 171, 195, 219, 243}, {0, 51, 67, 83, 99, 115, 131, 147, 163, 179}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        GameFixture fixture;
        fixture.game.state.boardSize = static_cast<int16_t>(c.n);
        LayOutCells(fixture.game);
        EXPECT_EQ(fixture.game.CellX, c.x);
        EXPECT_EQ(fixture.game.CellY, c.y);
    }
}

// The pixels DrawBoard paints on a cleared screen, as a rectangle.
struct Rect {
    int left = 320, top = 200, right = -1, bottom = -1;
};

TEST(DrawBoard, BoardCoversItsRectangleForEverySize) {
    const Rect cases[] = {
        {51, 51, 100, 84},  {44, 44, 117, 93}, {37, 37, 134, 102}, {30, 30, 151, 111},
        {23, 23, 168, 120}, {16, 16, 185, 129}, {9, 9, 202, 138},  {2, 2, 219, 147},
    };
    for (int n = 2; n <= 9; ++n) {
        SCOPED_TRACE(n);
        PuzzleRig rig(n);
        rig.game.state.setupPending = 1;
        DrawBoard(rig.game);
        Rect painted;
        for (int y = 0; y < Screen::kHeightPx; ++y) {
            for (int x = 0; x < Screen::kWidthPx; ++x) {
                if (rig.Pixel(x, y) == 0) continue;
                painted = {std::min(painted.left, x), std::min(painted.top, y), std::max(painted.right, x),
                           std::max(painted.bottom, y)};
            }
        }
        const Rect& want = cases[n - 2];
        EXPECT_EQ(painted.left, want.left);
        EXPECT_EQ(painted.top, want.top);
        EXPECT_EQ(painted.right, want.right);
        EXPECT_EQ(painted.bottom, want.bottom);
    }
}

// Only a saved file can hold two blanks; the last in reading order is taken.
TEST(DrawBoard, LastBlankInReadingOrderIsTheBlank) {
    PuzzleRig rig(3);
    rig.game.state.setupPending = 1;
    rig.SetBoard({{9, 2, 3}, {4, 5, 9}, {7, 8, 1}});
    rig.game.state.blankCol = rig.game.state.blankRow = 1;
    DrawBoard(rig.game);
    EXPECT_EQ(rig.game.state.blankCol, 3);
    EXPECT_EQ(rig.game.state.blankRow, 2);
}

TEST(DrawBoard, PanelOnlyOncePlayHasBegun) {
    for (int setupPending : {1, 0}) {
        SCOPED_TRACE(setupPending);
        PuzzleRig rig(3);
        rig.game.state.setupPending = static_cast<int16_t>(setupPending);
        DrawBoard(rig.game);
        EXPECT_EQ(rig.Text(1, 33, 5), setupPending ? "     " : "Moves");
        EXPECT_EQ(rig.Text(20, 33, 7), setupPending ? "       " : "to quit");
    }
}

struct SlideCase {
    char letter;
    std::vector<std::pair<int, int>> places;  // every top-left the moving image is placed at
};

// A slide runs from the block's own cell to the old blank's, both ends included, two pixels at a
// time: 9 placements down or up, 13 across. The blank stands in the middle of a 3 x 3 board, whose
// columns lie at x 44, 68, 92 and rows at y 44, 60, 76.
TEST(SlideBlock, PlacementsRunFromTheBlockToTheBlankBothEndsIncluded) {
    auto column = [](int x, int from, int to) {
        std::vector<std::pair<int, int>> p;
        for (int y = from; from < to ? y <= to : y >= to; y += from < to ? 2 : -2) p.push_back({x, y});
        return p;
    };
    auto row = [](int y, int from, int to) {
        std::vector<std::pair<int, int>> p;
        for (int x = from; from < to ? x <= to : x >= to; x += from < to ? 2 : -2) p.push_back({x, y});
        return p;
    };
    const SlideCase cases[] = {
        {kUpLetter, column(68, 76, 60)},
        {kDownLetter, column(68, 44, 60)},
        {kLeftLetter, row(60, 92, 68)},
        {kRightLetter, row(60, 44, 68)},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.letter);
        ASSERT_EQ(c.places.size(), c.letter == kUpLetter || c.letter == kDownLetter ? 9u : 13u);
        PuzzleRig rig(3);
        rig.SetBoard({{1, 2, 3}, {4, 9, 6}, {7, 8, 5}});
        rig.game.state.setupPending = 1;
        DrawBoard(rig.game);
        // Every placement of the moving block, seen as the graphics cursor a placement leaves.
        std::vector<std::pair<int, int>> seen;
        uint64_t lastVersion = rig.console.GetScreen().version;
        rig.WatchEveryOperation([&] {
            const uint64_t version = rig.console.GetScreen().version;
            if (version == lastVersion) return;
            lastVersion = version;
            seen.push_back({rig.console.GraphicsX(), rig.console.GraphicsY()});
        });
        MoveBlock(rig.game, std::string(1, c.letter));
        rig.fixture.host.ClearSchedule();
        EXPECT_EQ(seen, c.places);
    }
}

// Each placement covers all of the last one but its two trailing frame lines, so the slide must
// leave exactly the picture of the board drawn afresh after the move.
TEST(SlideBlock, SlideLeavesTheBoardAsIfDrawnAfresh) {
    for (char letter : {kUpLetter, kDownLetter, kLeftLetter, kRightLetter}) {
        for (int mode : {7, 1}) {
            SCOPED_TRACE(testing::Message() << letter << " in mode " << mode);
            PuzzleRig rig(3, mode);
            rig.SetBoard({{1, 2, 3}, {4, 9, 6}, {7, 8, 5}});
            rig.game.state.setupPending = 1;
            DrawBoard(rig.game);
            MoveBlock(rig.game, std::string(1, letter));
            const auto slid = rig.console.GetScreen().pixels;
            DrawBoard(rig.game);
            EXPECT_TRUE(rig.console.GetScreen().pixels == slid);
        }
    }
}

// The pointer is hidden for every slide, the blocked one too, while the mouse is in use.
TEST(SlideBlock, PointerHiddenFirstWheneverTheMouseIsInUse) {
    struct Case {
        int buttons, mouseOn;
        bool hidden;
    };
    for (const Case& c : {Case{2, 1, true}, Case{1, 1, true}, Case{2, 0, false}}) {
        for (SlideAxis axis : {SlideAxis::Vertical, SlideAxis::None}) {
            SCOPED_TRACE(testing::Message() << c.buttons << " buttons, steering " << c.mouseOn << ", axis " << static_cast<int>(axis));
            PuzzleRig rig(3, 7, 0, {Adapter::Ega, c.buttons});
            rig.game.state.mouseOn = static_cast<int16_t>(c.mouseOn);
            rig.console.MouseReset();
            rig.console.MouseShow();
            ASSERT_TRUE(rig.console.MousePointerVisible());
            rig.game.state.prevBlankRow = 3;
            rig.game.state.blankRow = 2;
            rig.game.state.slideStep = 2;
            SlideBlock(rig.game, axis);
            EXPECT_EQ(rig.console.MousePointerVisible(), !c.hidden);
        }
    }
}

}  // namespace
