// The whole game on the real-time core the window and the browser share, on a fake platform with
// a clock of its own and a mouse: what the player would see at start-up, during a slide, after a
// failed load and with the hand over the board or the panel, picture by picture, with the real
// moment each was shown.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/internal/operation_costs.h"
#include "console/screen_picture.h"
#include "game/program.h"
#include "host/posix/directory_files.h"
#include "host/real_time_host.h"
#include "record/game.h"
#include "scratch_directory.h"

namespace {

bool Black(const Picture& picture) {
    for (const uint32_t c : picture.rgb) {
        if (c != 0) return false;
    }
    return true;
}

// Thrown at a rest to stop the program where the test has seen enough.
struct SeenEnough {};

// The platform: real time moves only when the core waits; the player acts at each rest, as the
// test's onRest says; every picture presented is kept with its moments and the screen's text.
class PacedHost : public RealTimeHost {
public:
    struct Shown {
        int64_t realUs;      // when it shows
        int64_t emulatedUs;  // as the console's clock stood
        int waitsBefore;     // how often the core had waited by then
        Picture frame;       // as the display shows it, the drawn pointer included
        Picture screen;      // the console's screen alone
        std::vector<std::string> text;
    };

    explicit PacedHost(const std::string& directory) : files_(MakeDirectoryFiles(directory)) {}

    int32_t TimeOfDayHundredths(int64_t nowUs) override {
        return static_cast<int32_t>((int64_t{10} * 3600 * 1'000'000 + nowUs) / 10'000 % kHundredthsPerDay);
    }
    HostFiles& Files() override { return *files_; }

    // The player's hand, resting over the game at driver position x, y.
    void HandAt(int x, int y) { PlayerHand(x, y); }

    int64_t realUs = 0;
    int waits = 0;
    int rests = 0;
    bool systemPointerShown = true;
    std::vector<Shown> shown;
    std::function<void(PacedHost&)> onRest = [](PacedHost&) { throw SeenEnough{}; };

private:
    int64_t ClockUs() override { return realUs; }
    void WaitUntil(int64_t targetUs, bool) override {
        ++waits;
        if (targetUs == kNever) {
            ++rests;
            onRest(*this);
            return;
        }
        realUs = std::max(realUs, targetUs);
    }
    void PumpInput() override {}
    void Present(const Picture& frame, const std::vector<ScreenArea>&, int64_t atUs) override {
        const Screen& screen = Attached()->GetScreen();
        shown.push_back({std::max(atUs, realUs), Attached()->NowUs(), waits, frame, RenderPicture(screen),
                         ScreenText(screen)});
    }
    void ShowSystemPointer(bool s) override { systemPointerShown = s; }

    std::unique_ptr<HostFiles> files_;
};

struct PacedGame {
    ScratchDirectory scratch;
    PacedHost host{scratch.Path().string()};
    Console console{host, Console::Settings{Adapter::Ega, 2}};
    Game game{console};

    void PlayUntilSeen() {
        try {
            RunProgram(game);
        } catch (const SeenEnough&) {
        }
    }
};

constexpr int64_t kThinkUs = 3'000'000;  // the player looks at each screen for a while

// The player presses a key at a rest, after looking for a while.
void Press(PacedHost& host, const KeyStroke& key) {
    host.realUs += kThinkUs;
    host.PlayerKey(key);
}
constexpr KeyStroke kEnter{true, '\r', 28};

TEST(PacedGame, StartUpShowsItsFirstPictureWithoutWaiting) {
    PacedGame g;
    g.PlayUntilSeen();
    ASSERT_FALSE(g.host.shown.empty());
    EXPECT_FALSE(Black(g.host.shown.front().frame)) << "nothing black is shown: the window already is";
    EXPECT_EQ(g.host.shown.front().realUs, 0) << "shown at once";
    EXPECT_GE(g.host.shown.front().emulatedUs, 2 * cost::kModeSwitchUs)
        << "after the mode probe and the switch to text in emulated time";
    EXPECT_EQ(g.host.shown.front().waitsBefore, 0) << "no wait before it";
}

TEST(PacedGame, EveryPlacementOfASlideIsShownOnAFrameOfItsOwnFromTheKey) {
    PacedGame g;
    size_t keyShown = 0;
    int64_t keyRealUs = 0;
    g.host.onRest = [&](PacedHost& host) {
        switch (host.rests) {
            case 1: Press(host, kEnter); return;  // a new game of the options shown
            case 2: {
                // The block beside the blank slides across into it.
                const bool blankOnRight = g.game.state.blankCol == g.game.state.boardSize;
                Press(host, {true, 0, static_cast<uint8_t>(blankOnRight ? 77 : 75)});
                keyShown = host.shown.size();
                keyRealUs = host.realUs;
                return;
            }
            default: throw SeenEnough{};
        }
    };
    g.PlayUntilSeen();
    ASSERT_EQ(g.host.rests, 3);
    const std::vector<PacedHost::Shown> slide(g.host.shown.begin() + static_cast<ptrdiff_t>(keyShown),
                                              g.host.shown.end());
    // 13 placements: the first stands on the block's own cell and changes nothing; then the panel.
    ASSERT_EQ(slide.size(), 12u + 1u);
    EXPECT_EQ(slide.front().realUs, keyRealUs) << "the first moved block shows at once";
    for (size_t i = 1; i < slide.size(); ++i) {
        EXPECT_EQ(slide[i].realUs - slide[i - 1].realUs, Host::kFrameUs) << "picture " << i;
    }
    // Each picture of the slide moves the block on by its step of two pixels, and only the block.
    for (size_t i = 1; i < 12; ++i) {
        const Picture& a = slide[i - 1].screen;
        const Picture& b = slide[i].screen;
        int left = 640, right = -1;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (a.rgb[static_cast<size_t>(y * a.width + x)] == b.rgb[static_cast<size_t>(y * a.width + x)]) continue;
                left = std::min(left, x), right = std::max(right, x);
            }
        }
        EXPECT_LE(right - left + 1, 26 + 2) << "picture " << i;
    }
}

// Where the frame differs from the screen: the drawn pointer.
ScreenArea PointerPixels(const PacedHost::Shown& s) {
    ScreenArea area;
    for (int y = 0; y < s.frame.height; ++y) {
        for (int x = 0; x < s.frame.width; ++x) {
            const size_t i = static_cast<size_t>(y * s.frame.width + x);
            if (s.frame.rgb[i] != s.screen.rgb[i]) area.Add({x, y, x, y});
        }
    }
    return area;
}

// The player sees exactly one pointer: the game's arrow where it follows the hand over the board,
// the platform's own over the side panel, where the game's range holds its arrow at the edge. The
// arrow comes back after a new game's opening without the hand moving.
TEST(PacedGame, OnePointerShowsWhereverTheHandRests) {
    const struct {
        const char* where;
        int x, y;  // driver units
        bool arrowDrawn;
    } cases[] = {
        {"over the board", 200, 100, true},
        {"over the side panel", 600, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        PacedGame g;
        g.host.onRest = [&](PacedHost& host) {
            if (host.rests > 1) throw SeenEnough{};
            host.HandAt(c.x, c.y);
            Press(host, kEnter);
        };
        g.PlayUntilSeen();
        ASSERT_EQ(g.host.rests, 2) << "the new game's opening ran to its end";
        ASSERT_FALSE(g.host.shown.empty());
        const PacedHost::Shown& last = g.host.shown.back();
        const ScreenArea arrow = PointerPixels(last);
        EXPECT_EQ(g.host.systemPointerShown, !c.arrowDrawn);
        if (c.arrowDrawn) {
            ASSERT_FALSE(arrow.Empty()) << "the arrow is drawn";
            EXPECT_EQ(arrow.left, c.x / 2) << "its tip under the hand";
            EXPECT_EQ(arrow.top, c.y);
        } else {
            EXPECT_TRUE(arrow.Empty()) << "no arrow pixels at the range's edge";
        }
    }
}

// "Loading game {B}" stands only for a file operation before "Problem opening file." replaces it;
// the player still sees it, on a frame of its own, and the failure one frame later.
TEST(PacedGame, AMessageReplacedAtOnceIsSeenForAFrame) {
    PacedGame g;
    g.host.onRest = [&](PacedHost& host) {
        if (host.rests > 1) throw SeenEnough{};
        Press(host, {true, 'b', 48});
    };
    g.PlayUntilSeen();
    auto row23 = [](const PacedHost::Shown& s) { return s.text.size() > 22 ? s.text[22] : std::string(); };
    size_t loading = g.host.shown.size(), problem = g.host.shown.size();
    for (size_t i = 0; i < g.host.shown.size(); ++i) {
        if (loading == g.host.shown.size() && row23(g.host.shown[i]).rfind("Loading game {B}", 0) == 0) loading = i;
        if (problem == g.host.shown.size() && row23(g.host.shown[i]).rfind("Problem opening file.", 0) == 0) {
            problem = i;
        }
    }
    ASSERT_LT(loading, g.host.shown.size()) << "the loading message was shown";
    ASSERT_LT(problem, g.host.shown.size()) << "the failure was shown";
    ASSERT_LT(loading, problem);
    EXPECT_GE(g.host.shown[problem].realUs - g.host.shown[loading].realUs, Host::kFrameUs);
}

// Buttons let go of while another window had the focus never come: a lost focus releases them.
TEST(PacedGame, ALostFocusLetsGoOfTheButtons) {
    PacedGame g;
    g.host.onRest = [&](PacedHost& host) {
        if (host.rests > 1) throw SeenEnough{};
        host.HandAt(200, 100);
        host.PlayerButton(true, true);
        host.PlayerButton(false, true);
        host.FocusLost();
    };
    g.PlayUntilSeen();
    int16_t left = -1, right = -1;
    g.console.MouseButtons(left, right);
    g.console.MouseButtons(left, right);  // the first read still sees the press
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
}

}  // namespace
