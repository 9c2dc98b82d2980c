// The headless host: scheduled actions in time order, the idle action, starving when no input will
// ever come, its time of day, and the faults it can inject into the directory's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "host/headless/headless_host.h"
#include "tests/console_rig.h"

namespace {


// Jumping the clock to 300 makes several actions due in one Advance. They run by time, and the two
// at 100 keep the order in which they were added, although the one at 300 was scheduled first.
TEST(ScheduleTest, DueActionsRunInTimeOrderThenInTheOrderScheduled) {
    ConsoleRig rig;
    std::string ran;
    rig.host.At(300, [&](Console&) { ran += "d"; });
    rig.host.At(100, [&](Console&) { ran += "a"; });
    rig.host.At(100, [&](Console& c) {
        ran += "b";
        c.KeyPress({true, 'b', 48});
        // An action may add to the schedule while Advance is working through it. The new one at
        // 150 has to be slotted in before the one at 300, which gives "abcd" and not "abdc".
        rig.host.At(150, [&](Console&) { ran += "c"; });  // scheduled by an action, due at once
        rig.host.At(900, [&](Console&) { ran += "z"; });
    });
    rig.console.SetNowUs(300);
    rig.host.Advance(rig.console);
    EXPECT_EQ(ran, "abcd");
    EXPECT_EQ(rig.console.KeysWaiting(), 1u);
    // The action at 900 is still to come, so time alone has not emptied the schedule.
    EXPECT_TRUE(rig.host.HasSchedule());
    rig.host.ClearSchedule();
    EXPECT_FALSE(rig.host.HasSchedule());
}

// With an action at 5000, the first sleep ends at 3000 and leaves it pending. The second is cut
// short at 5000, and the action has already run by the time Sleep returns.
TEST(ScheduleTest, SleepStopsAtTheNextActionOrTheTimeAsked) {
    ConsoleRig rig;
    bool ran = false;
    rig.host.At(5000, [&](Console&) { ran = true; });
    rig.host.Sleep(rig.console, 3000, false);
    EXPECT_EQ(rig.console.NowUs(), 3000);
    EXPECT_FALSE(ran);
    rig.host.Sleep(rig.console, 10'000, false);
    EXPECT_EQ(rig.console.NowUs(), 5000);
    EXPECT_TRUE(ran);
}

TEST(IdleTest, RunsAtTheFirstEmptyPollButNotInsideATimedWait) {
    ConsoleRig rig;
    int idle = 0;
    rig.host.OnIdle([&](Console& c) {
        ++idle;
        c.KeyPress({true, 'i', 23});
    });
    rig.console.WaitSeconds(1);
    EXPECT_EQ(idle, 0);
    // The PC timer ticks about 18.2 times a second, so one second holds 18 whole ticks.
    EXPECT_EQ(rig.console.Ticks(), 18u);
    // The poll that triggers the idle action still returns empty. The key pressed by that action
    // is seen only by the next poll.
    EXPECT_EQ(rig.console.PollKey(), "");
    EXPECT_EQ(idle, 1);
    EXPECT_FALSE(rig.host.HasSchedule());
    EXPECT_EQ(rig.console.PollKey(), "i");
}

// The action at one second restarts the count, so a limit of two seconds is reached at three, not
// at two. The polling loop has no other way out than an exception: if the host never starved, the
// test would hang instead of failing.
TEST(StarveTest, EmptyPollsWithNothingScheduledEndInHostStarved) {
    ConsoleRig rig({}, HeadlessHost::Options{.starveAfterUs = 2 * kSecondUs});
    rig.host.At(kSecondUs, [](Console&) {});
    try {
        for (;;) rig.console.PollKey();
    } catch (const HostStarved& starved) {
        EXPECT_GE(starved.nowUs, 3 * kSecondUs) << "counted from the last action that ran";
        EXPECT_LT(starved.nowUs, 3 * kSecondUs + kSecondUs / 10);
    }
}

// The wait is five times the limit, so time spent in a timed wait must not count as starving.
TEST(StarveTest, TimedWaitsNeverStarve) {
    ConsoleRig rig({}, HeadlessHost::Options{.starveAfterUs = kSecondUs});
    EXPECT_NO_THROW(rig.console.WaitSeconds(5));
}

// A day has 24 x 60 x 60 x 100 = 8,640,000 hundredths, so the clock starts one second before
// midnight. Half a second adds 50; two seconds add 200, which passes midnight and leaves 100.
TEST(TimeOfDayTest, RunsOnFromTheStartAndWrapsAtMidnight) {
    HeadlessHost host(HeadlessHost::Options{.startHundredths = 8'639'900});
    EXPECT_EQ(host.TimeOfDayHundredths(0), 8'639'900);
    EXPECT_EQ(host.TimeOfDayHundredths(500'000), 8'639'950);
    EXPECT_EQ(host.TimeOfDayHundredths(2 * kSecondUs), 100);
}

struct HostFilesRig : ConsoleRig {
    HostFiles& files() { return host.Files(); }
    // Closes the file again on success, so that repeated calls leave no writer open to get in the
    // way of the next one.
    FileStatus Create(const std::string& name) {
        int handle = -1;
        const FileStatus status = files().Create(name, handle);
        if (status == FileStatus::Ok) files().Close(handle);
        return status;
    }
};

TEST(FileFaultTest, EachKindFailsOnlyItsNthCall) {
    const struct {
        const char* kind;
        // A pointer to member lets each row name the fault it sets, so one loop can serve all four
        // kinds.
        int FileFaults::*fault;
        FileStatus status;
        std::function<FileStatus(HostFilesRig&)> call;
    } cases[] = {
        {"create", &FileFaults::failCreate, FileStatus::AccessDenied,
         [](HostFilesRig& r) { return r.Create("f"); }},
        {"open", &FileFaults::failOpen, FileStatus::NotFound,
         [](HostFilesRig& r) {
             int handle = -1;
             const FileStatus status = r.files().Open("f", handle);
             if (status == FileStatus::Ok) r.files().Close(handle);
             return status;
         }},
        {"write", &FileFaults::failWrite, FileStatus::DeviceError,
         [](HostFilesRig& r) { return r.files().Write(1, "x"); }},
        {"read", &FileFaults::failRead, FileStatus::DeviceError,
         [](HostFilesRig& r) {
             uint8_t byte = 0;
             bool atEnd = false;
             return r.files().Read(2, byte, atEnd);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        HostFilesRig rig;
        rig.WriteFileText("f", "abc");
        int writer = -1, reader = -1;
        ASSERT_EQ(rig.files().Create("w", writer), FileStatus::Ok);
        ASSERT_EQ(rig.files().Open("f", reader), FileStatus::Ok);
        // The write and read rows use these handle numbers literally, so a change in numbering
        // must stop the test here.
        ASSERT_EQ(writer, 1);
        ASSERT_EQ(reader, 2);
        rig.host.Faults().*c.fault = 2;
        if (c.fault == &FileFaults::failCreate || c.fault == &FileFaults::failOpen) {
            // Calls made before the fault is set count too. With 3, the set-up is call one, the
            // loop's first call is two and succeeds, its second is three and fails, and its third
            // succeeds again.
            rig.host.Faults().*c.fault = 3;  // the set-up above made the first call of these
        }
        // Writers of a directory take turns: the set-up's writer lets the new ones have theirs.
        if (c.fault == &FileFaults::failCreate) {
            // Only the create row closes it, because the write row still needs handle 1 open.
            ASSERT_EQ(rig.files().Close(writer), FileStatus::Ok);
        }
        EXPECT_EQ(c.call(rig), FileStatus::Ok);
        EXPECT_EQ(c.call(rig), c.status);
        EXPECT_EQ(c.call(rig), FileStatus::Ok);
    }
}

// A read fault counts the reads of each file from its opening, so no count runs across a program
// that reads many files (or one endless one).
TEST(FileFaultTest, ReadsAreCountedInEachFile) {
    HostFilesRig rig;
    rig.WriteFileText("f", "abc");
    rig.host.Faults().failRead = 2;
    // With one count shared by both files, the second file's reads would be numbers four to six
    // and none would fail.
    for (int file = 1; file <= 2; ++file) {
        SCOPED_TRACE(file);
        int handle = -1;
        ASSERT_EQ(rig.files().Open("f", handle), FileStatus::Ok);
        uint8_t byte = 0;
        bool atEnd = false;
        EXPECT_EQ(rig.files().Read(handle, byte, atEnd), FileStatus::Ok);
        EXPECT_EQ(rig.files().Read(handle, byte, atEnd), FileStatus::DeviceError);
        EXPECT_EQ(rig.files().Read(handle, byte, atEnd), FileStatus::Ok);
        EXPECT_EQ(rig.files().Close(handle), FileStatus::Ok);
    }
}

TEST(FileFaultTest, FailedCloseStillReleasesTheFile) {
    HostFilesRig rig;
    rig.host.Faults().failClose = 1;
    int handle = -1;
    ASSERT_EQ(rig.files().Create("f", handle), FileStatus::Ok);
    // The injected fault hits only this first close. The second one fails for lack of an open
    // handle, with the same status.
    EXPECT_EQ(rig.files().Close(handle), FileStatus::DeviceError);
    EXPECT_EQ(rig.files().Close(handle), FileStatus::DeviceError) << "the handle is gone";
    EXPECT_EQ(rig.files().Write(handle, "x"), FileStatus::DeviceError);
}

TEST(FileFaultTest, FullDiskWritesWhatFitsThenSaysSo) {
    HostFilesRig rig;
    rig.host.Faults().diskFreeBytes = 4;
    int handle = -1;
    ASSERT_EQ(rig.files().Create("f", handle), FileStatus::Ok);
    EXPECT_EQ(rig.files().Write(handle, "ab"), FileStatus::Ok);
    // Two of the four bytes are already used, so only "cd" fits. That part stays in the file even
    // though the call reports a failure.
    EXPECT_EQ(rig.files().Write(handle, "cdef"), FileStatus::DiskFull);
    EXPECT_EQ(rig.files().Write(handle, "g"), FileStatus::DiskFull);
    EXPECT_EQ(rig.files().Close(handle), FileStatus::Ok);
    EXPECT_EQ(rig.FileText("f"), "abcd");
}

TEST(DirectoryFilesTest, RealFilesWithTheirStatuses) {
    HostFilesRig rig;
    int handle = -1;
    // Opening "a/b" gives AccessDenied and not NotFound although nothing by that name exists: the
    // name itself is refused.
    for (const char* name : {"", ".", "..", "../escape", "a/b"}) {
        EXPECT_EQ(rig.files().Create(name, handle), FileStatus::AccessDenied) << name;
        EXPECT_EQ(rig.files().Open(name, handle), FileStatus::AccessDenied) << name;
    }
    EXPECT_EQ(rig.files().Open("missing", handle), FileStatus::NotFound);
    std::filesystem::create_directory(rig.directory + "/sub");
    EXPECT_EQ(rig.files().Open("sub", handle), FileStatus::AccessDenied);
    EXPECT_EQ(rig.files().Create("sub", handle), FileStatus::AccessDenied);

    ASSERT_EQ(rig.files().Create("f", handle), FileStatus::Ok);
    EXPECT_EQ(rig.files().Write(handle, "xy"), FileStatus::Ok);
    uint8_t byte = 0;
    bool atEnd = false;
    EXPECT_EQ(rig.files().Read(handle, byte, atEnd), FileStatus::DeviceError) << "written, not read";
    EXPECT_EQ(rig.files().Close(handle), FileStatus::Ok);
    const auto perms = std::filesystem::status(rig.directory + "/f").permissions();
    EXPECT_EQ(perms & std::filesystem::perms::others_write, std::filesystem::perms::none);

    ASSERT_EQ(rig.files().Open("f", handle), FileStatus::Ok);
    std::string read;
    for (;;) {
        // The end of the file is reported as Ok with atEnd set, so atEnd must be checked before
        // the byte is used. A failed read leaves the test at once, which keeps the loop from
        // spinning.
        ASSERT_EQ(rig.files().Read(handle, byte, atEnd), FileStatus::Ok);
        if (atEnd) break;
        read.push_back(static_cast<char>(byte));
    }
    EXPECT_EQ(read, "xy");
    EXPECT_EQ(rig.files().Close(handle), FileStatus::Ok);
}

}  // namespace
