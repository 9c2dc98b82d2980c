// The window's enlargement drawn part by part must come out exactly as drawn whole.
#include "host/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

Picture Pattern(int width, uint32_t seed) {
    Picture p;
    p.width = width, p.height = 200;
    p.rgb.resize(static_cast<size_t>(width * 200));
    for (size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = static_cast<uint32_t>((i * 2654435761u + seed) & 0xFFFFFF);
    return p;
}

class PartialScaling : public testing::TestWithParam<window_layout::Rect> {};

TEST_P(PartialScaling, APartDrawnOverAWholeEqualsTheWholeDrawnAfresh) {
    const window_layout::Rect window = GetParam();
    const window_layout::Rect area = window_layout::PictureRect(window.w, window.h);
    const int pitch = window.w * 4;
    std::vector<uint8_t> pieces(static_cast<size_t>(pitch * window.h)), whole(pieces.size());
    Picture picture = Pattern(320, 1);
    PictureScaler byParts, inOne;
    byParts.Draw(picture, area, pieces.data(), pitch, ScreenArea::Whole());
    // A block of a slide moves, then a line of text changes.
    const ScreenArea parts[] = {{61, 40, 86, 59}, {264, 8, 319, 15}, {0, 199, 0, 199}};
    Picture next = Pattern(320, 2);
    for (const ScreenArea& part : parts) {
        for (int y = part.top; y <= part.bottom; ++y) {
            for (int x = part.left; x <= part.right; ++x) {
                picture.rgb[static_cast<size_t>(y * 320 + x)] = next.rgb[static_cast<size_t>(y * 320 + x)];
            }
        }
        const window_layout::Rect cover = byParts.Cover(picture, area, part);
        const window_layout::Rect drawn = byParts.Draw(picture, area, pieces.data(), pitch, part);
        EXPECT_GT(drawn.w, 0);
        EXPECT_LT(drawn.w * drawn.h, area.w * area.h / 4) << "only the part is drawn";
        EXPECT_TRUE(cover.x == drawn.x && cover.y == drawn.y && cover.w == drawn.w && cover.h == drawn.h);
        // The same part drawn on its own, into pixels of just its size, is the same window pixels.
        std::vector<uint32_t> alone(static_cast<size_t>(cover.w * cover.h));
        byParts.Draw(picture, area, reinterpret_cast<uint8_t*>(alone.data()), cover.w * 4, part, cover.x, cover.y);
        for (int y = 0; y < cover.h; ++y) {
            for (int x = 0; x < cover.w; ++x) {
                uint32_t shown = 0;
                std::memcpy(&shown, &pieces[static_cast<size_t>((cover.y + y) * pitch + (cover.x + x) * 4)], 4);
                ASSERT_EQ(alone[static_cast<size_t>(y * cover.w + x)], shown) << "at " << x << "," << y;
            }
        }
    }
    inOne.Draw(picture, area, whole.data(), pitch, ScreenArea::Whole());
    EXPECT_EQ(pieces, whole);
}

// A window painted whole a band of rows at a time, each band in pixels of its own that hold just
// its rows, shows exactly the window painted in one go: rows blended across a band's edge too.
TEST_P(PartialScaling, AWindowPaintedInBandsEqualsItPaintedInOne) {
    const window_layout::Rect window = GetParam();
    const window_layout::Rect area = window_layout::PictureRect(window.w, window.h);
    const int pitch = window.w * 4;
    const Picture picture = Pattern(640, 3);
    std::vector<uint8_t> whole(static_cast<size_t>(pitch * window.h));
    PictureScaler().Draw(picture, area, whole.data(), pitch, ScreenArea::Whole());
    for (const int band : {1, 7, 64, window.h - 1}) {
        std::vector<uint8_t> banded(whole.size());
        PictureScaler scaler;
        for (int y = 0; y < window.h; y += band) {
            const int rows = std::min(band, window.h - y);
            std::vector<uint8_t> own(static_cast<size_t>(pitch * rows));
            const window_layout::Rect drawn =
                scaler.Draw(picture, area, own.data(), pitch, ScreenArea::Whole(), 0, y, y, y + rows);
            ASSERT_TRUE(drawn.h == 0 || (drawn.y >= y && drawn.y + drawn.h <= y + rows)) << "band at " << y;
            std::memcpy(&banded[static_cast<size_t>(y * pitch)], own.data(), own.size());
        }
        EXPECT_EQ(banded, whole) << "bands of " << band << " rows";
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, PartialScaling,
                         testing::Values(window_layout::Rect{0, 0, 960, 720}, window_layout::Rect{0, 0, 1920, 1080},
                                         window_layout::Rect{0, 0, 333, 250}));

}  // namespace
