// Program entry: finds the save folder, opens the log there and runs the start-up steps.
#include <string>

#include "app/save_folder.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "platform/kernel/kernel.h"

int main() {
  std::string folder;
  std::string error;
  if (!app::MakeSaveFolder("CUCA", &folder, &error)) {
    OutputDebugStringA(("Failed to create the save folder: " + error + "\n").c_str());
    return 1;
  }
  const std::string logPath = folder + "cuca.log";
  Log::Instance().Open(logPath.c_str());
  GameClock::Instance();
  VLOG(MSG_INIT, "Save folder " << folder);
  VLOG(MSG_INIT, "Start-up finished; no window yet");
  Log::Instance().Close();
  return 0;
}
