// The picture as a window shows it: the script runner's enlarged shots and the window share it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/picture_scaler.h"

namespace {

// 320 x 200, black but for its four corner pixels, each a colour of its own.
Picture Corners() {
    Picture p;
    p.width = 320;
    p.height = 200;
    p.rgb.assign(320 * 200, 0);
    p.rgb[0] = 0xAA0000;
    p.rgb[319] = 0x00AA00;
    p.rgb[199 * 320] = 0x0000AA;
    p.rgb[199 * 320 + 319] = 0xFFFF55;
    return p;
}

TEST(PictureInWindow, FillsTheLargest4By3AreaWithBlackBarsAround) {
    const struct {
        int w, h;
        int left, top, right, bottom;  // the picture's area: first and last window pixel each way
    } cases[] = {
        {960, 720, 0, 0, 959, 719},
        {1280, 720, 160, 0, 1119, 719},  // bars left and right
        {960, 1000, 0, 140, 959, 859},   // bars above and below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Picture shown = PictureInWindow(Corners(), c.w, c.h);
        ASSERT_EQ(shown.width, c.w);
        ASSERT_EQ(shown.height, c.h);
        auto at = [&](int x, int y) { return shown.rgb[static_cast<size_t>(y * c.w + x)]; };
        EXPECT_EQ(at(c.left, c.top), 0xAA0000u);
        EXPECT_EQ(at(c.right, c.top), 0x00AA00u);
        EXPECT_EQ(at(c.left, c.bottom), 0x0000AAu);
        EXPECT_EQ(at(c.right, c.bottom), 0xFFFF55u);
        // Just outside the area, where there is room for a bar: black.
        EXPECT_EQ(at(std::max(c.left - 1, 0), c.top), c.left > 0 ? 0u : 0xAA0000u);
        EXPECT_EQ(at(c.left, std::max(c.top - 1, 0)), c.top > 0 ? 0u : 0xAA0000u);
        EXPECT_EQ(at(std::min(c.right + 1, c.w - 1), c.bottom), c.right < c.w - 1 ? 0u : 0xFFFF55u);
        EXPECT_EQ(at(c.right, std::min(c.bottom + 1, c.h - 1)), c.bottom < c.h - 1 ? 0u : 0xFFFF55u);
    }
}

}  // namespace
