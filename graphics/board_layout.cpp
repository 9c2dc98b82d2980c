// Where the board lies for its size, and the whole board drawn from the block images, with the
// side panel once play has begun.
#include "graphics/board_layout.h"

#include "screens/panel.h"

namespace {

// The cells of the largest board start at (2, 2), 24 pixels apart across and 16 down; a smaller
// board has its top-left corner 7 pixels further right and down for each size below the largest.
constexpr int kFirstCellPx = 2;
constexpr int kCellPitchX = 24, kCellPitchY = 16;
constexpr int kShiftPerSize = 7;

}  // namespace

void LayOutCells(Game& game) {
    const int n = game.state.boardSize;
    const int shift = kShiftPerSize * (kLargestBoard - n);
    for (int k = 1; k <= kLargestBoard; ++k) {
        game.CellX[k] = static_cast<int16_t>(kFirstCellPx + kCellPitchX * (k - 1) + shift);
        game.CellY[k] = static_cast<int16_t>(kFirstCellPx + kCellPitchY * (k - 1) + shift);
    }
}

void DrawBoard(Game& game) {
    GameState& s = game.state;
    const int16_t n = s.boardSize;
    const int16_t blank = static_cast<int16_t>(n * n);
    for (int16_t row = 1; row <= n; ++row) {
        for (int16_t column = 1; column <= n; ++column) {
            const int16_t tile = game.Board[column][row];
            if (tile == blank) {
                s.blankCol = column;
                s.blankRow = row;
            }
            game.console.PlaceImage(game.CellX[column], game.CellY[row], game.TileImages, tile);
        }
    }
    if (s.setupPending == 0) DrawPanel(game);
}
