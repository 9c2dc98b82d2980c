// Copying screen rectangles into the block image store and placing them back, in the store's byte
// layout: a header of width (in bits per plane-row) and height, then each pixel row plane by plane.
#include "console/image_store.h"

#include <algorithm>
#include <bit>

#include "console/console.h"
#include "console/internal/drawing_area.h"
#include "console/errors.h"
#include "console/internal/operation_costs.h"
#include "console/internal/pixel_row.h"

using namespace drawing_area;

namespace {

constexpr int kSlotBytes = kImageSlotWords * 2;
constexpr int kStoreBytes = kImageSlots * kSlotBytes;
constexpr int kHeaderBytes = 4;

// How a mode keeps its pixels: the 16-colour mode as four planes of one bit (attribute bits 1, 2,
// 4, 8 in plane order), the 4-colour mode as one plane of 2-bit pixels.
struct PixelLayout {
    int planes;
    int bits;  // per pixel in each plane

    int RowBytes(int width) const { return (width * bits + 7) / 8; }
    int ImageBytes(int width, int height) const { return kHeaderBytes + height * planes * RowBytes(width); }
};

PixelLayout LayoutOf(int mode) {
    return mode == kSixteenColourMode ? PixelLayout{4, 1} : PixelLayout{1, 2};
}

bool SlotExists(int slot) { return slot >= 0 && slot < kImageSlots; }

int SlotStart(int slot) { return slot * kSlotBytes; }

int StoreWord(const ImageStore& store, int byteIndex) {
    return StoreByte(store, byteIndex) | StoreByte(store, byteIndex + 1) << 8;
}

void SetStoreWord(ImageStore& store, int byteIndex, int value) {
    SetStoreByte(store, byteIndex, static_cast<uint8_t>(value & 0xFF));
    SetStoreByte(store, byteIndex + 1, static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Byte b of the store where b is known to lie inside it: placing an image reads every byte of it.
uint8_t StoreByteInside(const ImageStore& store, int byteIndex) {
    const auto word = static_cast<uint16_t>(store[static_cast<size_t>(byteIndex >> 1)]);
    return static_cast<uint8_t>((byteIndex & 1) == 0 ? word : word >> 8);
}

// Eight pixels of 0 or 1 (a word of pixel_row's order) -> a plane byte, the leftmost in bit 7.
uint8_t PlaneByte(uint64_t pixels) {
    constexpr uint64_t kGather =
        std::endian::native == std::endian::little ? 0x8040201008040201ull : 0x0102040810204080ull;
    return static_cast<uint8_t>((pixels * kGather) >> 56);
}

}  // namespace

// Bytes past either end of the store read as 0 and take no writes, so a bad index can never
// reach memory beyond the table.
uint8_t StoreByte(const ImageStore& store, int byteIndex) {
    if (byteIndex < 0 || byteIndex >= kStoreBytes) return 0;
    const auto word = static_cast<uint16_t>(store[static_cast<size_t>(byteIndex / 2)]);
    return static_cast<uint8_t>(byteIndex % 2 == 0 ? word & 0xFF : word >> 8);
}

void SetStoreByte(ImageStore& store, int byteIndex, uint8_t value) {
    if (byteIndex < 0 || byteIndex >= kStoreBytes) return;
    auto& cell = store[static_cast<size_t>(byteIndex / 2)];
    auto word = static_cast<uint16_t>(cell);
    word = byteIndex % 2 == 0 ? static_cast<uint16_t>((word & 0xFF00) | value)
                              : static_cast<uint16_t>((word & 0x00FF) | value << 8);
    cell = static_cast<int16_t>(word);
}

void Console::CaptureImage(int x1, int y1, int x2, int y2, ImageStore& store, int slot) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    const PixelLayout layout = LayoutOf(screen_.mode);
    const int width = right - left + 1, height = bottom - top + 1;
    // An image may run on into the slots after its own, but never past the end of the store.
    if (screen_.mode == kTextMode || !SlotExists(slot) || !OnScreen(left, top) || !OnScreen(right, bottom) ||
        layout.ImageBytes(width, height) > kStoreBytes - SlotStart(slot)) {
        Raise(kIllegalFunctionCall, "CaptureImage");
        return;
    }
    const int rowBytes = layout.RowBytes(width);
    int at = SlotStart(slot);
    SetStoreWord(store, at, width * layout.bits);
    SetStoreWord(store, at + 2, height);
    at += kHeaderBytes;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* const line = &screen_.pixels[PixelIndex(left, y)];
        if (layout.planes == 1) {
            // Four pixels of two bits in each byte, the leftmost in the highest bits; the bits past
            // the image's right edge stay 0.
            for (int b = 0, i = 0; b < rowBytes; ++b) {
                int byte = 0;
                for (int shift = 6; shift >= 0 && i < width; shift -= 2, ++i) byte |= line[i] << shift;
                SetStoreByte(store, at + b, static_cast<uint8_t>(byte));
            }
            at += rowBytes;
            continue;
        }
        // Eight pixels at a time; plane p takes bit p of each attribute, and the pixels past the
        // image's right edge count as 0.
        for (int b = 0, i = 0; b < rowBytes; ++b, i += 8) {
            uint64_t pixels = 0;
            pixel_row::Get(line + i, pixels, width - i);
            for (int plane = 0; plane < layout.planes; ++plane) {
                SetStoreByte(store, at + plane * rowBytes + b, PlaneByte(pixels >> plane & pixel_row::kOneBit[0xFF]));
            }
        }
        at += layout.planes * rowBytes;
    }
    graphicsX_ = x2;
    graphicsY_ = y2;
    Charge(cost::kCaptureUs);
}

void Console::PlaceImage(int x, int y, const ImageStore& store, int slot) {
    const PixelLayout layout = LayoutOf(screen_.mode);
    const int start = SlotExists(slot) ? SlotStart(slot) : 0;
    const int width = StoreWord(store, start) / layout.bits;
    const int height = StoreWord(store, start + 2);
    // A slot never captured holds no image: its zero header is refused like any other that does
    // not describe a picture that fits the screen and the store.
    if (screen_.mode == kTextMode || !SlotExists(slot) || width < 1 || height < 1 || !OnScreen(x, y) ||
        !OnScreen(x + width - 1, y + height - 1) || layout.ImageBytes(width, height) > kStoreBytes - start) {
        Raise(kIllegalFunctionCall, "PlaceImage");
        return;
    }
    const int rowBytes = layout.RowBytes(width);
    // The whole image lies inside the store (checked above), so its bytes are read without a check.
    int at = start + kHeaderBytes;
    for (int row = 0; row < height; ++row, at += layout.planes * rowBytes) {
        uint8_t* const line = &screen_.pixels[PixelIndex(x, y + row)];
        if (layout.planes == 1) {
            // Four pixels of two bits in each byte.
            for (int b = 0, i = 0; b < rowBytes; ++b, i += 4) {
                pixel_row::Put(line + i, pixel_row::kTwoBit[StoreByteInside(store, at + b)], width - i);
            }
        } else {
            // Eight pixels in each byte of a plane: a pixel's attribute gathers bit p from plane p.
            for (int b = 0, i = 0; b < rowBytes; ++b, i += 8) {
                const int byte = at + b;
                const uint64_t pixels = pixel_row::kOneBit[StoreByteInside(store, byte)] |
                                        pixel_row::kOneBit[StoreByteInside(store, byte + rowBytes)] << 1 |
                                        pixel_row::kOneBit[StoreByteInside(store, byte + 2 * rowBytes)] << 2 |
                                        pixel_row::kOneBit[StoreByteInside(store, byte + 3 * rowBytes)] << 3;
                pixel_row::Put(line + i, pixels, width - i);
            }
        }
    }
    graphicsX_ = x;
    graphicsY_ = y;
    Changed({x, y, x + width - 1, y + height - 1});
    Charge(cost::kPlaceImageUs);
}
