// Each 8-bit channel widened (or narrowed) to the screen's bits by repeating its own high bits,
// so that black stays black and full stays full: 0xFF becomes 0x3FF at 10 bits.
#include "host/sdl/pixel_layout.h"

namespace {

bool OneRun(uint32_t mask, int& shift, int& bits) {
    if (mask == 0) return false;
    shift = __builtin_ctz(mask);
    const uint32_t run = mask >> shift;
    if ((run & (run + 1)) != 0) return false;
    bits = __builtin_popcount(mask);
    return bits <= 16;
}

// The eight bits, then their high bits again until the channel is full, at its place.
uint32_t Widen(uint32_t value, int shift, int bits) {
    uint32_t wide = 0;
    int have = 0;
    while (have < bits) {
        wide = (wide << 8) | value;
        have += 8;
    }
    return (wide >> (have - bits)) << shift;
}

bool Fill(uint32_t mask, uint32_t* table) {
    int shift = 0, bits = 0;
    if (!OneRun(mask, shift, bits)) return false;
    for (uint32_t v = 0; v < 256; ++v) table[v] = Widen(v, shift, bits);
    return true;
}

}  // namespace

bool PixelLayout::Set(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    if (!Fill(redMask, red_) || !Fill(greenMask, green_) || !Fill(blueMask, blue_)) return false;
    plain_ = redMask == 0xFF0000 && greenMask == 0xFF00 && blueMask == 0xFF;
    return true;
}

void PixelLayout::Convert(uint32_t* pixels, size_t count) const {
    if (plain_) return;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        pixels[i] = red_[(p >> 16) & 0xFF] | green_[(p >> 8) & 0xFF] | blue_[p & 0xFF];
    }
}
