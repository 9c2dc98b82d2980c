// The saved-game slots as real files in one directory of the machine (POSIX), for every host that
// runs on one: saves that no second writer, planted link or killed program can mix up.
#pragma once

#include <memory>
#include <string>

#include "console/files.h"

std::unique_ptr<HostFiles> MakeDirectoryFiles(const std::string& directory);
