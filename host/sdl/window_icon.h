// The window's icon, the desktop icon's 64-pixel size built into the program, so the title bar
// and the task switcher show the little board however the game was started.
#pragma once

struct SDL_Window;

// Gives the window its icon; a window without one still plays.
void SetWindowIcon(SDL_Window* window);
