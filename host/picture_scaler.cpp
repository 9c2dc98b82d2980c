// The crisp enlargement of the picture for a window.
#include "host/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

uint32_t Blend(uint32_t a, uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>((ca * (256 - weight) + cb * weight + 128) >> 8) << shift;
    }
    return out;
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

window_layout::Rect PictureScaler::Draw(const Picture& picture, const window_layout::Rect& area,
                                        uint8_t* pixels, int pitchBytes, int firstRow, int lastRow) {
    window_layout::Rect drawn{area.x, area.y, area.w, 0};
    if (picture.width <= 0 || picture.height <= 0 || area.w <= 0 || area.h <= 0) return drawn;
    if (picture.width != pictureW_ || picture.height != pictureH_ || area.w != areaW_ || area.h != areaH_) {
        pictureW_ = picture.width;
        pictureH_ = picture.height;
        areaW_ = area.w;
        areaH_ = area.h;
        across_ = Taps(pictureW_, areaW_);
        down_ = Taps(pictureH_, areaH_);
        rows_.assign(static_cast<size_t>(pictureH_) * static_cast<size_t>(areaW_), 0);
    }
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, pictureH_ - 1);
    for (int y = firstRow; y <= lastRow; ++y) {
        const uint32_t* src = &picture.rgb[static_cast<size_t>(y * pictureW_)];
        uint32_t* row = &rows_[static_cast<size_t>(y) * static_cast<size_t>(areaW_)];
        for (int x = 0; x < areaW_; ++x) {
            const Tap& t = across_[static_cast<size_t>(x)];
            row[x] = Blend(src[t.first], src[t.second], t.weight);
        }
    }
    int top = -1, bottom = -1;
    for (int y = 0; y < areaH_; ++y) {
        const Tap& t = down_[static_cast<size_t>(y)];
        if ((t.first < firstRow || t.first > lastRow) && (t.second < firstRow || t.second > lastRow)) continue;
        if (top < 0) top = y;
        bottom = y;
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(area.y + y) * pitchBytes) + area.x;
        const uint32_t* a = &rows_[static_cast<size_t>(t.first) * static_cast<size_t>(areaW_)];
        if (t.weight == 0) {
            std::memcpy(out, a, static_cast<size_t>(areaW_) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* b = &rows_[static_cast<size_t>(t.second) * static_cast<size_t>(areaW_)];
        for (int x = 0; x < areaW_; ++x) out[x] = Blend(a[x], b[x], t.weight);
    }
    if (top >= 0) {
        drawn.y = area.y + top;
        drawn.h = bottom - top + 1;
    }
    return drawn;
}

Picture PictureInWindow(const Picture& picture, int windowW, int windowH) {
    Picture shown;
    shown.width = windowW;
    shown.height = windowH;
    shown.rgb.assign(static_cast<size_t>(windowW) * static_cast<size_t>(windowH), 0);
    PictureScaler().Draw(picture, window_layout::PictureRect(windowW, windowH),
                         reinterpret_cast<uint8_t*>(shown.rgb.data()), windowW * static_cast<int>(sizeof(uint32_t)),
                         0, picture.height - 1);
    return shown;
}
