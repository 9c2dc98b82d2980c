// Saved games: the file's bytes, the all-or-nothing load and the save that never destroys the slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "console/screen_picture.h"
#include "game_fixture.h"
#include "saved_game_fixture.h"
#include "scratch_directory.h"
#include "screens/saved_games.h"
#include "screens/title_line.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kSecondUs = 1'000'000;

// The lines of a file, each ended by carriage return and line feed.
std::string Lines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

class SavedGames : public ::testing::Test {
protected:
    SavedGames() : fixture({}, HeadlessHost::Options{12 * 3600 * 100, directory.string(), 600'000'000}) {
        game.console.ArmErrorTrap([this] { FileErrorHandler(game); });
    }

    void SetUpWorkedExample() { ::SetUpWorkedExample(game); }

    std::string Row23() const { return ScreenText(game.console.GetScreen())[22]; }

    ScratchDirectory scratch;
    const fs::path& directory = scratch.Path();
    GameFixture fixture;
    Game& game = fixture.game;
};

TEST_F(SavedGames, WorkedExampleIsWrittenByteForByte) {
    SetUpWorkedExample();
    SaveGame(game, "A");
    const std::string bytes = ReadAll(directory / "vemka$A.dat");
    EXPECT_EQ(bytes.size(), 440u);
    EXPECT_EQ(bytes, WorkedExampleBytes());
    EXPECT_FALSE(fs::exists(directory / "vemka$A.tmp"));
    EXPECT_EQ(game.state.fileError, 0);
}

TEST_F(SavedGames, NegativeAndWideNumbersKeepTheirFormat) {
    SetUpWorkedExample();
    game.state.moves = 32767;
    game.Board[9][9] = -1;
    SaveGame(game, "B");
    const std::string bytes = ReadAll(directory / "vemka$B.dat");
    EXPECT_EQ(bytes.substr(5 * 5, 9), " 32767 \r\n");  // line 6, after five 5-byte lines
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "-1 \r\n");
}

TEST_F(SavedGames, LoadRestoresWhatWasSavedAndShowsTheTitleLine) {
    SetUpWorkedExample();
    game.Board[7][8] = 81;  // a leftover of a larger game of the same run
    SaveGame(game, "C");

    GameFixture other({}, HeadlessHost::Options{12 * 3600 * 100, directory.string(), 600'000'000});
    Game& fresh = other.game;
    fresh.console.ArmErrorTrap([&fresh] { FileErrorHandler(fresh); });
    LoadGame(fresh, "C");
    EXPECT_EQ(fresh.state.fileError, 0);
    EXPECT_EQ(SavedNumbersOf(fresh), SavedNumbersOf(game));
    EXPECT_EQ(fresh.Board, game.Board);
    EXPECT_EQ(ScreenText(fresh.console.GetScreen())[22].substr(0, 37), kTitleLine);
}

TEST_F(SavedGames, DuplicatedTilesWithinRangeAreTakenAsWritten) {
    SetUpWorkedExample();
    game.Board[2][2] = 3;  // tile 3 twice, tile 2 nowhere
    SaveGame(game, "A");
    game.Board[2][2] = 2;
    LoadGame(game, "A");
    EXPECT_EQ(game.state.fileError, 0);
    EXPECT_EQ(game.Board[2][2], 3);
}

// Each kind of file the game cannot use: the player is told once (one 5-second wait), fileError is
// 1 and not one field or cell has changed.
struct RejectedFile {
    const char* name;
    std::function<void(std::vector<std::string>&)> damage;
};

void PrintTo(const RejectedFile& file, std::ostream* out) { *out << file.name; }

class RejectedLoads : public SavedGames, public ::testing::WithParamInterface<RejectedFile> {};

TEST_P(RejectedLoads, ChangeNothingAndReportOnce) {
    std::vector<std::string> lines = {" 3 ", " 10 ", " 2 ", " 2 ", " 2 ", " 7 ", " 0 ", " 1 ", " 3 "};
    lines.insert(lines.end(), 7, " 0 ");
    lines.push_back(" 2 ");
    lines.push_back(" 4 ");
    lines.insert(lines.end(), 70, " 0 ");
    GetParam().damage(lines);
    WriteAll(directory / "vemka$B.dat", Lines(lines));

    SetUpWorkedExample();
    game.Board[5][5] = 25;
    const SavedNumbers before = SavedNumbersOf(game);
    const auto boardBefore = game.Board;
    const int64_t start = game.console.NowUs();

    LoadGame(game, "B");

    const int64_t tookUs = game.console.NowUs() - start;
    EXPECT_GE(tookUs, 5 * kSecondUs);
    EXPECT_LT(tookUs, 6 * kSecondUs) << "the message and its wait came more than once";
    EXPECT_EQ(game.state.fileError, 1);
    EXPECT_EQ(SavedNumbersOf(game), before);
    EXPECT_EQ(game.Board, boardBefore);
    EXPECT_FALSE(game.console.FileOpen());
    EXPECT_EQ(Row23().substr(0, 37), kTitleLine);
}

void Set(std::vector<std::string>& lines, int line, const char* text) { lines[static_cast<size_t>(line - 1)] = text; }

INSTANTIATE_TEST_SUITE_P(
    EveryKind, RejectedLoads,
    ::testing::Values(
        RejectedFile{"Empty", [](auto& l) { l.clear(); }},
        RejectedFile{"OneLineShort", [](auto& l) { l.pop_back(); }},
        RejectedFile{"HalfAFile", [](auto& l) { l.resize(40); }},
        RejectedFile{"NumberBeyond16Bits", [](auto& l) { Set(l, 6, " 40000 "); }},
        RejectedFile{"NoNumberWhereTheSizeStands", [](auto& l) { Set(l, 3, ""); }},
        RejectedFile{"NoNumberOnTheBoard", [](auto& l) { Set(l, 8, "   "); }},
        RejectedFile{"SizeTen", [](auto& l) { Set(l, 3, " 10 "); }},
        RejectedFile{"SizeOne", [](auto& l) { Set(l, 3, " 1 "); }},
        RejectedFile{"LevelZero", [](auto& l) { Set(l, 2, " 0 "); }},
        RejectedFile{"LevelEleven", [](auto& l) { Set(l, 2, " 11 "); }},
        RejectedFile{"SchemeFour", [](auto& l) { Set(l, 1, " 4 "); }},
        RejectedFile{"NegativeScheme", [](auto& l) { Set(l, 1, "-1 "); }},
        RejectedFile{"BlankOffTheBoard", [](auto& l) { Set(l, 4, " 3 "); }},
        RejectedFile{"BlankRowZero", [](auto& l) { Set(l, 5, " 0 "); }},
        RejectedFile{"NegativeMoves", [](auto& l) { Set(l, 6, "-5 "); }},
        RejectedFile{"MisplacedBeyondAnyBoard", [](auto& l) { Set(l, 7, " 82 "); }},
        RejectedFile{"TileBeyondTheBoard", [](auto& l) { Set(l, 8, " 5 "); }},
        RejectedFile{"TileZeroOnTheBoard", [](auto& l) { Set(l, 17, " 0 "); }},
        RejectedFile{"LeftoverBeyond81", [](auto& l) { Set(l, 88, " 82 "); }},
        RejectedFile{"NegativeLeftover", [](auto& l) { Set(l, 50, "-1 "); }}),
    [](const ::testing::TestParamInfo<RejectedFile>& info) { return std::string(info.param.name); });

TEST_F(SavedGames, MissingSlotReportsOnceAndChangesNothing) {
    SetUpWorkedExample();
    const auto boardBefore = game.Board;
    const int64_t start = game.console.NowUs();
    LoadGame(game, "C");
    EXPECT_LT(game.console.NowUs() - start, 6 * kSecondUs);
    EXPECT_EQ(game.state.fileError, 1);
    EXPECT_EQ(game.state.moves, 5);
    EXPECT_EQ(game.Board, boardBefore);
}

// A save that fails at any step: one message, the old game in the slot as it was, no scratch file
// left, nothing open, and fileError clear for the next save or load.
struct SaveFault {
    const char* name;
    std::function<void(FileFaults&)> inject;
};

void PrintTo(const SaveFault& fault, std::ostream* out) { *out << fault.name; }

class FailingSaves : public SavedGames, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(FailingSaves, KeepTheOldGame) {
    const std::string oldGame = "the game saved before\r\n";
    WriteAll(directory / "vemka$A.dat", oldGame);
    SetUpWorkedExample();
    GetParam().inject(fixture.host.Faults());
    const int64_t start = game.console.NowUs();

    SaveGame(game, "A");

    const int64_t tookUs = game.console.NowUs() - start;
    EXPECT_GE(tookUs, 5 * kSecondUs);
    EXPECT_LT(tookUs, 6 * kSecondUs) << "the message and its wait came more than once";
    EXPECT_EQ(ReadAll(directory / "vemka$A.dat"), oldGame);
    EXPECT_FALSE(fs::exists(directory / "vemka$A.tmp"));
    EXPECT_FALSE(game.console.FileOpen());
    EXPECT_EQ(game.state.fileError, 0);
    EXPECT_EQ(Row23().substr(0, 37), kTitleLine);

    fixture.host.Faults() = FileFaults{};
    SaveGame(game, "A");
    EXPECT_EQ(ReadAll(directory / "vemka$A.dat"), WorkedExampleBytes()) << "the next save must work";
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, FailingSaves,
    ::testing::Values(SaveFault{"Create", [](FileFaults& f) { f.failCreate = 1; }},
                      SaveFault{"FirstWrite", [](FileFaults& f) { f.failWrite = 1; }},
                      SaveFault{"LastWrite", [](FileFaults& f) { f.failWrite = 88; }},
                      SaveFault{"DiskFull", [](FileFaults& f) { f.diskFreeBytes = 100; }},
                      SaveFault{"Close", [](FileFaults& f) { f.failClose = 1; }},
                      SaveFault{"Rename", [](FileFaults& f) { f.failRename = 1; }}),
    [](const ::testing::TestParamInfo<SaveFault>& info) { return std::string(info.param.name); });

}  // namespace
