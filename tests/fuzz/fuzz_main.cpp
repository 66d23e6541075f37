// The entry points libFuzzer calls: they hand over to the target named by the environment
// variable VANTOR_FUZZ_TARGET (a fuzz source's file name without ".cpp").
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/random_gen.h"
#include "fuzz/fuzz_target.h"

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
  // The shared generator is seeded with the clock on first use: a fixed seed instead, so that
  // a run depends on its inputs only and a found input does the same when run again.
  RandomGen::Instance().Seed(1);
  return found->second.init ? found->second.init(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::g_run(data, size);
}
