// Combining items: lookups either way round, prerequisites, refusal messages and flags,
// results on the cursor or in the inventory, used-up items, and held items that stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/core/hom_inventory.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/core/hom_profile_data.h"
#include "hom/room/hom_item_combination.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_item_combine.h"
#include "hom/room/hom_item_transition.h"
#include "hom_minigame_fixture.h"
#include "hom/state/hom_framework_content.h"
#include "hom/story/hom_journal.h"

namespace {

using minigame_test::MinigameTest;

// Records every tooltip and found message and the last tooltip's seconds, and vetoes a combination
// or its refusal when the one room item's name equals the set name.
class TipRoom : public hom::HOMRoom {
 public:
  void ShowTooltip(const std::string& text, float seconds, int32_t) override {
    tips.push_back(text);
    lastSeconds = seconds;
  }
  void ShowFoundMessage(const std::string& name) override { found.push_back(name); }
  bool AllowsCombination(hom::HOMItem* item, const hom::CombinationInfo*) override {
    return item->GetName() != vetoCombinationOn;
  }
  bool AllowsRefusal(hom::HOMItem* item, const hom::CombinationInfo*) override {
    return item->GetName() != vetoRefusalOn;
  }
  std::string vetoCombinationOn;
  std::string vetoRefusalOn;
  std::vector<std::string> tips;
  std::vector<std::string> found;
  float lastSeconds = 0.0f;
};

class CombinationTest : public MinigameTest {
 protected:
  CombinationTest() {
    Keywords("");
    hom::HOMContent::Register(&hom::FrameworkContent());
    // key and chest carry their own refusal texts; rod may be used twice, and coins need all three
    // of MaxQuantity before they combine.
    Items(
        "{ Name = 'key', IsInventory = true, CombineFailed = 'KEY_NO' },"
        "{ Name = 'box', IsInventory = true, IsVisible = true, IsActive = true },"
        "{ Name = 'chest', IsVisible = true, IsActive = true, CombineFailed = 'CHEST_NO' },"
        "{ Name = 'gem', IsInventory = true },"
        "{ Name = 'lamp', IsInventory = true },"
        "{ Name = 'oil', IsInventory = true },"
        "{ Name = 'rod', IsInventory = true, ReuseQuantity = 2 },"
        "{ Name = 'coins', IsInventory = true, MaxQuantity = 3 },"
        "{ Name = 'twig', IsVisible = true, IsActive = true },"
        "{ Name = 'stone', IsVisible = true, IsActive = true }");
    // Pairs are written in one order only, and some tests use them the other way round. The
    // ForceDelete pairs work on room items, and the last pair writes a journal entry.
    dir_.Write("infos/combinations.lua",
               "Combinations = {"
               "{ ItemA = 'key', ItemB = 'box', Result = 'gem', KeepResultOnCursor = true,"
               "  DeleteA = true },"
               "{ ItemA = 'lamp', ItemB = 'oil', Prerequisite = 'DARK, NIGHT',"
               "  RequisiteString = 'NEED_DARK', Result = 'gem' },"
               "{ ItemA = 'rod', ItemB = 'chest', DeleteA = true, Action = 'ROOMTEST_MARK[rod]' },"
               "{ ItemA = 'twig', ItemB = 'twig', DeleteB = true, ForceDelete = true },"
               "{ ItemA = 'stone', ItemB = 'chest', DeleteA = true, ForceDelete = true },"
               "{ ItemA = 'coins', ItemB = 'chest', Result = 'gem' },"
               "{ ItemA = 'gem', ItemB = 'oil', Journal = 'diary' },"
               "}");
    // The current inventory and the cursor, read after each combination.
    inventory_ = hom::HOMInventory::Current();
    mouse_ = hom::HOMMouseItem::Instance();
  }

  // Held and inventory sides are passed to the rules as records, the room side as a room item.
  const hom::ItemInfo* Record(const std::string& name) {
    return hom::ItemData::Instance().Find(name);
  }
  hom::HOMItem* Put(const std::string& name) { return AddItem(&room_, name); }
  // The item goes both into the inventory and on the cursor; a held item that is not in the
  // inventory is refused.
  void Hold(const std::string& name, int count = 1) {
    inventory_->Add(name, true, count);
    mouse_->PickUp(Record(name));
  }

  TipRoom room_;
  hom::HOMInventory* inventory_ = nullptr;
  hom::HOMMouseItem* mouse_ = nullptr;
};

TEST_F(CombinationTest, APairIsFoundEitherWayRoundAndCanKeepItsResultOnTheCursor) {
  // The record is key + box; the held box is used on the room's key.
  hom::HOMItem* key = Put("key");
  Hold("box");
  // gem lands in the inventory and, for KeepResultOnCursor, on the cursor in place of the box.
  EXPECT_TRUE(hom::UseItemOnRoomItem(Record("box"), key, &room_, 0));
  EXPECT_TRUE(inventory_->HasItem("gem", true, false));
  EXPECT_EQ(mouse_->Held, Record("gem"));
  EXPECT_TRUE(room_.tips.empty());
}

TEST_F(CombinationTest, PrerequisitesNeedOneOfTheirKeywords) {
  inventory_->Add("lamp", true, 1);
  inventory_->Add("oil", true, 1);
  // Neither DARK nor NIGHT is set, so the pair is refused with its RequisiteString shown for 4
  // seconds.
  EXPECT_FALSE(hom::CombineInventoryItems(Record("lamp"), Record("oil"), &room_, 0));
  EXPECT_EQ(room_.tips, (std::vector<std::string>{"NEED_DARK"}));
  EXPECT_FLOAT_EQ(room_.lastSeconds, 4.0f);
  store_->SetKeywords("NIGHT", false, 1, false);
  // NIGHT alone is enough, the reversed order still finds the pair, and no further tip is shown.
  EXPECT_TRUE(hom::CombineInventoryItems(Record("oil"), Record("lamp"), &room_, 0));
  EXPECT_EQ(room_.tips.size(), 1u);
}

TEST_F(CombinationTest, RefusalsNameTheTargetThenTheHeldItemThenTheRoomText) {
  hom::HOMItem* chest = Put("chest");
  hom::HOMItem* twig = Put("twig");
  Hold("key");
  // chest has its own refusal text; twig has none, so the held key's text is used; with neither,
  // the default text follows.
  EXPECT_FALSE(hom::UseItemOnRoomItem(Record("key"), chest, &room_, 0));
  EXPECT_FALSE(hom::UseItemOnRoomItem(Record("key"), twig, &room_, 0));
  Hold("box");
  EXPECT_FALSE(hom::UseItemOnRoomItem(Record("box"), twig, &room_, 0));
  EXPECT_EQ(room_.tips, (std::vector<std::string>{"CHEST_NO", "KEY_NO", "DEFAULT_COMBINE_FAILED"}));
  // A refusal lets the held item go back.
  EXPECT_EQ(mouse_->Held, nullptr);
}

TEST_F(CombinationTest, TheRoomMayVetoAPairOrItsRefusalOnItsOneRoomItem) {
  // A vetoed pair answers handled and changes nothing: no result, the held box stays.
  hom::HOMItem* key = Put("key");
  Hold("box");
  room_.vetoCombinationOn = "key";
  EXPECT_TRUE(hom::UseItemOnRoomItem(Record("box"), key, &room_, 0));
  EXPECT_FALSE(inventory_->HasItem("gem", true, false));
  EXPECT_EQ(mouse_->Held, Record("box"));

  // A vetoed refusal answers false with no message and keeps the held item.
  hom::HOMItem* twig = Put("twig");
  room_.vetoRefusalOn = "twig";
  EXPECT_FALSE(hom::UseItemOnRoomItem(Record("box"), twig, &room_, 0));
  EXPECT_TRUE(room_.tips.empty());
  EXPECT_EQ(mouse_->Held, Record("box"));

  // Two room items are never vetoed: the room's veto is for a single one.
  hom::HOMItem* stone = Put("stone");
  hom::HOMItem* chest = Put("chest");
  room_.vetoCombinationOn = "stone";
  EXPECT_TRUE(hom::CombineRoomItems(stone, chest, &room_, 2));
  // ForceDelete kills the stone although vetoCombinationOn names it.
  EXPECT_TRUE(stone->IsKilled());

  // The framework room allows both.
  hom::HOMRoom plain;
  // The base room answers true to both questions, even with a null record.
  EXPECT_TRUE(plain.AllowsCombination(key, nullptr));
  EXPECT_TRUE(plain.AllowsRefusal(key, nullptr));
}

TEST_F(CombinationTest, QuietAndSilentRefusals) {
  hom::HOMItem* twig = Put("twig");
  Hold("box");
  // Silent: no message, the held item still goes back.
  EXPECT_FALSE(hom::UseItemOnRoomItem(Record("box"), twig, &room_, hom::CombineContext::kSilent));
  EXPECT_TRUE(room_.tips.empty());
  EXPECT_EQ(mouse_->Held, nullptr);
  // Quiet: no message and the held item stays.
  mouse_->PickUp(Record("box"));
  EXPECT_FALSE(hom::UseItemOnRoomItem(Record("box"), twig, &room_, hom::CombineContext::kQuiet));
  EXPECT_TRUE(room_.tips.empty());
  EXPECT_EQ(mouse_->Held, Record("box"));
}

TEST_F(CombinationTest, AnIncompleteSetCannotBeCombined) {
  hom::HOMItem* chest = Put("chest");
  inventory_->Add("coins", true, 2);
  // Two of coins' MaxQuantity 3 fail without any message; the third makes the set whole.
  EXPECT_FALSE(hom::UseItemOnRoomItem(Record("coins"), chest, &room_, 0));
  EXPECT_TRUE(room_.tips.empty());
  inventory_->Add("coins", true, 1);
  EXPECT_TRUE(hom::UseItemOnRoomItem(Record("coins"), chest, &room_, 0));
}

TEST_F(CombinationTest, AHeldItemWithUsesLeftStaysOnTheCursor) {
  hom::HOMItem* chest = Put("chest");
  Hold("rod");
  // The first use runs the record's Action, which marks "rod", and the rod keeps a use.
  EXPECT_TRUE(hom::UseItemOnRoomItem(Record("rod"), chest, &room_, 0));
  EXPECT_EQ(mouse_->Held, Record("rod"));
  EXPECT_EQ(room_test::MarkedRuns(), (std::vector<std::string>{"rod"}));
  // The second use is the last: the rod is gone and the cursor empty.
  EXPECT_TRUE(hom::UseItemOnRoomItem(Record("rod"), chest, &room_, 0));
  EXPECT_FALSE(inventory_->HasItem("rod", true, false));
  EXPECT_EQ(mouse_->Held, nullptr);
}

TEST_F(CombinationTest, ForcedDeletesKillRoomItemsAndASelfPairUsesUpB) {
  hom::HOMItem* stone = Put("stone");
  hom::HOMItem* chest = Put("chest");
  // ForceDelete with DeleteA kills the room stone; chest, not deleted by the record, stays.
  EXPECT_TRUE(hom::CombineRoomItems(stone, chest, &room_, 2));
  EXPECT_TRUE(stone->IsKilled());
  EXPECT_FALSE(chest->IsKilled());

  hom::HOMItem* twigA = Put("twig");
  hom::HOMItem* twigB = Put("twig");
  // The context is filled by hand with two room items and their records; a twig paired with itself
  // uses up only B, as DeleteB says.
  hom::CombineContext context;
  context.room = &room_;
  context.roomItemA = twigA;
  context.roomItemB = twigB;
  context.recordA = twigA->GetRecord();
  context.recordB = twigB->GetRecord();
  EXPECT_TRUE(hom::CombineItems(context));
  EXPECT_FALSE(context.usedA);
  EXPECT_TRUE(context.usedB);
  EXPECT_FALSE(twigA->IsKilled());
  EXPECT_TRUE(twigB->IsKilled());
}

TEST_F(CombinationTest, MissingPartsAnswerFalseWithoutAMessage) {
  hom::HOMItem* chest = Put("chest");
  // A null held record, a null room, a missing second room item and an item not in the inventory
  // each answer false with no tooltip.
  EXPECT_FALSE(hom::UseItemOnRoomItem(nullptr, chest, &room_, 0));
  EXPECT_FALSE(hom::UseItemOnRoomItem(Record("key"), chest, nullptr, 0));
  EXPECT_FALSE(hom::CombineRoomItems(chest, nullptr, &room_, 0));
  // Not in the inventory.
  EXPECT_FALSE(hom::UseItemOnRoomItem(Record("key"), chest, &room_, 0));
  EXPECT_TRUE(room_.tips.empty());
}

TEST_F(CombinationTest, AJournalEntryGoesToTheProfilesJournal) {
  // Two entries share the ID 'diary'; both pages end with state 1 after the combination.
  dir_.Write("infos/journal.lua",
             "Journal = { { ID = 'diary', Title = 'd1' }, { ID = 'diary', Title = 'd2' } }");
  hom::JournalData::Instance().Load();
  hom::JournalEnabled = true;
  hom::HOMProfileData& profiles = hom::HOMProfileData::Instance();
  profiles.Clear();
  // With a profile set, GetProfileJournal has a journal to return.
  profiles.SetProfile(new hom::HOMProfile("p"), -1);
  hom::HOMInventory* inventory = hom::HOMInventory::Current();
  inventory->Add("gem", true, 1);
  inventory->Add("oil", true, 1);
  // Reversed order again: the record is gem + oil with Journal = 'diary'.
  EXPECT_TRUE(hom::CombineInventoryItems(Record("oil"), Record("gem"), &room_, 0));
  hom::HOMJournal* journal = hom::GetProfileJournal();
  ASSERT_NE(journal, nullptr);
  const hom::HOMJournalEntry* entry = journal->FindEntry("diary", nullptr);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetPageStates(), (std::vector<int32_t>{1, 1}));
}

TEST_F(CombinationTest, TheRoomHandsItsRequestsToTheRules) {
  hom::HOMItem* key = Put("key");
  Hold("box");
  // Only the second room item is named; the first side is given by its record, and as in the first
  // test the gem ends up on the cursor.
  hom::CombineRequest request;
  request.room = &room_;
  request.second = key;
  request.firstRecord = Record("box");
  request.secondRecord = key->GetRecord();
  EXPECT_TRUE(hom::CombineItems(request));
  EXPECT_EQ(mouse_->Held, Record("gem"));
}

}  // namespace
