// The picture a real-time host shows, part by part: only the parts whose colours changed (a block
// of a slide, a line of text, the pointer's old and new places) are painted afresh.
#include "host/shown_picture.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "console/console.h"
#include "host/pointer_overlay.h"

namespace {

// A few separate parts are sent as they are; more than that are sent as the rectangle around them.
constexpr size_t kMostParts = 4;
// Parts this close together are sent as one.
constexpr int kNearPx = 8;

bool Near(const ScreenArea& a, const ScreenArea& b) {
    return a.left <= b.right + kNearPx && b.left <= a.right + kNearPx && a.top <= b.bottom + kNearPx &&
           b.top <= a.bottom + kNearPx;
}

bool AllBlack(const Picture& picture) {
    return std::all_of(picture.rgb.begin(), picture.rgb.end(), [](uint32_t c) { return c == 0; });
}

void CopyPart(const Picture& from, Picture& to, const ScreenArea& part) {
    for (int y = part.top; y <= part.bottom; ++y) {
        const size_t at = static_cast<size_t>(y * from.width + part.left);
        std::copy_n(from.rgb.begin() + static_cast<std::ptrdiff_t>(at), part.right - part.left + 1,
                    to.rgb.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

}  // namespace

void ShownPicture::Add(const ScreenArea& part) {
    if (part.Empty()) return;
    for (ScreenArea& p : parts_) {
        if (Near(p, part)) {
            p.Add(part);
            return;
        }
    }
    if (parts_.size() < kMostParts) {
        parts_.push_back(part);
    } else {
        parts_.back().Add(part);
    }
}

bool ShownPicture::Take(HostConsole& console, bool pointerDrawn) {
    const Screen& screen = console.GetScreen();
    const ScreenArea changed = console.TakeChangedArea();
    const int width = PictureWidth(screen);
    if (width != picture_.width) {
        // A switch between 40 and 80 columns: the same 4:3 picture, painted afresh.
        Picture next;
        next.width = width;
        next.height = Screen::kHeightPx;
        next.rgb.assign(static_cast<size_t>(next.width * next.height), 0);
        RenderChanges(screen, ScreenArea::Whole(), next);
        const bool same = AllBlack(picture_) && AllBlack(next);
        picture_ = std::move(next);
        frame_ = picture_;
        if (!same || !parts_.empty()) parts_.assign(1, ScreenArea::Whole());
    } else if (!changed.Empty()) {
        Add(RenderChanges(screen, changed, picture_));
    }
    const int px = console.MouseX(), py = console.MouseY();
    if (pointerDrawn != pointer_ || (pointerDrawn && (px != pointerX_ || py != pointerY_))) {
        Add(pointerArea_);
        pointer_ = pointerDrawn, pointerX_ = px, pointerY_ = py;
        pointerArea_ = pointerDrawn ? PointerArea(screen, px, py) : ScreenArea{};
        Add(pointerArea_);
    }
    return !parts_.empty();
}

const Picture& ShownPicture::Frame(const HostConsole& console) {
    for (ScreenArea& part : parts_) {
        part.right = std::min(part.right, picture_.width - 1);
        part.bottom = std::min(part.bottom, picture_.height - 1);
        if (!part.Empty()) CopyPart(picture_, frame_, part);
    }
    parts_.erase(std::remove_if(parts_.begin(), parts_.end(), [](const ScreenArea& p) { return p.Empty(); }),
                 parts_.end());
    if (pointer_) DrawPointer(frame_, console.GetScreen(), pointerX_, pointerY_);
    return frame_;
}
