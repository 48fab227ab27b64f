#pragma once
// The program's one pseudo-random generator: the phrases are drawn from it and
// the gradients dither with it, so that one seed repeats a whole run.

#include <cstdint>
#include <random>

std::mt19937& RandomGenerator();
// The program's entry seeds it once.
void Randomize(std::mt19937::result_type Seed);
// The next number of the generator scaled to 0 … Range − 1; 0 (and no number
// used) when Range is below 1.
int32_t RandomInt(int32_t Range);
