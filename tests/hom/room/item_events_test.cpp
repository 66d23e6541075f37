// Item action lists (splitting, running at once, delays, hand-over to the owner item, alpha
// and scale products), clicks, visibility listeners and the live-item registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/room/hom_action.h"
#include "hom/core/hom_inventory.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "item_fixture.h"

namespace {

using item_test::TestItem;

// Where the test actions write what ran; set by the fixture for the length of a test.
std::vector<std::string>* g_itemActionLog = nullptr;

// Turns an action argument into a float. Empty text gives the default, for example an absent delay
// gives -1, and "0.5" gives 0.5.
float VarFloat(const std::string& text, float def) {
  return text.empty() ? def : std::stof(text);
}

// Logs Var1 and is done at once, or after Var2 seconds of delay.
class LogAction : public hom::HOMAction {
 public:
  using HOMAction::HOMAction;
  // Writes Var1 to the log only while a fixture has set the log pointer, and is done in the same
  // call, so it never stays in the item's list.
  void Execute() override {
    if (g_itemActionLog) g_itemActionLog->push_back(GetRecord()->Var1);
    done_ = true;
  }
};

// Drives alpha (Var1) or scale while its one-second timer runs; Var2 names the owner item.
class FadeAction : public hom::HOMAction {
 public:
  FadeAction(hom::HOMItem* item, hom::ActionInfo* record, hom::HOMRoom* room, bool scale)
      : HOMAction(item, record, room), scaleAction_(scale) {
    // A one-second timer keeps the action in the item's list until it runs out. After Update(1.5f)
    // the list is empty.
    timer_ = math::Counter{1.0f, 1.0f};
  }
  // Each fade or grow writes its own factor, and the item multiplies them: two TFADE[0.5] give
  // alpha 0.25.
  void Execute() override { (scaleAction_ ? scale_ : alpha_) = VarFloat(GetRecord()->Var1, 0.0f); }
  void Finish() override { ++finishes; }
  // These flags tell the item whether this action's value joins the alpha product or the scale
  // product.
  bool ControlsAlpha() const override { return !scaleAction_; }
  bool ControlsScale() const override { return scaleAction_; }
  int finishes = 0;

 private:
  bool scaleAction_;
};

// A running glow action that never blocks.
class GlowAction : public hom::HOMAction {
 public:
  using HOMAction::HOMAction;
  // A glow action that doesn't block, so HasBlockingAction looks past it and SetGlow can end it.
  bool IsGlowAction() const override { return true; }
  bool IsBlocking() const override { return false; }
};

// An empty Var2 keeps the action on the item that runs the list. Otherwise the owner is looked up
// by name in the registry, so "TFADE[0.4|other]" builds the action for the item "other".
hom::HOMItem* OwnerByName(hom::HOMItem* item, const hom::ActionInfo* record) {
  if (record->Var2.empty()) return item;
  return hom::HOMItemRegistry::Instance().FindByName(record->Var2, false);
}

class ItemActionTest : public item_test::ItemTest {
 protected:
  ItemActionTest() {
    // Points the log at this test's vector. The destructor resets it, so a LogAction that runs
    // later writes nowhere.
    g_itemActionLog = &log_;
    auto& reg = hom::HOMActionRegistry::Instance();
    reg.Register(
        "TLOG",
        [](hom::HOMItem* item, hom::ActionInfo* record,
           hom::HOMRoom* room) -> std::unique_ptr<hom::HOMAction> {
          auto action = std::make_unique<LogAction>(item, record, room);
          // Var2 sets the delay: "TLOG[late|0.5]" waits 0.5 s. Without Var2 the delay is -1 and no
          // delay counter is set.
          const float delay = VarFloat(record->Var2, -1.0f);
          if (delay > 0.0f) action->Delay() = math::Counter{delay, delay};
          return action;
        },
        true);
    reg.Register(
        "TFADE",
        [](hom::HOMItem* item, hom::ActionInfo* record,
           hom::HOMRoom* room) -> std::unique_ptr<hom::HOMAction> {
          return std::make_unique<FadeAction>(OwnerByName(item, record), record, room, false);
        },
        true);
    reg.Register(
        "TGROW",
        [](hom::HOMItem* item, hom::ActionInfo* record,
           hom::HOMRoom* room) -> std::unique_ptr<hom::HOMAction> {
          return std::make_unique<FadeAction>(OwnerByName(item, record), record, room, true);
        },
        true);
    reg.Register(
        "TGLOW",
        [](hom::HOMItem* item, hom::ActionInfo* record,
           hom::HOMRoom* room) -> std::unique_ptr<hom::HOMAction> {
          return std::make_unique<GlowAction>(item, record, room);
        },
        true);
  }
  ~ItemActionTest() override { g_itemActionLog = nullptr; }

  std::vector<std::string> log_;
};

// Item lists run from code, not from item records, so the item needs no room.
TEST_F(ItemActionTest, ListNamesRunInOrderAndInstantActionsNeverWait) {
  auto item = Make("thing", nullptr);
  // The list mixes ',' and ';' separators, an empty entry and a trailing space and ';'. All four
  // names still run in order.
  item->RunActions("TLOG[a], TLOG[b];TLOG[c],,TLOG[d] ;");
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(item->GetActions().empty());
}

TEST_F(ItemActionTest, DelayedActionsWaitInTheRunningList) {
  auto item = Make("thing", nullptr);
  item->RunActions("TLOG[late|0.5]");
  EXPECT_TRUE(log_.empty());
  ASSERT_EQ(item->GetActions().size(), 1u);
  // 0.3 s of the 0.5 s delay has passed. The paused second that follows doesn't count, and another
  // 0.3 s makes 0.6, past the delay.
  item->Update(0.3f);
  EXPECT_TRUE(log_.empty());
  item->SetPaused(true);
  item->Update(1.0f);
  EXPECT_TRUE(log_.empty());
  item->SetPaused(false);
  item->Update(0.3f);
  EXPECT_EQ(log_, std::vector<std::string>{"late"});
  EXPECT_TRUE(item->GetActions().empty());
}

TEST_F(ItemActionTest, FadesApplyBeforeTheNextDrawAndMultiply) {
  auto item = Make("thing", nullptr);
  // TFADE[0] sets alpha to 0 as soon as it runs, so the next DrawInRoom draws nothing.
  item->RunActions("TFADE[0]");
  EXPECT_EQ(item->GetAlpha(), 0.0f);
  item->DrawInRoom(Vec2(), 1.0f);
  EXPECT_EQ(item->draws, 0);

  auto two = Make("two", nullptr);
  // Alpha is 0.5 × 0.5 = 0.25, and the grow's factor makes scale 2.
  two->RunActions("TFADE[0.5],TFADE[0.5],TGROW[2]");
  EXPECT_FLOAT_EQ(two->GetAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(two->GetScale(), 2.0f);
  // Done actions are finished once, deleted, and leave the last values in place.
  two->Update(1.5f);
  EXPECT_TRUE(two->GetActions().empty());
  // The item keeps the last alpha product after the done actions are removed.
  EXPECT_FLOAT_EQ(two->GetAlpha(), 0.25f);
}

TEST_F(ItemActionTest, AnActionOfAnotherItemRunsInThatItemsList) {
  auto clicked = Make("clicked", nullptr);
  auto other = Make("other", nullptr);
  // The fade is built for "other", so it lands in other's list, sets other's alpha to 0.4 at once
  // and blocks that item, while the clicked item's list stays empty.
  clicked->RunActions("TFADE[0.4|other]");
  EXPECT_TRUE(clicked->GetActions().empty());
  ASSERT_EQ(other->GetActions().size(), 1u);
  EXPECT_FLOAT_EQ(other->GetAlpha(), 0.4f);
  EXPECT_TRUE(other->HasBlockingAction());
  auto* fade = static_cast<FadeAction*>(other->GetActions()[0].get());
  // FinishActions calls Finish exactly once. A later update then removes the finished action.
  other->FinishActions();
  EXPECT_EQ(fade->finishes, 1);
  other->Update(2.0f);
  EXPECT_TRUE(other->GetActions().empty());
}

TEST_F(ItemActionTest, AddActionRunsNowAndAppliesAlphaToTheOwner) {
  auto item = Make("thing", nullptr);
  auto record = std::make_unique<hom::ActionInfo>();
  record->Var1 = "0.3";
  auto fade = std::make_unique<FadeAction>(item.get(), record.get(), nullptr, false);
  // The action takes ownership of its record, so the record lives as long as the action.
  fade->TakeRecord(std::move(record));
  auto other = Make("other", nullptr);
  // With the last argument true, the action goes to its own item ("thing") and not to "other", the
  // item it was handed to.
  other->AddAction(std::move(fade), false, true);  // the owner receives it
  EXPECT_TRUE(other->GetActions().empty());
  ASSERT_EQ(item->GetActions().size(), 1u);
  EXPECT_FLOAT_EQ(item->GetAlpha(), 0.3f);  // not run yet: the pass runs it
  // A null action is also passed. The test only needs the call to return.
  other->AddAction(nullptr, true, true);
}

TEST_F(ItemActionTest, ForcedGlowEndsGlowActionsUnlessKept) {
  auto item = Make("thing", nullptr);
  item->RunActions("TGLOW,TFADE[1]");
  ASSERT_EQ(item->GetActions().size(), 2u);
  // The blocking comes from TFADE, because GlowAction reports that it doesn't block.
  EXPECT_TRUE(item->HasBlockingAction());
  // With the third argument true, the glow action is kept. With false, as on the next call, it is
  // ended and only the fade stays.
  item->SetGlow(true, false, true, "");
  EXPECT_EQ(item->GetActions().size(), 2u);
  item->SetGlow(true, false, false, "");
  ASSERT_EQ(item->GetActions().size(), 1u);
  EXPECT_FALSE(item->GetActions()[0]->IsGlowAction());
}

TEST_F(ItemActionTest, ClickRunsTheRecordsOnUse) {
  // Only 'bell' has a record, so only bell's click runs an OnUse list. Clicking 'stone' logs
  // nothing.
  Items("{ Name = 'bell', OnUse = 'TLOG[ring], TLOG[again]' }");
  auto bell = Make("bell", nullptr);
  bell->OnClick(Vec2(0.5f, 0.5f));
  EXPECT_EQ(log_, (std::vector<std::string>{"ring", "again"}));
  auto stone = Make("stone", nullptr);
  stone->OnClick(Vec2(0.5f, 0.5f));
  EXPECT_EQ(log_.size(), 2u);
  std::string text = "TLOG[actor]";
  // OnCharacterEvent runs the given list on the item. A null list adds nothing, so the last entry
  // stays "actor".
  hom::HOMItem::OnCharacterEvent(&text, stone.get());
  hom::HOMItem::OnCharacterEvent(nullptr, stone.get());
  EXPECT_EQ(log_.back(), "actor");
}

TEST_F(ItemActionTest, VisibilityListenersFireAlsoWhileTheRoomLoads) {
  Items("{ Name = 'lamp', IsVisible = true }");
  hom::HOMRoom room;
  room.Loading = true;
  auto lamp = Make("lamp", &room);
  std::vector<bool> seen;
  // The vector's address is both the key the listener is registered under and the user pointer the
  // callback receives.
  lamp->GetListeners().Register(
      &seen,
      [](hom::HOMItem* item, void* user) {
        static_cast<std::vector<bool>*>(user)->push_back(item->IsVisible());
      },
      &seen);
  // The change is reported even while the room is loading.
  lamp->SetVisible(false);
  room.Loading = false;
  lamp->SetVisible(true);
  lamp->SetRemoved(true);
  // Removing the lamp doesn't make it invisible. The explicit notice reports true again.
  lamp->OnVisibilityChanged();
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
}

TEST_F(ItemActionTest, InventoryItemsMarkTheBarForRebuilding) {
  Items("{ Name = 'key', IsInventory = true, IsVisible = false }, { Name = 'rock' }");
  hom::HOMInventory* inventory = hom::HOMInventory::Current();
  ASSERT_NE(inventory, nullptr);
  // Refresh(false, true) leaves the bar's display flag cleared, so each later check starts from a
  // clean flag.
  inventory->Refresh(false, true);
  auto rock = Make("rock", nullptr);
  // 'rock' is not an inventory item, so hiding it leaves the bar alone. Showing 'key', an
  // inventory item, marks it dirty.
  rock->SetVisible(false);
  EXPECT_FALSE(inventory->IsDisplayDirty());
  auto key = Make("key", nullptr);
  key->SetVisible(true);
  EXPECT_TRUE(inventory->IsDisplayDirty());

  // A finished blocking action dirties it once nothing blocking still runs.
  inventory->Refresh(false, true);
  key->RunActions("TFADE[1],TFADE[1]");
  // After 0.5 s both one-second fades still block. After another 1.0 s both are done, and the bar
  // is marked dirty.
  key->Update(0.5f);
  EXPECT_FALSE(inventory->IsDisplayDirty());
  key->Update(1.0f);
  EXPECT_TRUE(inventory->IsDisplayDirty());
  inventory->Refresh(false, true);
}

// Counts the registry's events by kind.
struct RegistryCounts {
  // One counter for each registry event kind. The deselected items are also kept in the order they
  // left.
  int counts[hom::HOMItemRegistry::kEventCount] = {};
  std::vector<hom::HOMItem*> deselected;
};

// A separate instance for each event slot. The template argument is the slot it increments.
template <int kEvent>
void CountRegistryEvent(hom::HOMItem* item, void* user) {
  auto* c = static_cast<RegistryCounts*>(user);
  ++c->counts[kEvent];
  if (kEvent == hom::HOMItemRegistry::kDeselected) c->deselected.push_back(item);
}

class ItemRegistryTest : public item_test::ItemTest {
 protected:
  ItemRegistryTest() {
    auto& reg = hom::HOMItemRegistry::Instance();
    // Slots 0 to 4 count constructed, destroyed, initialised, selected and deselected events. The
    // tests read the counters by these numbers.
    reg.GetEvent(hom::HOMItemRegistry::kConstructed)
        .Register(&counts_, &CountRegistryEvent<0>, &counts_);
    reg.GetEvent(hom::HOMItemRegistry::kDestroyed)
        .Register(&counts_, &CountRegistryEvent<1>, &counts_);
    reg.GetEvent(hom::HOMItemRegistry::kInitialised)
        .Register(&counts_, &CountRegistryEvent<2>, &counts_);
    reg.GetEvent(hom::HOMItemRegistry::kSelected)
        .Register(&counts_, &CountRegistryEvent<3>, &counts_);
    reg.GetEvent(hom::HOMItemRegistry::kDeselected)
        .Register(&counts_, &CountRegistryEvent<4>, &counts_);
  }

  RegistryCounts counts_;
};

TEST_F(ItemRegistryTest, LiveItemsComeAndGoWithTheirEvents) {
  auto& reg = hom::HOMItemRegistry::Instance();
  // Making the item fires constructed and initialised once each.
  auto item = Make("Cup", nullptr);
  hom::HOMItem* raw = item.get();
  EXPECT_EQ(counts_.counts[0], 1);
  EXPECT_EQ(counts_.counts[2], 1);
  EXPECT_TRUE(reg.IsLive(raw));
  EXPECT_FALSE(reg.IsLive(nullptr));
  reg.SetUpdating(raw, true);
  // Selecting an item that is already selected fires no second selected event.
  reg.SetUpdating(raw, true);
  EXPECT_EQ(counts_.counts[3], 1);
  EXPECT_TRUE(raw->IsUpdating());

  // The destroyed event is ItemRemovedEvent; a selected item leaves quietly.
  int coreSeen = 0;
  hom::ItemRemovedEvent().Register(
      &coreSeen, [](hom::HOMItem*, void* user) { ++*static_cast<int*>(user); }, &coreSeen);
  // Destroying a selected item fires destroyed and ItemRemovedEvent, and no deselected event. It
  // also leaves the selected list.
  item.reset();
  EXPECT_FALSE(reg.IsLive(raw));
  EXPECT_EQ(counts_.counts[1], 1);
  EXPECT_EQ(coreSeen, 1);
  EXPECT_EQ(counts_.counts[4], 0);
  EXPECT_TRUE(reg.GetSelectedItems().empty());
  // The pointer is no longer live, so trying to deselect it fires nothing.
  reg.SetUpdating(raw, false);
  EXPECT_EQ(counts_.counts[4], 0);
}

TEST_F(ItemRegistryTest, FindByNameOrRecordName) {
  Items("{ Name = 'Key' }");
  auto& reg = hom::HOMItemRegistry::Instance();
  auto plain = Make("door", nullptr);
  auto keyed = Make("KEY", nullptr);
  // Name lookups ignore case. "key" finds the item made as "KEY", whose record is named 'Key'.
  EXPECT_EQ(reg.FindByName("DOOR", false), plain.get());
  EXPECT_EQ(reg.FindByName("Door", true), plain.get());  // no record: its own name
  EXPECT_EQ(reg.FindByName("key", false), keyed.get());
  EXPECT_EQ(reg.FindByName("nothing", true), nullptr);
}

TEST_F(ItemRegistryTest, UnloadingARoomDropsOnlyItsSelectedItemsLastFirst) {
  auto& reg = hom::HOMItemRegistry::Instance();
  hom::HOMRoom a;
  hom::HOMRoom b;
  auto a1 = Make("a1", &a);
  auto b1 = Make("b1", &b);
  auto a2 = Make("a2", &a);
  for (hom::HOMItem* item : {a1.get(), b1.get(), a2.get()}) reg.SetUpdating(item, true);
  // Only room a's items are dropped, last selected first (a2, then a1), and each fires deselected.
  // b1 stays selected.
  reg.DropRoomEntries(&a, true);
  EXPECT_EQ(counts_.deselected, (std::vector<hom::HOMItem*>{a2.get(), a1.get()}));
  EXPECT_EQ(reg.GetSelectedItems(), std::vector<hom::HOMItem*>{b1.get()});
  // With a null room and false, all remaining entries are dropped and no deselected event fires,
  // so the count stays at 2.
  reg.DropRoomEntries(nullptr, false);
  EXPECT_TRUE(reg.GetSelectedItems().empty());
  EXPECT_EQ(counts_.counts[4], 2);
}

}  // namespace
