// A program that links the portable host library and nothing else (its own links bring the
// console): the browser's build and any new port start so. It draws the pointer over a black
// screen and checks that the arrow is there, white below its tip.
#include <cstdio>

#include "console/console.h"
#include "console/screen_picture.h"
#include "host/pointer_overlay.h"

int main() {
    Screen screen;
    screen.mode = kSixteenColourMode;
    screen.textWidth = 40;
    Picture picture = RenderPicture(screen);
    DrawPointer(picture, screen, 200, 100);
    int white = 0;
    for (int y = 100; y < 116; ++y) {
        for (int x = 100; x < 116; ++x) white += picture.rgb[static_cast<size_t>(y * picture.width + x)] == 0xFFFFFF;
    }
    if (white == 0) {
        std::fprintf(stderr, "no arrow drawn below (100, 100)\n");
        return 1;
    }
    return 0;
}
