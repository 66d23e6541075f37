// Program entry: the game's start-up (game/cuc_main.cpp) with the quick-check settings.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/cuc_main.h"

int main(int argc, char** argv) {
  // "--developer" turns the console, the editors and the debug menu on.
  const std::vector<std::string> ignored =
      ReadCucArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  for (const std::string& arg : ignored)
    std::fprintf(stderr, "cuca: unknown argument %s\n", arg.c_str());
  return RunCucProgram(nullptr, [](CucApp& app) {
    // VANTOR_FRAMES=N stops after N frames; VANTOR_SCREENSHOT=<path> then saves the last
    // frame as <path>.bmp.
    if (const char* frames = std::getenv("VANTOR_FRAMES")) {
      const char* shot = std::getenv("VANTOR_SCREENSHOT");
      app.SetFrameLimit(std::strtol(frames, nullptr, 10), shot ? shot : "");
    }
  });
}
