// The title line that row 23 shows whenever no message stands there, and the maker's notice it
// carries (the exit box shows the notice too).
#pragma once

#include <string_view>

#include "record/game.h"

inline constexpr char kMakerNotice[] = "(c) Tile Folk";
inline constexpr char kTitleLine[] = "Quadrimosaic! (c) Tile Folk          ";

static_assert(std::string_view(kMakerNotice).size() == 13, "the notice fills 13 columns");
static_assert(std::string_view(kTitleLine).size() == 37, "the title line covers 37 columns");
static_assert(std::string_view(kTitleLine).substr(14, 13) == std::string_view(kMakerNotice),
              "the title line carries the maker's notice");

// The title line's row, where every message of play stands in its place.
inline constexpr int kMessageRow = 23;

// The title line at the message row's column 1, with a line end.
void ShowTitleLine(Game& game);
