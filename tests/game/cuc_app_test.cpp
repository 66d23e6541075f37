// The game's application: the start-up of its resources (the loading bar's steps, the
// screens and their order, the way to the main menu), the frame before and after it, the
// save-file name and the achievement manager's progress texts.
#include "support/loading_progress.h"
#include "game/cuc_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/file_system.h"
#include "core/game_clock.h"
#include "doubles/fake_display.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_settings.h"
#include "gameflow/popup_manager.h"
#include "graphics/fake_graphics.h"
#include "platform/kernel/kernel.h"
#include "platform/luaplus/luaplus.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/keyboard_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace {

class ShellTestHandler : public WindowHandlerWin32 {
 public:
  ShellTestHandler() : WindowHandlerWin32(1024, 768) {}
  bool PumpMessages(float) override { return true; }
  std::string GetSaveFolder() override { return ""; }
  std::string GetOSLanguage() override { return "english"; }
};

// What the loading bar showed at each redraw of start-up: the application's step, its
// expected steps and the bar widget's fill.
struct BarAtRedraw {
  int32_t step;
  int32_t expected;
  float fill;
  bool operator==(const BarAtRedraw&) const = default;
};
void PrintTo(const BarAtRedraw& bar, std::ostream* out) {
  *out << bar.step << "/" << bar.expected << " (fill " << bar.fill << ")";
}
std::vector<BarAtRedraw> g_shellBars;

void RecordShellBar(void* user) {
  auto* app = static_cast<GameApp*>(user);
  GameApp::LoadingCallback(app);
  const auto* bar = dynamic_cast<const ui::UIProgress*>(app->GetLoadingBar());
  g_shellBars.push_back(
      {app->GetLoadingStep(), app->GetLoadingStepsExpected(), bar ? bar->GetProgress() : -1.0f});
}

class CucAppTest : public ::testing::Test {
 protected:
  CucAppTest() : cwd_(dir_.path()) {
    g_shellBars.clear();
    previousDisplay_ = platform::UseFakeDisplay(&display_);
    previousSleep_ = platform::SetSleepHook(
        [](uint32_t) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    std::filesystem::create_directories(dir_.File("ui"));
    dir_.Write("ui/main_menu.ui",
               "Panel = { Name = 'main_menu', Children = { { Name = 'PLAY_GAME' },"
               " { Name = 'SETTINGS' }, { Name = 'CHANGE_USER' }, { Name = 'QUIT_GAME' },"
               " { Name = 'ACHIEVEMENTS' }, { Name = 'Version' } } }");
    dir_.Write("ui/loading.ui", "Panel = { Name = 'Loading' }");
    dir_.Write("ui/loading2.ui",
               "Panel = { Name = 'loading2', Children = { { Type = 'progress',"
               " Name = 'LoadingProgress' } } }");
    auto handler = std::make_unique<ShellTestHandler>();
    handler_ = handler.get();
    app_ = std::make_unique<CucApp>(std::move(handler));
  }
  ~CucAppTest() override {
    // The application leaves its achievement manager to the end of the process.
    delete app_->GetAchievements();
    app_.reset();
    platform::SetSleepHook(previousSleep_);
    platform::SetDisplaySource(previousDisplay_);
  }

  // The first loading screen with its bar, drawn by the application's own loading callback
  // (the window active), each redraw recorded. Gives back the callback it replaced.
  ui::LoadingProgress* ShowFirstLoadingScreen() {
    std::filesystem::create_directories(dir_.File("ui_img"));
    dir_.Write("ui/first_loading.ui",
               "Panel = { Name = 'first_loading', Children = { { Type = 'progress',"
               " Name = 'LoadingProgress' } } }");
    vfs::FileData file;
    ui::UIWidget* panel = nullptr;
    if (vfs::FileSystem::Instance().Open("ui/first_loading.ui", file)) {
      panel = ui::UIManager::Instance().LoadPanel(file);
    }
    EXPECT_NE(panel, nullptr);
    if (panel) app_->SetLoadingPanel(panel, panel->FindProgress("LoadingProgress"));
    handler_->active = true;
    app_->SetLoadingScreenShown(true);
    return testing_support::UseLoadingCallback(&RecordShellBar, app_.get());
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
  testing_support::DebugCapture log_;
  platform::FakeDisplay display_;
  platform::DisplaySource* previousDisplay_ = nullptr;
  platform::SleepHook previousSleep_;
  ShellTestHandler* handler_ = nullptr;
  std::unique_ptr<CucApp> app_;
};

TEST_F(CucAppTest, ResourcesCountTheBarAgainstFourteenStepsThenGoThroughLoadingToTheMainMenu) {
  graphics_test::FakeGraphics graphics;
  ui::LoadingProgress* appProgress = ShowFirstLoadingScreen();
  // The border's two pictures and twenty more are loaded at once, each a call of the loading
  // callback of its own.
  graphics.AddImage("ui_img/border_left.png", 16, 16);
  graphics.AddImage("ui_img/border_right.png", 16, 16);
  graphics.AddImage("ui_img/held.png", 16, 16);
  dir_.Write("ui_img/bordersprites.lua",
             "Sprites = { { Name = 'border_left', ImageFile = 'ui_img/border_left.png',"
             " SpriteC = 1, Force = true }, { Name = 'border_right',"
             " ImageFile = 'ui_img/border_right.png', SpriteC = 1, Force = true } }");
  std::string sprites = "Sprites = {\n";
  for (int i = 0; i < 20; ++i) {
    sprites += "  { Name = 'held" + std::to_string(i) +
               "', ImageFile = 'ui_img/held.png', SpriteC = 1, Force = true },\n";
  }
  dir_.Write("ui_img/sprites.lua", sprites + "}\n");
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  EXPECT_TRUE(app_->IsLoading());

  app_->LoadResources();

  // The border counts 2 of 1000, which become 2 of 14. Every redraw then counts one step:
  // the first, the twenty pictures, the particles and the registrations, 3 to 25 of 14, the
  // bar full from 14 on. The log gives the count; the bar is set back to 13 of 14, which its
  // redraw makes 14, and the panels made after it count on from there.
  ASSERT_GT(g_shellBars.size(), 25u);
  EXPECT_EQ(g_shellBars[0], (BarAtRedraw{1, 1000, 0.001f}));
  EXPECT_EQ(g_shellBars[1], (BarAtRedraw{2, 1000, 0.002f}));
  for (int32_t step = 3; step <= 25; ++step) {
    EXPECT_EQ(g_shellBars[static_cast<size_t>(step - 1)],
              (BarAtRedraw{step, 14, std::min(1.0f, static_cast<float>(step) / 14.0f)}));
  }
  EXPECT_NE(log_.text().find("Loading units : 25, total units 14"), std::string::npos);
  EXPECT_EQ(g_shellBars[25], (BarAtRedraw{14, 14, 1.0f}));
  for (size_t i = 26; i < g_shellBars.size(); ++i) {
    EXPECT_EQ(g_shellBars[i].step, g_shellBars[i - 1].step + 1);
    EXPECT_EQ(g_shellBars[i].expected, 14);
  }
  EXPECT_FALSE(app_->IsLoading());

  // "loading" is made and registered before "MainMenu", is entered first, and the main
  // menu is reached through "fade".
  const size_t loading = log_.text().find("from file ui/loading.ui");
  const size_t menu = log_.text().find("from file ui/main_menu.ui");
  ASSERT_NE(loading, std::string::npos);
  ASSERT_NE(menu, std::string::npos);
  EXPECT_LT(loading, menu);
  ASSERT_NE(flow.Find("MainMenu"), nullptr);
  EXPECT_EQ(flow.GetPendingState(), flow.Find("loading"));
  EXPECT_TRUE(flow.GetTransitions().IsRunning());
  EXPECT_EQ(flow.GetTransitions().GetTarget(), "MainMenu");

  // The second loading screen takes over, counted afresh; the bar is no longer drawn from
  // the UI manager's frame callback.
  ui::UIWidget* second = ui::UIManager::Instance().FindPanel("loading2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(app_->GetLoadingPanel(), second);
  EXPECT_EQ(app_->GetLoadingBar(), second->FindByName("LoadingProgress"));
  EXPECT_EQ(app_->GetLoadingStep(), 0);
  EXPECT_EQ(app_->GetLoadingStepsExpected(), 1000);
  EXPECT_FALSE(app_->IsLoadingScreenShown());
  ui::LoadingProgress::Register(appProgress);

  ui::UIWidget* version = ui::UIManager::Instance().FindPanel("main_menu")->FindByName("Version");
  EXPECT_EQ(version->GetText(), "Build version 1.0");
}

// A bar left expecting no steps is not divided by: the first loading screen's bar starts
// from 0 of 14.
TEST_F(CucAppTest, ABarExpectingNoStepsStartsTheResourcesFromNothing) {
  graphics_test::FakeGraphics graphics;
  ui::LoadingProgress* appProgress = ShowFirstLoadingScreen();
  app_->SetLoadingProgress(7, 0);
  app_->LoadResources();
  ASSERT_FALSE(g_shellBars.empty());
  EXPECT_EQ(g_shellBars.front(), (BarAtRedraw{1, 14, 1.0f / 14.0f}));
  EXPECT_NE(log_.text().find("Loading units : 3, total units 14"), std::string::npos);
  ui::LoadingProgress::Register(appProgress);
}

// The start-up adds every popup once: the pause menu, which both the engine's screens and
// the game's menu once added, is the game's, made with its buttons.
TEST_F(CucAppTest, TheStartUpAddsThePauseMenuOnce) {
  dir_.Write("ui/pause.ui", "Panel = { Name = 'pause', Children = { { Name = 'button1' } } }");
  app_->LoadResources();
  EXPECT_EQ(log_.text().find("double-add"), std::string::npos) << log_.text();
  int added = 0;
  for (const auto& popup : gameflow::UIPopupManager::Instance().GetPopups()) {
    if (popup->GetPanelFile() == "ui/pause.ui") ++added;
  }
  EXPECT_EQ(added, 1);
  gameflow::UIPopup* pause = gameflow::UIPopupManager::Instance().GetPopup("pause", false);
  ASSERT_NE(pause, nullptr);
  ASSERT_NE(pause->panel, nullptr);
  EXPECT_TRUE(pause->FindWidget("button1")->delegates[ui::kEventLmbRelease].IsSet());
}

TEST_F(CucAppTest, AQuitBeforeTheResourcesLoadsNothing) {
  handler_->quit = true;
  app_->LoadResources();
  EXPECT_EQ(gameflow::GameFlowManager::Instance().Find("loading"), nullptr);
  EXPECT_EQ(gameflow::GameFlowManager::Instance().Find("MainMenu"), nullptr);
  EXPECT_EQ(app_->GetScreenBorder(), nullptr);
  EXPECT_TRUE(app_->IsLoading());
}

TEST_F(CucAppTest, PlayTimeCountsOnlyOnceTheResourcesHaveLoaded) {
  GameClock& clock = GameClock::Instance();
  clock.frameTime = 0.25f;
  app_->Tick();
  EXPECT_EQ(app_->GetPlayTime(), 0.0f);
  app_->LoadResources();
  clock.frameTime = 0.25f;
  app_->Tick();
  app_->Tick();
  EXPECT_FLOAT_EQ(app_->GetPlayTime(), 0.5f);
}

// A frame limit (the developer's VANTOR_FRAMES) stops the frames after that many: later
// ticks run nothing and say so.
TEST_F(CucAppTest, AFrameLimitRunsThatManyFramesOnly) {
  GameClock& clock = GameClock::Instance();
  app_->LoadResources();
  app_->SetFrameLimit(3, "");
  for (int i = 0; i < 5; ++i) {
    clock.frameTime = 0.25f;
    const bool ran = app_->Tick();
    if (i >= 3) {
      EXPECT_FALSE(ran) << i;
    }
  }
  EXPECT_FLOAT_EQ(app_->GetPlayTime(), 0.75f);
}

// F3 and F4 run the game's own screenshot functions: they exist in the console's state
// (the saved files themselves: screenshot_keys.play).
TEST_F(CucAppTest, TheConsoleIsOffButF3AndF4StillTakeScreenshots) {
  dir_.Write("console.lua", "reloads = 0 function ReloadGame() reloads = reloads + 1 end");
  console::Console& console = console::Console::Instance();
  console.Init("console.lua");
  app_->InitConsole();
  EXPECT_TRUE(console.IsDisabled());
  auto key = [&console](uint32_t code) {
    input::KeyRecord record;
    record.code = code;
    record.down = true;
    console.OnKeyDown(record);
  };
  key(console.toggleKey);
  EXPECT_FALSE(console.open);
  log_.clear();
  key(114);
  key(115);
  EXPECT_EQ(log_.text().find("Lua error"), std::string::npos) << log_.text();
  LuaPlus::LuaState* state = console.GetState();
  EXPECT_EQ(state->GetGlobal("reloads").GetNumber(), 1.0);
  EXPECT_TRUE(state->GetGlobal("CaptureAutoScreenshot").IsFunction());
  EXPECT_TRUE(state->GetGlobal("CaptureMiniScreenshot").IsFunction());
}

TEST_F(CucAppTest, TheSaveFileIsNamedAfterAPlainSaveNameOnly) {
  struct Case {
    const char* config;
    const char* file;
  };
  const Case cases[] = {
      {"Config = { SaveFile = 'quillet' }", "cuca_quillet.rms"},
      {"Config = { SaveFile = 'ada' }", "cuca_ada.rms"},
      {"Config = { SaveFile = '../ada' }", "cuca_quillet.rms"},
      {"Config = { SaveFile = 'a/b' }", "cuca_quillet.rms"},
      {"Config = { }", "cuca_quillet.rms"},
  };
  for (const Case& c : cases) {
    dir_.Write("config.ini", c.config);
    app_->LoadConfig("config.ini");
    EXPECT_EQ(app_->GetSaveFileName(), c.file) << c.config;
  }
}

TEST(CucAchievementsTest, ABoundAlreadyMetShowsNoProgress) {
  struct Case {
    int32_t value;
    int32_t bound;
    bool above;
    const char* text;
  };
  const Case cases[] = {
      {3, 3, true, ""},  {4, 3, true, ""},  {2, 3, true, "2/3 "},
      {3, 3, false, ""}, {1, 3, false, ""}, {5, 3, false, "5/3 "},
  };
  CucAchievements achievements;
  for (const Case& c : cases) {
    EXPECT_EQ(achievements.FormatProgress(nullptr, nullptr, c.value, c.bound, c.above), c.text)
        << c.value << " against " << c.bound << (c.above ? " above" : " below");
  }
  EXPECT_TRUE(achievements.ShowLockedIcons());
}

TEST(CucAchievementsTest, AHigherLevelWaitsForTheLevelUnderIt) {
  CucAchievements achievements;
  AchievementInfo record;
  record.Name = "HINTS";
  AchievementTriggerInfo first;
  AchievementTriggerInfo second;
  second.Level = 2;
  EXPECT_EQ(achievements.FormatProgress(&record, &first, 0, 1, true), "0/1 ");
  EXPECT_EQ(achievements.FormatProgress(&record, &second, 0, 5, true), "");
}

}  // namespace
