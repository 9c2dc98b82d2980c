// The pacing of the real-time hosts on a fake clock: no waiting while nothing visible changes,
// the first change after a rest at once, the ones after it at their emulated spacing.
#include "host/frame_pacer.h"

#include <gtest/gtest.h>

#include "fake_display.h"

namespace {

constexpr int64_t kFrame = 16'666;

struct PacerRig {
    PacerRig() {
        display.emulatedNow = [this] { return emulatedUs; };
        display.newPicture = [this] { return changed; };
    }
    // The game spends costUs on an operation; visible says whether the picture differs afterwards.
    void Operation(int64_t costUs, bool visible) {
        emulatedUs += costUs;
        if (visible) changed = true;
        const size_t before = display.shown.size();
        pacer.Advance(emulatedUs);
        if (display.shown.size() > before) changed = false;
    }
    // A wait of the game's, after a keyboard poll that found nothing unless told otherwise.
    int64_t Sleep(int64_t forUs, bool pollFoundNothing = true) {
        const size_t before = display.shown.size();
        emulatedUs = pacer.Sleep(emulatedUs, emulatedUs + forUs, pollFoundNothing);
        if (display.shown.size() > before) changed = false;
        return emulatedUs;
    }

    FakeDisplay display;
    FramePacer pacer{display, kFrame};
    int64_t emulatedUs = 0;
    bool changed = false;
};

TEST(FramePacer, StartUpOnABlackScreenDoesNotWaitAndTheFirstPictureShowsAtOnce) {
    PacerRig rig;
    // The mode probe, a clear and the switch to text: 76 ms of emulated time that show nothing.
    rig.Operation(30'000, false);
    rig.Operation(15'000, false);
    rig.Operation(31'000, false);
    EXPECT_EQ(rig.Sleep(kFrame), 76'000 + kFrame) << "a wait on a black screen waits for nothing";
    EXPECT_EQ(rig.display.waits, 0);
    rig.Operation(20, true);  // the first character of the options screen
    ASSERT_EQ(rig.display.shown.size(), 1u);
    EXPECT_EQ(rig.display.shown[0].realUs, 0) << "shown at once";
}

TEST(FramePacer, ChangesAfterTheFirstKeepTheirEmulatedSpacing) {
    PacerRig rig;
    rig.Operation(10, true);
    for (int i = 0; i < 5; ++i) rig.Operation(kFrame, true);
    ASSERT_EQ(rig.display.shown.size(), 6u);
    for (size_t i = 1; i < rig.display.shown.size(); ++i) {
        EXPECT_EQ(rig.display.shown[i].realUs - rig.display.shown[i - 1].realUs, kFrame) << i;
    }
}

TEST(FramePacer, ManyChangesWithinAFrameShowAsOnePicture) {
    PacerRig rig;
    rig.Operation(10, true);
    for (int i = 0; i < 40; ++i) rig.Operation(20, true);  // a line of text, 0.8 ms
    EXPECT_EQ(rig.display.shown.size(), 1u);
    rig.Sleep(kFrame);  // the game polls and finds no key
    ASSERT_EQ(rig.display.shown.size(), 2u) << "what is new shows before the game waits";
    EXPECT_EQ(rig.display.shown[1].realUs, kFrame) << "one frame after the picture before it";
}

TEST(FramePacer, ASlideAfterARestShowsEveryPlacementThatMovesTheBlockOneFrameApart) {
    PacerRig rig;
    rig.Operation(10, true);
    rig.display.realUs = 5'000'000;  // the player thinks for a while
    rig.pacer.Rested(rig.emulatedUs);
    const int64_t keyUs = rig.display.realUs;
    rig.Operation(kFrame, false);  // the first placement stands on the block's own cell
    for (int i = 2; i <= 13; ++i) rig.Operation(kFrame, true);
    ASSERT_EQ(rig.display.shown.size(), 13u);
    EXPECT_EQ(rig.display.shown[1].realUs, keyUs) << "the first moved block shows at once";
    for (size_t i = 2; i < rig.display.shown.size(); ++i) {
        EXPECT_EQ(rig.display.shown[i].realUs - rig.display.shown[i - 1].realUs, kFrame) << i;
    }
}

TEST(FramePacer, InvisibleTimeBetweenTwoChangesIsWaitedOutOnlyWhenTheSecondShows) {
    PacerRig rig;
    rig.Operation(10, true);
    rig.Operation(100'000, false);
    EXPECT_EQ(rig.display.realUs, 0) << "nothing to show, nothing to wait for";
    rig.Operation(kFrame, true);
    ASSERT_EQ(rig.display.shown.size(), 2u);
    EXPECT_EQ(rig.display.shown[1].realUs, 100'000 + kFrame);
}

TEST(FramePacer, ATimedWaitAfterAPictureLastsItsRealTime) {
    PacerRig rig;
    rig.Operation(10, true);
    EXPECT_EQ(rig.Sleep(2'000'000), 2'000'010);
    EXPECT_EQ(rig.display.realUs, 2'000'000);
}

TEST(FramePacer, InputEndsAWaitAtItsOwnEmulatedMoment) {
    PacerRig rig;
    rig.Operation(10, true);
    rig.display.inputAtUs = {700'000};
    EXPECT_EQ(rig.Sleep(2'000'000), 700'010);
    EXPECT_EQ(rig.display.realUs, 700'000);
}

TEST(FramePacer, SettlesOnceAPollFindsNothingNewSinceTheLastPoll) {
    PacerRig rig;
    rig.Operation(10, true);
    rig.changed = true;  // the rest of the line, not yet shown
    EXPECT_FALSE(rig.pacer.Settled()) << "something new to show";
    rig.Sleep(kFrame);  // shows it
    EXPECT_TRUE(rig.pacer.Settled()) << "nothing drawn since the last poll";
    EXPECT_TRUE(rig.pacer.Settled());
}

TEST(FramePacer, AGameBusyBetweenTwoPollsHasNotSettled) {
    PacerRig rig;
    rig.Operation(10, true);
    rig.Sleep(kFrame);
    ASSERT_TRUE(rig.pacer.Settled());
    rig.Operation(kFrame, true);  // a block slides towards the held mouse button
    EXPECT_FALSE(rig.pacer.Settled()) << "everything is shown, but the game moved since its last poll";
    rig.Sleep(kFrame);
    EXPECT_TRUE(rig.pacer.Settled());
}

TEST(FramePacer, APictureShownInATimedWaitStillCountsAsTheGameBusy) {
    PacerRig rig;
    rig.Operation(10, true);
    rig.Sleep(kFrame);
    rig.Operation(20, true);           // a message
    rig.Sleep(2'000'000, false);       // held on the screen for a while
    EXPECT_FALSE(rig.pacer.Settled());
    rig.Sleep(kFrame);
    EXPECT_TRUE(rig.pacer.Settled());
}

TEST(FramePacer, AStallIsCaughtUpOnForAtMostItsBound) {
    PacerRig rig;
    rig.Operation(10, true);
    rig.display.realUs += 1'000'000;  // the machine stopped the game for a second
    rig.Operation(kFrame, true);  // late, shown at once
    EXPECT_EQ(rig.display.shown.back().realUs, 1'000'000);
    std::vector<int64_t> gaps;
    for (int i = 0; i < 8; ++i) {
        const int64_t before = rig.display.realUs;
        rig.Operation(kFrame, true);
        gaps.push_back(rig.display.realUs - before);
    }
    int64_t caughtUp = 0;
    for (const int64_t gap : gaps) caughtUp += kFrame - gap;
    EXPECT_LE(caughtUp, FramePacer::kMaxCatchUpUs);
    EXPECT_GE(caughtUp, FramePacer::kMaxCatchUpUs - kFrame);
    EXPECT_EQ(gaps.back(), kFrame) << "then back in step";
}

// A display that holds pictures back until their moments is handed a slide's pictures three at
// a time, each three while it still holds the last of the three before, so that it takes them as
// it wakes to show that one; each still shows one frame after the last, every one after the first
// held back by the display.
TEST(FramePacer, ADisplayThatHoldsPicturesBackIsHandedThemWhileItStillHoldsOne) {
    PacerRig rig;
    rig.display.lead = 3 * kFrame;
    rig.Operation(10, true);
    rig.display.realUs = 5'000'000;
    rig.pacer.Rested(rig.emulatedUs);
    const int64_t keyUs = rig.display.realUs;
    const int waitsBefore = rig.display.waits;
    rig.Operation(kFrame, false);
    for (int i = 2; i <= 13; ++i) rig.Operation(kFrame, true);
    ASSERT_EQ(rig.display.shown.size(), 13u);
    EXPECT_EQ(rig.display.shown[1].realUs, keyUs) << "the first moved block shows at once";
    for (size_t i = 1; i < rig.display.shown.size(); ++i) {
        const FakeDisplay::Shown& p = rig.display.shown[i];
        const int64_t ahead = p.realUs - p.handedUs;
        EXPECT_LE(ahead, 3 * kFrame + FramePacer::kHandedAheadUs) << "no further ahead than the lead: " << i;
        if (i == 1) {
            EXPECT_EQ(ahead, 0) << "the first at once";
            continue;
        }
        EXPECT_EQ(p.realUs - rig.display.shown[i - 1].realUs, kFrame) << i;
        if (i > 2) {
            EXPECT_LT(p.handedUs, rig.display.shown[i - 1].realUs)
                << "handed over while the display still holds the one before: " << i;
        }
        if (i > 2 && (i - 2) % 3 == 0) {
            EXPECT_EQ(ahead, kFrame + FramePacer::kHandedAheadUs) << "woken just before picture " << i - 1 << " shows";
        }
    }
    EXPECT_EQ(rig.display.waits - waitsBefore, 3) << "woken before pictures 5, 8 and 11 of the slide's 13";
}

// Every placement of a slide must reach the screen: a display slower than the game's frames gets
// them one of its own frames apart, with the display holding them back or not; an unknown rate,
// or a faster one, keeps the game's own pace.
TEST(FramePacer, ASlideKeepsTheSlowerOfTheGamesFramesAndTheDisplays) {
    struct Case {
        int64_t displayFrame, lead, gap;
    };
    for (const Case c : {Case{0, 0, kFrame}, Case{6'944, 0, kFrame}, Case{kFrame, 3 * kFrame, kFrame},
                         Case{20'000, 0, 20'000}, Case{20'000, 3 * kFrame, 20'000}, Case{33'333, 0, 33'333}}) {
        SCOPED_TRACE(testing::Message() << "a frame of " << c.displayFrame << " us, a lead of " << c.lead);
        PacerRig rig;
        rig.display.frame = c.displayFrame;
        rig.display.lead = c.lead;
        rig.Operation(10, true);
        rig.display.realUs = 5'000'000;
        rig.pacer.Rested(rig.emulatedUs);
        rig.Operation(kFrame, false);
        for (int i = 2; i <= 13; ++i) rig.Operation(kFrame, true);
        ASSERT_EQ(rig.display.shown.size(), 13u);
        EXPECT_EQ(rig.display.shown[1].realUs, 5'000'000) << "the first moved block shows at once";
        for (size_t i = 2; i < rig.display.shown.size(); ++i) {
            EXPECT_EQ(rig.display.shown[i].realUs - rig.display.shown[i - 1].realUs, c.gap) << i;
        }
        // The game's next wait keeps its length from the last picture, on the slowed pace.
        rig.pacer.CatchUp();
        const int64_t lastUs = rig.display.shown.back().realUs;
        rig.Sleep(100'000, false);
        EXPECT_EQ(rig.display.realUs, lastUs + 100'000);
    }
}

// After a stall the game catches up no faster than a slow display shows its pictures.
TEST(FramePacer, AStallIsNotCaughtUpFasterThanASlowDisplayShows) {
    PacerRig rig;
    rig.display.frame = 20'000;
    rig.Operation(10, true);
    rig.display.realUs += 1'000'000;
    for (int i = 0; i < 6; ++i) rig.Operation(kFrame, true);
    for (size_t i = 2; i < rig.display.shown.size(); ++i) {
        EXPECT_EQ(rig.display.shown[i].realUs - rig.display.shown[i - 1].realUs, 20'000) << i;
    }
}

TEST(FramePacer, AfterARestAPictureStillHeldBackKeepsItsFrame) {
    PacerRig rig;
    rig.display.lead = 2 * kFrame;
    rig.Operation(10, true);
    rig.Operation(kFrame, true);
    rig.Operation(kFrame, true);  // both handed over ahead: they show at one and two frames
    EXPECT_EQ(rig.display.realUs, 0);
    // The player answers at once, while the last of them has still to show.
    rig.pacer.Rested(rig.emulatedUs);
    rig.Operation(kFrame, true);
    ASSERT_EQ(rig.display.shown.size(), 4u);
    EXPECT_EQ(rig.display.shown[3].realUs, 3 * kFrame) << "one frame after the picture before it";
    rig.pacer.CatchUp();
    EXPECT_EQ(rig.display.realUs, 3 * kFrame) << "caught up with the screen";
}

}  // namespace
