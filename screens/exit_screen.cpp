// The box is built once, line by line, from its frame codes and the makers' words, each checked
// at compile time to fit its columns; showing it writes the 23 lines and ends the program.
#include "screens/exit_screen.h"

#include <string_view>

#include "screens/title_line.h"

namespace {

// Code page 437 codes of the frame: an outer box of double verticals and single rules, an inner box
// of single verticals and double rules.
enum : unsigned char {
    kHeart = 3,
    kHyphen = 45,
    kLeftGuillemets = 174,    // «
    kRightGuillemets = 175,   // »
    kSingleVertical = 179,    // │
    kTeeRight = 182,          // ╢
    kTopRight = 183,          // ╖
    kInnerTopRight = 184,     // ╕
    kDoubleTeeRight = 185,    // ╣
    kDoubleVertical = 186,    // ║
    kBottomRight = 189,       // ╜
    kInnerBottomRight = 190,  // ╛
    kSingleHorizontal = 196,  // ─
    kTeeLeft = 199,           // ╟
    kDoubleTeeLeft = 204,     // ╠
    kDoubleHorizontal = 205,  // ═
    kBottomLeft = 211,        // ╙
    kInnerBottomLeft = 212,   // ╘
    kInnerTopLeft = 213,      // ╒
    kTopLeft = 214,           // ╓
    kTripleBar = 240,         // ≡
};

// The makers' own words, each exactly as long as the columns it stands in.
constexpr std::string_view kName = "Quadrimosaic!";  // columns 21 to 33
constexpr std::string_view kCredits =               // columns 8 to 75
    "Made with C++20, SDL2, libpng, CMake and GoogleTest on free software";
constexpr std::string_view kThanks =  // columns 9 to 74
    "Thanks to the members of MORVA, and people who have sent comments!";
constexpr std::string_view kDistributor =  // columns 9 to 75
    "This version is distributed by the Tile Folk -- pass it on, please!";
constexpr std::array<std::string_view, 3> kNoWarranty = {  // from column 7, ending at 70, 68, 72
    "The Tile Folk offer this program as it is, without any warranty:",
    "no promise that it works, that it fits any purpose, or that it",
    "will not eat up your afternoon. You play it at your own risk, too.",
};
constexpr std::array<std::string_view, 3> kToThePlayer = {  // rows 14 to 16, from column 7
    "Dear player, this puzzle is yours to enjoy, to copy for friends",
    "and to share, as long as it travels whole and unchanged. If it",
    "brings you a pleasant hour, a note to us would make our day!",
};
constexpr std::array<std::string_view, 4> kContact = {  // rows 17 to 20, from column 58
    "The Tile Folk",
    "12 Mosaic Row",
    "Tileton",
    "tiles@example.org",
};
constexpr std::array<std::string_view, 3> kAfterword = {  // rows 19 to 21, from column 5
    "Tell us your best count on the 9 x 9 board,",
    "and which colour scheme you like best.",
    "Bug reports are welcome too: a script says it all.",
};
constexpr std::string_view kDedication = "For everyone who loves a puzzle";  // from column 9
constexpr std::string_view kSignedThanks = "Thanks for playing! - Tile Folk";  // columns 48 to 78

static_assert(kCredits.size() == 75 - 8 + 1);
static_assert(kThanks.size() == 74 - 9 + 1);
static_assert(kDistributor.size() == 75 - 9 + 1);
static_assert(kNoWarranty[0].size() == 70 - 7 + 1);
static_assert(kNoWarranty[1].size() == 68 - 7 + 1);
static_assert(kNoWarranty[2].size() == 72 - 7 + 1);
static_assert(kSignedThanks.size() == 78 - 48 + 1);
static_assert(9 + kDedication.size() < 48);
static_assert(kContact[3].size() <= 78 - 58 + 1);
static_assert(5 + kAfterword[1].size() < 58);

// A line of the box: `left`, then `fill` in columns 2 to 79, then `right`.
std::string Rule(unsigned char left, unsigned char fill, unsigned char right) {
    std::string line(kExitBoxWidth, static_cast<char>(fill));
    line.front() = static_cast<char>(left);
    line.back() = static_cast<char>(right);
    return line;
}

// Puts text into the line from column `column` (counted from 1).
void Put(std::string& line, int column, std::string_view text) {
    line.replace(static_cast<size_t>(column - 1), text.size(), text);
}

void PutRun(std::string& line, int first, int last, unsigned char code) {
    for (int column = first; column <= last; ++column) line[static_cast<size_t>(column - 1)] = static_cast<char>(code);
}

std::string Framed() { return Rule(kDoubleVertical, ' ', kDoubleVertical); }

std::string InnerFramed() {
    std::string line = Framed();
    PutRun(line, 2, 2, kSingleVertical);
    PutRun(line, 79, 79, kSingleVertical);
    return line;
}

std::array<std::string, kExitBoxLines> BuildBox() {
    std::array<std::string, kExitBoxLines> box;
    auto row = [&box](int screenRow) -> std::string& { return box[static_cast<size_t>(screenRow - 2)]; };

    row(2) = Rule(kTopLeft, kSingleHorizontal, kTopRight);

    row(3) = Framed();
    PutRun(row(3), 3, 16, kRightGuillemets);
    Put(row(3), 21, kName);
    PutRun(row(3), 38, 39, kTripleBar);
    Put(row(3), 46, kMakerNotice);
    PutRun(row(3), 64, 78, kLeftGuillemets);

    row(4) = Rule(kTeeLeft, kSingleHorizontal, kTeeRight);
    row(5) = Framed();
    Put(row(5), 8, kCredits);
    row(6) = Framed();
    Put(row(6), 9, kThanks);
    row(7) = Framed();
    Put(row(7), 9, kDistributor);
    row(8) = Rule(kDoubleTeeLeft, kDoubleHorizontal, kDoubleTeeRight);
    for (int i = 0; i < 3; ++i) {
        row(9 + i) = Framed();
        Put(row(9 + i), 7, kNoWarranty[static_cast<size_t>(i)]);
    }
    row(12) = Rule(kTeeLeft, kHyphen, kTeeRight);

    row(13) = Framed();
    PutRun(row(13), 2, 2, kInnerTopLeft);
    PutRun(row(13), 3, 78, kDoubleHorizontal);
    PutRun(row(13), 79, 79, kInnerTopRight);

    for (int r = 14; r <= 22; ++r) row(r) = InnerFramed();
    for (int i = 0; i < 3; ++i) Put(row(14 + i), 7, kToThePlayer[static_cast<size_t>(i)]);
    for (int i = 0; i < 4; ++i) Put(row(17 + i), 58, kContact[static_cast<size_t>(i)]);
    for (int i = 0; i < 3; ++i) Put(row(19 + i), 5, kAfterword[static_cast<size_t>(i)]);
    PutRun(row(22), 5, 7, kHeart);
    Put(row(22), 9, kDedication);
    Put(row(22), 48, kSignedThanks);

    row(23) = Framed();
    PutRun(row(23), 2, 2, kInnerBottomLeft);
    PutRun(row(23), 3, 78, kDoubleHorizontal);
    PutRun(row(23), 79, 79, kInnerBottomRight);

    row(24) = Rule(kBottomLeft, kSingleHorizontal, kBottomRight);
    return box;
}

}  // namespace

const std::array<std::string, kExitBoxLines>& ExitBoxLines() {
    static const std::array<std::string, kExitBoxLines> box = BuildBox();
    return box;
}

void ExitScreen(Game& game) {
    Console& c = game.console;
    c.SetScreenMode(kTextMode);
    c.SetTextWidth(kExitBoxWidth);
    int screenRow = 2;
    for (const std::string& line : ExitBoxLines()) {
        c.MoveCursor(screenRow++, 1);
        // A full line leaves its wrap pending, so row 24 does not scroll the box away.
        c.PrintText(line, false);
    }
    EndProgram(game);
}

void EndProgram(Game& game) {
    // Closing what is open is all the program owes the system; the screen stays as it is.
    if (game.console.FileOpen()) game.console.CloseFile();
    throw ProgramEnded{0};
}
