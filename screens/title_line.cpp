// The title line of row 23, written over whatever message stood there last.
#include "screens/title_line.h"

void ShowTitleLine(Game& game) {
    game.console.MoveCursor(kMessageRow, 1);
    game.console.PrintText(kTitleLine, true);
}
