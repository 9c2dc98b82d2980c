// How the game feels, in emulated time: the pace of slides, block making, board drawing, the
// shuffle, the celebration and the options screen comes from the console's table of costs, and a
// retuned cost must keep every one of these within what a player finds right.
#include <gtest/gtest.h>

#include "puzzle_rig.h"
#include "rules/celebrate.h"
#include "rules/move_block.h"
#include "rules/scrambler.h"
#include "screens/options.h"

namespace {

double MsSince(const Console& console, int64_t startUs) {
    return static_cast<double>(console.NowUs() - startUs) / 1000.0;
}

// A slide places the block 13 times across and 9 times down; on a 60 Hz display each placement
// needs a frame of its own to be seen, so each costs one frame: a fifth of a second across, a sixth
// down, with the panel's rewrite after it.
TEST(Pace, EachPlacementOfASlideTakesOneFrame) {
    PuzzleRig rig(4);
    int64_t start = rig.console.NowUs();
    MoveBlock(rig.game, "P");  // the block above the blank slides down
    const int64_t verticalUs = rig.console.NowUs() - start;
    start = rig.console.NowUs();
    MoveBlock(rig.game, "M");  // the block left of the blank slides right
    const int64_t horizontalUs = rig.console.NowUs() - start;

    constexpr int64_t kPanelUs = 5'000;
    EXPECT_GE(verticalUs, 9 * Host::kFrameUs);
    EXPECT_LE(verticalUs, 9 * Host::kFrameUs + kPanelUs);
    EXPECT_GE(horizontalUs, 13 * Host::kFrameUs);
    EXPECT_LE(horizontalUs, 13 * Host::kFrameUs + kPanelUs);
}

TEST(Pace, LargestBoardIsMadeAndDrawnQuickly) {
    PuzzleRig rig(9);  // lays out and makes the blocks of a 9 x 9 board
    const int64_t made = rig.console.NowUs();
    EXPECT_LE(made / 1000.0, 2000) << "making 81 blocks";
    // One block after another: each appears in well under a tenth of a second.
    EXPECT_LE(made / 81 / 1000.0, 100);

    DrawBoard(rig.game);
    EXPECT_LE(MsSince(rig.console, made), 1500) << "drawing the 9 x 9 board";
}

TEST(Pace, FullShuffleOfTheLargestBoardCountsDownVisibly) {
    PuzzleRig rig(9);
    rig.game.state.mixLevel = 10;
    rig.Silent(0);
    const int64_t start = rig.console.NowUs();
    ScrambleBoard(rig.game);
    const double ms = MsSince(rig.console, start);
    EXPECT_GE(ms, 500);
    EXPECT_LE(ms, 3000);
    // 900 countdown rewrites over that time: many frames, so the count is seen running.
    EXPECT_GE(ms * 1000 / Host::kFrameUs, 30);
}

// The celebration's effect, from the solving move to its question, in both modes.
class CelebrationPace : public testing::TestWithParam<int> {};

// 200 flashes of the palette in 16 colours, 200 blocks thrown on the screen in 4 colours, each
// block on a frame of its own.
TEST_P(CelebrationPace, EffectLastsOneToThreeAndAHalfSeconds) {
    PuzzleRig rig(4, GetParam());
    int64_t askedUs = -1;
    rig.fixture.host.OnIdle([&askedUs](Console& console) {
        askedUs = console.NowUs();
        console.KeyPress(KeyStroke{true, 'n', 49});
    });
    const int64_t start = rig.console.NowUs();
    Celebrate(rig.game);
    ASSERT_GE(askedUs, 0);
    const double ms = static_cast<double>(askedUs - start) / 1000.0;
    EXPECT_GE(ms, 1000);
    EXPECT_LE(ms, 3500);
}

INSTANTIATE_TEST_SUITE_P(BothModes, CelebrationPace, testing::Values(7, 1));

TEST(Pace, OptionsScreenIsRewrittenWithinOneFrame) {
    GameFixture fixture;
    GameState& s = fixture.game.state;
    s.screenMode = 7, s.colorScheme = 0, s.boardSize = 6, s.mixLevel = 6;
    ShowOptions(fixture.game);  // enters the text screen
    const int64_t start = fixture.console.NowUs();
    ShowOptions(fixture.game);
    EXPECT_LE(fixture.console.NowUs() - start, Host::kFrameUs);
}

}  // namespace
