// The crisp enlargement of the picture for a window.
#include "host/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Each colour as (ca * (256 - weight) + cb * weight + 128) >> 8; red and blue together, as no
// such sum reaches 16 bits and so none spills into its neighbour.
uint32_t Blend(uint32_t a, uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    const auto keep = static_cast<uint32_t>(256 - weight), take = static_cast<uint32_t>(weight);
    const uint32_t redBlue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * take + 0x800080) >> 8 & 0xFF00FF;
    const uint32_t green = ((a & 0xFF00) * keep + (b & 0xFF00) * take + 0x8000) >> 8 & 0xFF00;
    return redBlue | green;
}

}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::Taps(int pictureSize, int areaSize) {
    const int whole = std::max(1, areaSize / pictureSize);
    const int crisp = pictureSize * whole;  // the nearest-neighbour enlargement
    std::vector<Tap> taps(static_cast<size_t>(areaSize));
    for (int o = 0; o < areaSize; ++o) {
        // Where the centre of output pixel o falls in the crisp picture, sampled linearly.
        const double p = (o + 0.5) * crisp / areaSize - 0.5;
        const int i0 = static_cast<int>(std::floor(p));
        const int weight = static_cast<int>(std::lround((p - i0) * 256));
        const int c0 = std::clamp(i0, 0, crisp - 1), c1 = std::clamp(i0 + 1, 0, crisp - 1);
        taps[static_cast<size_t>(o)] = {c0 / whole, c1 / whole, c0 / whole == c1 / whole ? 0 : weight};
    }
    return taps;
}

void PictureScaler::Reach(const std::vector<Tap>& taps, int first, int last, int& from, int& to) {
    // Both coordinates of the taps grow with the output coordinate, and neighbours in the picture
    // are one apart: the outputs touching first..last are those from the first whose second
    // coordinate reaches first to the last whose first coordinate does not pass last.
    const auto begin = std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) { return t.second < first; });
    const auto end = std::partition_point(begin, taps.end(), [&](const Tap& t) { return t.first <= last; });
    from = static_cast<int>(begin - taps.begin());
    to = static_cast<int>(end - taps.begin()) - 1;
}

void PictureScaler::Fit(const Picture& picture, const window_layout::Rect& area) {
    if (picture.width == pictureW_ && picture.height == pictureH_ && area.w == areaW_ && area.h == areaH_) return;
    pictureW_ = picture.width;
    pictureH_ = picture.height;
    areaW_ = area.w;
    areaH_ = area.h;
    across_ = Taps(pictureW_, areaW_);
    down_ = Taps(pictureH_, areaH_);
    for (std::vector<uint32_t>& row : rows_) row.assign(static_cast<size_t>(areaW_), 0);
    fresh_ = true;
}

bool PictureScaler::Reaches(ScreenArea& part, int& left, int& right, int& top, int& bottom) const {
    if (fresh_) part = ScreenArea::Whole();
    part.left = std::max(part.left, 0), part.top = std::max(part.top, 0);
    part.right = std::min(part.right, pictureW_ - 1), part.bottom = std::min(part.bottom, pictureH_ - 1);
    if (part.Empty()) return false;
    Reach(across_, part.left, part.right, left, right);
    Reach(down_, part.top, part.bottom, top, bottom);
    return left <= right && top <= bottom;
}

window_layout::Rect PictureScaler::Cover(const Picture& picture, const window_layout::Rect& area, ScreenArea part) {
    if (picture.width <= 0 || picture.height <= 0 || area.w <= 0 || area.h <= 0) return {area.x, area.y, 0, 0};
    Fit(picture, area);
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!Reaches(part, left, right, top, bottom)) return {area.x, area.y, 0, 0};
    return {area.x + left, area.y + top, right - left + 1, bottom - top + 1};
}

const uint32_t* PictureScaler::Across(const Picture& picture, int y, int keep, int left, int right) {
    if (rowOf_[0] == y) return rows_[0].data();
    if (rowOf_[1] == y) return rows_[1].data();
    const int slot = rowOf_[0] == keep ? 1 : 0;
    rowOf_[slot] = y;
    const uint32_t* src = &picture.rgb[static_cast<size_t>(y * pictureW_)];
    uint32_t* row = rows_[slot].data();
    for (int x = left; x <= right; ++x) {
        const Tap& t = across_[static_cast<size_t>(x)];
        row[x] = Blend(src[t.first], src[t.second], t.weight);
    }
    return row;
}

window_layout::Rect PictureScaler::Draw(const Picture& picture, const window_layout::Rect& area,
                                        uint8_t* pixels, int pitchBytes, ScreenArea part, int originX,
                                        int originY, int rowsFrom, int rowsTo) {
    window_layout::Rect drawn{area.x, area.y, 0, 0};
    if (picture.width <= 0 || picture.height <= 0 || area.w <= 0 || area.h <= 0) return drawn;
    Fit(picture, area);
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!Reaches(part, left, right, top, bottom)) return drawn;
    top = std::max(top, rowsFrom - area.y);
    bottom = std::min(bottom, rowsTo - 1 - area.y);
    if (top > bottom) return drawn;
    fresh_ = false;
    // The rows kept from the last draw are of the picture as it was.
    rowOf_[0] = rowOf_[1] = -1;
    const size_t width = static_cast<size_t>(right - left + 1);
    for (int y = top; y <= bottom; ++y) {
        const Tap& t = down_[static_cast<size_t>(y)];
        // out[0] is the window's pixel (area.x + left, area.y + y).
        uint32_t* out = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(area.y + y - originY) * pitchBytes) +
                        (area.x + left - originX);
        const uint32_t* a = Across(picture, t.first, t.second, left, right) + left;
        if (t.weight == 0) {
            std::memcpy(out, a, width * sizeof(uint32_t));
            continue;
        }
        const uint32_t* b = Across(picture, t.second, t.first, left, right) + left;
        for (size_t x = 0; x < width; ++x) out[x] = Blend(a[x], b[x], t.weight);
    }
    return {area.x + left, area.y + top, right - left + 1, bottom - top + 1};
}

Picture PictureInWindow(const Picture& picture, int windowW, int windowH) {
    Picture shown;
    shown.width = windowW;
    shown.height = windowH;
    shown.rgb.assign(static_cast<size_t>(windowW) * static_cast<size_t>(windowH), 0);
    PictureScaler().Draw(picture, window_layout::PictureRect(windowW, windowH),
                         reinterpret_cast<uint8_t*>(shown.rgb.data()), windowW * static_cast<int>(sizeof(uint32_t)),
                         ScreenArea::Whole());
    return shown;
}
