// A script's lines read as the runner's commands, one line at a time, so that a script of any
// length, or a pipe still being written, is read as it is played. The runner and its fuzzer share it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "console/console.h"

// No command needs a line anywhere near this long; a script that never ends a line (/dev/zero)
// stops here instead of filling the memory.
inline constexpr size_t kLongestScriptLine = 64 * 1024;
inline constexpr int kDriverMaxX = 639, kDriverMaxY = 199;
inline constexpr int kSmallestWindow = 1, kLargestWindow = 8192;
inline constexpr double kLongestRunSeconds = 1e6;

// A bad line, or one the runner could not carry out: shown as SCRIPT:LINE: message.
struct ScriptError {
    int64_t line;
    std::string message;
};

enum class Verb { Key, Mouse, Press, Release, Run, Idle, Shot, Screen, State };

struct ScriptCommand {
    int64_t line = 0;
    Verb verb = Verb::Idle;
    std::vector<KeyStroke> keys;
    int x = 0, y = 0;
    bool leftButton = true;
    int64_t durationUs = 0;
    std::string file;
    int windowW = 0, windowH = 0;  // shot: the picture as a window of this size shows it
};

class ScriptReader {
public:
    explicit ScriptReader(std::istream& script) : script_(script) {}

    // The next command, past blank lines (white space of any kind) and comments; false at the
    // end of the script. A bad line, or one longer than kLongestScriptLine, throws ScriptError.
    bool Next(ScriptCommand& command);
    // The line last read, counted from 1.
    int64_t Line() const { return line_; }

private:
    bool NextLine(std::string& text);

    std::istream& script_;
    int64_t line_ = 0;  // a script piped in may run on for billions of lines
};
