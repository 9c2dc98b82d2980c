// The room the desktop gives the window: its work area (the screen less its panels) and its scale.
// The window opens at 960 x 720 logical pixels at that scale, within that area with the frame the
// desktop puts round it (window_layout::DefaultWindow).
#pragma once

#include <SDL2/SDL.h>

namespace desktop_room {

struct Room {
    SDL_Rect area{};  // where the window may lie, frame and all
    double scale = 1;
};

// The desktop's scale: GDK_SCALE when the player set it (as GTK programs take it), else the X
// resources' Xft.dpi over 96 (what GNOME and KDE set on a HiDPI screen), else 1. Never below 1:
// the window a player knows is not made smaller.
double Scale(SDL_Window* window);

// The work area of the window's display (_NET_WORKAREA on X; on Wayland the size the compositor
// gives a maximized window; the whole screen where the desktop gives none) and the desktop's
// scale; fallback when the display tells nothing.
Room Measure(SDL_Window* window, int fallbackW, int fallbackH);

// The frame the desktop put round the shown window, each side in pixels: what SDL knows of it
// (_NET_FRAME_EXTENTS), else on X the window the window manager put it in (Weston's, say, which
// says nothing of its frame); false when there is none.
bool Frame(SDL_Window* window, int& top, int& left, int& bottom, int& right);

}  // namespace desktop_room
