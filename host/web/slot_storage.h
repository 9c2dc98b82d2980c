// The saved-game slots in the browser's own storage for the page's site (IndexedDB), as the file
// services the console uses. A file the game writes takes its name's place once it is closed and
// committed, in one step, so a save that fails leaves the slot's old game where it was.
#pragma once

#include <memory>

#include "console/files.h"

// Opens the browser's storage and reads the saved games in it; the files work even when the
// browser refuses its storage, each save or load then failing as on a broken disk.
std::unique_ptr<HostFiles> OpenSlotStorage();
