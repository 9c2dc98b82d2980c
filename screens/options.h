// The options screen before every game: the four settings, how to change them, how to start, to
// leave or to load a saved game.
#pragma once

#include <array>

#include "record/game.h"

// The colour schemes' names, each 12 characters so that one covers another in place.
inline constexpr std::array<const char*, kMysteryScheme + 1> kSchemeNames = {"Solid colors", "Striped     ", "Single color",
                                                            "Mystery!    "};

// Writes the screen (in place when it already stands).
void ShowOptions(Game& game);

// The key loop; returns after Enter or a slot letter with the chosen graphics mode entered. Esc
// leaves the program.
void ChooseOptions(Game& game);
