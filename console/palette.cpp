// The palette of the 16-colour adapters: which standard colour each attribute shows. Changing it
// repaints nothing in the picture's memory; every pixel of the attribute simply shows the new colour.
#include "console/console.h"
#include "console/errors.h"
#include "console/internal/operation_costs.h"

namespace {

constexpr int32_t kKeepColour = -1;  // asks for no change at all
constexpr int32_t kLastStandardColour = 15;

// Only the EGA class has palette registers; the 4-colour adapter's colours are fixed.
bool HasPaletteRegisters(Adapter adapter) { return adapter == Adapter::Ega; }

}  // namespace

void Console::SetPaletteEntry(int attribute, int32_t colour) {
    if (!HasPaletteRegisters(settings_.adapter)) {
        Raise(kIllegalFunctionCall, "SetPaletteEntry");
        return;
    }
    if (colour == kKeepColour) return;
    if (attribute < 0 || attribute > HighestAttribute() || colour < 0 || colour > kLastStandardColour) {
        Raise(kIllegalFunctionCall, "SetPaletteEntry");
        return;
    }
    screen_.palette[static_cast<size_t>(attribute)] = static_cast<uint8_t>(colour);
    ChangedEverywhere();
    Charge(cost::kPaletteUs);
}

void Console::ResetPalette() {
    if (!HasPaletteRegisters(settings_.adapter)) return;
    screen_.palette = Screen::kDefaultPalette;
    ChangedEverywhere();
    Charge(cost::kPaletteUs);
}
