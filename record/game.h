// The game's one context: the GameState record and the tables beside it (Board, CellX, CellY,
// TileImages), with the console they are shown on. Every procedure of the game is a free function
// over it; a test makes a fresh one in a line.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/image_store.h"

// All fields start at 0 (loadSlot empty); start-up gives them their start values.
struct GameState {
    // settings, chosen on the options screen
    int16_t screenMode = 0;   // 7: 320 x 200 in 16 colours, 1: 320 x 200 in 4 colours
    int16_t colorScheme = 0;  // 0 solid colours, 1 striped, 2 single colour, 3 mystery
    int16_t boardSize = 0;    // N: the board has N x N cells, 2..9
    int16_t mixLevel = 0;     // 1..10, shown as 10 x mixLevel percent

    // capabilities, fixed at start-up
    int16_t egaAvailable = 0;
    int16_t mouseButtons = 0;
    int16_t fillAttribute = 0;

    // play
    int16_t blankCol = 0;
    int16_t blankRow = 0;
    int16_t moves = 0;
    int16_t misplaced = 0;

    // flags
    int16_t setupPending = 0;
    int16_t animate = 0;
    int16_t mouseOn = 0;
    int16_t loadRequested = 0;
    std::string loadSlot;  // empty, "A", "B" or "C"
    int16_t fileError = 0;

    // working values of one move and of the input devices
    int16_t prevBlankCol = 0;
    int16_t prevBlankRow = 0;
    int16_t slideStep = 0;
    int16_t tileColorRange = 0;
    int16_t paletteCycle = 0;
    int16_t mouseLeft = 0;
    int16_t mouseRight = 0;
};

struct Game {
    explicit Game(Console& console) : console(console) {}

    Console& console;
    GameState state;
    std::array<std::array<int16_t, 10>, 10> Board{};  // Board[column][row], both 0..9
    std::array<int16_t, 10> CellX{};                  // pixel x of column k's left edge, k = 1..9
    std::array<int16_t, 10> CellY{};                  // pixel y of row k's top edge
    ImageStore TileImages{};                          // slot k holds the picture of tile k
};
