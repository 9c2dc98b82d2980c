// The side panel written once per game when play begins.
#include "screens/panel.h"

#include <string>

namespace {

constexpr char kAfterMoves[] = "   ";
constexpr char kUnknownCorrect[] = " ?";  // a new game: nothing counted yet

struct PanelLine {
    int row;
    const char* text;
};

constexpr PanelLine kQuitLines[] = {{19, "Esc."}, {20, "to quit"}};
constexpr PanelLine kMouseLine = {kMouseRow, kMouseLabel};
constexpr PanelLine kKeyLines[] = {{10, "Cursor"}, {11, "keys"}, {12, "move"}, {13, "blocks"}};

void Write(Console& console, const PanelLine& line) {
    console.MoveCursor(line.row, kPanelColumn);
    console.PrintText(line.text, true);
}

// The blanks after the move count tidy the row but must never leave it: after a count of four digits
// or more they no longer fit, and the line-fit rule would carry them to the start of row 3, across
// the board's top-left block. Only as many as fit before the last column are written.
void WriteBlanksThatFit(Console& console, const std::string& blanks) {
    const int room = console.GetScreen().textWidth + 1 - console.CursorColumn();
    if (room > 0) console.PrintText(blanks.substr(0, static_cast<size_t>(room)), false);
}

}  // namespace

void DrawPanel(Game& game) {
    const GameState& s = game.state;
    Console& console = game.console;

    Write(console, {kMovesLabelRow, kMovesLabel});
    console.MoveCursor(kMovesRow, kPanelColumn);
    console.PrintNumber(static_cast<int>(s.moves), false);
    WriteBlanksThatFit(console, kAfterMoves);
    Write(console, {kCorrectLabelRow, kCorrectLabel});
    Write(console, {kCorrectRow, kUnknownCorrect});
    for (const PanelLine& line : kQuitLines) Write(console, line);
    // A one-button mouse steers too, but the panel only offers it for two buttons.
    if (s.mouseButtons > 1 && s.mouseOn != 0) Write(console, kMouseLine);
    for (const PanelLine& line : kKeyLines) Write(console, line);

    if (s.loadRequested != 0) {
        Write(console, {kCorrectLabelRow, kCorrectLabel});
        console.MoveCursor(kCorrectRow, kPanelColumn);
        console.PrintNumber(s.boardSize * s.boardSize - s.misplaced, true);
    }
}
