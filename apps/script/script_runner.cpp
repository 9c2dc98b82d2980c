// The script runner's engine: reads a script of input commands and runs the game with it on the
// headless host, writing what a person would see. Used by quadrimosaic-script and by the tests.
//
// The game runs in RunProgram on this thread, as it would on a PC. The script's commands are read,
// a line at a time, and run from inside the host's scheduled callbacks: each batch runs up to the
// next `run` or `idle`, which schedules the rest for its moment. A script error or the script's
// end unwinds the game with an exception that only RunScript catches.
#include "apps/script/script_runner.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <istream>
#include <ostream>

#include "apps/script/script_commands.h"
#include "console/screen_picture.h"
#include "host/picture_scaler.h"
#include "record/game.h"
#include "game/program.h"
#include "host/headless/headless_host.h"

namespace {

constexpr int64_t kIdleLimitUs = 600'000'000;  // an idle that takes longer is a stuck script

struct ScriptEnded {};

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

// What standard output refused, for the message; errno is read before anything else can set it.
std::string OutputError() {
    return errno != 0 ? std::strerror(errno) : "write failed";
}

class Runner {
public:
    Runner(std::istream& script, HeadlessHost& host, Game& game, std::ostream& out)
        : reader_(script), host_(host), game_(game), out_(out) {}

    // Runs commands from the next line on until one of them has to wait for its moment.
    void Continue() {
        Console& c = game_.console;
        for (ScriptCommand cmd; reader_.Next(cmd);) {
            line_ = cmd.line;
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

    // The line of the command that ran last: the game's end happened there.
    int64_t Line() const { return line_; }

private:
    // One idle waits at a time, and its watchdog ends when it returns: the watchdog is one
    // scheduled action that, woken by an earlier idle's moment, sleeps on to the waiting one's.
    void WaitForIdle(int64_t line, bool atEnd) {
        waiting_ = Waiting{true, line, atEnd, game_.console.NowUs() + kIdleLimitUs};
        host_.OnIdle([this](Console&) {
            waiting_.active = false;
            if (waiting_.atEnd) throw ScriptEnded{};
            Continue();
        });
        if (!watchdogDue_) ScheduleWatchdog();
    }

    void ScheduleWatchdog() {
        watchdogDue_ = true;
        host_.At(waiting_.deadlineUs, [this](Console& c) {
            watchdogDue_ = false;
            if (!waiting_.active) return;
            if (c.NowUs() < waiting_.deadlineUs) return ScheduleWatchdog();
            if (waiting_.atEnd) throw ScriptEnded{};
            throw ScriptError{waiting_.line,
                              "idle: the game did not come to wait for a key within 600 emulated seconds"};
        });
    }

    template <typename Writer>
    void Write(const ScriptCommand& cmd, Writer writer) {
        if (cmd.file == "-") {
            errno = 0;
            writer(out_);
            out_.flush();
            if (!out_) throw ScriptError{cmd.line, "cannot write standard output: " + OutputError()};
            return;
        }
        std::ofstream file(cmd.file, std::ios::binary);
        if (file) writer(file);
        file.close();
        if (!file) throw ScriptError{cmd.line, "cannot write " + cmd.file};
    }

    struct Waiting {
        bool active = false;
        int64_t line = 0;
        bool atEnd = false;
        int64_t deadlineUs = 0;
    };

    ScriptReader reader_;
    int64_t line_ = 0;
    HeadlessHost& host_;
    Game& game_;
    std::ostream& out_;
    Waiting waiting_;
    bool watchdogDue_ = false;
};

}  // namespace

int RunScript(const std::string& scriptName, std::istream& script, const ScriptOptions& options,
              std::ostream& out, std::ostream& err) {
    auto report = [&](const ScriptError& e) {
        err << scriptName << ':' << e.line << ": " << e.message << '\n';
        return kScriptError;
    };

    HeadlessHost::Options hostOptions;
    hostOptions.startHundredths = options.startHundredths;
    hostOptions.directory = options.directory;
    HeadlessHost host(hostOptions);
    Console console(host, Console::Settings{options.adapter, options.mouseButtons});
    Game game(console);
    Runner runner(script, host, game, out);
    host.At(0, [&runner](Console&) { runner.Continue(); });

    try {
        RunProgram(game);
    } catch (const ProgramEnded& ended) {
        errno = 0;
        out << FinalScreenText(console.GetScreen());
        out.flush();
        if (!out) return report(ScriptError{runner.Line(), "cannot write standard output: " + OutputError()});
        return ended.status;
    } catch (const ScriptEnded&) {
        return kScriptRanOut;
    } catch (const HostStarved&) {
        return kScriptRanOut;
    } catch (const ScriptError& e) {
        return report(e);
    }
}
