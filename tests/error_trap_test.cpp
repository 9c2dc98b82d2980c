// The one error trap: a trapped failure runs the handler once and the caller goes on; a failure
// with no handler, or inside the handler, writes its report, waits for a key and ends with status 1.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "tests/console_rig.h"

namespace {


// The tests make the console fail with arguments out of range and look at what is left. With a
// handler armed, the failing call runs it, and after ResumeNext control comes back to the
// statement behind that call. Without one, or when the handler itself fails, the console throws
// ProgramEnded; RunToFatalReport puts a key on its way first and turns the exception into a
// status, so the report can be read from the grid afterwards.
TEST(ErrorTrapTest, ResumeNextRunsTheHandlerOnceAndTheCallerGoesOn) {
    ConsoleRig rig;
    int handled = 0;
    bool runningInside = false;
    rig.console.ArmErrorTrap([&] {
        ++handled;
        runningInside = rig.console.HandlerRunning();
        rig.console.ResumeNext();
    });
    rig.console.MoveCursor(3, 3);
    // Row 30 is refused and the cursor stays at (3, 3), which the text printed below shows.
    rig.console.MoveCursor(30, 1);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(rig.console.HandlerRunning());
    rig.console.PrintText("on", false);
    // Row gives a string counted from 0, so index 2 is column 3.
    EXPECT_EQ(rig.Row(3).substr(2, 2), "on");
    rig.console.MoveCursor(0, 0);
    EXPECT_EQ(handled, 2) << "the handler serves every later failure too";
}

TEST(ErrorTrapTest, ArmingReplacesTheHandlerEvenFromInsideIt) {
    ConsoleRig rig;
    int first = 0, second = 0;
    rig.console.ArmErrorTrap([&] {
        ++first;
        // The outer handler is replaced while it still runs and goes on to use its captures, so
        // arming must not pull the running handler away. Its own ResumeNext ends the first
        // failure; the new handler gets the second.
        rig.console.ArmErrorTrap([&] {
            ++second;
            rig.console.ResumeNext();
        });
        rig.console.ResumeNext();
    });
    rig.console.MoveCursor(0, 1);
    rig.console.MoveCursor(0, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(FatalReportTest, FailureInsideTheHandlerEndsTheProgram) {
    ConsoleRig rig;
    int handled = 0;
    rig.console.ArmErrorTrap([&] {
        ++handled;
        // This second failure ends the program, so the ResumeNext after it is not reached. The
        // report names MoveCursor, not the RepeatChar that started the handler.
        rig.console.MoveCursor(99, 1);
        rig.console.ResumeNext();
    });
    rig.console.KeyPress({true, 'a', 30});  // waiting before: it neither ends the wait nor stays
    EXPECT_EQ(rig.RunToFatalReport([&] { rig.console.RepeatChar(-3, 65); }), 1);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(rig.Row(1).substr(0, 35), "Illegal function call in MoveCursor");
    EXPECT_EQ(rig.Row(2).substr(0, 31), "Hit any key to return to system");
    // RunToFatalReport sends its key 1,000,000 microseconds ahead, so the clock must have moved
    // that far.
    EXPECT_GE(rig.console.NowUs(), kSecondUs) << "waits for the key to come";
    EXPECT_EQ(rig.console.KeysWaiting(), 1u) << "takes one key: the one waiting first";
}

TEST(FatalReportTest, NoHandlerArmedEndsTheProgramOnAFreshLine) {
    ConsoleRig rig;
    rig.console.MoveCursor(4, 1);
    rig.console.PrintText("half a line", false);
    EXPECT_EQ(rig.RunToFatalReport([&] { rig.console.MoveCursor(1, 81); }), 1);
    EXPECT_EQ(rig.Row(4).substr(0, 11), "half a line");
    // The cursor stood behind the text on row 4, so the report moves down to row 5 rather than
    // continuing the line.
    EXPECT_EQ(rig.Row(5).substr(0, 35), "Illegal function call in MoveCursor");
    EXPECT_EQ(rig.Row(6).substr(0, 31), "Hit any key to return to system");
    // Only the key sent by RunToFatalReport came, and the wait took it.
    EXPECT_EQ(rig.console.KeysWaiting(), 0u);
}

TEST(FatalReportTest, GraphicsModeIsKeptAndTheReportDrawnInIt) {
    ConsoleRig rig;
    rig.console.SetScreenMode(7);
    EXPECT_EQ(rig.RunToFatalReport([&] { rig.console.RepeatChar(-1, 32); }), 1);
    const Screen& screen = rig.console.GetScreen();
    EXPECT_EQ(screen.mode, 7);
    int lit = 0;
    for (int y = 0; y < 16; ++y) {
        // Pixel rows 0 to 15 are two text rows of 8. The test counts attribute 15 against a low
        // bound, so it does not depend on the exact shape of the letters.
        for (int x = 0; x < 320; ++x) lit += screen.pixels[y * 320 + x] == 15 ? 1 : 0;
    }
    EXPECT_GT(lit, 100) << "two rows of report text in the text colour";
    EXPECT_EQ(rig.console.CursorRow(), 2);
}

// Every error the console raises has a message of its own; a number it never raises has none.
TEST(ErrorMessageTest, EachNumberHasAMessageOfItsOwn) {
    const int raised[] = {kIllegalFunctionCall, kOverflow,     kOutOfMemory,      kTypeMismatch, kBadFileNumber,
                          kBadFileMode,         kFileNotFound, kFileAlreadyOpen,  kDeviceIoError, kDiskFull,
                          kInputPastEnd,        kPermissionDenied, kPathFileAccessError};
    std::set<std::string> messages;
    for (int error : raised) {
        const std::string message = ErrorMessage(error);
        // The set alone would accept one error with the fallback text, as the first of its kind,
        // so that text is ruled out separately.
        EXPECT_NE(message, "Unprintable error") << error;
        EXPECT_TRUE(messages.insert(message).second) << error << " shares the message " << message;
    }
    for (int error : {0, 1, 999}) EXPECT_STREQ(ErrorMessage(error), "Unprintable error") << error;
    // The two the fatal report is best known by.
    EXPECT_STREQ(ErrorMessage(kIllegalFunctionCall), "Illegal function call");
    EXPECT_STREQ(ErrorMessage(kOutOfMemory), "Out of memory");
}

}  // namespace
