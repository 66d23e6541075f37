// The reward popup over a small items table and the demo's reward panel layout, with rooms
// from the room pool and the real item transitions.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "gameflow/popup_manager.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/effect_test_fixture.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_reward_popup.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "hom/state/hom_framework_content.h"
#include "ui/ui_widget.h"

namespace {

// Fixture for the reward popup. It writes the popup's panel and a three-item table into the test
// directory and points the content at the framework's items. It also gives the popup a room taken
// from the room pool.
class RewardPopupTest : public effect_test::EffectTest {
 protected:
  RewardPopupTest() {
    std::filesystem::create_directories(dir_.File("ui"));
    // The layout sets where the flight starts. The icon sits at (0.3 + 0.05, 0.3 + 0.2) = (0.35,
    // 0.5) on screen and is 0.2 by 0.1, so its middle is (0.45, 0.55). Prompt2's own text is what
    // an empty message falls back to.
    dir_.Write("ui/gain_item.ui", R"(Panel = {
      Name = "gain_item", Pos = { 0.3, 0.3 }, Size = { 0.4, 0.4 },
      Children = {
        { Name = "Prompt2", Pos = { 0.02, 0.02 }, Size = { 0.36, 0.05 }, Text = "You got it!" },
        { Name = "PromptText", Pos = { 0.02, 0.08 }, Size = { 0.36, 0.05 } },
        { Name = "PromptIcon", Pos = { 0.05, 0.2 }, Size = { 0.2, 0.1 } },
        { Name = "PromptOK", Pos = { 0.12, 0.3 }, Size = { 0.16, 0.06 }, Text = "OK" },
      },
    })");
    // The key's empty description makes the popup show the item's name instead. The gem's FlyInFX
    // is the "walk_only" kind registered below, which never makes a flight.
    dir_.Write("infos/items.lua", R"(Items = {
      { Name = "coin", Description = "A gold coin" },
      { Name = "key", Description = "" },
      { Name = "gem", Description = "A gem", FlyInFX = "walk_only" },
    })");
    content_.UseItemsOf(hom::FrameworkContent());
    // The factory's entries are copied before the registration so the destructor can put them back
    // and "walk_only" does not stay registered for later tests.
    savedKinds_ = hom::HOMTransitionFactory::Instance().Entries();
    // A kind that flies only items standing in a room: none can start for a reward.
    hom::HOMTransitionFactory::Instance().Register(
        "walk_only",
        [](hom::HOMItem*, hom::HOMRoom*) -> std::unique_ptr<hom::HOMItemTransition> {
          // Returning null is how "walk_only" refuses every reward. With this kind the gem gets no
          // flight and is granted one piece at once.
          return nullptr;
        },
        nullptr, true);
    // The room comes from the pool, and a reward's room must be in the pool for OK to grant it. A
    // room built on the stack is dropped instead.
    room_ = hom::HOMRoomPool::Instance().Allocate(this);
  }
  ~RewardPopupTest() override {
    // Transitions still flying are cleared before the saved kinds replace the ones this test
    // registered.
    hom::HOMTransitionManager::Clear();
    hom::HOMTransitionFactory::Instance().SetEntries(savedKinds_);
  }

  hom::RewardPopup& Popup() { return hom::RewardPopup::Instance(); }
  ui::UIWidget* Widget(const std::string& name) { return Popup().GetPanel()->FindByName(name); }
  // Reads 0 for an item with no inventory entry, so a reward that was never granted shows as 0.
  int32_t Quantity(const std::string& name) {
    hom::HOMInventoryEntry* entry = hom::HOMInventory::Current()->Find(name);
    return entry ? entry->quantity : 0;
  }
  // Counts the popup manager's opens. A queued reward shown after OK does not open the panel
  // again, so the count stays at 1.
  int32_t Opens() const { return hom::HOMPopupManager::Instance().openPopupCount; }

  hom::HOMRoom* room_ = nullptr;
  std::map<uint32_t, hom::HOMTransitionFactory::Entry> savedKinds_;
};

TEST_F(RewardPopupTest, TwoRewardsInOneFrameShowOneAfterTheOther) {
  ASSERT_NE(Popup().GetPanel(), nullptr);
  hom::HOMItemTransition* first = nullptr;
  ASSERT_TRUE(Popup().Add("coin", "", 3, room_, &first));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->TargetCount, 3);
  // The flight starts at the middle of the icon: (0.35, 0.5) on screen plus half its size.
  EXPECT_NEAR(first->From.x, 0.45f, 1e-5f);
  EXPECT_NEAR(first->From.y, 0.55f, 1e-5f);
  EXPECT_EQ(Opens(), 1);

  // Seeded with the first flight, so expecting null proves that Add itself cleared the pointer for
  // a reward that only queues.
  hom::HOMItemTransition* second = first;
  ASSERT_TRUE(Popup().Add("key", "Well done", 1, room_, &second));
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(Popup().GetQueue().size(), 1u);
  EXPECT_EQ(Popup().GetRecord()->Name, "coin");

  // OK while the first flight is on its way: only the flying picture remains.
  Popup().Next();
  EXPECT_TRUE(first->RunsOverOverlays);
  EXPECT_TRUE(Popup().IsShown());
  EXPECT_EQ(Popup().GetRecord()->Name, "key");
  EXPECT_TRUE(Popup().GetQueue().empty());
  EXPECT_EQ(Opens(), 1);

  Popup().Next();
  EXPECT_FALSE(Popup().IsShown());
}

TEST_F(RewardPopupTest, ARewardWaitsForAnotherPopupToGo) {
  dir_.Write("ui/well_done.ui", R"(Panel = { Name = "well_done", Size = { 0.4, 0.4 } })");
  ASSERT_NE(hom::HOMPopupManager::Instance().RegisterPopup("ui/well_done.ui", nullptr, nullptr,
                                                           nullptr, 0),
            nullptr);
  ASSERT_NE(Popup().GetPanel(), nullptr);
  // Asked to open in this frame: already the reward waits.
  hom::HOMPopupManager::Instance().OpenPopup("well_done", false, false);
  // Any non-null seed works here. It is never dereferenced, only checked to have been reset to
  // null.
  hom::HOMItemTransition* flight = reinterpret_cast<hom::HOMItemTransition*>(this);
  ASSERT_TRUE(Popup().Add("coin", "", 1, room_, &flight));
  EXPECT_EQ(flight, nullptr);
  EXPECT_FALSE(Popup().IsShown());
  EXPECT_TRUE(Popup().HasRewards());
  // The tick lets the popup manager bring "well_done" up, so ShowWaiting still finds another popup
  // and keeps the reward waiting.
  gameflow::UIPopupManager::Instance().Tick(0.0f);
  Popup().ShowWaiting();  // the other popup is up
  EXPECT_FALSE(Popup().IsShown());

  // Hiding and ticking again leaves no other popup up, so the next ShowWaiting can show the queued
  // coin.
  gameflow::UIPopupManager::Instance().HidePopup("well_done", {}, true);
  gameflow::UIPopupManager::Instance().Tick(0.0f);
  Popup().ShowWaiting();
  EXPECT_TRUE(Popup().IsShown());
  EXPECT_EQ(Popup().GetRecord()->Name, "coin");
  EXPECT_TRUE(Popup().GetQueue().empty());
  Popup().Next();
  EXPECT_FALSE(Popup().HasRewards());
}

TEST_F(RewardPopupTest, PanelTextsFallBackToThePanelsAndTheItemsName) {
  struct Case {
    const char* item;
    const char* text;
    const char* message;
    const char* name;
  };
  // For the coin, an empty text falls back to the panel's own Prompt2 text and the name field
  // shows the description. For the key, the given text is used and the empty description falls
  // back to the item's name.
  const Case cases[] = {{"coin", "", "You got it!", "A gold coin"},
                        {"key", "Take this", "Take this", "key"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(Popup().Show(c.item, c.text, 1, room_, nullptr, false));
    EXPECT_EQ(Widget("Prompt2")->GetText(), c.message);
    EXPECT_EQ(Widget("PromptText")->GetText(), c.name);
  }
  EXPECT_EQ(Popup().GetDefaultText(), "You got it!");
}

TEST_F(RewardPopupTest, WithoutAFlightOnePieceIsGivenAtOnce) {
  hom::HOMItemTransition* flight = reinterpret_cast<hom::HOMItemTransition*>(this);
  // Five gems are asked for, but with no flight only one piece reaches the inventory.
  ASSERT_TRUE(Popup().Add("gem", "", 5, room_, &flight));
  EXPECT_EQ(flight, nullptr);
  EXPECT_EQ(Quantity("gem"), 1);
  EXPECT_TRUE(Popup().IsShown());
}

TEST_F(RewardPopupTest, MissingItemsAreLoggedAndSkipped) {
  EXPECT_FALSE(Popup().Add("ghost", "", 1, room_, nullptr));
  EXPECT_TRUE(Logged("RewardPopup could not find item ghost !!!"));
  EXPECT_FALSE(Popup().IsShown());
  EXPECT_EQ(Opens(), 0);
  // A null room is refused just like a missing item.
  EXPECT_FALSE(Popup().Add("coin", "", 1, nullptr, nullptr));

  // A queue of nothing but missing names closes the popup at the first OK.
  ASSERT_TRUE(Popup().Add("coin", "", 1, room_, nullptr));
  // The missing names sit in the queue behind the shown coin. At OK each is skipped in turn, the
  // queue empties and the popup closes.
  Popup().Add("ghost", "", 1, room_, nullptr);
  Popup().Add("phantom", "", 1, room_, nullptr);
  Popup().Next();
  EXPECT_FALSE(Popup().IsShown());
  EXPECT_TRUE(Popup().GetQueue().empty());
}

TEST_F(RewardPopupTest, ARewardWhoseRoomLeftThePoolIsDroppedByOkButGrantedOnLeaving) {
  // This room lives on the stack and is not in the pool. OK drops its reward without granting it,
  // while GrantPending grants the queued key and gem at their full quantities.
  hom::HOMRoom gone;
  ASSERT_TRUE(Popup().Add("coin", "", 1, room_, nullptr));
  Popup().Add("key", "", 2, &gone, nullptr);
  Popup().Next();
  EXPECT_FALSE(Popup().IsShown());
  EXPECT_EQ(Quantity("key"), 0);

  ASSERT_TRUE(Popup().Add("coin", "", 1, room_, nullptr));
  Popup().Add("key", "", 2, &gone, nullptr);
  Popup().Add("gem", "", 3, room_, nullptr);
  Popup().GrantPending();
  EXPECT_FALSE(Popup().IsShown());
  EXPECT_TRUE(Popup().GetQueue().empty());
  EXPECT_EQ(Quantity("key"), 2);
  EXPECT_EQ(Quantity("gem"), 3);
}

TEST_F(RewardPopupTest, TheOkButtonShowsTheNextReward) {
  ASSERT_TRUE(Popup().Add("coin", "", 1, room_, nullptr));
  Popup().Add("key", "", 1, room_, nullptr);
  ui::UIWidget* ok = Widget("PromptOK");
  ASSERT_NE(ok, nullptr);
  // Calls the OK button's click delegate directly, as a click would, which moves on to the queued
  // key.
  ok->delegates[ui::kEventLmbClick](ui::kEventLmbClick, ok);
  EXPECT_EQ(Popup().GetRecord()->Name, "key");
}

}  // namespace
