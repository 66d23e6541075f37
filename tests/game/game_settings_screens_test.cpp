// The game's option screens: credits only from the main menu, the profile screen's play time
// and the create-profile name filter.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/window_cursor.h"
#include "core/file_system.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_settings.h"
#include "game/tables/game_variables.h"
#include "hom/core/hom_cursor_manager.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_state.h"
#include "gameflow/popup_manager.h"
#include "platform/win32/cursor.h"
#include "platform/win32/window.h"
#include "script/script_fixture.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class BareState : public gameflow::GameState {
 public:
  bool Render() override { return true; }
  void PreEnter() override {}
};

// Each test may make a store; TearDown clears the global store before freeing it and resets the UI
// manager before the script fixture goes.
class GameSettingsScreensTest : public script_test::ScriptFixture {
 protected:
  void TearDown() override {
    GameRMS::SetInstance(nullptr);
    store_.reset();
    ui::UIManager::Instance().Reset();
    ScriptFixture::TearDown();
  }

  // A popup over a panel made from the text.
  static std::unique_ptr<gameflow::UIPopup> Popup(const std::string& panelText) {
    vfs::FileData file;
    // The panel is read straight from the borrowed text; ownsData false keeps the string's buffer
    // from being freed, and the pointer is cleared after LoadPanel.
    file.name = "ui/test.ui";
    file.data = reinterpret_cast<uint8_t*>(const_cast<char*>(panelText.data()));
    file.size = static_cast<uint32_t>(panelText.size());
    file.ownsData = false;
    auto popup = std::make_unique<gameflow::UIPopup>("ui/test.ui", "");
    popup->panel = ui::UIManager::Instance().LoadPanel(file);
    file.data = nullptr;
    return popup;
  }

  // Each call makes a new store, registers it as the global one and loads it from
  // settings_test.rms.
  CucGameRMS& Store() {
    store_ = std::make_unique<CucGameRMS>();
    store_->SetSaveLocation("", "settings_test.rms");
    GameRMS::SetInstance(store_.get());
    store_->Load();
    return *store_;
  }

  std::unique_ptr<CucGameRMS> store_;
  CucGameSettings settings_;
};

TEST_F(GameSettingsScreensTest, CreditsAreOfferedOnlyFromTheMainMenu) {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  flow.Register("mainmenu", new BareState());
  flow.Register("shop", new BareState());
  // With no current state, credits are not offered.
  EXPECT_FALSE(settings_.ShowCreditsButton());  // no state yet
  // Jumping to "MainMenu" reaches the state registered as "mainmenu".
  flow.Jump("MainMenu");
  EXPECT_TRUE(settings_.ShowCreditsButton());
  flow.Jump("shop");
  EXPECT_FALSE(settings_.ShowCreditsButton());
  std::string font = "stale";
  // The font name is overwritten, not appended to.
  settings_.GetLanguageFontName(font);
  EXPECT_EQ(font, "locfont");
}

TEST_F(GameSettingsScreensTest, ProfileScreenShowsThePlayTimeOnRefresh) {
  std::unique_ptr<gameflow::UIPopup> owned =
      Popup(R"(Panel = { Name = "Profile", Children = { { Name = "game_time_label" } } })");
  gameflow::UIPopup& popup = *owned;
  ASSERT_NE(popup.panel, nullptr);
  ui::UIWidget* label = popup.panel->FindByName("game_time_label");
  ASSERT_NE(label, nullptr);
  label->SetText("stale");
  // With no store at all, the label is emptied.
  settings_.SetupProfileScreen(&popup, false);  // no store
  EXPECT_EQ(label->GetText(), "");

  CucGameRMS& store = Store();
  label->SetText("stale");
  settings_.SetupProfileScreen(&popup, false);  // no profile selected
  EXPECT_EQ(label->GetText(), "");
  ASSERT_TRUE(store.AddProfile("Ann", "english", ""));
  // 3725 seconds is 1 hour, 2 minutes and 5 seconds, shown as "1:02:05".
  SetGameVariable(kVarTotalSeconds, 3725);
  settings_.SetupProfileScreen(&popup, true);  // the first set-up leaves the label
  EXPECT_EQ(label->GetText(), "");
  settings_.SetupProfileScreen(&popup, false);
  EXPECT_EQ(label->GetText(), "1:02:05");
}

TEST_F(GameSettingsScreensTest, NameEntryTakesTheNameKeyFilter) {
  std::unique_ptr<gameflow::UIPopup> owned = Popup(
      R"(Panel = { Name = "CreateProfile", Children = { { Name = "NAME", CanEdit = true } } })");
  gameflow::UIPopup& popup = *owned;
  ASSERT_NE(popup.panel, nullptr);
  settings_.SetupCreateProfileScreen(&popup, true);
  ui::UIWidget* name = popup.panel->FindByName("NAME");
  ASSERT_NE(name, nullptr);
  // The filter is compared as a function pointer.
  EXPECT_EQ(name->text.charFilter, &ui::NameKeyFilter);
}

// Switching between the game's cursors and the system's shows the current cursor again at
// once, whatever was on screen before.
TEST_F(GameSettingsScreensTest, ACursorSettingChangeShowsTheCurrentCursorAtOnce) {
  const std::string ani = testing_support::TempDir::Read(
      std::string(VANTOR_TEST_DATA) + "/../fuzz/seeds/cursor_file_fuzz/two_frames.ani");
  ASSERT_FALSE(ani.empty());
  // The same two-frame cursor file goes under every cursor name.
  for (const char* name : {"cursor_01", "cursor_02", "cursor_03", "cursor_04", "cursor_05",
                           "cursor_06", "cursor_07", "cursor_12"}) {
    Write(std::string("cursors/") + name + ".ani", ani);
  }
  WindowCursor& window = WindowCursor::Instance();
  window.Reload();
  // Gives the loaded handle for a name, or null when it was not loaded.
  auto animated = [&window](const char* name) -> HCURSOR {
    WindowCursor::CursorData* data = window.cursors.Find(name);
    return data ? data->cursor : nullptr;
  };
  ASSERT_NE(animated("cursor_02"), nullptr);
  // 0 means the game's own cursors.
  Store().GetRecord().systemCursor = 0;
  hom::HOMCursorManager& cursors = hom::HOMCursorManager::Instance();
  cursors.InitCursors();
  cursors.Update(true);
  ASSERT_EQ(GetCursor(), animated("cursor_01"));
  // Setting the cursor directly puts cursor_02 on screen.
  window.SetCursor("cursor_02", false);
  ASSERT_EQ(GetCursor(), animated("cursor_02"));
  // The change puts the current cursor, cursor_01, back on screen.
  settings_.OnCursorSettingChanged(false);
  EXPECT_EQ(GetCursor(), animated("cursor_01"));
  // Preferring the system's pointer, the change shows it in place of the game's cursor.
  store_->GetRecord().systemCursor = 1;
  settings_.OnCursorSettingChanged(true);
  EXPECT_NE(GetCursor(), animated("cursor_01"));
  EXPECT_NE(GetCursor(), nullptr);
}

}  // namespace
