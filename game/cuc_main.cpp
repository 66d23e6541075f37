#include "game/cuc_main.h"

#include "app/window_handler.h"
#include "hom/core/hom_sys_opt.h"

int RunCucProgram(const CucAppMaker& maker, const std::function<void(CucApp&)>& prepare) {
  constexpr const char* kTitle = "Curio Caravan 2: Lanternfall";
  auto handler = std::make_unique<WindowHandlerWin32>(1024, 768, "CUCA");
  const std::string folder = handler->GetSaveFolder();
  WindowHandlerWin32* window = handler.get();
  InstallGameHooks();
  // The framework's options object comes before the application and outlives it.
  auto options = std::make_unique<hom::HOMSysOpt>();
  options->Init();
  const std::string logPath = folder + "cuca.log";
  std::unique_ptr<CucApp> app = maker ? maker(std::move(handler), logPath)
                                      : std::make_unique<CucApp>(std::move(handler), logPath);
  if (prepare) prepare(*app);
  const bool created = window->Create(kTitle, kTitle, 0, 0, 1024, 768);
  if (created) app->Run();
  app.reset();
  options->Shutdown();
  options.reset();
  return created ? 0 : -1;
}
