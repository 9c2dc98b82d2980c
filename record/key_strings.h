// The one-character keys the game's screens answer to by code rather than by letter.
#pragma once

inline constexpr const char* kEscKey = "\x1b";    // code 27
inline constexpr const char* kEnterKey = "\r";    // code 13
