// Saved games when the disk or the file lets the player down, seen as the player sees them: the
// whole program runs, every text row 23 shows is recorded with its moment, and what is left on disk
// is read back afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "saved_game_fixture.h"
#include "scratch_directory.h"
#include "apps/script/key_names.h"
#include "console/screen_picture.h"
#include "record/game.h"
#include "game/program.h"
#include "host/headless/headless_host.h"
#include "screens/saved_games.h"
#include "screens/title_line.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOptionsRows = 19;

const std::string kProblem = "Problem opening file.        ";
const std::string kSavingA = "Saving game {A}                     ";
const std::string kSavedB = "Game {B} saved!                    ";
const std::string kLoadingB = "Loading game {B}                   ";

// A host that writes down every text row 23 comes to show, with the moment it first stood there.
class RecordingHost : public HeadlessHost {
public:
    struct Shown {
        int64_t atUs;
        std::string text;
    };

    using HeadlessHost::HeadlessHost;

    void Advance(HostConsole& console) override {
        HeadlessHost::Advance(console);
        Record(console);
    }
    void Sleep(HostConsole& console, int64_t untilUs, bool pollFoundNothing) override {
        HeadlessHost::Sleep(console, untilUs, pollFoundNothing);
        Record(console);
    }

    // What row 23 showed from the moment given on: each text that stood there for a millisecond or
    // more (a message half written stands for microseconds), blank rows (a cleared screen) left out.
    std::vector<Shown> Since(int64_t fromUs) const {
        constexpr int64_t kStoodUs = 1'000;
        std::vector<Shown> shown;
        for (size_t i = 0; i < history_.size(); ++i) {
            const Shown& s = history_[i];
            const bool stood = i + 1 == history_.size() || history_[i + 1].atUs - s.atUs >= kStoodUs;
            if (s.atUs >= fromUs && stood && s.text.find_first_not_of(' ') != std::string::npos) shown.push_back(s);
        }
        return shown;
    }

private:
    void Record(HostConsole& console) {
        const Screen& screen = console.GetScreen();
        if (screen.version == seenVersion_) return;
        seenVersion_ = screen.version;
        // Reading the row back is dear; do it only when its pixels or cells changed.
        std::string raw;
        if (screen.mode == 0) {
            const auto* first = &screen.cells[(kMessageRow - 1) * Screen::kMaxColumns];
            for (int i = 0; i < screen.textWidth; ++i) raw += static_cast<char>(first[i].code);
        } else {
            const auto* first = &screen.pixels[(kMessageRow - 1) * 8 * Screen::kWidthPx];
            raw.assign(first, first + 8 * Screen::kWidthPx);
        }
        raw += static_cast<char>(screen.mode);
        if (raw == seenRaw_) return;
        seenRaw_ = raw;
        const std::string text = ScreenText(screen)[kMessageRow - 1];
        if (history_.empty() || history_.back().text != text) history_.push_back({console.NowUs(), text});
    }

    uint64_t seenVersion_ = ~0ull;
    std::string seenRaw_;
    std::vector<Shown> history_;
};

// The whole program on the recording host, with the test's steps taken one at each moment the game
// waits for a key with none waiting, as a player who watches the screen would.
class ProgramRun {
public:
    explicit ProgramRun(const fs::path& directory)
        : host(HeadlessHost::Options{12 * 3600 * 100, directory.string(), 600'000'000}),
          console(host, Console::Settings{}),
          game(console) {}

    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }

    void Keys(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            KeyStroke stroke;
            ASSERT_TRUE(KeyByName(name, stroke)) << name;
            console.KeyPress(stroke);
        }
    }

    // Runs until the steps are done (-1) or the program ends (its status).
    int Run() {
        TakeNextStepWhenIdle();
        try {
            RunProgram(game);
        } catch (const ProgramEnded& ended) {
            return ended.status;
        } catch (const StepsDone&) {
            return -1;
        }
    }

    std::vector<std::string> Screen() const { return ScreenText(console.GetScreen()); }

    RecordingHost host;
    Console console;
    Game game;

private:
    struct StepsDone {};

    void TakeNextStepWhenIdle() {
        host.OnIdle([this](Console&) {
            if (next_ == steps_.size()) throw StepsDone{};
            steps_[next_++]();
            TakeNextStepWhenIdle();
        });
    }

    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

class SaveFaults : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    const fs::path& directory = scratch.Path();
};

// ---- Saving onto a disk that refuses ----

// How each fault is brought about, and how it is lifted before the save into the other slot.
struct SaveFault {
    const char* name;
    std::function<void(const fs::path& directory, FileFaults& faults)> bring;
    std::function<void(const fs::path& directory, FileFaults& faults)> lift;
};

void PrintTo(const SaveFault& fault, std::ostream* out) { *out << fault.name; }

// Whether the directory really refuses a new file; as root it does not, whatever its mode says.
bool RefusesNewFiles(const fs::path& directory) {
    const fs::path probe = directory / "probe";
    std::ofstream file(probe);
    if (!file) return true;
    file.close();
    fs::remove(probe);
    return false;
}

class FailingSave : public SaveFaults, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(FailingSave, ReportsOnceKeepsTheSlotAndPlayGoesOn) {
    const std::string oldGame = WorkedExampleBytes();
    WriteAll(directory / "vemka$A.dat", oldGame);

    ProgramRun run(directory);
    GameState& s = run.game.state;
    int64_t savedAtUs = 0;
    int16_t movesBefore = 0;
    std::string slotBefore;
    std::vector<std::string> listingBefore;

    run.Then([&] { run.Keys({"Enter"}); });
    run.Then([&] {
        GetParam().bring(directory, run.host.Faults());
        slotBefore = fs::is_regular_file(directory / "vemka$A.dat") ? ReadAll(directory / "vemka$A.dat") : "";
        listingBefore = Listing(directory);
        savedAtUs = run.console.NowUs();
        run.Keys({"A"});
    });
    run.Then([&] {
        movesBefore = s.moves;
        run.Keys({"Up"});
    });
    for (const char* arrow : {"Down", "Left", "Right"}) run.Then([&run, arrow] { run.Keys({arrow}); });
    run.Then([&] {
        GetParam().lift(directory, run.host.Faults());
        run.Keys({"B"});
    });
    ASSERT_EQ(run.Run(), -1);

    // Row 23: the saving message, the error message once for its five seconds, the title line.
    const auto shown = run.host.Since(savedAtUs);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0].text.substr(0, kSavingA.size()), kSavingA);
    EXPECT_EQ(shown[1].text.substr(0, kProblem.size()), kProblem);
    EXPECT_EQ(shown[2].text.substr(0, 37), kTitleLine);
    const int64_t errorShownUs = shown[2].atUs - shown[1].atUs;
    EXPECT_GT(errorShownUs, 49 * kSecondUs / 10);
    EXPECT_LT(errorShownUs, 51 * kSecondUs / 10);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const auto& s) { return s.text.substr(0, kProblem.size()) == kProblem; }),
              1);

    // Play went on: the arrows moved blocks and counted them; the save into B came through.
    EXPECT_EQ(s.setupPending, 0);
    EXPECT_GT(s.moves, movesBefore);
    EXPECT_EQ(s.fileError, 0);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const auto& s) { return s.text.substr(0, kSavedB.size()) == kSavedB; }));
    EXPECT_EQ(ReadAll(directory / "vemka$B.dat"), SavedLines(SavedNumbersIn(run.game)));

    // On disk: slot A as it was, byte for byte, and nothing left beside it but slot B.
    EXPECT_FALSE(run.console.FileOpen());
    if (fs::is_regular_file(directory / "vemka$A.dat")) {
        EXPECT_EQ(ReadAll(directory / "vemka$A.dat"), slotBefore);
        EXPECT_EQ(slotBefore, oldGame);
    } else {
        EXPECT_TRUE(fs::is_directory(directory / "vemka$A.dat"));
        EXPECT_TRUE(fs::exists(directory / "vemka$A.dat" / "keep"));
    }
    std::vector<std::string> listingAfter = Listing(directory);
    listingAfter.erase(std::remove(listingAfter.begin(), listingAfter.end(), "vemka$B.dat"), listingAfter.end());
    EXPECT_EQ(listingAfter, listingBefore);
}

void Nothing(const fs::path&, FileFaults&) {}

INSTANTIATE_TEST_SUITE_P(
    EveryRefusal, FailingSave,
    ::testing::Values(
        SaveFault{"SlotNameIsADirectory",
                  [](const fs::path& d, FileFaults&) {
                      fs::remove(d / "vemka$A.dat");
                      fs::create_directory(d / "vemka$A.dat");
                      WriteAll(d / "vemka$A.dat" / "keep", "kept");
                  },
                  Nothing},
        SaveFault{"DirectoryCannotBeWritten",
                  [](const fs::path& d, FileFaults& f) {
                      fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
                      // Run as root, the mode stops nothing; the refusal is then the host's, at the
                      // same step: the new file cannot be created.
                      if (!RefusesNewFiles(d)) f.failCreate = 1;
                  },
                  [](const fs::path& d, FileFaults&) { fs::permissions(d, fs::perms::owner_all); }},
        SaveFault{"ReadOnlySlotFile",
                  [](const fs::path& d, FileFaults&) {
                      fs::permissions(d / "vemka$A.dat", fs::perms::owner_read | fs::perms::group_read);
                  },
                  Nothing},
        // The disk has room for 200 of the file's 440 bytes; the player then makes room.
        SaveFault{"DiskFullPartWay", [](const fs::path&, FileFaults& f) { f.diskFreeBytes = 200; },
                  [](const fs::path&, FileFaults& f) { f.diskFreeBytes = -1; }}),
    [](const ::testing::TestParamInfo<SaveFault>& info) { return std::string(info.param.name); });

// ---- Loading a file the game cannot take whole ----

struct LoadCase {
    const char* name;
    std::function<std::string()> bytes;
    bool loads;  // read as the worked example, or refused
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

// The worked example with the given lines (counted from 1) in place of its own.
std::string WithLines(const std::vector<std::pair<int, std::string>>& changed) {
    std::string bytes;
    const std::vector<int> values = WorkedExampleNumbers();
    for (size_t i = 0; i < values.size(); ++i) {
        const auto it = std::find_if(changed.begin(), changed.end(),
                                     [i](const auto& c) { return c.first == static_cast<int>(i) + 1; });
        bytes += it != changed.end() ? it->second + "\r\n" : SavedLines({values[i]});
    }
    return bytes;
}

std::string WithLine(int line, const std::string& text) { return WithLines({{line, text}}); }

std::string Garbage(size_t size) {
    std::mt19937 random(1987);
    std::string bytes(size, '\0');
    // No line feed anywhere: the whole mebibyte is one line, the longest a reader can be given.
    for (char& b : bytes) b = static_cast<char>(random() % 256);
    std::replace(bytes.begin(), bytes.end(), '\n', 'x');
    return bytes;
}

class LoadingAFile : public SaveFaults, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadingAFile, TakesItWholeOrReturnsToTheOptionsAfterOneMessage) {
    WriteAll(directory / "vemka$B.dat", GetParam().bytes());
    ProgramRun run(directory);
    GameState& s = run.game.state;
    GameState settingsBefore;
    std::vector<std::string> optionsBefore, screenAfter;
    GameState stateAfter;
    int64_t loadAtUs = 0;

    // Settings of its own first, so that a file that leaked into them would show.
    run.Then([&] { run.Keys({"3", "4", "2"}); });
    run.Then([&] {
        settingsBefore = s;
        optionsBefore = run.Screen();
        loadAtUs = run.console.NowUs();
        run.Keys({"b"});
    });
    // A refused load polls once in the graphics mode before the options screen is shown again.
    const int stepsAfterLoad = GetParam().loads ? 1 : 2;
    for (int i = 0; i < stepsAfterLoad; ++i) {
        run.Then([&] {
            stateAfter = s;
            screenAfter = run.Screen();
        });
    }
    ASSERT_EQ(run.Run(), -1);

    const auto shown = run.host.Since(loadAtUs);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].text.substr(0, kLoadingB.size()), kLoadingB);
    const auto problems = std::count_if(shown.begin(), shown.end(), [](const auto& shownText) {
        return shownText.text.substr(0, kProblem.size()) == kProblem;
    });

    if (GetParam().loads) {
        EXPECT_EQ(problems, 0);
        EXPECT_EQ(shown[1].text.substr(0, 37), kTitleLine);
        EXPECT_EQ(stateAfter.setupPending, 0);
        EXPECT_EQ(stateAfter.boardSize, 2);
        EXPECT_EQ(stateAfter.mixLevel, 6);
        EXPECT_EQ(stateAfter.colorScheme, 0);
        EXPECT_EQ(stateAfter.moves, 5);
        EXPECT_EQ(stateAfter.screenMode, settingsBefore.screenMode);
        EXPECT_EQ(SavedNumbersIn(run.game), WorkedExampleNumbers());
        return;
    }

    EXPECT_EQ(problems, 1);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[1].text.substr(0, kProblem.size()), kProblem);
    EXPECT_EQ(shown[2].text.substr(0, 37), kTitleLine);
    EXPECT_GT(shown[2].atUs - shown[1].atUs, 49 * kSecondUs / 10);
    EXPECT_LT(shown[2].atUs - shown[1].atUs, 51 * kSecondUs / 10);

    // Back on the options screen, every row of it as before, the settings as they were.
    EXPECT_EQ(run.console.GetScreen().mode, 0);
    ASSERT_EQ(screenAfter.size(), optionsBefore.size());
    for (int row = 0; row < kOptionsRows; ++row) EXPECT_EQ(screenAfter[row], optionsBefore[row]) << "row " << row + 1;
    EXPECT_EQ(stateAfter.screenMode, settingsBefore.screenMode);
    EXPECT_EQ(stateAfter.colorScheme, settingsBefore.colorScheme);
    EXPECT_EQ(stateAfter.boardSize, settingsBefore.boardSize);
    EXPECT_EQ(stateAfter.mixLevel, settingsBefore.mixLevel);
    EXPECT_EQ(stateAfter.moves, settingsBefore.moves);
    EXPECT_EQ(stateAfter.fileError, 0);
    EXPECT_EQ(stateAfter.loadRequested, 0);
    EXPECT_FALSE(run.console.FileOpen());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, LoadingAFile,
    ::testing::Values(
        LoadCase{"Empty", [] { return std::string(); }, false},
        LoadCase{"EightySevenLines",
                 [] {
                     std::vector<int> values = WorkedExampleNumbers();
                     values.pop_back();
                     return SavedLines(values);
                 },
                 false},
        // A line with no number is no saved value, wherever it stands: where the size stands, and
        // where a 0 would have been a usable value.
        LoadCase{"NoNumberWhereTheSizeStands", [] { return WithLine(3, "   "); }, false},
        LoadCase{"NoNumberWhereZeroWouldServe", [] { return WithLine(7, ""); }, false},
        LoadCase{"Above32767", [] { return WithLine(6, " 32768 "); }, false},
        LoadCase{"BelowMinus32768", [] { return WithLine(6, "-32769 "); }, false},
        LoadCase{"OneMebibyteOfGarbage", [] { return Garbage(std::size_t{1} << 20); }, false},
        // Every line of a saved game ends with carriage return and line feed: a file whose lines
        // end in line feeds alone is not one the game wrote.
        LoadCase{"LineFeedsAlone", [] { return SavedLines(WorkedExampleNumbers(), "\n"); }, false},
        // A file edited by hand often loses its last line end: the end of the file ends the number.
        LoadCase{"NoLineEndAfterTheLastLine",
                 [] {
                     std::string bytes = WorkedExampleBytes();
                     return bytes.substr(0, bytes.size() - 2);
                 },
                 true},
        LoadCase{"TextWhereACellStands", [] { return WithLine(40, "seven"); }, false},
        // Leading zeros are read for their value, however many: the moves (5) and a cell (3).
        LoadCase{"FortyFiveZerosBeforeTheMoves", [] { return WithLine(6, " " + std::string(45, '0') + "5 "); }, true},
        LoadCase{"FortyZerosBeforeACell", [] { return WithLine(8, " " + std::string(40, '0') + "3 "); }, true},
        // Boards the game never writes (the worked example's cells are lines 8, 9, 17 and 18).
        LoadCase{"ABlockTwice", [] { return WithLine(17, " 3 "); }, false},
        LoadCase{"NoBlank", [] { return WithLines({{9, " 1 "}, {17, " 4 "}}); }, false},
        LoadCase{"OnlyBlanks", [] { return WithLines({{8, " 4 "}, {17, " 4 "}, {18, " 4 "}}); }, false},
        LoadCase{"TwoBlocksSwapped", [] { return WithLines({{8, " 1 "}, {17, " 3 "}}); }, false},
        // The game's own file, for contrast, loads whole.
        LoadCase{"TheWorkedExample", [] { return WorkedExampleBytes(); }, true}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// ---- A failure while the file error handler itself runs ----

// Nothing the handler does can fail by itself, so the failure is made from outside: while the
// handler's message waits, the host's schedule has the console write to file 1 with no file open.
TEST_F(SaveFaults, FailureInsideTheHandlerReportsAndEndsAfterAKey) {
    ProgramRun run(directory);
    int64_t failAtUs = 0, keyAtUs = 0;
    std::vector<std::string> waiting;
    run.Then([&] { run.Keys({"Enter"}); });
    run.Then([&] {
        run.host.Faults().failCreate = 1;
        failAtUs = run.console.NowUs() + kSecondUs;
        run.host.At(failAtUs, [](Console& c) { c.WriteLine("a line with nowhere to go"); });
        run.Keys({"A"});
    });
    // The report waits for a key, however long it takes.
    run.Then([&] {
        waiting = run.Screen();
        keyAtUs = run.console.NowUs();
        run.Keys({"x"});
    });
    const int status = run.Run();

    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "the program went on after the key";
    EXPECT_GE(keyAtUs, failAtUs);
    EXPECT_LT(keyAtUs - failAtUs, kSecondUs) << "the report must not wait out the handler's message";
    auto holds = [&waiting](const std::string& text) {
        return std::any_of(waiting.begin(), waiting.end(),
                           [&text](const std::string& row) { return row.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(holds("Bad file number in WriteLine"));
    EXPECT_TRUE(holds("Hit any key to return to system"));
}

}  // namespace
