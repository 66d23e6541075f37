/*
 * Advances one shared 32-bit state by a wrapping multiply-add and returns its bits 16 to 30;
 * seeding overwrites that state.
 */
#include "game/tables/cuc_rand.h"

namespace {

uint32_t& CucRandSlot() {
  static uint32_t state = 1;
  return state;
}

}  // namespace

int32_t CucRand() {
  uint32_t& state = CucRandSlot();
  state = state * 1103515245u + 12345u;
  return static_cast<int32_t>((state / 65536u) % 32768u);
}

void CucSeedRand(uint32_t seed) {
  CucRandSlot() = seed;
}

uint32_t CucRandState() {
  return CucRandSlot();
}
