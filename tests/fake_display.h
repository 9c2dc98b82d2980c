// A display on a clock of its own for the pacing tests: real time moves only when the pacer waits,
// input comes at moments the test chooses, and every picture shown is kept with its moments. With
// a lead it takes pictures that far ahead of their moments, as a display that holds them back
// itself; with a frame, it repaints that often.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/frame_pacer.h"

struct FakeDisplay : FramePacer::Display {
    struct Shown {
        int64_t realUs;      // when it shows
        int64_t handedUs;    // when the pacer handed it over
        int64_t emulatedUs;  // as the test's emulated clock stood
        int waitsBefore;     // how often the pacer had waited by then
    };

    int64_t realUs = 0;
    int64_t lead = 0;
    int64_t frame = 0;  // of the display's own; 0: not known
    int waits = 0;
    std::vector<int64_t> inputAtUs;  // real moments at which input comes, earliest first
    std::function<bool()> newPicture = [] { return false; };
    std::function<int64_t()> emulatedNow = [] { return int64_t{0}; };
    std::function<void()> onShow = [] {};
    std::vector<Shown> shown;

    int64_t RealUs() override { return realUs; }
    bool Wait(int64_t targetUs, bool untilInput) override {
        ++waits;
        if (untilInput && !inputAtUs.empty() && inputAtUs.front() <= targetUs) {
            realUs = std::max(realUs, inputAtUs.front());
            inputAtUs.erase(inputAtUs.begin());
            return true;
        }
        realUs = std::max(realUs, targetUs);
        return false;
    }
    bool TakeNewPicture() override { return newPicture(); }
    void Show(int64_t atUs) override {
        shown.push_back({std::max(atUs, realUs), realUs, emulatedNow(), waits});
        onShow();
    }
    int64_t LeadUs() override { return lead; }
    int64_t FrameUs() override { return frame; }
};
