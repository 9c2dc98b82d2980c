// The celebration: the words for a solved 9 x 9 board by level and scheme, the scatter that never
// throws the blank, and the keys that answer its question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/script/key_names.h"
#include "console/screen_picture.h"
#include "game_fixture.h"
#include "rules/celebrate.h"

namespace {

class Celebration : public ::testing::Test {
protected:
    void Solved(int n, int mode) {
        GameState& s = fixture.game.state;
        s.boardSize = static_cast<int16_t>(n);
        s.screenMode = static_cast<int16_t>(mode);
        s.setupPending = 0;
        s.animate = 1;
        s.moves = 42;
        for (int c = 1; c <= n; ++c)
            for (int r = 1; r <= n; ++r) fixture.game.Board[c][r] = static_cast<int16_t>((r - 1) * n + c);
        fixture.console.SetScreenMode(mode);
    }

    // Solid pictures for the tiles of a 2 x 2 board in the 4-colour mode, the blank (tile 4) the
    // only white one.
    void PaintTiles() {
        Console& c = fixture.console;
        const int colours[] = {0, 1, 2, 1, 3};
        for (int tile = 1; tile <= 4; ++tile) {
            c.DrawBox(0, 0, 23, 15, colours[tile], true);
            c.CaptureImage(0, 0, 23, 15, fixture.game.TileImages, tile);
        }
        c.ClearScreen();
    }

    // Keys that arrive once the question waits, one per empty poll.
    void Answer(std::vector<std::string> keys) {
        if (keys.empty()) return;
        fixture.host.OnIdle([this, keys](Console& c) {
            KeyStroke key;
            ASSERT_TRUE(KeyByName(keys.front(), key));
            c.KeyPress(key);
            Answer(std::vector<std::string>(keys.begin() + 1, keys.end()));
        });
    }

    std::vector<std::string> Rows() const { return ScreenText(fixture.console.GetScreen()); }

    // The last of rows 1..21 written from column 1, on a screen painted over beforehand so that
    // a row of written blanks reads differently from a row never touched; 0 for none.
    int LastWrittenRow() const {
        const std::vector<std::string> rows = Rows();
        const std::string untouched = "\xEF\xBF\xBD";  // U+FFFD, a cell that is no character
        int last = 0;
        for (int r = 1; r <= 21; ++r)
            if (rows[static_cast<size_t>(r - 1)].rfind(untouched, 0) != 0) last = r;
        return last;
    }

    GameFixture fixture;
};

struct Words {
    int n, level, scheme;
    int lastRow;
};

TEST_F(Celebration, WordsForASolvedBoardFollowSizeLevelAndScheme) {
    const Words cases[] = {
        {9, 6, 0, 6}, {9, 9, 3, 6}, {9, 10, 0, 11}, {9, 10, 2, 11}, {9, 10, 3, 13}, {8, 10, 3, 0}, {2, 10, 3, 0},
    };
    for (const Words& w : cases) {
        Solved(w.n, 7);
        fixture.game.state.mixLevel = static_cast<int16_t>(w.level);
        fixture.game.state.colorScheme = static_cast<int16_t>(w.scheme);
        fixture.console.DrawBox(0, 0, 319, 199, 4, true);
        Answer({"n"});
        Celebrate(fixture.game);
        EXPECT_EQ(LastWrittenRow(), w.lastRow) << "N " << w.n << ", level " << w.level << ", scheme " << w.scheme;
        const std::vector<std::string> rows = Rows();
        EXPECT_EQ(rows[22].substr(0, 31), "Finished in 42 moves!" + std::string(10, ' '));
        EXPECT_EQ(rows[23].substr(0, 31), "Esc. to exit or N for new game!");
    }
}

TEST_F(Celebration, SuperSolverLetterIsSigned) {
    Solved(9, 7);
    fixture.game.state.mixLevel = 10;
    Answer({"N"});
    Celebrate(fixture.game);
    EXPECT_EQ(Rows()[8], std::string(27, ' ') + kSignature + std::string(9, ' '));
}

TEST_F(Celebration, OnlyNOrEscAnswerAndTypedAheadKeysAreDropped) {
    Solved(3, 7);
    fixture.console.KeyPress(KeyStroke{true, 'n', 49});  // typed during the flashing
    Answer({"e", "Enter", "Up", "Space", "N"});
    const int64_t start = fixture.console.NowUs();
    Celebrate(fixture.game);
    EXPECT_GT(fixture.console.NowUs(), start);
    EXPECT_EQ(fixture.console.KeysWaiting(), 0u);
    EXPECT_EQ(fixture.game.state.setupPending, 1);
    EXPECT_EQ(fixture.game.state.animate, 0);
    EXPECT_EQ(fixture.game.state.moves, 0);
    EXPECT_FALSE(fixture.host.HasSchedule()) << "N came before the keys that should have been ignored";
}

TEST_F(Celebration, EscEndsTheProgramWithStatusZero) {
    Solved(2, 1);
    PaintTiles();
    Answer({"Esc"});
    try {
        Celebrate(fixture.game);
        FAIL() << "Esc returned";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.status, 0);
        EXPECT_EQ(fixture.console.GetScreen().mode, 0);
        EXPECT_EQ(fixture.console.GetScreen().textWidth, 80);
    }
}

// In the 4-colour mode the blank's picture is never thrown, though every other one is.
TEST_F(Celebration, FourColourScatterNeverThrowsTheBlank) {
    Solved(2, 1);
    PaintTiles();
    Console& c = fixture.console;
    Answer({"n"});
    Celebrate(fixture.game);

    const Screen& screen = c.GetScreen();
    int thrown = 0;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 220; ++x) {
            const uint8_t a = screen.pixels[static_cast<size_t>(y * Screen::kWidthPx + x)];
            ASSERT_NE(a, 3) << "the blank's picture at " << x << ", " << y;
            if (a != 0) ++thrown;
        }
    }
    EXPECT_GT(thrown, 0);
}

}  // namespace
