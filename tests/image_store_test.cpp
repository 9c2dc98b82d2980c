// The block image store: its bytes, little-endian words, the layout an image is kept in for each
// mode, what a slot and the end of the store allow, and placing an image back anywhere on screen.
#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "console/image_store.h"
#include "tests/graphics_rig.h"

namespace {

constexpr int kSlotBytes = 302;

std::vector<int> BytesAt(const ImageStore& store, int from, int count) {
    std::vector<int> bytes;
    for (int i = from; i < from + count; ++i) bytes.push_back(StoreByte(store, i));
    return bytes;
}

TEST(StoreByteTest, WordsAreLittleEndianAndBytesChangeOnlyTheirHalf) {
    ImageStore store{};
    store[1] = -2;  // 0xFFFE
    EXPECT_EQ(StoreByte(store, 2), 0xFE);
    EXPECT_EQ(StoreByte(store, 3), 0xFF);
    SetStoreByte(store, 0, 0x34);
    SetStoreByte(store, 1, 0x92);
    EXPECT_EQ(static_cast<uint16_t>(store[0]), 0x9234);
    SetStoreByte(store, 3, 0x01);
    EXPECT_EQ(store[1], 0x01FE);
}

TEST(CaptureImageTest, SixteenColourPixelsGoOneBitPlaneAfterAnother) {
    GraphicsRig rig(7);
    rig.SetPixel(0, 0, 5);   // planes 0 and 2
    rig.SetPixel(1, 0, 10);  // planes 1 and 3
    ImageStore store;
    store.fill(-1);
    rig.console.CaptureImage(0, 0, 1, 0, store, 1);
    EXPECT_EQ(rig.failures, 0);
    const std::vector<int> expected = {2, 0, 1, 0, 0x80, 0x40, 0x80, 0x40, 0xFF};
    EXPECT_EQ(BytesAt(store, kSlotBytes, 9), expected) << "header, four plane-rows, and no more";
}

TEST(CaptureImageTest, FourColourPixelsArePackedFromTheLeftWithZeroPadding) {
    GraphicsRig rig(1);
    rig.SetPixel(0, 0, 1);
    rig.SetPixel(1, 0, 2);
    rig.SetPixel(2, 0, 3);
    rig.SetPixel(4, 1, 2);
    ImageStore store;
    store.fill(-1);
    rig.console.CaptureImage(0, 0, 4, 1, store, 0);
    // 5 pixels of 2 bits make 10 bits per row: two bytes, the last six bits padding.
    const std::vector<int> expected = {10, 0, 2, 0, 0x6C, 0x00, 0x00, 0x80, 0xFF};
    EXPECT_EQ(BytesAt(store, 0, 9), expected);
}

TEST(CaptureImageTest, RoundTripInBothModesAtAnyX) {
    for (const int mode : {7, 1}) {
        SCOPED_TRACE(mode);
        GraphicsRig rig(mode);
        for (int y = 3; y <= 20; ++y) {
            for (int x = 3; x <= 28; ++x) rig.SetPixel(x, y, static_cast<uint8_t>((x * 7 + y * 3) % 16));
        }
        ImageStore store{};
        rig.console.CaptureImage(28, 20, 3, 3, store, 5);
        EXPECT_EQ(rig.console.GraphicsX(), 3);
        EXPECT_EQ(rig.console.GraphicsY(), 3);
        EXPECT_EQ(StoreByte(store, 5 * kSlotBytes), mode == 7 ? 26 : 52);
        EXPECT_EQ(StoreByte(store, 5 * kSlotBytes + 2), 18);
        rig.console.DrawBox(101, 51, 126, 68, -1, true);  // what the image must replace
        rig.console.PlaceImage(101, 51, store, 5);
        EXPECT_EQ(rig.console.GraphicsX(), 101);
        EXPECT_EQ(rig.console.GraphicsY(), 51);
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 26; ++x) ASSERT_EQ(rig.Pixel(101 + x, 51 + y), rig.Pixel(3 + x, 3 + y)) << x << "," << y;
        }
        EXPECT_EQ(rig.failures, 0);
    }
}

TEST(CaptureImageTest, ImageMayRunIntoTheNextSlotButNotPastTheStore) {
    GraphicsRig rig(7);
    rig.console.DrawBox(0, 0, 39, 17, 9, true);
    ImageStore store{};
    // 40 x 18 in four planes is 4 + 18 x 4 x 5 = 364 bytes: more than one slot holds.
    rig.console.CaptureImage(0, 0, 39, 17, store, 82);
    EXPECT_EQ(rig.failures, 1);
    EXPECT_EQ(store, ImageStore{}) << "nothing stored";

    rig.console.CaptureImage(0, 0, 39, 17, store, 81);
    EXPECT_EQ(rig.failures, 1);
    EXPECT_EQ(StoreByte(store, 81 * kSlotBytes + 363), 0xFF) << "the image's last byte lies in slot 82";
    rig.console.PlaceImage(200, 100, store, 81);
    EXPECT_TRUE(rig.Solid(200, 100, 239, 117, 9));

    // A header written by hand that promises more than the store has left is refused.
    for (int i = 0; i < 4; ++i) SetStoreByte(store, 82 * kSlotBytes + i, StoreByte(store, 81 * kSlotBytes + i));
    rig.console.PlaceImage(0, 100, store, 82);
    EXPECT_EQ(rig.failures, 2);
    EXPECT_EQ(rig.Pixel(0, 100), 0);
}

// Bytes written by hand, every padding bit set: the pixels past an image's right edge are never
// painted, even at the screen's right edge, and each plane gives its own bit of the attribute.
TEST(PlaceImageTest, PlanesAddUpAndPaddingBitsPaintNothing) {
    const struct {
        int mode, widthBits;
        std::vector<int> row;  // one pixel row, plane-row after plane-row
        std::vector<int> pixels;
    } cases[] = {
        {7, 3, {0xBF, 0x7F, 0xFF, 0xFF}, {13, 14, 15}},  // plane 0 lacks pixel 1, plane 1 pixel 0
        {1, 10, {0x1B, 0xFF}, {0, 1, 2, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        GraphicsRig rig(c.mode);
        rig.console.DrawBox(0, 0, 319, 199, 2, true);
        ImageStore store{};
        const int at = 4 * kSlotBytes;
        SetStoreByte(store, at, static_cast<uint8_t>(c.widthBits));
        SetStoreByte(store, at + 2, 2);  // two rows, the same twice
        const int rowBytes = static_cast<int>(c.row.size());
        for (int i = 0; i < 2 * rowBytes; ++i)
            SetStoreByte(store, at + 4 + i, static_cast<uint8_t>(c.row[i % rowBytes]));
        const int width = static_cast<int>(c.pixels.size());
        rig.console.PlaceImage(320 - width, 10, store, 4);
        EXPECT_EQ(rig.failures, 0);
        for (int y = 10; y <= 11; ++y) {
            for (int i = 0; i < width; ++i) EXPECT_EQ(rig.Pixel(320 - width + i, y), c.pixels[i]) << i << "," << y;
            EXPECT_EQ(rig.Pixel(319 - width, y), 2) << "left of the image";
        }
        EXPECT_TRUE(rig.Solid(0, 11, 319 - width, 12, 2)) << "the next rows' first pixels are not the image's";
    }
}

struct PlaceCase {
    int x, y, slot;
    bool refused;
};

TEST(PlaceImageTest, ImageMustLieWhollyOnTheScreenInAnExistingSlot) {
    const PlaceCase cases[] = {
        {294, 182, 1, false}, {295, 0, 1, true}, {0, 183, 1, true}, {-1, 0, 1, true},
        {0, -1, 1, true},     {0, 0, 83, true},  {0, 0, -1, true},  {0, 0, 2, true},  // slot 2 was never captured
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " slot " << c.slot);
        GraphicsRig rig(7);
        rig.console.DrawBox(3, 3, 28, 20, 12, true);
        ImageStore store{};
        rig.console.CaptureImage(3, 3, 28, 20, store, 1);
        rig.console.DrawBox(3, 3, 28, 20, 0, true);
        rig.console.PlaceImage(c.x, c.y, store, c.slot);
        EXPECT_EQ(rig.failures, c.refused ? 1 : 0);
        EXPECT_EQ(rig.Count(12), c.refused ? 0u : 26u * 18u);
        EXPECT_EQ(rig.console.GraphicsX(), c.refused ? 28 : c.x) << "a refused placement moves no cursor";
    }
}

TEST(CaptureImageTest, BadSlotTextModeAndRectanglesOffTheScreenAreRefused) {
    const struct {
        int mode, x1, y1, x2, y2, slot;
    } cases[] = {
        {7, 0, 0, 25, 17, -1}, {7, 0, 0, 25, 17, 83}, {0, 0, 0, 25, 17, 1},
        {7, 300, 0, 320, 17, 1}, {7, 0, -1, 25, 17, 1}, {1, 0, 190, 25, 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " slot " << c.slot << " " << c.x1 << "," << c.y1
                                        << " " << c.x2 << "," << c.y2);
        GraphicsRig rig(c.mode);
        ImageStore store{};
        rig.console.CaptureImage(c.x1, c.y1, c.x2, c.y2, store, c.slot);
        EXPECT_EQ(rig.failures, 1);
        EXPECT_EQ(store, ImageStore{});
    }
}

}  // namespace
