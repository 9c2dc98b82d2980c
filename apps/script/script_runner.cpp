// The script runner's engine: reads a script of input commands and runs the game with it on the
// headless host, writing what a person would see. Used by quadrimosaic-script and by the tests.
//
// The game runs in RunProgram on this thread, as it would on a PC. The script's commands run from
// inside the host's scheduled callbacks: each batch of commands runs up to the next `run` or `idle`,
// which schedules the rest for its moment. A script error or the script's end unwinds the game
// with an exception that only RunScript catches.
#include "apps/script/script_runner.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "apps/script/key_names.h"
#include "console/screen_picture.h"
#include "host/picture_scaler.h"
#include "record/game.h"
#include "game/program.h"
#include "host/headless/headless_host.h"

namespace {

constexpr int64_t kIdleLimitUs = 600'000'000;  // an idle that takes longer is a stuck script
// No command needs a line anywhere near this long; a script that never ends a line (/dev/zero)
// stops here instead of filling the memory.
constexpr size_t kLongestLine = 64 * 1024;
constexpr int kDriverMaxX = 639, kDriverMaxY = 199;
constexpr int kSmallestWindow = 1, kLargestWindow = 8192;

struct ScriptError {
    int line;
    std::string message;
};
struct ScriptEnded {};

enum class Verb { Key, Mouse, Press, Release, Run, Idle, Shot, Screen, State };

struct Command {
    int line = 0;
    Verb verb = Verb::Idle;
    std::vector<KeyStroke> keys;
    int x = 0, y = 0;
    bool leftButton = true;
    int64_t durationUs = 0;
    std::string file;
    int windowW = 0, windowH = 0;  // shot: the picture as a window of this size shows it
};

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool WholeNumber(const std::string& text, int low, int high, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

Command ParseCommand(int line, const std::string& text) {
    const std::vector<std::string> words = Words(text);
    const std::string& verb = words.front();
    const size_t args = words.size() - 1;
    Command cmd;
    cmd.line = line;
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
                throw fail("key: unknown key '" + words[i] +
                           "' (expected a printable character or a name such as Esc, Enter, Space, Up, F1, "
                           "Shift+Tab, Ctrl+Left, Alt+x)");
            cmd.keys.push_back(stroke);
        }
    } else if (verb == "mouse") {
        cmd.verb = Verb::Mouse;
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
        const double seconds = args == 1 ? std::strtod(words[1].c_str(), &end) : -1;
        if (args != 1 || *end != '\0' || !(seconds >= 0) || seconds > 1e6)
            throw fail("run: expected SECONDS of emulated time, 0 or more, decimals allowed (run 2.5)");
        cmd.durationUs = std::llround(seconds * 1e6);
    } else if (verb == "idle") {
        cmd.verb = Verb::Idle;
        noArguments("idle");
    } else if (verb == "shot") {
        cmd.verb = Verb::Shot;
        const std::string size = args == 2 ? words[2] : "";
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
        throw fail("unknown command '" + verb +
                   "' (expected key, mouse, press, release, run, idle, shot, screen or state)");
    }
    return cmd;
}

// The next line of the script without its line feed; false at the end of the script.
bool NextLine(std::istream& script, int line, std::string& text) {
    text.clear();
    std::streambuf& in = *script.rdbuf();
    for (;;) {
        const int ch = in.sbumpc();
        if (ch == std::char_traits<char>::eof()) return !text.empty();
        if (ch == '\n') return true;
        if (text.size() == kLongestLine)
            throw ScriptError{line, "line longer than " + std::to_string(kLongestLine) + " characters"};
        text.push_back(static_cast<char>(ch));
    }
}

std::vector<Command> ParseScript(std::istream& script) {
    std::vector<Command> commands;
    int line = 0;
    for (std::string text; NextLine(script, line + 1, text);) {
        ++line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#') continue;
        commands.push_back(ParseCommand(line, text));
    }
    return commands;
}

void WriteState(std::ostream& out, const Game& game) {
    const GameState& s = game.state;
    const std::pair<const char*, int16_t> fields[] = {
        {"screenMode", s.screenMode},     {"colorScheme", s.colorScheme},
        {"boardSize", s.boardSize},       {"mixLevel", s.mixLevel},
        {"egaAvailable", s.egaAvailable}, {"mouseButtons", s.mouseButtons},
        {"fillAttribute", s.fillAttribute}, {"blankCol", s.blankCol},
        {"blankRow", s.blankRow},         {"moves", s.moves},
        {"misplaced", s.misplaced},       {"setupPending", s.setupPending},
        {"animate", s.animate},           {"mouseOn", s.mouseOn},
        {"loadRequested", s.loadRequested},
    };
    for (const auto& [name, value] : fields) out << name << ' ' << value << '\n';
    out << "loadSlot" << (s.loadSlot.empty() ? "" : " " + s.loadSlot) << '\n';
    out << "fileError " << s.fileError << '\n';
    const std::pair<const char*, int16_t> working[] = {
        {"prevBlankCol", s.prevBlankCol},     {"prevBlankRow", s.prevBlankRow},
        {"slideStep", s.slideStep},           {"tileColorRange", s.tileColorRange},
        {"paletteCycle", s.paletteCycle},     {"mouseLeft", s.mouseLeft},
        {"mouseRight", s.mouseRight},
    };
    for (const auto& [name, value] : working) out << name << ' ' << value << '\n';
    out << "mode " << game.console.GetScreen().mode << '\n';
    out << "time " << std::fixed << std::setprecision(3) << game.console.NowUs() / 1e6 << '\n';
    for (int row = 1; row <= kLargestBoard; ++row) {
        out << "board " << row;
        for (int column = 1; column <= kLargestBoard; ++column) out << ' ' << game.Board[column][row];
        out << '\n';
    }
}

class Runner {
public:
    Runner(std::vector<Command> commands, HeadlessHost& host, Game& game, std::ostream& out)
        : commands_(std::move(commands)), host_(host), game_(game), out_(out) {}

    // Runs commands from the current one until one of them has to wait for its moment.
    void Continue() {
        Console& c = game_.console;
        while (next_ < commands_.size()) {
            const Command& cmd = commands_[next_++];
            switch (cmd.verb) {
                case Verb::Key:
                    for (const KeyStroke& stroke : cmd.keys) c.KeyPress(stroke);
                    break;
                case Verb::Mouse:
                    c.SetMousePosition(cmd.x, cmd.y);
                    break;
                case Verb::Press:
                case Verb::Release:
                    c.SetMouseButton(cmd.leftButton, cmd.verb == Verb::Press);
                    break;
                case Verb::Run:
                    host_.At(c.NowUs() + cmd.durationUs, [this](Console&) { Continue(); });
                    return;
                case Verb::Idle:
                    WaitForIdle(cmd.line, false);
                    return;
                case Verb::Shot: {
                    std::string error;
                    Picture picture = RenderPicture(c.GetScreen());
                    if (cmd.windowW > 0) picture = PictureInWindow(picture, cmd.windowW, cmd.windowH);
                    if (!WritePng(cmd.file, picture, error))
                        throw ScriptError{cmd.line, "shot: cannot write " + cmd.file + ": " + error};
                    break;
                }
                case Verb::Screen:
                    Write(cmd, [this](std::ostream& o) {
                        for (const std::string& row : ScreenText(game_.console.GetScreen())) o << row << '\n';
                    });
                    break;
                case Verb::State:
                    Write(cmd, [this](std::ostream& o) { WriteState(o, game_); });
                    break;
            }
        }
        // The last commands' input deserves its moment: the game runs on until it waits for a key
        // again (or ends), and only then has the script run out.
        WaitForIdle(0, true);
    }

private:
    void WaitForIdle(int line, bool atEnd) {
        const uint64_t token = ++idleToken_;
        host_.OnIdle([this, token, atEnd](Console&) {
            idleReached_ = token;
            if (atEnd) throw ScriptEnded{};
            Continue();
        });
        host_.At(game_.console.NowUs() + kIdleLimitUs, [this, token, line, atEnd](Console&) {
            if (idleReached_ == token) return;
            if (atEnd) throw ScriptEnded{};
            throw ScriptError{line, "idle: the game did not come to wait for a key within 600 emulated seconds"};
        });
    }

    template <typename Writer>
    void Write(const Command& cmd, Writer writer) {
        if (cmd.file == "-") {
            writer(out_);
            out_.flush();
            return;
        }
        std::ofstream file(cmd.file, std::ios::binary);
        if (file) writer(file);
        file.close();
        if (!file) throw ScriptError{cmd.line, "cannot write " + cmd.file};
    }

    std::vector<Command> commands_;
    size_t next_ = 0;
    HeadlessHost& host_;
    Game& game_;
    std::ostream& out_;
    uint64_t idleToken_ = 0;
    uint64_t idleReached_ = 0;
};

}  // namespace

int RunScript(const std::string& scriptName, std::istream& script, const ScriptOptions& options,
              std::ostream& out, std::ostream& err) {
    auto report = [&](const ScriptError& e) {
        err << scriptName << ':' << e.line << ": " << e.message << '\n';
        return kScriptError;
    };

    std::vector<Command> commands;
    try {
        commands = ParseScript(script);
    } catch (const ScriptError& e) {
        return report(e);
    }

    HeadlessHost::Options hostOptions;
    hostOptions.startHundredths = options.startHundredths;
    hostOptions.directory = options.directory;
    HeadlessHost host(hostOptions);
    Console console(host, Console::Settings{options.adapter, options.mouseButtons});
    Game game(console);
    Runner runner(std::move(commands), host, game, out);
    host.At(0, [&runner](Console&) { runner.Continue(); });

    try {
        RunProgram(game);
    } catch (const ProgramEnded& ended) {
        out << FinalScreenText(console.GetScreen());
        out.flush();
        return ended.status;
    } catch (const ScriptEnded&) {
        return kScriptRanOut;
    } catch (const HostStarved&) {
        return kScriptRanOut;
    } catch (const ScriptError& e) {
        return report(e);
    }
}
