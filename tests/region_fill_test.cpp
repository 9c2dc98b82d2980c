// The two region fills: the region is every pixel reachable from the start without crossing the
// border colour, found before anything is painted; the pattern is anchored to the screen; the
// pending spans live in bounded working memory.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "console/console.h"
#include "tests/graphics_rig.h"

namespace {

constexpr size_t kScreenPixels = 320u * 200u;

// Leaves the graphics cursor on (x, y), so that a fill with offset (0, 0) starts there; the pixel
// is drawn over in its own colour.
void PointAt(GraphicsRig& rig, int x, int y) { rig.console.DrawBox(x, y, x, y, rig.Pixel(x, y), false); }

TEST(FloodFillTest, StartOnTheBorderOrOffTheScreenPaintsNothingButMovesTheCursor) {
    GraphicsRig rig(7);
    rig.console.DrawBox(3, 3, 28, 20, 15, true);
    rig.console.DrawBox(5, 5, 26, 18, 15, true);  // the blank's body
    rig.console.FloodFill(1, 1, 8, 15);
    EXPECT_EQ(rig.Count(8), 0u);
    EXPECT_EQ(rig.console.GraphicsX(), 27);
    EXPECT_EQ(rig.console.GraphicsY(), 19);

    PointAt(rig, 319, 100);
    rig.console.FloodFill(1, 0, 8, 15);
    EXPECT_EQ(rig.Count(8), 0u);
    EXPECT_EQ(rig.console.GraphicsX(), 320);
    EXPECT_EQ(rig.console.GraphicsY(), 100);
    EXPECT_EQ(rig.failures, 0);
}

TEST(FloodFillTest, FramedRegionIsPaintedWholeInnerOutlineIncluded) {
    GraphicsRig rig(7);
    rig.console.DrawBox(3, 3, 28, 20, -1, true);
    rig.console.DrawBox(5, 5, 26, 18, 8, true);  // a body already of the paint colour
    rig.console.DrawBox(6, 6, 25, 17, 0, false);
    rig.console.FloodFill(1, 1, 8, 15);
    EXPECT_TRUE(rig.Solid(5, 5, 26, 18, 8));
    EXPECT_EQ(rig.Count(8), 22u * 14u);
    EXPECT_EQ(rig.Count(15), 26u * 18u - 22u * 14u) << "the frame stays as it was";
    EXPECT_EQ(rig.Count(0), kScreenPixels - 26u * 18u) << "nothing leaks out";
}

TEST(FloodFillTest, RegionIsFourConnected) {
    GraphicsRig rig(7);
    // Two squares that touch only at a corner: the fill stays in the first.
    rig.console.DrawBox(10, 10, 20, 20, 15, false);
    rig.console.DrawBox(20, 20, 30, 30, 15, false);
    PointAt(rig, 15, 15);
    rig.console.FloodFill(0, 0, 2, 15);
    EXPECT_TRUE(rig.Solid(11, 11, 19, 19, 2));
    EXPECT_EQ(rig.Count(2), 81u);
}

TEST(FloodFillTest, BorderOfMinusOneIsThePaintColour) {
    GraphicsRig rig(1);
    rig.console.DrawBox(40, 40, 60, 60, 2, false);
    rig.console.DrawBox(20, 20, 80, 80, 3, false);  // the foreground: no border for this fill
    PointAt(rig, 50, 50);
    rig.console.FloodFill(0, 0, 2, -1);
    EXPECT_TRUE(rig.Solid(41, 41, 59, 59, 2));
    EXPECT_EQ(rig.Count(2), 21u * 21u);
}

TEST(FloodFillTest, WholeScreenFillIsFast) {
    GraphicsRig rig(7);
    const auto start = std::chrono::steady_clock::now();
    rig.console.FloodFill(0, 0, 9, 15);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(rig.Count(9), kScreenPixels);
    // Loose, for slow and busy test machines; the fill itself takes well under a millisecond.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 50);
}

// Border-coloured lines on every odd column below the top row leave a spine along row 0 with a
// single-pixel tooth hanging down from each even column: 160 spans pending at once.
void DrawComb(GraphicsRig& rig) {
    for (int x = 1; x < 320; x += 2) rig.console.DrawBox(x, 1, x, 199, 15, true);
}

TEST(FloodFillTest, CombOfSinglePixelTeethIsFilledCompletely) {
    GraphicsRig rig(7);
    DrawComb(rig);
    PointAt(rig, 0, 0);
    rig.console.FloodFill(0, 199, 4, 15);  // from the bottom of the first tooth
    EXPECT_EQ(rig.Count(4), 320u + 160u * 199u);
    EXPECT_EQ(rig.Count(0), 0u);
    EXPECT_EQ(rig.failures, 0);
}

// Full rows alternating with rows of single-pixel gaps: every gap row leaves a span pending under
// each gap, so the pending spans outgrow any few thousand long before the screen is done.
void DrawLadderOfCombs(GraphicsRig& rig) {
    for (int y = 1; y < 200; y += 2) {
        for (int x = 1; x < 320; x += 2) rig.console.DrawBox(x, y, x, y, 15, true);
    }
}

TEST(FloodFillTest, RegionNeedingTooManyPendingSpansRunsOutOfMemoryPaintsNothingYetMovesTheCursor) {
    GraphicsRig rig(7);
    DrawLadderOfCombs(rig);
    PointAt(rig, 1, 0);
    rig.console.FloodFill(1, 0, 4, 15);
    EXPECT_EQ(rig.failures, 1);
    EXPECT_EQ(rig.Count(4), 0u);
    EXPECT_EQ(rig.console.GraphicsX(), 2);
    EXPECT_EQ(rig.console.GraphicsY(), 0);

    GraphicsRig untrapped(7);
    DrawLadderOfCombs(untrapped);
    PointAt(untrapped, 0, 0);
    const std::string report = FatalReport(untrapped, [&] { untrapped.console.FloodFill(0, 0, 4, 15); });
    EXPECT_NE(report.find("Out of memory in FloodFill"), std::string::npos) << report;
}

TEST(FloodFillTest, TextModeAndNoColourAreRefused) {
    GraphicsRig text(0);
    text.console.FloodFill(1, 1, 8, 15);
    EXPECT_EQ(text.failures, 1);

    GraphicsRig graphics(7);
    graphics.console.FloodFill(1, 1, -2, 15);
    graphics.console.FloodFill(1, 1, 8, -5);
    EXPECT_EQ(graphics.failures, 2);
    EXPECT_EQ(graphics.Count(0), kScreenPixels);
}

// The attributes a mode 7 pattern row gives the eight pixels of a byte-aligned group.
TEST(PatternFillTest, SixteenColourBytesAreBitPlanesOfEveryLine) {
    GraphicsRig rig(7);
    rig.console.PatternFill(0, 0, std::string{1, 2, 4});
    const uint8_t group[8] = {0, 0, 0, 0, 0, 4, 2, 1};
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) ASSERT_EQ(rig.Pixel(x, y), group[x % 8]) << x << "," << y;
    }
}

TEST(PatternFillTest, SixteenColourShortLastRowIsCompletedWithZeros) {
    GraphicsRig rig(7);
    // Row 0 shows attribute 15 on its first pixel only; row 1 holds just the byte 0x01 of plane 0.
    rig.console.PatternFill(0, 0, std::string{'\x80', '\x80', '\x80', '\x80', '\x01'});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int expected = y % 2 == 0 ? (x % 8 == 0 ? 15 : 0) : (x % 8 == 7 ? 1 : 0);
            ASSERT_EQ(rig.Pixel(x, y), expected) << x << "," << y;
        }
    }
}

// A four-colour pattern of three rows holding every colour, the border's (3) and the one already
// there (0) included: the region is fixed by the frame alone, so rows of border colour neither cut
// it short nor let it out.
TEST(PatternFillTest, FourColourRowsRepeatByScreenLineInsideTheFrame) {
    GraphicsRig rig(1);
    const std::string pattern{'\x1B', '\xE4', '\xFF'};  // 0 1 2 3 / 3 2 1 0 / 3 3 3 3
    rig.console.DrawBox(10, 10, 50, 30, 3, false);
    rig.console.PatternFill(-20, -10, pattern);
    EXPECT_EQ(rig.console.GraphicsX(), 30);
    EXPECT_EQ(rig.console.GraphicsY(), 20);
    for (int y = 11; y <= 29; ++y) {
        for (int x = 11; x <= 49; ++x) {
            const auto byte = static_cast<uint8_t>(pattern[static_cast<size_t>(y % 3)]);
            ASSERT_EQ(rig.Pixel(x, y), (byte >> (6 - 2 * (x % 4))) & 3) << x << "," << y;
        }
    }
    size_t outsideDrawn = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= 10 && x <= 50 && y >= 10 && y <= 30;
            if (!inside && rig.Pixel(x, y) != 0) ++outsideDrawn;
        }
    }
    EXPECT_EQ(outsideDrawn, 0u);
}

TEST(PatternFillTest, PatternStopsAtTheForegroundColour) {
    GraphicsRig rig(7);
    rig.console.DrawBox(3, 3, 28, 20, -1, true);
    rig.console.DrawBox(5, 5, 26, 18, 9, true);
    rig.console.DrawBox(6, 6, 25, 17, 0, false);
    rig.console.PatternFill(1, 1, std::string{'\xFF', 0, 0});
    EXPECT_TRUE(rig.Solid(5, 5, 26, 18, 1));
    EXPECT_EQ(rig.Count(1), 22u * 14u);
}

struct PatternCase {
    int mode;
    size_t length;
    bool refused;
};

TEST(PatternFillTest, EmptyOverlongAndTooManyRowsAreRefused) {
    const PatternCase cases[] = {
        {7, 0, true}, {7, 255, false}, {7, 256, true}, {1, 64, false}, {1, 65, true}, {0, 3, true},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " length " << c.length);
        GraphicsRig rig(c.mode);
        rig.console.PatternFill(0, 0, std::string(c.length, '\x55'));
        EXPECT_EQ(rig.failures, c.refused ? 1 : 0);
        if (c.mode != 0) {
            EXPECT_EQ(rig.Count(0) == kScreenPixels, c.refused);
        }
    }
}

}  // namespace
