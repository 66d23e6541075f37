// The application object: the one GameApp of the running program, reached through
// g_app. Holds the window handler and the saved-game store, and answers the questions the
// engine asks of the running game (save-file name, cheat mode, wide layout).
#pragma once

#include <memory>
#include <string>

#include "core/game_rms.h"

// The window handler as the application's services see it.
class WindowHandler {
 public:
  // gameFolder: the game's folder inside the save folder; empty for none.
  explicit WindowHandler(std::string gameFolder = "") : gameFolder_(std::move(gameFolder)) {}
  virtual ~WindowHandler() = default;

  // The per-user save folder, ending with a separator; each level created when missing. A
  // folder that cannot be found or created is shown in a message box, and the path is
  // returned all the same (empty when it could not be found).
  virtual std::string GetSaveFolder();
  // The desktop itself has a wide aspect (decided when the handler was made).
  virtual bool IsDesktopWide() const { return false; }
  // The game window was created with a wide aspect.
  virtual bool IsGameAreaWide() const { return false; }

 protected:
  std::string gameFolder_;
};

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
