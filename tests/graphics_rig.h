// A console already in a display mode, with an error trap that counts the failures it catches, and
// the few looks at the pixels the graphics tests share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_picture.h"
#include "console_rig.h"

struct GraphicsRig : ConsoleRig {
    explicit GraphicsRig(int mode, Adapter adapter = Adapter::Ega) : ConsoleRig(Console::Settings{adapter, 2}) {
        console.SetScreenMode(mode);
        console.ArmErrorTrap([this] {
            ++failures;
            console.ResumeNext();
        });
    }

    uint8_t Pixel(int x, int y) const { return console.GetScreen().pixels[static_cast<size_t>(y * Screen::kWidthPx + x)]; }
    void SetPixel(int x, int y, uint8_t attribute) {
        // Pictures are drawn with the console's own one-pixel boxes.
        console.DrawBox(x, y, x, y, attribute, true);
    }
    size_t Count(uint8_t attribute) const {
        const auto& pixels = console.GetScreen().pixels;
        return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), attribute));
    }
    // Every pixel of the rectangle (inclusive) has the attribute.
    bool Solid(int left, int top, int right, int bottom, uint8_t attribute) const {
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                if (Pixel(x, y) != attribute) return false;
            }
        }
        return true;
    }

    int failures = 0;
};

// The message of the report that a failure without a handler writes, as the screen reads back.
inline std::string FatalReport(GraphicsRig& rig, const std::function<void()>& step) {
    rig.console.ArmErrorTrap(nullptr);
    rig.RunToFatalReport(step);
    std::string text;
    for (const std::string& line : ScreenText(rig.console.GetScreen())) text += line + "\n";
    return text;
}
