// The three saved-game slots A, B and C, each a small text file in the current directory, and the
// handler that reports every failure after start-up.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "record/game.h"

// A saved game is 88 numbered lines: the seven fields, then Board(column, row) for column 1 to 9
// and, within each column, row 1 to 9, whatever the size of the board.
inline constexpr int kSavedFields = 7;
inline constexpr int kSavedCells = kLargestBoard * kLargestBoard;
inline constexpr int kSavedNumbers = kSavedFields + kSavedCells;
using SavedNumbers = std::array<int16_t, kSavedNumbers>;

// "vemka$A.dat" and so on; the slot is a capital letter.
std::string SavedGameFileName(const std::string& slot);

// The file's numbers for the game as it stands, and the check that a file's numbers are a game the
// game can use (every field and cell in range).
SavedNumbers SavedNumbersOf(const Game& game);
bool UsableSavedGame(const SavedNumbers& numbers);

void SaveGame(Game& game, const std::string& slot);
// Loads all of the slot or nothing: on any failure the player has seen one message, fileError is 1
// and no field or cell has changed.
void LoadGame(Game& game, const std::string& slot);
void FileErrorHandler(Game& game);
