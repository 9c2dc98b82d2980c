// File number 1: lines written with their line ends, numbers read back one line each, and every
// failure reaching the error trap with the error it stands for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/console_rig.h"

namespace {

// Each test gets a console in a fresh directory and takes file number 1 through its cycle: create,
// write lines and close, or open, read numbers and close. The rig's WriteFileText and FileText
// reach the same directory past the console, to lay out input and to see what is really on the
// disk. Failures come from calls out of order, from the bytes in the file or from faults set on
// the host beforehand. They are seen through a handler that counts and resumes, or through the
// fatal report when none is armed.
constexpr const char* kSlot = "vemka$A.dat";

// What one ReadNumber should give. A failed read returns 0 once the handler has resumed, so the
// flag is needed to tell it from a 0 that was read.
struct Read {
    int16_t value;
    bool fails;
};

// The reads follow one another on one open file, so each also shows where the one before it
// stopped.
struct ReadCase {
    const char* rule;
    std::string bytes;
    std::vector<Read> reads;
};

TEST(ReadNumberTest, OneNumberPerLineAndTheRestOfTheLineConsumed) {
    // Only a carriage return and line feed together end a line. In " 5 \n 6 \r\n 7 \r\n" the first
    // read takes 5 and skips on past the 6 to the pair, so the second gives 7. A failed read skips
    // its line too: after 32768 the next read finds 4. At the end of the file, digits already read
    // still count, but blanks alone are a failure.
    const ReadCase cases[] = {
        {"a saved value", " 5 \r\n", {{5, false}, {0, true}}},
        {"a negative value", "-1 \r\n 2 \r\n", {{-1, false}, {2, false}}},
        {"a comma ends the number and the rest is skipped", "  7,8\r\n 9 \r\n", {{7, false}, {9, false}}},
        {"too big for 16 bits, the line still consumed", "32768\r\n 4 \r\n", {{0, true}, {4, false}}},
        {"the 16-bit edges", "-32768 \r\n 32767 \r\n", {{-32768, false}, {32767, false}}},
        {"below 16 bits", "-32769 \r\n", {{0, true}}},
        {"a line without a number is a failure", "abc\r\n 3 \r\n", {{0, true}, {3, false}}},
        {"an empty line is a failure", "\r\n 3 \r\n", {{0, true}, {3, false}}},
        {"a sign alone is no number", " - \r\n", {{0, true}}},
        {"text after the digits is not part of the number", " 12abc \r\n", {{12, false}}},
        // A file edited by hand often loses its last line end: the end of the file ends the number.
        {"the end of the file ends the last number", " 12", {{12, false}, {0, true}}},
        {"the end of the file after the number's blank", " 12 ", {{12, false}, {0, true}}},
        {"the end of the file after a carriage return", " 12 \r", {{12, false}, {0, true}}},
        {"blanks before the end of the file are no number", " 1 \r\n   ", {{1, false}, {0, true}}},
        {"a line feed alone ends no line", " 5 \n 6 \r\n 7 \r\n", {{5, false}, {7, false}, {0, true}}},
        {"a carriage return alone ends no line", " 5 \r 6 \r\n 7 \r\n", {{5, false}, {7, false}}},
        {"a plus sign", "+5\r\n", {{5, false}}},
        {"an empty file", "", {{0, true}, {0, true}}},
        {"a hundred digits overflow", std::string(100, '9') + "\r\n 1 \r\n", {{0, true}, {1, false}}},
        // Leading zeros are read for their value and count against no limit.
        {"45 leading zeros", " " + std::string(45, '0') + "5 \r\n", {{5, false}}},
        {"40 leading zeros", " " + std::string(40, '0') + "3 \r\n", {{3, false}}},
        {"one leading zero", " 03 \r\n", {{3, false}}},
        {"leading zeros after a sign", "-" + std::string(60, '0') + "7 \r\n", {{-7, false}}},
        {"leading zeros do not hide an overflow", " " + std::string(50, '0') + "32768 \r\n", {{0, true}}},
        {"zeros alone are 0", " " + std::string(100, '0') + " \r\n", {{0, false}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.rule);
        ConsoleRig rig;
        int failures = 0;
        // Resuming lets the failed ReadNumber return, so the loop can go on to the next line.
        rig.console.ArmErrorTrap([&] {
            ++failures;
            rig.console.ResumeNext();
        });
        rig.WriteFileText(kSlot, c.bytes);
        rig.console.OpenFile(kSlot);
        for (size_t i = 0; i < c.reads.size(); ++i) {
            // Taking the difference for each read pins a failure to the read that raised it and
            // catches one that is raised twice.
            const int before = failures;
            EXPECT_EQ(rig.console.ReadNumber(), c.reads[i].value) << "read " << i + 1;
            EXPECT_EQ(failures - before, c.reads[i].fails ? 1 : 0) << "read " << i + 1;
        }
        rig.console.CloseFile();
        EXPECT_FALSE(rig.console.FileOpen());
    }
}

// A saved game is under a kilobyte; a file that goes on far beyond one (a device, a huge file
// with no line ends) ends at 64 KiB as far as the reader is concerned.
TEST(ReadNumberTest, ReadingEndsAt64KiB) {
    // With 60,000 blanks the whole file is 60,010 bytes, below the limit of 65,536, and the 9 can
    // be reached. With 1,048,576 blanks the limit falls inside the first line.
    const struct {
        size_t blanks;
        bool secondReads;
    } cases[] = {{60'000, true}, {std::size_t{1} << 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blanks);
        ConsoleRig rig;
        int failures = 0;
        rig.console.ArmErrorTrap([&] {
            ++failures;
            rig.console.ResumeNext();
        });
        rig.WriteFileText(kSlot, " 8" + std::string(c.blanks, ' ') + "x\r\n 9 \r\n");
        rig.console.OpenFile(kSlot);
        EXPECT_EQ(rig.console.ReadNumber(), 8);
        // The 8 is read without a failure even when its line is cut off, because the limit acts as
        // an end of file and that ends a number.
        EXPECT_EQ(failures, 0);
        // In the long file the second read starts at the limit, finds nothing and fails with 0.
        EXPECT_EQ(rig.console.ReadNumber(), c.secondReads ? 9 : 0);
        EXPECT_EQ(failures, c.secondReads ? 0 : 1);
        rig.console.CloseFile();
        // The count starts again with the next file.
        rig.console.OpenFile(kSlot);
        EXPECT_EQ(rig.console.ReadNumber(), 8);
        rig.console.CloseFile();
    }
}

TEST(WriteLineTest, WritesTheTextThenCarriageReturnAndLineFeed) {
    ConsoleRig rig;
    rig.console.CreateFile(kSlot);
    rig.console.WriteLine(" 0 ");
    rig.console.WriteLine("-1 ");
    rig.console.CloseFile();
    // FileText reads in binary, so the line ends are compared byte for byte. The blanks around the
    // numbers come from the caller; WriteLine adds only the two end bytes.
    EXPECT_EQ(rig.FileText(kSlot), " 0 \r\n-1 \r\n");
    rig.console.CreateFile(kSlot);
    rig.console.WriteLine(" 7 ");
    rig.console.CloseFile();
    EXPECT_EQ(rig.FileText(kSlot), " 7 \r\n") << "creating empties the old file";
}

TEST(FileFailureTest, EachFailureReportsItsError) {
    // A report is the error's message, " in " and the console method that failed. Each step gets
    // the rig as an argument because each case runs on a new one, so no open file or fault carries
    // over.
    const struct {
        const char* report;
        std::function<void(ConsoleRig&)> step;
    } cases[] = {
        {"File not found in OpenFile", [](ConsoleRig& r) { r.console.OpenFile("vemka$B.dat"); }},
        {"Path/File access error in OpenFile", [](ConsoleRig& r) { r.console.OpenFile("."); }},
        {"Bad file number in WriteLine", [](ConsoleRig& r) { r.console.WriteLine(" 1 "); }},
        {"Bad file number in ReadNumber", [](ConsoleRig& r) { r.console.ReadNumber(); }},
        {"File already open in CreateFile",
         [](ConsoleRig& r) {
             r.console.CreateFile(kSlot);
             // The number is taken by the first create, and naming the same file again does not
             // release it.
             r.console.CreateFile(kSlot);
         }},
        {"Bad file mode in ReadNumber",
         [](ConsoleRig& r) {
             r.console.CreateFile(kSlot);
             // A file being created is open for writing only, so the read fails on the mode before
             // the empty contents matter.
             r.console.ReadNumber();
         }},
        {"Input past end in ReadNumber",
         [](ConsoleRig& r) {
             r.WriteFileText(kSlot, "");
             r.console.OpenFile(kSlot);
             // Opening an empty file succeeds; the first read is what fails.
             r.console.ReadNumber();
         }},
        {"Overflow in ReadNumber",
         [](ConsoleRig& r) {
             r.WriteFileText(kSlot, "99999\r\n");
             r.console.OpenFile(kSlot);
             r.console.ReadNumber();
         }},
        {"Permission denied in CreateFile",
         [](ConsoleRig& r) {
             r.host.Faults().failCreate = 1;
             r.console.CreateFile(kSlot);
         }},
        {"Device I/O error in WriteLine",
         [](ConsoleRig& r) {
             // The fault is set before the create, yet the create succeeds and the report names
             // WriteLine.
             r.host.Faults().failWrite = 1;
             r.console.CreateFile(kSlot);
             r.console.WriteLine(" 1 ");
         }},
        {"Disk full in WriteLine",
         [](ConsoleRig& r) {
             // Each line takes 5 bytes, three of text and two of line end. The first fits into 7
             // and leaves 2, so the second fails.
             r.host.Faults().diskFreeBytes = 7;
             r.console.CreateFile(kSlot);
             r.console.WriteLine(" 1 ");
             r.console.WriteLine(" 2 ");
         }},
        {"Device I/O error in ReadNumber",
         [](ConsoleRig& r) {
             r.host.Faults().failRead = 1;
             // This write does not go through the host, so the read fault leaves it alone and
             // strikes in ReadNumber.
             r.WriteFileText(kSlot, " 1 \r\n");
             r.console.OpenFile(kSlot);
             r.console.ReadNumber();
         }},
        {"Device I/O error in CloseFile",
         [](ConsoleRig& r) {
             r.host.Faults().failClose = 1;
             r.console.CreateFile(kSlot);
             r.console.CloseFile();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        ConsoleRig rig;
        // No handler is armed, so the failure leaves the step as an exception. A step that came
        // back normally would give -1 here.
        EXPECT_EQ(rig.RunToFatalReport([&] { c.step(rig); }), 1);
        EXPECT_NE(rig.AllRows().find(c.report), std::string::npos) << rig.AllRows();
    }
}

TEST(FileFailureTest, FullDiskKeepsTheOldFileAndCloseLetsTheNewOneGo) {
    ConsoleRig rig;
    int failures = 0;
    rig.console.ArmErrorTrap([&] {
        ++failures;
        rig.console.ResumeNext();
    });
    // The old file is written directly to the directory, so its bytes do not count against the
    // space set next.
    rig.WriteFileText(kSlot, " 0 \r\n");
    rig.host.Faults().diskFreeBytes = 7;
    rig.console.CreateFile(kSlot);
    rig.console.WriteLine(" 1 ");
    rig.console.WriteLine(" 2 ");
    EXPECT_EQ(failures, 1);
    // A failed write does not close the file; the caller still has to, or the number stays taken.
    EXPECT_TRUE(rig.console.FileOpen());
    rig.console.CloseFile();
    EXPECT_FALSE(rig.console.FileOpen());
    // Closing after a failed write drops the new version quietly and raises no second error.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(rig.FileText(kSlot), " 0 \r\n") << "a file a write failed on never replaces the old one";
    // The listing holds only the old file, so the unfinished version has been removed as well.
    EXPECT_EQ(Listing(rig.directory).size(), 1u);
    rig.console.CloseFile();
    EXPECT_EQ(failures, 1) << "closing with no file open does nothing";
}

TEST(FileFailureTest, FailedCloseStillClosesFileOne) {
    ConsoleRig rig;
    // The handler only resumes; without it the failing close would end the program before the
    // checks.
    rig.console.ArmErrorTrap([&] { rig.console.ResumeNext(); });
    rig.WriteFileText(kSlot, " 1 \r\n");
    rig.host.Faults().failClose = 1;
    rig.console.CreateFile(kSlot);
    rig.console.CloseFile();
    EXPECT_FALSE(rig.console.FileOpen());
    EXPECT_EQ(rig.FileText(kSlot), " 1 \r\n") << "a new version whose close failed takes no place";
    // The failed close has given the number back, so the next open can take it.
    rig.console.OpenFile(kSlot);
    EXPECT_TRUE(rig.console.FileOpen());
}

TEST(FileVersionTest, TheOldFileStaysUntilTheNewOneIsClosedWhole) {
    ConsoleRig rig;
    rig.WriteFileText(kSlot, " 2 \r\n");
    rig.console.CreateFile(kSlot);
    rig.console.WriteLine(" 1 ");
    // The console still has the file open here. Reading by name finds the old contents, so a
    // program that stopped at this point would leave the previous save whole.
    EXPECT_EQ(rig.FileText(kSlot), " 2 \r\n") << "the old file, while the new one is written";
    rig.console.CloseFile();
    // Closing is what puts the new version under the name, so a caller must close before counting
    // on what it wrote.
    EXPECT_EQ(rig.FileText(kSlot), " 1 \r\n");
    EXPECT_EQ(Listing(rig.directory).size(), 1u)
        << "nothing is left beside the file";
}

}  // namespace
