// The window as a screen: software drawing straight into the window's own pixels; only the parts
// of the picture the core says changed (a block of a slide, a line of text, the pointer) are
// enlarged and sent.
#include "host/sdl/window_screen.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "console/console.h"
#include "host/sdl/frame_log.h"
#include "host/sdl/desktop_room.h"
#include "host/sdl/window_icon.h"

bool WindowScreen::Open(const char* title, std::string& error) {
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_layout::kDefaultWidth,
                               window_layout::kDefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    // Sized for the desktop before it shows; once shown, the desktop's frame is known, and a
    // window that the frame would push off the work area is made smaller.
    room_ = desktop_room::Measure(window_, window_layout::kDefaultWidth, window_layout::kDefaultHeight);
    Fit(0, 0, 0, 0);
    // On X the window's pixels are sent by a presenter of its own, opened before the window shows
    // so that the server paints it black as it maps, before the game's first frame, rather than
    // leaving whatever the desktop had there.
    const bool onX = x11_.Open(window_);
    blackSoFar_ = onX;
    mustRedraw_ = !onX;
    SDL_ShowWindow(window_);
    // On X the window manager holds the server for a while after the window maps, and every
    // question asked of it meanwhile waits: the first picture is sent first, to show the moment
    // the server is free, and the rest of the opening follows it.
    if (!onX) FinishOpening();
    frameLog_ = FrameLogWanted();
    // On Wayland too the window's pixels are sent by a presenter of its own; SDL's window surface
    // serves elsewhere, and is not asked for where a presenter serves, where it may not exist (a
    // 30-bit X screen; Wayland without OpenGL).
    if (onX) {
        // Black already.
    } else if (wayland_.Open(window_)) {
        // Black at once, before the game's first frame, rather than whatever the desktop left there.
        SDL_Rect whole{0, 0, windowedW_, windowedH_};
        uint8_t* pixels = nullptr;
        if (wayland_.Place(&whole, 1, &pixels)) {
            const size_t count = static_cast<size_t>(whole.w) * static_cast<size_t>(whole.h);
            std::fill_n(reinterpret_cast<uint32_t*>(pixels), count, 0u);
            wayland_.Send(0);
        }
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) {
            const char* why = SDL_GetError();
            error = std::string("no pixels to draw in (") + (why && *why ? why : "SDL gave no window surface") + ")";
            Close();
            return false;
        }
        SDL_FillRect(surface, nullptr, 0);
        SDL_UpdateWindowSurface(window_);
    }
    if (frameLog_) std::fprintf(stderr, "window %lld\n", static_cast<long long>(WallClockUs()));
    return true;
}

void WindowScreen::FinishOpening() {
    opened_ = true;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (desktop_room::Frame(window_, top, left, bottom, right)) Fit(top, left, bottom, right);
    SDL_SetWindowMinimumSize(window_, window_layout::kMinWidth, window_layout::kMinHeight);
    SetWindowIcon(window_);
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
}

void WindowScreen::Fit(int top, int left, int bottom, int right) {
    const SDL_Rect& a = room_.area;
    const window_layout::Rect size = window_layout::DefaultWindow(a.w - left - right, a.h - top - bottom, room_.scale);
    // SDL waits for the desktop after each change of size or place (on X up to a tenth of a
    // second, 10 ms at the least once the window shows): a window that has its size already and
    // lies wholly on the work area, frame and all, is left where the desktop put it.
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowPosition(window_, &x, &y);
    const bool onArea = x - left >= a.x && y - top >= a.y && x + w + right <= a.x + a.w && y + h + bottom <= a.y + a.h;
    if (w == size.w && h == size.h && onArea) return;
    SDL_SetWindowSize(window_, size.w, size.h);
    SDL_SetWindowPosition(window_, a.x + left + (a.w - left - right - size.w) / 2,
                          a.y + top + (a.h - top - bottom - size.h) / 2);
}

void WindowScreen::Close() {
    x11_.Close();
    wayland_.Close();
    if (staging_) SDL_FreeSurface(staging_);
    staging_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    opened_ = false;
}

// SDL rounds the rate to whole frames a second (a 59.94 Hz screen is a 60 Hz one), and keeps it
// from the display's last word: asking costs no message to the display.
int64_t WindowScreen::FrameUs() const {
    if (!window_) return 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 0;
    return kSecondUs / mode.refresh_rate;
}

window_layout::Rect WindowScreen::Area() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return window_layout::PictureRect(w, h);
}

void WindowScreen::ToggleFullscreen() {
    if (!fullscreen_) {
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        fullscreen_ = SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        // Some desktops leave the window at the desktop's size; the player wants theirs back.
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        fullscreen_ = false;
    }
    MustRedraw();
}

// The window's pixels as 0xRRGGBB words: its own surface when it is made so (X11 at 24 bits is),
// else a staging surface copied over at the end.
SDL_Surface* WindowScreen::Canvas(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    if (f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF) {
        return surface;
    }
    if (!staging_ || staging_->w != surface->w || staging_->h != surface->h) {
        if (staging_) SDL_FreeSurface(staging_);
        staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    }
    return staging_;
}

bool WindowScreen::Show(const Picture& frame, const std::vector<ScreenArea>& parts, int64_t inUs) {
    if (frame.width == 0) {
        // Nothing drawn yet: the window stays black.
        mustRedraw_ = false;
        return false;
    }
    pictureWidth_ = frame.width;
    const bool onX = x11_.IsOpen() && ShowThrough(x11_, frame, parts, inUs);
    if (!onX) ShowOnSurface(frame, parts);  // at once
    mustRedraw_ = false;
    ++shows_;
    if (!opened_) FinishOpening();
    return onX && x11_.HoldsBack();
}

bool WindowScreen::WaitForEvent(int timeoutMs) {
    if (x11_.IsOpen()) return x11_.Wait(timeoutMs);
    return SDL_WaitEventTimeout(nullptr, timeoutMs) != 0;
}

bool WindowScreen::ShowThrough(PartPresenter& presenter, const Picture& frame, const std::vector<ScreenArea>& parts,
                               int64_t inUs) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!presenter.Fit(w, h)) {
        // No room at this size: SDL's way from here on.
        presenter.Close();
        blackSoFar_ = false;
        mustRedraw_ = true;
        return false;
    }
    // The server refused part of what went before (and the presenter took a plainer way): every
    // placement shows all the same, the window painted whole.
    if (presenter.TakeRefusal()) MustRedraw();
    // Fresh pixels for a new size: all of them are painted.
    if (w != canvasW_ || h != canvasH_) MustRedraw();
    canvasW_ = w, canvasH_ = h;
    const window_layout::Rect area = window_layout::PictureRect(w, h);
    sent_.clear();
    drawn_.clear();
    if (!mustRedraw_) {
        for (const ScreenArea& part : parts) {
            const window_layout::Rect r = scaler_.Cover(frame, area, part);
            if (r.w <= 0 || r.h <= 0) continue;
            sent_.push_back({r.x, r.y, r.w, r.h});
            drawn_.push_back(part);
        }
    }
    pixels_.resize(sent_.size());
    if (!mustRedraw_ && sent_.empty()) return true;
    blackSoFar_ = false;
    if (mustRedraw_ || !presenter.Place(sent_.data(), static_cast<int>(sent_.size()), pixels_.data())) {
        // The whole window, its black bars too, a band of rows at a time: each band is sent before
        // the next is drawn, and only the first waits for the picture's moment, the rest going out
        // behind it.
        const int band = std::max(1, std::min(presenter.BandRows(w), h));
        for (int y = 0; y < h; y += band) {
            SDL_Rect rows{0, y, w, std::min(band, h - y)};
            uint8_t* pixels = nullptr;
            if (!presenter.Place(&rows, 1, &pixels)) return false;
            std::fill_n(reinterpret_cast<uint32_t*>(pixels), static_cast<size_t>(w) * static_cast<size_t>(rows.h), 0u);
            scaler_.Draw(frame, area, pixels, w * static_cast<int>(sizeof(uint32_t)), ScreenArea::Whole(), 0, y, y,
                         y + rows.h);
            presenter.Send(y == 0 ? inUs : 0);
        }
        return true;
    }
    for (size_t i = 0; i < sent_.size(); ++i) {
        const SDL_Rect& r = sent_[i];
        scaler_.Draw(frame, area, pixels_[i], r.w * static_cast<int>(sizeof(uint32_t)), drawn_[i], r.x, r.y);
    }
    presenter.Send(inUs);
    return true;
}

void WindowScreen::ShowOnSurface(const Picture& frame, const std::vector<ScreenArea>& parts) {
    if (wayland_.IsOpen() && ShowThrough(wayland_, frame, parts, 0)) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    SDL_Surface* canvas = surface ? Canvas(surface) : nullptr;
    if (!canvas) return;
    const window_layout::Rect area = window_layout::PictureRect(canvas->w, canvas->h);
    const bool whole = mustRedraw_ || canvas != surface;
    if (mustRedraw_) SDL_FillRect(canvas, nullptr, 0);
    sent_.clear();
    if (SDL_MUSTLOCK(canvas)) SDL_LockSurface(canvas);
    if (mustRedraw_) {
        scaler_.Draw(frame, area, static_cast<uint8_t*>(canvas->pixels), canvas->pitch, ScreenArea::Whole());
    } else {
        for (const ScreenArea& part : parts) {
            const window_layout::Rect r =
                scaler_.Draw(frame, area, static_cast<uint8_t*>(canvas->pixels), canvas->pitch, part);
            if (r.w > 0 && r.h > 0) sent_.push_back({r.x, r.y, r.w, r.h});
        }
    }
    if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
    if (canvas != surface) SDL_BlitSurface(canvas, nullptr, surface, nullptr);
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else if (!sent_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
    }
}
