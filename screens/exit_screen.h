// The way out of the program: the 80-column box with the game's name and the makers' notices, and
// the end of the program itself.
#pragma once

#include <array>
#include <string>

#include "record/game.h"

inline constexpr int kExitBoxLines = 23;  // on rows 2 to 24; rows 1 and 25 stay blank
inline constexpr int kExitBoxWidth = 80;

// The box, line by line, in code page 437.
const std::array<std::string, kExitBoxLines>& ExitBoxLines();

[[noreturn]] void ExitScreen(Game& game);

// Ends the program with status 0; writes nothing and waits for nothing.
[[noreturn]] void EndProgram(Game& game);
