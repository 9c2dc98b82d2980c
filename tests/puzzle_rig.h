// A small puzzle on a fresh headless console for the tests of the moves, the shuffle, the blocks,
// the board and the panel: the board filled from rows of numbers and read back the same way, the
// screen read back as text, every celebration answered with N as a player would, and the random
// numbers a procedure used counted against a second console seeded alike.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/screen_picture.h"
#include "game_fixture.h"
#include "graphics/board_layout.h"
#include "graphics/tile_maker.h"

using BoardRows = std::vector<std::vector<int>>;

struct PuzzleRig {
    static constexpr double kSeed = 4711;

    // An N x N game in the given mode and scheme, the cells laid out and the blocks made, on a
    // cleared screen, with the board solved and the blank at home; play, unless told otherwise.
    explicit PuzzleRig(int n, int mode = 7, int scheme = 0, Console::Settings settings = {})
        : fixture(settings), game(fixture.game), console(fixture.console) {
        GameState& s = game.state;
        s.boardSize = static_cast<int16_t>(n);
        s.screenMode = static_cast<int16_t>(mode);
        s.colorScheme = static_cast<int16_t>(scheme);
        s.mixLevel = 6;
        s.fillAttribute = 8;
        s.egaAvailable = 1;
        s.mouseButtons = static_cast<int16_t>(settings.mouseButtons);
        s.mouseOn = settings.mouseButtons > 0 ? 1 : 0;
        AnswerCelebrations();
        console.SeedRandom(kSeed);
        console.SetScreenMode(mode);
        LayOutCells(game);
        MakeTiles(game);
        console.ClearScreen();
        Solve();
        Play();
    }

    void Play() { game.state.setupPending = 0, game.state.animate = 1; }
    void Shown() { game.state.setupPending = 1, game.state.animate = 1; }
    void Silent(int setupPending) { game.state.setupPending = static_cast<int16_t>(setupPending), game.state.animate = 0; }

    void Solve() {
        const int n = game.state.boardSize;
        BoardRows rows(static_cast<size_t>(n), std::vector<int>(static_cast<size_t>(n)));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) rows[r][c] = r * n + c + 1;
        SetBoard(rows);
    }

    // Rows from the top, each from the left; the blank (N x N) is found where it stands.
    void SetBoard(const BoardRows& rows) {
        const int n = game.state.boardSize;
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c) {
                const int tile = rows[r - 1][c - 1];
                game.Board[c][r] = static_cast<int16_t>(tile);
                if (tile == n * n) game.state.blankCol = static_cast<int16_t>(c), game.state.blankRow = static_cast<int16_t>(r);
            }
        }
    }

    BoardRows Rows() const {
        const int n = game.state.boardSize;
        BoardRows rows(static_cast<size_t>(n));
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= n; ++c) rows[r - 1].push_back(game.Board[c][r]);
        return rows;
    }

    // Row r of the 40-column grid as read back from the pixels, one character per cell, with
    // "#" for a cell that is no character (a piece of the board).
    std::string Row(int r) const {
        const std::string line = ScreenText(console.GetScreen())[static_cast<size_t>(r - 1)];
        std::string cells;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line.compare(i, 3, "\xEF\xBF\xBD") == 0) {
                cells.push_back('#');
                i += 2;
            } else {
                cells.push_back(line[i]);
            }
        }
        return cells;
    }
    std::string Text(int r, int column, int width) const { return Row(r).substr(static_cast<size_t>(column - 1), static_cast<size_t>(width)); }

    uint8_t Pixel(int x, int y) const { return console.GetScreen().pixels[static_cast<size_t>(y * Screen::kWidthPx + x)]; }

    void Reseed() { console.SeedRandom(kSeed); }

    // The celebration is the one question these procedures ask: when a key poll finds nothing and
    // the question stands on row 24, the moves the celebration finished with are noted and N
    // starts a new game. Any other idle poll goes unanswered, and the host reports the game starved.
    void AnswerCelebrations() {
        fixture.host.OnIdle([this](Console& c) {
            if (Text(24, 1, 31) != "Esc. to exit or N for new game!") return;
            celebrations.push_back(game.state.moves);
            c.KeyPress(KeyStroke{true, 'n', kNScan});
            AnswerCelebrations();
        });
    }

    // How many random numbers the game has drawn since the last Reseed.
    int RandomDrawsUsed() {
        GameFixture reference;
        reference.console.SeedRandom(kSeed);
        const double next = console.RandomFraction();
        for (int used = 0; used < 100'000; ++used) {
            if (reference.console.RandomFraction() == next) return used;
        }
        return -1;
    }

    // Calls look after every console operation from now on (the host runs due actions after each).
    void WatchEveryOperation(std::function<void()> look) {
        watcher = std::move(look);
        Arm();
    }
    void Arm() {
        fixture.host.At(console.NowUs() + 1, [this](Console&) {
            watcher();
            Arm();
        });
    }

    static constexpr uint8_t kNScan = 49;

    GameFixture fixture;
    Game& game;
    Console& console;
    std::function<void()> watcher;
    std::vector<int> celebrations;  // the moves each celebration finished with, in order
};
