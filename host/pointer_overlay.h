// The mouse driver's own pointer, drawn over the picture as the window shows it and never into
// the console's screen, so a capture or a placement of the game never picks it up.
#pragma once

#include "console/screen_picture.h"

// Draws the pointer at driver position (x, y) onto a picture made by RenderPicture of screen:
// in the graphics modes a white arrow with a black rim, its tip on the point; on the text screens
// the cell under the point with its colours turned, as the driver's text pointer does.
void DrawPointer(Picture& picture, const Screen& screen, int x, int y);

// The part of the picture the pointer at driver position (x, y) covers.
ScreenArea PointerArea(const Screen& screen, int x, int y);
