// The one rule of the puzzle: a block beside the blank slides into it. Every move of the game,
// from the keys, the mouse, the shuffle or the opening, passes through MoveBlock.
#pragma once

#include <string>

#include "record/game.h"

// The direction letters: the scan-code characters of the arrow keys.
inline constexpr char kUpLetter = 'H';
inline constexpr char kDownLetter = 'P';
inline constexpr char kLeftLetter = 'K';
inline constexpr char kRightLetter = 'M';

// Only the last character of key counts. Silent while animate is 0; shown but not counted while
// setupPending is 1; counted, panel rewritten and a solved board celebrated otherwise.
void MoveBlock(Game& game, std::string key);

// The cells of the N x N board, in reading order, that do not hold their own tile (the blank's
// cell included): what "Correct" is counted from.
int16_t CountMisplaced(const Game& game);

// Tiles 1..N x N in reading order, the blank at home in (N, N): the board every new game starts
// from, in the opening and again in the shuffle.
void FillSolvedBoard(Game& game);
