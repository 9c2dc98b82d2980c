// The text grid: the number format, the line-fit rule and the deferred wrap that the game's screen
// layouts count on, line ends and scrolling, and the calls that are illegal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/font.h"
#include "tests/console_rig.h"

namespace {

// Drives the console through a rig, mostly by placing the cursor, printing, and reading back the
// row text, cursor, pixels or screen version. Console rows and columns count from 1 while the
// strings from Row count from 0, so column 3 is index 2. The table-driven tests build a new rig
// for each case, so no text, cursor or error trap carries over. Grid40 narrows the screen to 40
// columns before a test begins; the graphics tests use the plain rig and pick a mode themselves.
struct Grid40 : ConsoleRig {
    Grid40() { console.SetTextWidth(40); }
};

// One number and its expected text. A case marked real is checked only through PrintNumber, so its
// bare text stays empty and is not read.
struct NumberCase {
    double value;
    bool real;
    std::string printed;
    std::string bare;
};

TEST(NumberTextTest, SignDigitsAndOneTrailingBlank) {
    const NumberCase cases[] = {
        {5, false, " 5 ", "5"},
        {36, false, " 36 ", "36"},
        {0, false, " 0 ", "0"},
        {-5, false, "-5 ", "-5"},
        {-32768, false, "-32768 ", "-32768"},
        {32767, false, " 32767 ", "32767"},
        {59.0, true, " 59 ", ""},
        {0.0, true, " 0 ", ""},
        {-7.0, true, "-7 ", ""},
        {9999999.0, true, " 9999999 ", ""},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.printed);
        Grid40 rig;
        rig.console.MoveCursor(2, 3);
        if (c.real) {
            rig.console.PrintNumber(c.value, false);
        } else {
            // The table stores doubles, so the cast is what hands over an int; the integer cases
            // reach both ends of the 16-bit range.
            rig.console.PrintNumber(static_cast<int>(c.value), false);
        }
        // The row was blank before, so the text alone cannot prove that the trailing blank was
        // printed; the cursor does. For 36 the four characters " 36 " take it from column 3 to 7.
        EXPECT_EQ(rig.Row(2).substr(2, c.printed.size()), c.printed);
        EXPECT_EQ(rig.console.CursorColumn(), 3 + static_cast<int>(c.printed.size()));
        if (c.real) continue;
        rig.console.MoveCursor(3, 3);
        rig.console.PrintBareNumber(static_cast<int>(c.value), false);
        // One cell more than the digits is compared, to show nothing follows them. The cursor then
        // proves that no blank was written: 36 ends at column 5.
        EXPECT_EQ(rig.Row(3).substr(2, c.bare.size() + 1), c.bare + " ");
        EXPECT_EQ(rig.console.CursorColumn(), 3 + static_cast<int>(c.bare.size()));
    }
}

TEST(NumberTextTest, NumberAtPanelColumnLeavesCursorAfterItsBlank) {
    Grid40 rig;
    // The three characters of " 7 " fill columns 33 to 35.
    rig.console.MoveCursor(2, 33);
    rig.console.PrintNumber(7, false);
    EXPECT_EQ(rig.Row(2).substr(32, 3), " 7 ");
    EXPECT_EQ(rig.console.CursorColumn(), 36);
}

// A cursor column of 41 stands for a wrap still pending: the row is full, but the cursor has not
// moved down yet.
struct FitCase {
    const char* rule;
    int column;
    std::string text;
    bool lineEnd;
    int firstRow, firstColumn;    // where the first character lands
    int cursorRow, cursorColumn;  // where the cursor is left
};

TEST(LineFitTest, ItemsThatDoNotFitStartANewRow) {
    const std::string forty(40, 'x');
    // At column 39 two cells are left, so three blanks move whole to row 6 and end at column 4.
    // From column 1, 42 characters cannot fit on any row, so they start in place: 40 on row 5, two
    // on row 6, cursor at column 3. From column 2, 41 characters first move to row 6, fill it and
    // put one on row 7.
    const FitCase cases[] = {
        {"three blanks at column 39 go to the next row", 39, "   ", false, 6, 1, 6, 4},
        {"an exact fit stays and leaves the wrap pending", 39, "ab", false, 5, 39, 5, 41},
        {"a full row then a line end advances one row", 1, forty, true, 5, 1, 6, 1},
        {"a row and more at column 1 runs over the row end", 1, forty + "yz", false, 5, 1, 6, 3},
        {"a long item not at column 1 starts on a new row", 2, forty + "y", false, 6, 1, 7, 2},
        {"the empty string with a line end is a line end", 7, "", true, 5, 7, 6, 1},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.rule);
        Grid40 rig;
        rig.console.MoveCursor(5, c.column);
        rig.console.PrintText(c.text, c.lineEnd);
        // Empty text has no first character to look for; its case rests on the cursor alone.
        if (!c.text.empty()) {
            EXPECT_EQ(rig.Row(c.firstRow)[static_cast<size_t>(c.firstColumn - 1)], c.text[0]);
        }
        // An item that moves down must go whole, with no part of it left on the row where it was
        // asked for.
        if (c.firstRow != 5) {
            EXPECT_EQ(rig.Row(5), std::string(40, ' '));
        }
        EXPECT_EQ(rig.console.CursorRow(), c.cursorRow);
        EXPECT_EQ(rig.console.CursorColumn(), c.cursorColumn);
    }
}

TEST(LineFitTest, EmptyLineEndChangesNoCell) {
    Grid40 rig;
    rig.console.MoveCursor(5, 1);
    rig.console.PrintText("keep", false);
    const std::string before = rig.AllRows();
    // Back on top of the text, so that a line end which blanked the rest of its row would wipe
    // "keep" and be noticed.
    rig.console.MoveCursor(5, 1);
    rig.console.PrintText("", true);
    EXPECT_EQ(rig.AllRows(), before);
    EXPECT_EQ(rig.console.CursorRow(), 6);
}

TEST(LineFitTest, ShorterMessageLeavesTheRestOfTheLongerOne) {
    Grid40 rig;
    rig.console.MoveCursor(23, 1);
    rig.console.PrintText(std::string(37, 'T'), true);
    rig.console.MoveCursor(23, 1);
    rig.console.PrintText(std::string(29, 'm'), true);
    // 29 new characters, the last 8 of the old 37, and 3 cells never written make up the 40.
    EXPECT_EQ(rig.Row(23), std::string(29, 'm') + std::string(8, 'T') + "   ");
}

TEST(LineFitTest, PendingWrapOnRow25WaitsForTheNextCharacter) {
    Grid40 rig;
    rig.console.MoveCursor(1, 1);
    rig.console.PrintText("top", false);
    rig.console.MoveCursor(25, 40);
    // This fills the last cell of the screen. Nothing may scroll yet, so "top" is still on row 1
    // and the cursor reads 41.
    rig.console.PrintText("z", false);
    EXPECT_EQ(rig.Row(1).substr(0, 3), "top");
    EXPECT_EQ(rig.console.CursorColumn(), 41);
    // The next character carries out the wrap: rows 1 to 24 move up, "w" lands at the start of row
    // 24, and "z" stays on row 25.
    rig.console.PrintText("w", false);
    EXPECT_EQ(rig.Row(24)[0], 'w');
    EXPECT_EQ(rig.Row(25)[39], 'z');
    EXPECT_EQ(rig.Row(1).substr(0, 3), "   ");
}

struct ScrollCase {
    int row;
    bool scrolls;
    int cursorRow;
};

TEST(ScrollTest, LineEndsScrollRowsOneTo24Only) {
    // From row 25 the line end also scrolls, and the cursor goes up to row 24 instead of staying
    // on the bottom row.
    const ScrollCase cases[] = {{23, false, 24}, {24, true, 24}, {25, true, 24}};
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.row);
        Grid40 rig;
        for (int row = 1; row <= 25; ++row) {
            rig.console.MoveCursor(row, 1);
            // Row 1 gets A, row 23 W, row 24 X and row 25 Y. No line end is printed, as that would
            // scroll the rows while they are being filled.
            rig.console.PrintText(std::string(1, static_cast<char>('A' + row - 1)), false);
        }
        rig.console.MoveCursor(c.row, 5);
        rig.console.PrintText("", true);
        EXPECT_EQ(rig.console.CursorRow(), c.cursorRow);
        EXPECT_EQ(rig.console.CursorColumn(), 1);
        // After a scroll each letter is one row higher: B on row 1, X on row 23 and a blank row
        // 24. Y holds its place either way.
        EXPECT_EQ(rig.Row(1)[0], c.scrolls ? 'B' : 'A');
        EXPECT_EQ(rig.Row(23)[0], c.scrolls ? 'X' : 'W');
        EXPECT_EQ(rig.Row(24)[0], c.scrolls ? ' ' : 'X');
        EXPECT_EQ(rig.Row(25)[0], 'Y');
    }
}

TEST(TextWidthTest, SameWidthKeepsTheScreenOtherWidthClearsIt) {
    Grid40 rig;
    rig.console.MoveCursor(3, 4);
    rig.console.PrintText("kept", false);
    // Asking for the width already set must do nothing, so even the cursor stays at column 8, just
    // after the four letters from column 4.
    rig.console.SetTextWidth(40);
    EXPECT_EQ(rig.Row(3).substr(3, 4), "kept");
    EXPECT_EQ(rig.console.CursorColumn(), 8);
    rig.console.SetTextWidth(80);
    EXPECT_EQ(rig.Row(3), std::string(80, ' '));
    EXPECT_EQ(rig.console.CursorRow(), 1);
    EXPECT_EQ(rig.console.CursorColumn(), 1);
}

TEST(TextWidthTest, StartsAsBlankEightyColumnTextWithGreyCells) {
    ConsoleRig rig;
    const Screen& screen = rig.console.GetScreen();
    EXPECT_EQ(screen.mode, 0);
    EXPECT_EQ(screen.textWidth, 80);
    for (const TextCell& cell : screen.cells) {
        ASSERT_EQ(cell.code, ' ');
        ASSERT_EQ(cell.attr, 7);
    }
    // The palette starts as the identity: entry i shows colour i.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(screen.palette[static_cast<size_t>(i)], i);
}

TEST(IllegalCallTest, ReachTheArmedHandlerAndChangeNothing) {
    const struct {
        const char* call;
        std::function<void(Console&)> step;
    } cases[] = {
        {"row 0", [](Console& c) { c.MoveCursor(0, 1); }},
        {"row 26", [](Console& c) { c.MoveCursor(26, 1); }},
        {"column 0", [](Console& c) { c.MoveCursor(3, 0); }},
        {"column 41 of 40", [](Console& c) { c.MoveCursor(3, 41); }},
        {"negative repeat", [](Console& c) { EXPECT_EQ(c.RepeatChar(-1, 95), ""); }},
        {"width 50", [](Console& c) { c.SetTextWidth(50); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Grid40 rig;
        // A position away from the home corner, so that a call which moved or reset the cursor
        // before failing would show.
        rig.console.MoveCursor(2, 7);
        int handled = 0;
        // The handler ends with ResumeNext, so control comes back past the failed call and the
        // checks below can run. The count must be exactly one: zero means the call was accepted.
        rig.console.ArmErrorTrap([&] {
            ++handled;
            rig.console.ResumeNext();
        });
        c.step(rig.console);
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(rig.console.CursorRow(), 2);
        EXPECT_EQ(rig.console.CursorColumn(), 7);
        EXPECT_EQ(rig.console.GetScreen().textWidth, 40);
    }
}

TEST(RepeatCharTest, CopiesTheCodeCountTimes) {
    ConsoleRig rig;
    EXPECT_EQ(rig.console.RepeatChar(0, 95), "");
    EXPECT_EQ(rig.console.RepeatChar(39, 95), std::string(39, '_'));
    // A low code is copied as it is; the repeat does not treat it as a control.
    EXPECT_EQ(rig.console.RepeatChar(3, 1), std::string(3, '\x01'));
}

TEST(ControlCodeTest, ActLikeAConsoleAndOtherLowCodesAreGlyphs) {
    Grid40 rig;
    rig.console.MoveCursor(4, 2);
    // The tab goes to the next stop, eight columns apart: from column 3 to column 9, where "b"
    // lands at index 8.
    rig.console.PrintText("a\tb", false);
    EXPECT_EQ(rig.Row(4).substr(0, 10), " a      b ");
    // The bell takes no cell, so the three glyphs follow "b" directly, in columns 10 to 12.
    rig.console.PrintText("\a\x01\x02\x03", false);
    EXPECT_EQ(rig.Row(4).substr(9, 4), "\x01\x02\x03 ");
    // A carriage return also moves down a row, which is why "c" appears on row 5.
    rig.console.PrintText("\rc", false);
    EXPECT_EQ(rig.Row(5)[0], 'c');
    // Code 0x0b sends the cursor home without clearing; 0x0c below wipes the screen, including the
    // "c" on row 5.
    rig.console.PrintText("\x0b", false);
    EXPECT_EQ(rig.console.CursorRow(), 1);
    EXPECT_EQ(rig.console.CursorColumn(), 1);
    rig.console.PrintText("\x0c", false);
    EXPECT_EQ(rig.Row(5), std::string(40, ' '));
}

TEST(ScreenVersionTest, EveryVisibleWriteRaisesTheVersion) {
    Grid40 rig;
    const uint64_t start = rig.console.GetScreen().version;
    rig.console.PrintText("x", false);
    const uint64_t afterWrite = rig.console.GetScreen().version;
    EXPECT_GT(afterWrite, start);
    // Moving the cursor changes no cell, so the version must stand still.
    rig.console.MoveCursor(9, 9);
    EXPECT_EQ(rig.console.GetScreen().version, afterWrite);
    rig.console.ClearScreen();
    EXPECT_GT(rig.console.GetScreen().version, afterWrite);
}

// A screen mode and the colour its text is expected to have when none was chosen.
struct GraphicsCase {
    int mode;
    uint8_t ink;
};

TEST(GraphicsTextTest, CharacterRepaintsItsWholeSquareInTheTextColour) {
    for (const GraphicsCase c : {GraphicsCase{7, 15}, GraphicsCase{1, 3}}) {
        SCOPED_TRACE(c.mode);
        ConsoleRig rig;
        rig.console.SetScreenMode(c.mode);
        rig.console.DrawBox(0, 0, 319, 199, 2, true);  // a background the square must cover
        rig.console.MoveCursor(2, 3);
        rig.console.PrintText("A", false);
        const Screen& screen = rig.console.GetScreen();
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool lit = (GlyphRow('A', y) & (0x80 >> x)) != 0;
                // Row 2, column 3 has its top left pixel at x 16, y 8. Bit 0x80 of a glyph row is
                // the leftmost pixel, and unlit pixels must become 0 rather than keep the box's
                // colour 2.
                ASSERT_EQ(screen.pixels[(8 + y) * 320 + 16 + x], lit ? c.ink : 0) << x << "," << y;
            }
        }
        EXPECT_EQ(screen.pixels[8 * 320 + 15], 2) << "the square's neighbours are not touched";
        EXPECT_EQ(screen.pixels[16 * 320 + 16], 2);
        EXPECT_EQ(rig.console.CursorColumn(), 4);
    }
}

// A character over a square that already shows it changes nothing a viewer could see; over one
// that differs only in colour, or by a pixel, it paints the whole square again.
TEST(GraphicsTextTest, WritingOverTheSameOrANearlySameSquare) {
    ConsoleRig rig;
    rig.console.SetScreenMode(7);
    const Screen& screen = rig.console.GetScreen();
    // Reads the live screen through a reference, so each call copies the square's 64 pixels as
    // they are at that moment.
    auto square = [&screen] {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) pixels.push_back(screen.pixels[(8 + y) * 320 + 16 + x]);
        }
        return pixels;
    };
    rig.console.MoveCursor(2, 3);
    rig.console.PrintText("A", false);
    const std::vector<uint8_t> a = square();
    // Taking the area also empties it, so the later check sees only what the second "A" changed.
    rig.console.TakeChangedArea();
    const uint64_t version = screen.version;
    rig.console.MoveCursor(2, 3);
    rig.console.PrintText("A", false);
    EXPECT_EQ(square(), a);
    EXPECT_EQ(screen.version, version);
    EXPECT_TRUE(rig.console.TakeChangedArea().Empty());

    rig.console.DrawBox(16, 8, 23, 15, 9, true);  // the square in another colour
    rig.console.MoveCursor(2, 3);
    rig.console.PrintText("A", false);
    EXPECT_EQ(square(), a);
    rig.console.DrawBox(23, 15, 23, 15, 15, false);  // one stray pixel in the text colour
    // Drops the area left by the boxes and the earlier print. The stray pixel is at x 23, so a
    // left edge of 16 proves that the whole square was painted, not just the pixel that differed.
    rig.console.TakeChangedArea();
    rig.console.MoveCursor(2, 3);
    rig.console.PrintText("A", false);
    EXPECT_EQ(square(), a);
    EXPECT_EQ(rig.console.TakeChangedArea().left, 16);
    rig.console.MoveCursor(2, 3);
    rig.console.PrintText("B", false);
    EXPECT_NE(square(), a);
    // The top left pixel must be 15 if the glyph of B lights it and 0 if not.
    EXPECT_EQ(screen.pixels[8 * 320 + 16], 15 * ((GlyphRow('B', 0) & 0x80) != 0));
}

TEST(GraphicsTextTest, ScrollMovesPixelRowsAndBlanksRow24) {
    ConsoleRig rig;
    rig.console.SetScreenMode(7);
    rig.console.DrawBox(0, 0, 319, 199, 9, true);
    rig.console.MoveCursor(24, 1);
    rig.console.PrintText("", true);
    const Screen& screen = rig.console.GetScreen();
    // Text row 24 covers pixel rows 184 to 191. Those turn to 0, while the rows above take the
    // same colour 9 from below and row 25 starts at 192.
    EXPECT_EQ(screen.pixels[0], 9);
    EXPECT_EQ(screen.pixels[183 * 320 + 5], 9);
    EXPECT_EQ(screen.pixels[184 * 320 + 5], 0);
    EXPECT_EQ(screen.pixels[191 * 320 + 319], 0);
    EXPECT_EQ(screen.pixels[192 * 320 + 5], 9) << "row 25 lies outside the scrolling area";
}

TEST(GraphicsTextTest, WidthCannotBeSetInAGraphicsMode) {
    ConsoleRig rig;
    rig.console.SetScreenMode(1);
    int handled = 0;
    rig.console.ArmErrorTrap([&] {
        ++handled;
        rig.console.ResumeNext();
    });
    // Width 80 is legal in text mode, so only the graphics mode can be the reason for the refusal.
    rig.console.SetTextWidth(80);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(rig.console.GetScreen().textWidth, 40);
    EXPECT_EQ(rig.console.GetScreen().mode, 1);
}

}  // namespace
