// The game's option screens: credits only from the main menu, the profile screen's play time
// and the create-profile name filter.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/file_system.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_settings.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_state.h"
#include "gameflow/popup_manager.h"
#include "script/script_fixture.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class BareState : public gameflow::GameState {
 public:
  bool Render() override { return true; }
  void PreEnter() override {}
};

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
    file.name = "ui/test.ui";
    file.data = reinterpret_cast<uint8_t*>(const_cast<char*>(panelText.data()));
    file.size = static_cast<uint32_t>(panelText.size());
    file.ownsData = false;
    auto popup = std::make_unique<gameflow::UIPopup>("ui/test.ui", "");
    popup->panel = ui::UIManager::Instance().LoadPanel(file);
    file.data = nullptr;
    return popup;
  }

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
  EXPECT_FALSE(settings_.ShowCreditsButton());  // no state yet
  flow.Jump("MainMenu");
  EXPECT_TRUE(settings_.ShowCreditsButton());
  flow.Jump("shop");
  EXPECT_FALSE(settings_.ShowCreditsButton());
  std::string font = "stale";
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
  settings_.SetupProfileScreen(&popup, false);  // no store
  EXPECT_EQ(label->GetText(), "");

  CucGameRMS& store = Store();
  label->SetText("stale");
  settings_.SetupProfileScreen(&popup, false);  // no profile selected
  EXPECT_EQ(label->GetText(), "");
  ASSERT_TRUE(store.AddProfile("Ann", "english", ""));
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
  EXPECT_EQ(name->text.charFilter, &ui::NameKeyFilter);
}

}  // namespace
