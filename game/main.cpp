// Program entry: the game's start-up (game/cuc_main.cpp) with the quick-check settings.
#include <cstdlib>
#include <string>

#include "game/cuc_main.h"

int main() {
  return RunCucProgram(nullptr, [](CucApp& app) {
    // VANTOR_FRAMES=N stops after N frames; VANTOR_SCREENSHOT=<path> then saves the last
    // frame as <path>.bmp.
    if (const char* frames = std::getenv("VANTOR_FRAMES")) {
      const char* shot = std::getenv("VANTOR_SCREENSHOT");
      app.SetFrameLimit(std::strtol(frames, nullptr, 10), shot ? shot : "");
    }
  });
}
