// The console's own font: the characters the screen read-back tells apart, the blanks, and the
// shapes that show at once when the font is mirrored, shifted or its lines miss each other.
#include "console/font.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using Glyph = std::array<uint8_t, 8>;

Glyph GlyphOf(int code) {
    Glyph glyph{};
    for (int row = 0; row < 8; ++row) {
        glyph[static_cast<size_t>(row)] = GlyphRow(static_cast<uint8_t>(code), row);
    }
    return glyph;
}

bool Lit(int code, int x, int y) {
    return (GlyphRow(static_cast<uint8_t>(code), y) & (0x80 >> x)) != 0;
}

// The pixels along one edge of a cell, as a byte: bit 7 is the top or left end.
uint8_t TopEdge(int code) { return GlyphRow(static_cast<uint8_t>(code), 0); }
uint8_t BottomEdge(int code) { return GlyphRow(static_cast<uint8_t>(code), 7); }
uint8_t ColumnBits(int code, int x) {
    uint8_t bits = 0;
    for (int y = 0; y < 8; ++y) {
        bits = static_cast<uint8_t>((bits << 1) | (Lit(code, x, y) ? 1 : 0));
    }
    return bits;
}

TEST(Font, CharactersTheGameWritesAreAllDifferent) {
    std::vector<int> codes = {1, 2};
    for (int code = 32; code <= 126; ++code) {
        codes.push_back(code);
    }
    std::map<Glyph, int> seen;
    for (int code : codes) {
        const auto [where, fresh] = seen.emplace(GlyphOf(code), code);
        EXPECT_TRUE(fresh) << "code " << code << " looks like code " << where->second;
    }
}

TEST(Font, OnlyNulSpaceAndNbspAreBlank) {
    for (int code = 0; code < 256; ++code) {
        const bool blank = GlyphOf(code) == Glyph{};
        EXPECT_EQ(blank, code == 0 || code == 32 || code == 255) << "code " << code;
    }
}

TEST(Font, RowsOutsideTheCellAreDark) {
    EXPECT_EQ(GlyphRow(219, -1), 0);
    EXPECT_EQ(GlyphRow(219, 8), 0);
}

TEST(Font, LettersAndDigitsLeaveTheRightColumnAndBottomRowClear) {
    std::vector<int> codes;
    for (int code = '0'; code <= '9'; ++code) {
        codes.push_back(code);
    }
    for (int code = 'A'; code <= 'Z'; ++code) {
        codes.push_back(code);
        codes.push_back(code - 'A' + 'a');
    }
    for (int code : codes) {
        EXPECT_EQ(ColumnBits(code, 7), 0) << static_cast<char>(code);
        const bool descends = std::string("gjpqy").find(static_cast<char>(code)) != std::string::npos;
        EXPECT_EQ(BottomEdge(code) != 0, descends) << static_cast<char>(code);
    }
    for (int code = 'A'; code <= 'Z'; ++code) {
        EXPECT_NE(TopEdge(code), 0) << static_cast<char>(code) << " starts in the top row";
    }
}

TEST(Font, LettersFaceTheRightWay) {
    // L's stroke stands on the left with its foot to the right; b's bowl is right of its stem
    // and d's left of it.
    EXPECT_TRUE(Lit('L', 0, 0));
    EXPECT_FALSE(Lit('L', 5, 0));
    EXPECT_TRUE(Lit('L', 5, 6));
    EXPECT_TRUE(Lit('b', 0, 0));
    EXPECT_FALSE(Lit('b', 5, 0));
    EXPECT_TRUE(Lit('d', 5, 0));
    EXPECT_FALSE(Lit('d', 0, 0));
}

// The lines each box-drawing character draws toward the top, bottom, left and right edge:
// 0 none, 1 single, 2 double (the code page 437 shapes).
struct BoxShape {
    int code;
    int up, down, left, right;
};

constexpr BoxShape kBoxShapes[] = {
    {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
    {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
    {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
    {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
    {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
    {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
    {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
    {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
};

// Where a line crosses a cell's edge: a single line through pixels 3 and 4, a double one through
// 2 and 5. Every box character must meet the edge exactly there, so neighbours join.
constexpr std::array<uint8_t, 3> kEdgeCrossing = {0x00, 0x18, 0x24};

TEST(Font, BoxLinesMeetEveryEdgeWhereTheirNeighboursDo) {
    for (const BoxShape& box : kBoxShapes) {
        EXPECT_EQ(TopEdge(box.code), kEdgeCrossing[static_cast<size_t>(box.up)]) << box.code;
        EXPECT_EQ(BottomEdge(box.code), kEdgeCrossing[static_cast<size_t>(box.down)]) << box.code;
        EXPECT_EQ(ColumnBits(box.code, 0), kEdgeCrossing[static_cast<size_t>(box.left)]) << box.code;
        EXPECT_EQ(ColumnBits(box.code, 7), kEdgeCrossing[static_cast<size_t>(box.right)])
            << box.code;
    }
}

TEST(Font, BoxCornersTurnInsideTheCell) {
    // The top left corner 218 leaves its top left area dark and reaches the centre; the double
    // corner 201 draws its outer line at 2 and its inner one at 5.
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            EXPECT_FALSE(Lit(218, x, y)) << x << "," << y;
        }
    }
    EXPECT_TRUE(Lit(218, 3, 3));
    EXPECT_TRUE(Lit(201, 2, 2));
    EXPECT_TRUE(Lit(201, 5, 5));
    EXPECT_FALSE(Lit(201, 4, 4));
    // 196 and 179 cross where 197 crosses.
    EXPECT_EQ(GlyphOf(197)[3] | GlyphOf(197)[4], 0xFF);
    EXPECT_EQ(GlyphOf(196)[3], 0xFF);
    EXPECT_EQ(ColumnBits(179, 3), 0xFF);
}

TEST(Font, ShadesDarkenInStepsAndBlocksFillTheirPart) {
    auto litCount = [](int code) {
        int count = 0;
        for (int row = 0; row < 8; ++row) {
            count += std::popcount(GlyphRow(static_cast<uint8_t>(code), row));
        }
        return count;
    };
    EXPECT_EQ(litCount(176), 16);
    EXPECT_EQ(litCount(177), 32);
    EXPECT_EQ(litCount(178), 48);
    for (int row = 0; row < 8; ++row) {
        const bool top = row < 4;
        EXPECT_EQ(GlyphRow(219, row), 0xFF);
        EXPECT_EQ(GlyphRow(220, row), top ? 0x00 : 0xFF);
        EXPECT_EQ(GlyphRow(221, row), 0xF0);
        EXPECT_EQ(GlyphRow(222, row), 0x0F);
        EXPECT_EQ(GlyphRow(223, row), top ? 0xFF : 0x00);
    }
}

}  // namespace
