// The keyboard as the game polls it: one keystroke at a time from the BIOS buffer, never waiting,
// as an empty string, one character, or the character 0 and a scan code.
#include <string>

#include "console/console.h"
#include "console/internal/operation_costs.h"
#include "console/host.h"

namespace {

// The keys without a character that the keyboard services report; any other one (Ctrl-Break,
// which leaves scan code 0, among them) is taken from the buffer and reads as no key.
bool ReportedScanCode(uint8_t scan) {
    return scan == 3 || scan == 15 || (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) ||
           (scan >= 44 && scan <= 50) || (scan >= 59 && scan <= 68) || scan == 71 || scan == 72 ||
           scan == 73 || scan == 75 || scan == 77 || (scan >= 79 && scan <= 140);
}

}  // namespace

std::string Console::PollKey() {
    Charge(cost::kKeyPollUs);
    if (keys_.empty()) {
        ++emptyPolls_;
        // The game is idle: let a real host sleep until the next frame or the next input.
        host_.Sleep(*this, nowUs_ + Host::kFrameUs, true);
        return {};
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    if (key.size() == 2 && !ReportedScanCode(static_cast<uint8_t>(key[1]))) return {};
    return key;
}

void Console::FlushKeys() {
    Charge(cost::kKeyPollUs);
    keys_.clear();
}

std::string Console::UpperCase(std::string keys) {
    for (char& c : keys) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return keys;
}
