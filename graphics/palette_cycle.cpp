// The "Z" key of the 16-colour mode: the blocks' fill attribute shows the next colour of the cycle
// at once, without a redraw. The cycle carries on from game to game.
#include "graphics/palette_cycle.h"

void CyclePalette(Game& game) {
    GameState& s = game.state;
    ++s.paletteCycle;
    if (s.paletteCycle > kCycleLastColour) s.paletteCycle = kCycleFirstColour;
    game.console.SetPaletteEntry(s.fillAttribute, static_cast<int32_t>(s.paletteCycle));
}
