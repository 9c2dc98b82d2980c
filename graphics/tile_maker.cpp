// The tile maker: every block of the game painted once at the top left of the screen, frame, body,
// outline, fill and number, and captured into its own image slot. The blank is a block of its own,
// all in the foreground colour.
#include "graphics/tile_maker.h"

#include <string>

namespace {

constexpr int kBlack = 0;
constexpr int kWhite = 15;       // the blank's body (3 in 4 colours), and the fill's border
constexpr int kFourColourRange = 2;
constexpr int kSixteenColourRange = 14;
constexpr int kSingleColourInFourColours = 1;

// The fills start one pixel beyond the last box's second corner.
constexpr int kFillOffset = 1;

// The striped scheme's three pattern bytes are drawn below these bounds.
constexpr int kStripeBounds[] = {50, 100, 150};

constexpr int kMakingBlocksRow = 4, kMakingBlocksColumn = 3;
constexpr char kMakingBlocks[] = "Making blocks!";
constexpr int kNumberRow = 2, kNumberColumn = 2;  // the digits land at pixels (8, 8) onwards

}  // namespace

void MakeTiles(Game& game) {
    GameState& s = game.state;
    Console& console = game.console;
    const int16_t n = s.boardSize;

    console.MoveCursor(kMakingBlocksRow, kMakingBlocksColumn);
    console.PrintText(kMakingBlocks, true);

    s.tileColorRange = s.screenMode == kFourColourMode ? kFourColourRange : kSixteenColourRange;

    const int16_t blank = static_cast<int16_t>(n * n);
    for (int16_t i = 1; i <= blank; ++i) {
        console.DrawBox(kTileLeft, kTileTop, kTileRight, kTileBottom, kForeground, true);

        // Drawn for every block, the blank included, even where the next two steps overrule it:
        // each block uses up one draw for its colour whatever the scheme.
        int colour = console.RandomPick(s.tileColorRange, 0) + 1;
        if (s.screenMode == kFourColourMode && s.colorScheme == kSingleColourScheme) {
            colour = kSingleColourInFourColours;
        }
        if (i == blank) colour = kWhite;

        console.DrawBox(kBodyLeft, kBodyTop, kBodyRight, kBodyBottom, colour, true);
        if (i != blank) {
            console.DrawBox(kOutlineLeft, kOutlineTop, kOutlineRight, kOutlineBottom, kBlack, false);
        }

        if (s.colorScheme == kStripedScheme) {
            std::string pattern;
            for (int bound : kStripeBounds) pattern.push_back(static_cast<char>(console.RandomPick(bound, 0)));
            console.PatternFill(kFillOffset, kFillOffset, pattern);
        }
        if (s.colorScheme == kSingleColourScheme && s.screenMode == kSixteenColourMode) {
            console.FloodFill(kFillOffset, kFillOffset, s.fillAttribute, kWhite);
        }

        if (s.colorScheme != kMysteryScheme) {
            console.MoveCursor(kNumberRow, kNumberColumn);
            if (i != blank) console.PrintBareNumber(i, true);
        }

        console.CaptureImage(kTileLeft, kTileTop, kTileRight, kTileBottom, game.TileImages, i);
    }
}
