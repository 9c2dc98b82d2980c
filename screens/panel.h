// The side panel of play (columns 33 to 40): the move count, the correct cells and how to play.
#pragma once

#include "record/game.h"
#include "screens/title_line.h"

// The panel's rows that MoveBlock rewrites after every counted move, the mouse row that the O and M
// keys rewrite, and their column.
inline constexpr int kPanelColumn = 33;
inline constexpr int kMovesLabelRow = 1;
inline constexpr int kMovesRow = 2;
inline constexpr int kCorrectLabelRow = 5;
inline constexpr int kCorrectRow = 6;
inline constexpr char kMovesLabel[] = "Moves";
inline constexpr char kCorrectLabel[] = "Correct";
inline constexpr int kMouseRow = 9;
inline constexpr char kMouseLabel[] = "Mouse or";
inline constexpr char kMouseLabelBlank[] = "        ";

void DrawPanel(Game& game);
