// The application as the engine's lower layers see it: the window handler, the
// configuration script, the saved-game store, the game-script helper, the camera, the
// display mode and the loading-screen progress, and the questions the engine asks of the
// running game (save-file name, cheat mode, wide layout, language files, focus, prompts, the
// quit question, boot videos). The application object of the program (GameApp, which composes
// the game flow, audio and console above this layer) derives from it; constructing it
// registers it as the running one (AppBase::Get), deleting it unregisters it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/window_handler.h"
#include "core/game_rms.h"
#include "core/seam.h"
#include "script/state_holder.h"

class GameScript;

namespace camera {
class FbCamera;
}
namespace ui {
class UIWidget;
}

// A keyframed video of the boot splash, open for as long as the object lives.
class BootVideo {
 public:
  virtual ~BootVideo() = default;
  virtual int32_t GetFrameCount() = 0;
  // Seconds played so far.
  virtual float GetPlayTime() = 0;
  virtual void Tick(float dt) = 0;
  // Drawn at (0, 0) at scale 1.
  virtual void Render() = 0;
};

class AppBase {
  VANTOR_SEAM(AppBase)

 public:
  static constexpr const char* kDefaultCheatName = GameRMS::kDefaultCheatName;
  static constexpr const char* kDefaultSaveName = "quillet";
  static constexpr const char* kConfigFile = "config.ini";
  static constexpr int32_t kDefaultLoadingSteps = 1000;

  // Takes the handler (may be null) and becomes the running application; settles the
  // operating system's language and opens the log at logPath (none when empty).
  explicit AppBase(std::unique_ptr<WindowHandler> handler, const std::string& logPath = "");
  virtual ~AppBase();
  AppBase(const AppBase&) = delete;
  AppBase& operator=(const AppBase&) = delete;

  virtual bool Quit();
  virtual bool ResetDisplay();

  // The save file's name without its folder.
  virtual std::string GetSaveFileName() = 0;

  // --- Defaults the game may replace -------------------------------------------------------
  virtual bool IsFullScreenAllowed() { return true; }
  virtual bool WantsFullScreen() { return false; }
  // Whether the program sleeps 100 ms a frame while its window is inactive.
  virtual bool SleepsWhenInactive() { return true; }
  // The profile name that unlocks the hidden cheat mode; from the setting, empty for none.
  virtual std::string GetCheatName() const { return cheatName_; }
  // True without a store; false without a current profile; else its cheat flag.
  virtual bool IsCheatProfile() const;
  virtual std::string GetLocalizationPath(const std::string& language) {
    return LocalizationPathOf(language);
  }
  virtual std::string GetDefaultLanguage() { return "english"; }
  virtual std::string GetFontsFile() { return "fonts/fonts.lua"; }
  // The window handler's quit flag (true without a handler).
  virtual bool IsQuitting();
  virtual void CreateGameScript();
  // Makes the application's save store; the game returns its own store class.
  virtual std::unique_ptr<GameRMS> CreateRMS();

  // --- What the window layer asks of the layers above it ------------------------------------
  // The window gained (true) or lost (false) the focus.
  virtual void OnWindowFocus(bool gained) = 0;
  // The close box of a handler that confirms quitting: shows the question; false when it
  // cannot be shown (the handler then quits at once).
  virtual bool AskQuitQuestion() = 0;
  // A localisation table loaded: the running screens refresh their texts.
  virtual void OnLanguageChanged() = 0;
  // Shows the prompt box (name text, message, button text; no callback, not instant, kept on
  // top).
  virtual void ShowPrompt(const std::string& name, const std::string& message,
                          const std::string& button) = 0;
  // The boot splash's video of that name, or none (logged) when it cannot be had.
  virtual std::unique_ptr<BootVideo> OpenBootVideo(const std::string& name);

  // --- Start-up pieces ---------------------------------------------------------------------
  // The window and display mode, once the graphics object exists; false (after a message
  // box) when no device could be made.
  bool SetupDisplay();
  // The letter-box offsets of the game area inside the handler's current size, given to
  // the screen offset and the graphics object.
  void ComputeLetterbox();

  // --- Configuration -----------------------------------------------------------------------
  // Fields of the table Config of the configuration script, or the default.
  std::string GetConfigString(const std::string& key, const std::string& def);
  int32_t GetConfigInt(const std::string& key, int32_t def);
  // The configured save name (SaveFile), "quillet" unless config.ini names a plain one.
  const std::string& GetSaveName() const { return saveName_; }

  // --- Loading screen ----------------------------------------------------------------------
  // Step back to 0; expected above 0 becomes the number of steps expected.
  void ResetLoadingProgress(int32_t expected);
  int32_t GetLoadingStep() const { return loadingStep_; }
  int32_t GetLoadingStepsExpected() const { return loadingStepsExpected_; }
  // Step over steps expected, clamped to 0..1: what the loading bar shows.
  float GetLoadingProgress() const;
  ui::UIWidget* GetLoadingPanel() const { return loadingPanel_; }
  ui::UIWidget* GetLoadingBar() const { return loadingBar_; }
  // For a game that divides its own loading into steps, and changes its loading screen.
  void SetLoadingProgress(int32_t step, int32_t expected) {
    loadingStep_ = step;
    loadingStepsExpected_ = expected;
  }
  void SetLoadingPanel(ui::UIWidget* panel, ui::UIWidget* bar) {
    loadingPanel_ = panel;
    loadingBar_ = bar;
  }

  // --- Owned parts -------------------------------------------------------------------------
  WindowHandler* GetWindowHandler() const { return windowHandler_.get(); }
  GameRMS* GetRMS() const { return rms_.get(); }
  GameScript* GetGameScript() const { return gameScript_.get(); }
  camera::FbCamera* GetCamera() const { return camera_.get(); }
  // Takes the store made by CreateRMS, gives it the application's settings and makes it
  // the store of the running program; a previous one is deleted.
  void SetRMS(std::unique_ptr<GameRMS> rms);
  // Gives a store the save folder, the save-file name and the cheat name.
  void ConfigureRMS(GameRMS& rms);

  // The cheat-name setting (its default is kDefaultCheatName); the store gets it too.
  void SetCheatName(const std::string& name);

  // The running display mode and the two messages the first frame shows.
  bool IsFullScreen() const { return fullScreen_; }
  void SetFullScreen(bool on) { fullScreen_ = on; }
  bool IsResolutionTooSmall() const { return resolutionTooSmall_; }
  bool IsPortraitDesktop() const { return portraitDesktop_; }
  bool IsInitialized() const { return initialized_; }

  // Set during start-up when the wide-screen layout is chosen.
  void SetWideLayout(bool on) { wideLayout_ = on; }
  bool UsesWideLayout() const { return wideLayout_; }
  // The 4:3 game area is shown letter-boxed inside a wide window: the wide layout is on and
  // the window is wide although the desktop is not.
  bool IsGameAreaLetterboxed() const;

  // Leaves the log's progress levels (init, load, comment, script) out of the terminal; the
  // program calls it before its window handler, whose constructor already logs.
  static void KeepProgressOffTerminal();
  // "localization/" + language + ".bin".
  static std::string LocalizationPathOf(const std::string& language);

 protected:
  // The language itself when it is a bare name, else the default language (logged).
  std::string CheckedLanguage(const std::string& language, const char* source);
  // Loads the language's table, or the English one when its file is missing.
  void LoadLocalization(const std::string& path, const std::string& englishPath);

  std::unique_ptr<camera::FbCamera> camera_;
  std::unique_ptr<WindowHandler> windowHandler_;
  script::StateHolder config_;
  ui::UIWidget* loadingPanel_ = nullptr;  // the UI manager's
  ui::UIWidget* loadingBar_ = nullptr;
  int32_t loadingStep_ = 0;
  int32_t loadingStepsExpected_ = kDefaultLoadingSteps;
  std::unique_ptr<GameScript> gameScript_;
  std::unique_ptr<GameRMS> rms_;
  std::string saveName_ = kDefaultSaveName;
  std::string cheatName_ = kDefaultCheatName;
  bool fullScreen_ = false;
  bool resolutionTooSmall_ = false;
  bool portraitDesktop_ = false;
  bool initialized_ = false;
  bool wideLayout_ = false;
};
