// The game's application object: the engine's start-up, frame and shut-down with the game's
// archive, splash, fonts, console keys, resources, popups and first screens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/game_app.h"
#include "hom/core/hom_achievements.h"

namespace ui {
class UIScreenBorder;
class UIWidget;
}  // namespace ui

// The game's achievement manager: locked achievements show their locked picture, and a
// counter bound that is already met, or of a level above the next one to earn, shows no
// progress.
class CucAchievements : public hom::HOMAchievements {
 public:
  CucAchievements() = default;
  ~CucAchievements() override;

  bool ShowLockedIcons() override { return true; }
  void CreatePopup() override;
  std::string FormatProgress(const AchievementInfo* record, const AchievementTriggerInfo* trigger,
                             int32_t current, int32_t bound, bool above) override;
};

class CucApp : public GameApp {
 public:
  // The sprite-set files the loading worker reads, in this order, and the skin files.
  static constexpr int kSpriteSetFileCount = 14;
  static const char* const kSpriteSetFiles[kSpriteSetFileCount];
  static constexpr const char* kSkinFile = "ui/skins.skin";
  // The eight screens of the game, registered in this order.
  static constexpr int kStateCount = 8;
  static const char* const kStateNames[kStateCount];
  // The steps the first loading screen's bar is divided into.
  static constexpr int32_t kLoadingBarSteps = 14;
  static constexpr const char* kArchive = "cuca.arc";
  // The build shown on the main menu.
  static constexpr int kBuildMajor = 1;
  static constexpr int kBuildMinor = 0;

  explicit CucApp(std::unique_ptr<WindowHandler> handler, const std::string& logPath = "");
  ~CucApp() override;

  bool Tick() override;
  bool Shutdown() override;
  void InitFonts() override;
  // The distribution's splash pages, played on the loading worker.
  void ShowSplash() override;
  void InitConsole() override;
  void LoadResources() override;
  // "cuca_" + the save name + ".rms"; a save name that is not a plain file name is refused
  // (logged) and the default one is used.
  std::string GetSaveFileName() override;
  void MountArchive() override;
  std::string GetCheatName() const override { return "velmorund"; }
  // The splash's video pages are the cutscene layer's keyframed videos.
  std::unique_ptr<BootVideo> OpenBootVideo(const std::string& name) override;
  std::unique_ptr<GameRMS> CreateRMS() override;
  Achievements* CreateAchievements() override;
  GameSettings* CreateSettings() override;
  // The game's own main-menu buttons are bound by CreatePopups, not by the engine.
  bool UsesEngineMainMenu() override { return false; }
  // The main menu's settings, the popups, the dialog panel and the fade panel.
  virtual void CreatePopups();
  // True until the resources have loaded.
  virtual bool IsLoading() const { return !ready_; }

  // What a start-up that cannot go on lacks (the main menu's panel, say); empty while the
  // start is sound.
  const std::string& GetStartFailure() const { return startFailure_; }

  float GetPlayTime() const { return playTime_; }
  ui::UIScreenBorder* GetScreenBorder() const { return border_.get(); }

  // Stops after this many frames (none: run until closed) and saves the last one as
  // path + ".bmp" (none: no screenshot); for quick checks of the program.
  void SetFrameLimit(long frames, std::string screenshotPath);

 private:
  // The main menu's buttons; the demo button enters the demo's first screen.
  void OnPlayButton(int32_t eventId, ui::UIWidget* widget);
  // Draws the loading bar once through the UI manager's frame callback, when one is set.
  void RedrawLoadingBar();

  float playTime_ = 0.0f;
  bool ready_ = false;
  std::string startFailure_;
  std::unique_ptr<ui::UIScreenBorder> border_;
  long frameLimit_ = -1;
  long frame_ = 0;
  std::string screenshotPath_;
};

// Hands the engine's and framework's lower layers the calls they make upward (the language
// change, the console's chunks, particles, editors, videos, the framework's services).
void InstallGameHooks();
