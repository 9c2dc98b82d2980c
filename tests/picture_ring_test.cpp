// The ring the window's pictures go out from: a piece the X server may still be reading is never
// handed out again unnoticed.
#include "host/sdl/picture_ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace {

TEST(PictureRing, PicturesFollowOneAnotherAndComeRoundToTheStart) {
    PictureRing ring;
    ring.Reset(1000);
    size_t offsets[2] = {}, begin = 0, end = 0;
    const size_t two[] = {100, 30};
    ring.Lay(two, 2, offsets, begin, end);
    EXPECT_EQ(offsets[0], 0u);
    EXPECT_EQ(offsets[1], 128u) << "each part on a cache line of its own";
    EXPECT_EQ(end, 192u);
    const size_t big[] = {700};
    ring.Lay(big, 1, offsets, begin, end);
    EXPECT_EQ(begin, 192u);
    ring.Lay(big, 1, offsets, begin, end);
    EXPECT_EQ(begin, 0u) << "no room before the end: the start";
    EXPECT_EQ(end, 704u);
}

// A picture larger than the ring, or one that fits only without its parts' padding, is refused
// whole (the window is then painted in bands), and what is laid next goes on from where it was.
TEST(PictureRing, APictureTheRingCannotHoldIsRefusedAndLaysNothing) {
    PictureRing ring;
    ring.Reset(1024);
    size_t offsets[3] = {}, begin = 0, end = 0;
    const size_t first[] = {100};
    ASSERT_TRUE(ring.Lay(first, 1, offsets, begin, end));
    const struct {
        std::vector<size_t> sizes;
        bool fits;
    } cases[] = {
        {{1025}, false},
        {{1024}, true},
        {{384, 384, 256}, true},
        {{390, 384, 200}, false},  // 974 bytes, but 1088 on their cache lines
    };
    for (const auto& c : cases) {
        PictureRing fresh;
        fresh.Reset(1024);
        EXPECT_EQ(fresh.Lay(c.sizes.data(), static_cast<int>(c.sizes.size()), offsets, begin, end), c.fits)
            << c.sizes.size() << " parts, the first of " << c.sizes[0];
        if (c.fits) {
            EXPECT_LE(end, 1024u);
        }
    }
    const size_t tooBig[] = {2000};
    EXPECT_FALSE(ring.Lay(tooBig, 1, offsets, begin, end));
    const size_t next[] = {10};
    ASSERT_TRUE(ring.Lay(next, 1, offsets, begin, end));
    EXPECT_EQ(begin, 128u) << "after the first picture, as if nothing had been refused";
}

TEST(PictureRing, WhatTheServerHasNotTakenIsInTheWayUntilItHas) {
    PictureRing ring;
    ring.Reset(1000);
    ring.Sent(0, 100, 7);
    ring.Sent(128, 300, 9);
    EXPECT_TRUE(ring.InTheWay(50, 60));
    EXPECT_FALSE(ring.InTheWay(100, 128)) << "only the bytes parts lie in";
    ring.TakenUpTo(8);
    EXPECT_FALSE(ring.InTheWay(0, 100));
    EXPECT_TRUE(ring.InTheWay(0, 129));
    ring.TakenUpTo(9);
    EXPECT_FALSE(ring.InTheWay(0, 1000));
    ring.Sent(0, 1000, 10);
    ring.AllTaken();
    EXPECT_FALSE(ring.InTheWay(0, 1000));
}

TEST(PictureRing, TheServerIsAskedOnceAQuarterOfTheRingHasGoneOut) {
    PictureRing ring;
    ring.Reset(1000);
    int asked = 0;
    for (int i = 0; i < 100; ++i) asked += ring.AskWith(25) ? 1 : 0;
    EXPECT_EQ(asked, 10);
    EXPECT_TRUE(ring.AskWith(1000)) << "a picture as large as the ring is always asked about";
}

// Pictures of every size go out while the server lags a few pictures behind and tells only when
// asked: every piece handed out that a part still unread lies in is reported in the way, and the
// parts of one picture never share a byte.
TEST(PictureRing, APieceStillBeingReadIsNeverHandedOutUnnoticed) {
    PictureRing ring;
    const size_t capacity = 6000;
    ring.Reset(capacity);
    struct Out {
        size_t begin, end;
        unsigned long request;
        bool asked;
    };
    std::deque<Out> unread;  // sent, not yet read by the server
    unsigned long request = 0, told = 0;
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    int waits = 0;
    for (int picture = 0; picture < 3000; ++picture) {
        // The server reads all but the last few pictures, and tells of the latest asked-for one.
        while (unread.size() > 3 + next(3)) {
            if (unread.front().asked) told = unread.front().request;
            unread.pop_front();
        }
        ring.TakenUpTo(told);
        const int count = 1 + static_cast<int>(next(4));
        std::vector<size_t> sizes, offsets(static_cast<size_t>(count));
        size_t total = 0;
        for (int i = 0; i < count; ++i) {
            sizes.push_back(1 + next(static_cast<uint32_t>(capacity * 2 / 3 / static_cast<size_t>(count))));
            total += sizes.back();
        }
        size_t begin = 0, end = 0;
        ring.Lay(sizes.data(), count, offsets.data(), begin, end);
        ASSERT_LE(end, capacity);
        for (int i = 0; i < count; ++i) {
            const size_t a = offsets[static_cast<size_t>(i)];
            ASSERT_TRUE(a >= begin && a + sizes[static_cast<size_t>(i)] <= end);
            for (int k = 0; k < i; ++k) {
                const size_t b = offsets[static_cast<size_t>(k)];
                ASSERT_TRUE(a >= b + sizes[static_cast<size_t>(k)] || b >= a + sizes[static_cast<size_t>(i)]);
            }
        }
        const bool overlapsUnread = std::any_of(unread.begin(), unread.end(), [&](const Out& o) {
            return o.begin < end && begin < o.end;
        });
        if (overlapsUnread) {
            ASSERT_TRUE(ring.InTheWay(begin, end)) << "picture " << picture;
        }
        if (ring.InTheWay(begin, end)) {
            // The window waits for the server to read everything.
            ++waits;
            unread.clear();
            ring.AllTaken();
        }
        const bool ask = ring.AskWith(total);
        for (int i = 0; i < count; ++i) {
            const size_t a = offsets[static_cast<size_t>(i)];
            ++request;
            ring.Sent(a, a + sizes[static_cast<size_t>(i)], request);
            unread.push_back({a, a + sizes[static_cast<size_t>(i)], request, ask && i + 1 == count});
        }
    }
    EXPECT_GT(waits, 0) << "the lag was long enough to be in the way at times";
}

}  // namespace
