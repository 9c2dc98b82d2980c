// The screen written as a PNG picture: read back with libpng, its size and a few telling pixels,
// and a path that cannot be written.
#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "host/headless/headless_host.h"
#include "scratch_directory.h"

namespace {

// Pixels are packed three bytes each, rows from the top with no padding between them; At relies on
// this and checks no bounds.
struct ReadPicture {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgb;

    uint32_t At(int x, int y) const {
        // In a picture 640 wide, (639, 0) starts at byte 1917 and (0, 1) at byte 1920.
        const size_t i = static_cast<size_t>((y * width + x) * 3);
        return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
    }
};

// Reads the file back with libpng, insisting on 8-bit RGB as written.
bool ReadPng(const std::string& path, ReadPicture& picture) {
    png_image image;
    // libpng needs the opaque pointer null and the version set before it begins a read.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    // Taken before the next line overwrites it: until then the field holds the file's own format,
    // afterwards only the one asked for.
    const bool rgb8 = image.format == PNG_FORMAT_RGB;
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // The size follows from the format, so it is worked out after that is set: 640 by 200 gives
    // 384,000 bytes.
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows without gaps, as At expects.
    const bool read = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return read && rgb8;
}

class PngWriter : public testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }

    ScratchDirectory scratch_;
    // Bound from scratch_, so it must stay declared after it.
    const std::filesystem::path& directory_ = scratch_.Path();
};

TEST_F(PngWriter, EightyColumnTextIs640By200WithTheCellColours) {
    auto screen = std::make_unique<Screen>();
    screen->mode = 0;
    screen->textWidth = 80;
    // Cell 79 covers x 632 to 639 and y 0 to 7, so the checks take two opposite corners of it and
    // the pixel just left of it.
    screen->cells[79] = {219, 0x0E};  // a yellow full block in the top right corner
    screen->cells[24 * 80] = {' ', 0x10};  // a blank on blue in the bottom left corner
    std::string error;
    ASSERT_TRUE(WritePng(PathOf("text.png"), *screen, error)) << error;
    ReadPicture picture;
    ASSERT_TRUE(ReadPng(PathOf("text.png"), picture));
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 200);
    EXPECT_EQ(picture.At(639, 0), 0xFFFF55u);
    EXPECT_EQ(picture.At(632, 7), 0xFFFF55u);
    EXPECT_EQ(picture.At(631, 0), 0x000000u);
    EXPECT_EQ(picture.At(0, 199), 0x0000AAu);
}

TEST_F(PngWriter, GraphicsScreenIsWrittenThroughThePalette) {
    auto screen = std::make_unique<Screen>();
    screen->mode = 7;
    screen->textWidth = 40;
    for (int a = 0; a < 16; ++a) {
        screen->palette[static_cast<size_t>(a)] = static_cast<uint8_t>(a);
    }
    // Attribute 4 now shows colour 6, brown, so a writer that skipped the palette would give red
    // instead.
    screen->palette[4] = 6;
    screen->pixels[199 * 320 + 319] = 4;
    screen->pixels[1] = 9;
    std::string error;
    ASSERT_TRUE(WritePng(PathOf("mode7.png"), *screen, error)) << error;
    ReadPicture picture;
    ASSERT_TRUE(ReadPng(PathOf("mode7.png"), picture));
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 200);
    EXPECT_EQ(picture.At(319, 199), 0xAA5500u);
    EXPECT_EQ(picture.At(1, 0), 0x5555FFu);
    EXPECT_EQ(picture.At(0, 0), 0x000000u);
}

TEST_F(PngWriter, UnwritablePathFailsNamingThePath) {
    auto screen = std::make_unique<Screen>();
    // The first path lacks its parent directory; the second is itself a directory.
    for (const std::string& path : {PathOf("missing/shot.png"), directory_.string()}) {
        std::string error;
        EXPECT_FALSE(WritePng(path, *screen, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_GT(error.size(), path.size() + 2) << "the reason follows the path";
    }
}

}  // namespace
