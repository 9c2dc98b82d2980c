// Where a screen's pixels keep red, green and blue in a 32-bit word: 0xRRGGBB on most X screens,
// 2:10:10:10 on a 30-bit one. The window draws 0xRRGGBB and turns it into the screen's own words
// on the way out. No X here, so the tests can check the arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>

class PixelLayout {
public:
    // From the screen's channel masks; false when a mask is not one run of bits.
    bool Set(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    // 0xRRGGBB needs no change.
    bool Plain() const { return plain_; }
    // Turns count 0xRRGGBB words into the screen's words, in place.
    void Convert(uint32_t* pixels, size_t count) const;

private:
    // Each channel's 256 values as the screen's bits, in place.
    uint32_t red_[256] = {}, green_[256] = {}, blue_[256] = {};
    bool plain_ = true;
};
