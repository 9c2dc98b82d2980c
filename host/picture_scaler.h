// The picture enlarged for a window: nearest neighbour to the largest whole multiple that fits,
// then a light linear smoothing to reach the 4:3 area, done in one pass straight into the
// window's pixels. Blending happens only where two different picture pixels meet. The window uses
// it, and the script runner to show a picture as the window would.
#pragma once

#include <cstdint>
#include <vector>

#include "console/screen_picture.h"
#include "host/window_layout.h"

class PictureScaler {
public:
    // Writes picture, enlarged to fill area, into 32-bit pixels 0xRRGGBB (the top byte left 0)
    // of a surface whose rows are pitchBytes apart; only the window pixels that show part of the
    // picture (all of it the first time, or after the picture's or the area's size changed).
    // Returns the rectangle of window pixels written.
    window_layout::Rect Draw(const Picture& picture, const window_layout::Rect& area, uint8_t* pixels,
                             int pitchBytes, ScreenArea part);

private:
    // For each output coordinate along one axis: the two picture coordinates it lies between and
    // the weight of the second, 0..256.
    struct Tap {
        int first, second, weight;
    };
    static std::vector<Tap> Taps(int pictureSize, int areaSize);
    // The output coordinates whose taps touch picture coordinates first..last.
    static void Reach(const std::vector<Tap>& taps, int first, int last, int& from, int& to);

    int pictureW_ = 0, pictureH_ = 0, areaW_ = 0, areaH_ = 0;
    std::vector<Tap> across_, down_;
    std::vector<uint32_t> rows_;  // each picture row, already enlarged across
};

// The picture as a window of windowW x windowH shows it: at 4:3, centred, with black bars.
Picture PictureInWindow(const Picture& picture, int windowW, int windowH);
