// The game's own small random generator for the pet's choices: numbers 0..32767 from a
// state that tests can seed and read back.
#pragma once

#include <cstdint>

constexpr int32_t kCucRandMax = 32767;

int32_t CucRand();
void CucSeedRand(uint32_t seed);
uint32_t CucRandState();
