// The mouse driver's pointer over the window's picture.
#include "host/pointer_overlay.h"

#include <array>
#include <string>

#include "console/console.h"
#include "console/font.h"

namespace {

// Our arrow, 7 pixels wide and 11 high: '#' the white body, '.' its black rim, ' ' see-through.
// It leans left with its hot spot at the top left, like the drivers' default.
constexpr std::array<const char*, 11> kArrow = {
    ".      ",
    "..     ",
    ".#.    ",
    ".##.   ",
    ".###.  ",
    ".####. ",
    ".#####.",
    ".###...",
    ".#.##. ",
    ".. .#. ",
    "    .. ",
};

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// The driver's text pointer keeps the character and flips both colours (its masks: and FFFFh,
// xor 7700h).
constexpr uint8_t kTextPointerXor = 0x77;

void DrawArrow(Picture& picture, int px, int py) {
    for (int row = 0; row < static_cast<int>(kArrow.size()); ++row) {
        for (int col = 0; kArrow[row][col] != '\0'; ++col) {
            const char mark = kArrow[row][col];
            const int x = px + col, y = py + row;
            if (mark == ' ' || x >= picture.width || y >= picture.height) continue;
            picture.rgb[y * picture.width + x] = mark == '#' ? kWhite : kBlack;
        }
    }
}

void TurnCell(Picture& picture, const Screen& screen, int column, int row) {
    const TextCell cell = screen.cells[row * Screen::kMaxColumns + column];
    const uint8_t attr = cell.attr ^ kTextPointerXor;
    const uint32_t fore = StandardColour(attr & 0x0F);
    const uint32_t back = StandardColour(attr >> 4);
    for (int gy = 0; gy < kGlyphSize; ++gy) {
        const uint8_t bits = GlyphRow(cell.code, gy);
        for (int gx = 0; gx < kGlyphSize; ++gx) {
            const int x = column * kGlyphSize + gx, y = row * kGlyphSize + gy;
            if (x >= picture.width || y >= picture.height) continue;
            picture.rgb[y * picture.width + x] = (bits & (0x80 >> gx)) ? fore : back;
        }
    }
}

// The text pointer's cell at driver position (x, y); false off the grid. The driver's virtual
// screen is 640 units across: 16 per column at 40, 8 at 80.
bool PointerCell(const Screen& screen, int x, int y, int& column, int& row) {
    const int unitsPerColumn = Console::kMouseWidth / screen.textWidth;
    column = x / unitsPerColumn, row = y / kGlyphSize;
    return column >= 0 && column < screen.textWidth && row >= 0 && row < Screen::kRows;
}

}  // namespace

ScreenArea PointerArea(const Screen& screen, int x, int y) {
    if (screen.mode != 0) {
        const int left = x / 2;
        return {left, y, left + static_cast<int>(std::char_traits<char>::length(kArrow[0])) - 1,
                y + static_cast<int>(kArrow.size()) - 1};
    }
    int column = 0, row = 0;
    if (!PointerCell(screen, x, y, column, row)) return {};
    return {column * kGlyphSize, row * kGlyphSize, column * kGlyphSize + kGlyphSize - 1,
            row * kGlyphSize + kGlyphSize - 1};
}

void DrawPointer(Picture& picture, const Screen& screen, int x, int y) {
    if (picture.width <= 0 || picture.height <= 0) return;
    if (screen.mode != 0) {
        DrawArrow(picture, x / 2, y);
        return;
    }
    int column = 0, row = 0;
    if (!PointerCell(screen, x, y, column, row)) return;
    TurnCell(picture, screen, column, row);
}
