// The game's one context: the GameState record and the tables beside it (Board, CellX, CellY,
// TileImages), with the console they are shown on. Every procedure of the game is a free function
// over it; a test makes a fresh one in a line.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/image_store.h"

// The settings' ranges, as the options screen cycles through them and a saved game must keep to.
inline constexpr int16_t kSmallestBoard = 2, kLargestBoard = 9;  // N x N cells
inline constexpr int16_t kLowestLevel = 1, kHighestLevel = 10;
inline constexpr int16_t kPercentPerLevel = 10;                  // the level as the player sees it
static_assert(kLargestBoard * kLargestBoard < kImageSlots, "each tile of the largest board has an image slot");

// The colour schemes of the blocks.
inline constexpr int16_t kSolidScheme = 0;
inline constexpr int16_t kStripedScheme = 1;
inline constexpr int16_t kSingleColourScheme = 2;
inline constexpr int16_t kMysteryScheme = 3;  // blocks without numbers; the last scheme

// All fields start at 0 (loadSlot empty); start-up gives them their start values.
struct GameState {
    // settings, chosen on the options screen
    int16_t screenMode = 0;   // kSixteenColourMode or kFourColourMode
    int16_t colorScheme = 0;  // kSolidScheme .. kMysteryScheme
    int16_t boardSize = 0;    // N: the board has N x N cells, kSmallestBoard .. kLargestBoard
    int16_t mixLevel = 0;     // kLowestLevel .. kHighestLevel, shown as kPercentPerLevel x mixLevel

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

    bool operator==(const GameState&) const = default;
};

struct Game {
    explicit Game(Console& console) : console(console) {}

    Console& console;
    GameState state;
    // Indexed from 0 like the original tables; cells 1..kLargestBoard are used.
    using Line = std::array<int16_t, kLargestBoard + 1>;
    std::array<Line, kLargestBoard + 1> Board{};  // Board[column][row]
    Line CellX{};                                 // pixel x of column k's left edge
    Line CellY{};                                 // pixel y of row k's top edge
    ImageStore TileImages{};                      // slot k holds the picture of tile k
};
