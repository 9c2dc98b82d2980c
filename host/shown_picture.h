// What the player of a real-time host sees: the console's picture with the mouse driver's pointer
// drawn over it, kept up to date part by part, and the parts that differ from what the display
// shows now. The display then enlarges and sends only those.
#pragma once

#include <vector>

#include "console/screen_picture.h"

class HostConsole;

class ShownPicture {
public:
    // Takes what the console changed since the last look, with the game's pointer drawn or not:
    // true when the player would see something new (the picture, the pointer). Black becoming
    // black (the mode probe, a switch between 40 and 80 columns at start-up) is nothing new.
    bool Take(HostConsole& console, bool pointerDrawn);

    // The picture as the display is to show it now, and the parts of it that differ from what the
    // display shows (in the picture's own pixels); Shown() when the display has them.
    const Picture& Frame(const HostConsole& console);
    const std::vector<ScreenArea>& Parts() const { return parts_; }
    void Shown() { parts_.clear(); }

private:
    // Adds a part of the picture to send at the next show.
    void Add(const ScreenArea& part);

    Picture picture_;  // the console's screen as the player sees it
    Picture frame_;    // with the pointer over it
    std::vector<ScreenArea> parts_;  // the parts of frame_ that differ from the display
    bool pointer_ = false;           // the pointer as the next frame draws it
    int pointerX_ = 0, pointerY_ = 0;
    ScreenArea pointerArea_;
};
