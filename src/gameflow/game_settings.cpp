/*
 * Drives the game's settings popups: the settings box (hints, full screen, system cursor, music
 * and sound volume, credits, language), the language picker, the profile list and the profile
 * creation box. Init registers the panels with the popup manager and runs each Setup once with
 * wire set, which binds the button callbacks. The Open and Refresh calls later run the same Setup
 * without wire, only to show current values again. Every value is read from and written to the
 * application's store record. The two scrolling lists keep a first index and a row count found by
 * probing numbered widget names.
 */
#include "gameflow/game_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "app/app_base.h"
#include "audio/audio.h"
#include "audio/audio_manager.h"
#include "app/game_script.h"
#include "app/window_cursor.h"
#include "app/window_handler.h"
#include "core/directory.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "core/string_util.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "ui/keyboard_device.h"
#include "ui/ui_check_box.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget.h"

namespace {

constexpr const char* kSettingsPopup = "Settings";
constexpr const char* kSettingsLanguagePopup = "language";
constexpr const char* kSettingsProfilePopup = "Profile";
constexpr const char* kSettingsCreatePopup = "CreateProfile";
constexpr const char* kSettingsLanguagePattern = "localization/*.bin";

// Builds a delegate bound at compile time to the given member function of this object.
template <auto Method>
ui::EventDelegate SettingsDelegate(GameSettings* self) {
  return ui::EventDelegate::Make<Method>(self);
}

// Null when there is no application, so each caller that uses it checks for null.
GameRMS* SettingsStore() {
  AppBase* app = AppBase::Get();
  return app ? app->GetRMS() : nullptr;
}

// Sizes are compared first so std::equal stays within b. For example "English" and "english" are
// equal.
bool SettingsNamesEqual(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Null when the widget is missing or of another type, so callers skip it.
ui::UICheckBox* SettingsCheckBoxIn(ui::UIWidget* panel, const char* name) {
  ui::UIWidget* w = panel->FindByName(name);
  return w && w->GetType() == ui::kTypeCheckBox ? static_cast<ui::UICheckBox*>(w) : nullptr;
}

ui::UISlider* SettingsSliderOf(ui::UIWidget* w) {
  return w && w->GetType() == ui::kTypeSlider ? static_cast<ui::UISlider*>(w) : nullptr;
}

ui::UICheckBox* SettingsAsCheckBox(ui::UIWidget* w) {
  return w && w->GetType() == ui::kTypeCheckBox ? static_cast<ui::UICheckBox*>(w) : nullptr;
}

// The localisation titles in a stable order: the platform's listing order is arbitrary.
std::vector<std::string> ListSettingsLanguages() {
  DirectoryList list;
  list.Scan(kSettingsLanguagePattern);
  std::vector<std::string> titles;
  for (int32_t i = 0; i < list.GetCount(); ++i) titles.push_back(list.GetEntryTitle(i));
  std::sort(titles.begin(), titles.end());
  return titles;
}

// The texts are converted from UTF-8 to wide strings, and the prompt gets an empty delegate for
// its button.
void ShowSettingsPrompt(const std::string& name, const std::string& message,
                        const std::string& button) {
  gameflow::UIPopupManager::Instance().ShowPrompt(util::Utf8ToWide(name), util::Utf8ToWide(message),
                                                  util::Utf8ToWide(button), ui::EventDelegate(),
                                                  false, true);
}

void SetSettingsCheckBox(ui::UIWidget* widget, bool checked) {
  if (ui::UICheckBox* box = SettingsAsCheckBox(widget)) box->SetChecked(checked);
}

// The animated cursors follow the store's system-cursor flag.
void ApplySettingsSystemCursor(bool systemCursor) {
  WindowCursor::Instance().enabled = !systemCursor;
}

}  // namespace

GameSettings::GameSettings() = default;
GameSettings::~GameSettings() = default;

void GameSettings::Init() {
  // Creates the flow manager on first use, before any popup is registered.
  gameflow::GameFlowManager::Instance();
  for (const char* name : {"chinese", "taiwanese", "japanese", "korean"}) {
    // Skips names already present, so a second Init adds no duplicates.
    if (eastAsian_.Contains(name)) continue;
    auto lang = std::make_unique<EastAsianLang>();
    lang->name = name;
    eastAsian_.Add(name, std::move(lang));
  }
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  gameflow::UIPopup* settings = popups.AddPopup("ui/settings.ui", "Resume");
  gameflow::UIPopup* language = popups.AddPopup("ui/language.ui", "");
  gameflow::UIPopup* profile = popups.AddPopup("ui/profile.ui", "");
  gameflow::UIPopup* create = popups.AddPopup("ui/createprofile.ui", "");
  popups.AddPopup("ui/prompt.ui", "btn_ok");
  gameflow::UIPopup* yesNo = popups.AddPopup("ui/yesno.ui", "");
  // Escape gives the button that steps back: the box's Cancel, No or OK.
  if (language) language->escapeWidget = "OkBtn";
  if (profile) profile->escapeWidget = "OkBtn";
  if (create) create->escapeWidget = "CancelButton";
  if (yesNo) yesNo->escapeWidget = "NoWidget";
  // The pause menu is the game's own popup: the game registers it, with its buttons, when it
  // makes the menu. Adding it here too made that a second add of one panel.
  vfs::FileData file;
  // A missing file is skipped silently. A loaded panel stays hidden.
  if (vfs::FileSystem::Instance().Open("ui/gameui.ui", file)) {
    if (ui::UIWidget* panel = ui::UIManager::Instance().LoadPanel(file)) panel->Visible = false;
  }
  // The only calls with wire set, so callbacks are bound once. Each Setup returns early on a null
  // popup.
  SetupSettingsScreen(settings, true);
  SetupProfileScreen(profile, true);
  SetupCreateProfileScreen(create, true);
  SetupLanguageScreen(language, true);
}

bool GameSettings::IsEastAsianLanguage(const std::string& name) {
  return eastAsian_.Contains(name);
}

// --- Settings screen ---------------------------------------------------------------------

void GameSettings::OpenSettings(int32_t, ui::UIWidget*) {
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().ShowPopup(
      kSettingsPopup, gameflow::PopupDoneCallback(), false, false);
  if (popup) SetupSettingsScreen(popup, false);
}

void GameSettings::SetupSettingsScreen(gameflow::UIPopup* popup, bool wire) {
  AppBase* app = AppBase::Get();
  // Needs a loaded panel and an application with a store. Otherwise nothing is shown or bound.
  if (!popup || !popup->panel || !app || !app->GetRMS()) return;
  ui::UIWidget* panel = popup->panel;
  RMSRecord& record = app->GetRMS()->GetRecord();
  if (ui::UICheckBox* box = SettingsCheckBoxIn(panel, "HintsOn"))
    box->SetChecked(record.hints != 0);
  if (ui::UICheckBox* box = SettingsCheckBoxIn(panel, "FULLSCREEN_ON")) {
    box->SetChecked(app->IsFullScreen());
  }
  if (ui::UICheckBox* box = SettingsCheckBoxIn(panel, "SYSTEMCURSOR_ON")) {
    box->SetChecked(record.systemCursor != 0);
    // Applies the stored cursor choice too, not only the box, so opening the box brings the cursor
    // in line with the store.
    ApplySettingsSystemCursor(record.systemCursor != 0);
  }
  if (ui::UICheckBox* box = SettingsCheckBoxIn(panel, "Music_volume1")) {
    // The box shows whether the volume is audible, not a separate mute setting.
    box->SetChecked(record.musicVolume > kAudibleVolume);
  }
  if (ui::UISlider* slider = SettingsSliderOf(panel->FindByName("Music_volume2"))) {
    // The store keeps 0..100 and the slider 0..1, for example a stored 75 gives 0.75.
    slider->SetValue(record.musicVolume * 0.01f);
    if (wire) {
      slider->SetEventDelegate(ui::kEventSliderChange,
                               SettingsDelegate<&GameSettings::OnMusicVolumeChanged>(this));
      slider->SetEventDelegate(ui::kEventLmbRelease,
                               SettingsDelegate<&GameSettings::OnMusicVolumeReleased>(this));
    }
  }
  if (ui::UICheckBox* box = SettingsCheckBoxIn(panel, "Sound_volume1")) {
    box->SetChecked(record.soundVolume > kAudibleVolume);
  }
  if (ui::UISlider* slider = SettingsSliderOf(panel->FindByName("Sound_volume2"))) {
    slider->SetValue(record.soundVolume * 0.01f);
    if (wire) {
      slider->SetEventDelegate(ui::kEventSliderChange,
                               SettingsDelegate<&GameSettings::OnSoundVolumeChanged>(this));
      slider->SetEventDelegate(ui::kEventLmbRelease,
                               SettingsDelegate<&GameSettings::OnSoundVolumeReleased>(this));
    }
  }
  if (ui::UIWidget* credits = panel->FindByName("Credits")) credits->Visible = ShowCreditsButton();
  if (ui::UIWidget* language = panel->FindByName("Language")) {
    if (!HideSingleLanguage()) {
      language->Visible = true;
    } else {
      // The localisation files are counted once and the count is kept. A count of 0 is scanned
      // again on the next setup.
      if (languageCount_ < 1) {
        DirectoryList list;
        list.Scan(kSettingsLanguagePattern);
        languageCount_ = list.GetCount();
      }
      language->Visible = languageCount_ > 1;
    }
  }
  // Refresh calls stop here, so callbacks are never bound twice.
  if (!wire) return;
  popup->SetWidgetCallback("FULLSCREEN_ON",
                           SettingsDelegate<&GameSettings::OnFullScreenClicked>(this),
                           ui::kEventLmbRelease);
  popup->SetWidgetCallback("SYSTEMCURSOR_ON",
                           SettingsDelegate<&GameSettings::OnSystemCursorClicked>(this),
                           ui::kEventLmbRelease);
  popup->SetWidgetCallback("HintsOn", SettingsDelegate<&GameSettings::OnHintsClicked>(this),
                           ui::kEventLmbRelease);
  popup->SetWidgetCallback("Language", SettingsDelegate<&GameSettings::OnLanguageClicked>(this),
                           ui::kEventLmbRelease);
  // The Credits button switches to the state registered as "credits".
  popup->BindStateButton("Credits", "credits", "", gameflow::TransitionCallback());
}

void GameSettings::OnHintsClicked(int32_t, ui::UIWidget*) {
  if (GameRMS* rms = SettingsStore()) {
    RMSRecord& record = rms->GetRecord();
    // The store flag flips between 0 and 1 on each click.
    record.hints = record.hints ? 0 : 1;
  }
}

void GameSettings::OnFullScreenClicked(int32_t, ui::UIWidget* widget) {
  ApplyFullScreen(widget, true);
}

void GameSettings::OnSystemCursorClicked(int32_t, ui::UIWidget*) {
  GameRMS* rms = SettingsStore();
  if (!rms) return;
  RMSRecord& record = rms->GetRecord();
  record.systemCursor = record.systemCursor ? 0 : 1;
  ApplySettingsSystemCursor(record.systemCursor != 0);
  // The store is flipped first, then the cursor follows it, then the overridable hook hears the
  // new value.
  OnCursorSettingChanged(record.systemCursor != 0);
}

namespace {

// The store keeps volumes as floats 0..100; the audio takes whole numbers.
float SettingsStoredVolume(float sliderValue) {
  // For example a slider value of 0.37 is stored as 37, and 1.2 is stored as 100.
  return std::clamp(sliderValue * 100.0f, 0.0f, 100.0f);
}

// The check box beside a volume slider shows whether that volume is audible; it follows the
// slider while it moves.
void ShowAudible(ui::UIWidget* slider, const char* boxName, float storedVolume) {
  // Climbs to the top widget so the box is found anywhere in the popup.
  ui::UIWidget* panel = slider;
  while (panel->parent) panel = panel->parent;
  if (ui::UICheckBox* box = SettingsCheckBoxIn(panel, boxName)) {
    box->SetChecked(storedVolume > GameSettings::kAudibleVolume);
  }
}

}  // namespace

void GameSettings::OnMusicVolumeChanged(int32_t, ui::UIWidget* widget) {
  ui::UISlider* slider = SettingsSliderOf(widget);
  if (!slider) return;
  const float v = slider->value;
  // The audio gets the truncated whole number while the store keeps the float: a slider at 0.375
  // sets 37 and stores 37.5.
  audio::Audio::Instance().SetMusicVolume(static_cast<int32_t>(v * 100.0f));
  if (GameRMS* rms = SettingsStore()) rms->GetRecord().musicVolume = SettingsStoredVolume(v);
  ShowAudible(slider, "Music_volume1", SettingsStoredVolume(v));
}

void GameSettings::OnSoundVolumeChanged(int32_t, ui::UIWidget* widget) {
  ui::UISlider* slider = SettingsSliderOf(widget);
  if (!slider) return;
  const float v = slider->value;
  audio::Audio::Instance().SetSfxVolume(static_cast<int32_t>(v * 100.0f));
  // Runs after the sound volume is set, so the loop volumes are refreshed with the new value.
  audio::AudioManager::Instance().RefreshLoopVolumes();
  if (GameRMS* rms = SettingsStore()) rms->GetRecord().soundVolume = SettingsStoredVolume(v);
  ShowAudible(slider, "Sound_volume1", SettingsStoredVolume(v));
}

void GameSettings::ApplyFullScreen(ui::UIWidget* widget, bool prompts) {
  AppBase* app = AppBase::Get();
  if (!app) return;
  WindowHandler* handler = app->GetWindowHandler();
  GameRMS* rms = app->GetRMS();
  if (!handler || !rms) return;
  uint32_t desktopW = 0;
  uint32_t desktopH = 0;
  uint32_t depth = 0;
  handler->GetDesktopMode(&desktopW, &desktopH, &depth);
  // Only when leaving full screen. A cheat profile holding Ctrl skips the size check.
  if (app->IsFullScreen() && app->IsFullScreenAllowed() &&
      !(app->IsCheatProfile() && input::IsCtrlDown())) {
    const int w = handler->GetWindowWidth();
    const int h = handler->GetWindowHeight();
    int fx = 0;
    int fy = 0;
    handler->GetFrameSize(&fx, &fy);
    // The window with its frame must fit the desktop. For example a 1280x720 window with a 16x39
    // frame needs 1296x759, so a 1280-wide desktop keeps the game full screen.
    if (static_cast<uint32_t>(w + fx) > desktopW || static_cast<uint32_t>(h + fy) > desktopH) {
      VLOG(MSG_WARNING, " Width = " << w << " X =  " << fx << " Height = " << h << " Y = " << fy);
      VLOG(MSG_WARNING, " ScreenWidth = " << desktopW << " ScreenHeight = " << desktopH);
      VLOG(MSG_WARNING, "Computer unable to support windowed mode, resolution too low");
      if (prompts) {
        ShowSettingsPrompt("", "RESOLUTION_TOO_SMALL_TXT", "OK");
        // Re-checks the box the click toggled, so it matches the mode that is kept.
        SetSettingsCheckBox(widget, true);
      }
      rms->SetFullScreen(true);
      return;
    }
  }
  // Entering full screen on a desktop taller than wide is refused, and the store records windowed.
  if (!app->IsFullScreen() && desktopH > desktopW) {
    if (prompts) {
      ShowSettingsPrompt("", "PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT", "OK");
      SetSettingsCheckBox(widget, false);
    }
    rms->SetFullScreen(false);
    return;
  }
  // Each call that gets here toggles the mode. The current window size is kept in the new mode.
  const bool fullScreen = !app->IsFullScreen();
  app->SetFullScreen(fullScreen);
  const int width = static_cast<int>(handler->currentWidth);
  const int height = static_cast<int>(handler->currentHeight);
  if (fullScreen) {
    // The handler's flag is set before it enters full screen.
    handler->fullScreen = true;
    handler->EnterFullScreen(width, height);
  } else {
    handler->EnterWindowed(width, height);
  }
  rms->SetFullScreen(fullScreen);
  // The user interface is laid out again for the new screen size.
  ui::UIManager::Instance().FitToScreen(nullptr, false);
}

void GameSettings::AskQuit() {
  // Only Yes has a callback. No just closes the box.
  gameflow::UIPopupManager::Instance().ShowYesNo(
      u"QUIT_YES_NO", SettingsDelegate<&GameSettings::OnQuitConfirmed>(this), ui::EventDelegate(),
      false, u"YES_TXT", u"NO_TXT", true);
}

void GameSettings::OnQuitConfirmed(int32_t, ui::UIWidget*) {
  AppBase* app = AppBase::Get();
  if (WindowHandler* handler = app ? app->GetWindowHandler() : nullptr) {
    handler->RequestQuit();
  }
}

// --- Language screen ---------------------------------------------------------------------

void GameSettings::OnLanguageClicked(int32_t, ui::UIWidget*) {
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().ShowPopup(
      kSettingsLanguagePopup, gameflow::PopupDoneCallback(), false, false);
  if (popup) SetupLanguageScreen(popup, false);
}

void GameSettings::RefreshLanguagePage() {
  // Refreshes the popup in place, without binding callbacks again.
  SetupLanguageScreen(gameflow::UIPopupManager::Instance().GetPopup(kSettingsLanguagePopup, false),
                      false);
}

void GameSettings::SetupLanguageScreen(gameflow::UIPopup* popup, bool wire) {
  GameRMS* rms = SettingsStore();
  if (!popup || !popup->panel || !rms) return;
  ui::UIWidget* panel = popup->panel;
  const std::string current = rms->GetLanguageText();
  std::string eastAsianFont;
  // An empty font name turns off every font change below.
  GetLanguageFontName(eastAsianFont);
  const bool currentEastAsian = IsEastAsianLanguage(current);
  const bool pictures = UseLanguagePictures();
  const bool hideEmpty = HideEmptyLanguageRows();

  const std::vector<std::string> languages = ListSettingsLanguages();
  languageBindings_.clear();
  languageCount_ = static_cast<int32_t>(languages.size());
  // Pulls the first row back when the list has shrunk, for example first 5 with 3 files gives 2.
  if (languageFirstIndex_ > 0 && languageFirstIndex_ >= languageCount_) {
    languageFirstIndex_ = std::max(languageCount_ - 1, 0);
  }
  const ui::EventDelegate clicked = SettingsDelegate<&GameSettings::OnLanguageEntryClicked>(this);
  int32_t rows = 0;
  // Rows are probed as language_n and flag_n from 1 until neither exists. Row n shows
  // languages[first + n - 1], or nothing past the end.
  for (int32_t n = 1;; ++n) {
    ui::UIWidget* nameWidget = panel->FindByNameF("language_%i", n);
    ui::UIWidget* flag = panel->FindByNameF("flag_%i", n);
    if (!nameWidget && !flag) break;
    rows = n;
    const int32_t index = languageFirstIndex_ + n - 1;
    const std::string lang = index < languageCount_ ? languages[static_cast<size_t>(index)] : "";
    const bool isCurrent = SettingsNamesEqual(lang, current);
    // The current language is drawn at full brightness, others at half.
    const float shade = isCurrent ? 1.0f : 0.5f;
    if (nameWidget) {
      if (hideEmpty) nameWidget->Visible = !lang.empty();
      // The font of the first name widget is remembered once, to switch back to it later.
      if (defaultFontName_.empty()) defaultFontName_ = nameWidget->text.fontName;
      if (lang.empty()) {
        nameWidget->SetText("");
      } else if (pictures) {
        nameWidget->SetText("");
      } else {
        if (!eastAsianFont.empty()) {
          // The East Asian font is used for an East Asian name only while the current language is
          // not East Asian. Otherwise the remembered font is used.
          const bool useEastAsian = !currentEastAsian && IsEastAsianLanguage(lang);
          nameWidget->SetFont(useEastAsian ? eastAsianFont : defaultFontName_);
        }
        nameWidget->SetText(lang);
        nameWidget->SetTextColor(shade, shade, shade, 1.0f);
      }
      // Each widget is bound to its language name for the click handler. The list is rebuilt on
      // each setup, so it always matches the rows shown.
      if (!lang.empty()) languageBindings_.emplace_back(lang, nameWidget);
      if (wire) nameWidget->SetEventDelegate(ui::kEventLmbRelease, clicked);
    }
    if (flag) {
      if (!lang.empty()) {
        // The flag image is "flag_" followed by the language name. Rows past the end get no image.
        flag->SetStateImage(ui::UIWidget::kStateOff, "flag_" + lang);
        languageBindings_.emplace_back(lang, flag);
      } else {
        flag->SetStateImage(ui::UIWidget::kStateOff, "");
      }
      if (wire) flag->SetEventDelegate(ui::kEventLmbRelease, clicked);
    }
    if (pictures) {
      // In picture mode the name is an image, "language_" followed by the language name, shaded
      // like the text.
      if (ui::UIWidget* picture = panel->FindByNameF("loctext_%i", n)) {
        if (!lang.empty()) {
          picture->SetStateImage(ui::UIWidget::kStateOff, "language_" + lang);
          picture->SetColor(shade, shade, shade, 1.0f);
        } else {
          picture->SetStateImage(ui::UIWidget::kStateOff, "");
        }
      }
    }
  }
  languageRows_ = rows;
  if (hideEmpty) {
    if (ui::UIWidget* up = panel->FindByName("arrowup")) up->Visible = languageFirstIndex_ > 0;
    if (ui::UIWidget* down = panel->FindByName("arrowdown")) {
      // The down arrow shows while the last row shown is before the last language. For example 8
      // languages, 5 rows, first 3 gives 7 < 7, so it is hidden.
      down->Visible = languageFirstIndex_ + rows - 1 < languageCount_ - 1;
    }
  }
  if (!wire) return;
  popup->SetWidgetCallback("OkBtn", SettingsDelegate<&GameSettings::OnLanguageOk>(this),
                           ui::kEventLmbRelease);
  popup->SetWidgetCallback("arrowup", SettingsDelegate<&GameSettings::OnLanguageScrollUp>(this),
                           ui::kEventLmbRelease);
  popup->SetWidgetCallback("arrowdown", SettingsDelegate<&GameSettings::OnLanguageScrollDown>(this),
                           ui::kEventLmbRelease);
}

void GameSettings::OnLanguageEntryClicked(int32_t, ui::UIWidget* widget) {
  for (const auto& [lang, bound] : languageBindings_) {
    if (bound != widget) continue;
    GameRMS* rms = SettingsStore();
    // Clicking the language already in use changes nothing.
    if (!rms || SettingsNamesEqual(lang, rms->GetLanguageText())) return;
    // The binding list is rebuilt below: keep the name.
    const std::string chosen = lang;
    if (GameScript* script = AppBase::Get()->GetGameScript()) script->LoadLanguageFonts(chosen);
    RefreshLanguagePage();
    return;
  }
}

void GameSettings::OnLanguageOk(int32_t, ui::UIWidget*) {
  gameflow::UIPopupManager::Instance().HidePopup(kSettingsLanguagePopup,
                                                 gameflow::PopupDoneCallback(), false);
}

void GameSettings::OnLanguageScrollUp(int32_t, ui::UIWidget*) {
  if (languageFirstIndex_ <= 0) return;
  --languageFirstIndex_;
  RefreshLanguagePage();
}

void GameSettings::OnLanguageScrollDown(int32_t, ui::UIWidget*) {
  // Same bound as the down arrow. Without probed rows nothing scrolls.
  if (languageRows_ < 1 || languageFirstIndex_ + languageRows_ - 1 >= languageCount_ - 1) return;
  ++languageFirstIndex_;
  RefreshLanguagePage();
}

// --- Profile screens ---------------------------------------------------------------------

void GameSettings::OpenProfiles() {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  GameRMS* rms = SettingsStore();
  // With no profile yet, the creation box opens instead of the list.
  if (rms && rms->GetRecord().profileCount > 0) {
    gameflow::UIPopup* popup =
        popups.ShowPopup(kSettingsProfilePopup, gameflow::PopupDoneCallback(), false, false);
    if (!popup) return;
    const int32_t current = rms->GetRecord().currentProfile;
    // Scrolls so the current profile is on a row. For example 4 rows, first 0, current 6 gives
    // first 3.
    if (profileRows_ > 0) {
      if (current < profileFirstIndex_) {
        profileFirstIndex_ = current;
      } else if (current >= profileFirstIndex_ + profileRows_) {
        profileFirstIndex_ = current - profileRows_ + 1;
      }
    }
    SetupProfileScreen(popup, false);
    return;
  }
  gameflow::UIPopup* popup =
      popups.ShowPopup(kSettingsCreatePopup, gameflow::PopupDoneCallback(), false, false);
  if (popup) SetupCreateProfileScreen(popup, false);
}

void GameSettings::RefreshProfilePage() {
  SetupProfileScreen(gameflow::UIPopupManager::Instance().GetPopup(kSettingsProfilePopup, false),
                     false);
}

void GameSettings::SetupProfileScreen(gameflow::UIPopup* popup, bool wire) {
  GameRMS* rms = SettingsStore();
  if (!popup || !popup->panel || !rms) return;
  const int32_t count = rms->GetRecord().profileCount;
  if (profileFirstIndex_ > 0 && profileFirstIndex_ >= count) {
    profileFirstIndex_ = std::max(count - 1, 0);
  }
  const std::string format = GetProfileEntryFormat();
  int32_t rows = 0;
  // Entry names come from the overridable format with n from 1, and probing stops at the first
  // missing one.
  for (int32_t n = 1;; ++n) {
    char name[128];
    std::snprintf(name, sizeof name, format.c_str(), n);
    ui::UIWidget* entry = popup->panel->FindByName(name);
    if (!entry) break;
    rows = n;
    SetupProfileEntry(entry, profileFirstIndex_ + n - 1, wire);
  }
  profileRows_ = rows;
  if (!wire) return;
  popup->SetWidgetCallback("OkBtn", SettingsDelegate<&GameSettings::OnProfileOk>(this),
                           ui::kEventLmbRelease);
  popup->SetWidgetCallback("NewProfile", SettingsDelegate<&GameSettings::OnNewProfileClicked>(this),
                           ui::kEventLmbRelease);
  popup->SetWidgetCallback("DeleteProfile",
                           SettingsDelegate<&GameSettings::OnDeleteProfileClicked>(this),
                           ui::kEventLmbRelease);
  popup->SetWidgetCallback("arrowup", SettingsDelegate<&GameSettings::OnProfileScrollUp>(this),
                           ui::kEventLmbRelease);
  popup->SetWidgetCallback("arrowdown", SettingsDelegate<&GameSettings::OnProfileScrollDown>(this),
                           ui::kEventLmbRelease);
}

void GameSettings::SetupProfileEntry(ui::UIWidget* widget, int32_t index, bool wire) {
  GameRMS* rms = SettingsStore();
  if (!widget || !rms) return;
  const RMSRecord& record = rms->GetRecord();
  // Entries past the last profile are left empty but still take clicks. Clicking one opens profile
  // creation.
  if (index >= 0 && index < record.profileCount) {
    widget->SetText(rms->GetProfile(index)->name);
    const float shade = index == record.currentProfile ? 1.0f : 0.5f;
    widget->SetTextColor(shade, shade, shade, 1.0f);
  } else {
    widget->SetText("");
  }
  if (wire) {
    widget->SetEventDelegate(ui::kEventLmbRelease,
                             SettingsDelegate<&GameSettings::OnProfileEntryClicked>(this));
  }
}

void GameSettings::OpenCreateProfile() {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  GameRMS* rms = SettingsStore();
  // At kMaxProfiles profiles a prompt is shown instead of the box.
  if (rms && rms->GetRecord().profileCount < kMaxProfiles) {
    gameflow::UIPopup* list = popups.GetPopup(kSettingsProfilePopup, false);
    // Remembered so that OK or Cancel in the box can lead back to the list.
    createFromList_ = list && list->IsVisible();
    gameflow::UIPopup* popup =
        popups.ShowPopup(kSettingsCreatePopup, gameflow::PopupDoneCallback(), false, false);
    if (popup) SetupCreateProfileScreen(popup, false);
    // Opened from the list, the box stands over it (the list takes no click meanwhile) and
    // closing the box leads back to it.
    if (!createFromList_) {
      popups.HidePopup(kSettingsProfilePopup, gameflow::PopupDoneCallback(), false);
    }
    return;
  }
  popups.ShowPrompt(u"TOO_MANY_PROFILES", u"TOO_MANY_PROFILES_TXT", u"OK_TXT", ui::EventDelegate(),
                    false, true);
}

void GameSettings::SetupCreateProfileScreen(gameflow::UIPopup* popup, bool wire) {
  if (!popup || !popup->panel) return;
  ui::UIWidget* panel = popup->panel;
  if (ui::UIWidget* name = panel->FindByName("NAME")) {
    if (UseDefaultProfileName()) {
      // The flags are lowered only while the default text is set, then raised again for the
      // player's typing.
      name->text.editable = false;
      name->text.filtered = false;
      name->SetText("DEFAULT_NAME");
      name->text.editable = true;
      name->text.filtered = true;
    } else {
      name->text.editable = true;
      name->text.filtered = true;
      name->SetText("");
    }
    if (UseNameFilter()) name->text.charFilter = &ui::NameKeyFilter;
    // Typing starts in the name field as soon as the box is set up.
    ui::UIManager::Instance().SetFocus(name);
  }
  if (ui::UIWidget* loc = panel->FindByName("LOC")) {
    loc->text.editable = false;
    loc->text.filtered = false;
    loc->SetText("DEFAULT_LOC");
    loc->text.editable = true;
    loc->text.filtered = true;
    if (UseNameFilter()) loc->text.charFilter = &ui::NameKeyFilter;
  }
  if (!wire) return;
  const ui::EventDelegate ok = SettingsDelegate<&GameSettings::OnCreateProfileOk>(this);
  popup->SetWidgetCallback("OKWidget", ok, ui::kEventLmbRelease);
  // Enter in the name field acts like the OK button.
  popup->SetWidgetCallback("NAME", ok, ui::kEventTextEnter);
  popup->SetWidgetCallback("CancelButton",
                           SettingsDelegate<&GameSettings::OnCreateProfileCancel>(this),
                           ui::kEventLmbRelease);
}

void GameSettings::OnProfileEntryClicked(int32_t, ui::UIWidget* widget) {
  GameRMS* rms = SettingsStore();
  if (!rms || !widget) return;
  // The entry holds the profile's name; its display text may be a localised text.
  const std::string name = widget->GetText();
  if (name.empty()) {
    OpenCreateProfile();
    return;
  }
  const int32_t count = rms->GetRecord().profileCount;
  for (int32_t i = 0; i < count; ++i) {
    // The first profile whose name matches, ignoring case, becomes current.
    if (!SettingsNamesEqual(rms->GetProfile(i)->name, name)) continue;
    rms->SetProfile(i);
    RefreshProfilePage();
    return;
  }
}

void GameSettings::OnNewProfileClicked(int32_t, ui::UIWidget*) {
  OpenCreateProfile();
}

void GameSettings::OnDeleteProfileClicked(int32_t, ui::UIWidget*) {
  GameRMS* rms = SettingsStore();
  if (!rms) return;
  const RMSRecord& record = rms->GetRecord();
  // Asks only while there is a valid current profile to delete.
  if (record.currentProfile < 0 || record.currentProfile >= record.profileCount) return;
  gameflow::UIPopupManager::Instance().ShowYesNo(
      u"CONFIRM_DELETE_PROFILE", SettingsDelegate<&GameSettings::OnDeleteProfileConfirmed>(this),
      ui::EventDelegate(), false, u"YES_TXT", u"NO_TXT", true);
}

void GameSettings::OnDeleteProfileConfirmed(int32_t, ui::UIWidget*) {
  GameRMS* rms = SettingsStore();
  if (!rms) return;
  const int32_t c = rms->GetRecord().currentProfile;
  if (c < 0 || c >= rms->GetRecord().profileCount) return;
  rms->DeleteProfile(c);
  const int32_t count = rms->GetRecord().profileCount;
  // The profile that moved into the deleted place becomes current, else the new last one. For
  // example deleting index 2 of 3 selects index 1.
  if (c < count) {
    rms->SetProfile(c);
    RefreshProfilePage();
  } else if (count > 0) {
    rms->SetProfile(count - 1);
    RefreshProfilePage();
  }
  // With no profile left the list is replaced by the creation box.
  if (count > 0) return;
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  gameflow::UIPopup* popup =
      popups.ShowPopup(kSettingsCreatePopup, gameflow::PopupDoneCallback(), false, false);
  if (popup) SetupCreateProfileScreen(popup, false);
  popups.HidePopup(kSettingsProfilePopup, gameflow::PopupDoneCallback(), false);
}

void GameSettings::OnProfileScrollUp(int32_t, ui::UIWidget*) {
  if (profileFirstIndex_ <= 0) return;
  --profileFirstIndex_;
  RefreshProfilePage();
}

void GameSettings::OnProfileScrollDown(int32_t, ui::UIWidget*) {
  GameRMS* rms = SettingsStore();
  if (!rms) return;
  const int32_t count = rms->GetRecord().profileCount;
  if (profileRows_ < 1 || profileFirstIndex_ + profileRows_ - 1 >= count - 1) return;
  ++profileFirstIndex_;
  RefreshProfilePage();
}

void GameSettings::OnProfileOk(int32_t, ui::UIWidget* widget) {
  GameRMS* rms = SettingsStore();
  // The list cannot be closed before a profile exists.
  if (!rms || rms->GetRecord().profileCount < 1) return;
  gameflow::UIPopupManager::Instance().HidePopup(kSettingsProfilePopup,
                                                 gameflow::PopupDoneCallback(), false);
  // A store exists only with a running application.
  AppBase* app = AppBase::Get();
  // The profile's full-screen choice is applied silently when it differs from the current mode.
  if (app->IsFullScreenAllowed() && rms->UsesProfileFullScreen() &&
      app->IsFullScreen() != rms->GetFullScreen()) {
    ApplyFullScreen(widget, false);
  }
}

void GameSettings::OnCreateProfileOk(int32_t, ui::UIWidget* widget) {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  gameflow::UIPopup* popup = popups.GetPopup(kSettingsCreatePopup, false);
  GameRMS* rms = SettingsStore();
  // Re-checks the profile limit, since the box can stay open while the count changes.
  if (!popup || !popup->panel || !rms || rms->GetRecord().profileCount >= kMaxProfiles) return;
  ui::UIWidget* nameWidget = popup->panel->FindByName("NAME");
  ui::UIWidget* locWidget = popup->panel->FindByName("LOC");
  const std::string name = nameWidget ? nameWidget->GetDisplayText() : "";
  const std::string location = locWidget ? locWidget->GetDisplayText() : "";
  // A rejected name or a failed add leaves the box open.
  if (!rms->ValidateProfileName(name)) return;
  if (!rms->AddProfile(name, rms->GetLanguageText(), location)) return;
  popups.HidePopup(kSettingsCreatePopup, gameflow::PopupDoneCallback(), false);
  // The list under the box shows the new player, chosen.
  if (createFromList_) {
    createFromList_ = false;
    OpenProfiles();
  }
  AppBase* app = AppBase::Get();
  // A new profile starts in full screen when profiles carry that choice.
  if (app->IsFullScreenAllowed() && rms->UsesProfileFullScreen()) {
    rms->SetFullScreen(true);
    if (!app->IsFullScreen()) ApplyFullScreen(widget, false);
  }
}

void GameSettings::OnNameNeededOk(int32_t, ui::UIWidget*) {
  gameflow::UIPopup* popup =
      gameflow::UIPopupManager::Instance().GetPopup(kSettingsCreatePopup, false);
  if (ui::UIWidget* name = popup ? popup->FindWidget("NAME") : nullptr) {
    // After the name-needed prompt, typing goes back to the name field.
    ui::UIManager::Instance().SetFocus(name);
  }
}

void GameSettings::OnCreateProfileCancel(int32_t, ui::UIWidget*) {
  GameRMS* rms = SettingsStore();
  if (!rms) return;
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  // The first player cannot go on without a name: the screen stays and says so.
  if (rms->GetRecord().profileCount < 1) {
    popups.ShowPrompt(u"NAME_NEEDED", u"NAME_NEEDED_TXT", u"OK_TXT",
                      SettingsDelegate<&GameSettings::OnNameNeededOk>(this), false, true);
    return;
  }
  popups.HidePopup(kSettingsCreatePopup, gameflow::PopupDoneCallback(), false);
  // One step back: to the list it was opened from (still under the box), not past it.
  if (createFromList_) {
    createFromList_ = false;
    OpenProfiles();
  }
}
