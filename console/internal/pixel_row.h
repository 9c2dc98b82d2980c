// A row of bits turned into pixels at once, by table: the glyphs and the image store's planes keep a
// pixel per bit (bit 7 the leftmost), the 4-colour planes two bits per pixel; the screen keeps a byte
// per pixel. Eight (or four) pixels are one word here, written with one copy.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace pixel_row {

// Pixel k of a word is the byte that lands k bytes after its start when the word is copied out.
inline constexpr int ByteShift(int k, int bytes) {
    return 8 * (std::endian::native == std::endian::little ? k : bytes - 1 - k);
}

// Byte b -> eight pixels of 0 or 1; times a colour, each lit pixel is that colour (no carries: a
// pixel is never more than 1 before the multiply).
inline constexpr std::array<uint64_t, 256> kOneBit = [] {
    std::array<uint64_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        for (int k = 0; k < 8; ++k) {
            if ((b >> (7 - k)) & 1) table[b] |= uint64_t{1} << ByteShift(k, 8);
        }
    }
    return table;
}();

// Byte b -> four pixels of 0..3, the leftmost from the highest two bits.
inline constexpr std::array<uint32_t, 256> kTwoBit = [] {
    std::array<uint32_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        for (int k = 0; k < 4; ++k) {
            table[b] |= static_cast<uint32_t>((b >> (6 - 2 * k)) & 3) << ByteShift(k, 4);
        }
    }
    return table;
}();

// Writes the first count pixels of a word; the rest are left alone.
template <typename Word>
inline void Put(uint8_t* to, Word pixels, int count) {
    if (count >= static_cast<int>(sizeof(Word))) {
        std::memcpy(to, &pixels, sizeof(Word));
        return;
    }
    uint8_t bytes[sizeof(Word)];
    std::memcpy(bytes, &pixels, sizeof(Word));
    std::memcpy(to, bytes, static_cast<size_t>(count));
}

// Reads the first count pixels into a word; the rest of it stays as it was.
template <typename Word>
inline void Get(const uint8_t* from, Word& pixels, int count) {
    if (count >= static_cast<int>(sizeof(Word))) {
        std::memcpy(&pixels, from, sizeof(Word));
        return;
    }
    uint8_t bytes[sizeof(Word)];
    std::memcpy(bytes, &pixels, sizeof(Word));
    std::memcpy(bytes, from, static_cast<size_t>(count));
    std::memcpy(&pixels, bytes, sizeof(Word));
}

inline uint64_t Load8(const uint8_t* from) {
    uint64_t pixels;
    std::memcpy(&pixels, from, sizeof pixels);
    return pixels;
}

static_assert(kTwoBit[0b11'10'01'00] != 0 && kOneBit[0xFF] == 0x0101010101010101ull);

}  // namespace pixel_row
