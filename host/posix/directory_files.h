// The saved-game slots as real files in one directory of the machine (POSIX), for every host that
// runs on one: saves that no second writer, planted link or killed program can mix up.
#pragma once

#include <memory>
#include <string>

#include "console/files.h"

// The saves into one folder take turns on this file of the folder's, made by the first save and
// kept (removing it would let two saves hold two locks at once); the player's alone (0600).
inline constexpr const char* kSavingLockName = ".quadrimosaic.lock";
// A save's new file is named "<slot>" kNewVersionMark "XXXXXX" until it takes the slot's place:
// a name no person would give a file, so that only the game's own leftovers are ever removed.
inline constexpr const char* kNewVersionMark = ".quadrimosaic-saving-";

// The folder is named by directory (relative to the current one); a folder deleted and made again
// under that name (as a sync tool does) is the one the next save and load use.
std::unique_ptr<HostFiles> MakeDirectoryFiles(const std::string& directory);
