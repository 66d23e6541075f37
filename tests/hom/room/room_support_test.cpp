// A room's own action lists, its busy test, item effects, the item a hint points at, hint
// texts, found messages, popups and the group queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gameflow/popup_manager.h"
#include "hom/core/hom_inventory.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item_effect_kinds.h"
#include "hom/room/hom_item_transition.h"
#include "transit_fixture.h"
#include "ui/ui_widget.h"

namespace {

// The item records set up the cases below: lamp and cup share hint priority 2 while bell has 1,
// only the lamp has a HintFX and may sparkle, the lamp is in two groups joined by '|', coins may
// be held up to 3 and ask for a find message, the purse gives coins, and shell asks for no
// message. The named list 'later' marks 'late' after 0.5 seconds.
class RoomActionsTest : public transit_test::TransitTest {
 protected:
  RoomActionsTest() {
    Items(
        "{ Name = 'lamp', IsVisible = true, IsActive = true, ShowHint = true, Priority = 2,"
        "  HintFX = 'spark', SparkleFX = 'spark', IsSparkling = true, Group = 'light|metal' },"
        "{ Name = 'cup', IsVisible = true, IsActive = true, ShowHint = true, Priority = 2,"
        "  Group = 'kitchen' },"
        "{ Name = 'bell', IsVisible = true, IsActive = true, ShowHint = true, Priority = 1,"
        "  Group = 'metal' },"
        "{ Name = 'coins', IsInventory = true, MaxQuantity = 3, ShowFindMessage = true },"
        "{ Name = 'purse', IsVisible = true, IsActive = true, AddInventory = 'coins' },"
        "{ Name = 'shell', IsInventory = true, MaxQuantity = 2 },");
    Effects("{ Name = 'spark', Type = 'sprite', File = 'particles/spark.png', Duration = 2 },");
    dir_.Write("infos/actions.lua",
               "Actions = { { Name = 'later', Action = 'MARK', Var1 = 'late', Delay = 0.5 } }");
  }
};

// Each MARK appends its bracketed word to transit_test::Marks(), so the order of the vector is the
// order the actions ran in.
TEST_F(RoomActionsTest, ListsSplitRunAtOnceOrWaitForTheirDelay) {
  // Comma, semicolon, full stop, blank and hyphen all separate names.
  room_.RunActions("MARK[a],MARK[b];MARK[c] - MARK[d].MARK[e]", false, "");
  EXPECT_EQ(transit_test::Marks(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_TRUE(room_.Actions.Empty());  // done at once: never kept
  EXPECT_FALSE(room_.IsBusy(false));

  transit_test::Marks().clear();
  room_.RunActions("MARK[queued]", true, "");
  // 'later' is looked up by name in actions.lua, so its 0.5 second delay holds it back instead of
  // running it at once.
  room_.RunActions("later", false, "");
  EXPECT_TRUE(transit_test::Marks().empty());
  EXPECT_EQ(room_.Actions.Size(), 1u);
  EXPECT_TRUE(room_.IsBusy(true));
  room_.Update(0.0f);  // no time passes: the queued list waits
  EXPECT_TRUE(transit_test::Marks().empty());
  // After this step 0.3 seconds have passed, which is short of the 0.5 delay, so only the queued
  // list runs.
  room_.Update(0.3f);
  EXPECT_EQ(transit_test::Marks(), std::vector<std::string>{"queued"});
  // The total is now 0.6, which passes 0.5, so 'late' runs on this step and not on the one before.
  room_.Update(0.3f);
  EXPECT_EQ(transit_test::Marks(), (std::vector<std::string>{"queued", "late"}));
  EXPECT_FALSE(room_.IsBusy(false));

  // Item transitions keep the room busy; only blocking ones count for the blocking test.
  ASSERT_NE(hom::HOMTransitionManager::Start("found_item", Add("cup"), &room_, 0), nullptr);
  EXPECT_TRUE(room_.IsBusy(false));
  EXPECT_FALSE(room_.IsBusy(true));
}

TEST_F(RoomActionsTest, ItemEffectsFollowTheirItemAndStopByItemOrName) {
  // The lamp sits on layer 5, so the hint effect's layer works out to 5 - 9999 = -9994.
  hom::HOMItem* lamp = Add("lamp", 100, 100, 200, 100, 5);
  // An unknown effect name gives nullptr and adds no item, which is why the room holds exactly two
  // items after the hint.
  EXPECT_EQ(room_.CreateEffectOnItem("no_such_effect", lamp, lamp, 1), nullptr);
  room_.ShowHintFX(lamp, 0);
  ASSERT_EQ(room_.Items.Size(), 2u);
  auto* hint = dynamic_cast<hom::HOMItemEffect*>(room_.Items.Get(1));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetLayer(), 5 - 9999);  // in front of everything
  EXPECT_EQ(hint->GetFollowedItem(), lamp);
  EXPECT_TRUE(hint->TracksPosition());
  EXPECT_NEAR(hint->GetSize().x, 0.2f, 1e-4f);
  EXPECT_TRUE(room_.SortPending);

  // Passing nullptr as the followed item gives an effect with the lamp as its target that does not
  // track the lamp's position.
  hom::HOMItem* other = room_.CreateEffectOnItem("spark", lamp, nullptr, 1);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(static_cast<hom::HOMItemEffect*>(other)->TracksPosition());
  // Stopping by item with an empty name reaches only the effect that follows the lamp. The second
  // effect follows nothing, so it survives this call.
  room_.StopItemEffects("", lamp, 1);
  EXPECT_EQ(hint->GetFollowedItem(), nullptr);
  room_.Update(0.01f);  // a stopped effect ends at its next update and its item goes
  EXPECT_TRUE(hint->IsKilled());
  EXPECT_FALSE(other->IsKilled());
  // Stopping by name with no item catches the remaining 'spark' effect. After the next update only
  // the lamp itself is left.
  room_.StopItemEffects("spark", nullptr, 1);
  room_.Update(0.01f);
  EXPECT_TRUE(other->IsKilled());
  EXPECT_EQ(room_.Items.Size(), 1u);
}

// The list hint plays the framework's own effect on each item: a room that replaces the
// single hint (and charges for each) is not asked again for every item of the list.
TEST_F(RoomActionsTest, TheListHintPlaysEachItemsOwnEffect) {
  // CountingRoom counts every call that reaches the overridable single-hint method, to prove the
  // list hint never goes through it.
  struct CountingRoom : hom::HOMRoom {
    void ShowHintFX(hom::HOMItem* item, int32_t word) override {
      ++replaced;
      hom::HOMRoom::ShowHintFX(item, word);
    }
    int replaced = 0;
  };
  hom::HOMItem* lamp = Add("lamp", 100, 100, 200, 100, 5);
  hom::HOMItem* cup = Add("cup");
  CountingRoom room;
  // The null entry and the cup, which has no HintFX, add no effect, so one item results.
  room.ShowHintFXList({lamp, cup, nullptr});
  EXPECT_EQ(room.replaced, 0);
  ASSERT_EQ(room.Items.Size(), 1u);  // the lamp's HintFX; the cup has none
  EXPECT_NE(dynamic_cast<hom::HOMItemEffect*>(room.Items.Get(0)), nullptr);
}

// Lamp and cup share the top priority 2. The bell, with priority 1, must never be chosen while
// either of them is a candidate.
TEST_F(RoomActionsTest, HintsAlternateAmongEqualCandidates) {
  Add("lamp");
  hom::HOMItem* cup = Add("cup");
  hom::HOMItem* bell = Add("bell");
  room_.Name = "hall";
  std::set<std::string> pointed;
  std::string previous;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(room_.ShowHint(0));
    // LastHinted is keyed by room name, which is why the room is named 'hall' before the loop.
    const std::string now = room_.LastHinted["hall"];
    EXPECT_NE(now, previous) << "hint " << i;
    pointed.insert(now);
    previous = now;
  }
  // Only the two of the higher priority, in turn.
  EXPECT_EQ(pointed, (std::set<std::string>{"lamp", "cup"}));
  // One candidate left: it is pointed at again.
  room_.Items.Remove(cup, true);
  room_.Items.Remove(bell, true);
  room_.ShowHint(0);
  room_.ShowHint(0);
  EXPECT_EQ(room_.LastHinted["hall"], "lamp");
  // None: false.
  for (hom::HOMItem* item : room_.Items.Items()) item->SetHintFlag(false);
  EXPECT_FALSE(room_.ShowHint(0));
}

TEST_F(RoomActionsTest, HintTextsByKeywordRoomOrDefaultAndTheExplicitForm) {
  dir_.Write("infos/hints.lua",
             "Hints = {"
             "{ Name = 'look', DefaultDesc = 'DEFAULT', Keyword1 = 'LIT', Desc1 = 'BY_KEYWORD',"
             "  Room1 = 'hall', RoomDesc1 = 'BY_ROOM' },"
             "{ Name = 'look_explicit', DefaultDesc = 'EXPLICIT' } }");
  dir_.Write("infos/room.lua", "Room = { { Name = 'hall', File = 'rooms/hall.lua' } }");
  // With the last argument 0 the default text is shown. With 1 the '_explicit' record is used
  // instead. An unknown name is shown as the name itself.
  room_.ShowHintText("look", 3.0f, 0, 0);
  room_.ShowHintText("look", 3.0f, 0, 1);
  room_.ShowHintText("unknown", 3.0f, 0, 0);
  EXPECT_EQ(room_.tips, (std::vector<std::string>{"DEFAULT", "EXPLICIT", "unknown"}));
  EXPECT_FLOAT_EQ(room_.lastSeconds, 3.0f);
  Keywords("LIT");
  // Once the keyword LIT is set, the keyword text takes precedence over the default.
  EXPECT_EQ(room_.GetHintText("look"), "BY_KEYWORD");
}

// Each case pairs an inventory count and the purse's visibility with the one tip expected. A null
// tip means no message is shown.
struct FoundCase {
  const char* what;
  const char* name;
  int owned;        // pieces in the inventory
  bool purseShown;  // an item giving coins still in the room
  const char* tip;
};

TEST_F(RoomActionsTest, FoundMessagesSayWhatIsLeft) {
  hom::HOMItem* purse = Add("purse");
  // Coins have MaxQuantity 3, so owning 3 means all are found. Owning 1 with the purse shown gives
  // FIND_MORE. Owning 1 with the purse hidden gives FOUND_PARTIAL. Shell has no ShowFindMessage,
  // so it shows nothing.
  const FoundCase cases[] = {
      {"all found", "coins", 3, true, "FOUND_ALL_coins"},
      {"more in the room", "coins", 1, true, "FIND_MORE_coins"},
      {"none left in the room", "coins", 1, false, "FOUND_PARTIAL_coins"},
      {"none owned", "coins", 0, true, nullptr},
      {"no message asked for", "shell", 1, true, nullptr},
  };
  for (const FoundCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The inventory and the tips are reset for each case so that counts and messages do not carry
    // over from the case before.
    inventory_->Clear(false);
    room_.tips.clear();
    if (c.owned > 0) {
      ASSERT_TRUE(inventory_->Add(c.name, true, c.owned));
    }
    purse->SetVisible(c.purseShown);
    room_.ShowFoundMessage(c.name);
    EXPECT_EQ(room_.tips, c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
  }
  purse->SetVisible(true);
  std::vector<hom::HOMItem*> giving;
  // The purse is counted because its AddInventory names coins. Once the purse is killed it no
  // longer counts.
  EXPECT_EQ(room_.CountItemsGiving("coins", &giving, false), 1);
  EXPECT_EQ(giving, std::vector<hom::HOMItem*>{purse});
  purse->SetKilledFlag(true);
  EXPECT_EQ(room_.CountItemsGiving("coins", nullptr, false), 0);
}

TEST_F(RoomActionsTest, GroupQueriesAndRandomPicks) {
  hom::HOMItem* lamp = Add("lamp");
  hom::HOMItem* bell = Add("bell");
  hom::HOMItem* cup = Add("cup");
  std::vector<hom::HOMItem*> metal;
  // Group strings split on '|', so the lamp ('light|metal') and the bell ('metal') both match
  // 'metal'.
  EXPECT_EQ(room_.GetItemsInGroup("metal", &metal, false, false), 2);
  EXPECT_EQ(metal, (std::vector<hom::HOMItem*>{lamp, bell}));
  // With the last flag set, only items whose first group is 'metal' count. The lamp's first group
  // is 'light', so only the bell counts.
  EXPECT_EQ(room_.GetItemsInGroup("metal", nullptr, false, true), 1);  // the bell's first
  bell->SetVisible(false);
  // With the third flag set, hidden items are left out: with the bell hidden, only the lamp
  // remains.
  EXPECT_EQ(room_.GetItemsInGroup("metal", nullptr, true, false), 1);
  bell->SetVisible(true);
  EXPECT_EQ(room_.GetItemsOfType("effect", nullptr, false), 0);

  // The pick is random, so it is repeated. Each round a second lamp makes three metal items, and
  // the two picked must still differ.
  for (int round = 0; round < 5; ++round) {
    std::vector<hom::HOMItem*> picked;
    // Three in the room: two different ones.
    hom::HOMItem* extra = Add("lamp");
    EXPECT_EQ(room_.PickRandomItemsInGroup("metal", picked, 2, false, false), 2);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_NE(picked[0], picked[1]);
    room_.Items.Remove(extra, true);
  }
  std::vector<hom::HOMItem*> one;
  // Asking for 2 from a group with a single member returns just that one.
  EXPECT_EQ(room_.PickRandomItemsInGroup("kitchen", one, 2, false, false), 1);
  EXPECT_EQ(one, std::vector<hom::HOMItem*>{cup});
}

TEST_F(RoomActionsTest, PopupsByImageAndTheMissingPopup) {
  // Without an image the basic popup is used, and with an image the image popup. Neither UI exists
  // in this fixture, so each call only logs.
  room_.ShowPopup("TITLE", "BODY", "");
  EXPECT_TRUE(Logged("Unable to find popup UI basic_popup"));
  room_.ShowPopup("TITLE", "BODY", "pic.png");
  EXPECT_TRUE(Logged("Unable to find popup UI image_popup"));
}

TEST_F(RoomActionsTest, SparklesPickOnlyItemsThatMaySparkle) {
  // The cup has no IsSparkling, so every sparkle must land on the lamp.
  Add("cup");
  hom::HOMItem* lamp = Add("lamp");
  EXPECT_TRUE(room_.CanSparkle(lamp));
  EXPECT_FALSE(room_.CanSparkle(nullptr));
  for (int i = 0; i < 3; ++i) room_.SparkleRandomItem();
  EXPECT_EQ(room_.GetItemsOfType("effect", nullptr, false), 3);
  std::vector<hom::HOMItem*> effects;
  room_.GetItemsOfType("effect", &effects, false);
  for (hom::HOMItem* e : effects) {
    EXPECT_EQ(static_cast<hom::HOMItemEffect*>(e)->GetTargetItem(), lamp);
  }
  // An inactive lamp may no longer sparkle, so the count stays at 3.
  lamp->SetActive(false);
  room_.SparkleRandomItem();
  EXPECT_EQ(room_.GetItemsOfType("effect", nullptr, false), 3);
}

}  // namespace
