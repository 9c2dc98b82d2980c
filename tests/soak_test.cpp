// The soak: random keys, mouse moves and button presses, at random moments, through every screen of
// the game, program after program with random adapters, mice and times of day. Between the moves of
// play the board must hold every tile once with the blank where the game thinks it is, and a
// celebration must follow a solved board. `make soak` runs it long (QM_SOAK_EVENTS events).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "apps/script/key_names.h"
#include "console/screen_picture.h"
#include "record/game.h"
#include "game/main_loop.h"
#include "game/start_up.h"
#include "host/headless/headless_host.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// The short run of every test pass; `make soak` asks for a million.
constexpr uint64_t kShortRunEvents = 15'000;

struct SoakRecord {
    uint64_t events = 0;
    uint64_t programs = 0;
    uint64_t exits = 0;             // ended by Esc with status 0
    uint64_t withoutGraphics = 0;   // ended at start-up: no graphics mode at all
    uint64_t playChecks = 0;        // passes of play after which the board was checked
    uint64_t newGames = 0;
    uint64_t loadedGames = 0;
    uint64_t celebrations = 0;
    uint64_t optionsEvents = 0;     // events that found the options screen
    uint64_t quitPromptSightings = 0;
    uint64_t saveSightings = 0;
    uint64_t errorSightings = 0;   // events that came while the error message stood
};

// What broke, and after how many events: the soak stops at once.
struct SoakFault {
    std::string what;
};
struct SoakDone {};

SoakRecord* gRecord = nullptr;

bool Solved(const Game& game) {
    const int n = game.state.boardSize;
    for (int column = 1; column <= n; ++column)
        for (int row = 1; row <= n; ++row)
            if (game.Board[column][row] != (row - 1) * n + column) return false;
    return true;
}

// Every tile of 1..N*N once, and the blank (tile N*N) where blankCol and blankRow say.
std::string BoardFault(const Game& game) {
    const GameState& s = game.state;
    const int n = s.boardSize;
    if (n < 2 || n > 9) return "board size " + std::to_string(n);
    std::vector<int> seen(static_cast<size_t>(n * n + 1), 0);
    for (int column = 1; column <= n; ++column) {
        for (int row = 1; row <= n; ++row) {
            const int tile = game.Board[column][row];
            if (tile < 1 || tile > n * n) return "tile " + std::to_string(tile) + " on the board";
            if (++seen[static_cast<size_t>(tile)] > 1) return "tile " + std::to_string(tile) + " twice";
        }
    }
    if (s.blankCol < 1 || s.blankCol > n || s.blankRow < 1 || s.blankRow > n ||
        game.Board[s.blankCol][s.blankRow] != n * n) {
        return "the blank is not at column " + std::to_string(s.blankCol) + ", row " + std::to_string(s.blankRow);
    }
    return "";
}

// The celebration's question, with the cursor just after it on row 24.
bool CelebrationAsks(const Console& c) {
    constexpr const char* kQuestion = "Esc. to exit or N for new game!";
    const int end = 1 + static_cast<int>(std::char_traits<char>::length(kQuestion));
    return c.GetScreen().mode != 0 && c.CursorRow() == 24 && c.CursorColumn() == end &&
           ScreenText(c.GetScreen())[23].rfind(kQuestion, 0) == 0;
}

std::vector<KeyStroke> Strokes(std::initializer_list<const char*> names) {
    std::vector<KeyStroke> strokes;
    for (const char* name : names) {
        KeyStroke stroke;
        if (!KeyByName(name, stroke)) throw SoakFault{std::string("no key named ") + name};
        strokes.push_back(stroke);
    }
    return strokes;
}

class Soaker {
public:
    Soaker(uint64_t seed, const fs::path& directory) : random_(seed), directory_(directory) {}

    SoakRecord Run(uint64_t events) {
        target_ = events;
        gRecord = &record_;
        try {
            while (record_.events < target_) RunOneProgram();
        } catch (const SoakDone&) {
        }
        gRecord = nullptr;
        return record_;
    }

private:
    // One program from start-up to its end, on an adapter, mouse and time of day of its own.
    void RunOneProgram() {
        const HeadlessHost::Options options{
            // Some programs start a moment before midnight, when the time of day runs over.
            .startHundredths = Chance(10) ? kHundredthsPerDay - 1 - Pick(200) : Pick(kHundredthsPerDay),
            .directory = directory_.string(),
        };
        Console::Settings settings;
        // Every so many programs the machine has no graphics at all, so that even a short run meets one.
        constexpr uint64_t kNoGraphicsEvery = 12;
        settings.adapter = (record_.programs + 1) % kNoGraphicsEvery == 0 ? Adapter::None
                           : Chance(70)                               ? Adapter::Ega
                                                                      : Adapter::Cga;
        settings.mouseButtons = Pick(4);

        HeadlessHost host(options);
        Console console(host, settings);
        Game game(console);
        game_ = &game;
        celebrationAsked_ = false;
        ++record_.programs;
        SpoilASlot();
        ScheduleNextEvent(host, console);

        try {
            StartUp(game);
            int16_t pendingBefore = 1;
            for (;;) {
                MainLoopPass(game);
                // Between the moves of play; a pass that ends with a new game pending (the quit
                // prompt's N, a finished celebration, a refused load) has no board to check yet.
                if (game.state.setupPending == 0) {
                    const std::string fault = BoardFault(game);
                    if (!fault.empty()) throw SoakFault{fault};
                    ++record_.playChecks;
                    if (pendingBefore == 1) ++(game.state.loadRequested ? record_.loadedGames : record_.newGames);
                }
                pendingBefore = game.state.setupPending;
            }
        } catch (const ProgramEnded& ended) {
            game_ = nullptr;
            if (settings.adapter == Adapter::None) {
                if (ended.status == 0) throw SoakFault{"a program without graphics ended with status 0"};
                ++record_.withoutGraphics;
            } else {
                if (ended.status != 0) throw SoakFault{"the program ended with status " + std::to_string(ended.status)};
                ++record_.exits;
            }
        }
    }

    void ScheduleNextEvent(HeadlessHost& host, Console& console) {
        // Mostly a quick hand, sometimes a pause that lets a wait or a celebration run out.
        const int kind = Pick(100);
        const double seconds = kind < 70 ? Uniform(0.0, 0.03) : kind < 95 ? Uniform(0.03, 0.5) : Uniform(0.5, 6.0);
        host.At(console.NowUs() + static_cast<int64_t>(seconds * 1e6), [this, &host](Console& c) {
            if (record_.events == target_) throw SoakDone{};
            ++record_.events;
            Look(c);
            Act(c);
            ScheduleNextEvent(host, c);
        });
    }

    // Which screen the event found; row 23 is read back only now and then, as that is dear. Only a
    // key ends the celebration's question, and every key comes from an event that looks first, so
    // every celebration is seen here while it asks, and its board checked. The question stays on
    // the screen after its answer until the next game clears it: that is the same celebration.
    void Look(const Console& c) {
        const Screen& screen = c.GetScreen();
        const bool asks = CelebrationAsks(c);
        if (asks && !celebrationAsked_) {
            if (!Solved(*game_)) throw SoakFault{"a celebration of a board that is not solved"};
            if (game_->state.setupPending != 0 || game_->state.animate != 1) throw SoakFault{"a celebration outside play"};
            ++record_.celebrations;
        }
        celebrationAsked_ = asks;
        if (screen.mode == 0 && screen.textWidth == 40) ++record_.optionsEvents;
        if (c.HandlerRunning()) ++record_.errorSightings;
        if (screen.mode == 0 || !Chance(3)) return;
        const std::string row23 = ScreenText(screen)[22];
        if (row23.rfind("Hit Esc. to exit", 0) == 0) ++record_.quitPromptSightings;
        if (row23.rfind("Saving game", 0) == 0 || row23.rfind("Game {", 0) == 0) ++record_.saveSightings;
    }

    // A random hand that still knows which screen it faces, or it would rarely leave the first game:
    // on the options screen it mostly changes the settings, and after Esc it answers the question.
    void Act(Console& c) {
        const Screen& screen = c.GetScreen();
        const bool onOptions = screen.mode == 0 && screen.textWidth == 40;
        const int kind = Pick(100);
        if (onOptions) {
            afterEsc_ = false;
            if (kind < 45) return Press(c, optionKeys_);
            if (kind < 55) return Press(c, slotKeys_);
            if (kind < 63) return c.KeyPress(enter_);
            if (kind < 64) return c.KeyPress(esc_);
        } else if (afterEsc_) {
            afterEsc_ = false;
            if (kind < 45) return Press(c, newGameKeys_);
            if (kind < 60) return c.KeyPress(esc_);
        } else {
            if (kind < 50) return Press(c, arrows_);
            if (kind < 60) return Press(c, playKeys_);
            if (kind < 64) return Press(c, slotKeys_);
            if (kind < 66) {
                afterEsc_ = true;
                return c.KeyPress(esc_);
            }
        }
        const int rest = Pick(100);
        if (rest < 30) return Press(c, others_);
        if (rest < 40) {
            return c.KeyPress(KeyStroke{true, static_cast<uint8_t>(1 + Pick(255)), static_cast<uint8_t>(Pick(128))});
        }
        if (rest < 75) return c.SetMousePosition(Pick(Console::kMouseWidth), Pick(Console::kMouseHeight));
        c.SetMouseButton(Chance(75), Chance(60));
    }

    void Press(Console& c, const std::vector<KeyStroke>& keys) {
        c.KeyPress(keys[static_cast<size_t>(Pick(static_cast<int>(keys.size())))]);
    }

    // Between programs the player sometimes loses a slot's file or spoils it, so that loads are
    // refused too. (Never a file with duplicated tiles: those load as written and would fail the
    // board check, rightly.)
    void SpoilASlot() {
        if (!Chance(30)) return;
        const fs::path slot = directory_ / (std::string("vemka$") + "ABC"[Pick(3)] + ".dat");
        const int how = Pick(3);
        if (how == 0) {
            fs::remove(slot);
        } else {
            std::ofstream(slot, std::ios::binary) << (how == 1 ? "" : " 10 \r\n 99999 \r\n");
        }
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

    std::mt19937_64 random_;
    fs::path directory_;
    uint64_t target_ = 0;
    SoakRecord record_;
    Game* game_ = nullptr;          // the program now running
    bool celebrationAsked_ = false; // when the last event looked
    bool afterEsc_ = false;
    const std::vector<KeyStroke> arrows_ = Strokes({"Up", "Down", "Left", "Right"});
    const KeyStroke esc_ = Strokes({"Esc"}).front();
    const KeyStroke enter_ = Strokes({"Enter"}).front();
    // The size and the level are pressed most, so that small, lightly mixed boards come up and get
    // solved by chance.
    const std::vector<KeyStroke> optionKeys_ = Strokes({"1", "2", "3", "3", "3", "4", "4", "4"});
    const std::vector<KeyStroke> slotKeys_ = Strokes({"A", "B", "C", "a", "b", "c"});
    const std::vector<KeyStroke> newGameKeys_ = Strokes({"N", "n"});
    const std::vector<KeyStroke> playKeys_ = Strokes({"O", "o", "M", "m", "Z", "z", "N", "Enter"});
    const std::vector<KeyStroke> others_ =
        Strokes({"Space", "Tab", "Backspace", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "F1", "F10", "F12",
                 "Alt+x", "Ctrl+Left", "Shift+F1", "Ctrl+a", "Shift", "Ctrl", "Alt", "x", "%", "0"});
};

uint64_t EventsWanted() {
    const char* asked = std::getenv("QM_SOAK_EVENTS");
    if (asked == nullptr || *asked == '\0') return kShortRunEvents;
    return std::strtoull(asked, nullptr, 10);
}

TEST(Soak, RandomPlayKeepsEveryTileOnceAndCelebratesOnlySolvedBoards) {
    const uint64_t events = EventsWanted();
    const uint64_t seed = 20240611;
    // Every save waits for the disk; in memory, where there is one, the soak waits for nothing.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const ScratchDirectory scratch(base);
    const fs::path& directory = scratch.Path();

    Soaker soaker(seed, directory);
    SoakRecord r;
    const auto start = std::chrono::steady_clock::now();
    try {
        r = soaker.Run(events);
    } catch (const SoakFault& fault) {
        FAIL() << fault.what << " (seed " << seed << ", after " << (gRecord ? gRecord->events : 0) << " events)";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::ostringstream summary;
    summary << r.events << " events in " << seconds << " s (" << static_cast<uint64_t>(r.events / seconds)
            << " a second): " << r.programs << " programs, " << r.exits << " left by Esc, " << r.withoutGraphics
            << " without graphics, " << r.newGames << " new and " << r.loadedGames << " loaded games, "
            << r.playChecks << " boards checked, " << r.celebrations << " celebrations; seen: " << r.optionsEvents
            << " options, " << r.quitPromptSightings << " quit prompts, " << r.saveSightings << " saves, "
            << r.errorSightings << " error messages";
    std::cout << "[ soak     ] " << summary.str() << '\n';
    RecordProperty("soak", summary.str());

    // Every screen of the game was reached, or the soak proved less than it claims.
    EXPECT_EQ(r.events, events);
    EXPECT_GT(r.exits, 0u);
    EXPECT_GT(r.withoutGraphics, 0u);
    EXPECT_GT(r.newGames, 0u);
    EXPECT_GT(r.loadedGames, 0u);
    EXPECT_GT(r.celebrations, 0u);
    EXPECT_GT(r.optionsEvents, 0u);
    EXPECT_GT(r.quitPromptSightings, 0u);
    EXPECT_GT(r.saveSightings, 0u);
    EXPECT_GT(r.errorSightings, 0u);
}

}  // namespace
