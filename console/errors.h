// The run-time error numbers of the console and their messages.
#pragma once

enum ConsoleError {
    kIllegalFunctionCall = 5,
    kOverflow = 6,
    kOutOfMemory = 7,
    kTypeMismatch = 13,
    kBadFileNumber = 52,
    kFileAlreadyOpen = 55,
    kBadFileMode = 54,
    kFileNotFound = 53,
    kDiskFull = 61,
    kInputPastEnd = 62,
    kPermissionDenied = 70,
    kPathFileAccessError = 75,
    kDeviceIoError = 57,
};

// "Illegal function call", "Out of memory", ...; "Unprintable error" for an unknown number.
const char* ErrorMessage(int error);
