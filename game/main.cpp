// Program entry: the window handler and its save folder, the application, the window, then
// the application's start-up, frames and shut-down.
#include <cstdlib>
#include <memory>
#include <string>

#include "app/window_handler.h"
#include "game/cuc_app.h"

int main() {
  constexpr const char* kTitle = "Curio Caravan 2: Lanternfall";
  auto handler = std::make_unique<WindowHandlerWin32>(1024, 768, "CUCA");
  const std::string folder = handler->GetSaveFolder();
  WindowHandlerWin32* window = handler.get();
  InstallGameHooks();
  auto app = std::make_unique<CucApp>(std::move(handler), folder + "cuca.log");
  // VANTOR_FRAMES=N stops after N frames; VANTOR_SCREENSHOT=<path> then saves the last
  // frame as <path>.bmp.
  if (const char* frames = std::getenv("VANTOR_FRAMES")) {
    const char* shot = std::getenv("VANTOR_SCREENSHOT");
    app->SetFrameLimit(std::strtol(frames, nullptr, 10), shot ? shot : "");
  }
  if (!window->Create(kTitle, kTitle, 0, 0, 1024, 768)) return -1;
  app->Run();
  app.reset();
  return 0;
}
