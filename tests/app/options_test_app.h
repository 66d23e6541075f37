// An application with a scripted window handler for the option screens and the touch
// scroller: the desktop size, the window frame and the mode switches are the test's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/game_app.h"
#include "app/window_handler.h"
#include "core/game_rms.h"

namespace testing_support {

// A window handler that creates nothing and changes no real display mode. It reports a 1024x768
// active window, a fixed desktop and a fixed frame, and it records each mode switch as text for
// tests to compare.
class ScriptedWindowHandler : public WindowHandler {
 public:
  ScriptedWindowHandler() : WindowHandler(1024, 768, "") {
    currentWidth = 1024;
    currentHeight = 768;
    active = true;
  }
  bool Create(const std::string&, const std::string&, int, int, int, int) override { return true; }
  bool InitGraphics() override { return true; }
  // Only sets the quit flag; no window is closed.
  bool RequestQuit() override {
    quit = true;
    return true;
  }
  bool PumpMessages(float) override { return true; }
  void ApplyDisplayMode() override {}
  // Reports the frameX by frameY border size, 8 by 30 unless a test changes it.
  void GetFrameSize(int* width, int* height) override {
    *width = frameX;
    *height = frameY;
  }
  bool Minimize() override { return true; }
  bool Restore() override { return true; }
  // Records the request as text; for example, EnterFullScreen(1920, 1080) appends "full
  // 1920x1080".
  void EnterFullScreen(int width, int height) override {
    switches.push_back("full " + std::to_string(width) + "x" + std::to_string(height));
  }
  void EnterWindowed(int width, int height) override {
    switches.push_back("window " + std::to_string(width) + "x" + std::to_string(height));
  }
  std::string GetOSLanguage() override { return "english"; }
  std::string GetSaveFolder() override { return ""; }
  bool SetCursorFile(const std::string&) override { return true; }
  // Always succeeds and reports desktopWidth by desktopHeight at depth 32. QueryDesktopMode
  // returns the same values.
  bool GetDesktopMode(uint32_t* width, uint32_t* height, uint32_t* depth) override {
    *width = desktopWidth;
    *height = desktopHeight;
    *depth = 32;
    return true;
  }
  bool QueryDesktopMode(uint32_t* width, uint32_t* height, uint32_t* depth) override {
    return GetDesktopMode(width, height, depth);
  }
  // Accepts any mode without changing what GetDesktopMode reports.
  bool ChangeDesktopMode(uint32_t, uint32_t, uint32_t) override { return true; }
  bool RestoreDesktopMode() override { return true; }
  bool DetectWideScreen() override { return false; }

  uint32_t desktopWidth = 1920;
  uint32_t desktopHeight = 1080;
  int frameX = 8;
  int frameY = 30;
  std::vector<std::string> switches;
};

class OptionsTestApp : public GameApp {
 public:
  OptionsTestApp() : GameApp(std::make_unique<ScriptedWindowHandler>()) {}
  std::string GetSaveFileName() override { return "options_test.rms"; }
  // Both answers come from the public fields below, so tests can flip them between calls.
  bool IsFullScreenAllowed() override { return fullScreenAllowed; }
  bool IsCheatProfile() const override { return cheat; }

  ScriptedWindowHandler& Handler() {
    // The cast holds because the constructor installs a ScriptedWindowHandler; it is valid only
    // while that handler is still the app's.
    return static_cast<ScriptedWindowHandler&>(*GetWindowHandler());
  }
  // A fresh store saved in folder (ending with a separator).
  GameRMS& MakeStore(const std::string& folder, bool profileFullScreen = false) {
    // Chooses the store whose UsesProfileFullScreen returns true when profileFullScreen is set.
    std::unique_ptr<GameRMS> rms =
        profileFullScreen ? std::make_unique<PerProfileStore>() : std::make_unique<GameRMS>();
    // The location must be set before Load so the file is read from folder. SetRMS then takes
    // ownership, and the reference returned is the app's installed store.
    rms->SetSaveLocation(folder, GetSaveFileName());
    rms->Load();
    SetRMS(std::move(rms));
    return *GetRMS();
  }

  bool fullScreenAllowed = true;
  bool cheat = false;

 private:
  // Differs from GameRMS only in reporting that full screen is kept per profile.
  class PerProfileStore : public GameRMS {
   public:
    bool UsesProfileFullScreen() const override { return true; }
  };
};

}  // namespace testing_support
