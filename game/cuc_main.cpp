#include "game/cuc_main.h"

#include "core/game_rms.h"
#include "core/log.h"
#include "game/cuc_icon.h"
#include "game/cuc_sys_opt.h"
#include "platform/win32/icon.h"

CucWin32Handler::CucWin32Handler() : WindowHandlerWin32(1024, 768, kShortName) {
  platform::AddIconResource(kCucIconResource, kCucIconPng, kCucIconPngSize);
}

CucWin32Handler::~CucWin32Handler() = default;

HICON CucWin32Handler::GetIcon() {
  return LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kCucIconResource));
}

HICON CucWin32Handler::GetSmallIcon() {
  return GetIcon();
}

std::vector<std::string> ReadCucArguments(const std::vector<std::string>& args) {
  std::vector<std::string> ignored;
  for (const std::string& arg : args) {
    if (arg == "--developer") {
      hom::SetCucDeveloperSwitch(true);
    } else {
      ignored.push_back(arg);
    }
  }
  return ignored;
}

int RunCucProgram(const CucAppMaker& maker, const std::function<void(CucApp&)>& prepare) {
  constexpr const char* kTitle = "Curio Caravan 2: Lanternfall";
  auto handler = std::make_unique<CucWin32Handler>();
  const std::string folder = handler->GetSaveFolder();
  CucWin32Handler* window = handler.get();
  InstallGameHooks();
  // The options object comes before the application and outlives it.
  auto options = std::make_unique<hom::CucSysOpt>();
  options->Init();
  const std::string logPath = folder + "cuca.log";
  std::unique_ptr<CucApp> app = maker ? maker(std::move(handler), logPath)
                                      : std::make_unique<CucApp>(std::move(handler), logPath);
  if (prepare) prepare(*app);
  if (hom::CucDeveloperSwitch()) {
    VLOG(MSG_COMMENT, "Developer switch on: console, editors and debug menu enabled");
  }
  if (!window->Create(kTitle, kTitle, 0, 0, 1024, 768)) {
    app.reset();
    options->Shutdown();
    return -1;
  }
  if (app->Init()) {
    while (app->Tick()) {
    }
    // A store that never loaded would overwrite the player's file with an empty one.
    GameRMS* rms = GameRMS::Instance();
    if (rms && rms->IsLoaded()) {
      rms->Save();
    } else {
      VLOG(MSG_WARNING, "The saved games were not loaded: nothing is saved at exit");
    }
  } else {
    // No device, or the player closed the window during the splash: no frame runs.
    VLOG(MSG_COMMENT, "Start-up ended early: the program closes");
  }
  app->Shutdown();
  app.reset();
  options->Shutdown();
  options.reset();
  return 0;
}
