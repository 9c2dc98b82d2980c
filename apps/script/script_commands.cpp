// A script's lines read as the runner's commands: words split at white space of any kind (a CRLF
// file, a stray CR, a form feed), each command's arguments checked before anything runs.
#include "apps/script/script_commands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>

#include "apps/script/key_names.h"

namespace {

// Blank, tab, line feed, vertical tab, form feed and CR, whatever the locale says.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// There is no quoting: a FILE name cannot hold white space, and the space bar has to be written as
// Space. "key a  Up" and a CR at its end give "key", "a", "Up".
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
        while (at < text.size() && IsSpace(text[at])) ++at;
        const size_t start = at;
        while (at < text.size() && !IsSpace(text[at])) ++at;
        // White space at the end of the text leaves start at text.size(), and no empty word may
        // come of that.
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

// A word of the script as a message shows it: a byte that is no printable character (a NUL, a
// byte of a binary file) as \xNN, so that the message stays one readable line.
std::string Shown(const std::string& word) {
    std::string shown;
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            shown.push_back(c);
        } else {
            // Room for exactly the backslash, the x, two hex digits and the ending NUL. Two digits
            // are enough because byte is unsigned; a negative char would be widened to an int and
            // print as eight.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    return shown;
}

// Decimal only, with low and high both allowed; value is written only on success. An empty text
// needs its own test, because strtol would give 0 and stop at the end, as for a good number:
// "x720" as a window size has such an empty width. A number too large for a long comes back as the
// largest long, which the range test then refuses.
bool WholeNumber(const std::string& text, int low, int high, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Needs at least one word, which Next ensures by skipping blank lines. The command is built whole
// or ScriptError is thrown, so a line with a mistake at its end has no effect at all: "key a Foo"
// does not press a.
ScriptCommand ParseCommand(int64_t line, const std::vector<std::string>& words) {
    const std::string& verb = words.front();
    const size_t args = words.size() - 1;
    ScriptCommand cmd;
    cmd.line = line;
    // Only builds the error; the throw is written at each place of use, where the reader sees that
    // the branch ends.
    auto fail = [line](const std::string& message) { return ScriptError{line, message}; };
    auto noArguments = [&](const char* name) {
        if (args != 0) throw fail(std::string(name) + ": takes no argument");
    };
    auto fileArgument = [&](const char* name) {
        if (args != 1) throw fail(std::string(name) + ": expected one FILE (or - for standard output)");
        cmd.file = words[1];
    };

    if (verb == "key") {
        cmd.verb = Verb::Key;
        if (args == 0) throw fail("key: expected one or more keys, e.g. key Enter or key a Up Esc");
        for (size_t i = 1; i < words.size(); ++i) {
            KeyStroke stroke;
            if (!KeyByName(words[i], stroke))
                throw fail("key: unknown key '" + Shown(words[i]) +
                           "' (expected a printable character or a name such as Esc, Enter, Space, Up, F1, "
                           "Shift+Tab, Ctrl+Left, Alt+x)");
            cmd.keys.push_back(stroke);
        }
    } else if (verb == "mouse") {
        cmd.verb = Verb::Mouse;
        // x may already be set when Y turns out bad, which does no harm: cmd is dropped by the
        // throw.
        if (args != 2 || !WholeNumber(words[1], 0, kDriverMaxX, cmd.x) ||
            !WholeNumber(words[2], 0, kDriverMaxY, cmd.y))
            throw fail("mouse: expected X Y, driver units, X 0..639 and Y 0..199");
    } else if (verb == "press" || verb == "release") {
        cmd.verb = verb == "press" ? Verb::Press : Verb::Release;
        if (args != 1 || (words[1] != "left" && words[1] != "right"))
            throw fail(verb + ": expected left or right");
        cmd.leftButton = words[1] == "left";
    } else if (verb == "run") {
        cmd.verb = Verb::Run;
        char* end = nullptr;
        // With the wrong number of arguments end stays null, so the next test must look at args
        // before it reads *end.
        const double seconds = args == 1 ? std::strtod(words[1].c_str(), &end) : -1;
        // Written as !(seconds >= 0) to refuse "nan" too, which strtod accepts and which fails
        // every comparison; "inf" is stopped by the upper limit.
        if (args != 1 || *end != '\0' || !(seconds >= 0) || seconds > kLongestRunSeconds)
            throw fail("run: expected SECONDS of emulated time, 0 or more, decimals allowed (run 2.5)");
        // 2.5 becomes 2500000 microseconds; the longest run, 1e6 seconds, gives 1e12, well within
        // 64 bits.
        cmd.durationUs = std::llround(seconds * 1e6);
    } else if (verb == "idle") {
        cmd.verb = Verb::Idle;
        noArguments("idle");
    } else if (verb == "shot") {
        cmd.verb = Verb::Shot;
        const std::string size = args == 2 ? words[2] : "";
        // For "960x720" by is 3, which leaves "960" and "720"; a second x stays in the height and
        // is refused there. Without a size windowW stays 0, and the runner keeps the picture as it
        // is.
        const size_t by = size.find('x');
        if (args < 1 || args > 2 ||
            (args == 2 && (by == std::string::npos ||
                           !WholeNumber(size.substr(0, by), kSmallestWindow, kLargestWindow, cmd.windowW) ||
                           !WholeNumber(size.substr(by + 1), kSmallestWindow, kLargestWindow, cmd.windowH))))
            throw fail("shot: expected a FILE, and the size of a window to show it in if wanted (shot a.png 960x720)");
        cmd.file = words[1];
        if (cmd.file == "-") throw fail("shot: a PNG needs a FILE name, not -");
    } else if (verb == "screen") {
        cmd.verb = Verb::Screen;
        fileArgument("screen");
    } else if (verb == "state") {
        cmd.verb = Verb::State;
        fileArgument("state");
    } else {
        throw fail("unknown command '" + Shown(verb) +
                   "' (expected key, mouse, press, release, run, idle, shot, screen or state)");
    }
    return cmd;
}

}  // namespace

// Takes bytes straight from the stream's buffer, without the line feed. A last line that lacks one
// still counts, while a line feed at the very end starts no further line.
bool ScriptReader::NextLine(std::string& text) {
    text.clear();
    std::streambuf& in = *script_.rdbuf();
    for (;;) {
        // Kept as an int so that a byte 0xff in the script is not taken for the end of the file.
        const int ch = in.sbumpc();
        if (ch == std::char_traits<char>::eof()) return !text.empty();
        if (ch == '\n') return true;
        // Tested before the character is added, so a line of exactly 65536 characters passes. Next
        // has not counted this line yet, hence line_ + 1.
        if (text.size() == kLongestScriptLine)
            throw ScriptError{line_ + 1, "line longer than " + std::to_string(kLongestScriptLine) + " characters"};
        text.push_back(static_cast<char>(ch));
    }
}

bool ScriptReader::Next(ScriptCommand& command) {
    for (std::string text; NextLine(text);) {
        // Counted before blank lines and comments are skipped, so the number in a message is the
        // one an editor shows.
        ++line_;
        size_t first = 0;
        while (first < text.size() && IsSpace(text[first])) ++first;
        // Only a # that comes first makes a comment; later in the line it is part of a word.
        if (first == text.size() || text[first] == '#') continue;
        // When ParseCommand throws, the caller's command keeps its former value, but line_ has
        // already moved on to the bad line.
        command = ParseCommand(line_, Words(text));
        return true;
    }
    return false;
}
