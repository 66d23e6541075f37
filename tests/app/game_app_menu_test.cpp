// The engine's main menu at work: its Quit button asks first, the credits screen's Return
// goes back to the menu with the settings screen open, and the application's prompt box.
#include "shell/game_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_rms.h"
#include "doubles/d3d8_fake.h"
#include "doubles/fake_display.h"
#include "doubles/recording_audio.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_settings.h"
#include "gameflow/popup_manager.h"
#include "gameflow/ui_state.h"
#include "support/temp_dir.h"
#include "ui/ui_check_box.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// A window handler fixed at 1024x768 whose save folder is the test's temporary "save" directory
// and whose system language is always english, so the store and the localisation lookup stay
// inside the test folder.
class MenuTestHandler : public WindowHandlerWin32 {
 public:
  explicit MenuTestHandler(std::string folder)
      : WindowHandlerWin32(1024, 768), folder_(std::move(folder)) {}
  std::string GetSaveFolder() override { return folder_; }
  std::string GetOSLanguage() override { return "english"; }

 private:
  std::string folder_;
};

// Every start-up hook that would load fonts, a splash, console keys, resources or an archive is
// emptied. UsesEngineMainMenu returns true, which is what makes SetupMainMenu register the
// engine's own menu and credits states.
class MenuTestApp : public GameApp {
 public:
  explicit MenuTestApp(std::unique_ptr<WindowHandler> handler) : GameApp(std::move(handler), "") {}
  void InitFonts() override {}
  void ShowSplash() override {}
  void InitConsole() override {}
  void LoadResources() override {}
  void MountArchive() override {}
  std::string GetSaveFileName() override { return "menu_test.rms"; }
  bool UsesEngineMainMenu() override { return true; }
};

// Each test gets a temporary folder that is also the working folder, a fake Direct3D 8 and a fake
// display, and the .ui files that the menu, credits, settings, Yes/No and prompt popups are built
// from.
class GameAppMenuTest : public ::testing::Test {
 protected:
  // dir_ is declared before cwd_ and so is built first, which cwd_(dir_.path()) depends on.
  // Relative names such as ui/main_menu.ui then resolve inside the temporary folder. The fakes are
  // installed before the window is created.
  GameAppMenuTest() : cwd_(dir_.path()) {
    platform::d3d8::UseFake(&fake_);
    previousDisplay_ = platform::UseFakeDisplay(&display_);
    std::filesystem::create_directories(dir_.File("ui"));
    std::filesystem::create_directories(dir_.File("save"));
    dir_.Write("ui/main_menu.ui",
               "Panel = { Name = 'main_menu', Children = { { Name = 'SETTINGS' },"
               " { Name = 'CHANGE_USER' }, { Name = 'QUIT_GAME' }, { Name = 'ACHIEVEMENTS' } } }");
    dir_.Write("ui/credits.ui",
               "Panel = { Name = 'credits', Children = { { Name = 'ReturnWidget' } } }");
    dir_.Write("ui/settings.ui",
               "Panel = { Name = 'Settings', Children = { { Type = 'checkbox', Name = 'HintsOn' },"
               " { Name = 'Resume' } } }");
    dir_.Write("ui/yesno.ui", R"(Panel = { Name = "YesNo", Children = {
      { Name = "YesWidget" }, { Name = "NoWidget" }, { Name = "YesNoText" } } })");
    dir_.Write("ui/prompt.ui", R"(Panel = { Name = "Prompt", Children = {
      { Name = "namebox" }, { Name = "messagebox" }, { Name = "btn_ok" } } })");
    // A raw pointer is kept before ownership moves into the application, so tests can read
    // handler_->quit. It stays usable only while app_ is alive.
    auto handler = std::make_unique<MenuTestHandler>(dir_.File("save") + "/");
    handler_ = handler.get();
    EXPECT_TRUE(handler->CreateGameWindow("menu test", true));
    app_ = std::make_unique<MenuTestApp>(std::move(handler));
  }
  // The popup and flow managers are singletons that outlive the test, so their popups and states
  // are dropped before the application is destroyed. The display source and the Direct3D fake are
  // then put back in reverse order of set-up.
  ~GameAppMenuTest() override {
    gameflow::UIPopupManager::Instance().Reset();
    gameflow::GameFlowManager::Instance().Reset();
    app_.reset();
    platform::SetDisplaySource(previousDisplay_);
    platform::d3d8::UseFake(nullptr);
  }
  // Looks the popup up by name and returns null when the popup or its panel does not exist. A
  // missing popup therefore yields a null widget instead of failing inside the lookup.
  static ui::UIWidget* Widget(const char* popup, const char* name) {
    gameflow::UIPopup* p = gameflow::UIPopupManager::Instance().GetPopup(popup, false);
    return p && p->panel ? p->panel->FindByName(name) : nullptr;
  }
  // A popup that was never made counts as not shown, the same as a hidden one.
  static bool Shown(const char* popup) {
    gameflow::UIPopup* p = gameflow::UIPopupManager::Instance().GetPopup(popup, false);
    return p && p->IsVisible();
  }
  // Forty rounds of 0.1 s give any timed show or hide four simulated seconds to finish before the
  // checks. Within each round the popup manager is ticked before the UI manager.
  static void Settle() {
    for (int i = 0; i < 40; ++i) {
      gameflow::UIPopupManager::Instance().Tick(0.1f);
      ui::UIManager::Instance().Tick(0.1f);
    }
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
  testing_support::DebugCapture log_;
  platform::d3d8::FakeD3D fake_;
  platform::FakeDisplay display_;
  // Holds the display source that was active before the fake, so the destructor can restore it.
  platform::DisplaySource* previousDisplay_ = nullptr;
  audio::ScopedRecordingAudio audio_;
  MenuTestHandler* handler_ = nullptr;
  std::unique_ptr<MenuTestApp> app_;
};

// Two passes: the first answers No, which hides the box and leaves the quit flag clear. The second
// fires QUIT_GAME again and answers Yes, which sets it.
TEST_F(GameAppMenuTest, QuitAsksFirstAndOnlyYesQuits) {
  app_->SetupMainMenu();
  auto* menu =
      dynamic_cast<gameflow::UIState*>(gameflow::GameFlowManager::Instance().Find("MainMenu"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->FindWidget("QUIT_GAME")->FireEvent(ui::kEventLmbRelease));
  Settle();
  ASSERT_TRUE(Shown("YesNo"));
  // The expected text is the key QUIT_YES_NO itself. This fixture writes no localisation table.
  EXPECT_EQ(Widget("YesNo", "YesNoText")->GetDisplayText(), "QUIT_YES_NO");
  Widget("YesNo", "NoWidget")->FireEvent(ui::kEventLmbRelease);
  Settle();
  EXPECT_FALSE(Shown("YesNo"));
  EXPECT_FALSE(handler_->quit);
  menu->FindWidget("QUIT_GAME")->FireEvent(ui::kEventLmbRelease);
  Settle();
  // No Settle follows Yes, so the quit flag must be set by the release event itself.
  Widget("YesNo", "YesWidget")->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(handler_->quit);
}

// Credits are reached from the settings screen, so their Return opens it again over the menu,
// set up from the store.
TEST_F(GameAppMenuTest, CreditsReturnToTheMenuWithTheSettingsScreenOpen) {
  // Unlike the quit test, this one runs the full Init so that GetRMS returns a store whose hints
  // value can be changed.
  ASSERT_TRUE(app_->Init());
  app_->SetupMainMenu();
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  auto* credits = dynamic_cast<gameflow::UIState*>(flow.Find("credits"));
  ASSERT_NE(credits, nullptr);
  flow.Jump("credits");
  ASSERT_EQ(flow.GetCurrentState(), credits);
  ASSERT_NE(app_->GetRMS(), nullptr);
  // Both hint values are tried, first 1 and then 0, so the check box has to follow the store each
  // time instead of keeping its first state. Each pass hides Settings again, so the next pass
  // starts from the hidden state it checks first.
  for (int hints : {1, 0}) {
    app_->GetRMS()->GetRecord().hints = hints;
    EXPECT_FALSE(Shown("Settings"));
    ASSERT_TRUE(credits->FindWidget("ReturnWidget")->FireEvent(ui::kEventLmbRelease));
    // The pending transition already targets MainMenu before any tick runs.
    EXPECT_EQ(flow.GetTransitions().GetTarget(), "MainMenu");
    Settle();
    EXPECT_TRUE(Shown("Settings"));
    auto* box = dynamic_cast<ui::UICheckBox*>(Widget("Settings", "HintsOn"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IsChecked, hints != 0);
    gameflow::UIPopupManager::Instance().HidePopup("Settings", gameflow::PopupDoneCallback(),
                                                   true);
    Settle();
  }
  // Init was run, so the application is shut down explicitly.
  app_->Shutdown();
}

// The prompt the application shows when a window no longer fits: the three texts, no
// callback, and its button closes it.
TEST_F(GameAppMenuTest, ThePromptShowsItsTextsAndItsButtonClosesIt) {
  // The prompt is reached through the AppBase interface, not through GameApp.
  AppBase* app = app_.get();
  // The three keys become, in order, the title in namebox, the message in messagebox and the label
  // of btn_ok.
  app->ShowPrompt("RESOLUTION_TOO_SMALL", "RESOLUTION_TOO_SMALL_TXT", "OK_TXT");
  Settle();
  ASSERT_TRUE(Shown("Prompt"));
  EXPECT_EQ(Widget("Prompt", "namebox")->GetDisplayText(), "RESOLUTION_TOO_SMALL");
  EXPECT_EQ(Widget("Prompt", "messagebox")->GetDisplayText(), "RESOLUTION_TOO_SMALL_TXT");
  EXPECT_EQ(Widget("Prompt", "btn_ok")->GetDisplayText(), "OK_TXT");
  Widget("Prompt", "btn_ok")->FireEvent(ui::kEventLmbRelease);
  Settle();
  EXPECT_FALSE(Shown("Prompt"));
}

}  // namespace
