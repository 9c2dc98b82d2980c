// x_cursor: says whether the X server's own pointer is seen where the pointer is now, "shown" or
// "hidden", from the cursor image the server draws (XFixes). The window tests ask it whether the
// game hid the desktop's pointer, from outside the game as the player sees it.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_cursor: cannot open the display\n");
        return 1;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) {
        std::fprintf(stderr, "x_cursor: the server gives no cursor image\n");
        return 1;
    }
    // Pixels are ARGB, one to an unsigned long; an invisible cursor has none with any alpha.
    bool seen = false;
    for (int i = 0; i < image->width * image->height; ++i) seen = seen || (image->pixels[i] >> 24) != 0;
    std::puts(seen ? "shown" : "hidden");
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
