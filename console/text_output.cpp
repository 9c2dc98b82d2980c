// The text grid: positioned strings and numbers in the game's number format, the line-fit rule,
// the deferred wrap after the last column, line ends and the scrolling of rows 1 to 24.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "console/font.h"
#include "console/internal/operation_costs.h"
#include "console/internal/pixel_row.h"

namespace {

constexpr int kScrollRows = 24;  // row 25 lies outside the scrolling area
constexpr int kCellPx = kGlyphSize;  // a character cell of the graphics modes is one glyph
constexpr int kTabStop = 8;
constexpr uint8_t kBlank = ' ';

// The control codes a PC console acts on instead of showing their glyphs.
constexpr uint8_t kBell = 7, kTab = 9, kLineFeed = 10, kHome = 11, kFormFeed = 12, kReturn = 13;
constexpr uint8_t kCursorRight = 28, kCursorLeft = 29, kCursorUp = 30, kCursorDown = 31;

// A whole real of up to seven digits is written like the integer of the same value; that is all
// the single-precision number format of the game's console shows without an exponent.
constexpr double kLargestPlainReal = 9'999'999.0;

std::string Digits(long long value) { return std::to_string(value < 0 ? -value : value); }

// Any other real, which the game never writes: seven significant digits, no leading zero before
// the point, as the console's single-precision format reads.
std::string RealDigits(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7G", std::fabs(value));
    std::string digits = text;
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
    return digits;
}

std::string FormatNumber(bool negative, const std::string& digits) {
    return (negative ? "-" : " ") + digits + " ";
}

// The pixels of a character's square in the graphics modes, row by row (eight to a word): the
// glyph in colour ink, the rest black.
std::array<uint64_t, kCellPx> GlyphSquare(uint8_t code, uint8_t ink) {
    const auto& glyph = GlyphPixelRows(code);
    std::array<uint64_t, kCellPx> square;
#pragma GCC unroll 8
    for (int y = 0; y < kCellPx; ++y) square[y] = glyph[y] * ink;
    return square;
}

// Where the square of the cell at row, column (from 1) starts among the pixels.
size_t CellCorner(int row, int column) {
    return static_cast<size_t>(kCellPx * (row - 1) * Screen::kWidthPx + kCellPx * (column - 1));
}

}  // namespace

void Console::SetTextWidth(int width) {
    if (screen_.mode != 0 || (width != 40 && width != 80)) {
        Raise(kIllegalFunctionCall, "SetTextWidth");
        return;
    }
    if (screen_.textWidth == width) return;
    Charge(cost::kModeSwitchUs);
    screen_.textWidth = width;
    screen_.cells.fill(TextCell{});
    cursorRow_ = 1;
    cursorColumn_ = 1;
    ForgetUnseenText();
    ChangedEverywhere();
}

void Console::ClearScreen() {
    Charge(cost::kClearScreenUs);
    if (screen_.mode == kTextMode) {
        screen_.cells.fill(TextCell{});
    } else {
        screen_.pixels.fill(0);
    }
    cursorRow_ = 1;
    cursorColumn_ = 1;
    ForgetUnseenText();
    ChangedEverywhere();
}

void Console::MoveCursor(int row, int column) {
    Charge(cost::kCursorMoveUs);
    if (row < 1 || row > Screen::kRows || column < 1 || column > screen_.textWidth) {
        Raise(kIllegalFunctionCall, "MoveCursor");
        return;
    }
    cursorRow_ = row;
    cursorColumn_ = column;
}

void Console::PrintText(const std::string& text, bool lineEnd) {
    // The line-fit rule: an item that does not fit in what is left of the row starts a new one,
    // unless the row is still empty.
    const int free = screen_.textWidth - (cursorColumn_ - 1);
    if (static_cast<int>(text.size()) > free && cursorColumn_ != 1) NewLine();
    for (char character : text) WriteChar(static_cast<uint8_t>(character));
    if (lineEnd) NewLine();
}

std::string Console::NumberText(int value) { return FormatNumber(value < 0, Digits(value)); }

void Console::PrintNumber(int value, bool lineEnd) {
    PrintText(NumberText(value), lineEnd);
}

void Console::PrintNumber(double value, bool lineEnd) {
    if (value == std::floor(value) && std::fabs(value) <= kLargestPlainReal) {
        const auto whole = static_cast<long long>(value);
        PrintText(FormatNumber(whole < 0, Digits(whole)), lineEnd);
        return;
    }
    PrintText(FormatNumber(std::signbit(value), RealDigits(value)), lineEnd);
}

void Console::PrintBareNumber(int value, bool lineEnd) {
    const std::string text = (value < 0 ? "-" : "") + Digits(value);
    for (char character : text) WriteChar(static_cast<uint8_t>(character));
    if (lineEnd) NewLine();
}

std::string Console::RepeatChar(int count, int code) {
    if (count < 0 || code < 0 || code > 255) {
        Raise(kIllegalFunctionCall, "RepeatChar");
        return {};
    }
    return std::string(static_cast<size_t>(count), static_cast<char>(code));
}

void Console::WriteChar(uint8_t code) {
    const int width = screen_.textWidth;
    switch (code) {
        case kBell:
            return;
        case kTab:
            do {
                WriteChar(kBlank);
            } while ((cursorColumn_ - 1) % kTabStop != 0 && cursorColumn_ <= width);
            return;
        case kLineFeed:
        case kReturn:
            NewLine();
            return;
        case kHome:
            cursorRow_ = 1;
            cursorColumn_ = 1;
            return;
        case kFormFeed:
            ClearScreen();
            return;
        case kCursorRight:
            if (cursorColumn_ < width) ++cursorColumn_;
            return;
        case kCursorLeft:
            if (cursorColumn_ > 1) cursorColumn_ = std::min(cursorColumn_, width + 1) - 1;
            return;
        case kCursorUp:
            if (cursorRow_ > 1) --cursorRow_;
            return;
        case kCursorDown:
            if (cursorRow_ < Screen::kRows) ++cursorRow_;
            return;
        default:
            break;
    }
    // The wrap after the last column waits for the next character, so a row can be filled to
    // its end without moving on.
    if (cursorColumn_ > width) NewLine();
    Charge(cost::kCharacterUs);
    PaintCell(cursorRow_, cursorColumn_, code);
    ++cursorColumn_;
}

bool Console::CellShows(int row, int column, uint8_t code, uint8_t ink) const {
    if (screen_.mode == kTextMode) {
        const TextCell& cell = screen_.cells[(row - 1) * Screen::kMaxColumns + (column - 1)];
        return cell.code == code && cell.attr == ink;
    }
    const auto square = GlyphSquare(code, ink);
    const uint8_t* const corner = &screen_.pixels[CellCorner(row, column)];
    uint64_t differs = 0;
#pragma GCC unroll 8
    for (int y = 0; y < kCellPx; ++y) differs |= square[y] ^ pixel_row::Load8(corner + y * Screen::kWidthPx);
    return differs == 0;
}

void Console::PaintCell(int row, int column, uint8_t code) {
    // Text is written in the mode's foreground colour on black: light grey in mode 0.
    const auto ink = static_cast<uint8_t>(ForegroundColour());
    // The same character again changes nothing the player could see (the shuffle's countdown
    // rewrites its text ten times a number).
    if (CellShows(row, column, code, ink)) return;
    // A message replaced before it was on screen ("Loading game B" by "Problem opening file.") is
    // shown first, for a frame.
    bool& unseen = unseenText_[(row - 1) * Screen::kMaxColumns + (column - 1)];
    if (unseen) {
        host_.TextReplaced(*this);
        ForgetUnseenText();
    }
    unseen = true;
    anyUnseenText_ = true;
    if (screen_.mode == kTextMode) {
        screen_.cells[(row - 1) * Screen::kMaxColumns + (column - 1)] = TextCell{code, ink};
    } else {
        // A character repaints its whole square: the glyph in the text colour, the rest black.
        const auto square = GlyphSquare(code, ink);
        uint8_t* const corner = &screen_.pixels[CellCorner(row, column)];
        for (int y = 0; y < kCellPx; ++y) pixel_row::Put(corner + y * Screen::kWidthPx, square[y], kCellPx);
    }
    Changed({kCellPx * (column - 1), kCellPx * (row - 1), kCellPx * column - 1, kCellPx * row - 1});
}

void Console::NewLine() {
    Charge(cost::kLineEndUs);
    cursorColumn_ = 1;
    if (cursorRow_ < kScrollRows) {
        ++cursorRow_;
        return;
    }
    ScrollUp();
    cursorRow_ = kScrollRows;
}

void Console::ScrollUp() {
    Charge(cost::kScrollUs);
    if (screen_.mode == kTextMode) {
        auto& cells = screen_.cells;
        std::copy(cells.begin() + Screen::kMaxColumns, cells.begin() + kScrollRows * Screen::kMaxColumns,
                  cells.begin());
        std::fill(cells.begin() + (kScrollRows - 1) * Screen::kMaxColumns,
                  cells.begin() + kScrollRows * Screen::kMaxColumns, TextCell{});
    } else {
        auto& pixels = screen_.pixels;
        constexpr int kRowPx = kCellPx * Screen::kWidthPx;
        std::copy(pixels.begin() + kRowPx, pixels.begin() + kScrollRows * kRowPx, pixels.begin());
        std::fill(pixels.begin() + (kScrollRows - 1) * kRowPx, pixels.begin() + kScrollRows * kRowPx,
                  uint8_t{0});
    }
    ForgetUnseenText();
    ChangedEverywhere();
}
