// The 16-colour palette: which changes are allowed on which adapter, that -1 asks for none, and
// that a change recolours the picture without touching a pixel.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/screen_picture.h"
#include "tests/graphics_rig.h"

namespace {

// Each case makes one palette request on a fresh rig and says whether it raises a failure and
// whether the palette ends up different. With both flags false the request is accepted without
// effect, as colour -1 is on the EGA in mode 7, even for attribute 16.
struct PaletteCase {
    Adapter adapter;
    int mode;
    int attribute;
    int32_t colour;
    bool refused;
    bool changed;
};

TEST(PaletteTest, EntriesAllowedByAdapterAttributeAndColour) {
    const PaletteCase cases[] = {
        {Adapter::Ega, 7, 8, 1, false, true},   {Adapter::Ega, 7, 8, -1, false, false},
        {Adapter::Ega, 7, 16, -1, false, false}, {Adapter::Ega, 7, 16, 1, true, false},
        {Adapter::Ega, 7, 8, 16, true, false},  {Adapter::Ega, 7, -1, 3, true, false},
        {Adapter::Ega, 7, 8, -2, true, false},  {Adapter::Ega, 7, 15, 0, false, true},
        {Adapter::Ega, 1, 4, 2, true, false},   {Adapter::Cga, 1, 1, 2, true, false},
        {Adapter::Cga, 1, 1, -1, true, false},  {Adapter::None, 0, 1, 2, true, false},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "adapter " << static_cast<int>(c.adapter) << " mode " << c.mode
                                        << " attribute " << c.attribute << " colour " << c.colour);
        GraphicsRig rig(c.mode, c.adapter);
        // A copy, not a reference: the comparison below needs the palette as it stood before the
        // request.
        const auto before = rig.console.GetScreen().palette;
        rig.console.SetPaletteEntry(c.attribute, c.colour);
        EXPECT_EQ(rig.failures, c.refused ? 1 : 0);
        // Whole palettes are compared, so a case that sets an entry to the colour it already shows
        // has to say unchanged.
        EXPECT_EQ(rig.console.GetScreen().palette != before, c.changed);
        // Attributes -1 and 16 occur only in cases that change nothing, so the index below stays
        // inside the palette.
        if (c.changed) {
            EXPECT_EQ(rig.console.GetScreen().palette[static_cast<size_t>(c.attribute)], c.colour);
        }
    }
}

TEST(PaletteTest, ChangeRecoloursThePictureWithoutTouchingPixels) {
    GraphicsRig rig(7);
    // The filled box covers the top-left corner, so the picture's first pixel follows entry 8:
    // colour 1 after the change, colour 8 after the reset.
    rig.console.DrawBox(0, 0, 9, 9, 8, true);
    const auto pixels = rig.console.GetScreen().pixels;
    const uint64_t version = rig.console.GetScreen().version;
    rig.console.SetPaletteEntry(8, 1);
    EXPECT_EQ(rig.console.GetScreen().pixels, pixels);
    EXPECT_GT(rig.console.GetScreen().version, version) << "viewers must redraw";
    EXPECT_EQ(RenderPicture(rig.console.GetScreen()).rgb[0], StandardColour(1));
    rig.console.ResetPalette();
    EXPECT_EQ(rig.console.GetScreen().pixels, pixels);
    EXPECT_EQ(RenderPicture(rig.console.GetScreen()).rgb[0], StandardColour(8));
    EXPECT_EQ(rig.failures, 0);
}

TEST(PaletteTest, ResetWithoutPaletteHardwareDoesNothingAndRaisesNothing) {
    for (const Adapter adapter : {Adapter::Cga, Adapter::None}) {
        GraphicsRig rig(0, adapter);
        const uint64_t version = rig.console.GetScreen().version;
        // The emulated clock must stand still as well: on these adapters a reset costs the program
        // no time.
        const int64_t now = rig.console.NowUs();
        rig.console.ResetPalette();
        EXPECT_EQ(rig.failures, 0);
        EXPECT_EQ(rig.console.GetScreen().version, version);
        EXPECT_EQ(rig.console.NowUs(), now);
    }
}

}  // namespace
