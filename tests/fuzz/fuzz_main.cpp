// The entry points libFuzzer calls: they hand over to the target named by the environment
// variable VANTOR_FUZZ_TARGET (a fuzz source's file name without ".cpp").
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/random_gen.h"
#include "fuzz/fuzz_target.h"
#include "game/tables/cuc_rand.h"
#include "hom/puzzles/hom_minigame_swapbase.h"

namespace fuzz {
namespace {

struct Target {
  OneInput run = nullptr;
  Initialize init = nullptr;
};

std::map<std::string, Target>& Targets() {
  static std::map<std::string, Target> targets;
  return targets;
}

OneInput g_run = nullptr;

// Every generator the code under test draws from, seeded alike before each input: an input
// then does the same whatever ran before it, and nothing falls back to the clock (the swap
// minigames seed their own generator from the time unless seeded first).
void SeedGenerators() {
  RandomGen::Instance().Seed(1);
  std::srand(1);
  CucSeedRand(1);
  hom::SeedSwapRandom(1);
}

}  // namespace

Registration::Registration(const char* name, OneInput run) { Targets()[name].run = run; }
Registration::Registration(const char* name, Initialize init) { Targets()[name].init = init; }

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const char* name = std::getenv("VANTOR_FUZZ_TARGET");
  const auto found = name ? fuzz::Targets().find(name) : fuzz::Targets().end();
  if (found == fuzz::Targets().end() || !found->second.run) {
    std::fprintf(stderr, "VANTOR_FUZZ_TARGET names no target (%s); the targets:\n",
                 name ? name : "unset");
    for (const auto& [target, entry] : fuzz::Targets()) std::fprintf(stderr, "  %s\n", target.c_str());
    std::exit(2);
  }
  fuzz::g_run = found->second.run;
  fuzz::SeedGenerators();
  return found->second.init ? found->second.init(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SeedGenerators();
  return fuzz::g_run(data, size);
}
