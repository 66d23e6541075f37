// The title screen "MainMenu": the player's name, time in game and pet, and the way into the
// game: the play button asks once for the play mode, then opens the shop selection on the
// next frame. A framework state, so its time does not count and Escape does not pause.
#pragma once

#include <cstdint>
#include <string>

#include "game/screens/cuc_game_state.h"
#include "hom/state/hom_game_state.h"

class CucMainMenuState : public hom::HOMGameState {
 public:
  static constexpr const char* kPanelFile = "ui/main_menu.ui";

  explicit CucMainMenuState(camera::AbstractCamera* camera);
  ~CucMainMenuState() override;

  bool Enter() override;
  void Load(const std::string&) override {}
  std::string GetMusicName() override { return "theme_main"; }
  bool TicksAchievements() override { return false; }
  void OnUpdate(float dt, bool flag) override;
  void OnKeyDown(const input::KeyRecord& key) override;

  // The name, the time in game and the pet of the current profile; the popups' running-game
  // records are reset in every case.
  void RefreshProfile();
  void OnPlay(int32_t eventId, ui::UIWidget* widget);
  void OnTimedMode(int32_t eventId, ui::UIWidget* widget);
  void OnUntimedMode(int32_t eventId, ui::UIWidget* widget);

  bool IsShopSelectionPending() const { return shopSelectionPending_; }
  ui::UIWidget* GetPlayerNameWidget() const { return playerName_; }

 private:
  void ChooseMode(int32_t mode);

  CucWidgetWatch watch_;
  ui::UIWidget* playerName_ = nullptr;
  bool shopSelectionPending_ = false;
};
