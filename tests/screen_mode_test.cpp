// The display modes: which adapter offers which, what a real switch resets and what asking for the
// mode already shown leaves alone.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "tests/console_rig.h"
#include "tests/graphics_rig.h"

namespace {

// Most tests here build a fresh GraphicsRig per case, act through its console, then compare the
// Screen it exposes, the cursors and the rig's failure count. A refused switch and a repeat of
// text mode are both recognised by an unchanged screen version, while a real switch shows in
// cleared contents and reset positions. Each rig starts in the mode passed to it, so a test about
// leaving a mode begins there.
struct AdapterCase {
    Adapter adapter;
    int mode;
    bool offered;
};

TEST(ScreenModeTest, EachAdapterOffersItsModesAndRefusesTheRestUntouched) {
    const AdapterCase cases[] = {
        {Adapter::Ega, 7, true},   {Adapter::Ega, 1, true},   {Adapter::Ega, 2, false},
        {Adapter::Cga, 7, false},  {Adapter::Cga, 1, true},   {Adapter::None, 7, false},
        {Adapter::None, 1, false}, {Adapter::Ega, -1, false},
    };
    for (const AdapterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "adapter " << static_cast<int>(c.adapter) << " mode " << c.mode);
        GraphicsRig rig(0, c.adapter);
        rig.console.PrintText("kept", false);
        // Taken after the text is printed, so the later comparison covers the refused switch
        // alone.
        const uint64_t version = rig.console.GetScreen().version;
        rig.console.SetScreenMode(c.mode);
        EXPECT_EQ(rig.failures, c.offered ? 0 : 1);
        // The rig starts in mode 0, so a refused request must still report 0.
        EXPECT_EQ(rig.console.GetScreen().mode, c.offered ? c.mode : 0);
        if (!c.offered) {
            EXPECT_EQ(rig.Row(1).substr(0, 4), "kept");
            EXPECT_EQ(rig.console.CursorColumn(), 5);
            EXPECT_EQ(rig.console.GetScreen().version, version);
        }
    }
}

TEST(ScreenModeTest, TextModeAgainKeepsTextWidthAndCursorAtEitherWidth) {
    for (const int width : {40, 80}) {
        SCOPED_TRACE(width);
        GraphicsRig rig(0);
        rig.console.SetTextWidth(width);
        // Ten characters from column 30 fill columns 30 to 39 and leave the cursor at 40, which
        // exists at both widths, so no wrap blurs the check.
        rig.console.MoveCursor(12, 30);
        rig.console.PrintText("still here", false);
        const uint64_t version = rig.console.GetScreen().version;
        rig.console.SetScreenMode(0);
        EXPECT_EQ(rig.failures, 0);
        EXPECT_EQ(rig.console.GetScreen().textWidth, width);
        EXPECT_EQ(rig.Row(12).substr(29, 10), "still here");
        EXPECT_EQ(rig.console.CursorRow(), 12);
        EXPECT_EQ(rig.console.CursorColumn(), 40);
        EXPECT_EQ(rig.console.GetScreen().version, version);
    }
}

TEST(ScreenModeTest, GraphicsModeAgainKeepsPictureAndBothCursors) {
    GraphicsRig rig(7);
    rig.console.DrawBox(10, 10, 20, 20, 4, true);
    rig.console.MoveCursor(5, 6);
    rig.console.SetScreenMode(7);
    // Both corners belong to the filled box: 10 to 20 is 11 pixels each way, and 11 x 11 = 121.
    EXPECT_EQ(rig.Count(4), 121u);
    // The graphics cursor rests on the box's second corner, not at the screen's centre where a
    // real switch would put it.
    EXPECT_EQ(rig.console.GraphicsX(), 20);
    EXPECT_EQ(rig.console.CursorRow(), 5);
    EXPECT_EQ(rig.console.CursorColumn(), 6);
}

TEST(ScreenModeTest, SwitchClearsTheScreenAndResetsCursorsAndPalette) {
    GraphicsRig rig(7);
    rig.console.DrawBox(0, 0, 319, 199, 9, true);
    rig.console.SetPaletteEntry(8, 1);
    rig.console.MoveCursor(20, 7);
    rig.console.SetScreenMode(1);
    // This reference is read again after the next switch, so the palette check relies on it
    // showing the console's current screen.
    const Screen& screen = rig.console.GetScreen();
    EXPECT_EQ(rig.Count(0), screen.pixels.size());
    EXPECT_EQ(screen.textWidth, 40);
    EXPECT_EQ(rig.console.CursorRow(), 1);
    EXPECT_EQ(rig.console.CursorColumn(), 1);
    // The centre of 320 x 200.
    EXPECT_EQ(rig.console.GraphicsX(), 160);
    EXPECT_EQ(rig.console.GraphicsY(), 100);
    rig.console.SetScreenMode(7);
    EXPECT_EQ(screen.palette[8], 8) << "the default palette comes back with the mode";
    EXPECT_EQ(rig.failures, 0);
}

TEST(ScreenModeTest, TextModeAfterGraphicsHas40BlankColumns) {
    GraphicsRig rig(0);
    rig.console.SetTextWidth(80);
    rig.console.PrintText("gone", false);
    rig.console.SetScreenMode(7);
    rig.console.PrintText("also gone", false);
    rig.console.SetScreenMode(0);
    const Screen& screen = rig.console.GetScreen();
    // The 80 columns set before the graphics mode are not restored.
    EXPECT_EQ(screen.textWidth, 40);
    for (const TextCell& cell : screen.cells) {
        ASSERT_EQ(cell.code, ' ');
        ASSERT_EQ(cell.attr, 7);
    }
    EXPECT_EQ(rig.console.CursorRow(), 1);
    EXPECT_EQ(rig.console.CursorColumn(), 1);
}

TEST(ScreenModeTest, ForegroundColourIsTheTextColourOfEachGraphicsMode) {
    const std::pair<int, uint8_t> cases[] = {{7, 15}, {1, 3}};
    for (const auto& [mode, foreground] : cases) {
        SCOPED_TRACE(mode);
        GraphicsRig rig(mode);
        rig.console.PrintText("\xDB", false);  // the full block: every pixel of the cell is ink
        EXPECT_TRUE(rig.Solid(0, 0, 7, 7, foreground));
        // Colour -1 asks for the mode's foreground: 15 in mode 7 and 3 in mode 1.
        rig.console.DrawBox(20, 20, 21, 21, -1, true);
        EXPECT_TRUE(rig.Solid(20, 20, 21, 21, foreground));
    }
}

}  // namespace
