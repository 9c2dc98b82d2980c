// The window as a screen: the picture the real-time core hands over, shown crisply at 4:3 in the
// desktop's window, fullscreen or not.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen_picture.h"
#include "host/picture_scaler.h"
#include "host/sdl/desktop_room.h"
#include "host/sdl/wayland_present.h"
#include "host/sdl/x11_present.h"
#include "host/window_layout.h"

class WindowScreen {
public:
    WindowScreen() = default;
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;
    ~WindowScreen() { Close(); }

    // Opens the window, black, at its default size for the desktop; false with a reason.
    bool Open(const char* title, std::string& error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    // Shows frame, of which parts (in the picture's own pixels) are new: only those are enlarged
    // and sent to the display; everything when the window must be painted again. A display that
    // HoldsBack() shows it inUs microseconds from now, after what it holds already; others show
    // it at once. True when the display holds it back.
    bool Show(const Picture& frame, const std::vector<ScreenArea>& parts, int64_t inUs);
    // The display holds pictures back until their moment itself.
    bool HoldsBack() const { return x11_.IsOpen() && x11_.HoldsBack(); }
    // How long a frame of the screen the window lies on lasts, as SDL knows it from the X server's
    // screen modes or the Wayland compositor's output; 0 when it does not know.
    int64_t FrameUs() const;
    // Waits up to timeoutMs (-1: for as long as it takes) for the desktop's next event; true when
    // one came, or may have. On X the wait is on the connection itself, as SDL's would be, but
    // without the message SDL sends itself through the server for every event that wakes it.
    bool WaitForEvent(int timeoutMs);
    // How many pictures were shown so far.
    uint64_t Shows() const { return shows_; }
    // Nothing had come from the display when it was last read, as the last picture went out, or
    // with look, now: the player did nothing the window could know of yet. False where the
    // display cannot tell.
    bool NothingWaiting(bool look) { return x11_.IsOpen() && x11_.NothingWaiting(look); }
    // The window was exposed or resized: everything is painted again at the next present. Not
    // while the window has shown nothing but black: the X server paints it black itself.
    void MustRedraw() {
        if (!blackSoFar_) mustRedraw_ = true;
    }
    bool RedrawDue() const { return mustRedraw_; }
    void ToggleFullscreen();

    // Where the picture lies in the window now, and how wide the picture is.
    window_layout::Rect Area() const;
    int PictureWidth() const { return pictureWidth_; }

private:
    // What opening the window leaves until its first picture is out on X: the window made to fit
    // the work area with the desktop's frame, its smallest size, its icon.
    void FinishOpening();
    // The window at its default size for the room, moved whole onto the work area with a frame
    // of these sides, unless it lies there at that size already.
    void Fit(int top, int left, int bottom, int right);
    SDL_Surface* Canvas(SDL_Surface* surface);
    // Shows what is new through the Wayland presenter, else SDL's window surface, at once.
    void ShowOnSurface(const Picture& frame, const std::vector<ScreenArea>& parts);
    // Shows what is new through a presenter of the window's own; false when it has no room.
    bool ShowThrough(PartPresenter& presenter, const Picture& frame, const std::vector<ScreenArea>& parts,
                     int64_t inUs);

    SDL_Window* window_ = nullptr;
    desktop_room::Room room_;  // where the window may lie, measured as it opened
    bool opened_ = false;      // FinishOpening done
    PictureScaler scaler_;
    SDL_Surface* staging_ = nullptr;  // for a window whose pixels are not 0xRRGGBB words
    X11Present x11_;  // on X: the window's pixels, sent without SDL's wait for the server
    WaylandPresent wayland_;  // on Wayland: the window's pixels, without SDL's OpenGL
    std::vector<SDL_Rect> sent_;     // the parts sent by the last show
    std::vector<uint8_t*> pixels_;   // where each of them is drawn, by a presenter
    std::vector<ScreenArea> drawn_;  // the parts of the picture each of them holds
    int canvasW_ = 0, canvasH_ = 0;  // the window's size at the last show by a presenter
    bool frameLog_ = false;
    uint64_t shows_ = 0;
    int pictureWidth_ = Screen::kWidthPx;  // of the picture last shown
    bool mustRedraw_ = true;  // exposed, resized, targets lost
    // On X until a picture with more than black in it is sent: the window's background is black,
    // painted by the server as it maps and wherever it is exposed or grows.
    bool blackSoFar_ = false;

    // fullscreen toggling: the windowed size to return to
    bool fullscreen_ = false;
    int windowedW_ = window_layout::kDefaultWidth, windowedH_ = window_layout::kDefaultHeight;
};
