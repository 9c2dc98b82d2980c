// Random numbers and the conversions of reals to whole numbers that the game's picks rely on, with
// the time of day that seeds them.
#include <cmath>
#include <cstring>
#include <limits>

#include "console/console.h"
#include "console/internal/operation_costs.h"
#include "console/host.h"

namespace {

constexpr double kHundredthsPerSecond = 100.0;

// Random fractions are multiples of 2^-24: 24 bits of each value of the generator.
constexpr int kFractionBits = 24;
constexpr double kFractionScale = 1.0 / (1 << kFractionBits);

// The generator is SplitMix64 (Steele, Lea and Flood): a Weyl sequence through a bijective mixer,
// so different seeds start different sequences and every state gives a well mixed value.
constexpr uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ull;

uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

double Console::TimeOfDaySeconds() {
    // The clock of the operating system counts in hundredths of a second.
    int32_t hundredths = host_.TimeOfDayHundredths(nowUs_) % kHundredthsPerDay;
    if (hundredths < 0) hundredths += kHundredthsPerDay;
    return hundredths / kHundredthsPerSecond;
}

void Console::SeedRandom(double seed) {
    Charge(cost::kRandomUs);
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof seed);
    std::memcpy(&bits, &seed, sizeof bits);
    randomState_ = Mix(bits);
}

double Console::RandomFraction() {
    Charge(cost::kRandomUs);
    randomState_ += kGoldenGamma;
    return static_cast<double>(Mix(randomState_) >> (64 - kFractionBits)) * kFractionScale;
}

int16_t Console::RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const double rounded = std::nearbyint(value);
    if (rounded <= std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    if (rounded >= std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(rounded);
}

int Console::RandomPick(int count, int lowest) {
    return static_cast<int>(Floor(RandomFraction() * count)) + lowest;
}

double Console::Floor(double value) { return std::floor(value); }
