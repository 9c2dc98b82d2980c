// The screen as a viewer sees it: the picture with the palette applied, and the screen read back
// as text. Hosts, the script runner and the tests share these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"

// The 16 standard PC colours as 0xRRGGBB, and the four colours of mode 1.
uint32_t StandardColour(int index);
uint32_t ModeOneColour(int attribute);

struct Picture {
    int width = 0;   // 320, or 640 for the 80-column text screen
    int height = 0;  // 200
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
};

// 320 x 200 in the graphics modes and for 40-column text, 640 x 200 for 80 columns.
Picture RenderPicture(const Screen& screen);
int PictureWidth(const Screen& screen);

// Paints area of picture (already PictureWidth(screen) wide) afresh from screen, and returns the
// part whose colours changed: empty when the player would see no difference.
ScreenArea RenderChanges(const Screen& screen, const ScreenArea& area, Picture& picture);

// 25 lines of UTF-8, each as wide as the grid. Text mode: each cell's character (codes 0 and 255 as
// a blank). Graphics modes: each 8 x 8 cell matched exactly against the glyphs of codes 1, 2 and
// 32..126 in the mode's text colour on attribute 0; any other cell as U+FFFD.
std::vector<std::string> ScreenText(const Screen& screen);

// What the program leaves in the terminal when it ends: the rows of ScreenText with trailing
// blanks cut, trailing blank rows dropped, each row ended by a line feed.
std::string FinalScreenText(const Screen& screen);
