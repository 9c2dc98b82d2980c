// File number 1, the only file the game ever opens: create or open it, write text lines, read
// numbers line by line, close, rename and remove; every failure goes to the error trap.
#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "console/internal/operation_costs.h"
#include "console/files.h"
#include "console/host.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// No number of 16 bits needs this many characters; the rest of a longer one is read past but not
// kept, so a damaged file with an endless line costs nothing but the reading.
constexpr size_t kMaxNumberChars = 40;

bool EndsNumber(uint8_t byte) { return byte == ' ' || byte == ',' || byte == '\r' || byte == '\n'; }

// The whole number at the start of text: an optional sign and the digits that follow; what comes
// after the digits is not part of it.
enum class NumberRead { Ok, NoNumber, TooBig };

NumberRead ParseNumber(const std::string& text, bool tooLong, int16_t& value) {
    constexpr long kLimit = 32768;  // the magnitude of the most negative 16-bit value
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t firstDigit = i;
    long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit + 1);
    }
    // A line that holds no number is not a saved value; taking it for 0 would let a damaged
    // file pass where 0 happens to be allowed.
    if (i == firstDigit) return NumberRead::NoNumber;
    // Digits cut off at the cap belong to the same number, and make it too big.
    if (tooLong && i == text.size() && magnitude != 0) return NumberRead::TooBig;
    if (magnitude > (negative ? kLimit : kLimit - 1)) return NumberRead::TooBig;
    value = static_cast<int16_t>(negative ? -magnitude : magnitude);
    return NumberRead::Ok;
}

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
    if (status != FileStatus::Ok) FileFailed(status, "WriteLine", kPermissionDenied);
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
    enum class Phase { Leading, Number, Rest } phase = Phase::Leading;
    std::string number;
    bool tooLong = false;
    bool afterCarriageReturn = false;
    for (;;) {
        uint8_t byte = 0;
        bool atEnd = false;
        const FileStatus status = files.Read(fileHandle_, byte, atEnd);
        if (status != FileStatus::Ok) {
            FileFailed(status, "ReadNumber", kPermissionDenied);
            return 0;
        }
        if (atEnd) {
            // The number's line must end with its carriage return and line feed, as every line the
            // game writes does; a file that stops short of them, or whose lines end in a line feed
            // alone, is not one of its files.
            Raise(kInputPastEnd, "ReadNumber");
            return 0;
        }
        if (byte == '\n' && afterCarriageReturn) break;
        afterCarriageReturn = byte == '\r';
        if (phase == Phase::Leading && byte == ' ') continue;
        if (phase == Phase::Leading) phase = Phase::Number;
        if (phase == Phase::Number) {
            if (EndsNumber(byte)) {
                phase = Phase::Rest;
            } else if (number.size() < kMaxNumberChars) {
                number.push_back(static_cast<char>(byte));
            } else {
                tooLong = true;
            }
        }
    }
    int16_t value = 0;
    switch (ParseNumber(number, tooLong, value)) {
        case NumberRead::Ok: return value;
        case NumberRead::NoNumber: Raise(kTypeMismatch, "ReadNumber"); return 0;
        case NumberRead::TooBig: Raise(kOverflow, "ReadNumber"); return 0;
    }
    return 0;
}

void Console::CloseFile() {
    if (!FileOpen()) return;
    Charge(cost::kFileOperationUs);
    const int handle = fileHandle_;
    fileHandle_ = -1;
    fileForWriting_ = false;
    const FileStatus status = host_.Files().Close(handle);
    if (status != FileStatus::Ok) FileFailed(status, "CloseFile", kPermissionDenied);
}

void Console::RenameFile(const std::string& from, const std::string& to) {
    Charge(cost::kFileOperationUs);
    const FileStatus status = host_.Files().Rename(from, to);
    if (status != FileStatus::Ok) FileFailed(status, "RenameFile", kPermissionDenied);
}

void Console::RemoveFile(const std::string& name) {
    Charge(cost::kFileOperationUs);
    const FileStatus status = host_.Files().Remove(name);
    if (status != FileStatus::Ok) FileFailed(status, "RemoveFile", kPermissionDenied);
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
