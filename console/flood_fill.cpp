// Filling a region up to a border colour: with one colour here, and the region search that the
// pattern fill shares. The search runs span by span over the rows with a bounded list of the spans
// still to look at, the way the console's fill kept them in a fixed piece of working memory.
#include <algorithm>
#include <functional>
#include <vector>

#include "console/console.h"
#include "console/internal/drawing_area.h"
#include "console/errors.h"
#include "console/internal/operation_costs.h"

using namespace drawing_area;

namespace {

// Room for this many spans still to be examined. The blocks' bodies need a handful, a fill of the
// whole empty screen two, and even a comb of single-pixel teeth across the full width a few
// hundred; a region whose pending spans outgrow it ends in "Out of memory".
constexpr size_t kSpanCapacity = 4096;

// A stretch of one row, left to right inclusive, whose pixels may still join the region.
struct Span {
    int y;
    int left;
    int right;
};

}  // namespace

bool Console::RegionFill(int dx, int dy, int border, const std::function<uint8_t(int, int)>& paint,
                         const char* where) {
    const int startX = graphicsX_ + dx;
    const int startY = graphicsY_ + dy;
    // The cursor goes to the start point whatever the fill then finds, a lack of memory included.
    graphicsX_ = startX;
    graphicsY_ = startY;
    const auto& pixels = screen_.pixels;
    if (!OnScreen(startX, startY) || pixels[PixelIndex(startX, startY)] == border) return true;

    // The region is found in full before a pixel is painted, by the border colour alone: a paint
    // that happens to be the border colour, or the colour already there, can neither stop the
    // search early nor send it round again.
    std::vector<uint8_t> inRegion(pixels.size(), 0);
    auto open = [&](int x, int y) {
        const size_t i = PixelIndex(x, y);
        return pixels[i] != border && inRegion[i] == 0;
    };
    auto anyOpen = [&](int y, int left, int right) {
        for (int x = left; x <= right; ++x) {
            if (open(x, y)) return true;
        }
        return false;
    };

    std::vector<Span> pending;
    pending.reserve(kSpanCapacity);
    pending.push_back({startY, startX, startX});
    int64_t area = 0;
    int topRow = startY, bottomRow = startY, leftmost = startX, rightmost = startX;
    while (!pending.empty()) {
        const Span span = pending.back();
        pending.pop_back();
        const int y = span.y;
        for (int x = span.left; x <= span.right; ++x) {
            if (!open(x, y)) continue;
            int left = x, right = x;
            while (left > 0 && open(left - 1, y)) --left;
            while (right < kLastX && open(right + 1, y)) ++right;
            for (int i = left; i <= right; ++i) inRegion[PixelIndex(i, y)] = 1;
            area += right - left + 1;
            topRow = std::min(topRow, y);
            leftmost = std::min(leftmost, left);
            rightmost = std::max(rightmost, right);
            bottomRow = std::max(bottomRow, y);
            for (const int next : {y - 1, y + 1}) {
                if (next < 0 || next > kLastY || !anyOpen(next, left, right)) continue;
                if (pending.size() == kSpanCapacity) {
                    Raise(kOutOfMemory, where);
                    return false;
                }
                pending.push_back({next, left, right});
            }
            x = right;
        }
    }

    for (int y = topRow; y <= bottomRow; ++y) {
        for (int x = 0; x <= kLastX; ++x) {
            const size_t i = PixelIndex(x, y);
            if (inRegion[i] != 0) screen_.pixels[i] = paint(x, y);
        }
    }
    Changed({leftmost, topRow, rightmost, bottomRow});
    Charge(AreaCostUs(area, cost::kFillPerPixelNs));
    return true;
}

void Console::FloodFill(int dx, int dy, int paintColour, int borderColour) {
    if (screen_.mode == kTextMode || !IsColourArgument(paintColour) || !IsColourArgument(borderColour)) {
        Raise(kIllegalFunctionCall, "FloodFill");
        return;
    }
    const auto ink = static_cast<uint8_t>(ResolveColour(paintColour));
    // A border of -1 means the paint colour itself, not the foreground colour.
    const int border = borderColour == kForeground ? ink : ResolveColour(borderColour);
    RegionFill(dx, dy, border, [ink](int, int) { return ink; }, "FloodFill");
}
