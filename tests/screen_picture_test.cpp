// The screen as a viewer sees it: the standard colours, the picture of each mode, the screen read
// back as text and the text the program leaves behind. The screens here are filled by hand.
#include "console/screen_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/font.h"

namespace {

// Checks the pure conversions from a Screen to colours, pixels and text. Small helpers build a
// Screen and poke cells or pixels into it, then RenderPicture, RenderChanges, ScreenText or
// FinalScreenText turns it into something compared with values worked out by hand. No console
// takes part, so a failure points at the conversion or the font, not at how the screen was
// written. The constant is the UTF-8 form of U+FFFD, expected wherever a graphics cell cannot be
// read as a character.
const std::string kUnknown = "\xEF\xBF\xBD";

// Cells keep their default contents, which the tests below expect to read and render as blanks.
std::unique_ptr<Screen> TextScreen(int width) {
    auto screen = std::make_unique<Screen>();
    screen->mode = 0;
    screen->textWidth = width;
    return screen;
}

std::unique_ptr<Screen> GraphicsScreen(int mode) {
    auto screen = std::make_unique<Screen>();
    screen->mode = mode;
    screen->textWidth = 40;
    // Each attribute starts out showing the colour of its own number, so a test that changes one
    // entry knows the rest.
    for (int a = 0; a < 16; ++a) {
        screen->palette[static_cast<size_t>(a)] = static_cast<uint8_t>(a);
    }
    return screen;
}

// Rows and columns count from 1. The stride is kMaxColumns whatever the text width, so row 2,
// column 80 is at index kMaxColumns + 79, and narrowing the screen hides cells without moving
// them.
void SetCell(Screen& screen, int row, int column, uint8_t code, uint8_t attr) {
    screen.cells[static_cast<size_t>((row - 1) * Screen::kMaxColumns + (column - 1))] = {code, attr};
}

// Paints a glyph into the 8 x 8 cell (row, column) as the graphics modes write a character.
void PaintGlyph(Screen& screen, int row, int column, uint8_t code, uint8_t colour) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The high bit of a glyph row is its leftmost pixel.
            const bool lit = (GlyphRow(code, y) & (0x80 >> x)) != 0;
            const int px = 8 * (column - 1) + x;
            const int py = 8 * (row - 1) + y;
            // Unlit pixels are written as 0 too, so painting replaces whatever the cell held. Row
            // 2, column 40 starts at pixel (312, 8).
            screen.pixels[static_cast<size_t>(py * Screen::kWidthPx + px)] = lit ? colour : 0;
        }
    }
}

// Counts the bytes that do not have the form 10xxxxxx, which in valid UTF-8 is one per character.
// The heart, E2 99 A5, counts as 1 where size() would say 3.
size_t CodePoints(const std::string& utf8) {
    size_t count = 0;
    for (char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

TEST(StandardColours, FollowTheIrgbRuleExceptBrown) {
    for (int i = 0; i < 16; ++i) {
        // Bit 3 lifts all three channels by 0x55, and bits 2, 1 and 0 add 0xAA to red, green and
        // blue. Colour 12 has low 0x55 and on 0xFF, giving 0xFF5555.
        const uint32_t low = (i & 8) ? 0x55 : 0x00;
        const uint32_t on = 0xAA + low;
        uint32_t red = (i & 4) ? on : low;
        uint32_t green = (i & 2) ? on : low;
        uint32_t blue = (i & 1) ? on : low;
        // The rule alone would give 0xAAAA00, a dark yellow; brown has its green halved.
        if (i == 6) {
            green = 0x55;
        }
        EXPECT_EQ(StandardColour(i), (red << 16) | (green << 8) | blue) << "colour " << i;
    }
    EXPECT_EQ(StandardColour(6), 0xAA5500u);
}

// These equal standard colours 0, 11, 13 and 15.
TEST(StandardColours, ModeOneShowsBlackLightCyanLightMagentaWhite) {
    EXPECT_EQ(ModeOneColour(0), 0x000000u);
    EXPECT_EQ(ModeOneColour(1), 0x55FFFFu);
    EXPECT_EQ(ModeOneColour(2), 0xFF55FFu);
    EXPECT_EQ(ModeOneColour(3), 0xFFFFFFu);
}

TEST(RenderPicture, SixteenColourModeShowsEachAttributeThroughThePalette) {
    auto screen = GraphicsScreen(7);
    screen->pixels[0] = 8;
    screen->pixels[319] = 6;
    // Pixels are stored row by row, so this is x 5 on the bottom row; with index 319, the end of
    // the top row, it would expose a wrong stride.
    screen->pixels[199 * 320 + 5] = 15;
    screen->palette[8] = 1;  // attribute 8 shown as blue
    const Picture picture = RenderPicture(*screen);
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    ASSERT_EQ(picture.rgb.size(), 320u * 200u);
    EXPECT_EQ(picture.rgb[0], 0x0000AAu);
    EXPECT_EQ(picture.rgb[319], 0xAA5500u);
    EXPECT_EQ(picture.rgb[199 * 320 + 5], 0xFFFFFFu);
    EXPECT_EQ(picture.rgb[1], 0x000000u);
}

TEST(RenderPicture, FourColourModeIgnoresThePalette) {
    auto screen = GraphicsScreen(1);
    screen->pixels[100 * 320 + 160] = 2;
    // If the palette were applied here, attribute 2 would come out as red, 0xAA0000, instead of
    // light magenta.
    screen->palette[2] = 4;
    const Picture picture = RenderPicture(*screen);
    ASSERT_EQ(picture.width, 320);
    EXPECT_EQ(picture.rgb[100 * 320 + 160], 0xFF55FFu);
}

TEST(RenderPicture, TextCellsShowTheirGlyphInTheirColours) {
    auto screen = TextScreen(80);
    // The low four bits are the foreground and the high ones the background: 0x1E is 14 on 1.
    // Column 80 starts at x 632, so the checks at 639 and 7 * 640 + 632 are the block's top right
    // and bottom left pixels.
    SetCell(*screen, 1, 80, 219, 0x1E);  // full block, yellow on blue
    SetCell(*screen, 25, 1, 'A', 0x4F);  // white on red
    const Picture picture = RenderPicture(*screen);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 200);
    EXPECT_EQ(picture.rgb[639], 0xFFFF55u);
    EXPECT_EQ(picture.rgb[7 * 640 + 632], 0xFFFF55u);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool lit = (GlyphRow('A', y) & (0x80 >> x)) != 0;
            // Row 25 starts at y 8 * 24 = 192.
            EXPECT_EQ(picture.rgb[static_cast<size_t>((192 + y) * 640 + x)], lit ? 0xFFFFFFu : 0xAA0000u)
                << x << "," << y;
        }
    }
    // An untouched cell is a light grey blank on black.
    EXPECT_EQ(picture.rgb[100 * 640 + 300], 0x000000u);

    EXPECT_EQ(RenderPicture(*TextScreen(40)).width, 320);
}

TEST(RenderChanges, RepaintsAPartAndTellsWhichColoursChanged) {
    auto screen = GraphicsScreen(7);
    Picture picture = RenderPicture(*screen);
    // A 26 x 18 block whose left column already held its colour: only the rest changes.
    for (int y = 40; y < 58; ++y) {
        for (int x = 60; x < 86; ++x) screen->pixels[static_cast<size_t>(y * 320 + x)] = 4;
    }
    // This part ends one column short of the block, so the picture must stay stale for the later
    // call to find the change.
    const ScreenArea none = RenderChanges(*screen, {0, 0, 59, 199}, picture);
    EXPECT_TRUE(none.Empty()) << "outside the part nothing is looked at";
    Picture fresh = RenderPicture(*screen);
    // Copies the block's left column from the full render, so the old picture already agrees there
    // and the change should start at 61, not 60.
    for (int y = 40; y < 58; ++y) picture.rgb[static_cast<size_t>(y * 320 + 60)] = fresh.rgb[static_cast<size_t>(y * 320 + 60)];
    // The result is the box around the pixels whose colour differs, not the part asked for, with
    // right and bottom inclusive: 60 + 26 - 1 = 85 and 40 + 18 - 1 = 57.
    const ScreenArea changed = RenderChanges(*screen, {50, 30, 99, 79}, picture);
    EXPECT_EQ(changed.left, 61);
    EXPECT_EQ(changed.top, 40);
    EXPECT_EQ(changed.right, 85);
    EXPECT_EQ(changed.bottom, 57);
    // The part covers the whole block, so a partial repaint must match a full one.
    EXPECT_EQ(picture.rgb, fresh.rgb);
    EXPECT_TRUE(RenderChanges(*screen, ScreenArea::Whole(), picture).Empty()) << "painted again, nothing new";
}

TEST(RenderChanges, APaletteChangeIsSeenWhereItsAttributeStands) {
    auto screen = GraphicsScreen(7);
    screen->pixels[static_cast<size_t>(10 * 320 + 20)] = 9;
    Picture picture = RenderPicture(*screen);
    // No pixel changes here, so the difference can be found only by comparing the resulting
    // colours.
    screen->palette[9] = 14;
    const ScreenArea changed = RenderChanges(*screen, ScreenArea::Whole(), picture);
    EXPECT_EQ(changed.left, 20);
    EXPECT_EQ(changed.right, 20);
    EXPECT_EQ(changed.top, 10);
    EXPECT_EQ(changed.bottom, 10);
}

TEST(ScreenText, TextModeReadsEveryCellOfTheGridAsUnicode) {
    auto screen = TextScreen(80);
    SetCell(*screen, 1, 1, 201, 7);   // double top left corner
    SetCell(*screen, 1, 2, 3, 7);     // heart
    // Codes 0 and 255 both read as plain spaces, which are the two blanks before the x in the
    // expected line.
    SetCell(*screen, 1, 3, 0, 7);
    SetCell(*screen, 1, 4, 255, 7);
    SetCell(*screen, 1, 5, 'x', 7);
    SetCell(*screen, 2, 80, 'z', 7);
    const std::vector<std::string> lines = ScreenText(*screen);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "\xE2\x95\x94\xE2\x99\xA5  x" + std::string(75, ' '));
    EXPECT_EQ(lines[1], std::string(79, ' ') + "z");
    for (const std::string& line : lines) {
        EXPECT_EQ(CodePoints(line), 80u);
    }
    // Written while the screen is 80 wide, then cut off by the narrower width: column 41 must not
    // appear in a 40-column line.
    SetCell(*screen, 1, 41, 'q', 7);
    screen->textWidth = 40;
    EXPECT_EQ(ScreenText(*screen)[0].find('q'), std::string::npos);
    EXPECT_EQ(CodePoints(ScreenText(*screen)[0]), 40u);
}

TEST(ScreenText, GraphicsCellsReadBackOnlyAsTheirModesTextColour) {
    struct Case {
        int mode;
        uint8_t colour;
        std::string reads;
    };
    // The shape is a perfect H in every case; the colour alone decides whether it reads. That is
    // 15 in mode 7 and 3 in mode 1.
    const Case cases[] = {
        {7, 15, "H"},      {7, 14, kUnknown}, {7, 3, kUnknown},
        {1, 3, "H"},       {1, 2, kUnknown},
    };
    for (const Case& c : cases) {
        auto screen = GraphicsScreen(c.mode);
        // The last column, so the character must land after exactly 39 blanks.
        PaintGlyph(*screen, 2, 40, 'H', c.colour);
        const std::vector<std::string> lines = ScreenText(*screen);
        ASSERT_EQ(lines.size(), 25u);
        EXPECT_EQ(lines[1], std::string(39, ' ') + c.reads) << "mode " << c.mode << " colour "
                                                             << int{c.colour};
        EXPECT_EQ(lines[0], std::string(40, ' '));
    }
}

TEST(ScreenText, GraphicsCellsThatAreNoCharacterReadAsReplacement) {
    auto screen = GraphicsScreen(7);
    PaintGlyph(*screen, 1, 1, 1, 15);      // white smiling face
    PaintGlyph(*screen, 1, 2, 'e', 15);
    // Pixel (15, 7) lies in the second cell, x 8 to 15. One pixel off is enough to make the whole
    // cell unreadable; there is no nearest match.
    screen->pixels[7 * 320 + 15] = 15;     // a stray pixel in the bottom corner of the 'e'
    PaintGlyph(*screen, 1, 3, 219, 15);    // a full block the game never writes in graphics
    PaintGlyph(*screen, 1, 4, '~', 15);
    EXPECT_EQ(ScreenText(*screen)[0],
              "\xE2\x98\xBA" + kUnknown + kUnknown + "~" + std::string(36, ' '));
}

TEST(FinalScreenText, CutsTrailingBlanksAndBlankRowsButKeepsLeadingOnes) {
    auto screen = TextScreen(80);
    SetCell(*screen, 2, 3, 'H', 7);
    SetCell(*screen, 2, 4, 'i', 7);
    SetCell(*screen, 4, 1, 3, 7);
    // Code 255 reads as a blank, so it is trimmed from behind the heart like a space.
    SetCell(*screen, 4, 2, 255, 7);
    // Blank rows 1 and 3 survive as bare line ends because text follows them; rows 5 to 25 are
    // dropped.
    EXPECT_EQ(FinalScreenText(*screen), "\n  Hi\n\n\xE2\x99\xA5\n");
    // A wholly blank screen gives no line end at all.
    EXPECT_EQ(FinalScreenText(*TextScreen(80)), "");
}

}  // namespace
