// The one run-time error trap: a failing operation runs the armed handler and goes on without its
// effect; a failure with no handler, or inside the handler, reports itself and ends the program.
#include <string>

#include "console/console.h"
#include "console/errors.h"

namespace {

constexpr const char* kReturnPrompt = "Hit any key to return to system";
constexpr int kFailureStatus = 1;
constexpr int32_t kWaitForAKey = 0;  // a wait without a time limit

}  // namespace

void Console::ArmErrorTrap(std::function<void()> handler) { trapHandler_ = std::move(handler); }

void Console::ResumeNext() { trapRunning_ = false; }

void Console::Raise(int error, const char* where) {
    if (trapHandler_ && !trapRunning_) {
        trapRunning_ = true;
        // The handler may arm another one while it runs; it must not destroy itself doing so.
        const std::function<void()> handler = trapHandler_;
        handler();
        return;
    }
    // Untrapped: the report stays in whatever mode the screen is in, as the console writes it.
    if (cursorColumn_ != 1) NewLine();
    PrintText(std::string(ErrorMessage(error)) + " in " + where, true);
    PrintText(kReturnPrompt, false);
    WaitSeconds(kWaitForAKey);
    PollKey();
    throw ProgramEnded{kFailureStatus};
}
