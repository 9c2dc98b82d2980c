// Rectangles: colour resolution, filled and outlined, corners in any order, clipping at the screen's
// edges, and where the graphics cursor is left for the fills that follow.
#include <gtest/gtest.h>

#include "console/console.h"
#include "tests/graphics_rig.h"

namespace {

// Each test draws through the console on a rig in one screen mode and then reads the pixels back.
// Solid checks that a rectangle holds one attribute throughout, and Count gives how many pixels on
// the screen hold it, so the two together show a box that is whole with none of its colour
// outside. Corners are inclusive, and the cursor and the failure count are read after the drawing
// they belong to.
struct ColourCase {
    int mode;
    int colour;
    uint8_t attribute;
};

TEST(DrawBoxTest, FilledBoxPaintsTheResolvedColourAndNothingOutside) {
    // Mode 1 keeps 2 but takes 4 and 15 to 3; mode 7 keeps 9 and takes 200 to 15. In both, -1
    // gives the foreground, 3 or 15.
    const ColourCase cases[] = {
        {1, 15, 3}, {1, -1, 3}, {1, 2, 2}, {1, 4, 3}, {7, -1, 15}, {7, 9, 9}, {7, 200, 15},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " colour " << c.colour);
        GraphicsRig rig(c.mode);
        rig.console.DrawBox(5, 5, 26, 18, c.colour, true);
        EXPECT_TRUE(rig.Solid(5, 5, 26, 18, c.attribute));
        // Both corners belong to the box: 26 - 5 + 1 = 22 columns and 18 - 5 + 1 = 14 rows.
        EXPECT_EQ(rig.Count(c.attribute), 22u * 14u);
        EXPECT_EQ(rig.failures, 0);
    }
}

TEST(DrawBoxTest, OutlineIsOnePixelWideAndLeavesTheInsideAlone) {
    GraphicsRig rig(7);
    rig.console.DrawBox(5, 5, 26, 18, 4, true);
    rig.console.DrawBox(6, 6, 25, 17, 0, false);
    EXPECT_TRUE(rig.Solid(6, 6, 25, 6, 0));
    EXPECT_TRUE(rig.Solid(6, 17, 25, 17, 0));
    EXPECT_TRUE(rig.Solid(6, 6, 6, 17, 0));
    EXPECT_TRUE(rig.Solid(25, 6, 25, 17, 0));
    EXPECT_TRUE(rig.Solid(7, 7, 24, 16, 4));
    // The ring takes 240 - 180 = 60 of the 308 filled pixels, so 248 must keep colour 4.
    EXPECT_EQ(rig.Count(4), 22u * 14u - (20u * 12u - 18u * 10u));
}

TEST(DrawBoxTest, DegenerateOutlinesPaintEachPixelOnce) {
    const struct {
        int x1, y1, x2, y2;
        size_t pixels;
    } cases[] = {{3, 3, 3, 3, 1}, {3, 3, 10, 3, 8}, {3, 10, 3, 3, 8}, {3, 3, 4, 4, 4}};
    for (const auto& c : cases) {
        GraphicsRig rig(7);
        rig.console.DrawBox(c.x1, c.y1, c.x2, c.y2, 6, false);
        EXPECT_EQ(rig.Count(6), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(DrawBoxTest, CornersInAnyOrderAndCursorAtTheSecondAsPassed) {
    GraphicsRig rig(7);
    rig.console.DrawBox(25, 17, 6, 6, 2, true);
    EXPECT_TRUE(rig.Solid(6, 6, 25, 17, 2));
    EXPECT_EQ(rig.Count(2), 20u * 12u);
    // The cursor takes the second corner unsorted: (6, 6), not the larger (25, 17).
    EXPECT_EQ(rig.console.GraphicsX(), 6);
    EXPECT_EQ(rig.console.GraphicsY(), 6);

    // The blocks' fills start one pixel down and right of the outline's far corner.
    rig.console.DrawBox(6, 6, 25, 17, 0, false);
    // The first two arguments are offsets from the cursor, here (25, 17).
    rig.console.FloodFill(1, 1, 8, 15);
    EXPECT_EQ(rig.console.GraphicsX(), 26);
    EXPECT_EQ(rig.console.GraphicsY(), 18);
}

TEST(DrawBoxTest, PixelsOffTheScreenAreClippedNotWrapped) {
    GraphicsRig rig(7);
    rig.console.DrawBox(-10, -10, 5, 300, 3, true);
    EXPECT_TRUE(rig.Solid(0, 0, 5, 199, 3));
    // Columns -10 to 5 leave 0 to 5, and rows -10 to 300 leave 0 to 199.
    EXPECT_EQ(rig.Count(3), 6u * 200u);

    GraphicsRig outline(7);
    outline.console.DrawBox(-10, 190, 330, 250, 5, false);
    EXPECT_TRUE(outline.Solid(0, 190, 319, 190, 5)) << "only the top edge is on the screen";
    EXPECT_EQ(outline.Count(5), 320u);
    // Clipping limits the pixels only; the cursor keeps the x it was given.
    EXPECT_EQ(outline.console.GraphicsX(), 330);
    EXPECT_EQ(outline.failures, 0);
}

TEST(DrawBoxTest, TextModeAndColoursBelowTheForegroundAreRefused) {
    GraphicsRig text(0);
    text.console.DrawBox(1, 1, 5, 5, 7, true);
    EXPECT_EQ(text.failures, 1);
    EXPECT_EQ(text.console.GraphicsX(), 160) << "a refused box moves no cursor";

    GraphicsRig graphics(7);
    graphics.console.DrawBox(1, 1, 5, 5, -2, true);
    EXPECT_EQ(graphics.failures, 1);
    EXPECT_EQ(graphics.Count(0), graphics.console.GetScreen().pixels.size());
}

}  // namespace
