/*
 * Tests the settings, language and profile screens of GameSettings against a temporary folder
 * holding panel definitions, per-language localisation files and a save folder. Each test builds a
 * store through the options app, starts GameSettings, then drives the widgets by firing click,
 * slider or text events and ticking the popup and UI managers so queued shows and hides take
 * effect. Subclasses override single hooks to cover game-specific choices. The popup manager, UI
 * manager and window cursor are singletons, so the fixture resets them and tests restore any
 * cursor state they change.
 */
#include "gameflow/game_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/options_test_app.h"
#include "app/window_cursor.h"
#include "doubles/recording_audio.h"
#include "core/game_rms.h"
#include "core/str_man.h"
#include "gameflow/popup_manager.h"
#include "graphics/fake_graphics.h"
#include "graphics/quad_builder.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_check_box.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget.h"

namespace {

using gameflow::UIPopup;
using gameflow::UIPopupManager;
using testing_support::DebugCapture;
using testing_support::OptionsTestApp;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;
using ui::UIWidget;

// Opaque mid-grey packed as ARGB; the language and profile rows use it for entries that are not
// the current one, while the current one is white.
const uint32_t kSettingsGrey = PackColorARGB(0.5f, 0.5f, 0.5f, 1.0f);

// A localisation table with the given key/text pairs.
std::string OptionsLocFile(std::initializer_list<std::pair<const char*, const char*>> texts) {
  // Builds the file in memory: the table's magic, then each key and each text as a 32-bit
  // little-endian character count followed by every character widened to two bytes with a zero
  // high byte.
  std::string bytes;
  auto u32 = [&bytes](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto units = [&bytes, &u32](const std::string& text) {
    u32(static_cast<uint32_t>(text.size()));
    for (char c : text) {
      bytes += c;
      bytes += '\0';
    }
  };
  u32(lang::loc_format::kMagic);
  for (const auto& [key, text] : texts) {
    units(key);
    units(text);
  }
  return bytes;
}

// Settings panel with the named children the tests look up; the two "volume1" entries are check
// boxes and the two "volume2" entries are sliders.
constexpr const char* kTestSettingsPanel = R"(Panel = { Name = "Settings", Children = {
  { Type = "checkbox", Name = "HintsOn" }, { Type = "checkbox", Name = "FULLSCREEN_ON" },
  { Type = "checkbox", Name = "SYSTEMCURSOR_ON" }, { Type = "checkbox", Name = "Music_volume1" },
  { Type = "checkbox", Name = "Sound_volume1" }, { Type = "slider", Name = "Music_volume2" },
  { Type = "slider", Name = "Sound_volume2" }, { Name = "Credits" }, { Name = "Language" },
  { Name = "Resume" } } })";

// Five language rows plus one flag; the Font on the first row is the default font name the
// language screen reports.
constexpr const char* kTestLanguagePanel = R"(Panel = { Name = "language", Children = {
  { Name = "language_1", Font = "RowFont" }, { Name = "flag_1" }, { Name = "language_2" },
  { Name = "language_3" }, { Name = "language_4" }, { Name = "language_5" },
  { Name = "arrowup" }, { Name = "arrowdown" }, { Name = "OkBtn" } } })";

// Three profile rows, so a list of six profiles scrolls with a largest first index of three.
constexpr const char* kTestProfilePanel = R"(Panel = { Name = "Profile", Children = {
  { Name = "ProfileEntry1" }, { Name = "ProfileEntry2" }, { Name = "ProfileEntry3" },
  { Name = "OkBtn" }, { Name = "NewProfile" }, { Name = "DeleteProfile" },
  { Name = "arrowup" }, { Name = "arrowdown" } } })";

constexpr const char* kTestCreatePanel = R"(Panel = { Name = "CreateProfile", Children = {
  { Name = "NAME", CanEdit = true }, { Name = "LOC", CanEdit = true }, { Name = "OKWidget" },
  { Name = "CancelButton" } } })";

// Fixture members are destroyed in reverse declaration order, so settings_ goes before app_, app_
// before gfx_, and folder_ before dir_.
class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders must exist before the writes below, which put files inside them.
    std::filesystem::create_directories(dir_.File("ui"));
    std::filesystem::create_directories(dir_.File("localization"));
    std::filesystem::create_directories(dir_.File("save"));
    dir_.Write("ui/settings.ui", kTestSettingsPanel);
    dir_.Write("ui/language.ui", kTestLanguagePanel);
    dir_.Write("ui/profile.ui", kTestProfilePanel);
    dir_.Write("ui/createprofile.ui", kTestCreatePanel);
    dir_.Write("ui/yesno.ui", R"(Panel = { Name = "YesNo", Children = {
      { Name = "YesWidget" }, { Name = "NoWidget" }, { Name = "YesNoText" } } })");
    dir_.Write("ui/prompt.ui", R"(Panel = { Name = "Prompt", Children = {
      { Name = "namebox" }, { Name = "messagebox" }, { Name = "btn_ok" } } })");
    dir_.Write("ui/pause.ui", R"(Panel = { Name = "Pause" })");
    // Every test starts with English as the only language; tests add more through Languages before
    // Start reads the folder.
    Languages({"english"});
    // The working folder is set before the app is built, so anything the app and GameSettings open
    // by relative path is looked up inside the temporary folder.
    folder_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
    app_ = std::make_unique<OptionsTestApp>();
  }
  void TearDown() override {
    // GameSettings goes before the app it uses; the two manager singletons are then reset so no
    // popup or widget carries over into the next test.
    settings_.reset();
    app_.reset();
    pm_.Reset();
    ui::UIManager::Instance().Reset();
  }

  void Languages(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      // Each language file gets the same OK_TXT text and a LANG entry holding the language's own
      // name.
      dir_.Write(std::string("localization/") + n + ".bin",
                 OptionsLocFile({{"OK_TXT", "Okay"}, {"LANG", n}}));
    }
  }
  GameRMS& Store(bool perProfile = false) {
    // The trailing slash makes the save folder a path prefix; perProfile chooses a store that
    // keeps settings such as full screen per profile.
    return app_->MakeStore(dir_.File("save") + "/", perProfile);
  }
  void Start() {
    settings_ = std::make_unique<GameSettings>();
    // Init builds the popups, so W finds widgets only after Start or an explicit Init.
    settings_->Init();
  }
  // Applies queued shows and hides.
  void Settle() {
    // Forty ticks of 0.1 seconds give both managers four seconds of simulated time, enough for any
    // queued show or hide in these tests to finish.
    for (int i = 0; i < 40; ++i) {
      pm_.Tick(0.1f);
      ui::UIManager::Instance().Tick(0.1f);
    }
  }
  UIWidget* W(const char* popup, const char* name) {
    UIPopup* p = pm_.GetPopup(popup, false);
    // Returns null when the popup does not exist or has no panel, so callers can test for absence.
    return p && p->panel ? p->panel->FindByName(name) : nullptr;
  }
  bool Checked(const char* popup, const char* name) {
    // Casts without a check: the named widget must exist and be a check box.
    return static_cast<ui::UICheckBox*>(W(popup, name))->IsChecked;
  }
  void Click(const char* popup, const char* name) {
    UIWidget* w = W(popup, name);
    // A failed assertion here returns only from this helper, not from the calling test.
    ASSERT_NE(w, nullptr) << name;
    w->FireEvent(ui::kEventLmbRelease);
  }
  bool Visible(const char* popup) {
    UIPopup* p = pm_.GetPopup(popup, false);
    return p && p->IsVisible();
  }
  // Dereferences the widget directly; the popup and widget must exist.
  std::string Shown(const char* popup, const char* name) { return W(popup, name)->GetText(); }
  void AddProfiles(GameRMS& rms, std::initializer_list<const char*> names) {
    // Each profile is added with English and the "town" location, in the order given.
    for (const char* n : names) ASSERT_TRUE(rms.AddProfile(n, "english", "town"));
  }

  UIPopupManager& pm_ = UIPopupManager::Instance();
  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> folder_;
  graphics_test::FakeGraphics gfx_;
  std::unique_ptr<OptionsTestApp> app_;
  std::unique_ptr<GameSettings> settings_;
  audio::ScopedRecordingAudio audio_;
  DebugCapture log_;
};

// --- Settings screen -----------------------------------------------------------------------

TEST_F(GameSettingsTest, TheSettingsScreenShowsTheStoredValuesAndIsNotRewiredOnReopening) {
  GameRMS& rms = Store();
  struct Case {
    float volume;
    bool audible;
  };
  // The check boxes follow whether the volume is above five: 5.0 and 0.0 are silent, 5.01 audible;
  // the slider shows the volume divided by one hundred, so 5.01 gives 0.0501.
  for (const Case& c : {Case{5.0f, false}, Case{5.01f, true}, Case{0.0f, false}}) {
    rms.GetRecord().musicVolume = c.volume;
    rms.GetRecord().soundVolume = c.volume;
    rms.GetRecord().hints = 1;
    // GameSettings is started once; the later rounds reopen the same screen with new stored
    // values.
    if (!settings_) Start();
    settings_->OpenSettings(0, nullptr);
    EXPECT_EQ(Checked("Settings", "Music_volume1"), c.audible) << c.volume;
    EXPECT_EQ(Checked("Settings", "Sound_volume1"), c.audible) << c.volume;
    EXPECT_NEAR(static_cast<ui::UISlider*>(W("Settings", "Music_volume2"))->value, c.volume * 0.01f,
                1e-6f);
    EXPECT_TRUE(Checked("Settings", "HintsOn"));
  }
  // A handler put on a widget by someone else stays: reopening binds nothing.
  ui::EventDelegate marker;
  marker.BindFunction([](int32_t, UIWidget*) {});
  W("Settings", "FULLSCREEN_ON")->SetEventDelegate(ui::kEventLmbRelease, marker);
  settings_->OpenSettings(0, nullptr);
  // Comparing the delegate with the marker proves OpenSettings did not bind its own handler again.
  EXPECT_TRUE(W("Settings", "FULLSCREEN_ON")->delegates[ui::kEventLmbRelease] == marker);

  // The hints box toggles the store's flag.
  Click("Settings", "HintsOn");
  // Each click flips the check box before the handler runs, so two clicks return the flag to its
  // first value.
  EXPECT_EQ(rms.GetRecord().hints, 0);
  Click("Settings", "HintsOn");
  EXPECT_EQ(rms.GetRecord().hints, 1);
}

// The system-cursor box toggles the store's flag and the animated cursors with it, and tells
// the game's hook the new value.
TEST_F(GameSettingsTest, TheSystemCursorBoxSwitchesTheAnimatedCursors) {
  struct HookedSettings : GameSettings {
    void OnCursorSettingChanged(bool systemCursor) override { told.push_back(systemCursor); }
    std::vector<bool> told;
  };
  GameRMS& rms = Store();
  rms.GetRecord().systemCursor = 0;
  // The fixture's unique_ptr takes ownership of the subclass, while the raw pointer stays to read
  // what the hook recorded.
  auto* hooked = new HookedSettings;
  settings_.reset(hooked);
  settings_->Init();
  settings_->OpenSettings(0, nullptr);
  // The cursor is a singleton shared with other tests, so its enabled flag is saved here and put
  // back at the end.
  WindowCursor& cursors = WindowCursor::Instance();
  const bool wasEnabled = cursors.enabled;
  EXPECT_TRUE(cursors.enabled);
  Click("Settings", "SYSTEMCURSOR_ON");
  EXPECT_EQ(rms.GetRecord().systemCursor, 1);
  EXPECT_FALSE(cursors.enabled);
  Click("Settings", "SYSTEMCURSOR_ON");
  EXPECT_EQ(rms.GetRecord().systemCursor, 0);
  EXPECT_TRUE(cursors.enabled);
  // The hook is told once per click, with the value just stored: first true, then false.
  EXPECT_EQ(hooked->told, (std::vector<bool>{true, false}));
  cursors.enabled = wasEnabled;
}

TEST_F(GameSettingsTest, TheVolumeSlidersSetTheAudioAndTheStore) {
  GameRMS& rms = Store();
  Start();
  auto* sound = static_cast<ui::UISlider*>(W("Settings", "Sound_volume2"));
  auto* music = static_cast<ui::UISlider*>(W("Settings", "Music_volume2"));
  // Slider values run from zero to one and map to store volumes of zero to one hundred: 1.0 gives
  // 100, 0.333 gives 33.3.
  sound->SetValue(1.0f);
  sound->FireEvent(ui::kEventSliderChange);
  EXPECT_FLOAT_EQ(rms.GetRecord().soundVolume, 100.0f);
  music->SetValue(0.333f);
  music->FireEvent(ui::kEventSliderChange);
  EXPECT_NEAR(rms.GetRecord().musicVolume, 33.3f, 1e-4f);
  // The audio object's volumes, the music truncated.
  const std::vector<std::string> expected = {"sfx volume 100", "music volume 33"};
  EXPECT_EQ(audio_->calls, expected);
  // Only a slider moves a volume.
  settings_->OnSoundVolumeChanged(ui::kEventSliderChange, W("Settings", "Credits"));
  EXPECT_EQ(audio_->calls, expected);
}

TEST_F(GameSettingsTest, TheFullScreenSwitchFollowsTheDesktopAndTheWindow) {
  struct Case {
    const char* what;
    bool fullScreen;
    bool allowed;
    uint32_t desktopW, desktopH;
    bool prompts;
    // Expected:
    bool switched;
    const char* prompt;  // "" for none
    bool boxChecked;
    bool stored;
  };
  // Each case gives the current mode, whether full screen is allowed, the desktop size and whether
  // prompts may show, then the expected switch, prompt key, box state and stored flag. For
  // example, leaving full screen on a 1024 by 768 desktop with prompts refuses the switch, shows
  // the too-small prompt and rechecks the box.
  const Case cases[] = {
      {"window frame does not fit", true, true, 1024, 768, true, false, "RESOLUTION_TOO_SMALL_TXT",
       true, true},
      {"does not fit, no prompts", true, true, 1024, 768, false, false, "", false, true},
      {"fits: leaves full screen", true, true, 1920, 1080, true, true, "", false, false},
      {"not allowed: no fit test", true, false, 1024, 768, true, true, "", false, false},
      {"portrait desktop", false, true, 768, 1024, true, false,
       "PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT", false, false},
      {"window to full screen", false, true, 1920, 1080, true, true, "", true, true},
  };
  GameRMS& rms = Store();
  Start();
  auto* box = static_cast<ui::UICheckBox*>(W("Settings", "FULLSCREEN_ON"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hiding all popups and settling clears the previous case's prompt, so visibility checks see
    // only this case.
    pm_.HideAll(false, gameflow::PopupDoneCallback());
    Settle();
    log_.clear();
    app_->SetFullScreen(c.fullScreen);
    app_->fullScreenAllowed = c.allowed;
    app_->Handler().desktopWidth = c.desktopW;
    app_->Handler().desktopHeight = c.desktopH;
    app_->Handler().switches.clear();
    // The stored flag starts opposite to the expected one, so the check below shows it was written
    // or kept as intended.
    rms.SetFullScreen(!c.stored);
    box->SetChecked(!c.fullScreen);  // the click flipped it before the handler runs
    settings_->ApplyFullScreen(box, c.prompts);
    Settle();
    EXPECT_EQ(app_->IsFullScreen(), c.switched ? !c.fullScreen : c.fullScreen);
    EXPECT_EQ(app_->Handler().switches.size(), c.switched ? 1u : 0u);
    EXPECT_EQ(rms.GetFullScreen(), c.stored);
    EXPECT_EQ(box->IsChecked, c.boxChecked);
    const std::string prompt = W("Prompt", "messagebox")->GetText();
    // Prompt text counts only while the prompt is visible; a hidden prompt compares as an empty
    // string.
    EXPECT_EQ(Visible("Prompt") ? prompt : "", c.prompt);
  }
  // The refused switch on a small desktop says why, with the sizes.
  app_->SetFullScreen(true);
  app_->fullScreenAllowed = true;
  app_->Handler().desktopWidth = 1024;
  app_->Handler().desktopHeight = 768;
  log_.clear();
  // A null box with prompts off still runs the fit test and writes its reasons to the debug log,
  // which carries the desktop sizes.
  settings_->ApplyFullScreen(nullptr, false);
  EXPECT_NE(log_.text().find(" Width = 1024 X =  8 Height = 768 Y = 30"), std::string::npos);
  EXPECT_NE(log_.text().find(" ScreenWidth = 1024 ScreenHeight = 768"), std::string::npos);
  EXPECT_NE(log_.text().find("Computer unable to support windowed mode, resolution too low"),
            std::string::npos);
  // A cheat profile without Ctrl held gets the same test.
  app_->cheat = true;
  // Setting cheat without holding Ctrl still refuses the window on the small desktop, so the app
  // stays full screen.
  settings_->ApplyFullScreen(nullptr, false);
  EXPECT_TRUE(app_->IsFullScreen());
}

TEST_F(GameSettingsTest, TheLanguageButtonHidesForOneLanguageOnlyWhenTheGameAsks) {
  struct OneLanguage : GameSettings {
    // With one language and this hook returning true, the Language button is hidden; the default
    // keeps it shown.
    bool HideSingleLanguage() override { return true; }
  };
  Store();
  Start();
  EXPECT_TRUE(W("Settings", "Language")->Visible);
  settings_.reset();
  // Both manager singletons are reset so the second GameSettings builds its popups from scratch.
  pm_.Reset();
  ui::UIManager::Instance().Reset();
  settings_ = std::make_unique<OneLanguage>();
  settings_->Init();
  EXPECT_FALSE(W("Settings", "Language")->Visible);
  Languages({"french"});
  // Adding a second language file after Init does not bring the button back, since the count taken
  // at Init is reused.
  settings_->OpenSettings(0, nullptr);  // the count is kept once taken
  EXPECT_FALSE(W("Settings", "Language")->Visible);
}

TEST_F(GameSettingsTest, QuittingAsksFirst) {
  Store();
  Start();
  settings_->AskQuit();
  Settle();
  ASSERT_TRUE(Visible("YesNo"));
  // The confirmation uses the QUIT_YES_NO key, and quitting happens only after Yes is clicked.
  EXPECT_EQ(Shown("YesNo", "YesNoText"), "QUIT_YES_NO");
  EXPECT_FALSE(app_->Handler().quit);
  Click("YesNo", "YesWidget");
  EXPECT_TRUE(app_->Handler().quit);
}

// --- Language screen -----------------------------------------------------------------------

TEST_F(GameSettingsTest, TheLanguagePageScrollsAndClampsWhenFilesDisappear) {
  // With English from SetUp there are eight languages, shown five at a time.
  Languages({"danish", "dutch", "french", "german", "italian", "polish", "spanish"});
  GameRMS& rms = Store();
  rms.SetLanguage("English");  // compared without regard to case
  Start();
  EXPECT_EQ(settings_->GetLanguageCount(), 8);
  EXPECT_EQ(settings_->GetLanguageRows(), 5);
  EXPECT_EQ(Shown("language", "language_2"), "dutch");
  // Sorted: danish dutch english french german italian polish spanish.
  EXPECT_EQ(W("language", "language_3")->text.textColor, 0xFFFFFFFFu);
  EXPECT_EQ(W("language", "language_1")->text.textColor, kSettingsGrey);
  // The first index stops at eight minus five, which is three, so six clicks down end there, with
  // the fifth row showing index seven, spanish; six clicks up stop at zero.
  for (int i = 0; i < 6; ++i) Click("language", "arrowdown");
  EXPECT_EQ(settings_->GetLanguageFirstIndex(), 3);
  EXPECT_EQ(Shown("language", "language_5"), "spanish");
  for (int i = 0; i < 6; ++i) Click("language", "arrowup");
  EXPECT_EQ(settings_->GetLanguageFirstIndex(), 0);

  // Files removed: a stored first index past the new end starts at the last language.
  settings_->SetLanguageFirstIndex(3);
  for (const char* gone : {"french", "german", "italian", "polish", "spanish"}) {
    std::filesystem::remove(dir_.File(std::string("localization/") + gone + ".bin"));
  }
  // Reopening rereads the folder: three languages remain, the stored first index of three is past
  // the end and becomes two, leaving English on the first row and the rest empty.
  settings_->OnLanguageClicked(0, nullptr);
  EXPECT_EQ(settings_->GetLanguageFirstIndex(), 2);
  EXPECT_EQ(Shown("language", "language_1"), "english");
  EXPECT_EQ(Shown("language", "language_2"), "");
  // An empty row has no binding: clicking it changes nothing.
  Click("language", "language_2");
  // The stored text keeps its original capitals, showing the empty row did not set a language.
  EXPECT_EQ(rms.GetLanguageText(), "English");
}

TEST_F(GameSettingsTest, ClickingALanguageSwitchesUnlessItIsTheRunningOne) {
  Languages({"french"});
  GameRMS& rms = Store();
  rms.SetLanguage("ENGLISH");
  app_->CreateGameScript();
  Start();
  // The flag widget is bound too, with the flag picture of its language.
  ASSERT_EQ(settings_->GetLanguageBindings().size(), 3u);
  EXPECT_EQ(settings_->GetLanguageBindings()[1].second, W("language", "flag_1"));
  Click("language", "language_1");  // english, already running
  // Clicking the running language leaves the stored text untouched, even though its case differs
  // from the file name.
  EXPECT_EQ(rms.GetLanguageText(), "ENGLISH");
  Click("language", "language_2");
  EXPECT_EQ(rms.GetLanguageText(), "french");
  // After the switch the colours follow the new language: French white, English grey.
  EXPECT_EQ(W("language", "language_2")->text.textColor, 0xFFFFFFFFu);
  EXPECT_EQ(W("language", "language_1")->text.textColor, kSettingsGrey);
  settings_->OnLanguageClicked(0, nullptr);
  Settle();
  EXPECT_TRUE(Visible("language"));
  // OK closes the language screen that OnLanguageClicked opened.
  Click("language", "OkBtn");
  Settle();
  EXPECT_FALSE(Visible("language"));
}

TEST_F(GameSettingsTest, EastAsianNamesGetTheEastAsianFontOnlyOutsideAnEastAsianLanguage) {
  struct WithFont : GameSettings {
    void GetLanguageFontName(std::string& name) override { name = "locfont"; }
  };
  Languages({"japanese"});
  GameRMS& rms = Store();
  rms.SetLanguage("english");
  settings_ = std::make_unique<WithFont>();
  settings_->Init();
  // The default font name comes from the Font given on the first language row of the panel.
  EXPECT_EQ(settings_->GetDefaultFontName(), "RowFont");
  EXPECT_EQ(W("language", "language_1")->text.fontName, "RowFont");
  // While English runs, the Japanese row gets the font named by the hook; once Japanese is the
  // running language and the screen is reopened, its row uses the default font.
  EXPECT_EQ(W("language", "language_2")->text.fontName, "locfont");
  rms.SetLanguage("japanese");
  settings_->OnLanguageClicked(0, nullptr);
  EXPECT_EQ(W("language", "language_2")->text.fontName, "RowFont");
  // The language check ignores case, so an upper-case name still counts as East Asian.
  EXPECT_TRUE(settings_->IsEastAsianLanguage("KOREAN"));
}

// --- Profile screens -----------------------------------------------------------------------

TEST_F(GameSettingsTest, AProfileIsCreatedFromTheTypedNameAndABadNameKeepsTheScreen) {
  GameRMS& rms = Store();
  Start();
  // With zero profiles OpenProfiles shows the create screen instead of the list, with the location
  // preset to DEFAULT_LOC.
  settings_->OpenProfiles();  // no profile yet: the create screen
  Settle();
  ASSERT_TRUE(Visible("CreateProfile"));
  EXPECT_EQ(Shown("CreateProfile", "LOC"), "DEFAULT_LOC");
  // Without a profile the screen cannot be left.
  Click("CreateProfile", "CancelButton");
  Settle();
  EXPECT_TRUE(Visible("CreateProfile"));
  // A name of only spaces is refused: no profile is added and the screen stays.
  W("CreateProfile", "NAME")->SetText("   ");
  Click("CreateProfile", "OKWidget");
  Settle();
  EXPECT_EQ(rms.GetRecord().profileCount, 0);
  EXPECT_TRUE(Visible("CreateProfile"));
  W("CreateProfile", "NAME")->SetText("Mira");
  // Pressing Enter in the name box submits the same way as the OK widget.
  W("CreateProfile", "NAME")->FireEvent(ui::kEventTextEnter);
  Settle();
  ASSERT_EQ(rms.GetRecord().profileCount, 1);
  EXPECT_STREQ(rms.GetProfile(0)->name, "Mira");
  EXPECT_STREQ(rms.GetProfile(0)->location, "DEFAULT_LOC");
  EXPECT_FALSE(Visible("CreateProfile"));
}

TEST_F(GameSettingsTest, CancelGoesBackOneScreenAndTheFirstNameBoxSaysANameIsNeeded) {
  GameRMS& rms = Store();
  Start();
  settings_->OpenProfiles();
  Settle();
  ASSERT_TRUE(Visible("CreateProfile"));
  // No profile yet: the box stays and says why.
  Click("CreateProfile", "CancelButton");
  Settle();
  EXPECT_TRUE(Visible("CreateProfile"));
  ASSERT_TRUE(Visible("Prompt"));
  EXPECT_EQ(Shown("Prompt", "namebox"), "NAME_NEEDED");
  EXPECT_EQ(Shown("Prompt", "messagebox"), "NAME_NEEDED_TXT");
  Click("Prompt", "btn_ok");
  Settle();
  EXPECT_FALSE(Visible("Prompt"));
  EXPECT_TRUE(Visible("CreateProfile"));
  W("CreateProfile", "NAME")->SetText("Mira");
  Click("CreateProfile", "OKWidget");
  Settle();
  ASSERT_EQ(rms.GetRecord().profileCount, 1);
  // Players, New player, Cancel: back on the list, not past it.
  settings_->OpenProfiles();
  Settle();
  // From the list, New player opens the create screen on top, and its Cancel returns to the list.
  Click("Profile", "NewProfile");
  Settle();
  ASSERT_TRUE(Visible("CreateProfile"));
  // The box stands over the list, which stays.
  EXPECT_TRUE(Visible("Profile"));
  Click("CreateProfile", "CancelButton");
  Settle();
  EXPECT_FALSE(Visible("CreateProfile"));
  EXPECT_TRUE(Visible("Profile"));
  EXPECT_FALSE(Visible("Prompt"));
  Click("Profile", "OkBtn");
  Settle();
  EXPECT_FALSE(Visible("Profile"));
  // Opened by itself (not from the list), Cancel only closes it.
  settings_->OpenCreateProfile();
  Settle();
  Click("CreateProfile", "CancelButton");
  Settle();
  EXPECT_FALSE(Visible("CreateProfile"));
  EXPECT_FALSE(Visible("Profile"));
}

TEST_F(GameSettingsTest, ANewProfileInAPerProfileStoreAsksForFullScreen) {
  // The per-profile store keeps the full-screen choice with each profile, and a new profile starts
  // in full screen.
  GameRMS& rms = Store(true);
  Start();
  app_->SetFullScreen(false);
  settings_->OpenCreateProfile();
  Settle();
  W("CreateProfile", "NAME")->SetText("Mira");
  Click("CreateProfile", "OKWidget");
  EXPECT_TRUE(rms.GetFullScreen());
  EXPECT_TRUE(app_->IsFullScreen());
  // One switch is recorded, naming the full-screen mode and the desktop size used.
  EXPECT_EQ(app_->Handler().switches, (std::vector<std::string>{"full 1024x768"}));
  // Choosing a profile that prefers a window switches back when the list closes.
  AddProfiles(rms, {"Oskar"});
  // The store's full-screen flag is cleared before the list opens; OK on the list applies it and
  // returns the app to a window.
  rms.SetFullScreen(false);
  settings_->OpenProfiles();
  Settle();
  Click("Profile", "OkBtn");
  EXPECT_FALSE(app_->IsFullScreen());
}

TEST_F(GameSettingsTest, SevenProfilesAreTheLimitAndThePromptSaysSo) {
  GameRMS& rms = Store();
  // Six profiles are added up front, so the create screen can add exactly one more.
  AddProfiles(rms, {"a", "b", "c", "d", "e", "f"});
  Start();
  settings_->OpenProfiles();
  Settle();
  Click("Profile", "NewProfile");
  Settle();
  EXPECT_TRUE(Visible("CreateProfile"));
  EXPECT_TRUE(Visible("Profile"));
  W("CreateProfile", "NAME")->SetText("g");
  Click("CreateProfile", "OKWidget");
  Settle();
  EXPECT_EQ(rms.GetRecord().profileCount, 7);
  // Back on the list, which lists the new player, chosen.
  EXPECT_FALSE(Visible("CreateProfile"));
  EXPECT_TRUE(Visible("Profile"));
  // The new profile is chosen at index six and the list stays open behind the closed create
  // screen.
  EXPECT_EQ(rms.GetRecord().currentProfile, 6);
  settings_->OpenProfiles();
  Settle();
  // At seven profiles New player shows the TOO_MANY_PROFILES prompt instead of the create screen.
  Click("Profile", "NewProfile");
  Settle();
  EXPECT_FALSE(Visible("CreateProfile"));
  ASSERT_TRUE(Visible("Prompt"));
  EXPECT_EQ(Shown("Prompt", "namebox"), "TOO_MANY_PROFILES");
  EXPECT_EQ(Shown("Prompt", "messagebox"), "TOO_MANY_PROFILES_TXT");
  // The create screen refuses an eighth profile even when it is open.
  settings_->OnCreateProfileOk(ui::kEventLmbRelease, nullptr);
  EXPECT_EQ(rms.GetRecord().profileCount, 7);
}

TEST_F(GameSettingsTest, TheListScrollsToTheCurrentProfileAndSelectsByName) {
  // Rewrites the English file so OK_TXT and "b" are keys, then loads it, so profile names matching
  // a key are shown localised.
  dir_.Write("localization/english.bin", OptionsLocFile({{"OK_TXT", "Okay"}, {"b", "zzz"}}));
  lang::StrMan::Instance().Load("localization/english.bin");
  GameRMS& rms = Store();
  AddProfiles(rms, {"a", "OK_TXT", "b", "c", "d", "e"});
  // With six profiles and three rows, choosing index five scrolls to first index three, putting
  // "e" white on the last row.
  rms.SetProfile(5);
  Start();
  settings_->OpenProfiles();
  EXPECT_EQ(settings_->GetProfileFirstIndex(), 3);
  EXPECT_EQ(Shown("Profile", "ProfileEntry3"), "e");
  EXPECT_EQ(W("Profile", "ProfileEntry3")->text.textColor, 0xFFFFFFFFu);
  rms.SetProfile(0);
  settings_->OpenProfiles();
  EXPECT_EQ(settings_->GetProfileFirstIndex(), 0);
  // The entries show localised texts for names that are keys; the name chooses.
  EXPECT_EQ(W("Profile", "ProfileEntry2")->GetDisplayText(), "Okay");
  // Clicks choose by the profile at the row's place, not by its shown text: the second row shows
  // "Okay" yet selects index one.
  Click("Profile", "ProfileEntry2");
  EXPECT_EQ(rms.GetRecord().currentProfile, 1);
  Click("Profile", "ProfileEntry3");
  EXPECT_EQ(rms.GetRecord().currentProfile, 2);
  // Scrolling down stops at six minus three, which is three; one click up gives two.
  for (int i = 0; i < 5; ++i) Click("Profile", "arrowdown");
  EXPECT_EQ(settings_->GetProfileFirstIndex(), 3);
  Click("Profile", "arrowup");
  EXPECT_EQ(settings_->GetProfileFirstIndex(), 2);
}

TEST_F(GameSettingsTest, DeletingKeepsAProfileSelectedAndTheLastOneOpensTheCreateScreen) {
  GameRMS& rms = Store();
  AddProfiles(rms, {"a", "b", "c"});
  Start();
  // Each round clicks Delete, checks the confirmation text and answers Yes, settling in between.
  auto confirm = [&] {
    Click("Profile", "DeleteProfile");
    Settle();
    ASSERT_TRUE(Visible("YesNo"));
    EXPECT_EQ(Shown("YesNo", "YesNoText"), "CONFIRM_DELETE_PROFILE");
    Click("YesNo", "YesWidget");
    Settle();
  };
  settings_->OpenProfiles();
  Settle();
  rms.SetProfile(1);
  confirm();
  EXPECT_EQ(rms.GetRecord().profileCount, 2);
  // Deleting the middle of three keeps the current index at one, where the later profile moves up.
  EXPECT_EQ(rms.GetRecord().currentProfile, 1);  // "c" moved into the place
  EXPECT_STREQ(rms.GetCurrentProfile()->name, "c");
  // Deleting the last entry of two moves the current index back to the one before, leaving the
  // second row empty.
  confirm();  // the last of the list: the one before it
  EXPECT_EQ(rms.GetRecord().currentProfile, 0);
  EXPECT_EQ(Shown("Profile", "ProfileEntry2"), "");
  confirm();  // the only one
  // Deleting the only profile hides the list and opens the create screen.
  EXPECT_EQ(rms.GetRecord().profileCount, 0);
  EXPECT_TRUE(Visible("CreateProfile"));
  EXPECT_FALSE(Visible("Profile"));
  // No profile: the list's OK does nothing and an empty entry opens the create screen.
  settings_->OnProfileOk(0, nullptr);
  // With no profiles, OK on the list and Delete both do nothing, so no confirmation appears.
  settings_->OnDeleteProfileClicked(0, nullptr);
  Settle();
  EXPECT_FALSE(Visible("YesNo"));
}

TEST_F(GameSettingsTest, TheNameFilterTakesLettersAndDigits) {
  struct Filtered : GameSettings {
    // Both hooks return true here: the name box gets a character filter and starts with the
    // DEFAULT_NAME text.
    bool UseNameFilter() override { return true; }
    bool UseDefaultProfileName() override { return true; }
  };
  Store();
  settings_ = std::make_unique<Filtered>();
  settings_->Init();
  UIWidget* name = W("CreateProfile", "NAME");
  EXPECT_EQ(name->GetText(), "DEFAULT_NAME");
  EXPECT_TRUE(name->text.editable);
  EXPECT_TRUE(name->text.filtered);
  ASSERT_NE(name->text.charFilter, nullptr);
  // The filter passes letters and digits and refuses spaces and punctuation such as a slash.
  EXPECT_TRUE(name->text.charFilter(u'q'));
  EXPECT_TRUE(name->text.charFilter(u'7'));
  EXPECT_FALSE(name->text.charFilter(u' '));
  EXPECT_FALSE(name->text.charFilter(u'/'));
}

}  // namespace
