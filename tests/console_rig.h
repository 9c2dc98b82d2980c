// A console on a headless host in a fresh directory of its own (or the one the options name), for
// the tests of the console's services: read a row of text back, run a failure to its fatal report.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "file_bytes.h"
#include "scratch_directory.h"
#include "console/console.h"
#include "host/headless/headless_host.h"

struct ConsoleRig {
    explicit ConsoleRig(Console::Settings settings = {}, HeadlessHost::Options options = {})
        : directory(options.directory != HeadlessHost::Options{}.directory ? options.directory : scratch.Path().string()),
          host(WithDirectory(options, directory)),
          console(host, settings) {}

    // The text of a row of the mode 0 grid, as wide as the grid.
    std::string Row(int row) const {
        const Screen& screen = console.GetScreen();
        std::string text;
        for (int column = 1; column <= screen.textWidth; ++column) {
            text.push_back(static_cast<char>(screen.cells[(row - 1) * Screen::kMaxColumns + column - 1].code));
        }
        return text;
    }

    // Runs a failing step with a key on its way, and returns the status the program ended with.
    int RunToFatalReport(const std::function<void()>& step) {
        host.At(console.NowUs() + 1'000'000, [](Console& c) { c.KeyPress({true, 'x', 45}); });
        try {
            step();
        } catch (const ProgramEnded& ended) {
            return ended.status;
        }
        ADD_FAILURE() << "the failure did not end the program";
        return -1;
    }

    // Every row of the grid, one line each: where a report landed need not be known.
    std::string AllRows() const {
        std::string text;
        for (int row = 1; row <= Screen::kRows; ++row) text += Row(row) + "\n";
        return text;
    }

    std::string FileText(const std::string& name) const { return ReadAll(directory + "/" + name); }

    void WriteFileText(const std::string& name, const std::string& bytes) const {
        WriteAll(directory + "/" + name, bytes);
    }

    ScratchDirectory scratch;
    std::string directory;
    HeadlessHost host;
    Console console;

private:
    static HeadlessHost::Options WithDirectory(HeadlessHost::Options options, const std::string& directory) {
        options.directory = directory;
        return options;
    }
};
