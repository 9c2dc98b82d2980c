// The keyboard as the game polls it: one keystroke at a time from the BIOS buffer, never waiting,
// as an empty string, one character, or the character 0 and a scan code.
#include <string>

#include "console/console.h"
#include "console/internal/operation_costs.h"
#include "console/host.h"
#include "console/scan_codes.h"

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
    if (key.size() == 2 && !scan::Reported(static_cast<uint8_t>(key[1]))) return {};
    return key;
}

void Console::FlushKeys() {
    Charge(cost::kKeyPollUs);
    host_.CatchUp(*this);
    keys_.clear();
}

std::string Console::UpperCase(std::string keys) {
    for (char& character : keys) {
        if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
    }
    return keys;
}
