// Inventory and held-item actions: named and own-item adds, removals of pieces and uses,
// the held item and the reward popup, with their refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "action_test_fixture.h"
#include "hom/core/hom_inventory.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_reward_popup.h"

namespace {

using action_test::ActionTest;
using hom::HOMInventory;

// The fixture loads three item records: a key that flies by the default kind, a stackable shard
// holding up to 3 pieces, and a rope whose flight kind never starts. Each test then reads the
// inventory, the logged lines and the fired events after running an action.
class InventoryActionTest : public ActionTest {
 protected:
  InventoryActionTest() {
    // The key flies by the default kind ('fly' is not registered); the rope names a kind
    // that never starts, so it is added at once.
    Items(
        "{ Name = 'key', IsVisible = true, FlyInFX = 'fly', ShowFindMessage = true },"
        "{ Name = 'shard', MaxQuantity = 3, IsMultiItem = true, IsVisible = true },"
        "{ Name = 'rope', IsVisible = true, FlyInFX = 'stay', ShowFindMessage = true }");
    // The factory's entries are copied before "stay" is registered, so the destructor can put back
    // exactly the earlier set and the extra kind does not reach later tests.
    savedKinds_ = hom::HOMTransitionFactory::Instance().Entries();
    hom::HOMTransitionFactory::Instance().Register("stay", nullptr, nullptr, true);
  }
  // Running transitions are cleared before the kinds are restored, and the reward popup singleton
  // is reset last, so that no flight or queued reward carries into the next test.
  ~InventoryActionTest() override {
    hom::HOMTransitionManager::Clear();
    hom::HOMTransitionFactory::Instance().SetEntries(savedKinds_);
    hom::RewardPopup::ResetInstance();
  }
  // Frames of the item flights.
  static void Fly(int frames) {
    // The loop stops as soon as nothing is busy, so Fly(100) means at most 100 steps of 0.1 s,
    // which is 10 simulated seconds.
    for (int i = 0; i < frames && hom::HOMTransitionManager::IsBusy(); ++i) {
      hom::HOMTransitionManager::Update(0.1f);
    }
  }
  // An absent entry reads as 0, so a test can check a removal the same way it checks an add.
  int Quantity(const std::string& name) {
    const hom::HOMInventoryEntry* e = HOMInventory::Current()->Find(name);
    return e ? e->quantity : 0;
  }
  // Each match adds 1 through the bool-to-int sum, and the middle field of the recorded entry is
  // ignored, so the result counts OnInventory or OnDrop reports for one item.
  int InfoFired(const std::string& name, int32_t event) const {
    int n = 0;
    for (const auto& [who, kind, what] : sounds_.asked) n += who == name && what == event;
    return n;
  }

  std::map<uint32_t, hom::HOMTransitionFactory::Entry> savedKinds_;
};

// "ghost" has no item record, so it is logged and skipped while "rope" in the same list is still
// added and reports OnInventory once.
TEST_F(InventoryActionTest, NamedAddSkipsUnknownNamesAndAddsTheOthers) {
  Run("ADD_INVENTORY[ghost|rope]");
  EXPECT_TRUE(
      Logged("ADD_INVENTORY[ghost|rope] Can't add ghost to inventory because item data "
             "doesn't exist!!!"));
  EXPECT_EQ(Quantity("rope"), 1);
  EXPECT_EQ(InfoFired("rope", hom::kEventOnInventory), 1);
  // No flight started, so the room shows the found message at once.
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].what, "tip");
  EXPECT_EQ(Calls()[0].text, "FOUND_ALL_rope");
}

// Because the key's flight starts, the inventory is only filled once the flight lands, and the
// found message waits with it.
TEST_F(InventoryActionTest, NamedAddLeavesTheAddingToAFlightThatStarts) {
  Run("ADD_INVENTORY[key]");
  EXPECT_TRUE(hom::HOMTransitionManager::IsBusy());
  EXPECT_TRUE(Calls().empty()) << "no found message before the flight lands";
  Fly(100);
  EXPECT_FALSE(hom::HOMTransitionManager::IsBusy());
  EXPECT_EQ(Quantity("key"), 1);
  // Without a room no flight is tried.
  HOMInventory::Current()->Remove("key", false);
  // The third argument false runs without a room, and the key is added at once: the quantity is
  // back to 1 with no flight busy.
  Run("ADD_INVENTORY[key]", nullptr, false);
  EXPECT_FALSE(hom::HOMTransitionManager::IsBusy());
  EXPECT_EQ(Quantity("key"), 1);
}

// Running on the item itself, with no Var1, fires the item's OnPickup and leaves the room's
// hovered item untouched.
TEST_F(InventoryActionTest, OwnItemGoesToTheInventoryAndHides) {
  hom::HOMItem* key = Add("key");
  room_.HoveredItem = key;
  Run("ADD_INVENTORY", key);
  EXPECT_EQ(Fired("key", hom::kEventOnPickup), 1);
  EXPECT_EQ(room_.HoveredItem, key) << "the room's click handling still sees it";
  // The room's flight carries it into the inventory; the pickup list fades the item out.
  EXPECT_TRUE(hom::HOMTransitionManager::IsBusy());
  Fly(100);
  EXPECT_EQ(Quantity("key"), 1);
  // The 1.1 s tick gives the pickup fade enough time to finish before visibility is checked.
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
  EXPECT_EQ(Calls()[0].text, "FOUND_ALL_rope");
}

// A stackable entry loses one piece per removal, 3 → 2, with no log line and no OnDrop while
// pieces remain; the rope's last piece goes from 1 to 0 and reports OnDrop once.
TEST_F(InventoryActionTest, RemoveTakesPiecesAndDropsTheLast) {
  HOMInventory::Current()->Add("shard", true, 3);
  // The lines from the direct Add are cleared so that the empty check covers only the removal.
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

// A temporary removal reports OnDrop like a real one, and RestoreTemporaryRemovals puts the
// quantity back to 1.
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
  // The entry's held flag is set by hand next to PickUp, so that the test can see CLEAR_MOUSE[1]
  // reset both the mouse and the entry, leaving nothing in the mouse's returning list.
  HOMInventory::Current()->Find("key")->held = true;
  Run("CLEAR_MOUSE[1]");
  EXPECT_EQ(mouse->Held, nullptr);
  EXPECT_FALSE(HOMInventory::Current()->Find("key")->held);
  EXPECT_TRUE(mouse->GetReturning().empty());
}

TEST_F(InventoryActionTest, RewardGoesToThePopup) {
  // The first shows at once (the rope has no flight: one piece is given), the others wait.
  Run("ADD_REWARD[rope]");
  // The fields are item name, count 5 and text "bonus"; the key's reward, with no count, gets 1.
  Run("ADD_REWARD[shard|5|bonus]");
  Run("ADD_REWARD[key]");
  const hom::RewardPopup& popup = hom::RewardPopup::Instance();
  EXPECT_TRUE(popup.IsShown());
  ASSERT_NE(popup.GetRecord(), nullptr);
  EXPECT_EQ(popup.GetRecord()->Name, "rope");
  EXPECT_EQ(popup.GetRoom(), &room_);
  EXPECT_EQ(Quantity("rope"), 1);
  // The queue keeps the two later rewards in the order they were run.
  ASSERT_EQ(popup.GetQueue().size(), 2u);
  EXPECT_EQ(popup.GetQueue()[0]->itemName, "shard");
  EXPECT_EQ(popup.GetQueue()[0]->text, "bonus");
  EXPECT_EQ(popup.GetQueue()[0]->count, 5);
  EXPECT_EQ(popup.GetQueue()[1]->count, 1);
}

// Each case clears the log first, so its line must come from its own run.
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
  // None of the refusals adds an entry, so the inventory ends empty.
  EXPECT_EQ(HOMInventory::Current()->GetEntryCount(), 0);
}

}  // namespace
