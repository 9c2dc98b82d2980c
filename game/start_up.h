// Start-up: the mouse driver, the start values of the game, the probe for the graphics modes and the
// trap that reports failures for the rest of the run.
#pragma once

#include "record/game.h"

// Runs start-up up to the point where the main loop takes over.
void StartUp(Game& game);

// Armed while the 16-colour mode is tried: without it the game falls back to the 4-colour mode.
void VideoProbeHandler(Game& game);
