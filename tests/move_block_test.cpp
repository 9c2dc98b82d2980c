// The moves: the three modes, blocked moves and other keys, the Correct count, the celebration of
// a solved board, the keyboard emptied on every call before the slide, and the move count that
// stops at its top.
#include <gtest/gtest.h>

#include "console/internal/operation_costs.h"
#include "puzzle_rig.h"
#include "rules/move_block.h"

namespace {

// A 3 x 3 board one move from solved: the blank above its home, tile 6 below it.
const BoardRows kOneFromSolved = {{1, 2, 3}, {4, 5, 9}, {7, 8, 6}};
const BoardRows kSolved3 = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
constexpr int kSentinel = 5;  // a misplaced count no pass of these tests would produce

struct ModeCase {
    const char* name;
    int setupPending, animate;
    bool drawn, counted;
};

TEST(MoveBlockModes, SilentDrawsNothingShownCountsNothingPlayDoesEverything) {
    const ModeCase cases[] = {
        {"silent while setting up", 1, 0, false, false},
        {"silent during play", 0, 0, false, false},
        {"shown", 1, 1, true, false},
        {"play", 0, 1, true, true},
    };
    for (const ModeCase& m : cases) {
        SCOPED_TRACE(m.name);
        PuzzleRig rig(3);
        rig.SetBoard(kOneFromSolved);
        rig.game.state.setupPending = static_cast<int16_t>(m.setupPending);
        rig.game.state.animate = static_cast<int16_t>(m.animate);
        rig.game.state.misplaced = kSentinel;
        const auto before = rig.console.GetScreen().pixels;

        MoveBlock(rig.game, std::string(1, kUpLetter));

        EXPECT_EQ(rig.Rows(), kSolved3);
        EXPECT_EQ(rig.game.state.blankCol, 3);
        EXPECT_EQ(rig.game.state.blankRow, 3);
        EXPECT_EQ(rig.console.GetScreen().pixels != before, m.drawn);
        // A counted move solves the board and is celebrated; the N that answers it zeroes the count.
        EXPECT_EQ(rig.celebrations, m.counted ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(rig.game.state.moves, 0);
        EXPECT_EQ(rig.game.state.misplaced, m.counted ? 0 : kSentinel);
        EXPECT_EQ(rig.Text(1, 33, 8), m.counted ? "Moves   " : "        ");
        EXPECT_EQ(rig.Text(2, 33, 8), m.counted ? " 1      " : "        ");
        EXPECT_EQ(rig.Text(5, 33, 8), m.counted ? "Correct " : "        ");
        EXPECT_EQ(rig.Text(6, 33, 8), m.counted ? " 9      " : "        ");
    }
}

using namespace std::string_literals;

struct BlockedCase {
    std::string key;
    int blankCol, blankRow;
    int correct;
};

// Each arrow against its edge of a 3 x 3 board, an extended key that is no arrow (F1), and an empty
// key: nothing moves, nothing is counted, yet the panel is rewritten and the cells recounted.
TEST(MoveBlockDuringPlay, BlockedMoveStillRewritesPanel) {
    const BlockedCase cases[] = {
        {"\0H"s, 2, 3, 5}, {"\0P"s, 2, 1, 6}, {"\0K"s, 3, 2, 5},
        {"\0M"s, 1, 2, 5}, {"\0;"s, 2, 2, 5},  {""s, 2, 2, 5},
    };
    for (const BlockedCase& b : cases) {
        const std::string& key = b.key;
        SCOPED_TRACE(testing::Message() << "key " << (key.empty() ? "empty" : key.substr(1)));
        PuzzleRig rig(3);
        // Tiles 1 and 2 exchanged, and the blank swapped with the cell the case names.
        BoardRows rows = {{2, 1, 3}, {4, 5, 6}, {7, 8, 9}};
        std::swap(rows[b.blankRow - 1][b.blankCol - 1], rows[2][2]);
        rig.SetBoard(rows);
        rig.game.state.moves = 57;

        MoveBlock(rig.game, key);

        EXPECT_EQ(rig.Rows(), rows);
        EXPECT_EQ(rig.game.state.moves, 57);
        EXPECT_EQ(rig.game.state.misplaced, 9 - b.correct);
        EXPECT_EQ(rig.Text(1, 33, 8), "Moves   ");
        EXPECT_EQ(rig.Text(2, 33, 8), " 57     ");
        EXPECT_EQ(rig.Text(6, 33, 8), " " + std::to_string(b.correct) + "      ");
        EXPECT_TRUE(rig.celebrations.empty());
    }
}

struct CorrectCase {
    const char* name;
    BoardRows rows;
    int misplaced;
    const char* correct;
};

// The blank's cell counts like any other: right at home, wrong anywhere else.
TEST(MoveBlockDuringPlay, CorrectCountsCellsHoldingTheirOwnTile) {
    const CorrectCase cases[] = {
        {"tiles 1 and 2 exchanged", {{2, 1, 3}, {4, 5, 6}, {7, 8, 9}}, 2, " 7 "},
        {"blank one left of home", {{1, 2, 3}, {4, 5, 6}, {7, 9, 8}}, 2, " 7 "},
        {"solved", kSolved3, 0, " 9 "},
    };
    for (const CorrectCase& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleRig rig(3);
        rig.SetBoard(c.rows);
        MoveBlock(rig.game, "\0;"s);
        EXPECT_EQ(rig.game.state.misplaced, c.misplaced);
        EXPECT_EQ(rig.Text(6, 33, 3), c.correct);
    }
}

// A shuffle that happened to come back to order: the first key that moves nothing celebrates with
// no move counted; a key that moves a block unsolves the board first.
TEST(MoveBlockDuringPlay, SolvedBoardCelebratesOnFirstKeyThatMovesNothing) {
    struct Case {
        char letter;
        std::vector<int> celebrations;  // the moves each finished with
        int moves;
    };
    const Case cases[] = {{kUpLetter, {0}, 0}, {kLeftLetter, {0}, 0}, {kDownLetter, {}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        PuzzleRig rig(2);
        MoveBlock(rig.game, std::string(1, c.letter));
        EXPECT_EQ(rig.celebrations, c.celebrations);
        EXPECT_EQ(rig.game.state.moves, c.moves);
    }
}

TEST(MoveBlock, OnlyTheLastCharacterCounts) {
    PuzzleRig rig(3);
    rig.Silent(0);
    MoveBlock(rig.game, "xyzP");
    EXPECT_EQ(rig.game.state.blankRow, 2);
    MoveBlock(rig.game, "PM");
    EXPECT_EQ(rig.game.state.blankRow, 2);
    EXPECT_EQ(rig.game.state.blankCol, 2);
    EXPECT_EQ(rig.game.state.prevBlankCol, 3);
    EXPECT_EQ(rig.game.state.prevBlankRow, 2);
}

TEST(MoveBlock, EveryCallEmptiesTheKeyboardMovedOrNot) {
    for (const std::string& key : {std::string(1, kDownLetter), std::string(1, kUpLetter)}) {
        SCOPED_TRACE(key);
        PuzzleRig rig(3);
        rig.Silent(0);
        rig.console.KeyPress({true, 'a', 30});
        rig.console.KeyPress({true, 0, 72});
        MoveBlock(rig.game, key);
        EXPECT_EQ(rig.console.KeysWaiting(), 0u);
    }
}

// The keyboard is emptied before the slide, not after it: a key typed while the block moves waits
// for the main loop, one typed before the move is gone.
TEST(MoveBlockDuringPlay, KeyTypedDuringTheSlideStaysWaiting) {
    PuzzleRig rig(3);
    rig.console.KeyPress({true, 0, 72});
    // Three placements into a slide of nine.
    rig.fixture.host.At(rig.console.NowUs() + 3 * cost::kPlaceImageUs,
                        [](Console& c) { c.KeyPress({true, 0, 75}); });

    MoveBlock(rig.game, std::string(1, kDownLetter));

    EXPECT_EQ(rig.game.state.blankRow, 2);
    ASSERT_EQ(rig.console.KeysWaiting(), 1u);
    EXPECT_EQ(rig.console.PollKey(), "\0K"s);
}

// 32767 counted moves is the most a signed 16-bit count holds; it must not wrap to -32768.
TEST(MoveBlockDuringPlay, MoveCountStopsAtItsTop) {
    PuzzleRig rig(3);
    rig.game.state.moves = 32767;
    MoveBlock(rig.game, std::string(1, kDownLetter));
    EXPECT_EQ(rig.game.state.blankRow, 2);
    EXPECT_EQ(rig.game.state.moves, 32767);
    EXPECT_EQ(rig.Text(2, 33, 7), " 32767 ");
}

}  // namespace
