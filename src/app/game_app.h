// The application object: the one GameApp of the running program, reached through g_app.
// Owns the window handler, the configuration script, the saved-game store and the game-script
// helper, runs start-up, the frame and shut-down in a fixed order, and answers the questions
// the engine asks of the running game (save-file name, cheat mode, wide layout).
//
// The program entry drives it:
//   1. make the window handler; log path = handler->GetSaveFolder() + "cuca.log";
//   2. construct the application with the handler and the log path;
//   3. handler->Create(title, title, 0, 0, 1024, 768); on failure return -1;
//   4. app->Run(): Init, then frames until Tick answers false, then the store is saved and
//      Shutdown runs; a failed Init runs no frame and saves nothing, but still shuts down;
//   5. delete the application (and with it the handler); g_app is null again.
#pragma once

#include "core/hook.h"

#include <cstdint>
#include <memory>
#include <string>

#include "app/window_handler.h"
#include "core/game_rms.h"
#include "script/state_holder.h"

class GameScript;
class Achievements;
class GameSettings;

namespace camera {
class FbCamera;
}
namespace ui {
class UIWidget;
}

class GameApp {
 public:
  static constexpr const char* kDefaultCheatName = GameRMS::kDefaultCheatName;
  static constexpr const char* kDefaultSaveName = "quillet";
  static constexpr const char* kConfigFile = "config.ini";
  static constexpr int32_t kDefaultLoadingSteps = 1000;

  // Services of the layers above (game flow, popups, console, audio, auto-reload, the main
  // menu's states), installed by their owners. A hook left empty is skipped.
  struct Hooks {
    // GameFlowManager::Instance().Tick() and .Shutdown().
    vantor::Hook<"GameApp::Hooks.flowTick", void (*)()> flowTick;
    vantor::Hook<"GameApp::Hooks.flowShutdown", void (*)()> flowShutdown;
    // UIPopupManager::ShowPrompt without a callback.
    vantor::Hook<"GameApp::Hooks.showPrompt", void (*)(const std::string& name, const std::string& message, const std::string& button, bool instant, bool keepOnTop)> showPrompt;
    // Runs one fixed console line ("ReloadGame()", "OnStartUp()").
    vantor::Hook<"GameApp::Hooks.consoleRun", void (*)(const char* line)> consoleRun;
    // Calls a console function with one text argument passed as a value, never spliced
    // into Lua source ("SetupLanguage", language).
    vantor::Hook<"GameApp::Hooks.consoleCall", void (*)(const char* function, const std::string& argument)> consoleCall;
    // Starts the console from its script; keyCode 0 keeps the console's own key.
    vantor::Hook<"GameApp::Hooks.consoleInit", void (*)(const char* script, int keyCode)> consoleInit;
    // Deletes the console's background image and closes its Lua state.
    vantor::Hook<"GameApp::Hooks.consoleShutdown", void (*)()> consoleShutdown;
    // audio::Audio::Close and audio::Audio::Update.
    vantor::Hook<"GameApp::Hooks.audioClose", void (*)()> audioClose;
    vantor::Hook<"GameApp::Hooks.audioUpdate", void (*)(float dt)> audioUpdate;
    // audio::Audio::PlaySample once (the channel, 0 for none) and StopChannel: the boot
    // pages' and the story pages' sounds.
    vantor::Hook<"GameApp::Hooks.playSample", int32_t (*)(const std::string& name, float volume)> playSample;
    vantor::Hook<"GameApp::Hooks.stopChannel", void (*)(int32_t channel)> stopChannel;
    // The audio manager's switch to a music by name (nothing when it plays already).
    vantor::Hook<"GameApp::Hooks.switchMusic", void (*)(const std::string& name)> switchMusic;
    // The engine main menu's states: "MainMenu" with its buttons, and "credits".
    vantor::Hook<"GameApp::Hooks.mainMenuSetup", void (*)(GameApp& app)> mainMenuSetup;
    // The option screens' object (game flow): made by the default CreateSettings, set up
    // once by SetupMainMenu, deleted with the application.
    vantor::Hook<"GameApp::Hooks.settingsCreate", GameSettings* (*)()> settingsCreate;
    vantor::Hook<"GameApp::Hooks.settingsInit", void (*)(GameSettings* settings)> settingsInit;
    vantor::Hook<"GameApp::Hooks.settingsDelete", void (*)(GameSettings* settings)> settingsDelete;
    // audio::Audio::SetMusicVolume; SetSfxVolume followed by the running loops' volumes.
    vantor::Hook<"GameApp::Hooks.setMusicVolume", void (*)(int32_t volume)> setMusicVolume;
    vantor::Hook<"GameApp::Hooks.setSoundVolume", void (*)(int32_t volume)> setSoundVolume;
  };
  // Installs the hooks and returns the previous ones.
  static Hooks SetHooks(Hooks hooks);
  static const Hooks& GetHooks();

  // Takes the handler (may be null) and becomes the global application; settles the
  // operating system's language and opens the log at logPath (none when empty).
  explicit GameApp(std::unique_ptr<WindowHandler> handler, const std::string& logPath = "");
  virtual ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Init, frames while Tick answers true, the store saved, Shutdown. False when start-up
  // failed (no frame ran).
  bool Run();

  // --- The engine's operations -------------------------------------------------------------
  virtual bool Init();
  virtual bool Shutdown();
  // One frame; false once the program should end (always false before a successful Init).
  virtual bool Tick();
  // Calls the installed loading callback once.
  virtual void RunLoadingCallback(void* unused);
  virtual bool Quit();
  virtual bool ResetDisplay();
  virtual bool SaveOnShutdown() { return true; }
  virtual bool UsesAchievements() { return true; }
  // "Build version major.minor" in the widget "Version" of the panel "main_menu".
  virtual void ShowBuildVersion(int major, int minor);

  // --- What the game provides --------------------------------------------------------------
  // Fonts, boot splash, console keys, resources (calls SetupMainMenu), archive mounting.
  // They do nothing here so that tools and tests can make an application without a game.
  virtual void InitFonts() {}
  virtual void ShowSplash() {}
  virtual void InitConsole() {}
  virtual void LoadResources() {}
  virtual void MountArchive() {}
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
  virtual bool UsesAutoReload() { return false; }
  virtual std::string GetLocalizationPath(const std::string& language) {
    return LocalizationPathOf(language);
  }
  virtual std::string GetDefaultLanguage() { return "english"; }
  virtual bool UsesEngineMainMenu() { return true; }
  virtual std::string GetFontsFile() { return "fonts/fonts.lua"; }
  // The window handler's quit flag (true without a handler).
  virtual bool IsQuitting();
  virtual bool OnStartUp();
  virtual void CreateGameScript();
  // Makes the application's save store; the game returns its own store class.
  virtual std::unique_ptr<GameRMS> CreateRMS();
  // The achievements class does not exist yet: none is made.
  virtual Achievements* CreateAchievements() { return nullptr; }
  // The engine's option screens through the installed hook (none without it).
  virtual GameSettings* CreateSettings();
  // Reads the configuration, makes and loads the store and settles the language.
  virtual void LoadConfig(const std::string& fileName);
  virtual void SetupMainMenu();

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
  // The UI manager's loading callback; user is the application.
  static void LoadingCallback(void* user);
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
  Achievements* GetAchievements() const { return achievements_; }
  GameSettings* GetSettings() const { return settings_; }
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

  // "localization/" + language + ".bin".
  static std::string LocalizationPathOf(const std::string& language);

 private:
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
  Achievements* achievements_ = nullptr;  // lives until the process ends
  std::unique_ptr<GameScript> gameScript_;
  std::unique_ptr<GameRMS> rms_;
  GameSettings* settings_ = nullptr;  // deleted through the settingsDelete hook
  std::string saveName_ = kDefaultSaveName;
  std::string cheatName_ = kDefaultCheatName;
  bool fullScreen_ = false;
  bool resolutionTooSmall_ = false;
  bool portraitDesktop_ = false;
  bool initialized_ = false;
  bool wideLayout_ = false;
};

// The running application; null before it is made and after it is deleted.
extern GameApp* g_app;
