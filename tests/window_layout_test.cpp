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

TEST(WindowLayout, DefaultWindowShrinksByWholeStepsToFitTheDesktop) {
    auto r = window_layout::DefaultWindow(1920, 1080);
    EXPECT_EQ(r.w, 960);
    EXPECT_EQ(r.h, 720);
    r = window_layout::DefaultWindow(800, 600);
    EXPECT_EQ(r.w, 640);
    EXPECT_EQ(r.h, 480);
    r = window_layout::DefaultWindow(300, 200);
    EXPECT_EQ(r.w, 320);
    EXPECT_EQ(r.h, 240);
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
