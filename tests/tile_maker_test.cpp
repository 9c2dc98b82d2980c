// The blocks: frame, body, outline, fill and number of a block in every scheme and both modes, the
// blank all in the foreground colour, the random numbers each scheme draws, two-digit numbers.
#include <gtest/gtest.h>

#include "graphics/tile_maker.h"
#include "puzzle_rig.h"

namespace {

// A block's picture is put back where it was painted, so its digits fall on text cell (2, 2).
constexpr int kAt = 3;

struct SchemeCase {
    int mode, scheme;
    const char* name;
};

const SchemeCase kSchemes[] = {
    {7, 0, "solid, 16 colours"},   {1, 0, "solid, 4 colours"},   {7, 1, "striped, 16 colours"},
    {1, 1, "striped, 4 colours"},  {7, 2, "single, 16 colours"}, {1, 2, "single, 4 colours"},
    {7, 3, "mystery, 16 colours"}, {1, 3, "mystery, 4 colours"},
};

// The colour the striped pattern b1 b2 b3 gives screen pixel (x, y): in 16 colours the three
// bytes are the blue, green and red planes of one row; in 4 colours three rows of 2-bit pixels.
int Stripe(int mode, const int b[3], int x, int y) {
    if (mode == 7) {
        const int bit = 7 - x % 8;
        return ((b[0] >> bit) & 1) | ((b[1] >> bit) & 1) << 1 | ((b[2] >> bit) & 1) << 2;
    }
    return (b[y % 3] >> (6 - 2 * (x % 4))) & 3;
}

TEST(MakeTiles, EveryLayerOfABlockInEverySchemeAndMode) {
    for (const SchemeCase& k : kSchemes) {
        SCOPED_TRACE(k.name);
        PuzzleRig rig(2, k.mode, k.scheme);
        rig.Reseed();
        MakeTiles(rig.game);
        EXPECT_EQ(rig.Text(4, 3, 14), "Making blocks!");
        EXPECT_EQ(rig.RandomDrawsUsed(), k.scheme == kStripedScheme ? 16 : 4);
        // The blank's turn leaves the cursor on its digit cell; the mystery scheme never goes there.
        EXPECT_EQ(rig.console.CursorRow(), k.scheme == kMysteryScheme ? 5 : 2);

        // The draws block 1 was made from, as a second console seeded alike gives them.
        GameFixture reference;
        reference.console.SeedRandom(PuzzleRig::kSeed);
        const int range = k.mode == 1 ? 2 : 14;
        const int drawn = static_cast<int>(reference.console.RandomFraction() * range) + 1;
        int stripes[3] = {};
        const int bounds[3] = {50, 100, 150};
        if (k.scheme == kStripedScheme)
            for (int i = 0; i < 3; ++i) stripes[i] = static_cast<int>(reference.console.RandomFraction() * bounds[i]);

        const int fg = k.mode == 7 ? 15 : 3;
        const bool outlined = k.scheme == kSolidScheme || k.scheme == kMysteryScheme ||
                              (k.scheme == kSingleColourScheme && k.mode == 1);
        const bool numbered = k.scheme != kMysteryScheme;
        auto body = [&](int x, int y) {
            if (k.scheme == kStripedScheme) return Stripe(k.mode, stripes, x, y);
            if (k.scheme == kSingleColourScheme) return k.mode == 7 ? 8 : 1;
            return drawn;
        };

        rig.console.PlaceImage(kAt, kAt, rig.game.TileImages, 1);
        for (int v = 0; v < kTileHeightPx; ++v) {
            for (int u = 0; u < kTileWidthPx; ++u) {
                const int x = kAt + u, y = kAt + v;
                const bool frame = u < 2 || u > 23 || v < 2 || v > 15;
                const bool outline = ((u == 3 || u == 22) && v >= 3 && v <= 14) ||
                                     ((v == 3 || v == 14) && u >= 3 && u <= 22);
                const bool digitCell = x >= 8 && x <= 15 && y >= 8 && y <= 15;
                if (numbered && digitCell) continue;
                const int want = frame ? fg : outline && outlined ? 0 : body(x, y);
                ASSERT_EQ(rig.Pixel(x, y), want) << "u " << u << ", v " << v;
            }
        }
        EXPECT_EQ(rig.Text(2, 2, 1), numbered ? "1" : "#");

        rig.console.PlaceImage(kAt, kAt, rig.game.TileImages, 4);
        for (int v = 0; v < kTileHeightPx; ++v)
            for (int u = 0; u < kTileWidthPx; ++u)
                ASSERT_EQ(rig.Pixel(kAt + u, kAt + v), fg) << "blank, u " << u << ", v " << v;
    }
}

// 81 blocks: the numbers from 10 take two cells, the blank none, and no slot beyond 81 is touched.
TEST(MakeTiles, TwoDigitNumbersAndOnlyTheBoardsSlots) {
    PuzzleRig rig(9);
    const int slot82 = 82 * kImageSlotWords;
    rig.game.TileImages[slot82] = 1234;
    rig.game.TileImages[0] = 4321;
    MakeTiles(rig.game);
    EXPECT_EQ(rig.game.TileImages[slot82], 1234);
    EXPECT_EQ(rig.game.TileImages[0], 4321);
    for (int tile : {10, 80}) {
        rig.console.PlaceImage(kAt, kAt, rig.game.TileImages, tile);
        EXPECT_EQ(rig.Text(2, 2, 2), std::to_string(tile));
    }
    EXPECT_EQ(rig.game.state.tileColorRange, 14);
}

}  // namespace
