// Program entry: the window handler and its save folder, the application, the window, then
// the application's start-up, frames and shut-down.
#include <cstdlib>
#include <memory>
#include <string>

#include "app/window_handler.h"
#include "game/cuc_app.h"
#include "hom/core/hom_sys_opt.h"

int main() {
  constexpr const char* kTitle = "Curio Caravan 2: Lanternfall";
  auto handler = std::make_unique<WindowHandlerWin32>(1024, 768, "CUCA");
  const std::string folder = handler->GetSaveFolder();
  WindowHandlerWin32* window = handler.get();
  InstallGameHooks();
  // The framework's options object comes before the application and outlives it.
  auto options = std::make_unique<hom::HOMSysOpt>();
  options->Init();
  auto app = std::make_unique<CucApp>(std::move(handler), folder + "cuca.log");
  // VANTOR_FRAMES=N stops after N frames; VANTOR_SCREENSHOT=<path> then saves the last
  // frame as <path>.bmp.
  if (const char* frames = std::getenv("VANTOR_FRAMES")) {
    const char* shot = std::getenv("VANTOR_SCREENSHOT");
    app->SetFrameLimit(std::strtol(frames, nullptr, 10), shot ? shot : "");
  }
  const bool created = window->Create(kTitle, kTitle, 0, 0, 1024, 768);
  if (created) app->Run();
  app.reset();
  options->Shutdown();
  options.reset();
  return created ? 0 : -1;
}
