// The messages of the console's run-time errors, as the report of an untrapped failure shows them.
#include "console/errors.h"

#include <array>
#include <utility>

namespace {

// The count 13 must match the rows: a larger one would compile and leave a pair of 0 and a null
// text at the end.
constexpr std::array<std::pair<int, const char*>, 13> kMessages{{
    {kIllegalFunctionCall, "Illegal function call"},
    {kOverflow, "Overflow"},
    {kTypeMismatch, "Type mismatch"},
    {kOutOfMemory, "Out of memory"},
    {kBadFileNumber, "Bad file number"},
    {kFileNotFound, "File not found"},
    {kBadFileMode, "Bad file mode"},
    {kFileAlreadyOpen, "File already open"},
    {kDeviceIoError, "Device I/O error"},
    {kDiskFull, "Disk full"},
    {kInputPastEnd, "Input past end"},
    {kPermissionDenied, "Permission denied"},
    {kPathFileAccessError, "Path/File access error"},
}};

}  // namespace

// Searches the table row by row, so row order is free; 53 stops at the sixth row. The result is
// never null, which Raise needs to build its string.
const char* ErrorMessage(int error) {
    for (const auto& [number, message] : kMessages) {
        if (number == error) return message;
    }
    return "Unprintable error";
}
