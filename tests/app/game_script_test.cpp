/*
 * Tests GameScript in four areas: loading a Lua font script for a language into FontManager,
 * switching languages (localization table plus fonts, stored in GameRMS), checking bare language
 * names, and switching between full screen and windowed around file dialogs through a GameApp.
 * BuiltFont, FontGraphics, ScriptedHandler and ScriptApp are doubles that record what the script
 * asks of them; ScriptApp records into two file globals so the tests can read them. The fixture
 * saves the GameScript globals and installs a fake display in SetUp, and TearDown puts both back
 * in reverse order. Every test runs with a temporary folder as its working folder, holding fonts/
 * and localization/.
 */
#include "app/game_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/game_app.h"
#include "app/window_handler.h"
#include "core/game_rms.h"
#include "core/screen_metrics.h"
#include "core/str_man.h"
#include "core/string_util.h"
#include "doubles/fake_display.h"
#include "doubles/fake_file_dialogs.h"
#include "graphics/fake_graphics.h"
#include "graphics/font.h"
#include "graphics/graphics_fixture.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/font_manager.h"
#include "ui/ui_manager.h"

namespace {

using testing_support::DebugCapture;
using testing_support::TempDir;

// Remembers how it was last built.
class BuiltFont : public Font {
 public:
  explicit BuiltFont(const std::string& name) : Font(name) {}
  // Every build succeeds and leaves behind a count and the character set it was given, so tests
  // can see how the script chose the set.
  bool Build(const std::string&, int32_t, int32_t, int32_t, int32_t charSet, bool) override {
    ++builds;
    lastCharSet = charSet;
    return true;
  }
  void DrawTextW(const std::u16string&, const Vec2&, const Vec2&, uint32_t, uint32_t,
                 uint32_t) override {}
  void BindAtlas(bool) override {}
  int builds = 0;
  // Starts at -1 so a font that was never built cannot be mistaken for one built with set 1.
  int lastCharSet = -1;
};

// Makes every system font the script creates a BuiltFont; FontNamed's static_cast depends on this,
// and bitmap fonts, which do not come through here, are not BuiltFonts.
class FontGraphics : public graphics_test::FakeGraphics {
 public:
  std::unique_ptr<Font> CreateFont(const std::string& name) override {
    return std::make_unique<BuiltFont>(name);
  }
};

// The display calls the script makes, recorded; the desktop and frame sizes are set by hand.
class ScriptedHandler : public WindowHandlerWin32 {
 public:
  // The window is 1024 x 768; with the 6 x 28 frame below it needs a desktop of at least 1030 x
  // 796 to go windowed.
  ScriptedHandler() : WindowHandlerWin32(1024, 768) {}
  // Reports the desktop from the public fields so a test can shrink it between calls; depth is
  // fixed at 32.
  bool GetDesktopMode(uint32_t* width, uint32_t* height, uint32_t* depth) override {
    *width = desktopW;
    *height = desktopH;
    *depth = 32;
    return true;
  }
  void GetFrameSize(int* width, int* height) override {
    *width = frameX;
    *height = frameY;
  }
  // Both switches append "full WxH" or "windowed WxH" to calls, so tests compare the exact
  // sequence of display changes.
  void EnterFullScreen(int width, int height) override {
    calls.push_back("full " + std::to_string(width) + "x" + std::to_string(height));
    fullScreen = true;
  }
  void EnterWindowed(int width, int height) override {
    calls.push_back("windowed " + std::to_string(width) + "x" + std::to_string(height));
    fullScreen = false;
  }
  std::string GetSaveFolder() override { return ""; }

  uint32_t desktopW = 1920, desktopH = 1080;
  int frameX = 6, frameY = 28;
  std::vector<std::string> calls;
};

// File globals, because the ScriptApp overrides have no other place the tests can reach; SetUp
// clears both before each test.
std::vector<std::string> g_prompts;
int g_languageChanges = 0;

// Records the prompts and counts the language changes it hears of.
class ScriptApp : public GameApp {
 public:
  // With no handler, as in the language tests, the app has no display to switch.
  explicit ScriptApp(std::unique_ptr<WindowHandler> handler = nullptr)
      : GameApp(std::move(handler)) {}
  std::string GetSaveFileName() override { return "script_test.rms"; }
  void ShowPrompt(const std::string& name, const std::string& message,
                  const std::string& button) override {
    g_prompts.push_back(name + "|" + message + "|" + button);
  }
  void OnLanguageChanged() override { ++g_languageChanges; }
};

class GameScriptTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    // Whatever the test does to the GameScript globals (current language, East-Asian flag) is
    // undone by RestoreGameScriptGlobals in TearDown.
    saved_ = SaveGameScriptGlobals();
    // UseFakeDisplay returns the display source it replaced; TearDown reinstalls it with
    // SetDisplaySource before restoring the script globals, the reverse of SetUp.
    previousDisplay_ = platform::UseFakeDisplay(&display_);
    std::filesystem::create_directories(dir_.File("fonts"));
    std::filesystem::create_directories(dir_.File("localization"));
    g_prompts.clear();
    g_languageChanges = 0;
  }
  void TearDown() override {
    platform::SetDisplaySource(previousDisplay_);
    RestoreGameScriptGlobals(saved_);
    DrawingGlobalsTest::TearDown();
  }

  // Writes localization/<language>.bin holding a single "hello" key, which the language tests read
  // back through StrMan to see which table is loaded.
  void WriteLanguage(const std::string& language, const std::u16string& hello) {
    testing_support::LocBuilder b;
    b.Add(u"hello", hello);
    dir_.Write("localization/" + language + ".bin", b.Build());
  }
  // Returns a relative path, which resolves only because cwd_ has made the temporary folder the
  // working folder.
  std::string WriteFonts(const std::string& lua) {
    dir_.Write("fonts/fonts.lua", lua);
    return "fonts/fonts.lua";
  }
  // Only valid for system fonts, which FontGraphics makes as BuiltFont; a bitmap font found this
  // way must not be dereferenced as one.
  static BuiltFont* FontNamed(const std::string& name) {
    return static_cast<BuiltFont*>(FontManager::Instance().Find(name));
  }

  TempDir dir_;
  // Declared after dir_ so the folder exists before it becomes the working folder; members are
  // destroyed in reverse order, so the old working folder comes back before the folder is deleted.
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  FontGraphics graphics_;
  DebugCapture log_;
  platform::FakeDisplay display_;
  platform::DisplaySource* previousDisplay_ = nullptr;
  GameScriptGlobals saved_;
  GameScript script_;
};

// --- Font script -------------------------------------------------------------------------

TEST_F(GameScriptTest, FontRecordsTakeEveryFieldOrItsDefault) {
  // GsPlain gives only Name and Face, so every other field must take the loader's default: width
  // 0, height 20, weight 500, white tint, no shadow or border, offset 0 and highlight 0xFFFFFF00.
  // GsFull sets them all; its Highlight of { 0, 0, 1, 1 } packs with alpha in the top byte to
  // 0xFF0000FF.
  std::string path = WriteFonts(R"(
    FONTS = { default = {
      { Name = "GsPlain", Face = "Arial" },
      { Name = "GsFull", Face = "Times", Border = true, HasDropShadow = true, Width = 7,
        Height = 30, Weight = 700, Color = { 0.5, 0.25, 0, 1 }, LinePreOffset = 3,
        Highlight = { 0, 0, 1, 1 } },
    } })");
  FontManager::Instance().defaultFont =
      FontManager::Instance().AddFont("GsDefault", "Arial", 0, 12, false, 500, 1);
  script_.LoadFontDefinitions(path, "");

  BuiltFont* plain = FontNamed("GsPlain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetFace(), "Arial");
  EXPECT_EQ(plain->GetWidth(), 0);
  EXPECT_EQ(plain->GetHeight(), 20);
  EXPECT_EQ(plain->GetWeight(), 500);
  EXPECT_FALSE(plain->HasShadow());
  EXPECT_FALSE(plain->border);
  EXPECT_EQ(plain->tint[0], 1.0f);
  EXPECT_EQ(plain->tint[3], 1.0f);
  EXPECT_EQ(plain->verticalOffset, 0);
  EXPECT_EQ(plain->highlightColour, 0xFFFFFF00u);
  // The empty language builds with character set 1, the same as english in the CreateFont cases.
  EXPECT_EQ(plain->lastCharSet, 1);

  BuiltFont* full = FontNamed("GsFull");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->GetFace(), "Times");
  EXPECT_EQ(full->GetWidth(), 7);
  EXPECT_EQ(full->GetHeight(), 30);
  EXPECT_EQ(full->GetWeight(), 700);
  EXPECT_TRUE(full->HasShadow());
  EXPECT_TRUE(full->border);
  EXPECT_EQ(full->tint[0], 0.5f);
  EXPECT_EQ(full->tint[1], 0.25f);
  EXPECT_EQ(full->tint[2], 0.0f);
  EXPECT_EQ(full->verticalOffset, 3);
  EXPECT_EQ(full->highlightColour, 0xFF0000FFu);

  // The empty language picks "default" and becomes current.
  EXPECT_EQ(GameScript::GetCurrentLanguage(), "");
  EXPECT_EQ(FontManager::Instance().defaultFont, nullptr);
}

// MapTo redirects a language to another entry's font list, but only one step: french loads
// english's fonts, while german reaches french's table, which has only MapTo and no font records,
// and german's own record is not read either.
TEST_F(GameScriptTest, MapToIsFollowedOneStepAndKeepsTheRequestedLanguage) {
  std::string path = WriteFonts(R"(
    FONTS = {
      english = { { Name = "GsMapped", Face = "Arial", Height = 11 } },
      french = { MapTo = "english" },
      german = { MapTo = "french", { Name = "GsGerman", Face = "Arial" } },
      italian = { MapTo = "nowhere" },
    })");
  script_.LoadFontDefinitions(path, "french");
  ASSERT_NE(FontNamed("GsMapped"), nullptr);
  EXPECT_EQ(FontNamed("GsMapped")->GetHeight(), 11);
  EXPECT_EQ(GameScript::GetCurrentLanguage(), "french");
  EXPECT_EQ(ui::UIManager::Instance().GetLanguageName(), "french");

  // german -> french, whose own MapTo is not followed: french lists no fonts.
  FontManager::Instance().Remove("GsMapped");
  script_.LoadFontDefinitions(path, "german");
  EXPECT_EQ(FontNamed("GsMapped"), nullptr);
  EXPECT_EQ(FontNamed("GsGerman"), nullptr);
  EXPECT_EQ(GameScript::GetCurrentLanguage(), "german");

  // A missing target is reported under the mapped key; the language stays.
  script_.LoadFontDefinitions(path, "italian");
  EXPECT_NE(log_.text().find("Unable to load font data fonts/fonts.lua. No active language "
                             "nowhere!"),
            std::string::npos)
      << log_.text();
  EXPECT_EQ(GameScript::GetCurrentLanguage(), "german");
}

// Each case is one way a load can fail: no file, a syntax error, no FONTS global, FONTS that is
// not a table, no entry for the language, and an entry that is not a table. In every case the
// existing font, its face and the current language must stay as they were.
TEST_F(GameScriptTest, BrokenFontScriptsChangeNeitherFontsNorLanguage) {
  Font* kept = FontManager::Instance().AddFont("GsKept", "Arial", 0, 12, false, 500, 1);
  script_.SetCurrentLanguage("english");
  struct Case {
    const char* script;  // nullptr: no file
    const char* line;
  };
  const Case cases[] = {
      {nullptr, "Unable to load font data fonts/fonts.lua!"},
      {"FONTS = { default = }", "Unable to load font data fonts/fonts.lua!"},
      {"Fonts = {}", "Unable to load font data fonts/fonts.lua. No active FONTS object!"},
      {"FONTS = 3", "Unable to load font data fonts/fonts.lua. No active FONTS object!"},
      {"FONTS = { english = { { Name = 'GsKept', Face = 'Times' } } }",
       "Unable to load font data fonts/fonts.lua. No active language klingon!"},
      {"FONTS = { klingon = 'not a table' }",
       "Unable to load font data fonts/fonts.lua. No active language klingon!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Removing the file first makes the nullptr case really have no file, whatever the case before
    // it wrote.
    std::filesystem::remove(dir_.File("fonts/fonts.lua"));
    if (c.script) WriteFonts(c.script);
    log_.clear();
    script_.LoadFontDefinitions("fonts/fonts.lua", "klingon");
    EXPECT_NE(log_.text().find(c.line), std::string::npos) << log_.text();
    EXPECT_EQ(FontManager::Instance().Find("GsKept"), kept);
    EXPECT_EQ(kept->GetFace(), "Arial");
    EXPECT_EQ(GameScript::GetCurrentLanguage(), "english");
  }
}

// A record with Bitmap builds a bitmap font from the glyph script it names, reads Highlight ({ 1,
// 0, 0, 1 } packs to 0xFFFF0000) but ignores Face, Height and Border. Loading the same path again
// rebuilds every named font from the new records.
TEST_F(GameScriptTest, ASecondLoadRenewsFontsAndBitmapRecordsMakeBitmapFonts) {
  graphics_.AddImage("atlas.png", 64, 64);
  // The glyph script names atlas.png, which the fake graphics were given just above so the bitmap
  // font can load.
  dir_.Write("fonts/digits.lua", R"(Img = "atlas.png" Font = { { Glyph = "1", w = 8, h = 8 } })");
  std::string path = WriteFonts(R"(
    FONTS = { english = {
      { Name = "GsBody", Face = "Arial", Height = 16 },
      { Name = "GsDigits", Bitmap = "fonts/digits.lua", Face = "Arial", Height = 99,
        Border = true, Highlight = { 1, 0, 0, 1 } },
    } })");
  script_.LoadFontDefinitions(path, "english");
  ASSERT_NE(FontNamed("GsBody"), nullptr);
  EXPECT_EQ(FontNamed("GsBody")->GetHeight(), 16);
  Font* digits = FontManager::Instance().Find("GsDigits");
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(dynamic_cast<BuiltFont*>(digits), nullptr);  // not a system font
  EXPECT_FALSE(digits->border);                          // system-font fields are not read
  EXPECT_EQ(digits->highlightColour, 0xFFFF0000u);

  // GsBody changes face, height and border; GsDigits now points at a glyph script that does not
  // exist.
  WriteFonts(R"(
    FONTS = { english = {
      { Name = "GsBody", Face = "Verdana", Height = 24, Border = true },
      { Name = "GsDigits", Bitmap = "fonts/missing.lua" },
    } })");
  script_.LoadFontDefinitions(path, "english");
  ASSERT_NE(FontNamed("GsBody"), nullptr);
  EXPECT_EQ(FontNamed("GsBody")->GetFace(), "Verdana");
  EXPECT_EQ(FontNamed("GsBody")->GetHeight(), 24);
  EXPECT_TRUE(FontNamed("GsBody")->border);
  // The old font of the name is gone even when its replacement does not load.
  EXPECT_EQ(FontManager::Instance().Find("GsDigits"), nullptr);
}

// The character set depends on the current language, matched without regard to case: korean 129,
// chinese 136, taiwanese 134, japanese 128, and 1 for english or the empty language. Creating a
// font under an existing name rebuilds that font object rather than making a new one, so the
// pointer stays the same across every case.
TEST_F(GameScriptTest, CreateFontRenewsInPlaceWithTheLanguagesCharacterSet) {
  struct Case {
    const char* language;
    int charSet;
  };
  const Case cases[] = {{"Korean", 129},   {"chinese", 136}, {"TAIWANESE", 134},
                        {"japanese", 128}, {"english", 1},   {"", 1}};
  Font* first = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    script_.SetCurrentLanguage(c.language);
    Font* font =
        script_.CreateFont("GsCharSet", "Face" + std::string(c.language), 0, 18, 400, false);
    ASSERT_NE(font, nullptr);
    if (!first) first = font;
    EXPECT_EQ(font, first);  // re-made in place, never replaced
    EXPECT_EQ(static_cast<BuiltFont*>(font)->lastCharSet, c.charSet);
  }
}

// --- Language switch ---------------------------------------------------------------------

class LanguageSwitchTest : public GameScriptTest {
 protected:
  // The app has no window handler; it gets a GameRMS so the chosen language can be stored, an
  // english table, and fonts for english and french, with japanese mapped to english's fonts.
  void SetUp() override {
    GameScriptTest::SetUp();
    app_ = std::make_unique<ScriptApp>();
    app_->SetRMS(std::make_unique<GameRMS>());
    WriteLanguage("english", u"Hello");
    WriteFonts(R"(FONTS = { english = { { Name = "GsEnglish", Face = "Arial" } },
                            french = { { Name = "GsFrench", Face = "Arial" } },
                            japanese = { MapTo = "english" } })");
  }
  void TearDown() override {
    app_.reset();
    GameScriptTest::TearDown();
  }
  std::unique_ptr<ScriptApp> app_;
};

// The name is lowercased before use, so "French" loads localization/french.bin, is stored as
// "french", and fires OnLanguageChanged once.
TEST_F(LanguageSwitchTest, ANameInCapitalsLoadsItsFileAndIsStoredLowerCase) {
  WriteLanguage("french", u"Bonjour");
  script_.LoadLanguageFonts("French");
  EXPECT_EQ(lang::StrMan::Instance().GetString("hello"), u"Bonjour");
  EXPECT_EQ(app_->GetRMS()->GetLanguageText(), "french");
  EXPECT_EQ(GameScript::GetCurrentLanguage(), "french");
  EXPECT_FALSE(GameScript::IsEastAsianText());
  EXPECT_EQ(g_languageChanges, 1);
  EXPECT_NE(FontNamed("GsFrench"), nullptr);
  EXPECT_EQ(FontNamed("GsEnglish"), nullptr);
}

// klingon has no table, so the english table and fonts are loaded in its place; both log lines
// appear, and g_languageChanges stays 0.
TEST_F(LanguageSwitchTest, AMissingLanguageFallsBackToTheDefault) {
  script_.LoadLanguageFonts("klingon");
  EXPECT_NE(log_.text().find("Could not load language klingon !!! File corrupt?"),
            std::string::npos);
  EXPECT_NE(log_.text().find("Defaulting to default language english"), std::string::npos);
  EXPECT_EQ(lang::StrMan::Instance().GetString("hello"), u"Hello");
  EXPECT_EQ(app_->GetRMS()->GetLanguageText(), "english");
  EXPECT_EQ(GameScript::GetCurrentLanguage(), "english");
  EXPECT_NE(FontNamed("GsEnglish"), nullptr);
  EXPECT_EQ(g_languageChanges, 0);  // only a language that loaded is announced

  // A broken file counts as missing.
  dir_.Write("localization/french.bin", "not a table");
  script_.LoadLanguageFonts("french");
  EXPECT_EQ(app_->GetRMS()->GetLanguageText(), "english");

  // A path is no language, even when it names a table that loads.
  WriteLanguage("german", u"Hallo");
  // The string is a path to a valid table, yet it is not accepted as a language name, so neither
  // the strings nor the stored language change.
  script_.LoadLanguageFonts("localization/german.bin");
  EXPECT_EQ(lang::StrMan::Instance().GetString("hello"), u"Hello");
  EXPECT_EQ(app_->GetRMS()->GetLanguageText(), "english");
  EXPECT_EQ(GameScript::GetCurrentLanguage(), "english");
}

// Japanese, korean, chinese and taiwanese set the East-Asian flag in any case; other languages
// clear it. The file is written in lowercase because names are lowercased before the file is
// looked up.
TEST_F(LanguageSwitchTest, EastAsianFlagFollowsTheRunningLanguage) {
  struct Case {
    const char* language;
    bool eastAsian;
  };
  const Case cases[] = {{"Japanese", true},  {"korean", true},   {"CHINESE", true},
                        {"taiwanese", true}, {"english", false}, {"french", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    WriteLanguage(util::ToLower(c.language), u"x");
    script_.LoadLanguageFonts(c.language);
    EXPECT_EQ(GameScript::IsEastAsianText(), c.eastAsian);
  }
  // Falling back from an East-Asian language clears the flag.
  std::filesystem::remove(dir_.File("localization/korean.bin"));
  script_.LoadLanguageFonts("japanese");
  ASSERT_TRUE(GameScript::IsEastAsianText());
  script_.LoadLanguageFonts("korean");
  EXPECT_FALSE(GameScript::IsEastAsianText());
  EXPECT_EQ(GameScript::GetCurrentLanguage(), "english");
}

// An argument with a separator or a dot is loaded as a path as given; anything else is a name read
// from localization/<name>.bin. "table" therefore looks for localization/table.bin, which does not
// exist, and only the two successful loads count as language changes.
TEST_F(LanguageSwitchTest, ANameWithASeparatorOrDotIsAPathAndOthersAreNames) {
  std::filesystem::create_directories(dir_.File("custom"));
  testing_support::LocBuilder b;
  b.Add(u"hello", u"Custom");
  dir_.Write("custom/table.bin", b.Build());
  EXPECT_TRUE(script_.LoadLocalization("custom/table.bin"));
  EXPECT_EQ(lang::StrMan::Instance().GetString("hello"), u"Custom");
  EXPECT_TRUE(script_.LoadLocalization("english"));
  EXPECT_EQ(lang::StrMan::Instance().GetString("hello"), u"Hello");
  EXPECT_FALSE(script_.LoadLocalization("table"));  // localization/table.bin
  EXPECT_EQ(g_languageChanges, 2);
}

// A bare name is 1 to 64 characters of ASCII letters, digits, '-' or '_'. Case by case:
// separators, dots, spaces, quotes, an embedded NUL and non-ASCII bytes are all rejected, as are
// the empty string and 65 characters.
TEST(GameScriptNames, BareLanguageNames) {
  struct Case {
    std::string name;
    bool bare;
  };
  const std::vector<Case> cases = {
      {"english", true},
      {"pt-BR", true},
      {"zh_TW", true},
      {"Korean2", true},
      {std::string(64, 'a'), true},
      {"", false},
      {std::string(65, 'a'), false},
      {"../english", false},
      {"fonts/english", false},
      {"..\\english", false},
      {"english.bin", false},
      {"eng lish", false},
      {"english'); os.exit()--", false},
      {std::string("eng\0lish", 8), false},
      {"fran\xc3\xa7"
       "ais",
       false},
      {"/etc/passwd", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameScript::IsBareLanguageName(c.name), c.bare) << c.name;
  }
}

// --- Display ------------------------------------------------------------------------------

class DisplaySwitchTest : public GameScriptTest {
 protected:
  // The app owns the handler; handler_ is a non-owning pointer that stays valid until TearDown
  // resets app_. The current size and the screen metrics are both set to the 1024 x 768 window.
  void SetUp() override {
    GameScriptTest::SetUp();
    auto handler = std::make_unique<ScriptedHandler>();
    handler_ = handler.get();
    handler_->currentWidth = 1024;
    handler_->currentHeight = 768;
    app_ = std::make_unique<ScriptApp>(std::move(handler));
    app_->SetRMS(std::make_unique<GameRMS>());
    SetScreenMetrics(1024, 768);
  }
  void TearDown() override {
    app_.reset();
    GameScriptTest::TearDown();
  }

  ScriptedHandler* handler_ = nullptr;
  std::unique_ptr<ScriptApp> app_;
};

// Without the fixture no GameApp exists, so every display call reports failure instead of
// switching.
TEST(GameScriptNoApp, DisplayCallsFailWithoutAnApplication) {
  ASSERT_EQ(g_app, nullptr);
  GameScript script;
  EXPECT_FALSE(script.IsFullScreen());
  EXPECT_FALSE(script.SwitchToFullScreen());
  EXPECT_FALSE(script.SwitchToWindowed());
}

// Each switch uses the current 1024 x 768 size, stores the choice in the RMS and shows no prompt.
TEST_F(DisplaySwitchTest, SwitchesStoreThePreference) {
  EXPECT_TRUE(script_.SwitchToFullScreen());
  EXPECT_TRUE(script_.IsFullScreen());
  EXPECT_TRUE(app_->GetRMS()->GetFullScreen());
  EXPECT_TRUE(script_.SwitchToWindowed());
  EXPECT_FALSE(script_.IsFullScreen());
  EXPECT_FALSE(app_->GetRMS()->GetFullScreen());
  EXPECT_EQ(handler_->calls, (std::vector<std::string>{"full 1024x768", "windowed 1024x768"}));
  EXPECT_TRUE(g_prompts.empty());
}

// The window needs 1024 + 6 = 1030 by 768 + 28 = 796 of desktop. One pixel short in either
// direction fails: no display call is made, the RESOLUTION_TOO_SMALL prompt is shown, full screen
// is kept in both the script and the RMS, and SwitchToWindowed returns false.
TEST_F(DisplaySwitchTest, ADesktopTooSmallForTheWindowKeepsFullScreen) {
  struct Case {
    uint32_t desktopW, desktopH;
    bool fits;
  };
  // The window 1024 x 768 with a 6 x 28 frame.
  const Case cases[] = {
      {1030, 796, true}, {1029, 796, false}, {1030, 795, false}, {800, 600, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.desktopW) + "x" + std::to_string(c.desktopH));
    // Each case starts from full screen, and the calls and prompts from that switch are cleared
    // before the check.
    ASSERT_TRUE(script_.SwitchToFullScreen());
    handler_->calls.clear();
    g_prompts.clear();
    handler_->desktopW = c.desktopW;
    handler_->desktopH = c.desktopH;
    EXPECT_EQ(script_.SwitchToWindowed(), c.fits);
    EXPECT_EQ(script_.IsFullScreen(), !c.fits);
    EXPECT_EQ(app_->GetRMS()->GetFullScreen(), !c.fits);
    if (c.fits) {
      EXPECT_TRUE(g_prompts.empty());
    } else {
      EXPECT_TRUE(handler_->calls.empty());
      EXPECT_EQ(g_prompts,
                std::vector<std::string>{"RESOLUTION_TOO_SMALL|RESOLUTION_TOO_SMALL_TXT|OK_TXT"});
    }
  }
}

// --- File dialogs -------------------------------------------------------------------------

TEST_F(DisplaySwitchTest, FileDialogsFillTheRecordAndLeaveFullScreenAroundThemselves) {
  std::filesystem::create_directories(dir_.File("levels"));
  // The fake answers dialogs in the order queued: the save gets "levels/first" and must come back
  // with ".lua" appended, the next open is cancelled, and the last open gets a full path.
  platform::FakeFileDialogs dialogs;
  dialogs.Answer(dir_.File("levels/first"));
  dialogs.Cancel();
  dialogs.Answer(dir_.File("levels/first.lua"));

  // From full screen, each dialog drops to windowed and returns to full screen afterwards, even
  // when it is cancelled.
  ASSERT_TRUE(script_.SwitchToFullScreen());
  handler_->calls.clear();
  EXPECT_EQ(script_.SaveFileDialog("lua", "", ""), dir_.File("levels/first.lua"));
  EXPECT_EQ(handler_->calls, (std::vector<std::string>{"windowed 1024x768", "full 1024x768"}));

  // A cancel comes back to full screen as well.
  handler_->calls.clear();
  EXPECT_EQ(script_.OpenFileDialog("lua", "", ""), "");
  EXPECT_EQ(handler_->calls, (std::vector<std::string>{"windowed 1024x768", "full 1024x768"}));

  // Windowed: nothing is switched.
  ASSERT_TRUE(script_.SwitchToWindowed());
  handler_->calls.clear();
  EXPECT_EQ(script_.OpenFileDialog("p2d", "Pick a level", "levels"), dir_.File("levels/first.lua"));
  EXPECT_TRUE(handler_->calls.empty());

  // Empty title and folder arguments become "Save Level" or "Load Level" and "."; only the save
  // adds OFN_OVERWRITEPROMPT, and it offers one filter where the open offers four.
  ASSERT_EQ(dialogs.requests().size(), 3u);
  const platform::FileDialogRequest& save = dialogs.requests()[0];
  EXPECT_TRUE(save.save);
  EXPECT_EQ(save.title, "Save Level");
  EXPECT_EQ(save.initialFolder, ".");
  EXPECT_EQ(save.initialName, "");
  EXPECT_EQ(save.defaultExtension, "lua");
  EXPECT_EQ(save.flags, OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                            OFN_OVERWRITEPROMPT);
  ASSERT_EQ(save.filters.size(), 1u);
  EXPECT_EQ(save.filters[0].name, "All Files (*.*)");

  const platform::FileDialogRequest& open = dialogs.requests()[1];
  EXPECT_FALSE(open.save);
  EXPECT_EQ(open.title, "Load Level");
  EXPECT_EQ(open.flags, OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY);
  ASSERT_EQ(open.filters.size(), 4u);
  EXPECT_EQ(open.filters[1].name, "Lua Files");
  EXPECT_EQ(open.filters[2].name, "Particles");
  EXPECT_EQ(open.filters[2].patterns, std::vector<std::string>{"*.p2d"});
  EXPECT_EQ(open.filters[3].patterns, (std::vector<std::string>{"*.dds", "*.png", "*.jpg"}));

  // A title, folder and extension passed in explicitly reach the dialog unchanged.
  EXPECT_EQ(dialogs.requests()[2].title, "Pick a level");
  EXPECT_EQ(dialogs.requests()[2].initialFolder, "levels");
  EXPECT_EQ(dialogs.requests()[2].defaultExtension, "p2d");
}

}  // namespace
