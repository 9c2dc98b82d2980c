// Copying screen rectangles into the block image store and placing them back, in the store's byte
// layout: a header of width (in bits per plane-row) and height, then each pixel row plane by plane.
#include "console/image_store.h"

#include <algorithm>

#include "console/console.h"
#include "console/internal/drawing_area.h"
#include "console/errors.h"
#include "console/internal/operation_costs.h"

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
        for (int plane = 0; plane < layout.planes; ++plane) {
            for (int b = 0; b < rowBytes; ++b) SetStoreByte(store, at + b, 0);
            for (int i = 0; i < width; ++i) {
                const uint8_t attribute = screen_.pixels[PixelIndex(left + i, y)];
                const int value = layout.planes == 1 ? attribute : (attribute >> plane) & 1;
                const int bitFromLeft = i * layout.bits;
                const int shift = 8 - layout.bits - bitFromLeft % 8;
                const int byte = at + bitFromLeft / 8;
                SetStoreByte(store, byte, static_cast<uint8_t>(StoreByte(store, byte) | value << shift));
            }
            at += rowBytes;
        }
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
    const int mask = (1 << layout.bits) - 1;
    int at = start + kHeaderBytes;
    const int perByte = 8 / layout.bits;
    for (int row = 0; row < height; ++row) {
        uint8_t* line = &screen_.pixels[PixelIndex(x, y + row)];
        for (int i = 0; i < width; ++i) line[i] = 0;
        for (int plane = 0; plane < layout.planes; ++plane) {
            // Each byte of the row holds the next pixels, the leftmost in its highest bits.
            for (int b = 0, i = 0; b < rowBytes; ++b) {
                const int byte = StoreByte(store, at + b);
                for (int k = 1; k <= perByte && i < width; ++k, ++i) {
                    const int value = (byte >> (8 - k * layout.bits)) & mask;
                    line[i] = static_cast<uint8_t>(line[i] | value << plane);
                }
            }
            at += rowBytes;
        }
    }
    graphicsX_ = x;
    graphicsY_ = y;
    Changed({x, y, x + width - 1, y + height - 1});
    Charge(cost::kPlaceImageUs);
}
