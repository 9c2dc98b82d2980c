// The display modes: which ones each adapter offers, what a switch into one resets, and the colour
// rules every drawing operation shares (the foreground colour, the highest attribute).
#include <algorithm>

#include "console/console.h"
#include "console/internal/drawing_area.h"
#include "console/errors.h"
#include "console/font.h"
#include "console/internal/operation_costs.h"

using namespace drawing_area;

namespace {

struct ModeFacts {
    int mode;
    int foreground;        // the text and "-1" colour
    int highestAttribute;  // colours above it are drawn as it
};

// Mode 0's foreground is the light grey of the text screen; its cells take any of 16 attributes.
constexpr ModeFacts kModes[] = {
    {kTextMode, 7, 15},
    {kFourColourMode, 3, 3},
    {kSixteenColourMode, 15, 15},
};

const ModeFacts& FactsOf(int mode) {
    for (const ModeFacts& facts : kModes) {
        if (facts.mode == mode) return facts;
    }
    return kModes[0];
}

bool AdapterShows(Adapter adapter, int mode) {
    switch (mode) {
        case kTextMode:
            return true;
        case kFourColourMode:
            return adapter == Adapter::Ega || adapter == Adapter::Cga;
        case kSixteenColourMode:
            return adapter == Adapter::Ega;
        default:
            return false;
    }
}

// The graphics modes carry 40 x 25 character cells, one glyph each.
constexpr int kGraphicsTextWidth = Screen::kWidthPx / kGlyphSize;

}  // namespace

void Console::SetScreenMode(int mode) {
    // Both widths of colour text are mode 0: asking for it again keeps the text and the cursor.
    if (mode == screen_.mode) return;
    if (!AdapterShows(settings_.adapter, mode)) {
        Raise(kIllegalFunctionCall, "SetScreenMode");
        return;
    }
    EnterMode(mode);
}

void Console::EnterMode(int mode) {
    Charge(cost::kModeSwitchUs);
    // The text screen keeps the width it had; the graphics modes left behind had 40 columns.
    if (mode != kTextMode) screen_.textWidth = kGraphicsTextWidth;
    screen_.mode = mode;
    screen_.pixels.fill(0);
    screen_.cells.fill(TextCell{});
    screen_.palette = Screen::kDefaultPalette;
    cursorRow_ = 1;
    cursorColumn_ = 1;
    graphicsX_ = kCentreX;
    graphicsY_ = kCentreY;
    ForgetUnseenText();
    ChangedEverywhere();
}

int Console::ForegroundColour() const { return FactsOf(screen_.mode).foreground; }

int Console::HighestAttribute() const { return FactsOf(screen_.mode).highestAttribute; }

int Console::ResolveColour(int colour) const {
    if (colour == kForeground) return ForegroundColour();
    return std::min(colour, HighestAttribute());
}
