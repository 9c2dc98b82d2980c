// Saved games: the file's bytes, the all-or-nothing load and the save that never destroys the slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "console/screen_picture.h"
#include "game_fixture.h"
#include "rules/move_block.h"
#include "saved_game_fixture.h"
#include "scratch_directory.h"
#include "screens/saved_games.h"
#include "screens/title_line.h"

namespace {

namespace fs = std::filesystem;


// The lines of a file, each ended by carriage return and line feed.
std::string Lines(const std::vector<std::string>& lines) {
    // The last line gets its line end too, and an empty list gives an empty string, so the Empty
    // case writes a file of no bytes.
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// Each test starts with a game of its own, a directory of its own for the slots and
// FileErrorHandler armed as the error trap, so a failing file step in SaveGame or LoadGame runs
// the game's own handler.
class SavedGames : public ::testing::Test {
protected:
    SavedGames() : fixture({}, HeadlessHost::Options{12 * 3600 * 100, directory.string(), 600'000'000}) {
        game.console.ArmErrorTrap([this] { FileErrorHandler(game); });
    }

    // The leading :: is needed: without it the name would find this member, which takes no
    // argument.
    void SetUpWorkedExample() { ::SetUpWorkedExample(game); }

    // The screen's rows are numbered from 1 and the vector from 0, hence index 22.
    std::string Row23() const { return ScreenText(game.console.GetScreen())[22]; }

    // The order of these four members matters. Members are built in the order they are declared,
    // and the fixture's options read directory, which refers into scratch. On the way out the
    // fixture goes first, while its directory still stands.
    ScratchDirectory scratch;
    const fs::path& directory = scratch.Path();
    GameFixture fixture;
    Game& game = fixture.game;
};

TEST_F(SavedGames, WorkedExampleIsWrittenByteForByte) {
    SetUpWorkedExample();
    SaveGame(game, "A");
    const std::string bytes = ReadAll(directory / "vemka$A.dat");
    // Each number of the worked example has one digit, so each line is 5 bytes: blank, digit,
    // blank, carriage return, line feed. 88 lines make 440.
    EXPECT_EQ(bytes.size(), 440u);
    EXPECT_EQ(bytes, WorkedExampleBytes());
    EXPECT_EQ(Listing(directory).size(), 1u) << "a file was left beside the slot";
    EXPECT_EQ(game.state.fileError, 0);
}

TEST_F(SavedGames, NegativeAndWideNumbersKeepTheirFormat) {
    SetUpWorkedExample();
    game.state.moves = 32767;
    // Column 9, row 9 is the last of the 81 cells, so this is the file's last line. SaveGame
    // writes the number as it stands, although a load would refuse a negative cell.
    game.Board[9][9] = -1;
    SaveGame(game, "B");
    const std::string bytes = ReadAll(directory / "vemka$B.dat");
    EXPECT_EQ(bytes.substr(5 * 5, 9), " 32767 \r\n");  // line 6, after five 5-byte lines
    // The minus sign takes the place of the leading blank, so -1 fills 5 bytes just as a single
    // digit does.
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "-1 \r\n");
}

TEST_F(SavedGames, LoadRestoresWhatWasSavedAndShowsTheTitleLine) {
    SetUpWorkedExample();
    game.Board[7][8] = 81;  // a leftover of a larger game of the same run
    SaveGame(game, "C");

    // A second game over the same directory finds the slot the first one wrote. It has its own
    // console, so the trap has to be armed again for it.
    GameFixture other({}, HeadlessHost::Options{12 * 3600 * 100, directory.string(), 600'000'000});
    Game& fresh = other.game;
    fresh.console.ArmErrorTrap([&fresh] { FileErrorHandler(fresh); });
    LoadGame(fresh, "C");
    EXPECT_EQ(fresh.state.fileError, 0);
    EXPECT_EQ(SavedNumbersOf(fresh), SavedNumbersOf(game));
    EXPECT_EQ(fresh.Board, game.Board);
    EXPECT_EQ(ScreenText(fresh.console.GetScreen())[22].substr(0, 37), kTitleLine);
}

// The board of every game the moves can make, on every size, is one a file may hold; the same
// board with two blocks swapped (or one block twice) is one no game can reach.
TEST_F(SavedGames, FilesHoldOnlyBoardsTheMovesCanReach) {
    // The fixed seed gives the same moves on every run, so a failure can be repeated.
    std::mt19937 random(1989);
    for (int16_t n = 2; n <= 9; ++n) {
        SCOPED_TRACE(n);
        game.state.boardSize = n;
        game.state.mixLevel = 10;
        game.state.animate = 0;
        game.state.blankCol = n;
        game.state.blankRow = n;
        FillSolvedBoard(game);
        const char letters[] = {kUpLetter, kDownLetter, kLeftLetter, kRightLetter};
        // A move is a two-character string, a zero byte and then the letter. The zero byte is
        // built by count because the literal "\0" would convert to an empty string.
        for (int move = 0; move < 500; ++move) MoveBlock(game, std::string(1, '\0') + letters[random() % 4]);
        // Cells outside the board hold what a larger game left.
        game.Board[9][9] = static_cast<int16_t>(n == 9 ? game.Board[9][9] : 81);
        EXPECT_TRUE(UsableSavedGame(SavedNumbersOf(game)));

        // Numbers the cells from 1 along the rows, while Board takes the column first: with n = 4,
        // k = 6 is column 2, row 2. It returns a reference, so the swaps below change the board
        // itself.
        auto cell = [&](int k) -> int16_t& { return game.Board[(k - 1) % n + 1][(k - 1) / n + 1]; };
        // The blank is stored as the highest number, n * n.
        const int blank = [&] {
            for (int k = 1; k <= n * n; ++k)
                if (cell(k) == n * n) return k;
            return 0;
        }();
        // Picks the first two cells that do not hold the blank: 2 and 3 if it is in cell 1, 1 and
        // 3 if it is in cell 2, otherwise 1 and 2. With the blank left in place, one swap of two
        // blocks changes the parity of the order, which moves cannot do.
        const int first = blank == 1 ? 2 : 1, second = blank <= 2 ? 3 : 2;
        std::swap(cell(first), cell(second));
        EXPECT_FALSE(UsableSavedGame(SavedNumbersOf(game))) << "two blocks swapped";
        // The swap is undone so that the next check starts from a reachable board again.
        std::swap(cell(first), cell(second));
        const int16_t kept = cell(first);
        cell(first) = cell(second);
        EXPECT_FALSE(UsableSavedGame(SavedNumbersOf(game))) << "one block twice";
        cell(first) = kept;
        // Accepted once more, which shows that the two refusals came from the changes alone.
        EXPECT_TRUE(UsableSavedGame(SavedNumbersOf(game)));
    }
}

// Each kind of file the game cannot use: the player is told once (one 5-second wait), fileError is
// 1 and not one field or cell has changed.
struct RejectedFile {
    // Becomes the last part of the test's name, so it must be unique in the list and hold no
    // blanks or punctuation.
    const char* name;
    // Edits the good file's lines in place; they carry no line ends yet.
    std::function<void(std::vector<std::string>&)> damage;
};

// GoogleTest finds this by its argument and prints the name instead of the object's raw bytes.
void PrintTo(const RejectedFile& file, std::ostream* out) { *out << file.name; }

// WithParamInterface adds just the parameter, because SavedGames already brings the
// ::testing::Test base.
class RejectedLoads : public SavedGames, public ::testing::WithParamInterface<RejectedFile> {};

TEST_P(RejectedLoads, ChangeNothingAndReportOnce) {
    // Before the damage this is a solved 2 x 2 game, 1 2 / 3 4, with the blank at column 2, row 2.
    // Scheme, level, blank column, moves and misplaced count all differ from the worked example,
    // so a partly applied load would show.
    std::vector<std::string> lines = {" 3 ", " 10 ", " 2 ", " 2 ", " 2 ", " 7 ", " 0 ", " 1 ", " 3 "};
    lines.insert(lines.end(), 7, " 0 ");
    lines.push_back(" 2 ");
    lines.push_back(" 4 ");
    lines.insert(lines.end(), 70, " 0 ");
    GetParam().damage(lines);
    WriteAll(directory / "vemka$B.dat", Lines(lines));

    SetUpWorkedExample();
    // Lies outside the 2 x 2 board, where the file holds 0, so a load that touched the unused
    // cells would show as well.
    game.Board[5][5] = 25;
    const SavedNumbers before = SavedNumbersOf(game);
    const auto boardBefore = game.Board;
    const int64_t start = game.console.NowUs();

    LoadGame(game, "B");

    const int64_t tookUs = game.console.NowUs() - start;
    // One wait lasts 5 seconds, so a second message would take the time to at least 10.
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
        // Boards the game never writes: each of 1..4 must stand once, in an order moves can reach.
        RejectedFile{"TileTwice", [](auto& l) { Set(l, 17, " 1 "); }},
        RejectedFile{"NoBlank", [](auto& l) { Set(l, 18, " 2 "); Set(l, 17, " 4 "); Set(l, 9, " 2 "); }},
        RejectedFile{"OnlyBlanks", [](auto& l) { for (int line : {8, 9, 17, 18}) Set(l, line, " 4 "); }},
        RejectedFile{"TwoBlocksSwapped", [](auto& l) { Set(l, 8, " 2 "); Set(l, 17, " 1 "); }},
        RejectedFile{"UnreachableWithTheBlankAway",
                     [](auto& l) {
                         // Gives 4 2 / 3 1 with the blank at column 1, row 1. The blank fields
                         // agree with the 4 and each number stands once, so only the parity rule
                         // can refuse it: one swap away from solved is odd, while the blank is two
                         // steps from home, which is even.
                         Set(l, 4, " 1 ");
                         Set(l, 5, " 1 ");
                         Set(l, 8, " 4 ");
                         Set(l, 9, " 3 ");
                         Set(l, 17, " 2 ");
                         Set(l, 18, " 1 ");
                     }},
        RejectedFile{"LeftoverBeyond81", [](auto& l) { Set(l, 88, " 82 "); }},
        RejectedFile{"NegativeLeftover", [](auto& l) { Set(l, 50, "-1 "); }}),
    [](const ::testing::TestParamInfo<RejectedFile>& info) { return std::string(info.param.name); });

TEST_F(SavedGames, MissingSlotReportsOnceAndChangesNothing) {
    SetUpWorkedExample();
    const auto boardBefore = game.Board;
    const int64_t start = game.console.NowUs();
    // Nothing has written slot C in this test's directory, so there is no file to open.
    LoadGame(game, "C");
    EXPECT_LT(game.console.NowUs() - start, 6 * kSecondUs);
    EXPECT_EQ(game.state.fileError, 1);
    EXPECT_EQ(game.state.moves, 5);
    EXPECT_EQ(game.Board, boardBefore);
}

// A save that fails at any step: one message, the old game in the slot as it was, no new file left
// beside it, nothing open, and fileError clear for the next save or load.
struct SaveFault {
    const char* name;
    std::function<void(FileFaults&)> inject;
};

void PrintTo(const SaveFault& fault, std::ostream* out) { *out << fault.name; }

class FailingSaves : public SavedGames, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(FailingSaves, KeepTheOldGame) {
    // Not a saved game at all; the test just compares bytes, to show that the slot is left alone.
    const std::string oldGame = "the game saved before\r\n";
    WriteAll(directory / "vemka$A.dat", oldGame);
    SetUpWorkedExample();
    // Set after the old file and the board are in place, so that the save is what meets the fault.
    GetParam().inject(fixture.host.Faults());
    const int64_t start = game.console.NowUs();

    SaveGame(game, "A");

    // The wait counts whole ticks of the timer from one under way, so it may end a tick early.
    const int64_t tookUs = game.console.NowUs() - start;
    // 4.9 seconds; multiplying before dividing keeps the fraction in whole numbers.
    EXPECT_GE(tookUs, 49 * kSecondUs / 10);
    EXPECT_LT(tookUs, 6 * kSecondUs) << "the message and its wait came more than once";
    EXPECT_EQ(ReadAll(directory / "vemka$A.dat"), oldGame);
    EXPECT_EQ(Listing(directory).size(), 1u) << "a file was left beside the slot";
    EXPECT_FALSE(game.console.FileOpen());
    // Unlike a refused load, which leaves fileError at 1.
    EXPECT_EQ(game.state.fileError, 0);
    EXPECT_EQ(Row23().substr(0, 37), kTitleLine);

    // A fresh FileFaults clears whichever fault the case set, and the same game is then saved over
    // the old one.
    fixture.host.Faults() = FileFaults{};
    SaveGame(game, "A");
    EXPECT_EQ(ReadAll(directory / "vemka$A.dat"), WorkedExampleBytes()) << "the next save must work";
}

// The cases follow the save from creating the file to closing it. Write 88 is the last number's,
// so a slot replaced before everything is written would show, and 100 free bytes hold 20 of the
// 440-byte file's 5-byte lines, so the disk fills partway.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, FailingSaves,
    ::testing::Values(SaveFault{"Create", [](FileFaults& f) { f.failCreate = 1; }},
                      SaveFault{"FirstWrite", [](FileFaults& f) { f.failWrite = 1; }},
                      SaveFault{"LastWrite", [](FileFaults& f) { f.failWrite = 88; }},
                      SaveFault{"DiskFull", [](FileFaults& f) { f.diskFreeBytes = 100; }},
                      SaveFault{"Close", [](FileFaults& f) { f.failClose = 1; }}),
    [](const ::testing::TestParamInfo<SaveFault>& info) { return std::string(info.param.name); });

}  // namespace
