// The side panel written once per game when play begins.
#include "screens/panel.h"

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

}  // namespace

void DrawPanel(Game& game) {
    const GameState& s = game.state;
    Console& console = game.console;

    Write(console, {kMovesLabelRow, kMovesLabel});
    console.MoveCursor(kMovesRow, kPanelColumn);
    console.PrintNumber(static_cast<int>(s.moves), false);
    console.PrintText(kAfterMoves, false);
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
