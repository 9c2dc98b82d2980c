// The script runner's reader against any bytes at all: each input is read as a script, line by
// line, as the runner reads it. Every line of white space or starting with # must be skipped,
// every other line either become a command whose values are all in range or stop the script
// with a one-line message naming that line; anything else aborts, for libFuzzer to keep the input.
// The commands are not played: a script may name any file, and the fuzzer writes none.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "apps/script/script_commands.h"

namespace {

[[noreturn]] void Violation(const char* what) {
    std::fprintf(stderr, "script_fuzzer: %s\n", what);
    std::abort();
}

void Expect(bool holds, const char* what) {
    if (!holds) Violation(what);
}

// The script's lines as a person reads them, found apart from the reader: split at each line
// feed, a last line without one counting too.
std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(bytes.substr(start, end - start));
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

bool SkippedLine(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\n\v\f\r");
    return first == std::string::npos || line[first] == '#';
}

void ExpectInRange(const ScriptCommand& cmd) {
    auto within = [](int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; };
    switch (cmd.verb) {
        case Verb::Key:
            Expect(!cmd.keys.empty(), "a key command without keys");
            break;
        case Verb::Mouse:
            Expect(within(cmd.x, 0, kDriverMaxX) && within(cmd.y, 0, kDriverMaxY),
                   "a mouse position off the driver's range");
            break;
        case Verb::Press:
        case Verb::Release:
        case Verb::Idle:
            break;
        case Verb::Run:
            Expect(within(cmd.durationUs, 0, static_cast<int64_t>(kLongestRunSeconds * 1e6)), "a run out of range");
            break;
        case Verb::Shot:
            Expect(!cmd.file.empty() && cmd.file != "-", "a shot without a file");
            Expect((cmd.windowW == 0 && cmd.windowH == 0) ||
                       (within(cmd.windowW, kSmallestWindow, kLargestWindow) &&
                        within(cmd.windowH, kSmallestWindow, kLargestWindow)),
                   "a shot's window out of range");
            break;
        case Verb::Screen:
        case Verb::State:
            Expect(!cmd.file.empty(), "an output without a file");
            break;
        default:
            Violation("a command of no known verb");
    }
}

void ReadOneScript(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = LinesOf(bytes);
    std::istringstream script(bytes);
    ScriptReader reader(script);
    size_t next = 0;  // the first line not yet accounted for
    try {
        for (ScriptCommand cmd; reader.Next(cmd);) {
            while (next < lines.size() && SkippedLine(lines[next])) ++next;
            Expect(next < lines.size(), "a command beyond the script's lines");
            Expect(cmd.line == static_cast<int64_t>(next) + 1, "a command numbered as another line");
            ExpectInRange(cmd);
            ++next;
        }
        while (next < lines.size() && SkippedLine(lines[next])) ++next;
        Expect(next == lines.size(), "the script ended before a line that is neither blank nor a comment");
    } catch (const ScriptError& error) {
        // A line too long to read stops the script whatever it holds.
        auto tooLong = [&] { return lines[next].size() > kLongestScriptLine; };
        while (next < lines.size() && !tooLong() && SkippedLine(lines[next])) ++next;
        Expect(next < lines.size(), "an error beyond the script's lines");
        Expect(error.line == static_cast<int64_t>(next) + 1, "an error numbered as another line");
        Expect(!error.message.empty(), "an error without a message");
        for (const char c : error.message)
            Expect(c >= 0x20 && c < 0x7f, "an error message that is not one line of printable characters");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadOneScript(data, size);
    return 0;
}
