// Where the picture sits in the window and how the pointer finds its way back to driver units.
#include "host/window_layout.h"

#include <gtest/gtest.h>

namespace {

using window_layout::PictureRect;
using window_layout::Rect;

TEST(WindowLayout, PictureIsTheLargestCentred4By3Area) {
    struct Case {
        int w, h;
        Rect expected;
    } cases[] = {
        {960, 720, {0, 0, 960, 720}},
        {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
        {1280, 1024, {0, 32, 1280, 960}},    // bars above and below
        {321, 240, {0, 0, 320, 240}},        // an odd pixel stays black
    };
    for (const Case& c : cases) {
        const Rect r = PictureRect(c.w, c.h);
        EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
    }
}

TEST(WindowLayout, DefaultWindowIsScaledForTheDesktopAndShrinksByWholeStepsToFitItsRoom) {
    struct Case {
        int roomW, roomH;
        double scale;
        int w, h;
    } cases[] = {
        {1920, 1080, 1, 960, 720},
        {800, 600, 1, 640, 480},
        {300, 200, 1, 320, 240},
        {3840, 2160, 2, 1920, 1440},    // 192 dpi
        {3840, 2160, 1.5, 1440, 1080},  // 144 dpi
        {2560, 1400, 2, 1600, 1200},    // 192 dpi on a smaller screen: the largest step that fits
        {1280, 720 - 30, 1, 640, 480},  // a 1280 x 720 desktop whose frame takes 30 rows
        {1280, 720, 1, 960, 720},       // without a frame the default fits
        {1920, 1080, 0.5, 960, 720},    // never smaller than the window a player knows
    };
    for (const Case& c : cases) {
        const Rect r = window_layout::DefaultWindow(c.roomW, c.roomH, c.scale);
        EXPECT_EQ(r.w, c.w) << c.roomW << "x" << c.roomH << " at " << c.scale;
        EXPECT_EQ(r.h, c.h) << c.roomW << "x" << c.roomH << " at " << c.scale;
    }
}

TEST(WindowLayout, PointerMapsToDriverUnitsAndCountsOnPastThePicture) {
    const Rect area = PictureRect(1280, 1024);  // 1280 x 960 at y 32: 4 window pixels a column
    struct Case {
        int x, y, dx, dy;
    } cases[] = {
        {0, 32, 0, 0},
        {3, 32, 0, 0},          // still column 0
        {4, 32, 2, 0},          // column 1 is driver x 2: half pixels
        {1279, 991, 638, 199},  // the last pixel: x 638 as the driver reports it
        {640, 31, 320, -1},     // the bar's last row above the picture is row -1, not row 0
        {640, 0, 320, -7},      // higher up the bar
        {640, 992, 320, 200},   // the bar's first row below: one past the last row
        {-5, 500, -4, 97},      // left of the window while a button is held
    };
    for (const Case& c : cases) {
        const auto p = window_layout::ToDriver(c.x, c.y, area, 320, 200);
        EXPECT_EQ(p.x, c.dx) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.dy) << c.x << "," << c.y;
    }
    // The 80-column screen has one driver unit a pixel.
    EXPECT_EQ(window_layout::ToDriver(1279, 500, area, 640, 200).x, 639);
}

}  // namespace
