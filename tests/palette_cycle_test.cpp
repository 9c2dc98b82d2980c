// The "Z" key: attribute 8 shows colours 1..14 in turn and then starts again, the cycle carries on
// from where it stood, and in the 4-colour mode the key changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/script/script_runner.h"
#include "graphics/palette_cycle.h"
#include "puzzle_rig.h"
#include "scratch_directory.h"

namespace {

TEST(CyclePalette, AttributeEightRunsThroughColoursOneToFourteenAndWraps) {
    PuzzleRig rig(3);
    for (int press = 1; press <= 29; ++press) {
        CyclePalette(rig.game);
        const int want = (press - 1) % 14 + 1;
        ASSERT_EQ(rig.console.GetScreen().palette[8], want) << "press " << press;
        ASSERT_EQ(rig.game.state.paletteCycle, want);
    }
    for (int attribute = 0; attribute < 16; ++attribute) {
        if (attribute != 8) {
            EXPECT_EQ(rig.console.GetScreen().palette[attribute], attribute);
        }
    }
}

// A new game restores the palette but not the cycle: after seven presses the next shows colour 8.
TEST(CyclePalette, CycleCarriesOnAfterAPaletteReset) {
    PuzzleRig rig(3);
    rig.game.state.paletteCycle = 7;
    rig.console.SetScreenMode(7);
    CyclePalette(rig.game);
    EXPECT_EQ(rig.console.GetScreen().palette[8], 8);
    EXPECT_EQ(rig.game.state.paletteCycle, 8);
}

// The whole game: start a game of single-colour blocks (every body in attribute 8 in 16 colours) in
// the chosen mode, press Z once, and take the state (without the
// clock, which runs on) and the picture before and after.
struct AroundZ {
    std::string stateBefore, stateAfter, shotBefore, shotAfter;
};

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string WithoutClock(const std::string& state) {
    std::istringstream lines(state);
    std::string kept, line;
    while (std::getline(lines, line)) {
        if (line.rfind("time ", 0) != 0) kept += line + "\n";
    }
    return kept;
}

AroundZ PlayZ(bool fourColours) {
    const ScratchDirectory scratch;
    const std::filesystem::path& dir = scratch.Path();
    const std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
    std::istringstream script(std::string("idle\n") + (fourColours ? "key 1\n" : "") + "key 2 2\nkey Enter\nidle\nstate -\nshot " +
                              before + "\nkey z\nidle\nstate -\nshot " + after + "\n");
    std::ostringstream out, err;
    ScriptOptions options;
    options.directory = dir.string();
    RunScript("z.script", script, options, out, err);
    EXPECT_EQ(err.str(), "");
    const std::string all = out.str();
    // Each state starts with its first field.
    const size_t second = all.find("screenMode", 1);
    AroundZ seen;
    if (second != std::string::npos) {
        seen = {WithoutClock(all.substr(0, second)), WithoutClock(all.substr(second)), Slurp(before), Slurp(after)};
    }
    return seen;
}

TEST(ZKey, ChangesNothingInFourColoursAndCyclesInSixteen) {
    const AroundZ four = PlayZ(true);
    EXPECT_NE(four.stateBefore.find("screenMode 1\n"), std::string::npos);
    EXPECT_NE(four.stateBefore.find("paletteCycle 0\n"), std::string::npos);
    EXPECT_EQ(four.stateAfter, four.stateBefore);
    EXPECT_FALSE(four.shotBefore.empty());
    EXPECT_TRUE(four.shotAfter == four.shotBefore);

    const AroundZ sixteen = PlayZ(false);
    EXPECT_NE(sixteen.stateBefore.find("screenMode 7\n"), std::string::npos);
    EXPECT_NE(sixteen.stateBefore.find("colorScheme 2\n"), std::string::npos);
    EXPECT_NE(sixteen.stateAfter.find("paletteCycle 1\n"), std::string::npos);
    EXPECT_FALSE(sixteen.shotAfter == sixteen.shotBefore);
}

}  // namespace
