// Filling a region with a repeating pattern of pixels, anchored to the screen, up to the
// foreground colour: the striped blocks are made with it.
#include <string>
#include <vector>

#include "console/console.h"
#include "console/internal/drawing_area.h"
#include "console/errors.h"

using namespace drawing_area;

namespace {

constexpr size_t kLongestPattern = 255;  // the length of the console's longest string
constexpr size_t kMostPatternRows = 64;

// A pattern row in the 16-colour mode is one byte per bit plane (attribute bits 1, 2, 4, 8), eight
// pixels wide; in the 4-colour mode it is one byte of four 2-bit pixels.
constexpr size_t kPlanes = 4;
constexpr int kPixelsPerPlaneByte = 8;
constexpr int kPixelsPerFourColourByte = 4;
constexpr int kBitsPerFourColourPixel = 2;
constexpr int kFourColourPixelMask = (1 << kBitsPerFourColourPixel) - 1;

}  // namespace

void Console::PatternFill(int dx, int dy, const std::string& pattern) {
    const bool planes = screen_.mode == kSixteenColourMode;
    const size_t rowBytes = planes ? kPlanes : 1;
    const size_t rows = (pattern.size() + rowBytes - 1) / rowBytes;
    if (screen_.mode == kTextMode || pattern.empty() || pattern.size() > kLongestPattern ||
        rows > kMostPatternRows) {
        Raise(kIllegalFunctionCall, "PatternFill");
        return;
    }
    // A short last row is completed with zero bytes.
    std::vector<uint8_t> bytes(rows * rowBytes, 0);
    for (size_t i = 0; i < pattern.size(); ++i) bytes[i] = static_cast<uint8_t>(pattern[i]);

    auto colourAt = [&bytes, planes, rowBytes, rows](int x, int y) -> uint8_t {
        const uint8_t* row = &bytes[(static_cast<size_t>(y) % rows) * rowBytes];
        if (planes) {
            const int bit = kPixelsPerPlaneByte - 1 - x % kPixelsPerPlaneByte;
            uint8_t attribute = 0;
            for (size_t plane = 0; plane < kPlanes; ++plane) {
                attribute |= static_cast<uint8_t>(((row[plane] >> bit) & 1) << plane);
            }
            return attribute;
        }
        const int shift = kBitsPerFourColourPixel * (kPixelsPerFourColourByte - 1 - x % kPixelsPerFourColourByte);
        return static_cast<uint8_t>((row[0] >> shift) & kFourColourPixelMask);
    };
    RegionFill(dx, dy, ForegroundColour(), colourAt, "PatternFill");
}
