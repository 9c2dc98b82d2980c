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

void PictureScaler::Reach(const std::vector<Tap>& taps, int first, int last, int& from, int& to) {
    const auto touches = [&](const Tap& t) {
        return (t.first >= first && t.first <= last) || (t.second >= first && t.second <= last);
    };
    from = 0;
    to = static_cast<int>(taps.size()) - 1;
    while (from <= to && !touches(taps[static_cast<size_t>(from)])) ++from;
    while (to >= from && !touches(taps[static_cast<size_t>(to)])) --to;
}

window_layout::Rect PictureScaler::Draw(const Picture& picture, const window_layout::Rect& area,
                                        uint8_t* pixels, int pitchBytes, ScreenArea part) {
    window_layout::Rect drawn{area.x, area.y, 0, 0};
    if (picture.width <= 0 || picture.height <= 0 || area.w <= 0 || area.h <= 0) return drawn;
    if (picture.width != pictureW_ || picture.height != pictureH_ || area.w != areaW_ || area.h != areaH_) {
        pictureW_ = picture.width;
        pictureH_ = picture.height;
        areaW_ = area.w;
        areaH_ = area.h;
        across_ = Taps(pictureW_, areaW_);
        down_ = Taps(pictureH_, areaH_);
        rows_.assign(static_cast<size_t>(pictureH_) * static_cast<size_t>(areaW_), 0);
        // The rows kept enlarged across are of the old size: everything is drawn afresh.
        part = ScreenArea::Whole();
    }
    part.left = std::max(part.left, 0), part.top = std::max(part.top, 0);
    part.right = std::min(part.right, pictureW_ - 1), part.bottom = std::min(part.bottom, pictureH_ - 1);
    if (part.Empty()) return drawn;
    int left = 0, right = 0, top = 0, bottom = 0;
    Reach(across_, part.left, part.right, left, right);
    Reach(down_, part.top, part.bottom, top, bottom);
    if (left > right || top > bottom) return drawn;
    const size_t width = static_cast<size_t>(right - left + 1);
    for (int y = part.top; y <= part.bottom; ++y) {
        const uint32_t* src = &picture.rgb[static_cast<size_t>(y * pictureW_)];
        uint32_t* row = &rows_[static_cast<size_t>(y) * static_cast<size_t>(areaW_)];
        for (int x = left; x <= right; ++x) {
            const Tap& t = across_[static_cast<size_t>(x)];
            row[x] = Blend(src[t.first], src[t.second], t.weight);
        }
    }
    for (int y = top; y <= bottom; ++y) {
        const Tap& t = down_[static_cast<size_t>(y)];
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(area.y + y) * pitchBytes) + area.x;
        const uint32_t* a = &rows_[static_cast<size_t>(t.first) * static_cast<size_t>(areaW_)];
        if (t.weight == 0) {
            std::memcpy(out + left, a + left, width * sizeof(uint32_t));
            continue;
        }
        const uint32_t* b = &rows_[static_cast<size_t>(t.second) * static_cast<size_t>(areaW_)];
        for (int x = left; x <= right; ++x) out[x] = Blend(a[x], b[x], t.weight);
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
