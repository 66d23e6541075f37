// The game's application object: the engine's start-up, frame and shut-down with the
// game's fonts, resources and first screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/game_app.h"

namespace ui {
class UIScreenBorder;
}

class CucApp : public GameApp {
 public:
  explicit CucApp(std::unique_ptr<WindowHandler> handler, const std::string& logPath = "");
  ~CucApp() override;

  std::string GetSaveFileName() override { return "cuca_" + GetSaveName() + ".rms"; }
  std::string GetCheatName() const override { return "velmorund"; }
  bool UsesEngineMainMenu() override { return false; }
  // The game's store: the framework's blocks and the game's own behind the engine's record.
  std::unique_ptr<GameRMS> CreateRMS() override;
  void InitFonts() override;
  // The distribution's splash pages, played on the loading worker.
  void ShowSplash() override;
  void LoadResources() override;
  bool Tick() override;
  bool Shutdown() override;

  // Stops after this many frames (none: run until closed) and saves the last one as
  // path + ".bmp" (none: no screenshot); for quick checks of the program.
  void SetFrameLimit(long frames, std::string screenshotPath);

 private:
  std::unique_ptr<ui::UIScreenBorder> border_;
  long frameLimit_ = -1;
  long frame_ = 0;
  std::string screenshotPath_;
};

// Hands the engine's lower layers the game-flow calls they make (the frame tick, shut-down,
// the language change, the window focus).
void InstallGameHooks();
