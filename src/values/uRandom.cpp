#include "values/uRandom.h"

namespace {
std::mt19937 Generator;
} // namespace

std::mt19937& RandomGenerator() { return Generator; }

void Randomize(std::mt19937::result_type Seed) { Generator.seed(Seed); }

int32_t RandomInt(int32_t Range)
{
    if (Range < 1)
        return 0;
    // Multiply and keep the high half: one number per call, whatever the range.
    return int32_t((uint64_t(uint32_t(Generator())) * uint32_t(Range)) >> 32);
}
