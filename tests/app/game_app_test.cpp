/*
 * Drives GameApp's start-up, frame loop and shut-down through a subclass whose hook overrides
 * append to a global event list. Console command lines and the audio close are routed into the
 * same list, so tests compare one ordered sequence. The fixture installs fake Direct3D, a fake
 * display, fake message boxes and recording audio, works in a temporary folder, and registers a
 * flow state whose updates record "flow tick" and can ask the application to quit. Each test
 * writes config.ini, localisation tables or an earlier save first, then builds the application
 * with MakeApp. It then checks the language, the save name, the display mode, the letterbox
 * offsets, the loading progress or the wiring of the engine's main menu.
 */
#include "shell/game_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/game_rms.h"
#include "core/log.h"
#include "doubles/recording_audio.h"
#include "gameflow/credit_state.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_settings.h"
#include "gameflow/game_state.h"
#include "gameflow/popup_manager.h"
#include "core/screen_metrics.h"
#include "core/str_man.h"
#include "doubles/d3d8_fake.h"
#include "doubles/fake_display.h"
#include "doubles/fake_message_boxes.h"
#include "graphics/camera.h"
#include "graphics/dx8_graphics.h"
#include "graphics/graphics.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace {

// What the hooks and the game operations saw, in order.
std::vector<std::string> g_appEvents;

// When set, the next flow update calls g_app->Quit(). That is how the run test ends Run's loop
// after one frame. The fixture clears it for every test.
bool g_quitOnFlowTick = false;

// The game flow's current state while a test runs: its frames and its exit at shut-down.
class AppFlowState : public gameflow::GameState {
 public:
  // The tick is recorded before Quit is called, so the event list shows the frame that ended the
  // loop.
  bool Update(float dt) override {
    g_appEvents.push_back("flow tick");
    if (g_quitOnFlowTick) g_app->Quit();
    return GameState::Update(dt);
  }
  bool Exit() override {
    g_appEvents.push_back("flow shutdown");
    return GameState::Exit();
  }
  // Render draws nothing and PreEnter does nothing, so the state needs no resources.
  bool Render() override { return true; }
  void PreEnter() override {}
};

// Every console line the application runs.
bool RecordAppConsoleLine(const std::string& line, uintptr_t) {
  // The "run " prefix separates console lines from hook events in the shared list, for example
  // "run ReloadGame()".
  g_appEvents.push_back("run " + line);
  return true;
}
// The key under which the handler is registered in the constructor and removed again in the
// destructor.
constexpr uintptr_t kAppConsoleHandler = 0x417070;

// The audio object's close.
void NoteAppAudio(const std::string& line) {
  // Only "close" is recorded, so other audio calls leave the expected sequences untouched.
  if (line == "close") g_appEvents.push_back("audio close");
}

// The system language is a constructor argument, so language tests can drive the fallback from the
// system's name.
class AppTestHandler : public WindowHandlerWin32 {
 public:
  AppTestHandler(std::string folder, std::string language)
      : WindowHandlerWin32(1024, 768), folder_(std::move(folder)), language_(std::move(language)) {}
  std::string GetSaveFolder() override { return folder_; }
  std::string GetOSLanguage() override { return language_; }

 private:
  std::string folder_;
  std::string language_;
};

// The game's six operations, recorded.
class AppUnderTest : public GameApp {
 public:
  // The log path is empty by default. The terminal test passes a file path to check what the file
  // receives.
  explicit AppUnderTest(std::unique_ptr<WindowHandler> handler, const std::string& log = "")
      : GameApp(std::move(handler), log) {}
  void InitFonts() override { g_appEvents.push_back("fonts"); }
  void ShowSplash() override {
    g_appEvents.push_back("splash");
    // Asking the window handler to quit in the middle of start-up is how the failed start-up test
    // makes Run give up after the splash.
    if (closeDuringSplash) GetWindowHandler()->RequestQuit();
  }
  void InitConsole() override { g_appEvents.push_back("console keys"); }
  void LoadResources() override {
    g_appEvents.push_back("resources");
    // Records whether, at the moment resources load, the loading screen is up and a loading
    // progress callback is registered. The run test expects both.
    loadingCallbackDuringResources =
        IsLoadingScreenShown() && ui::LoadingProgress::IsRegistered();
  }
  void MountArchive() override { g_appEvents.push_back("mount"); }
  // With the default save name quillet this gives cuca_quillet.rms, the file StoredSave writes.
  std::string GetSaveFileName() override { return "cuca_" + GetSaveName() + ".rms"; }
  bool IsFullScreenAllowed() override { return fullScreenAllowed; }
  bool UsesEngineMainMenu() override { return engineMainMenu; }
  bool WantsFullScreen() override { return wantsFullScreen; }

  bool closeDuringSplash = false;
  bool engineMainMenu = true;
  bool fullScreenAllowed = true;
  bool wantsFullScreen = false;
  bool loadingCallbackDuringResources = false;
};

// A localisation table whose one text, "LANG", names the language.
std::string LocFile(const std::string& language) {
  // The table is the format's magic number followed by each string as a 32-bit count and two bytes
  // per character. For "LANG" the string part is 04 00 00 00 followed by L 00 A 00 N 00 G 00.
  std::string bytes;
  // Writes v little-endian: v = 4 gives the bytes 4, 0, 0, 0.
  auto u32 = [&bytes](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto units = [&bytes, &u32](const std::string& text) {
    u32(static_cast<uint32_t>(text.size()));
    // Each character gets a zero high byte. That matches UTF-16 only for ASCII text, which is all
    // the language names passed here.
    for (char c : text) {
      bytes += c;
      bytes += '\0';
    }
  };
  u32(lang::loc_format::kMagic);
  units("LANG");
  units(language);
  return bytes;
}

std::string LoadedTable() {
  // Narrows each UTF-16 unit back to a char. The result is the language name stored in whichever
  // table was loaded.
  const std::u16string text = lang::StrMan::Instance().GetString("LANG");
  return std::string(text.begin(), text.end());
}

// Each line appears after the one before it.
void ExpectInOrder(const std::string& text, std::initializer_list<const char*> lines) {
  // Each search starts one past the previous match, so the lines must appear in the given order.
  // For the text "ab" and the lines {"a", "b"}, "a" is found at 0 and "b" is then searched for
  // from 1.
  size_t at = 0;
  for (const char* line : lines) {
    const size_t found = text.find(line, at);
    // An ASSERT inside this void helper returns only from the helper; the calling test goes on.
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
    at = found + 1;
  }
}

class GameAppTest : public ::testing::Test {
 protected:
  GameAppTest() : cwd_(dir_.path()) {
    // The event list is a global that outlives each test, so it is emptied before anything can
    // record into it.
    g_appEvents.clear();
    platform::d3d8::UseFake(&fake_);
    previousDisplay_ = platform::UseFakeDisplay(&display_);
    g_quitOnFlowTick = false;
    // Every console line the application runs goes to RecordAppConsoleLine until the destructor
    // removes the handler.
    console::Console::Instance().SetCommandHandler(kAppConsoleHandler, &RecordAppConsoleLine, 0);
    audio_->onCall = &NoteAppAudio;
    StartFlow();
    std::filesystem::create_directories(dir_.File("localization"));
    std::filesystem::create_directories(dir_.File("save"));
    std::filesystem::create_directories(dir_.File("ui"));
    // The prompt popup's file is written for every test because start-up and the first frame can
    // show the display prompt.
    dir_.Write("ui/prompt.ui", R"(Panel = { Name = "Prompt", Children = {
      { Name = "namebox" }, { Name = "messagebox" }, { Name = "btn_ok" } } })");
  }
  // The application is destroyed before the graphics object, and a Graphics instance left by a
  // test that never shut down is removed as well.
  ~GameAppTest() override {
    app_.reset();
    DestroyGraphicsForTest();
    console::Console::Instance().RemoveCommandHandler(kAppConsoleHandler);
    audio_->onCall = nullptr;
    platform::SetDisplaySource(previousDisplay_);
    platform::d3d8::UseFake(nullptr);
  }

  // The game flow's state for the frames; an application's shut-down clears it.
  static void StartFlow() {
    // Each call registers a fresh AppFlowState under "apptest" and jumps to it. The first-frame
    // test calls it again for each case.
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    flow.Register("apptest", new AppFlowState);
    flow.Jump("apptest");
  }
  static void DestroyGraphicsForTest() {
    // Does nothing when no Graphics instance exists. Otherwise it shuts the instance down, deletes
    // it and clears the singleton, so the next case starts without one.
    if (Graphics* graphics = Graphics::Instance()) {
      graphics->Shutdown();
      delete graphics;
      Graphics::SetInstance(nullptr);
    }
  }
  // The trailing slash matters because file names are appended directly to it, as the expected
  // save path SaveFolder() + "cuca_" + name + ".rms" shows.
  std::string SaveFolder() const { return dir_.File("save") + "/"; }
  void Localization(std::initializer_list<const char*> languages) {
    for (const char* l : languages)
      dir_.Write(std::string("localization/") + l + ".bin", LocFile(l));
  }
  void Config(const std::string& table) { dir_.Write("config.ini", table); }
  // A save file made earlier that stores this language (none: empty) and display mode.
  void StoredSave(const char* language, bool fullScreen = false) {
    // The store loads any existing file first, then sets the language only when one is given and
    // always sets the display mode. It writes cuca_quillet.rms, the default save file of
    // AppUnderTest.
    GameRMS store;
    store.SetSaveLocation(SaveFolder(), "cuca_quillet.rms");
    store.Load();
    if (language) store.SetLanguage(language);
    store.SetFullScreen(fullScreen);
    ASSERT_TRUE(store.Save());
  }
  AppUnderTest& MakeApp(const std::string& osLanguage = "english", bool window = true) {
    auto handler = std::make_unique<AppTestHandler>(SaveFolder(), osLanguage);
    handler_ = handler.get();
    if (window) {
      // Passing window = false skips the window for tests that only exercise the constructor or
      // LoadConfig.
      EXPECT_TRUE(handler->CreateGameWindow("app test", true));
    }
    app_ = std::make_unique<AppUnderTest>(std::move(handler));
    return *app_;
  }
  // The window and a graphics object without a device, as start-up has them before the
  // display set-up.
  AppUnderTest& MakeAppWithGraphics() {
    MakeApp();
    // InitGraphics makes the graphics object without a device, so SetupDisplay is the step that
    // creates the device.
    EXPECT_TRUE(handler_->InitGraphics());
    return *app_;
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
  testing_support::DebugCapture log_;
  platform::d3d8::FakeD3D fake_;
  platform::FakeDisplay display_;
  platform::DisplaySource* previousDisplay_ = nullptr;
  platform::FakeMessageBoxes boxes_;
  audio::ScopedRecordingAudio audio_;
  AppTestHandler* handler_ = nullptr;
  std::unique_ptr<AppUnderTest> app_;
};

TEST_F(GameAppTest, RunStartsUpTicksUntilQuitAndShutsDownInOrder) {
  // RemapConsole = 192 must come back as the console's toggle key. Storing no language makes the
  // system's english the name passed to SetupLanguage.
  Config("Config = { RemapConsole = 192 }");
  StoredSave(nullptr);
  AppUnderTest& app = MakeApp();
  g_quitOnFlowTick = true;

  EXPECT_TRUE(app.Run());

  // The expected order: the archive is mounted before any script line, the splash comes after the
  // language is set up, and resources load last. After the single frame, the audio closes before
  // the flow shuts down.
  const std::vector<std::string> expected = {"mount",
                                             "run OnStartUp()",
                                             "run SetupLanguage(\"english\")",
                                             "splash",
                                             "fonts",
                                             "run ReloadGame()",
                                             "console keys",
                                             "resources",
                                             "flow tick",
                                             "audio close",
                                             "flow shutdown"};
  EXPECT_EQ(g_appEvents, expected);
  // The console started from its script with the configured key, and was shut down.
  EXPECT_EQ(console::Console::Instance().toggleKey, 192u);
  EXPECT_FALSE(console::Console::Instance().IsDisabled());
  EXPECT_EQ(console::Console::Instance().GetState(), nullptr);
  EXPECT_TRUE(app.loadingCallbackDuringResources);
  ExpectInOrder(log_.text(),
                {"Setting up window", "Setting up windowed mode", "Input initializes",
                 "Console initialized", "Server connection shutdown", "Gameflow manager shutdown",
                 "Font manager shutdown", "Console shutdown", "UI shutdown", "Graphics shutdown"});

  // Everything start-up made is gone; the store was written where the game names it.
  EXPECT_EQ(Graphics::Instance(), nullptr);
  EXPECT_EQ(GameRMS::Instance(), nullptr);
  EXPECT_EQ(app.GetRMS(), nullptr);
  EXPECT_EQ(app.GetGameScript(), nullptr);
  EXPECT_EQ(app.GetCamera(), nullptr);
  EXPECT_FALSE(app.IsLoadingScreenShown());
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "cuca_quillet.rms"));
  // After Shutdown, Tick refuses to run another frame.
  EXPECT_FALSE(app.Tick()) << "no frame after shut-down";
}

TEST_F(GameAppTest, ShutDownLeavesThePopupManagerNoDeletedPanel) {
  // The fade panel and the prompt give the popup manager panels to hold. After Shutdown its list,
  // fade panel, keep-on-top pointer and active count must all be cleared, so nothing is left
  // pointing at a panel the shut-down deleted.
  dir_.Write("ui/fade.ui", R"(Panel = { Name = "Fade" })");
  AppUnderTest& app = MakeApp();
  ASSERT_TRUE(app.Init());
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  popups.AddPopup("prompt", "");
  popups.SetFadePanel("ui/fade.ui");
  ASSERT_NE(popups.ShowPrompt(u"", u"message", u"OK_TXT", ui::EventDelegate(), true, true),
            nullptr);
  ASSERT_NE(popups.GetFadePanel(), nullptr);

  EXPECT_TRUE(app.Shutdown());
  EXPECT_TRUE(popups.GetPopups().empty());
  EXPECT_EQ(popups.GetFadePanel(), nullptr);
  EXPECT_EQ(popups.GetKeepOnTop(), nullptr);
  EXPECT_EQ(popups.CountActivePopups(true), 0);
}

TEST_F(GameAppTest, TheQuitQuestionIsTheYesNoBoxAndItsYesCloses) {
  AppUnderTest& app = MakeApp();
  ASSERT_TRUE(app.Init());
  // Right after Init no yesno popup exists, so AskQuitQuestion returns false. The ui file and the
  // popup are only added afterwards.
  EXPECT_FALSE(app.AskQuitQuestion()) << "no Yes/No box to show";

  dir_.Write("ui/yesno.ui", R"(Panel = { Name = "Yesno", Children = {
    { Name = "YesNoText" }, { Name = "YesWidget" }, { Name = "NoWidget" } } })");
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  gameflow::UIPopup* box = popups.AddPopup("yesno", "");
  ASSERT_TRUE(app.AskQuitQuestion());
  EXPECT_EQ(box->FindWidget("YesNoText")->GetDisplayText(), "QUIT_YES_NO");
  EXPECT_FALSE(handler_->quit);
  // No leaves the flag clear. The question is then asked again, and Yes sets the flag.
  box->FindWidget("NoWidget")->FireEvent(ui::kEventLmbRelease);
  EXPECT_FALSE(handler_->quit);
  ASSERT_TRUE(app.AskQuitQuestion());
  box->FindWidget("YesWidget")->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(handler_->quit);
  app.Shutdown();
}

TEST_F(GameAppTest, StartUpMakesTheCameraTheStoreAndTheScript) {
  AppUnderTest& app = MakeApp();
  ASSERT_TRUE(app.Init());
  EXPECT_TRUE(app.IsInitialized());
  ASSERT_NE(app.GetCamera(), nullptr);
  // The aspect 1.3333334 equals 1024/768 as a float, the handler's size.
  EXPECT_EQ(app.GetCamera()->clearColor, 0xFF000000u);
  EXPECT_FLOAT_EQ(app.GetCamera()->fieldOfView, 30.0f);
  EXPECT_FLOAT_EQ(app.GetCamera()->aspect, 1.3333334f);
  EXPECT_FLOAT_EQ(app.GetCamera()->nearFar.x, 5.0f);
  EXPECT_FLOAT_EQ(app.GetCamera()->nearFar.y, 4000.0f);
  EXPECT_FLOAT_EQ(app.GetCamera()->eye.y, 20.0f);
  EXPECT_NE(app.GetGameScript(), nullptr);
  EXPECT_EQ(GameRMS::Instance(), app.GetRMS());
  EXPECT_EQ(app.GetAchievements(), nullptr);  // no achievements class yet
  // The frame: flow tick, then the handler sleeps; the loop goes on until quit.
  g_appEvents.clear();
  EXPECT_TRUE(app.Tick());
  EXPECT_EQ(g_appEvents, std::vector<std::string>{"flow tick"});
  app.Quit();
  g_appEvents.clear();
  // After Quit, Tick returns false and records nothing, not even a flow tick.
  EXPECT_FALSE(app.Tick());
  EXPECT_TRUE(g_appEvents.empty()) << "the frame that sees the quit flag ticks nothing";
  EXPECT_TRUE(app.Shutdown());
}

TEST_F(GameAppTest, NoFrameRunsAfterAFailedStartUp) {
  struct Case {
    const char* name;
    bool noDevice;
    bool closeDuringSplash;
  };
  // The two cases fail at different points. The first fails because the fake cannot create a
  // device; the second because the window asks to quit during the splash. Neither may reach fonts,
  // resources, ReloadGame or a frame.
  const Case cases[] = {{"graphics cannot start", true, false},
                        {"window closed during the splash", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_appEvents.clear();
    // Events and log are cleared per case, so a line from the first case cannot satisfy a check in
    // the second.
    log_.clear();
    fake_.create_fails = c.noDevice;
    AppUnderTest& app = MakeApp();
    app.closeDuringSplash = c.closeDuringSplash;
    EXPECT_FALSE(app.Run());
    EXPECT_FALSE(app.IsInitialized());
    for (const char* notReached : {"fonts", "resources", "flow tick", "run ReloadGame()"}) {
      EXPECT_EQ(std::count(g_appEvents.begin(), g_appEvents.end(), notReached), 0) << notReached;
    }
    EXPECT_EQ(log_.text().find("Console initialized"), std::string::npos);
    // Even a failed start-up logs the graphics shut-down and leaves no Graphics instance.
    EXPECT_NE(log_.text().find("Graphics shutdown"), std::string::npos) << "still shut down";
    EXPECT_EQ(Graphics::Instance(), nullptr);
    // Asked directly, the application still refuses to run a frame.
    g_appEvents.clear();
    EXPECT_FALSE(app.Tick());
    EXPECT_TRUE(g_appEvents.empty());
    app_.reset();
  }
  fake_.create_fails = false;
}

TEST_F(GameAppTest, TheConstructorLoadsTheSystemLanguageOrEnglish) {
  // german has a table and french does not, so french falls back to english. "../german" is
  // refused as a path with the log line "not a language name", and english is loaded instead.
  Localization({"german", "english"});
  MakeApp("german", false);
  EXPECT_EQ(LoadedTable(), "german");
  app_.reset();
  MakeApp("french", false);
  EXPECT_EQ(LoadedTable(), "english");
  app_.reset();
  MakeApp("../german", false);
  EXPECT_EQ(LoadedTable(), "english");
  EXPECT_NE(log_.text().find("not a language name"), std::string::npos) << log_.text();
}

// The log file holds every line; the terminal (the debugger output) only what must be seen.
TEST_F(GameAppTest, TheTerminalShowsWarningsAndErrorsTheFileEverything) {
  Localization({"english"});
  const std::string path = dir_.File("save/cuca.log");
  auto handler = std::make_unique<AppTestHandler>(SaveFolder(), "english");
  handler_ = handler.get();
  app_ = std::make_unique<AppUnderTest>(std::move(handler), path);
  // Lines the constructor logged are cleared, so only the six VLOG lines below are judged.
  log_.clear();
  VLOG(MSG_INIT, "an init line");
  VLOG(MSG_LOAD, "a load line");
  VLOG(MSG_COMMENT, "a comment line");
  VLOG(MSG_WARNING, "a warning line");
  VLOG(MSG_ERROR, "an error line");
  VLOG(MSG_BADDATA, "a bad-data line");
  // Init, load and comment lines reach only the file. Warnings, errors and bad data also reach the
  // terminal.
  for (const char* hidden : {"an init line", "a load line", "a comment line"}) {
    EXPECT_EQ(log_.text().find(hidden), std::string::npos) << log_.text();
  }
  for (const char* shown : {"a warning line", "an error line", "a bad-data line"}) {
    EXPECT_NE(log_.text().find(shown), std::string::npos) << shown;
  }
  app_.reset();
  // The log is closed before the file is read back. The file must hold "Logfile created" and lines
  // of both kinds.
  Log::Instance().Close();
  const std::string file = testing_support::TempDir::Read(path);
  for (const char* line : {"Logfile created", "an init line", "a comment line", "an error line"}) {
    EXPECT_NE(file.find(line), std::string::npos) << line;
  }
}

TEST_F(GameAppTest, TheLanguageIsSettledFromSaveConfigAndSystem) {
  struct Case {
    const char* name;
    const char* config;  // config.ini, none when null
    const char* stored;  // the save file's language, none when null
    const char* system;
    const char* stored_after;  // what the store keeps
    const char* table;         // the localisation table loaded
    bool refused;              // a name was refused with a log line
  };
  // In each row, the stored language beats the configured one unless ForceLang is set, and the
  // configured one beats the system's. For example, config italian, stored german and system
  // english keep and load german. A stored french with no french table stays in the store while
  // english is loaded. Any name containing a path is replaced by english and logged. A config that
  // does not parse falls back to the system's german.
  const Case cases[] = {
      {"no config: the system's", nullptr, nullptr, "german", "german", "german", false},
      {"AUTO in capitals: the system's", "Config = { Language = 'AUTO' }", nullptr, "german",
       "german", "german", false},
      {"configured, nothing stored", "Config = { Language = 'italian' }", nullptr, "german",
       "italian", "italian", false},
      {"the stored one wins", "Config = { Language = 'italian' }", "german", "english", "german",
       "german", false},
      {"forced: the configured one wins", "Config = { Language = 'italian', ForceLang = true }",
       "german", "english", "italian", "italian", false},
      {"stored without its file: English table", nullptr, "french", "german", "french", "english",
       false},
      {"a configured path is refused", "Config = { Language = '../../etc/passwd' }", nullptr,
       "german", "english", "english", true},
      {"a stored path is refused", nullptr, "x/../../german", "german", "english", "english", true},
      {"a system path is refused", nullptr, nullptr, "de/../german", "english", "english", true},
      {"a broken config: defaults", "Config = {", nullptr, "german", "german", "german", false},
  };
  Localization({"german", "english", "italian"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no config, an empty save folder and a cleared string manager, so
    // neither the store nor the loaded table carries over from an earlier case.
    std::filesystem::remove(dir_.File("config.ini"));
    std::filesystem::remove_all(dir_.File("save"));
    std::filesystem::create_directories(dir_.File("save"));
    if (c.config) Config(c.config);
    if (c.stored) StoredSave(c.stored);
    lang::StrMan::Instance().Clear();
    log_.clear();
    AppUnderTest& app = MakeApp(c.system, false);
    // Only LoadConfig runs, without Init, so the case checks just the language choice and the
    // store.
    app.LoadConfig("config.ini");
    ASSERT_NE(app.GetRMS(), nullptr);
    EXPECT_EQ(app.GetRMS()->GetLanguageText(), c.stored_after);
    EXPECT_EQ(LoadedTable(), c.table);
    EXPECT_EQ(log_.text().find("not a language name") != std::string::npos, c.refused)
        << log_.text();
    app_.reset();
  }
}

TEST_F(GameAppTest, SetupLanguageGetsTheStoredNameAsAnArgument) {
  Localization({"english"});
  // No french table exists, so english is loaded. The store still keeps french, and the script's
  // SetupLanguage receives "french" exactly once.
  StoredSave("french");
  AppUnderTest& app = MakeApp();
  ASSERT_TRUE(app.Init());
  EXPECT_EQ(app.GetRMS()->GetLanguageText(), "french");
  EXPECT_EQ(LoadedTable(), "english");
  EXPECT_EQ(std::count(g_appEvents.begin(), g_appEvents.end(), "run SetupLanguage(\"french\")"), 1);
  app.Shutdown();
}

TEST_F(GameAppTest, ConfigValuesAndTheSaveName) {
  struct Case {
    const char* saveFile;
    const char* expected;
  };
  // Only a plain name is kept. Any slash, any backslash (the source "a\\\\b" is a\\b) or any ".."
  // anywhere, as in "x..y", falls back to quillet.
  const Case cases[] = {{"mine", "mine"},      {"../evil", "quillet"}, {"a/b", "quillet"},
                        {"a\\\\b", "quillet"}, {"..", "quillet"},      {"x..y", "quillet"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saveFile);
    Config(std::string("Config = { SaveFile = '") + c.saveFile + "', RemapConsole = 192 }");
    log_.clear();
    AppUnderTest& app = MakeApp("english", false);
    app.LoadConfig("config.ini");
    EXPECT_EQ(app.GetSaveName(), c.expected);
    EXPECT_EQ(app.GetRMS()->GetSavePath(), SaveFolder() + "cuca_" + c.expected + ".rms");
    // The "is not a plain file name" line must appear exactly when the name was replaced.
    EXPECT_EQ(log_.text().find("is not a plain file name") != std::string::npos,
              std::string(c.expected) != c.saveFile)
        << log_.text();
    app_.reset();
  }

  Config("Config = { Title = 'ledger', RemapConsole = 192, Half = 'x' }");
  AppUnderTest& app = MakeApp("english", false);
  // Before LoadConfig there is no script to read, so the default comes back even though config.ini
  // names a Title.
  EXPECT_EQ(app.GetConfigString("Title", "none"), "none") << "no script before LoadConfig";
  app.LoadConfig("config.ini");
  EXPECT_EQ(app.GetConfigString("Title", "none"), "ledger");
  EXPECT_EQ(app.GetConfigString("Missing", "none"), "none");
  EXPECT_EQ(app.GetConfigInt("RemapConsole", 0), 192);
  EXPECT_EQ(app.GetConfigInt("Missing", 7), 7);
  EXPECT_EQ(app.GetSaveName(), "quillet");
  app_.reset();

  Config("Other = { Title = 'ledger' }");
  AppUnderTest& other = MakeApp("english", false);
  other.LoadConfig("config.ini");
  // A Title outside the table named Config is ignored.
  EXPECT_EQ(other.GetConfigString("Title", "none"), "none") << "only the table Config counts";
}

TEST_F(GameAppTest, DisplaySetUpChoosesTheWindowMode) {
  int frameW = 0;
  int frameH = 0;
  {
    // A throwaway window measures the frame's size, so fitW and fitH are the smallest desktop that
    // holds the 1024x768 client area plus its frame.
    WindowHandlerWin32 probe(1024, 768);
    ASSERT_TRUE(probe.CreateGameWindow("probe", true));
    probe.GetFrameSize(&frameW, &frameH);
  }
  const DWORD fitW = static_cast<DWORD>(1024 + frameW);
  const DWORD fitH = static_cast<DWORD>(768 + frameH);
  struct Case {
    const char* name;
    DWORD desktopW, desktopH;
    bool preference;  // the stored full-screen preference
    bool allowed;
    bool wants;
    bool fullScreen;
    bool tooSmall;
    bool portrait;
    bool lowLog;  // "resolution too low" was logged
  };
  // Reading the rows: a desktop one pixel narrower than fit is flagged too small, forced to full
  // screen and logged. When full screen is not allowed, a too-short desktop stays windowed,
  // unflagged but logged. A portrait desktop is flagged and stays windowed even when full screen
  // is preferred. "Setting up windowed mode" is logged only when neither the preference nor the
  // game asks for full screen.
  const Case cases[] = {
      {"windowed fits", 1280, 1024, false, true, false, false, false, false, false},
      {"window and frame fit exactly", fitW, fitH, false, true, false, false, false, false, false},
      {"one pixel too narrow", fitW - 1, 1024, false, true, false, true, true, false, true},
      {"too short, full screen not allowed", 1280, fitH - 1, false, false, false, false, false,
       false, true},
      {"portrait desktop", 768, 1024, false, true, false, false, false, true, true},
      {"portrait desktop, full screen preferred", 900, 1200, true, true, false, false, false, true,
       false},
      {"full screen preferred", 1280, 1024, true, true, false, true, false, false, false},
      {"full screen preferred, not allowed", 1280, 1024, true, false, false, false, false, false,
       false},
      {"the game wants full screen", 1280, 1024, false, true, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display_.desktop = DEVMODEA{sizeof(DEVMODEA), 0, 32, c.desktopW, c.desktopH, 60};
    log_.clear();
    AppUnderTest& app = MakeAppWithGraphics();
    app.fullScreenAllowed = c.allowed;
    app.wantsFullScreen = c.wants;
    app.SetFullScreen(c.preference);
    ASSERT_TRUE(app.SetupDisplay());
    EXPECT_EQ(app.IsFullScreen(), c.fullScreen);
    EXPECT_EQ(handler_->fullScreen, c.fullScreen);
    EXPECT_EQ(Graphics::Instance()->IsWindowed(), !c.fullScreen);
    EXPECT_EQ(app.IsResolutionTooSmall(), c.tooSmall);
    EXPECT_EQ(app.IsPortraitDesktop(), c.portrait);
    EXPECT_EQ(log_.text().find("resolution too low! Changing to fullscreen") != std::string::npos,
              c.lowLog);
    EXPECT_EQ(log_.text().find("Setting up windowed mode") != std::string::npos,
              !c.preference && !c.wants);
    EXPECT_TRUE(Graphics::Instance()->IsBilinear());
    app_.reset();
    // MakeAppWithGraphics makes a new graphics object in each case, so the old one is destroyed
    // here.
    DestroyGraphicsForTest();
  }
}

TEST_F(GameAppTest, AFailedFullScreenDeviceFallsBackToWindowedOnce) {
  AppUnderTest& app = MakeAppWithGraphics();
  app.SetFullScreen(true);
  // The offset starts at 5 so the fallback's reset to 0 can be seen.
  ScreenOffset.x = 5;
  // Every creation attempt of the first device fails (hardware, mixed, software).
  fake_.QueueResults("CreateDevice",
                     {D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE});
  ASSERT_TRUE(app.SetupDisplay());
  ExpectInOrder(log_.text(),
                {"**** UNABLE TO START FULLSCREEN ****", "**** Forcing windowed mode ****"});
  EXPECT_FALSE(app.IsFullScreen());
  EXPECT_FALSE(handler_->fullScreen);
  EXPECT_TRUE(Graphics::Instance()->IsWindowed());
  EXPECT_EQ(handler_->currentWidth, 1024u);
  EXPECT_EQ(handler_->currentHeight, 768u);
  EXPECT_EQ(ScreenOffset.x, 0);
  EXPECT_EQ(ScreenOffset.y, 0);
  EXPECT_EQ(log_.text().find("Failed again"), std::string::npos);
  EXPECT_TRUE(boxes_.calls().empty());
}

TEST_F(GameAppTest, WhenNoDeviceCanBeMadeStartUpEndsWithAMessageBox) {
  AppUnderTest& app = MakeAppWithGraphics();
  app.SetFullScreen(true);
  // SetResult makes every creation fail, including the windowed retry. SetupDisplay then returns
  // false after one message box, and the result is set back to D3D_OK afterwards.
  fake_.SetResult("CreateDevice", D3DERR_NOTAVAILABLE);
  EXPECT_FALSE(app.SetupDisplay());
  ExpectInOrder(log_.text(), {"**** UNABLE TO START FULLSCREEN ****",
                              "**** Forcing windowed mode ****", "Failed again. I'm giving up"});
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_EQ(boxes_.calls()[0].caption, "Unable to init DX8");
  EXPECT_EQ(boxes_.calls()[0].text,
            "We had a problem initializing the window. It looks like we won't be able to start "
            "the game. ");
  fake_.SetResult("CreateDevice", D3D_OK);
}

TEST_F(GameAppTest, TheFirstFrameShowsTheDisplayPromptOnceAndStoresThePreference) {
  struct Case {
    DWORD desktopW, desktopH;
    const char* prompt;
    bool storedFullScreen;
  };
  // 1000x700 is too small and stores full screen as true. A 768x1024 portrait desktop stores
  // false. Before the first frame the store is set to the opposite value, so the change is
  // visible.
  const Case cases[] = {
      {1000, 700, "RESOLUTION_TOO_SMALL_TXT", true},
      {768, 1024, "PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    display_.desktop = DEVMODEA{sizeof(DEVMODEA), 0, 32, c.desktopW, c.desktopH, 60};
    StoredSave(nullptr, false);
    // The previous case's shut-down cleared the flow, so the state is registered again.
    StartFlow();
    AppUnderTest& app = MakeApp();
    ASSERT_TRUE(app.Init());
    app.GetRMS()->SetFullScreen(!c.storedFullScreen);
    g_appEvents.clear();
    EXPECT_TRUE(app.Tick());
    EXPECT_TRUE(app.Tick());
    const std::vector<std::string> expected = {"flow tick", "flow tick"};
    EXPECT_EQ(g_appEvents, expected);
    // The prompt box shows the message once.
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    gameflow::UIPopup* prompt = popups.GetPopup("Prompt", false);
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->FindWidget("messagebox"), nullptr);
    EXPECT_EQ(prompt->FindWidget("messagebox")->GetText(), c.prompt);
    EXPECT_EQ(prompt->FindWidget("btn_ok")->GetText(), "OK_TXT");
    // The message is blanked and one more frame runs. It must stay blank, which shows the prompt
    // is filled in only once, and the too-small and portrait flags are cleared after that.
    prompt->FindWidget("messagebox")->SetText("");
    EXPECT_TRUE(app.Tick());
    EXPECT_EQ(prompt->FindWidget("messagebox")->GetText(), "") << "shown once";
    EXPECT_EQ(app.GetRMS()->GetFullScreen(), c.storedFullScreen);
    EXPECT_FALSE(app.IsResolutionTooSmall());
    EXPECT_FALSE(app.IsPortraitDesktop());
    app.Shutdown();
    // Shut-down deleted the panels the popups held.
    popups.Reset();
    app_.reset();
  }
}

TEST_F(GameAppTest, TheEngineMainMenuRegistersItsStatesAndWiresTheirButtons) {
  dir_.Write("ui/main_menu.ui",
             "Panel = { Name = 'main_menu', Children = { { Name = 'HIGHSCORE' },"
             " { Name = 'SETTINGS' }, { Name = 'CHANGE_USER' }, { Name = 'QUIT_GAME' },"
             " { Name = 'ACHIEVEMENTS' } } }");
  dir_.Write("ui/credits.ui", "Panel = { Name = 'credits', Children = { { Name = 'ReturnWidget' } } }");
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  // Compares the delegate stored for the widget's left-button release with the one expected.
  auto bound = [](gameflow::UIState* state, const char* widget, const ui::EventDelegate& to) {
    return state->FindWidget(widget)->delegates[ui::kEventLmbRelease] == to;
  };

  // The game's own menu: only the settings object is made.
  AppUnderTest& game = MakeApp();
  game.engineMainMenu = false;
  game.SetupMainMenu();
  ASSERT_NE(game.GetSettings(), nullptr);
  EXPECT_EQ(flow.Find("MainMenu"), nullptr);
  EXPECT_EQ(flow.Find("credits"), nullptr);
  app_.reset();

  AppUnderTest& app = MakeApp();
  app.SetupMainMenu();
  GameSettings* settings = app.GetSettings();
  ASSERT_NE(settings, nullptr);
  auto* menu = dynamic_cast<gameflow::UIState*>(flow.Find("MainMenu"));
  ASSERT_NE(menu, nullptr);
  GameApp* base = &app;  // the handlers are bound to the application base
  EXPECT_TRUE(bound(menu, "SETTINGS", ui::EventDelegate::Make<&GameApp::OnMenuSettings>(base)));
  EXPECT_TRUE(
      bound(menu, "CHANGE_USER", ui::EventDelegate::Make<&GameApp::OnMenuChangeUser>(base)));
  EXPECT_TRUE(bound(menu, "QUIT_GAME", ui::EventDelegate::Make<&GameApp::OnMenuQuit>(base)));
  EXPECT_TRUE(
      bound(menu, "ACHIEVEMENTS", ui::EventDelegate::Make<&GameApp::OnMenuAchievements>(base)));
  EXPECT_TRUE(static_cast<bool>(menu->FindWidget("HIGHSCORE")->delegates[ui::kEventLmbRelease]))
      << "opens the profile creation";
  ASSERT_NE(dynamic_cast<CreditState*>(flow.Find("credits")), nullptr);
  const auto& bindings = flow.GetTransitions().GetBindings();
  // Exactly one transition binding exists, taking credits' ReturnWidget to MainMenu with an empty
  // transition name.
  ASSERT_EQ(bindings.size(), 1u);
  EXPECT_EQ(bindings[0].widget->GetName(), "ReturnWidget");
  EXPECT_EQ(bindings[0].stateName, "MainMenu");
  EXPECT_EQ(bindings[0].transitionName, "");
  // Without an achievements object its button does nothing.
  menu->FindWidget("ACHIEVEMENTS")->FireEvent(ui::kEventLmbRelease);

  // Set up again: the settings object stays and the menu state found is kept; the credits
  // name is taken, so nothing more is bound.
  app.SetupMainMenu();
  EXPECT_EQ(app.GetSettings(), settings);
  EXPECT_EQ(flow.Find("MainMenu"), menu);
  EXPECT_EQ(flow.GetTransitions().GetBindings().size(), 1u);
  // The menu's popups are dropped, since the fixture's destructor does not reset the popup
  // manager.
  gameflow::UIPopupManager::Instance().Reset();
}

TEST_F(GameAppTest, LetterboxCentresTheGameAreaOrShiftsItSideways) {
  struct Case {
    uint32_t configuredW, configuredH;  // the game area
    uint32_t currentW, currentH;        // the back buffer
    int32_t x, y;
  };
  // Normally each offset is half the difference, rounded toward zero. For 1920x1080: 896/2 = 448
  // and 312/2 = 156. For 1025x769: 1/2 = 0. For 1000x800: -24/2 = -12. For 1280x720 both margins
  // go sideways: (1280-1024)/2 + (768-720)/2 = 128 + 24 = 152, and y = 0.
  const Case cases[] = {
      {1024, 768, 1024, 768, 0, 0},
      {1024, 768, 1280, 1024, 128, 128},
      {1024, 768, 1920, 1080, 448, 156},
      {1024, 768, 1280, 720, 152, 0},  // shorter and wide: only sideways, by both margins
      {1024, 768, 1023, 700, 0, 0},    // shorter, both narrow: none
      {1280, 720, 1024, 600, 0, 0},    // shorter, both wide: none
      {1024, 768, 1025, 769, 0, 0},    // rounded toward zero
      {1024, 768, 1000, 800, -12, 16},
  };
  // One graphics object serves all cases, so the viewport offset it received can be compared with
  // ScreenOffset.
  CreateGraphics();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.currentW << "x" << c.currentH);
    auto handler = std::make_unique<AppTestHandler>(SaveFolder(), "english");
    handler->configuredWidth = c.configuredW;
    handler->configuredHeight = c.configuredH;
    handler->currentWidth = c.currentW;
    handler->currentHeight = c.currentH;
    // Each case builds its application on the stack without a window. Only the handler's
    // configured and current sizes feed ComputeLetterbox.
    AppUnderTest app(std::move(handler));
    app.ComputeLetterbox();
    EXPECT_EQ(ScreenOffset.x, c.x);
    EXPECT_EQ(ScreenOffset.y, c.y);
    int32_t gx = 0;
    int32_t gy = 0;
    Graphics::Instance()->GetViewportOffset(&gx, &gy);
    EXPECT_EQ(gx, c.x);
    EXPECT_EQ(gy, c.y);
  }
}

TEST_F(GameAppTest, TheLoadingCallbackDrawsAndCountsOnlyWithTheFocus) {
  AppUnderTest& app = MakeApp();
  ASSERT_TRUE(app.Init());
  // The expected step count starts at 1000, and ResetLoadingProgress(4) replaces it.
  EXPECT_EQ(app.GetLoadingStepsExpected(), 1000);
  app.ResetLoadingProgress(4);
  handler_->active = false;
  const int presents = fake_.Count("Present");
  // Without the focus the callback neither counts a step nor presents a frame.
  app.RunLoadingCallback(nullptr);
  EXPECT_EQ(app.GetLoadingStep(), 0) << "no frame without the focus";
  EXPECT_EQ(fake_.Count("Present"), presents);

  handler_->active = true;
  app.RunLoadingCallback(nullptr);
  app.RunLoadingCallback(nullptr);
  EXPECT_EQ(app.GetLoadingStep(), 2);
  // Two steps of four give 0.5, and each counted step presents one frame.
  EXPECT_FLOAT_EQ(app.GetLoadingProgress(), 0.5f);
  EXPECT_EQ(fake_.Count("Present"), presents + 2);
  for (int i = 0; i < 4; ++i) GameApp::LoadingCallback(&app);
  // Four more steps through the static entry make 6 of 4, which is reported as 1.0.
  EXPECT_FLOAT_EQ(app.GetLoadingProgress(), 1.0f) << "clamped";

  app.ResetLoadingProgress(0);
  EXPECT_EQ(app.GetLoadingStep(), 0);
  // Resetting with 0 zeroes the step but keeps the expected count at 4.
  EXPECT_EQ(app.GetLoadingStepsExpected(), 4) << "0 keeps the expected steps";
  app.Shutdown();
}

}  // namespace
