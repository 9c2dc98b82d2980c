// The "Z" key of the 16-colour mode: attribute 8 takes the next display colour of the cycle.
#pragma once

#include "record/game.h"

// The display colours the cycle runs through: 1..14, never black or white.
inline constexpr int kCycleFirstColour = 1;
inline constexpr int kCycleLastColour = 14;

void CyclePalette(Game& game);
