// The block image store: 83 slots of 151 signed 16-bit words. An image is written from the first
// word of its slot: a 4-byte header (width times bits per pixel, height), then the pixel rows, each
// one plane-row per plane, little-endian words. A large image runs on into the following slots.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kImageSlots = 83;
inline constexpr int kImageSlotWords = 151;

using ImageStore = std::array<int16_t, kImageSlots * kImageSlotWords>;

// Byte b of the store, counted from the start of slot 0 (little-endian words).
uint8_t StoreByte(const ImageStore& store, int byteIndex);
void SetStoreByte(ImageStore& store, int byteIndex, uint8_t value);
