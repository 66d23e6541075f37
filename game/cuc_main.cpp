#include "game/cuc_main.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/game_rms.h"
#include "app/app_base.h"
#include "core/log.h"
#include "game/cuc_icon.h"
#include "game/cuc_sys_opt.h"
#include "game/screens/cuc_play_state.h"
#include "platform/win32/display_connection.h"
#include "platform/win32/icon.h"
#include "platform/win32/message_box.h"
#include "platform/win32/window.h"

namespace {
constexpr const char* kCucTitle = "Curio Caravan 2: Lanternfall";
}  // namespace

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

std::vector<std::string> ReadCucArguments(const std::vector<std::string>& args,
                                          std::string* dataFolder) {
  std::vector<std::string> ignored;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--developer") {
      hom::SetCucDeveloperSwitch(true);
    } else if (arg == "--data" && dataFolder && i + 1 < args.size()) {
      *dataFolder = args[++i];
    } else {
      ignored.push_back(arg);
    }
  }
  return ignored;
}

bool IsCucDataFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base(folder.empty() ? "." : folder);
  return fs::is_regular_file(base / "config.ini", ec) || fs::is_regular_file(base / "cuca.arc", ec);
}

std::string FindCucDataFolder(const std::string& given, const std::string& programFolder) {
  if (!given.empty()) return IsCucDataFolder(given) ? given : std::string();
  if (IsCucDataFolder(".")) return ".";
  if (programFolder.empty()) return std::string();
  const std::filesystem::path program(programFolder);
  for (const std::filesystem::path& candidate :
       {program, program / "data", program / ".." / "data", program / ".." / ".." / "data"}) {
    if (IsCucDataFolder(candidate.string())) return candidate.lexically_normal().string();
  }
  return std::string();
}

void ReportCucStartFailure(const std::string& why) {
  std::fprintf(stderr, "cuca: %s\n", why.c_str());
  MessageBoxA(nullptr, why.c_str(), kCucTitle, MB_OK | MB_ICONERROR);
}

int RunCucProgram(const CucAppMaker& maker, const std::function<void(CucApp&)>& prepare) {
  AppBase::KeepProgressOffTerminal();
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
  if (!window->Create(kCucTitle, kCucTitle, 0, 0, 1024, 768)) {
    // A desktop game with no display would run unseen until killed: it ends, saying why.
    const std::string noDisplay = platform::NoDisplay();
    if (!noDisplay.empty()) {
      std::fprintf(stderr, "cuca: no display to show the game on: %s\n", noDisplay.c_str());
    }
    app.reset();
    options->Shutdown();
    platform::EndVideo();
    platform::EndIfDisplayLost(-1);
    return -1;
  }
  int code = 0;
  const bool started = app->Init();
  if (started && !app->GetStartFailure().empty()) {
    // Missing data: a black window that never ends helps nobody.
    VLOG(MSG_FATAL, app->GetStartFailure());
    ReportCucStartFailure(app->GetStartFailure() +
                          " The game's data is incomplete; it cannot start.");
    code = 1;
  } else if (started) {
    while (app->Tick()) {
    }
    // A won level whose end was still under way keeps it: the last save is what the next
    // start finds.
    CucPlayState::KeepEndAsProgramEnds();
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
    // A display lost during the start: the game never ran, and nothing is saved yet.
    if (platform::DisplayConnectionLost()) platform::EndIfDisplayLost(1);
  }
  // A second signal, or a display that goes now, need not wait for the rest.
  platform::SavesWritten();
  app->Shutdown();
  app.reset();
  options->Shutdown();
  options.reset();
  // The window system goes now, not from an exit handler: closing the display ends the GL
  // driver's screen and joins its worker threads, which would otherwise still run while the
  // process exits, among the libraries' exit-time destructors and under the leak checker.
  platform::EndVideo();
  platform::EndIfDisplayLost(code);
  return code;
}
