// Saved games against what a second copy of the game, a planted link, an odd file in a slot or the
// system's limits can do: every save leaves the slot holding one whole game, the old or the new,
// and tells the player truly which; every odd file is one refused load, at once.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "console/console.h"
#include "host/headless/headless_host.h"
#include "record/game.h"
#include "saved_game_fixture.h"
#include "scratch_directory.h"
#include "screens/saved_games.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int64_t kSecondUs = 1'000'000;

// The file services of a host, with a step of the test's own run just before the n-th write.
class HookedFiles : public HostFiles {
public:
    explicit HookedFiles(HostFiles& files) : files_(files) {}

    void BeforeWrite(int n, std::function<void()> step) {
        writes_ = 0;
        hookAt_ = n;
        step_ = std::move(step);
    }

    FileStatus Create(const std::string& name, int& handle) override { return files_.Create(name, handle); }
    FileStatus Open(const std::string& name, int& handle) override { return files_.Open(name, handle); }
    FileStatus Write(int handle, const std::string& bytes) override {
        if (++writes_ == hookAt_ && step_) step_();
        return files_.Write(handle, bytes);
    }
    FileStatus Read(int handle, uint8_t& byte, bool& atEnd) override { return files_.Read(handle, byte, atEnd); }
    FileStatus Close(int handle) override { return files_.Close(handle); }
    FileStatus Discard(int handle) override { return files_.Discard(handle); }

private:
    HostFiles& files_;
    int writes_ = 0;
    int hookAt_ = 0;
    std::function<void()> step_;
};

// Thrown by a host asked to close, as the window ends the program when its window is closed.
struct Closed {};

// The headless host with those file services; asked to close, it ends the program at the first
// moment the console holds no file, as the window does.
class HookedHost : public HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    HostFiles& Files() override {
        if (!hooked_) hooked_ = std::make_unique<HookedFiles>(HeadlessHost::Files());
        return *hooked_;
    }
    HookedFiles& Hooked() { return static_cast<HookedFiles&>(Files()); }

    void Advance(HostConsole& console) override {
        HeadlessHost::Advance(console);
        if (closeAsked && !console.FileOpen()) throw Closed{};
    }
    void Sleep(HostConsole& console, int64_t untilUs, bool pollFoundNothing) override {
        HeadlessHost::Sleep(console, untilUs, pollFoundNothing);
        if (closeAsked && !console.FileOpen()) throw Closed{};
    }

    bool closeAsked = false;

private:
    std::unique_ptr<HookedFiles> hooked_;
};

// What the player was told by a save or load, read from how long it kept the game: a save that
// worked shows its two messages for a second each, a failure shows the error for five seconds
// (a wait counts whole ticks from one under way, so it may end a tick early).
enum class Told { Saved, Loaded, ProblemOnce, Other };

Told TellFrom(int64_t tookUs, bool failed, int16_t fileError) {
    if (failed && tookUs >= 49 * kSecondUs / 10 && tookUs < 6 * kSecondUs) return Told::ProblemOnce;
    if (!failed && fileError == 0 && tookUs >= 9 * kSecondUs / 10 && tookUs < 3 * kSecondUs) return Told::Saved;
    return Told::Other;
}

// One copy of the game, playing in the directory: the worked example's 2 x 2 board, with a
// move count of its own so that two copies write different games.
struct Copy {
    Copy(const fs::path& directory, int16_t moves)
        : host(HeadlessHost::Options{12 * 3600 * 100, directory.string(), 600'000'000}),
          console(host, {}),
          game(console) {
        console.ArmErrorTrap([this] { FileErrorHandler(game); });
        SetUpWorkedExample(game);
        game.state.moves = moves;
    }

    Told Save(const std::string& slot) {
        const int64_t start = console.NowUs();
        SaveGame(game, slot);
        const int64_t took = console.NowUs() - start;
        return TellFrom(took, took >= 4 * kSecondUs, game.state.fileError);
    }

    Told Load(const std::string& slot) {
        const int64_t start = console.NowUs();
        LoadGame(game, slot);
        const int64_t took = console.NowUs() - start;
        if (game.state.fileError == 1) return TellFrom(took, true, 1);
        return took < 2 * kSecondUs ? Told::Loaded : Told::Other;
    }

    // The bytes this copy's save writes.
    std::string Bytes() const { return SavedLines(SavedNumbersIn(game)); }

    HookedHost host;
    Console console;
    Game game;
};

std::vector<std::string> Listing(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// How a child process ended: its exit status, or one of these.
constexpr int kHung = -1000;
constexpr int kKilledBySignal = -2000;  // minus the signal's number

// Runs body in a child process, which exits with what body returns; a child still running after
// limit is a hung game and is killed.
int InChild(const std::function<int()>& body, std::chrono::seconds limit) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return kHung;
    if (child == 0) ::_exit(body());
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return kHung;
        }
        std::this_thread::sleep_for(5ms);
    }
    if (WIFSIGNALED(status)) return kKilledBySignal - WTERMSIG(status);
    return WEXITSTATUS(status);
}

class SlotSafety : public ::testing::Test {
protected:
    SlotSafety() {
        fs::create_directories(directory);
        fs::create_directories(outside);
    }

    fs::path Slot(const char* letter) const { return directory / SavedGameFileName(letter); }

    ScratchDirectory scratch;
    const fs::path root = scratch.Path();
    const fs::path directory = root / "game";      // where the game plays
    const fs::path outside = root / "elsewhere";  // the player's other files
    const std::string oldGameA = Copy(".", 1).Bytes();
    const std::string oldGameB = Copy(".", 2).Bytes();
};

// ---- Two copies of the game saving into one slot ----

// The second copy's whole save comes in the middle of the first's writes, and is given half a
// second to get through.
TEST_F(SlotSafety, TwoCopiesSavingOneSlotAtOnceLeaveTheLaterGameWhole) {
    Copy first(directory, 100), second(directory, 200);
    std::future<Told> secondSave;
    first.host.Hooked().BeforeWrite(44, [&] {
        secondSave = std::async(std::launch::async, [&second] { return second.Save("A"); });
        secondSave.wait_for(500ms);
    });

    EXPECT_EQ(first.Save("A"), Told::Saved);
    ASSERT_TRUE(secondSave.valid());
    EXPECT_EQ(secondSave.get(), Told::Saved);
    // The second save had to wait for the first to put its game in place, so it renamed last.
    EXPECT_EQ(ReadAll(Slot("A")), second.Bytes());
    EXPECT_EQ(Listing(directory), std::vector<std::string>{"vemka$A.dat"});
}

// A copy that cannot have its turn within two seconds (the other holds it that long) says so,
// and the game in the slot is the other's, whole.
TEST_F(SlotSafety, ASaveThatCannotHaveItsTurnSaysSoAndSpoilsNothing) {
    Copy first(directory, 100), second(directory, 200);
    Told secondTold = Told::Other;
    first.host.Hooked().BeforeWrite(44, [&] {
        secondTold = std::async(std::launch::async, [&second] { return second.Save("A"); }).get();
    });

    EXPECT_EQ(first.Save("A"), Told::Saved);
    EXPECT_EQ(secondTold, Told::ProblemOnce);
    EXPECT_EQ(ReadAll(Slot("A")), first.Bytes());
    EXPECT_EQ(Listing(directory), std::vector<std::string>{"vemka$A.dat"});
    EXPECT_EQ(second.Save("A"), Told::Saved) << "the next save has its turn";
    EXPECT_EQ(ReadAll(Slot("A")), second.Bytes());
}

// ---- The program closed during a save ----

// The player closes the window in the middle of the save's writes: the program ends once the
// console lets go of the file, and by then the new game is in the slot.
TEST_F(SlotSafety, AProgramClosedDuringASaveEndsWithTheNewGameInTheSlot) {
    WriteAll(Slot("A"), oldGameA);
    Copy copy(directory, 300);
    copy.host.Hooked().BeforeWrite(44, [&copy] { copy.host.closeAsked = true; });
    EXPECT_THROW(copy.Save("A"), Closed);
    EXPECT_FALSE(copy.console.FileOpen());
    EXPECT_EQ(ReadAll(Slot("A")), copy.Bytes());
    EXPECT_EQ(Listing(directory), std::vector<std::string>{"vemka$A.dat"});
}

// ---- Links planted where the game writes ----

struct PlantedLink {
    const char* name;
    const char* target;  // "slot A", "slot B" or "outside"
};

void PrintTo(const PlantedLink& link, std::ostream* out) { *out << link.name; }

class PlantedLinks : public SlotSafety, public ::testing::WithParamInterface<PlantedLink> {};

// The name an earlier version of the game wrote its new game under, pointing elsewhere.
TEST_P(PlantedLinks, ASaveWritesOnlyItsOwnSlot) {
    WriteAll(Slot("A"), oldGameA);
    WriteAll(Slot("B"), oldGameB);
    WriteAll(outside / "notes.txt", "the player's own notes\n");
    const std::string target = GetParam().target;
    const fs::path to = target == "slot A" ? Slot("A") : target == "slot B" ? Slot("B") : outside / "notes.txt";
    fs::create_symlink(to, directory / "vemka$A.tmp");

    Copy copy(directory, 300);
    EXPECT_EQ(copy.Save("A"), Told::Saved);

    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Slot("A")))) << "the slot became a link";
    EXPECT_EQ(ReadAll(Slot("A")), copy.Bytes());
    EXPECT_EQ(ReadAll(Slot("B")), oldGameB);
    EXPECT_EQ(ReadAll(outside / "notes.txt"), "the player's own notes\n");
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, PlantedLinks,
                         ::testing::Values(PlantedLink{"ToAFileOutsideTheFolder", "outside"},
                                           PlantedLink{"ToTheSlotItself", "slot A"},
                                           PlantedLink{"ToAnotherSlot", "slot B"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Slots and folders as the system guards them ----

// A slot of another user, in a folder the player may write: the player may not replace it. The
// player is "nobody" here, which needs the test to start as root to make the two users.
class OtherUsersSlot : public SlotSafety, public ::testing::WithParamInterface<mode_t> {};

TEST_P(OtherUsersSlot, IsRefusedAndKept) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr || nobody->pw_uid == 0)
        GTEST_SKIP() << "needs to run as root, with a user \"nobody\", to make a slot of another user";
    const uid_t player = nobody->pw_uid;
    const gid_t playerGroup = nobody->pw_gid;
    WriteAll(Slot("A"), oldGameA);
    ::chmod(Slot("A").c_str(), GetParam());
    ::chmod(root.c_str(), 0755);
    ::chmod(directory.c_str(), 0777);

    const int told = InChild(
        [&] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(playerGroup) != 0 || ::setuid(player) != 0) return 90;
            Copy copy(directory, 300);
            return static_cast<int>(copy.Save("A"));
        },
        30s);

    EXPECT_EQ(told, static_cast<int>(Told::ProblemOnce));
    struct stat after {};
    ASSERT_EQ(::stat(Slot("A").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode & 0777, GetParam());
    EXPECT_EQ(ReadAll(Slot("A")), oldGameA);
    EXPECT_EQ(Listing(directory), std::vector<std::string>{"vemka$A.dat"});
}

INSTANTIATE_TEST_SUITE_P(Modes, OtherUsersSlot, ::testing::Values(mode_t{0644}, mode_t{0600}),
                         [](const auto& info) { return info.param == 0644 ? "ReadableByAll" : "ItsOwnersAlone"; });

TEST_F(SlotSafety, ASaveKeepsTheSlotsPermissions) {
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
        SCOPED_TRACE(mode);
        WriteAll(Slot("A"), oldGameA);
        ::chmod(Slot("A").c_str(), mode);
        Copy copy(directory, 300);
        EXPECT_EQ(copy.Save("A"), Told::Saved);
        EXPECT_EQ(ReadAll(Slot("A")), copy.Bytes());
        EXPECT_EQ(fs::status(Slot("A")).permissions(), static_cast<fs::perms>(mode));
    }
}

// The player's file-size limit (ulimit -f) refuses the save's writes: a failed save like a full
// disk, not the end of the game. The limit is set in a child, for the child alone.
TEST_F(SlotSafety, AFileSizeLimitFailsTheSaveWithoutEndingTheGame) {
    WriteAll(Slot("A"), oldGameA);
    const int result = InChild(
        [&] {
            rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            const rlimit small{100, limit.rlim_max};
            if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 91;
            Copy copy(directory, 300);
            if (copy.Save("A") != Told::ProblemOnce) return 1;
            if (ReadAll(Slot("A")) != oldGameA || Listing(directory).size() != 1) return 2;
            // The limit lifted, play goes on and the next save works.
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return copy.Save("A") == Told::Saved ? 0 : 3;
        },
        30s);
    EXPECT_EQ(result, 0) << "a result below -2000 is the signal that ended the game";
}

// A save killed part way leaves its new version beside the slot; the next save into that slot
// clears it away, and nothing of another slot or of the player's.
TEST_F(SlotSafety, TheNextSaveRemovesWhatAKilledSaveLeft) {
    WriteAll(Slot("A"), oldGameA);
    WriteAll(directory / "vemka$A.dat.Zq81xK.tmp", oldGameB.substr(0, 200));
    WriteAll(directory / "vemka$B.dat.Zq81xK.tmp", oldGameB.substr(0, 100));
    WriteAll(directory / "vemka$A.dat.notes", "kept");

    Copy copy(directory, 300);
    EXPECT_EQ(copy.Save("A"), Told::Saved);
    EXPECT_EQ(ReadAll(Slot("A")), copy.Bytes());
    EXPECT_EQ(Listing(directory),
              (std::vector<std::string>{"vemka$A.dat", "vemka$A.dat.notes", "vemka$B.dat.Zq81xK.tmp"}));
}

// A save killed while it writes leaves the slot's old game whole.
TEST_F(SlotSafety, ASaveKilledWhileItWritesKeepsTheOldGame) {
    WriteAll(Slot("A"), oldGameA);
    const int result = InChild(
        [&] {
            Copy copy(directory, 300);
            copy.host.Hooked().BeforeWrite(44, [] { std::raise(SIGKILL); });
            copy.Save("A");
            return 0;
        },
        30s);
    ASSERT_EQ(result, kKilledBySignal - SIGKILL);
    EXPECT_EQ(ReadAll(Slot("A")), oldGameA);

    Copy copy(directory, 300);
    EXPECT_EQ(copy.Save("A"), Told::Saved);
    EXPECT_EQ(Listing(directory), std::vector<std::string>{"vemka$A.dat"}) << "the killed save's file was left";
}

// ---- Slots that hold no file the game can read ----

struct OddSlot {
    const char* name;
    std::function<void(const fs::path& slot)> make;
};

void PrintTo(const OddSlot& odd, std::ostream* out) { *out << odd.name; }

class OddSlots : public SlotSafety, public ::testing::WithParamInterface<OddSlot> {};

// One refused load with its one message, within a second of real time; the game, loaded or not,
// stays as it was. Run in a child, so that a game that hangs is seen as one.
TEST_P(OddSlots, AreOneRefusedLoadAtOnce) {
    GetParam().make(Slot("A"));
    const int result = InChild(
        [&] {
            Copy copy(directory, 300);
            const std::string before = copy.Bytes();
            const auto start = std::chrono::steady_clock::now();
            const Told told = copy.Load("A");
            if (std::chrono::steady_clock::now() - start > 1s) return 10;
            if (copy.Bytes() != before) return 11;
            return static_cast<int>(told);
        },
        20s);
    EXPECT_EQ(result, static_cast<int>(Told::ProblemOnce)) << "10: over a second; 11: the game changed; "
                                                           << kHung << ": the game hung";
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, OddSlots,
    ::testing::Values(
        OddSlot{"AFifo", [](const fs::path& slot) { ASSERT_EQ(::mkfifo(slot.c_str(), 0644), 0); }},
        OddSlot{"ALinkToDevZero", [](const fs::path& slot) { fs::create_symlink("/dev/zero", slot); }},
        OddSlot{"ALinkToDevNull", [](const fs::path& slot) { fs::create_symlink("/dev/null", slot); }},
        OddSlot{"ALinkToAFolder", [](const fs::path& slot) { fs::create_symlink(slot.parent_path(), slot); }},
        // Eight gigabytes of nothing, without a line end: a sparse file takes no room on disk.
        OddSlot{"AnEightGigabyteFileWithoutLineEnds",
                [](const fs::path& slot) {
                    const int fd = ::open(slot.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                    ASSERT_GE(fd, 0);
                    ASSERT_EQ(::ftruncate(fd, off_t{8} << 30), 0);
                    ::close(fd);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
