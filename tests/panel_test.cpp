// The side panel of a new and of a loaded game, its mouse line, and the title line of row 23.
#include <gtest/gtest.h>

#include "puzzle_rig.h"
#include "screens/panel.h"

namespace {

// Columns 33 to 40 of the panel's rows, blank rows included.
std::vector<std::string> PanelRows(const PuzzleRig& rig) {
    std::vector<std::string> rows;
    for (int r = 1; r <= 20; ++r) rows.push_back(rig.Text(r, 33, 8));
    return rows;
}

std::vector<std::string> Panel(const char* moves, const char* correct, const char* mouse) {
    return {"Moves   ", moves,      "        ", "        ", "Correct ", correct,    "        ",
            "        ", mouse,      "Cursor  ", "keys    ", "move    ", "blocks  ", "        ",
            "        ", "        ", "        ", "        ", "Esc.    ", "to quit "};
}

TEST(DrawPanel, NewGameShowsNoCountYet) {
    PuzzleRig rig(6);
    DrawPanel(rig.game);
    EXPECT_EQ(PanelRows(rig), Panel(" 0      ", " ?      ", "Mouse or"));
}

TEST(DrawPanel, LoadedGameShowsItsCountsAtOnce) {
    PuzzleRig rig(4);
    rig.game.state.loadRequested = 1;
    rig.game.state.misplaced = 3;
    rig.game.state.moves = 57;
    DrawPanel(rig.game);
    EXPECT_EQ(PanelRows(rig), Panel(" 57     ", " 13     ", "Mouse or"));
}

// The blanks after the move count stay on row 2 whatever the count: a long count keeps as many as
// fit, and the top-left block below the panel's row 2 (row 3, columns 1 to 3) is never painted over.
TEST(DrawPanel, BlanksAfterTheMoveCountNeverLeaveRow2) {
    struct Case {
        int moves;
        const char* row2;
    };
    for (const Case& c : {Case{999, " 999    "}, Case{1000, " 1000   "}, Case{9999, " 9999   "},
                          Case{10000, " 10000  "}, Case{32767, " 32767  "}}) {
        SCOPED_TRACE(c.moves);
        PuzzleRig rig(9);
        rig.console.DrawBox(0, 16, 23, 23, 4, true);  // stands for the block's pixels there
        rig.game.state.loadRequested = 1;
        rig.game.state.moves = static_cast<int16_t>(c.moves);
        DrawPanel(rig.game);
        EXPECT_EQ(rig.Text(2, 33, 8), c.row2);
        for (int y = 16; y <= 23; ++y)
            for (int x = 0; x <= 23; ++x) ASSERT_EQ(rig.Pixel(x, y), 4) << x << "," << y;
        EXPECT_EQ(rig.console.CursorRow(), 7);  // the count of a loaded game ended the last write
    }
}

// Steering is offered only for a mouse of two buttons or more that is switched on.
TEST(DrawPanel, MouseLineOnlyForTwoButtonsWithSteeringOn) {
    struct Case {
        int buttons, mouseOn;
        const char* row9;
    };
    for (const Case& c : {Case{2, 1, "Mouse or"}, Case{3, 1, "Mouse or"}, Case{2, 0, "        "},
                          Case{1, 1, "        "}, Case{0, 0, "        "}}) {
        SCOPED_TRACE(testing::Message() << c.buttons << " buttons, steering " << c.mouseOn);
        PuzzleRig rig(3, 7, 0, {Adapter::Ega, c.buttons});
        rig.game.state.mouseOn = static_cast<int16_t>(c.mouseOn);
        DrawPanel(rig.game);
        EXPECT_EQ(rig.Text(9, 33, 8), c.row9);
    }
}

// The longest row 23 message is hidden again completely, and the cursor waits on row 24.
TEST(ShowTitleLine, RestoresRow23AfterAMessage) {
    PuzzleRig rig(3);
    rig.console.MoveCursor(23, 1);
    rig.console.PrintText("Problem opening file.        ", true);
    ShowTitleLine(rig.game);
    EXPECT_EQ(rig.Row(23), std::string(kTitleLine) + "   ");
    EXPECT_EQ(rig.Text(23, 1, 27), "Quadrimosaic! (c) Tile Folk");
    EXPECT_EQ(rig.console.CursorRow(), 24);
    EXPECT_EQ(rig.console.CursorColumn(), 1);
}

}  // namespace
