// quadrimosaic in a web browser: the same game and console on the page's canvas, with its saved
// games in the browser's storage for the site. When it ends, the exit box stays on the canvas,
// goes to the browser's console as the window leaves it in the terminal, and the page offers
// another game.
#include <cstdio>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/screen_picture.h"
#include "record/game.h"
#include "game/program.h"
#include "host/time_of_day.h"
#include "host/web/slot_storage.h"
#include "host/web/web_host.h"

extern "C" {
int qm_page_time_parameter(char* out, int size);
void qm_page_ended();
}

namespace {

// The page's "time" parameter, for tests only: the clock starts there, as with the runner's --time.
std::optional<int32_t> FixedTimeOfDay() {
    char text[32];
    const int length = qm_page_time_parameter(text, sizeof text);
    if (length < 0) return std::nullopt;
    int32_t hundredths = 0;
    if (length >= static_cast<int>(sizeof text) || !ParseTimeOfDay(std::string(text, length), hundredths)) {
        std::fprintf(stderr, "quadrimosaic: time=%s is not a time of day (HH:MM:SS or HH:MM:SS.hh)\n", text);
        return std::nullopt;
    }
    return hundredths;
}

}  // namespace

int main() {
    WebHost host(OpenSlotStorage(), FixedTimeOfDay());
    Console console(host, Console::Settings{Adapter::Ega, 2});
    Game game(console);
    int status = 0;
    try {
        RunProgram(game);
    } catch (const ProgramEnded& ended) {
        status = ended.status;
    }
    host.ShowLastScreen(console);
    const std::string text = FinalScreenText(console.GetScreen());
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    qm_page_ended();
    return status;
}
