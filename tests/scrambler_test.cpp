// The shuffle: the board after the fixed runs, the length of the random walk and its countdown,
// and what the screen and the flags show when it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "puzzle_rig.h"
#include "rules/scrambler.h"

namespace {

// The solved board with the tiles on the edge of columns max(1, N-5)..N moved one place on,
// clockwise, the blank's home left out: what the four fixed runs must leave.
BoardRows ClockwiseRing(int n) {
    const int left = std::max(1, n - 5);
    std::vector<std::pair<int, int>> ring;  // (column, row): listed anticlockwise, then turned round
    for (int r = n - 1; r >= 1; --r) ring.push_back({n, r});
    for (int c = n - 1; c >= left; --c) ring.push_back({c, 1});
    for (int r = 2; r <= n; ++r) ring.push_back({left, r});
    for (int c = left + 1; c < n; ++c) ring.push_back({c, n});
    std::reverse(ring.begin(), ring.end());
    BoardRows rows(static_cast<size_t>(n), std::vector<int>(static_cast<size_t>(n)));
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c) rows[r - 1][c - 1] = (r - 1) * n + c;
    BoardRows moved = rows;
    for (size_t i = 0; i < ring.size(); ++i) {
        const auto [c, r] = ring[i];
        const auto [nc, nr] = ring[(i + 1) % ring.size()];
        moved[nr - 1][nc - 1] = rows[r - 1][c - 1];
    }
    return moved;
}

// The board as it stands when the random walk first writes its row 22.
BoardRows BoardAfterFixedRuns(PuzzleRig& rig) {
    BoardRows seen;
    rig.WatchEveryOperation([&] {
        if (seen.empty() && rig.console.CursorRow() == 22) seen = rig.Rows();
    });
    ScrambleBoard(rig.game);
    rig.fixture.host.ClearSchedule();
    return seen;
}

TEST(ScrambleBoard, FixedRunsCarryTheBlankRoundTheRightOfTheBoard) {
    {
        PuzzleRig rig(4);
        rig.Silent(0);
        EXPECT_EQ(BoardAfterFixedRuns(rig), (BoardRows{{5, 1, 2, 3}, {9, 6, 7, 4}, {13, 10, 11, 8}, {14, 15, 12, 16}}));
    }
    {
        PuzzleRig rig(2);
        rig.Silent(0);
        EXPECT_EQ(BoardAfterFixedRuns(rig), (BoardRows{{3, 1}, {2, 4}}));
    }
    for (int n = 2; n <= 9; ++n) {
        SCOPED_TRACE(n);
        PuzzleRig rig(n);
        rig.Silent(0);
        EXPECT_EQ(BoardAfterFixedRuns(rig), ClockwiseRing(n));
    }
}

struct WalkCase {
    int n, level;
    int randomMoves;
    const char* percent;  // row 22 at every step
    const char* first;    // row 23 at the first step
};

// The countdown is written before each move and always reaches 0.
TEST(ScrambleBoard, WalkLengthAndCountdownFollowSizeAndLevel) {
    const WalkCase cases[] = {
        {6, 6, 120, "Mixing up blocks.. 60 %   ", "- 59 and counting!                 "},
        {9, 10, 900, "Mixing up blocks.. 100 %   ", "- 89 and counting!                 "},
        {2, 1, 20, "Mixing up blocks.. 10 %   ", "- 19 and counting!                 "},
    };
    const std::string last = "- 0 and counting!                 ";
    for (const WalkCase& w : cases) {
        SCOPED_TRACE(testing::Message() << w.n << " x " << w.n << " at level " << w.level);
        PuzzleRig rig(w.n);
        rig.Silent(0);
        rig.game.state.mixLevel = static_cast<int16_t>(w.level);
        std::vector<std::string> countdowns;
        // Each countdown ends its line: the cursor comes to row 24 once per write, even where the
        // text written is the one already there.
        bool atLineEnd = false;
        rig.WatchEveryOperation([&] {
            const bool now = rig.console.CursorRow() == 24 && rig.console.CursorColumn() == 1;
            const bool arrived = now && !atLineEnd;
            atLineEnd = now;
            if (!arrived) return;
            if (rig.Text(23, 1, 1) != "-") return;  // the board drawn after the walk
            EXPECT_EQ(rig.Text(22, 1, 40).substr(0, std::string(w.percent).size()), w.percent);
            countdowns.push_back(rig.Text(23, 1, 40));
        });
        rig.Reseed();
        ScrambleBoard(rig.game);
        rig.fixture.host.ClearSchedule();

        EXPECT_EQ(rig.RandomDrawsUsed(), w.randomMoves);
        ASSERT_EQ(countdowns.size(), static_cast<size_t>(w.randomMoves));
        EXPECT_EQ(countdowns.front().substr(0, std::string(w.first).size()), w.first);
        EXPECT_EQ(countdowns.back().substr(0, last.size()), last);
    }
}

// Rows 22 and 23 cleared, the shuffled board and the panel drawn, play ready to count from 0.
TEST(ScrambleBoard, EndsClearedDrawnAndReadyToCount) {
    PuzzleRig rig(3);
    rig.Silent(0);
    rig.game.state.moves = 12;
    ScrambleBoard(rig.game);
    const GameState& s = rig.game.state;
    EXPECT_EQ(s.animate, 1);
    EXPECT_EQ(s.setupPending, 0);
    EXPECT_EQ(s.moves, 0);
    EXPECT_EQ(rig.game.Board[s.blankCol][s.blankRow], 9);
    EXPECT_EQ(rig.Text(22, 1, 40), std::string(40, ' '));
    EXPECT_EQ(rig.Text(23, 1, 40), std::string(40, ' '));
    EXPECT_EQ(rig.Text(1, 33, 5), "Moves");
    EXPECT_EQ(rig.Text(6, 33, 3), " ? ");
    EXPECT_TRUE(rig.celebrations.empty());
}

// A level from a saved file outside 1..10 would otherwise make the walk endless or wrong.
TEST(ScrambleBoard, LevelOutsideItsRangeIsTakenAsTheNearestEnd) {
    struct Case {
        int level, randomMoves;
    };
    for (const Case& c : {Case{0, 20}, Case{-3, 20}, Case{11, 200}}) {
        SCOPED_TRACE(c.level);
        PuzzleRig rig(2);
        rig.Silent(0);
        rig.game.state.mixLevel = static_cast<int16_t>(c.level);
        rig.Reseed();
        ScrambleBoard(rig.game);
        EXPECT_EQ(rig.RandomDrawsUsed(), c.randomMoves);
    }
}

}  // namespace
