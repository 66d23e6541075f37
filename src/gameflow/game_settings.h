// The engine's option screens in one object: the settings screen, the language list, the
// profile list, the create-profile screen and the quit confirmation. Each screen is a popup
// with a set-up operation that copies the current values into its panel and, when asked,
// binds the panel's widgets to this object's handlers; a reopened screen is set up again
// without binding. The edited values live in the saved-game store and, for the window mode,
// in the application and its window handler. The game specialises the screens through the
// virtual hooks.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/named_set.h"

namespace gameflow {
class UIPopup;
}
namespace ui {
class UIWidget;
}

class GameSettings {
 public:
  struct EastAsianLang {
    std::string name;
  };

  static constexpr int32_t kMaxProfiles = 7;
  static constexpr float kAudibleVolume = 5.0f;

  GameSettings();
  virtual ~GameSettings();
  GameSettings(const GameSettings&) = delete;
  GameSettings& operator=(const GameSettings&) = delete;

  virtual void Init();
  virtual bool ShowCreditsButton() { return true; }
  virtual bool UseDefaultProfileName() { return false; }
  virtual bool UseNameFilter() { return false; }
  virtual bool UseLanguagePictures() { return false; }
  virtual bool HideEmptyLanguageRows() { return false; }
  virtual bool HideSingleLanguage() { return false; }
  // The font in which the language screen writes the East-Asian languages.
  virtual void GetLanguageFontName(std::string& name) { name.clear(); }
  virtual void OnCursorSettingChanged(bool /*systemCursor*/) {}
  // Switches between full screen and a window; only a check box widget is changed.
  virtual void ApplyFullScreen(ui::UIWidget* widget, bool prompts);
  virtual void SetupSettingsScreen(gameflow::UIPopup* popup, bool wire);
  virtual void OnSoundVolumeReleased(int32_t /*event*/, ui::UIWidget* /*widget*/) {}
  virtual void OnMusicVolumeReleased(int32_t /*event*/, ui::UIWidget* /*widget*/) {}
  virtual void OnQuitConfirmed(int32_t event, ui::UIWidget* widget);
  virtual void SetupProfileScreen(gameflow::UIPopup* popup, bool wire);
  virtual void SetupCreateProfileScreen(gameflow::UIPopup* popup, bool wire);
  virtual void OpenCreateProfile();
  virtual void SetupLanguageScreen(gameflow::UIPopup* popup, bool wire);
  virtual bool IsEastAsianLanguage(const std::string& name);
  virtual void SetupProfileEntry(ui::UIWidget* widget, int32_t index, bool wire);
  virtual std::string GetProfileEntryFormat() { return "ProfileEntry%i"; }

  // Main-menu entries.
  void OpenSettings(int32_t event, ui::UIWidget* widget);
  void OpenProfiles();
  void AskQuit();

  // Settings screen handlers.
  void OnHintsClicked(int32_t event, ui::UIWidget* widget);
  void OnFullScreenClicked(int32_t event, ui::UIWidget* widget);
  void OnSystemCursorClicked(int32_t event, ui::UIWidget* widget);
  void OnMusicVolumeChanged(int32_t event, ui::UIWidget* widget);
  void OnSoundVolumeChanged(int32_t event, ui::UIWidget* widget);

  // Language screen handlers.
  void OnLanguageClicked(int32_t event, ui::UIWidget* widget);
  void OnLanguageEntryClicked(int32_t event, ui::UIWidget* widget);
  void OnLanguageOk(int32_t event, ui::UIWidget* widget);
  void OnLanguageScrollUp(int32_t event, ui::UIWidget* widget);
  void OnLanguageScrollDown(int32_t event, ui::UIWidget* widget);

  // Profile screen handlers.
  void OnProfileEntryClicked(int32_t event, ui::UIWidget* widget);
  void OnNewProfileClicked(int32_t event, ui::UIWidget* widget);
  void OnDeleteProfileClicked(int32_t event, ui::UIWidget* widget);
  void OnDeleteProfileConfirmed(int32_t event, ui::UIWidget* widget);
  void OnProfileScrollUp(int32_t event, ui::UIWidget* widget);
  void OnProfileScrollDown(int32_t event, ui::UIWidget* widget);
  void OnProfileOk(int32_t event, ui::UIWidget* widget);
  void OnCreateProfileOk(int32_t event, ui::UIWidget* widget);
  void OnCreateProfileCancel(int32_t event, ui::UIWidget* widget);
  // The message that a name is needed closed: typing goes on in the name box.
  void OnNameNeededOk(int32_t event, ui::UIWidget* widget);

  const std::vector<std::pair<std::string, ui::UIWidget*>>& GetLanguageBindings() const {
    return languageBindings_;
  }
  const std::string& GetDefaultFontName() const { return defaultFontName_; }
  int32_t GetProfileRows() const { return profileRows_; }
  int32_t GetProfileFirstIndex() const { return profileFirstIndex_; }
  void SetProfileFirstIndex(int32_t index) { profileFirstIndex_ = index; }
  int32_t GetLanguageRows() const { return languageRows_; }
  int32_t GetLanguageCount() const { return languageCount_; }
  int32_t GetLanguageFirstIndex() const { return languageFirstIndex_; }
  void SetLanguageFirstIndex(int32_t index) { languageFirstIndex_ = index; }

 private:
  void RefreshProfilePage();
  void RefreshLanguagePage();

  std::vector<std::pair<std::string, ui::UIWidget*>> languageBindings_;
  std::string defaultFontName_;
  num::NamedSet<EastAsianLang*> eastAsian_{true};
  int32_t profileRows_ = -1;
  int32_t profileFirstIndex_ = 0;
  int32_t languageRows_ = -1;
  int32_t languageCount_ = 0;
  int32_t languageFirstIndex_ = 0;
  // The create screen was opened from the list: its Cancel goes back there.
  bool createFromList_ = false;
};
