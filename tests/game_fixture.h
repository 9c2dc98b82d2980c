// A fresh game on a fresh headless console in a scratch folder of its own, for the tests of the
// game's procedures.
#pragma once

#include "console_rig.h"
#include "record/game.h"

struct GameFixture : ConsoleRig {
    explicit GameFixture(Console::Settings settings = {}, HeadlessHost::Options options = {})
        : ConsoleRig(settings, std::move(options)), game(console) {}

    Game game;
};
