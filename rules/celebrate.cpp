// The effect runs 200 rounds of random picks, a palette entry in 16 colours or a block image in 4;
// the words are written from the message row (and, for the largest board, from the top); keys
// typed during the effect are dropped before the question waits for Esc or N.
#include "rules/celebrate.h"

#include <string>

#include "screens/exit_screen.h"
#include "screens/title_line.h"
#include "record/key_strings.h"

namespace {

constexpr int kRounds = 200;
constexpr int kSmiley = 1;
constexpr int kDarkSmiley = 2;  // the face that grins at "a higher %"
constexpr int kFullWidth = 40;
constexpr int kSmileys = 39;  // the congratulation's first row
constexpr int kMessageWidth = 37;  // the congratulation's blank rows, as wide as the title line
// The signature stands in a full-width row, 27 blanks before it and 9 after.
constexpr int kBeforeSignature = 27, kAfterSignature = 9;
static_assert(kBeforeSignature + std::char_traits<char>::length(kSignature) + kAfterSignature == kFullWidth);

// Where the blocks may land: the spans of the cell corners of a 9 x 9 board, whatever the size.
constexpr int kScatterX = 193, kScatterLeft = 2;
constexpr int kScatterY = 129, kScatterTop = 2;
// Attributes and colours 1..14: black and white keep their places.
constexpr int kFlashColours = 14;

std::string Blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

void FlashPalette(Console& c) {
    for (int round = 1; round <= kRounds; ++round) {
        const int attribute = c.RandomPick(kFlashColours, 1);
        const int colour = c.RandomPick(kFlashColours, 1);
        c.SetPaletteEntry(attribute, colour);
    }
    c.ResetPalette();
}

void ScatterBlocks(Game& game) {
    Console& c = game.console;
    const int n = game.state.boardSize;
    for (int round = 1; round <= kRounds; ++round) {
        const int x = c.RandomPick(kScatterX, kScatterLeft);
        const int y = c.RandomPick(kScatterY, kScatterTop);
        const int column = c.RandomPick(n, 1);
        int row = c.RandomPick(n, 1);
        // The blank's picture is not thrown: the top-right cell's tile goes in its place.
        if (column == n && row == n) row = 1;
        c.PlaceImage(x, y, game.TileImages, game.Board[static_cast<size_t>(column)][static_cast<size_t>(row)]);
    }
}

void Congratulate(Game& game) {
    Console& c = game.console;
    const GameState& s = game.state;

    c.MoveCursor(1, 1);
    c.PrintText(c.RepeatChar(kSmileys, kSmiley), true);
    c.PrintText(Blanks(kMessageWidth), true);
    c.PrintText("  C O N G R A T U L A T I O N S !    ", true);
    c.PrintText(Blanks(kMessageWidth), true);

    if (s.mixLevel < kHighestLevel) {
        c.PrintText(" Next time try a higher % ", false);
        c.PrintText(c.RepeatChar(1, kDarkSmiley), false);
        c.PrintText("  ", true);
        c.PrintText(Blanks(kMessageWidth), true);
        return;
    }
    // Full-width lines: each line end goes straight on to the next row.
    c.PrintText(Blanks(kFullWidth), true);
    c.PrintText("You are a Quadrimosaic super solver!    ", true);
    c.PrintText("I would like to hear how many moves     ", true);
    c.PrintText("it took. Drop me a line!                ", true);
    c.PrintText(Blanks(kBeforeSignature) + kSignature + Blanks(kAfterSignature), true);
    c.PrintText("P.S. support shareware!                 ", true);
    c.PrintText(Blanks(kFullWidth), true);
    if (s.colorScheme == kMysteryScheme) {
        c.PrintText(" WOW WOW WOW WOW even I haven't done    ", true);
        c.PrintText(" this in mystery yet! Please write!     ", true);
    }
}

}  // namespace

void Celebrate(Game& game) {
    GameState& s = game.state;
    Console& c = game.console;

    if (s.screenMode == kSixteenColourMode) {
        FlashPalette(c);
    } else {
        ScatterBlocks(game);
    }

    c.MoveCursor(kMessageRow, 1);
    c.PrintText("Finished in", false);
    c.PrintNumber(s.moves, false);
    c.PrintText("moves!          ", true);
    if (s.boardSize == kLargestBoard) Congratulate(game);
    c.MoveCursor(24, 1);
    c.PrintText("Esc. to exit or N for new game!", false);

    // Keys hit while the board flashed were not meant for this question.
    c.FlushKeys();
    for (;;) {
        const std::string k = c.PollKey();
        if (k == kEscKey) ExitScreen(game);
        if (k == "n" || k == "N") {
            c.FlushKeys();
            s.animate = 0;
            s.moves = 0;
            s.setupPending = 1;
            return;
        }
    }
}
