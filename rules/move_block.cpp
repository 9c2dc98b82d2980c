// The one rule of the puzzle: the block on the far side of the blank, seen from the arrow, slides
// into it. The shuffle, the opening, the keys and the mouse all move blocks through here.
#include "rules/move_block.h"

#include <limits>

#include "graphics/slide_block.h"
#include "rules/celebrate.h"
#include "screens/panel.h"

namespace {

// The slide moves two pixels at a time, the width of a block's frame.
constexpr int16_t kSlidePx = 2;

// The count stops at its top instead of wrapping to a negative number of moves.
constexpr int16_t kMostMoves = std::numeric_limits<int16_t>::max();

// The panel's counts, rewritten on every counted pass, whether or not a block moved.
void RewriteCounts(Game& game) {
    Console& console = game.console;
    const GameState& s = game.state;
    console.MoveCursor(kMovesLabelRow, kPanelColumn);
    console.PrintText(kMovesLabel, true);
    console.MoveCursor(kMovesRow, kPanelColumn);
    console.PrintNumber(static_cast<int>(s.moves), false);
    game.state.misplaced = CountMisplaced(game);
    console.MoveCursor(kCorrectLabelRow, kPanelColumn);
    console.PrintText(kCorrectLabel, true);
    console.MoveCursor(kCorrectRow, kPanelColumn);
    console.PrintNumber(s.boardSize * s.boardSize - s.misplaced, true);
}

}  // namespace

void FillSolvedBoard(Game& game) {
    const int16_t n = game.state.boardSize;
    int16_t k = 1;
    for (int16_t row = 1; row <= n; ++row) {
        for (int16_t column = 1; column <= n; ++column) game.Board[column][row] = k++;
    }
}

int16_t CountMisplaced(const Game& game) {
    const int16_t n = game.state.boardSize;
    int16_t misplaced = 0;
    int16_t k = 0;
    for (int16_t row = 1; row <= n; ++row) {
        for (int16_t column = 1; column <= n; ++column) {
            ++k;
            if (game.Board[column][row] != k) ++misplaced;
        }
    }
    return misplaced;
}

void MoveBlock(Game& game, std::string key) {
    GameState& s = game.state;
    const int16_t n = s.boardSize;
    const char letter = key.empty() ? '\0' : key.back();

    s.prevBlankCol = s.blankCol;
    s.prevBlankRow = s.blankRow;
    SlideAxis slideAxis = SlideAxis::None;

    if (letter == kUpLetter) {
        if (s.blankRow < n) {
            ++s.blankRow;
            slideAxis = SlideAxis::Vertical;
            s.slideStep = -kSlidePx;
        }
    } else if (letter == kDownLetter) {
        if (s.blankRow > 1) {
            --s.blankRow;
            slideAxis = SlideAxis::Vertical;
            s.slideStep = kSlidePx;
        }
    } else if (letter == kLeftLetter) {
        if (s.blankCol < n) {
            ++s.blankCol;
            slideAxis = SlideAxis::Horizontal;
            s.slideStep = -kSlidePx;
        }
    } else if (letter == kRightLetter) {
        if (s.blankCol > 1) {
            --s.blankCol;
            slideAxis = SlideAxis::Horizontal;
            s.slideStep = kSlidePx;
        }
    }

    // Keys typed during the slide stay waiting for the main loop; those typed before it do not.
    game.console.FlushKeys();

    if (s.animate != 0) SlideBlock(game, slideAxis);

    game.Board[s.prevBlankCol][s.prevBlankRow] = game.Board[s.blankCol][s.blankRow];
    game.Board[s.blankCol][s.blankRow] = static_cast<int16_t>(n * n);

    if (s.setupPending == 0 && s.animate != 0) {
        if (slideAxis != SlideAxis::None && s.moves < kMostMoves) ++s.moves;
        RewriteCounts(game);
        if (s.misplaced == 0) Celebrate(game);
    }
}
