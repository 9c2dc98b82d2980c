// The whole game on a host paced as the window is, on a fake clock: what the player would see at
// start-up and during a slide, picture by picture, with the real moment each was shown.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "console/console.h"
#include "console/host.h"
#include "console/internal/operation_costs.h"
#include "console/screen_picture.h"
#include "fake_display.h"
#include "game/program.h"
#include "host/directory_files.h"
#include "host/frame_pacer.h"
#include "record/game.h"

namespace {

bool Black(const Picture& picture) {
    for (const uint32_t c : picture.rgb) {
        if (c != 0) return false;
    }
    return true;
}

// The window shows every picture at 4:3 whatever its width: a black one of 640 columns looks
// like a black one of 320.
bool SameToTheEye(const Picture& a, const Picture& b) {
    return a.width == b.width ? a.rgb == b.rgb : Black(a) && Black(b);
}

// Thrown at a rest to stop the program where the test has seen enough.
struct SeenEnough {};

// The window's pacing with a fake display that compares the whole picture with the one shown.
class PacedHost : public Host {
public:
    PacedHost() : files_(MakeDirectoryFiles(".")) {
        display.newPicture = [this] { return console_ && !SameToTheEye(RenderPicture(console_->GetScreen()), lastShown_); };
        display.emulatedNow = [this] { return console_->NowUs(); };
        display.onShow = [this] {
            lastShown_ = RenderPicture(console_->GetScreen());
            pictures.push_back(lastShown_);
        };
    }

    void Advance(Console& console) override {
        console_ = &console;
        pacer_.Advance(console.NowUs());
    }
    void Sleep(Console& console, int64_t untilUs, bool pollFoundNothing) override {
        console_ = &console;
        if (pollFoundNothing && pacer_.Settled()) {
            ++rests;
            onRest(console);  // the player acts
            console.SetNowUs(untilUs);
            pacer_.Rested(console.NowUs());
            return;
        }
        console.SetNowUs(pacer_.Sleep(console.NowUs(), untilUs, pollFoundNothing));
    }
    int32_t TimeOfDayHundredths(int64_t nowUs) override {
        return static_cast<int32_t>((int64_t{10} * 3600 * 1'000'000 + nowUs) / 10'000 % kHundredthsPerDay);
    }
    HostFiles& Files() override { return *files_; }

    FakeDisplay display;
    std::vector<Picture> pictures;  // as shown, one for each display.shown
    int rests = 0;
    std::function<void(Console&)> onRest = [](Console&) { throw SeenEnough{}; };

private:
    FramePacer pacer_{display, Host::kFrameUs};
    Console* console_ = nullptr;
    Picture lastShown_ = [] {
        Picture black;  // the window opens black
        black.width = 640, black.height = 200;
        black.rgb.assign(640 * 200, 0);
        return black;
    }();
    std::unique_ptr<HostFiles> files_;
};

void PlayUntilSeen(Game& game) {
    try {
        RunProgram(game);
    } catch (const SeenEnough&) {
    }
}

TEST(PacedGame, StartUpShowsItsFirstPictureWithoutWaiting) {
    PacedHost host;
    Console console(host, Console::Settings{Adapter::Ega, 0});
    Game game(console);
    PlayUntilSeen(game);
    ASSERT_FALSE(host.display.shown.empty());
    EXPECT_FALSE(Black(host.pictures.front())) << "nothing black is shown: the window already is";
    EXPECT_EQ(host.display.shown.front().realUs, 0) << "shown at once";
    EXPECT_GE(host.display.shown.front().emulatedUs, 2 * cost::kModeSwitchUs)
        << "after the mode probe and the switch to text in emulated time";
    EXPECT_EQ(host.display.shown.front().waitsBefore, 0) << "no wait before it";
}

TEST(PacedGame, EveryPlacementOfASlideIsShownOnAFrameOfItsOwnFromTheKey) {
    PacedHost host;
    Console console(host, Console::Settings{Adapter::Ega, 0});
    Game game(console);
    constexpr int64_t kThinkUs = 3'000'000;  // the player looks at each screen for a while
    size_t keyShown = 0;
    int64_t keyRealUs = 0;
    host.onRest = [&](Console& c) {
        host.display.realUs += kThinkUs;
        switch (host.rests) {
            case 1: c.KeyPress({true, '\r', 28}); return;  // a new game of the options shown
            case 2: {
                // The block beside the blank slides across into it.
                const bool blankOnRight = game.state.blankCol == game.state.boardSize;
                c.KeyPress({true, 0, static_cast<uint8_t>(blankOnRight ? 77 : 75)});
                keyShown = host.display.shown.size();
                keyRealUs = host.display.realUs;
                return;
            }
            default: throw SeenEnough{};
        }
    };
    PlayUntilSeen(game);
    ASSERT_EQ(host.rests, 3);
    const std::vector<FakeDisplay::Shown> shown(host.display.shown.begin() + static_cast<ptrdiff_t>(keyShown),
                                                host.display.shown.end());
    // 13 placements: the first stands on the block's own cell and changes nothing; then the panel.
    ASSERT_EQ(shown.size(), 12u + 1u);
    EXPECT_EQ(shown.front().realUs, keyRealUs) << "the first moved block shows at once";
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].realUs - shown[i - 1].realUs, Host::kFrameUs) << "picture " << i;
    }
    // Each picture of the slide moves the block on by its step of two pixels, and only the block.
    for (size_t i = keyShown + 1; i < keyShown + 12; ++i) {
        const Picture& a = host.pictures[i - 1];
        const Picture& b = host.pictures[i];
        int left = 640, right = -1;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (a.rgb[static_cast<size_t>(y * a.width + x)] == b.rgb[static_cast<size_t>(y * a.width + x)]) continue;
                left = std::min(left, x), right = std::max(right, x);
            }
        }
        EXPECT_LE(right - left + 1, 26 + 2) << "picture " << i - keyShown;
    }
}

}  // namespace
