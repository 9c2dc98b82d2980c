// quadrimosaic-script: plays the game on the headless host from a script of keys, mouse moves and
// pauses, and writes what a person would see: screenshots, the screen as text, the game's state.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "apps/script/script_runner.h"
#include "host/time_of_day.h"

namespace {

// The numbers here are written by hand and must follow the code that enforces them: the pointer's
// 639 and 199 are kDriverMaxX and kDriverMaxY, the 600 seconds of idle are kIdleLimitUs in the
// runner, and the defaults are those of ScriptOptions.
constexpr const char* kUsage = R"(Usage: quadrimosaic-script [options] SCRIPT
Plays Quadrimosaic on an emulated PC without a window, reading input from SCRIPT (- for standard
input), and writes what a person would see.

Options:
  --time HH:MM:SS[.hh]    time of day when the program starts (default 12:00:00.00); the shuffle
                          of every game is seeded from the clock, so this fixes the game
  --adapter ega|cga|none  ega: both graphics modes; cga: 4 colours only; none: text only (default ega)
  --mouse N               buttons the mouse driver reports; 0 means no mouse (default 2)
  --dir DIR               the game's current directory, where saved games live (default .)
  --help                  this text
  --version               the version

Script lines, one command each, run as they are read; blank lines and lines starting with # are
skipped:
  key K [K ...]           press each key in turn: a character (a, A, 3, %) or a name: Esc Enter
                          Space Tab Backspace Up Down Left Right Home End PgUp PgDn Ins Del F1..F12,
                          with Shift+, Ctrl+ or Alt+ before it if wanted; Shift, Ctrl, Alt alone
  mouse X Y               move the pointer (driver units: X 0..639, Y 0..199)
  press left|right        press a mouse button;  release left|right  lets it go
  run SECONDS             let that much emulated time pass (decimals allowed)
  idle                    run until the game waits for a key (at most 600 emulated seconds)
  shot FILE [WxH]         the screen as a PNG, 320 x 200 (640 x 200 for 80 columns); with a size,
                          as a window of that size shows it (at 4:3, with black bars)
  screen FILE             the screen as text (FILE - for standard output)
  state FILE              the game's state, one "name value" per line (FILE - for standard output)

When the script has run out, the game runs on until it waits for a key again.
Exit status: the game's own when it ends (its final text screen is written to standard output),
3 when the script runs out first, 2 for a bad line (the lines before it have run), a bad option or
a failed write on standard output (SCRIPT:LINE: message on stderr).
)";

// Returns the status instead of ending the program, so main can report and leave in one statement.
// It is used before any line of the script is read, so its message has no SCRIPT:LINE: in front.
int Usage(const std::string& problem) {
    std::cerr << "quadrimosaic-script: " << problem << "\n(quadrimosaic-script --help shows the usage)\n";
    return kScriptError;
}

}  // namespace

int main(int argc, char** argv) {
    ScriptOptions options;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // that word again as an option or as SCRIPT. False when the option is the last word. A
        // word that starts with a dash is taken too: after --dir, "--mouse" is a directory's name.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        // Acts as soon as it is met: a bad option before it is still refused, while the words
        // after it are not looked at.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << "quadrimosaic-script " << QM_VERSION << "\n";
            return 0;
        } else if (arg == "--time") {
            if (!value(v) || !ParseTimeOfDay(v, options.startHundredths))
                return Usage("--time expects HH:MM:SS or HH:MM:SS.hh, e.g. --time 09:30:00.25");
        } else if (arg == "--adapter") {
            if (!value(v)) return Usage("--adapter expects ega, cga or none");
            if (v == "ega") options.adapter = Adapter::Ega;
            else if (v == "cga") options.adapter = Adapter::Cga;
            else if (v == "none") options.adapter = Adapter::None;
            else return Usage("--adapter expects ega, cga or none, not '" + v + "'");
        } else if (arg == "--mouse") {
            // These tests keep std::stoi from throwing: an empty value has no digits to read, and
            // two digits at most cannot overflow. So 0 to 99 pass, while "-1", "+2" and "100" are
            // refused.
            if (!value(v) || v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 2)
                return Usage("--mouse expects a number of buttons, 0 for no mouse");
            options.mouseButtons = std::stoi(v);
        } else if (arg == "--dir") {
            // The directory is only handed on in the options. SCRIPT is opened below, before the
            // runner gets them, so a relative SCRIPT is looked for where the program was started
            // and not in DIR.
            if (!value(v) || !std::filesystem::is_directory(v))
                return Usage("--dir expects an existing directory");
            options.directory = v;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            // A lone "-" is no option: it falls through to the next branch and becomes the
            // script's name for standard input.
            return Usage("unknown option " + arg);
        } else if (scriptPath.empty()) {
            scriptPath = arg;
        } else {
            return Usage("only one SCRIPT, please");
        }
    }
    // Asked only after the loop, since options may also follow SCRIPT. An empty word given as
    // SCRIPT ends here as well.
    if (scriptPath.empty()) return Usage("no SCRIPT given (use - for standard input)");
    // Standard output closed by its reader (| head) is a failed write the runner reports, not a
    // silent end.
    std::signal(SIGPIPE, SIG_IGN);
    // The script is read a character at a time; the C++ streams' own buffers make that quick.
    std::ios::sync_with_stdio(false);

    // The name "-" also heads the messages, so a mistake in the third line reads "-:3: ...".
    if (scriptPath == "-") return RunScript("-", std::cin, options, std::cout, std::cerr);
    // A directory opens as a stream that reads as empty; it is no script.
    std::ifstream script(scriptPath);
    // The stream is tested first, so the directory question is put only for a path that could be
    // opened.
    if (!script || std::filesystem::is_directory(scriptPath)) return Usage("cannot read " + scriptPath);
    // The runner reads lines while the game plays, so the stream has to stay open until RunScript
    // returns; as a local of main it does.
    return RunScript(scriptPath, script, options, std::cout, std::cerr);
}
