// PC keys by name, as scripts and tests write them: "a", "%", "Esc", "Enter", "Up", "F11",
// "Shift+Tab", "Ctrl+Left", "Alt+x", "Ctrl+a", and "Shift", "Ctrl", "Alt" alone. Each gives the
// character and scan code the PC keyboard puts in its buffer (or a key-down alone).
#pragma once

#include <string>

#include "console/console.h"

// False when the name is not a key; the key then is left alone.
bool KeyByName(const std::string& name, KeyStroke& key);

// Scan codes the game and the hosts name.
namespace scan {
inline constexpr int kEsc = 1, kEnter = 28, kBackspace = 14, kTab = 15, kSpace = 57;
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
inline constexpr int kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr int kF1 = 59, kF11 = 133, kF12 = 134;
}  // namespace scan
