// The celebration of a solved board: a flash of colours or a scatter of blocks, the move count, a
// word for a solved 9 x 9 board, and the question of what next.
#pragma once

#include "record/game.h"

// The four letters that sign the message to a 9 x 9 super solver.
inline constexpr const char* kSignature = "T.F.";

// Ends in the exit screen (Esc) or returns with a new game pending (N).
void Celebrate(Game& game);
