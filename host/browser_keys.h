// The browser's keyboard as the PC's: a KeyboardEvent (its `code`, the key's position, and its
// `key`, the character the layout gives) becomes the keystroke the BIOS buffer would get, through
// the same PC key table as the window. No browser here, so the tests can read it directly.
#pragma once

#include <string_view>

#include "console/console.h"

struct BrowserKey {
    std::string_view code;  // KeyboardEvent.code: "KeyA", "ArrowUp", "Numpad7", ...
    std::string_view key;   // KeyboardEvent.key: "a", "A", "Enter", "Dead", ...
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool numLock = false;
    bool repeat = false;  // the key is held and the browser repeats it
};

struct KeyAction {
    enum Kind {
        Nothing,     // no PC key gives anything for it
        Press,       // `stroke` reaches the console (a key-down alone when not buffered)
        Fullscreen,  // Alt+Enter: the page takes it for itself, as the window does
    };
    Kind kind = Nothing;
    KeyStroke stroke{};
};

// The USB usage of a key position named by KeyboardEvent.code, 0 for one the PC has no key for.
int UsageOfCode(std::string_view code);

KeyAction TranslateBrowserKey(const BrowserKey& key);
