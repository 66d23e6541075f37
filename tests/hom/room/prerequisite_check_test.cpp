// The prerequisite check: the inventory, cursor and keyword conditions in their order, and
// the feedback of a refusal (tooltip, failure action, the wrong-click flag).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "doubles/fake_content.h"
#include "hom/core/hom_inventory.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_hooks.h"
#include "room_fixture.h"

namespace {

using room_test::MarkedRuns;

std::map<std::string, hom::ItemInfo*>& PrereqTestRecords() {
  static std::map<std::string, hom::ItemInfo*> records;
  return records;
}

const hom::ItemRecordView* PrereqTestLookup(const std::string& name) {
  auto it = PrereqTestRecords().find(name);
  return it == PrereqTestRecords().end() ? nullptr : it->second;
}

class TooltipRoom : public hom::HOMRoom {
 public:
  void ShowTooltip(const std::string& text, float seconds, int32_t) override {
    tips.push_back(text);
    lastSeconds = seconds;
  }
  std::vector<std::string> tips;
  float lastSeconds = 0.0f;
};

class PrerequisiteTest : public room_test::RoomTest {
 protected:
  PrerequisiteTest() {
    PrereqTestRecords().clear();
    for (hom::ItemInfo* r : {&lamp_, &gem_, &coin_}) PrereqTestRecords()[r->Name] = r;
    gem_.MaxQuantity = 3;
    coin_.IsMultiItem = true;
    coin_.MaxQuantity = 9;
    content_.findItem = &PrereqTestLookup;
    content_.traits = &hom::InventoryTraitsOfItemInfo;
    dir_.Write("infos/prerequisites.lua",
               "Prerequisites = {\n"
               "  { Item = 'gate', Keyword = 'OPEN;BLESSED' },\n"
               "  { Item = 'altar', MouseItem = 'LAMP' },\n"
               "  { Item = 'safe', Inventory = 'gem' },\n"
               "  { Item = 'vault', Inventory = 'coin', MouseItem = 'lamp', Keyword = 'OPEN' },\n"
               "  { Item = 'chest', MouseItem = 'lamp', FailTooltip = 'TIP_LOCKED',\n"
               "    FailAction = 'ROOMTEST_MARK[refused]', ReturnFail = true },\n"
               "  { Item = 'box', Keyword = 'OPEN', FailAction = 'ROOMTEST_MARK[box]' },\n"
               "}\n");
  }
  ~PrerequisiteTest() override { PrereqTestRecords().clear(); }

  static hom::ItemInfo Record(const char* name) {
    hom::ItemInfo r;
    r.Name = name;
    return r;
  }

  test_doubles::FakeContent content_;
  hom::ItemInfo lamp_ = Record("lamp");
  hom::ItemInfo gem_ = Record("gem");
  hom::ItemInfo coin_ = Record("coin");
  hom::HOMMouseItem mouse_;
  TooltipRoom room_;
};

struct PrerequisiteCase {
  const char* item;
  const char* keywords;  // set in a profile store; null: no store
  const char* held;      // on the cursor; null: nothing
  int gems;
  int coins;
  bool passes;
};

TEST_F(PrerequisiteTest, ConditionsDecideInTheirOrder) {
  const PrerequisiteCase cases[] = {
      {"plain", nullptr, nullptr, 0, 0, true},  // no record
      {"gate", "", nullptr, 0, 0, false},
      {"gate", "OPEN", nullptr, 0, 0, false},  // every listed keyword must be set
      {"gate", "OPEN,BLESSED", nullptr, 0, 0, true},
      {"gate", nullptr, nullptr, 0, 0, false},  // no store: no keyword is set
      {"altar", nullptr, nullptr, 0, 0, false},
      {"altar", nullptr, "lamp", 0, 0, true},  // names compare without letter case
      {"altar", nullptr, "gem", 0, 0, false},
      {"safe", nullptr, nullptr, 0, 0, false},
      {"safe", nullptr, nullptr, 2, 0, false},  // not yet a complete set of 3
      {"safe", nullptr, nullptr, 3, 0, true},
      {"vault", "OPEN", "lamp", 0, 1, true},  // a multi item counts from one piece
      {"vault", "OPEN", "lamp", 0, 0, false},
      {"vault", "OPEN", nullptr, 0, 1, false},
      {"vault", "", "lamp", 0, 1, false},
  };
  for (const PrerequisiteCase& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " keywords " + (c.keywords ? c.keywords : "-") + " held " +
                 (c.held ? c.held : "-") + " gems " + std::to_string(c.gems) + " coins " +
                 std::to_string(c.coins));
    hom::HOMInventory* inventory = hom::HOMInventory::Current();
    inventory->Clear(false);
    if (c.gems > 0) {
      ASSERT_TRUE(inventory->Add("gem", true, c.gems));
    }
    if (c.coins > 0) {
      ASSERT_TRUE(inventory->Add("coin", true, c.coins));
    }
    mouse_.Held = c.held ? PrereqTestRecords()[c.held] : nullptr;
    if (c.keywords) {
      Keywords(c.keywords);
    } else {
      GameRMS::SetInstance(nullptr);
    }
    auto item = Make(c.item, &room_);
    EXPECT_EQ(hom::CheckPrerequisite(item.get(), nullptr, true), c.passes);
    EXPECT_EQ(hom::CheckPrerequisite(item.get(), nullptr, false), c.passes);
  }
  EXPECT_TRUE(hom::CheckPrerequisite(nullptr, nullptr, true));
  EXPECT_TRUE(room_.tips.empty());
}

TEST_F(PrerequisiteTest, RefusalFeedbackOnClickButNotOnHover) {
  auto chest = Make("chest", &room_);
  bool wrongClick = false;
  // Hover: nothing shown or run, but the flag is still handed back.
  EXPECT_FALSE(hom::CheckPrerequisite(chest.get(), &wrongClick, false));
  EXPECT_TRUE(wrongClick);
  EXPECT_TRUE(room_.tips.empty());
  EXPECT_TRUE(MarkedRuns().empty());
  // Click: the tooltip for four seconds, then the failure action in the item's context.
  wrongClick = false;
  EXPECT_FALSE(hom::CheckPrerequisite(chest.get(), &wrongClick, true));
  EXPECT_TRUE(wrongClick);
  EXPECT_EQ(room_.tips, std::vector<std::string>{"TIP_LOCKED"});
  EXPECT_FLOAT_EQ(room_.lastSeconds, 4.0f);
  EXPECT_EQ(MarkedRuns(), std::vector<std::string>{"refused"});
  // A pass leaves the caller's flag alone.
  mouse_.Held = &lamp_;
  wrongClick = false;
  EXPECT_TRUE(hom::CheckPrerequisite(chest.get(), &wrongClick, true));
  EXPECT_FALSE(wrongClick);
  bool untouched = true;
  EXPECT_TRUE(hom::CheckPrerequisite(chest.get(), &untouched, true));
  EXPECT_TRUE(untouched);
  EXPECT_EQ(room_.tips.size(), 1u);
  EXPECT_EQ(MarkedRuns().size(), 1u);
}

TEST_F(PrerequisiteTest, RefusalWithoutRoomOrTooltipStillRunsTheAction) {
  Keywords("");
  auto loose = Make("chest", nullptr);
  bool wrongClick = false;
  EXPECT_FALSE(hom::CheckPrerequisite(loose.get(), &wrongClick, true));
  EXPECT_TRUE(wrongClick);
  auto box = Make("box", &room_);
  bool flag = true;  // the record's false is handed back on a refusal
  EXPECT_FALSE(hom::CheckPrerequisite(box.get(), &flag, true));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(room_.tips.empty());
  EXPECT_EQ(MarkedRuns(), (std::vector<std::string>{"refused", "box"}));
  // Once the keyword is set the item is usable and nothing more is shown or run.
  store_->SetKeywords("OPEN", false, 1, false);
  EXPECT_TRUE(hom::CheckPrerequisite(box.get(), &flag, true));
  EXPECT_EQ(MarkedRuns().size(), 2u);
}

}  // namespace
