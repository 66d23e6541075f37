// The game's developer menus: the shop's money and trophy entries driven by the menu's keys,
// the map's entries per location of the demo map, and the entries that act only in their
// own state.
#include "game/screens/cuc_dev_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/screens/cuc_game_map_state.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/game_variables.h"
#include "game_screen_fixture.h"
#include "ui/debug_menu.h"
#include "ui/keyboard_device.h"

namespace {

std::vector<uintptr_t>& Awards() {
  static std::vector<uintptr_t> awards;
  return awards;
}

void NoteAward(uintptr_t state, uintptr_t all) {
  Awards().push_back(state * 10 + all);
}

class CucDevMenuTest : public game_screen_test::GameScreenFixture {
 protected:
  void SetUp() override {
    GameScreenFixture::SetUp();
    Awards().clear();
  }
  static void Press(uint32_t code) {
    input::KeyRecord key;
    key.code = code;
    key.down = true;
    key.changed = true;
    dd::DebugMenu::Instance().OnKeyDown(key);
  }
};

TEST_F(CucDevMenuTest, AddMoneyThreeTimesAddsFifteenHundredWithinTheLimit) {
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  AddShopDevMenu(nullptr, &NoteAward);
  EXPECT_EQ(menu.GetFont(), kCucDevMenuFont);
  menu.Show();
  ASSERT_EQ(menu.GetItem(menu.GetSelected())->label, "Add Money");
  SetGameVariable(kVarMoney, 100);
  for (int i = 0; i < 3; ++i) Press(dd::DebugMenu::kKeyEnter);
  EXPECT_EQ(GetGameVariable(kVarMoney), 1600);
  EXPECT_TRUE(menu.IsOpen());  // the entry leaves the menu open
  SetGameVariable(kVarMoney, 999000);
  for (int i = 0; i < 3; ++i) Press(dd::DebugMenu::kKeyEnter);
  EXPECT_EQ(GetGameVariable(kVarMoney), kMaxMoney);

  // "Add Trophy" awards one and stays; "Add All Trophies" awards all and closes.
  Press(dd::DebugMenu::kKeyDown);
  Press(dd::DebugMenu::kKeyEnter);
  Press(dd::DebugMenu::kKeyDown);
  Press(dd::DebugMenu::kKeyEnter);
  EXPECT_EQ(Awards(), (std::vector<uintptr_t>{0, 1}));
  EXPECT_FALSE(menu.IsOpen());

  RemoveShopDevMenu();
  EXPECT_EQ(menu.FindItem("Add Money", kCucShopMenu), nullptr);
  EXPECT_EQ(menu.FindItem("StartNextStory", kCucShopMenu), nullptr);
  EXPECT_NE(menu.FindItem("Exit", "System"), nullptr);
}

TEST_F(CucDevMenuTest, TheMapAddsOneEntryPerNodeOfEachLocation) {
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  CucGameMapState map(nullptr);
  map.BuildDebugMenu();
  EXPECT_EQ(menu.GetFont(), kCucDevMenuFont);
  EXPECT_NE(menu.FindItem("Toggle FPS", "System"), nullptr);
  size_t nodes = 0;
  for (const CucGameMapInfo* location : CucGameMapData::Instance().Locations()) {
    for (size_t i = 0; i < location->NodeList.size(); ++i) {
      const CucGameMapNode* node = location->NodeList[i];
      const dd::DebugMenu::Item* item = menu.FindItem(node->GameID, location->Name);
      ASSERT_NE(item, nullptr) << node->GameID;
      EXPECT_EQ(item->order, static_cast<int32_t>(i));
      EXPECT_TRUE(item->close);
      EXPECT_EQ(item->actionArg1, reinterpret_cast<uintptr_t>(node));
      ++nodes;
    }
  }
  EXPECT_GT(nodes, 0u);
  EXPECT_EQ(menu.GetItemCount(), static_cast<int>(nodes) + 6);  // with "System"
  map.RemoveDebugMenuItems();
  EXPECT_EQ(menu.GetItemCount(), 1);  // "Exit"
}

TEST_F(CucDevMenuTest, StoryAndGameEntriesActOnlyInTheirOwnState) {
  // No state is current: the next story step stays unreached and no game starts.
  const CucStoryboardInfo* before = CucStoryboardData::Instance().GetFirstUnreachedStory();
  DevMenuStartNextStory(0, 0);
  EXPECT_EQ(CucStoryboardData::Instance().GetFirstUnreachedStory(), before);
  const CucGameMapInfo* location = CucGameMapData::Instance().Locations().front();
  DevMenuStartNodeGame(reinterpret_cast<uintptr_t>(location->NodeList.front()), 0);
  DevMenuStartNodeGame(0, 0);
  EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "unknown");
}

}  // namespace
