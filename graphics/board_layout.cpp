// Where the board lies for its size, and the whole board drawn from the block images, with the
// side panel once play has begun.
#include "graphics/board_layout.h"

#include "screens/panel.h"

namespace {

struct CellBase {
    int16_t x;
    int16_t y;
};

// The cells of a 9 x 9 board; a smaller board has its top-left corner 7 pixels further right and
// down for each size below 9.
constexpr CellBase kCellBase[10] = {
    {0, 0},     {2, 2},     {26, 18},   {50, 34},   {74, 50},
    {98, 66},   {122, 82},  {146, 98},  {170, 114}, {194, 130}};
constexpr int kShiftPerSize = 7;
constexpr int kLargestShift = 63;  // 7 x 9: a 9 x 9 board is not moved at all

}  // namespace

void LayOutCells(Game& game) {
    const int n = game.state.boardSize;
    for (int k = 1; k <= 9; ++k) {
        game.CellX[k] = static_cast<int16_t>(kCellBase[k].x - kShiftPerSize * n + kLargestShift);
        game.CellY[k] = static_cast<int16_t>(kCellBase[k].y - kShiftPerSize * n + kLargestShift);
    }
}

void DrawBoard(Game& game) {
    GameState& s = game.state;
    const int16_t n = s.boardSize;
    const int16_t blank = static_cast<int16_t>(n * n);
    for (int16_t r = 1; r <= n; ++r) {
        for (int16_t c = 1; c <= n; ++c) {
            const int16_t tile = game.Board[c][r];
            if (tile == blank) {
                s.blankCol = c;
                s.blankRow = r;
            }
            game.console.PlaceImage(game.CellX[c], game.CellY[r], game.TileImages, tile);
        }
    }
    if (s.setupPending == 0) DrawPanel(game);
}
