// A fresh game on a fresh headless console, for the tests of the game's procedures.
#pragma once

#include "console/console.h"
#include "record/game.h"
#include "host/headless/headless_host.h"

struct GameFixture {
    explicit GameFixture(Console::Settings settings = {}, HeadlessHost::Options options = {})
        : host(options), console(host, settings), game(console) {}

    HeadlessHost host;
    Console console;
    Game game;
};
