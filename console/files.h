// The porting interface's file half: the platform's file services as the console's file layer uses
// them, byte streams on named files in the game's one directory. Every call answers with a status;
// the console turns a failure into a run-time error through its error trap.
#pragma once

#include <cstdint>
#include <string>

enum class FileStatus {
    Ok,
    NotFound,      // the file to open does not exist
    AccessDenied,  // a directory, a read-only file, a directory that cannot be written
    DiskFull,      // no room left for the bytes written
    DeviceError,   // any other failure of the platform
};

class HostFiles {
public:
    virtual ~HostFiles() = default;

    // Creates the file for writing, emptying an existing one.
    virtual FileStatus Create(const std::string& name, int& handle) = 0;
    // Opens an existing file for reading.
    virtual FileStatus Open(const std::string& name, int& handle) = 0;
    virtual FileStatus Write(int handle, const std::string& bytes) = 0;
    // Reads one byte; at the end of the file sets atEnd and leaves byte alone.
    virtual FileStatus Read(int handle, uint8_t& byte, bool& atEnd) = 0;
    // Closes the file; for a written file this is when its bytes must be safely on disk.
    virtual FileStatus Close(int handle) = 0;
    // Replaces the file `to` by the file `from` in one step.
    virtual FileStatus Rename(const std::string& from, const std::string& to) = 0;
    virtual FileStatus Remove(const std::string& name) = 0;
};
