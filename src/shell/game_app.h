// The application object: the one GameApp of the running program, reached through g_app.
// Over what the lower layers see of it (AppBase: window handler, configuration, store, game
// script, display mode) it composes the game flow, the popups, the console and the audio:
// it runs start-up, the frame and shut-down in a fixed order and owns the option screens'
// object.
//
// The program entry drives it:
//   1. make the window handler; log path = handler->GetSaveFolder() + "cuca.log";
//   2. construct the application with the handler and the log path;
//   3. handler->Create(title, title, 0, 0, 1024, 768); on failure return -1;
//   4. app->Run(): Init, then frames until Tick answers false, then the store is saved and
//      Shutdown runs; a failed Init runs no frame and saves nothing, but still shuts down;
//   5. delete the application (and with it the handler); g_app is null again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/app_base.h"
#include "ui/app_services.h"
#include "ui/ui_sprite.h"

class Achievements;
class GameSettings;

namespace gameflow {
class GameTransition;
class UIState;
}
namespace ui {
class UIWidget;
}

// What the interface and the scenes below ask of the application: the loading task, the
// particle systems, the background editor and the cheat flag (ui::AppServices). GameApp
// registers it for as long as it lives.
class GameApp;
class GameAppServices : public ui::AppServices {
 public:
  explicit GameAppServices(GameApp& app) : app_(app) {}
  bool IsWindowActive() override;
  bool GetWindowCursor(Vec2* position) override;
  void GetWindowViewRect(float* x0, float* y0, float* x1, float* y1) override;
  bool IsLoadingTaskRunning() override;
  std::unique_ptr<ui::MoverParticles> TakeMoverParticles(const std::string& particleFile) override;
  std::unique_ptr<ui::UIWidgetParticles> LoadWidgetParticles(
      const std::string& particleFile) override;
  bool IsCheatProfile() override;
  std::unique_ptr<background::BGSceneEditor> OpenBackgroundEditor(
      background::BGScene* scene) override;

 private:
  GameApp& app_;
};

class GameApp : public AppBase {
 public:
  // Takes the handler (may be null) and becomes the global application; settles the
  // operating system's language and opens the log at logPath (none when empty).
  explicit GameApp(std::unique_ptr<WindowHandler> handler, const std::string& logPath = "");
  ~GameApp() override;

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

  // --- Defaults the game may replace -------------------------------------------------------
  virtual bool UsesAutoReload() { return false; }
  virtual bool UsesEngineMainMenu() { return true; }
  virtual bool OnStartUp();
  // The achievements class does not exist yet: none is made.
  virtual Achievements* CreateAchievements() { return nullptr; }
  // The engine's option screens.
  virtual GameSettings* CreateSettings();
  // Reads the configuration, makes and loads the store and settles the language.
  virtual void LoadConfig(const std::string& fileName);
  // Makes and initialises the option screens' object once; with the engine's main menu,
  // registers the states "MainMenu" (its buttons wired) and "credits".
  virtual void SetupMainMenu();

  // --- What the window layer asks ----------------------------------------------------------
  // Pauses or resumes the audio and tells the game flow's current state.
  void OnWindowFocus(bool gained) override;
  // The Yes/No box "QUIT_YES_NO"; Yes closes the window as the close box would.
  bool AskQuitQuestion() override;
  // The game states refresh their texts.
  void OnLanguageChanged() override;
  void ShowPrompt(const std::string& name, const std::string& message,
                  const std::string& button) override;

  // --- The main menu's buttons -------------------------------------------------------------
  // Each does nothing while its object is missing.
  void OnMenuSettings(int32_t eventId, ui::UIWidget* widget);
  void OnMenuChangeUser(int32_t eventId, ui::UIWidget* widget);
  void OnMenuQuit(int32_t eventId, ui::UIWidget* widget);
  void OnMenuAchievements(int32_t eventId, ui::UIWidget* widget);
  // Wires SETTINGS, CHANGE_USER, QUIT_GAME and ACHIEVEMENTS of a main menu to the above.
  void BindMenuButtons(gameflow::UIState& menu);

  // --- Loading screen ----------------------------------------------------------------------
  // The UI manager's loading callback; user is the application.
  static void LoadingCallback(void* user);
  // While shown, every step of a long load draws the loading screen (Init shows it; the
  // end of start-up hides it).
  void SetLoadingScreenShown(bool shown);
  bool IsLoadingScreenShown() const { return loadingProgress_.shown; }

  // --- Owned parts -------------------------------------------------------------------------
  Achievements* GetAchievements() const { return achievements_; }
  GameSettings* GetSettings() const { return settings_.get(); }

 private:
  // The credits' return button: back on the main menu, the settings popup is shown.
  void OnCreditsReturn(gameflow::GameTransition* transition);

  // The quit question's Yes.
  void OnQuitConfirmed(int32_t eventId, ui::UIWidget* widget);

  Achievements* achievements_ = nullptr;  // lives until the process ends
  std::unique_ptr<GameSettings> settings_;
  GameAppServices services_{*this};
  // The loading callback registered for the application's life.
  struct LoadingStep : ui::LoadingProgress {
    void OnLoadingStep() override;
    GameApp* app = nullptr;
    bool shown = false;
  };
  LoadingStep loadingProgress_;
};

// The running application; null before it is made and after it is deleted.
extern GameApp* g_app;
