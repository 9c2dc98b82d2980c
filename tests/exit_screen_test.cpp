// The exit box: 23 lines of exactly 80 characters with every fixed character of the frame in its
// column, and the way out that writes nothing more and ends with status 0.
#include <gtest/gtest.h>

#include "console/screen_picture.h"
#include "screens/exit_screen.h"
#include "game_fixture.h"
#include "screens/title_line.h"

#include <vector>

namespace {

// The code at (screen row, column), both from 1.
unsigned char At(int row, int column) {
    return static_cast<unsigned char>(ExitBoxLines()[static_cast<size_t>(row - 2)][static_cast<size_t>(column - 1)]);
}

// A run of one code in one row, with both end columns included.
struct Span {
    int row, first, last;
    unsigned char code;
};

TEST(ExitBox, EveryLineIsEightyCharactersAndTheFrameStandsInItsColumns) {
    for (const std::string& line : ExitBoxLines()) EXPECT_EQ(line.size(), 80u);

    std::vector<Span> frame = {
        {2, 1, 1, 214},   {2, 2, 79, 196},  {2, 80, 80, 183},  {3, 3, 16, 175},  {3, 38, 39, 240},
        {3, 64, 78, 174}, {4, 1, 1, 199},   {4, 2, 79, 196},   {4, 80, 80, 182}, {8, 1, 1, 204},
        {8, 2, 79, 205},  {8, 80, 80, 185}, {12, 1, 1, 199},   {12, 2, 79, 45},  {12, 80, 80, 182},
        {13, 2, 2, 213},  {13, 3, 78, 205}, {13, 79, 79, 184}, {22, 5, 7, 3},    {23, 2, 2, 212},
        {23, 3, 78, 205}, {23, 79, 79, 190}, {24, 1, 1, 211},  {24, 2, 79, 196}, {24, 80, 80, 189},
    };
    // Rows 2, 4, 8, 12 and 24 are left out because their ends are corners or joints, listed above
    // with codes of their own.
    for (int row : {3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23})
        frame.push_back({row, 1, 1, 186}), frame.push_back({row, 80, 80, 186});
    // The inner box has its corners on rows 13 and 23, so its sides fill the rows between.
    for (int row = 14; row <= 22; ++row) frame.push_back({row, 2, 2, 179}), frame.push_back({row, 79, 79, 179});
    for (const Span& run : frame)
        for (int column = run.first; column <= run.last; ++column)
            EXPECT_EQ(At(run.row, column), run.code) << "row " << run.row << ", column " << column;

    EXPECT_EQ(ExitBoxLines()[1].substr(20, 13), "Quadrimosaic!");
    EXPECT_EQ(ExitBoxLines()[1].substr(45, 13), kMakerNotice);
    EXPECT_EQ(ExitBoxLines()[4].substr(8, 66), "Thanks to the members of MORVA, and people who have sent comments!");
}

// The worded lines fill exactly the columns they are given: a blank before the first and after
// the last.
TEST(ExitBox, WordedLinesKeepToTheirColumns) {
    // The code is not read in this test, so it stays 0; only the row and the two columns count.
    const Span words[] = {{5, 8, 75, 0}, {6, 9, 74, 0}, {7, 9, 75, 0}, {9, 7, 70, 0},
                         {10, 7, 68, 0}, {11, 7, 72, 0}, {22, 48, 78, 0}};
    for (const Span& w : words) {
        EXPECT_NE(At(w.row, w.first), ' ') << "row " << w.row;
        EXPECT_NE(At(w.row, w.last), ' ') << "row " << w.row;
        EXPECT_EQ(At(w.row, w.first - 1), ' ') << "row " << w.row;
        // What follows the last word depends on the column. On row 22 the words end at 78, so
        // column 79 must be the inner box's side, 179; the row ending at 75 is followed by a blank
        // at 76.
        EXPECT_EQ(At(w.row, w.last + 1), w.last + 1 == 80 ? 186 : (w.last + 1 == 79 ? 179 : ' ')) << "row " << w.row;
    }
}

TEST(ExitBox, ExitScreenShowsTheBoxOnRowsTwoToTwentyFourAndEndsWithZero) {
    GameFixture fixture;
    // Starting in a graphics mode makes the checks of mode 0 and width 80 below show that the exit
    // screen switched by itself.
    fixture.console.SetScreenMode(7);
    try {
        ExitScreen(fixture.game);
        FAIL() << "the exit screen returned";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.status, 0);
    }
    const Screen& screen = fixture.console.GetScreen();
    EXPECT_EQ(screen.mode, 0);
    EXPECT_EQ(screen.textWidth, 80);
    // The assertion stops at the first wrong cell; a box shifted by one could otherwise report up
    // to 1840 of them.
    for (int row = 2; row <= 24; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_EQ(screen.cells[static_cast<size_t>((row - 1) * 80 + column - 1)].code, At(row, column));
    EXPECT_EQ(FinalScreenText(screen).substr(0, 1), "\n") << "row 1 stays blank";
    EXPECT_EQ(fixture.console.CursorRow(), 24) << "row 24 must not scroll the box";
}

}  // namespace
