// The saved game the tests build on, the worked example: the first game of a run on a 2 x 2 board
// reading 3 1 / 4 2, five moves in. Here as the game holds it, as its file's 88 numbers and as the
// file's bytes; and any numbers written out as a saved game's lines.
#pragma once

#include <string>
#include <vector>

#include "record/game.h"
#include "screens/saved_games.h"

// Each number as a line of a saved game: a blank or "-", the digits, a blank, then the line end.
inline std::string SavedLines(const std::vector<int>& values, const char* lineEnd = "\r\n") {
    std::string bytes;
    for (int v : values) bytes += (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " " + lineEnd;
    return bytes;
}

// The seven fields, then the 81 cells column by column.
inline std::vector<int> WorkedExampleNumbers() {
    std::vector<int> values = {0, 6, 2, 1, 2, 5, 4, 3, 4};
    values.insert(values.end(), 7, 0);
    values.push_back(1);
    values.push_back(2);
    values.insert(values.end(), 70, 0);
    return values;
}

inline std::string WorkedExampleBytes() { return SavedLines(WorkedExampleNumbers()); }

inline void SetUpWorkedExample(Game& game) {
    GameState& s = game.state;
    s.colorScheme = kSolidScheme;
    s.mixLevel = 6;
    s.boardSize = 2;
    s.blankCol = 1;
    s.blankRow = 2;
    s.moves = 5;
    s.misplaced = 4;
    game.Board[1][1] = 3;
    game.Board[2][1] = 1;
    game.Board[1][2] = 4;
    game.Board[2][2] = 2;
}

// The numbers a save of the game would write.
inline std::vector<int> SavedNumbersIn(const Game& game) {
    const SavedNumbers numbers = SavedNumbersOf(game);
    return {numbers.begin(), numbers.end()};
}
