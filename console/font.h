// The console's own 8 x 8 font: one glyph for every code page 437 code, drawn for this game.
#pragma once

#include <array>
#include <cstdint>

// Every glyph is a square of this many pixels a side, in the text modes and the graphics modes.
inline constexpr int kGlyphSize = 8;

// Row r (0 = top) of the glyph of code; bit 7 is the leftmost pixel.
uint8_t GlyphRow(uint8_t code, int row);
// The glyph of code as pixels, top row first, a row to a word: eight pixels of 0 or 1 in the order
// they lie on the screen (console/internal/pixel_row.h), for painting or comparing a cell at once.
const std::array<uint64_t, kGlyphSize>& GlyphPixelRows(uint8_t code);
