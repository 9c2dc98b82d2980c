// The script runner's engine: reads a script of input commands and runs the game with it on the
// headless host, writing what a person would see. Used by quadrimosaic-script and by the tests.
#pragma once

#include <iosfwd>
#include <string>

#include "console/console.h"

struct ScriptOptions {
    int32_t startHundredths = 12 * 3600 * 100;  // the clock of the day when the program starts
    Adapter adapter = Adapter::Ega;
    int mouseButtons = 2;
    std::string directory = ".";  // the game's current directory
};

// The exit statuses of a run besides the game's own.
inline constexpr int kScriptError = 2;
inline constexpr int kScriptRanOut = 3;

// Runs the script (named scriptName in messages) against a fresh game, reading each line as the
// game comes to it, so that a script of any length takes no more memory than one line. Output of
// `screen -` and `state -`, and the final text screen when the game ends, go to out (standard
// output); a script error, or out refusing a write, goes to err as "SCRIPT:LINE: message".
// Returns the game's status when it ended, kScriptRanOut when the script ran out first (after
// letting the game take its last input), kScriptError on a bad line (the lines before it have run)
// or a failed write.
int RunScript(const std::string& scriptName, std::istream& script, const ScriptOptions& options,
              std::ostream& out, std::ostream& err);
