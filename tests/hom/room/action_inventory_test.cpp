// Inventory and held-item actions: named and own-item adds, removals of pieces and uses,
// the held item and the reward popup, with their refusals.
#include <gtest/gtest.h>

#include <string>

#include "action_test_fixture.h"
#include "hom/core/hom_inventory.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_held_item.h"

namespace {

using action_test::ActionTest;
using hom::HOMInventory;

class InventoryActionTest : public ActionTest {
 protected:
  InventoryActionTest() {
    Items(
        "{ Name = 'key', IsVisible = true, FlyInFX = 'fly' },"
        "{ Name = 'shard', MaxQuantity = 3, IsMultiItem = true, IsVisible = true },"
        "{ Name = 'rope', IsVisible = true }");
    hom::ActionCalls calls;
    calls.ShowFoundMessage = [](hom::HOMRoom*, const std::string& name) {
      Calls().push_back({"found", name});
    };
    hom::SetActionCalls(calls);
  }
  int Quantity(const std::string& name) {
    const hom::HOMInventoryEntry* e = HOMInventory::Current()->Find(name);
    return e ? e->quantity : 0;
  }
  int InfoFired(const std::string& name, int32_t event) const {
    int n = 0;
    for (const auto& [who, kind, what] : sounds_.asked) n += who == name && what == event;
    return n;
  }
};

TEST_F(InventoryActionTest, NamedAddSkipsUnknownNamesAndAddsTheOthers) {
  Run("ADD_INVENTORY[ghost|key]");
  EXPECT_TRUE(
      Logged("ADD_INVENTORY[ghost|key] Can't add ghost to inventory because item data "
             "doesn't exist!!!"));
  EXPECT_EQ(Quantity("key"), 1);
  EXPECT_EQ(InfoFired("key", hom::kEventOnInventory), 1);
  // No flight started, so the room shows the found message at once.
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text, "key");
}

TEST_F(InventoryActionTest, NamedAddLeavesTheAddingToAFlightThatStarts) {
  hom::ActionCalls calls = hom::GetActionCalls();
  calls.StartWithTarget = [](const std::string& fx, const hom::ItemInfo* record, hom::HOMRoom*,
                             uintptr_t a, int32_t b) {
    Calls().push_back({"fly", fx + ":" + record->Name, 0.0f, static_cast<int32_t>(a) + 10 * b});
    return true;
  };
  hom::SetActionCalls(calls);
  Run("ADD_INVENTORY[key]");
  EXPECT_EQ(Quantity("key"), 0);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text, "fly:key");
  EXPECT_EQ(Calls()[0].word, 10);
  // Without a room no flight is tried.
  Run("ADD_INVENTORY[key]", nullptr, false);
  EXPECT_EQ(Quantity("key"), 1);
}

TEST_F(InventoryActionTest, OwnItemGoesToTheInventoryAndHides) {
  hom::HOMItem* key = Add("key");
  Run("ADD_INVENTORY", key);
  EXPECT_EQ(Fired("key", hom::kEventOnPickup), 1);
  // The least flight lands at once; the pickup list fades the item out.
  EXPECT_EQ(Quantity("key"), 1);
  Tick(1.1f);
  EXPECT_FALSE(key->IsVisible());
  // A full entry refuses: the rope stays in the room.
  HOMInventory::Current()->Add("rope", true, 1);
  hom::HOMItem* rope = Add("rope");
  Lines().clear();
  Run("ADD_INVENTORY", rope);
  EXPECT_TRUE(Logged("ADD_INVENTORY Inv adds can't add this item!"));
  Tick(1.1f);
  EXPECT_TRUE(rope->IsVisible());
  EXPECT_EQ(Quantity("rope"), 1);
}

TEST_F(InventoryActionTest, InstantAddShowsTheFoundMessage) {
  Run("ADD_INVENTORY_INSTANT[rope]");
  EXPECT_EQ(Quantity("rope"), 1);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text, "rope");
}

TEST_F(InventoryActionTest, RemoveTakesPiecesAndDropsTheLast) {
  HOMInventory::Current()->Add("shard", true, 3);
  Lines().clear();
  Run("REMOVE_INVENTORY[shard]");
  EXPECT_EQ(Quantity("shard"), 2);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(InfoFired("shard", hom::kEventOnDrop), 0);
  HOMInventory::Current()->Add("rope", true, 1);
  hom::HOMItem* rope = Add("rope");
  Run("REMOVE_INVENTORY", rope);
  EXPECT_EQ(Quantity("rope"), 0);
  EXPECT_EQ(InfoFired("rope", hom::kEventOnDrop), 1);
  Run("REMOVE_INVENTORY[coin]");
  EXPECT_TRUE(Logged(" Inv remove cannot find item coin!"));
}

TEST_F(InventoryActionTest, TemporaryRemovalCanBeUndone) {
  HOMInventory::Current()->Add("key", true, 1);
  Run("TEMP_REMOVE_INVENTORY[key]");
  EXPECT_EQ(InfoFired("key", hom::kEventOnDrop), 1);
  HOMInventory::Current()->RestoreTemporaryRemovals();
  EXPECT_EQ(Quantity("key"), 1);
}

TEST_F(InventoryActionTest, ClearMouseReleasesTheHeldItem) {
  Run("CLEAR_MOUSE");
  EXPECT_TRUE(Logged("Clear mouse item called but nothing to clear"));
  HOMInventory::Current()->Add("key", true, 1);
  hom::HOMMouseItem* mouse = hom::HOMMouseItem::Instance();
  ASSERT_NE(mouse, nullptr);
  mouse->PickUp(hom::ItemData::Instance().Find("key"));
  HOMInventory::Current()->Find("key")->held = true;
  Run("CLEAR_MOUSE[1]");
  EXPECT_EQ(mouse->Held, nullptr);
  EXPECT_FALSE(HOMInventory::Current()->Find("key")->held);
  EXPECT_TRUE(mouse->GetReturning().empty());
}

TEST_F(InventoryActionTest, RewardGoesToThePopup) {
  hom::ActionCalls calls = hom::GetActionCalls();
  calls.AddReward = [](const std::string& name, const std::string& text, int32_t count,
                       hom::HOMRoom*) {
    Calls().push_back({"reward", name + "/" + text, 0, count});
  };
  hom::SetActionCalls(calls);
  Run("ADD_REWARD[coin]");
  Run("ADD_REWARD[coin|5|bonus]");
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].text, "coin/");
  EXPECT_EQ(Calls()[0].word, 1);
  EXPECT_EQ(Calls()[1].text, "coin/bonus");
  EXPECT_EQ(Calls()[1].word, 5);
}

TEST_F(InventoryActionTest, InventoryActionRefusals) {
  hom::HOMItem* plain = Add("plain");  // no record
  struct Case {
    const char* text;
    hom::HOMItem* item;
    bool withRoom;
    const char* line;
  };
  const Case cases[] = {
      {"ADD_INVENTORY", nullptr, true, " Inv adds need a valid item!"},
      {"ADD_INVENTORY", plain, false, " Inv adds need a valid room!"},
      {"ADD_INVENTORY", plain, true, " Inv adds need valid item data!"},
      {"ADD_INVENTORY_INSTANT", nullptr, true, " AddInventoryInstant needs a Var1"},
      {"REMOVE_INVENTORY", nullptr, true, " Inv remove need either a valid item or name in Var1!"},
      {"TEMP_REMOVE_INVENTORY", nullptr, true, " Inv remove need either a valid item or name"},
      {"ADD_REWARD[coin]", nullptr, false, " Reward popup needs a valid room!"},
      {"ADD_REWARD", nullptr, true, " Reward popup needs at least Var1 set!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lines().clear();
    Run(c.text, c.item, c.withRoom);
    EXPECT_TRUE(Logged(c.line));
  }
  EXPECT_EQ(HOMInventory::Current()->GetEntryCount(), 0);
}

}  // namespace
