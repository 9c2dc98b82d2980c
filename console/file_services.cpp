// File number 1, the only file the game ever opens: create or open it, write text lines, read
// numbers line by line, close; every failure goes to the error trap.
#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "console/internal/operation_costs.h"
#include "console/files.h"
#include "console/host.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// A saved game is under a kilobyte. Reading stops here as if the file ended, so that a file that
// never ends (a device, a multi-gigabyte file with no line ends) costs a moment, not the game.
constexpr int64_t kMostBytesRead = 64 * 1024;

// The magnitude of the most negative 16-bit value; a longer run of digits stops counting here.
constexpr int32_t kMostMagnitude = 32768;


bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

void Console::CreateFile(const std::string& name) {
    Charge(cost::kFileOperationUs);
    if (FileOpen()) {
        Raise(kFileAlreadyOpen, "CreateFile");
        return;
    }
    int handle = -1;
    const FileStatus status = host_.Files().Create(name, handle);
    if (status != FileStatus::Ok) {
        FileFailed(status, "CreateFile", kPermissionDenied);
        return;
    }
    fileHandle_ = handle;
    fileForWriting_ = true;
    fileWriteFailed_ = false;
}

void Console::OpenFile(const std::string& name) {
    Charge(cost::kFileOperationUs);
    if (FileOpen()) {
        Raise(kFileAlreadyOpen, "OpenFile");
        return;
    }
    int handle = -1;
    const FileStatus status = host_.Files().Open(name, handle);
    if (status != FileStatus::Ok) {
        FileFailed(status, "OpenFile", kPathFileAccessError);
        return;
    }
    fileHandle_ = handle;
    fileForWriting_ = false;
    fileBytesRead_ = 0;
}

void Console::WriteLine(const std::string& text) {
    Charge(cost::kFileOperationUs);
    if (!FileOpen()) {
        Raise(kBadFileNumber, "WriteLine");
        return;
    }
    if (!fileForWriting_) {
        Raise(kBadFileMode, "WriteLine");
        return;
    }
    const FileStatus status = host_.Files().Write(fileHandle_, text + kLineEnd);
    if (status != FileStatus::Ok) {
        fileWriteFailed_ = true;
        FileFailed(status, "WriteLine", kPermissionDenied);
    }
}

int16_t Console::ReadNumber() {
    Charge(cost::kFileOperationUs);
    if (!FileOpen()) {
        Raise(kBadFileNumber, "ReadNumber");
        return 0;
    }
    if (fileForWriting_) {
        Raise(kBadFileMode, "ReadNumber");
        return 0;
    }
    HostFiles& files = host_.Files();
    // Blanks before the number, its sign, its digits, then the rest of the line up to its CR LF.
    // The digits are counted as they come, so leading zeros cost nothing and a long run of digits
    // is too big however it is padded.
    enum class Phase { Leading, Digits, Rest } phase = Phase::Leading;
    bool anyByte = false;
    bool negative = false;
    bool anyDigit = false;
    int32_t magnitude = 0;
    bool afterCarriageReturn = false;
    for (;;) {
        uint8_t byte = 0;
        bool atEnd = fileBytesRead_ >= kMostBytesRead;
        if (!atEnd) {
            const FileStatus status = files.Read(fileHandle_, byte, atEnd);
            if (status != FileStatus::Ok) {
                FileFailed(status, "ReadNumber", kPermissionDenied);
                return 0;
            }
        }
        if (atEnd) {
            // The end of the file also ends the last number and its line, as a file edited by
            // hand often loses its last line end; with nothing left to read there is no number.
            if (!anyByte) {
                Raise(kInputPastEnd, "ReadNumber");
                return 0;
            }
            break;
        }
        ++fileBytesRead_;
        anyByte = true;
        if (byte == '\n' && afterCarriageReturn) break;
        afterCarriageReturn = byte == '\r';
        switch (phase) {
            case Phase::Leading:
                if (byte == ' ') break;
                phase = Phase::Digits;
                if (byte == '+' || byte == '-') {
                    negative = byte == '-';
                    break;
                }
                [[fallthrough]];
            case Phase::Digits:
                if (IsDigit(byte)) {
                    anyDigit = true;
                    magnitude = std::min(magnitude * 10 + (byte - '0'), kMostMagnitude + 1);
                } else {
                    // A blank, a comma, the line end or any other character ends the number.
                    phase = Phase::Rest;
                }
                break;
            case Phase::Rest:
                break;
        }
    }
    // A line that holds no number is not a saved value; taking it for 0 would let a damaged file
    // pass where 0 happens to be allowed.
    if (!anyDigit) {
        Raise(kTypeMismatch, "ReadNumber");
        return 0;
    }
    if (magnitude > (negative ? kMostMagnitude : kMostMagnitude - 1)) {
        Raise(kOverflow, "ReadNumber");
        return 0;
    }
    return static_cast<int16_t>(negative ? -magnitude : magnitude);
}

void Console::CloseFile() {
    if (!FileOpen()) return;
    Charge(cost::kFileOperationUs);
    const int handle = fileHandle_;
    const bool keep = !fileWriteFailed_;
    fileHandle_ = -1;
    fileForWriting_ = false;
    fileWriteFailed_ = false;
    // A file a write failed on holds part of a game: it never takes the place of the one before.
    HostFiles& files = host_.Files();
    const FileStatus status = keep ? files.Close(handle) : files.Discard(handle);
    if (status != FileStatus::Ok) FileFailed(status, "CloseFile", kPermissionDenied);
}

void Console::FileFailed(FileStatus status, const char* where, int deniedError) {
    switch (status) {
        case FileStatus::Ok:
            return;
        case FileStatus::NotFound:
            Raise(kFileNotFound, where);
            return;
        case FileStatus::AccessDenied:
            Raise(deniedError, where);
            return;
        case FileStatus::DiskFull:
            Raise(kDiskFull, where);
            return;
        case FileStatus::DeviceError:
            Raise(kDeviceIoError, where);
            return;
    }
}
