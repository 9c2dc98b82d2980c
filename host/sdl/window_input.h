// The desktop's keyboard and mouse as the PC's: each SDL event of the window becomes a key in the
// BIOS buffer, a key-down, a mouse move or a button, handed to the real-time core; Alt+Enter and
// the window's own events (expose, resize) are the window's.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

class RealTimeHost;
class WindowScreen;

class WindowInput {
public:
    WindowInput(WindowScreen& screen, RealTimeHost& host);

    // Hands one event to the host's core; true when it was input the game may act on.
    bool Handle(const SDL_Event& e);
    // Hands every waiting event to the host's core; true when one was input.
    bool Pump();

private:
    void Key(const SDL_KeyboardEvent& key);
    void Text(const char* text);
    void Mouse(int windowX, int windowY);
    void LoseFocus();

    WindowScreen& screen_;
    RealTimeHost& host_;
    bool frameLog_ = false;
    // typing keys: their character comes with the text event that follows the key
    bool textAllowed_ = false;
    uint8_t textScan_ = 0;
    // and their position (a USB usage) and Shift, for a layout typing another alphabet
    int textKey_ = 0;
    bool textShift_ = false;
};
