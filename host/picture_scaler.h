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
    // of a surface whose rows are pitchBytes apart and whose first pixel is the window's pixel
    // (originX, originY); only the window pixels that show part of the picture (all of it the
    // first time, or after the picture's or the area's size changed), and of those only the window
    // rows from rowsFrom up to rowsTo (a band of a window painted whole a band at a time). Returns
    // the rectangle of window pixels written.
    window_layout::Rect Draw(const Picture& picture, const window_layout::Rect& area, uint8_t* pixels,
                             int pitchBytes, ScreenArea part, int originX = 0, int originY = 0, int rowsFrom = 0,
                             int rowsTo = kAllRows);
    static constexpr int kAllRows = 1 << 30;
    // The rectangle of window pixels that drawing part would write now.
    window_layout::Rect Cover(const Picture& picture, const window_layout::Rect& area, ScreenArea part);

private:
    // For each output coordinate along one axis: the two picture coordinates it lies between and
    // the weight of the second, 0..256.
    struct Tap {
        int first, second, weight;
    };
    static std::vector<Tap> Taps(int pictureSize, int areaSize);
    // The output coordinates whose taps touch picture coordinates first..last.
    static void Reach(const std::vector<Tap>& taps, int first, int last, int& from, int& to);
    // Takes on the picture's and the area's sizes; when they are new, the next draw is of all.
    void Fit(const Picture& picture, const window_layout::Rect& area);
    // The output rectangle, in area coordinates, that part reaches; false when none.
    bool Reaches(ScreenArea& part, int& left, int& right, int& top, int& bottom) const;
    // Picture row y of picture enlarged across, output columns left..right, in one of the two rows
    // kept: the one not holding row keep.
    const uint32_t* Across(const Picture& picture, int y, int keep, int left, int right);

    int pictureW_ = 0, pictureH_ = 0, areaW_ = 0, areaH_ = 0;
    bool fresh_ = false;  // sizes taken on that no draw has drawn yet
    std::vector<Tap> across_, down_;
    // Two picture rows enlarged across, which of them (-1: none yet in this draw): each output row
    // blends two neighbouring ones, and the rows below take them on in turn.
    std::vector<uint32_t> rows_[2];
    int rowOf_[2] = {-1, -1};
};

// The picture as a window of windowW x windowH shows it: at 4:3, centred, with black bars.
Picture PictureInWindow(const Picture& picture, int windowW, int windowH);
