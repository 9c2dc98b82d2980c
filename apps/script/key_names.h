// PC keys by name, as scripts and tests write them: "a", "%", "Esc", "Enter", "Up", "F11",
// "Shift+Tab", "Ctrl+Left", "Alt+x", "Ctrl+a", and "Shift", "Ctrl", "Alt" alone. Each gives the
// character and scan code the PC keyboard puts in its buffer (or a key-down alone).
#pragma once

#include <string>

#include "console/console.h"

// False when the name is not a key; the key then is left alone.
bool KeyByName(const std::string& name, KeyStroke& key);
