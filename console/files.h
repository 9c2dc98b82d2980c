// The porting interface's file half: the platform's file services as the console's file layer uses
// them, byte streams on named files in the game's one directory. Every call answers with a status;
// the console turns a failure into a run-time error through its error trap.
#pragma once

#include <cstdint>
#include <string>

enum class FileStatus {
    Ok,
    NotFound,      // the file to open does not exist
    AccessDenied,  // not a regular file, a file or directory the player may not write, a writer's turn not had
    DiskFull,      // no room left for the bytes written
    DeviceError,   // any other failure of the platform
};

class HostFiles {
public:
    virtual ~HostFiles() = default;

    // Starts a new version of the file for writing. The old version (or no file) stays in place,
    // whatever becomes of the program, until Close puts the new one there in one step. Writers in
    // the directory, in this program or another, take turns from Create to Close or Discard; a name
    // whose file the player may not write, or a turn another writer holds too long, is refused.
    virtual FileStatus Create(const std::string& name, int& handle) = 0;
    // Opens an existing file for reading, without waiting for anything: only a regular file opens.
    virtual FileStatus Open(const std::string& name, int& handle) = 0;
    virtual FileStatus Write(int handle, const std::string& bytes) = 0;
    // Reads one byte; at the end of the file sets atEnd and leaves byte alone.
    virtual FileStatus Read(int handle, uint8_t& byte, bool& atEnd) = 0;
    // Lets the file go. A written one takes the place of its name's old version, keeping that
    // version's permissions, and is safely on disk when Close answers Ok; on a failure before it
    // took the place, the old one stays.
    virtual FileStatus Close(int handle) = 0;
    // Lets a written file go without it taking any place: the old version stays.
    virtual FileStatus Discard(int handle) = 0;
};
