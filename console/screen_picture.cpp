// The screen as a viewer sees it: the picture with the palette applied, and the screen read back
// as text, character by character, for the screen dumps and the final text screen.
#include "console/screen_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/font.h"

namespace {

// The 16 standard PC colours, in IRGB order: each gun AAh when on, plus 55h on all guns with the
// intensity bit; colour 6 is brown, not dark yellow, because its green gun is halved.
constexpr std::array<uint32_t, 16> kStandardColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The four-colour mode shows palette 1 at high intensity on a black background.
constexpr std::array<uint32_t, 4> kModeOneColours = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};

constexpr int kCell = kGlyphSize;  // a character cell is one glyph in every mode
constexpr int kGraphicsColumns = Screen::kWidthPx / kCell;

// What a cell that matches no character reads as.
const std::string kUnknownCell = "\xEF\xBF\xBD";  // U+FFFD

bool GlyphPixel(uint8_t code, int x, int y) {
    return (GlyphRow(code, y) & (0x80 >> x)) != 0;
}

const TextCell& CellAt(const Screen& screen, int row, int column) {
    return screen.cells[static_cast<size_t>(row * Screen::kMaxColumns + column)];
}

int TextColumns(const Screen& screen) {
    return screen.textWidth == Screen::kMaxColumns ? Screen::kMaxColumns : Screen::kMaxColumns / 2;
}

// The characters the game writes in the graphics modes, by the bits of their eight glyph rows; only
// these can be told back from the pixels.
const std::map<uint64_t, uint8_t>& ReadableGlyphs() {
    static const std::map<uint64_t, uint8_t> glyphs = [] {
        std::map<uint64_t, uint8_t> byBits;
        auto add = [&byBits](int code) {
            uint64_t bits = 0;
            for (int row = 0; row < kCell; ++row) {
                bits = (bits << 8) | GlyphRow(static_cast<uint8_t>(code), row);
            }
            byBits.emplace(bits, static_cast<uint8_t>(code));
        };
        add(1);
        add(2);
        for (int code = 32; code <= 126; ++code) {
            add(code);
        }
        return byBits;
    }();
    return glyphs;
}

std::string ReadGraphicsCell(const Screen& screen, int row, int column, uint8_t textColour) {
    uint64_t bits = 0;
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const int px = column * kCell + x;
            const int py = row * kCell + y;
            const uint8_t attribute = screen.pixels[static_cast<size_t>(py * Screen::kWidthPx + px)];
            if (attribute != textColour && attribute != 0) {
                return kUnknownCell;
            }
            bits = (bits << 1) | (attribute == textColour ? 1 : 0);
        }
    }
    const auto& glyphs = ReadableGlyphs();
    const auto found = glyphs.find(bits);
    return found == glyphs.end() ? kUnknownCell : Cp437ToUtf8(found->second);
}

// The colour the player sees at pixel (x, y) of the picture.
uint32_t PixelColour(const Screen& screen, int x, int y) {
    if (screen.mode == kFourColourMode) return ModeOneColour(screen.pixels[static_cast<size_t>(y * Screen::kWidthPx + x)]);
    if (screen.mode == kSixteenColourMode) {
        const uint8_t attribute = screen.pixels[static_cast<size_t>(y * Screen::kWidthPx + x)];
        return StandardColour(screen.palette[attribute & 0x0F]);
    }
    const TextCell& cell = CellAt(screen, y / kCell, x / kCell);
    // The whole high nibble is the background: the game never sets the blink bit.
    return StandardColour(GlyphPixel(cell.code, x % kCell, y % kCell) ? cell.attr & 0x0F : cell.attr >> 4);
}

}  // namespace

uint32_t StandardColour(int index) {
    return kStandardColours[static_cast<size_t>(index & 0x0F)];
}

uint32_t ModeOneColour(int attribute) {
    return kModeOneColours[static_cast<size_t>(attribute & 0x03)];
}

int PictureWidth(const Screen& screen) {
    return screen.mode != kFourColourMode && screen.mode != kSixteenColourMode ? TextColumns(screen) * kCell
                                                                                : Screen::kWidthPx;
}

Picture RenderPicture(const Screen& screen) {
    Picture picture;
    picture.width = PictureWidth(screen);
    picture.height = Screen::kHeightPx;
    picture.rgb.assign(static_cast<size_t>(picture.width * picture.height), 0);
    RenderChanges(screen, ScreenArea::Whole(), picture);
    return picture;
}

ScreenArea RenderChanges(const Screen& screen, const ScreenArea& area, Picture& picture) {
    ScreenArea changed;
    const int right = std::min(area.right, picture.width - 1), bottom = std::min(area.bottom, picture.height - 1);
    for (int y = std::max(area.top, 0); y <= bottom; ++y) {
        uint32_t* row = &picture.rgb[static_cast<size_t>(y * picture.width)];
        int first = -1, last = -1;
        for (int x = std::max(area.left, 0); x <= right; ++x) {
            const uint32_t colour = PixelColour(screen, x, y);
            if (row[x] == colour) continue;
            row[x] = colour;
            if (first < 0) first = x;
            last = x;
        }
        if (first >= 0) changed.Add({first, y, last, y});
    }
    return changed;
}

std::vector<std::string> ScreenText(const Screen& screen) {
    std::vector<std::string> lines(Screen::kRows);
    if (screen.mode != kFourColourMode && screen.mode != kSixteenColourMode) {
        const int columns = TextColumns(screen);
        for (int row = 0; row < Screen::kRows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const uint8_t code = CellAt(screen, row, column).code;
                // Codes 0 and 255 show as blank cells, so they read as blanks.
                lines[static_cast<size_t>(row)] += (code == 0 || code == 255) ? " " : Cp437ToUtf8(code);
            }
        }
        return lines;
    }
    // The text colour of the graphics modes is their highest attribute.
    const uint8_t textColour = screen.mode == kSixteenColourMode ? 15 : 3;
    for (int row = 0; row < Screen::kRows; ++row) {
        for (int column = 0; column < kGraphicsColumns; ++column) {
            lines[static_cast<size_t>(row)] += ReadGraphicsCell(screen, row, column, textColour);
        }
    }
    return lines;
}

std::string FinalScreenText(const Screen& screen) {
    std::vector<std::string> lines = ScreenText(screen);
    for (std::string& line : lines) {
        line.erase(line.find_last_not_of(' ') + 1);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}
