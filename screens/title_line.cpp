// The title line of row 23, written over whatever message stood there last.
#include "screens/title_line.h"

namespace {

constexpr int kTitleRow = 23;

}  // namespace

void ShowTitleLine(Game& game) {
    game.console.MoveCursor(kTitleRow, 1);
    game.console.PrintText(kTitleLine, true);
}
