// Saved games against what a second copy of the game, a planted link, an odd file in a slot or the
// system's limits can do: every save leaves the slot holding one whole game, the old or the new,
// and tells the player truly which; every odd file is one refused load, at once.
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
#include "host/posix/directory_files.h"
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

// A slot keeps its mode under any umask: the umask is for files the player makes, and the slot
// was made long ago.
TEST_F(SlotSafety, ASaveKeepsTheSlotsPermissions) {
    const mode_t umaskBefore = ::umask(0);
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        ::umask(mask);
        for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0644}, mode_t{0664}}) {
            SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask << ", slot " << mode);
            WriteAll(Slot("A"), oldGameA);
            ::chmod(Slot("A").c_str(), mode);
            Copy copy(directory, 300);
            EXPECT_EQ(copy.Save("A"), Told::Saved);
            EXPECT_EQ(ReadAll(Slot("A")), copy.Bytes());
            EXPECT_EQ(fs::status(Slot("A")).permissions(), static_cast<fs::perms>(mode));
        }
    }
    ::umask(umaskBefore);
}

// ---- The slot's ACL and extended attributes ----

// A POSIX ACL as the system keeps it in system.posix_acl_access: a version, then (tag, permissions,
// id) entries in the order of their tags.
std::string AclOf(std::initializer_list<std::array<uint32_t, 3>> entries) {
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return bytes;
}
constexpr uint32_t kNoId = 0xffffffff;
constexpr uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;

std::string Attribute(const fs::path& file, const char* name) {
    std::string value(256, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    value.resize(size < 0 ? 0 : static_cast<size_t>(size));
    return value;
}

// A slot shared with one other user by its ACL (its group may only read; the mode's group bits
// are the mask), with a note of the player's own: a save keeps all of it, as getfacl shows it.
TEST_F(SlotSafety, ASaveKeepsTheSlotsAclAndAttributes) {
    WriteAll(Slot("A"), oldGameA);
    const std::string acl = AclOf({{kUserObj, 6, kNoId}, {kUser, 6, 65534}, {kGroupObj, 4, kNoId}, {kMask, 6, kNoId},
                                   {kOther, 0, kNoId}});
    if (::setxattr(Slot("A").c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(Slot("A").c_str(), "user.note", "mine", 4, 0) != 0)
        GTEST_SKIP() << "the scratch folder's file system keeps no ACL or extended attributes";
    struct stat before {};
    ASSERT_EQ(::stat(Slot("A").c_str(), &before), 0);

    Copy copy(directory, 300);
    EXPECT_EQ(copy.Save("A"), Told::Saved);
    EXPECT_EQ(ReadAll(Slot("A")), copy.Bytes());
    EXPECT_EQ(Attribute(Slot("A"), "system.posix_acl_access"), acl);
    EXPECT_EQ(Attribute(Slot("A"), "user.note"), "mine");
    struct stat after {};
    ASSERT_EQ(::stat(Slot("A").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

// A folder whose default ACL would give a new file to another user: the new version of a slot
// without an ACL gets none, and grants nobody what the slot did not.
TEST_F(SlotSafety, ASaveGrantsNoAccessTheSlotDidNotHave) {
    WriteAll(Slot("A"), oldGameA);
    ::chmod(Slot("A").c_str(), 0640);
    const std::string widening = AclOf({{kUserObj, 7, kNoId}, {kUser, 7, 65534}, {kGroupObj, 7, kNoId},
                                        {kMask, 7, kNoId}, {kOther, 5, kNoId}});
    if (::setxattr(directory.c_str(), "system.posix_acl_default", widening.data(), widening.size(), 0) != 0)
        GTEST_SKIP() << "the scratch folder's file system keeps no ACL";

    Copy copy(directory, 300);
    EXPECT_EQ(copy.Save("A"), Told::Saved);
    EXPECT_EQ(Attribute(Slot("A"), "system.posix_acl_access"), "") << "the new version has an ACL of the folder's";
    EXPECT_EQ(fs::status(Slot("A")).permissions(), static_cast<fs::perms>(0640));
}

// ---- The folder's lock ----

// Anyone who may read the folder may lock it, and once could stop every save: the turn is now
// taken on a lock file only the player can open, and the stranger's lock stops nothing.
TEST_F(SlotSafety, AStrangersLockOnTheFolderStopsNoSave) {
    WriteAll(Slot("A"), oldGameA);
    const int stranger = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(stranger, 0);
    ASSERT_EQ(::flock(stranger, LOCK_EX | LOCK_NB), 0);

    Copy copy(directory, 300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(copy.Save("A"), Told::Saved);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "the save waited for the stranger";
    EXPECT_EQ(ReadAll(Slot("A")), copy.Bytes());
    ::close(stranger);

    struct stat lock {};
    ASSERT_EQ(::lstat((directory / kSavingLockName).c_str(), &lock), 0);
    EXPECT_TRUE(S_ISREG(lock.st_mode));
    EXPECT_EQ(lock.st_mode & 0777, 0600u) << "others could open the lock, and hold it";
    EXPECT_EQ(lock.st_uid, ::geteuid());
}

// A link planted where the lock file goes is never followed: what it points at stays as it was,
// and the save still goes through.
TEST_F(SlotSafety, ALinkPlantedAsTheLockIsNotFollowed) {
    WriteAll(outside / "notes.txt", "the player's own notes\n");
    ::chmod((outside / "notes.txt").c_str(), 0644);
    fs::create_symlink(outside / "notes.txt", directory / kSavingLockName);

    Copy copy(directory, 300);
    EXPECT_EQ(copy.Save("A"), Told::Saved);
    EXPECT_EQ(ReadAll(Slot("A")), copy.Bytes());
    EXPECT_EQ(ReadAll(outside / "notes.txt"), "the player's own notes\n");
    EXPECT_EQ(fs::status(outside / "notes.txt").permissions(), static_cast<fs::perms>(0644));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(directory / kSavingLockName)));
}

// ---- The folder itself ----

// The folder the game plays in deleted and made again under its name, as a sync tool does: the
// next save goes into the new folder, whether the game was given the folder's name or started in
// it (the window plays in its current folder). Run in a child, which may change its folder.
TEST_F(SlotSafety, AFolderMadeAgainUnderItsNameIsTheOneSavedInto) {
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "started in the folder" : "given the folder's name");
        const int result = InChild(
            [&] {
                if (started && ::chdir(directory.c_str()) != 0) return 90;
                Copy copy(started ? fs::path(".") : directory, 300);
                if (copy.Save("A") != Told::Saved) return 1;
                fs::remove_all(directory);
                fs::create_directory(directory);
                if (copy.Save("B") != Told::Saved) return 2;
                if (ReadAll(Slot("B")) != copy.Bytes()) return 3;
                return copy.Load("B") == Told::Loaded ? 0 : 4;
            },
            30s);
        EXPECT_EQ(result, 0) << "1: the first save failed; 2: the save after the folder was made again; "
                                "3: slot B's game; 4: its load";
        fs::remove_all(directory);
        fs::create_directory(directory);
    }
}

// A folder that lets nothing be removed or renamed (chattr +a): every save fails, as it must,
// and one file of the game's is left in it however many saves fail.
TEST_F(SlotSafety, AnAppendOnlyFolderKeepsOneLeftoverAtMost) {
    WriteAll(Slot("A"), oldGameA);
    const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    int flags = 0;
    if (::ioctl(folder, FS_IOC_GETFLAGS, &flags) != 0) {
        ::close(folder);
        GTEST_SKIP() << "the scratch folder's file system has no file flags";
    }
    const int appendOnly = flags | FS_APPEND_FL;
    if (::ioctl(folder, FS_IOC_SETFLAGS, &appendOnly) != 0) {
        ::close(folder);
        GTEST_SKIP() << "marking a folder append-only needs root";
    }
    std::vector<std::string> listed[3];
    Copy copy(directory, 300);
    for (auto& listing : listed) {
        EXPECT_EQ(copy.Save("A"), Told::ProblemOnce);
        listing = Listing(directory);
    }
    ::ioctl(folder, FS_IOC_SETFLAGS, &flags);
    ::close(folder);
    EXPECT_EQ(ReadAll(Slot("A")), oldGameA);
    EXPECT_EQ(listed[0].size(), 2u) << "the first failed save's file is the one left";
    EXPECT_EQ(listed[2], listed[0]) << "each failed save left another file";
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

// A save killed part way leaves its new version beside the slot, named with the game's own mark;
// the next save into that slot clears it away, and nothing of another slot or of the player's:
// files of names a person might pick (the shape earlier versions used among them), and a folder
// or a link that carries the game's mark.
TEST_F(SlotSafety, TheNextSaveRemovesWhatAKilledSaveLeft) {
    const std::string leftoverA = std::string("vemka$A.dat") + kNewVersionMark + "Zq81xK";
    const std::string leftoverB = std::string("vemka$B.dat") + kNewVersionMark + "Zq81xK";
    const std::vector<std::string> players{"vemka$A.dat.notes", "vemka$A.dat.backup.tmp", "vemka$A.dat.old",
                                           "vemka$A.dat.Zq81xK.tmp"};
    WriteAll(Slot("A"), oldGameA);
    WriteAll(directory / leftoverA, oldGameB.substr(0, 200));
    WriteAll(directory / leftoverB, oldGameB.substr(0, 100));
    for (const std::string& own : players) WriteAll(directory / own, "kept");
    const std::string markedFolder = std::string("vemka$A.dat") + kNewVersionMark + "folder";
    const std::string markedLink = std::string("vemka$A.dat") + kNewVersionMark + "a-link";
    fs::create_directory(directory / markedFolder);
    fs::create_symlink(outside / "notes.txt", directory / markedLink);

    Copy copy(directory, 300);
    EXPECT_EQ(copy.Save("A"), Told::Saved);
    EXPECT_EQ(ReadAll(Slot("A")), copy.Bytes());
    std::vector<std::string> kept = players;
    kept.insert(kept.end(), {"vemka$A.dat", leftoverB, markedFolder, markedLink});
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Listing(directory), kept);
    for (const std::string& own : players) EXPECT_EQ(ReadAll(directory / own), "kept") << own;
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
