// The screen read back as text after the console itself wrote it: what the script runner's screen
// dumps and the game's tests rely on, in the text mode and in both graphics modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/screen_picture.h"
#include "host/headless/headless_host.h"

namespace {

// Runs text through the real console and back: each test sets a mode, positions the cursor,
// prints, then compares ScreenText of the console's screen with the expected UTF-8 lines. This
// ties the console's way of drawing characters to the reader's way of recognising them, so a
// change to one without the other fails here. A new machine per mode keeps earlier output out of
// the result.
struct ConsoleOnly {
    HeadlessHost host{HeadlessHost::Options{}};
    // Must stay below host: members are initialised in declaration order, and the console is built
    // from it.
    Console console{host, Console::Settings{}};
};

TEST(ScreenReadBack, WordsWrittenInEitherGraphicsModeReadBack) {
    for (int mode : {7, 1}) {
        ConsoleOnly machine;
        machine.console.SetScreenMode(mode);
        machine.console.MoveCursor(3, 5);
        machine.console.PrintText("Moves", false);
        // Three letters from column 38 end in the last cell of the last row. The first word still
        // being on row 3 afterwards shows that nothing scrolled.
        machine.console.MoveCursor(25, 38);
        machine.console.PrintText("end", false);
        const std::vector<std::string> lines = ScreenText(machine.console.GetScreen());
        ASSERT_EQ(lines.size(), 25u);
        EXPECT_EQ(lines[2], "    Moves" + std::string(31, ' ')) << "mode " << mode;
        EXPECT_EQ(lines[24], std::string(37, ' ') + "end") << "mode " << mode;
        EXPECT_EQ(lines[0], std::string(40, ' ')) << "mode " << mode;
    }
}

TEST(ScreenReadBack, EveryCharacterTheGameWritesReadsBackAsItself) {
    // Two low codes and the 95 printable ASCII ones make 97 characters, laid out below as three
    // rows of 32 and one of 1.
    std::string codes = "\x01\x02";
    for (int code = 32; code <= 126; ++code) {
        codes += static_cast<char>(code);
    }
    for (int mode : {7, 1}) {
        ConsoleOnly machine;
        machine.console.SetScreenMode(mode);
        // Less than the 40 columns, so no row reaches the right edge and wraps.
        const size_t perRow = 32;
        for (size_t start = 0, row = 1; start < codes.size(); start += perRow, ++row) {
            machine.console.MoveCursor(static_cast<int>(row), 1);
            machine.console.PrintText(codes.substr(start, perRow), false);
        }
        const std::vector<std::string> lines = ScreenText(machine.console.GetScreen());
        // Rows count from 0 here, as indexes into lines, but from 1 for the cursor above.
        for (size_t start = 0, row = 0; start < codes.size(); start += perRow, ++row) {
            std::string expected;
            const std::string part = codes.substr(start, perRow);
            for (char c : part) {
                expected += Cp437ToUtf8(static_cast<uint8_t>(c));
            }
            expected += std::string(40 - part.size(), ' ');
            EXPECT_EQ(lines[row], expected) << "mode " << mode << ", row " << row + 1;
        }
    }
}

TEST(ScreenReadBack, EightyColumnTextReadsBoxLinesAndTheHeart) {
    ConsoleOnly machine;
    machine.console.SetScreenMode(0);
    machine.console.SetTextWidth(80);
    // The three box characters fill columns 78 to 80, right up to the edge.
    machine.console.MoveCursor(1, 78);
    machine.console.PrintText("\xC9\xCD\xBB", false);
    machine.console.MoveCursor(2, 1);
    machine.console.PrintText("\x03", false);
    const std::vector<std::string> lines = ScreenText(machine.console.GetScreen());
    EXPECT_EQ(lines[0], std::string(77, ' ') + "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
    EXPECT_EQ(FinalScreenText(machine.console.GetScreen()),
              std::string(77, ' ') + "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n\xE2\x99\xA5\n");
}

}  // namespace
