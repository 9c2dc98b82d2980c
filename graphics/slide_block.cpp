// The slide of one move. Each placement covers all of the previous one but its two trailing
// lines, which are frame, so the vacated cell ends up looking exactly like the blank.
#include "graphics/slide_block.h"

namespace {

// One placement per position from start to end, both ends included; the bounds and step are
// fixed before the first placement.
template <typename Place>
void Slide(int16_t start, int16_t end, int16_t step, Place place) {
    // A zero step would never reach the end; MoveBlock never gives one.
    if (step == 0) return;
    for (int16_t at = start; step < 0 ? at >= end : at <= end; at = static_cast<int16_t>(at + step)) {
        place(at);
    }
}

}  // namespace

void SlideBlock(Game& game, SlideAxis slideAxis) {
    const GameState& s = game.state;
    Console& console = game.console;
    if (s.mouseButtons > 0 && s.mouseOn != 0) console.MouseHide();

    const int16_t k = game.Board[s.blankCol][s.blankRow];
    const int16_t step = s.slideStep;
    if (slideAxis == SlideAxis::Vertical) {
        const int16_t x = game.CellX[s.blankCol];
        Slide(game.CellY[s.blankRow], game.CellY[s.prevBlankRow], step,
              [&](int16_t y) { console.PlaceImage(x, y, game.TileImages, k); });
    } else if (slideAxis == SlideAxis::Horizontal) {
        const int16_t y = game.CellY[s.blankRow];
        Slide(game.CellX[s.blankCol], game.CellX[s.prevBlankCol], step,
              [&](int16_t x) { console.PlaceImage(x, y, game.TileImages, k); });
    }
}
