// The display the window is on went away (its X server or its compositor ended): the game cannot
// go on without its player's screen and ends at once, with status 1, unless the player had
// already ended it (the exit box held after Esc), whose status 0 stands.
#pragma once

namespace display_lost {

// From here on, an X connection that breaks ends the program with a line on standard error
// rather than Xlib's own exit.
void EndOnX();
// The player has ended the game: a display lost from here on ends it as the player did.
void PlayerEnded();
// The display is gone (a Wayland compositor that ended, found by the presenter): ends the program.
[[noreturn]] void End();

}  // namespace display_lost
