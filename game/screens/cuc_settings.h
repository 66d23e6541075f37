// The game's option screens: the engine's settings object with the credits offered only from
// the main menu, the East-Asian language names in the game's own font, cursor and volume
// changes applied and heard at once, the profile screen's play time and the name-key filter
// of the create-profile screen.
#pragma once

#include <cstdint>
#include <string>

#include "gameflow/game_settings.h"

class CucGameSettings : public GameSettings {
 public:
  static constexpr const char* kLanguageFont = "locfont";
  static constexpr const char* kVolumeSample = "sound_volume_changed";

  CucGameSettings() = default;
  ~CucGameSettings() override;

  // Only while the main menu is the current state.
  bool ShowCreditsButton() override;
  void GetLanguageFontName(std::string& name) override { name = kLanguageFont; }
  // The cursor manager shows the current cursor again at once.
  void OnCursorSettingChanged(bool systemCursor) override;
  // Both sliders play the same sample when let go after a press on them, so the new level is
  // heard; a release that ends a press elsewhere plays nothing.
  void OnSoundVolumeReleased(int32_t event, ui::UIWidget* widget) override;
  void OnMusicVolumeReleased(int32_t event, ui::UIWidget* widget) override;
  void OnVolumeChanged();
  // On a refresh, "game_time_label" shows the selected profile's total play time.
  void SetupProfileScreen(gameflow::UIPopup* popup, bool wire) override;
  // The name entry takes letters, and digits while no Shift key is held.
  void SetupCreateProfileScreen(gameflow::UIPopup* popup, bool wire) override;
};
