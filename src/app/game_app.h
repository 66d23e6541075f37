// The application object: the one GameApp of the running program, reached through
// g_app. Holds the window handler and the saved-game store, and answers the questions the
// engine asks of the running game (save-file name, cheat mode, wide layout).
#pragma once

#include <memory>
#include <string>

#include "app/window_handler.h"
#include "core/game_rms.h"

class GameApp {
 public:
  static constexpr const char* kDefaultCheatName = GameRMS::kDefaultCheatName;

  // Takes the handler (may be null) and becomes the global application.
  explicit GameApp(std::unique_ptr<WindowHandler> handler);
  virtual ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Makes the application's save store; the game returns its own store class.
  virtual std::unique_ptr<GameRMS> CreateRMS();
  // The save file's name without its folder.
  virtual std::string GetSaveFileName() = 0;
  // The profile name that unlocks the hidden cheat mode; from the setting, empty for none.
  virtual std::string GetCheatName() const { return cheatName_; }
  // True without a store; false without a current profile; else its cheat flag.
  virtual bool IsCheatMode() const;

  virtual bool IsFullScreenAllowed() { return true; }
  // Whether the program sleeps 100 ms a frame while its window is inactive.
  virtual bool SleepsWhenInactive() { return true; }
  virtual std::string GetLocalizationPath(const std::string& language) {
    return "localization/" + language + ".bin";
  }
  virtual std::string GetDefaultLanguage() { return "english"; }
  // The letter-box offsets of the game area inside the handler's current size, given to
  // the screen offset and the graphics object.
  void ComputeLetterbox();

  // The cheat-name setting (its default is kDefaultCheatName); the store gets it too.
  void SetCheatName(const std::string& name);

  WindowHandler* GetWindowHandler() const { return windowHandler_.get(); }
  GameRMS* GetRMS() const { return rms_.get(); }
  // Takes the store made by CreateRMS, gives it the application's settings and makes it
  // the store of the running program; a previous one is deleted.
  void SetRMS(std::unique_ptr<GameRMS> rms);
  // Gives a store the save folder, the save-file name and the cheat name.
  void ConfigureRMS(GameRMS& rms);

  // Set during start-up when the wide-screen layout is chosen.
  void SetWideLayout(bool on) { wideLayout_ = on; }
  bool UsesWideLayout() const { return wideLayout_; }
  // The 4:3 game area is shown letter-boxed inside a wide window: the wide layout is on and
  // the window is wide although the desktop is not.
  bool IsGameAreaLetterboxed() const;

 private:
  std::unique_ptr<WindowHandler> windowHandler_;
  std::unique_ptr<GameRMS> rms_;
  std::string cheatName_ = kDefaultCheatName;
  bool wideLayout_ = false;
};

// The running application; null before it is made and after it is deleted.
extern GameApp* g_app;
