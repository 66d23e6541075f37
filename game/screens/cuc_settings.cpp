#include "game/screens/cuc_settings.h"

#include "core/string_util.h"
#include "game/screens/cuc_game_rms.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget.h"

CucGameSettings::~CucGameSettings() = default;

bool CucGameSettings::ShowCreditsButton() {
  return util::EqualsNoCase(gameflow::GameFlowManager::Instance().GetCurrentStateName(),
                            "MainMenu");
}

void CucGameSettings::OnCursorSettingChanged(bool) {
  hom::HOMCursorManager::Instance().Update(true);
}

void CucGameSettings::SetupSettingsScreen(gameflow::UIPopup* popup, bool wire) {
  GameSettings::SetupSettingsScreen(popup, wire);
  if (!popup || !popup->panel) return;
  for (const char* name : {kMusicSlider, kSoundSlider}) {
    if (auto* slider = dynamic_cast<ui::UISlider*>(popup->panel->FindByName(name))) {
      letGoValues_[slider] = slider->value;
    }
  }
}

// A slider raises its release on every release that reaches it, wherever the press was (a
// click on a check box too). A volume is let go when the press was on the slider, or when the
// knob moved since the last release: a press on the knob where it stands beyond the slider's
// rectangle (its half past either end) does not count as a press on the slider, yet drags it.
bool CucGameSettings::IsVolumeLetGo(ui::UIWidget* widget) {
  auto* slider = dynamic_cast<ui::UISlider*>(widget);
  if (!slider) return false;
  auto [entry, fresh] = letGoValues_.try_emplace(slider, slider->value);
  const bool moved = !fresh && entry->second != slider->value;
  entry->second = slider->value;
  return slider->pressed || moved;
}

void CucGameSettings::OnSoundVolumeReleased(int32_t, ui::UIWidget* widget) {
  if (IsVolumeLetGo(widget)) OnVolumeChanged();
}

void CucGameSettings::OnMusicVolumeReleased(int32_t, ui::UIWidget* widget) {
  if (IsVolumeLetGo(widget)) OnVolumeChanged();
}

void CucGameSettings::OnVolumeChanged() {
  hom::HOMAudioManager::Instance().PlaySfx(kVolumeSample, 1.0f);
}

void CucGameSettings::SetupProfileScreen(gameflow::UIPopup* popup, bool wire) {
  GameSettings::SetupProfileScreen(popup, wire);
  if (!popup || wire || !popup->panel) return;
  ui::UIWidget* label = popup->panel->FindByName("game_time_label");
  if (!label) return;
  CucGameRMS* rms = CucGameRMS::Instance();
  if (rms && rms->IsLoaded() && rms->HasCurrentProfile()) {
    label->SetText(util::SecondsToClockText(GetGameVariable(kVarTotalSeconds)));
  } else {
    label->SetText("");
  }
}

void CucGameSettings::SetupCreateProfileScreen(gameflow::UIPopup* popup, bool wire) {
  GameSettings::SetupCreateProfileScreen(popup, wire);
  if (!popup || !popup->panel) return;
  if (ui::UIWidget* name = popup->panel->FindByName("NAME")) {
    name->text.charFilter = &ui::NameKeyFilter;
  }
}
