// The desktop's keyboard and mouse as the PC's: each SDL event of the window becomes a key in the
// BIOS buffer, a key-down, a mouse move or a button for the console; Alt+Enter and the window's
// own events (close, expose, focus) are the window's.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

class Console;
class WindowScreen;

class WindowInput {
public:
    explicit WindowInput(WindowScreen& screen);

    // Hands one event to the console; true when it was input the game may act on.
    bool Handle(Console& console, const SDL_Event& e);
    // Hands every waiting event to the console; true when one was input.
    bool Pump(Console& console);

    // The player closed the window or pressed Ctrl+C in the terminal.
    bool CloseWanted() const { return closeRequested_; }

private:
    void Key(Console& console, const SDL_KeyboardEvent& key);
    void Text(Console& console, const char* text);
    void Mouse(Console& console, int windowX, int windowY);
    void LoseFocus(Console& console);

    WindowScreen& screen_;
    bool frameLog_ = false;
    // typing keys: their character comes with the text event that follows the key
    bool textAllowed_ = false;
    uint8_t textScan_ = 0;
    bool closeRequested_ = false;
};
