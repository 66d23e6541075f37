// The game's option screens: the engine's settings object with the credits offered only from
// the main menu, the East-Asian language names in the game's own font, cursor and volume
// changes applied and heard at once, the profile screen's play time and the name-key filter
// of the create-profile screen.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "gameflow/game_settings.h"

class CucGameSettings : public GameSettings {
 public:
  static constexpr const char* kLanguageFont = "locfont";
  static constexpr const char* kVolumeSample = "sound_volume_changed";
  static constexpr const char* kMusicSlider = "Music_volume2";
  static constexpr const char* kSoundSlider = "Sound_volume2";

  CucGameSettings() = default;
  ~CucGameSettings() override;

  // Only while the main menu is the current state.
  bool ShowCreditsButton() override;
  void GetLanguageFontName(std::string& name) override { name = kLanguageFont; }
  // The cursor manager shows the current cursor again at once.
  void OnCursorSettingChanged(bool systemCursor) override;
  // Both sliders play the same sample when let go, so the new level is heard; a release that
  // ends a press elsewhere (a check box's click) plays nothing.
  void OnSoundVolumeReleased(int32_t event, ui::UIWidget* widget) override;
  void OnMusicVolumeReleased(int32_t event, ui::UIWidget* widget) override;
  void OnVolumeChanged();
  // Also notes the sliders' values, against which a release tells a moved knob.
  void SetupSettingsScreen(gameflow::UIPopup* popup, bool wire) override;
  // On a refresh, "game_time_label" shows the selected profile's total play time.
  void SetupProfileScreen(gameflow::UIPopup* popup, bool wire) override;
  // The name entry takes letters, and digits while no Shift key is held.
  void SetupCreateProfileScreen(gameflow::UIPopup* popup, bool wire) override;

 private:
  bool IsVolumeLetGo(ui::UIWidget* widget);

  // Each volume slider's value at its last release (or when the screen was set up).
  std::map<const ui::UIWidget*, float> letGoValues_;
};
