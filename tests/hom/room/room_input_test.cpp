// Clicks on the room and on the inventory bar: picking items up, using and returning the held
// item, click-through items, the texts the room shows, and finding combinations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_records.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item_combine.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room_hooks.h"
#include "transit_fixture.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"

namespace {

using hom::HOMTransitionManager;

class RoomClickTest : public transit_test::TransitTest {
 protected:
  RoomClickTest() {
    // Combining reads the prerequisite keywords from the game's store.
    Keywords("");
    Items(
        "{ Name = 'key', IsVisible = true, IsActive = true, IsInventory = true,"
        "  Tooltip = 'TIP_KEY' },"
        "{ Name = 'lever', IsVisible = true, IsActive = true, IsInventory = true,"
        "  OnPickup = 'MARK[lever]' },"
        "{ Name = 'chest', IsVisible = true, IsActive = true, OnUse = 'MARK[chest]' },"
        "{ Name = 'gate', IsVisible = true, IsActive = true, CombinationClickThru = true,"
        "  OnUse = 'MARK[gate]' },"
        "{ Name = 'gem', IsInventory = true, CombineFailed = 'GEM_FAILED', Tooltip = 'TIP_GEM' },"
        "{ Name = 'coins', IsInventory = true, MaxQuantity = 5 },"
        "{ Name = 'buttons', IsInventory = true, IsMultiItem = true, MaxQuantity = 3 },"
        "{ Name = 'lid', IsInventory = true },");
    Combinations(
        "{ ItemA = 'key', ItemB = 'chest', Result = 'coins', DeleteA = true,"
        "  Action = 'MARK[opened]' },"
        "{ ItemA = 'gate', ItemB = 'buttons', Prerequisite = 'GATE_SEEN' },");
    items_ = {{"key", Add("key", 0, 0)},
              {"lever", Add("lever", 200, 0)},
              {"chest", Add("chest", 400, 0)},
              {"gate", Add("gate", 600, 0)}};
  }

  Vec2 At(const std::string& name) {
    for (const auto& [n, item] : items_) {
      if (n == name) return item->GetCenter(true);
    }
    return Vec2(0.5f, 0.6f);  // empty room space
  }
  // Puts a piece of the record into the inventory and onto the cursor.
  void Hold(const std::string& name) {
    ASSERT_TRUE(inventory_->Add(name, true, 1));
    mouse_.PickUp(hom::ItemData::Instance().Find(name));
    ASSERT_NE(mouse_.Held, nullptr);
  }
  bool Flying(const std::string& name) {
    return HOMTransitionManager::IsInTransit(nullptr, hom::ItemData::Instance().Find(name),
                                             nullptr);
  }

  std::vector<std::pair<std::string, hom::HOMItem*>> items_;
};

struct RoomClickCase {
  const char* what;
  const char* held;  // on the cursor before, or null
  const char* at;    // the item clicked; null: empty space
  bool secondary;
  const char* owned;  // put into the inventory before (filling it), or null
  const char* tip;    // the text shown, or null
  bool heldAfter;
  const char* mark;    // the MARK list that ran, or null
  const char* flying;  // what flies into the inventory, or null
};

TEST_F(RoomClickTest, RoomClicksRouteByHeldItemAndTarget) {
  const RoomClickCase cases[] = {
      {"right click returns the held item only", "gem", "key", true, nullptr, nullptr, false,
       nullptr, nullptr},
      {"right click without held item", nullptr, "key", true, nullptr, nullptr, false, nullptr,
       nullptr},
      {"empty click returns and complains", "gem", nullptr, false, nullptr,
       "DEFAULT_COMBINE_FAILED", false, nullptr, nullptr},
      {"an inventory item is picked up", nullptr, "key", false, nullptr, nullptr, false, nullptr,
       "key"},
      {"its OnPickup list decides instead", nullptr, "lever", false, nullptr, nullptr, false,
       "lever", nullptr},
      {"no room in the inventory", nullptr, "key", false, "key", nullptr, false, nullptr, nullptr},
      {"any other item gets its own click", nullptr, "chest", false, nullptr, nullptr, false,
       "chest", nullptr},
      {"the held key opens the chest and is used up", "key", "chest", false, nullptr, nullptr,
       false, "opened", "coins"},
      {"no combination: the held item's text, and it goes back", "gem", "chest", false, nullptr,
       "GEM_FAILED", false, nullptr, nullptr},
      {"click-through without combination clicks the item, without a text", "gem", "gate", false,
       nullptr, nullptr, true, "gate", nullptr},
  };
  for (const RoomClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    HOMTransitionManager::Clear();
    inventory_->Clear(false);
    mouse_.Release(false, 0);
    room_.tips.clear();
    transit_test::Marks().clear();
    if (c.owned) {
      ASSERT_TRUE(inventory_->Add(c.owned, true, 1));
    }
    if (c.held) Hold(c.held);
    room_.OnClick(At(c.at ? c.at : ""), c.secondary);
    room_.Update(0.01f);  // runs what the click queued
    EXPECT_EQ(room_.tips, c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
    EXPECT_EQ(mouse_.Held != nullptr, c.heldAfter);
    EXPECT_EQ(transit_test::Marks(),
              c.mark ? std::vector<std::string>{c.mark} : std::vector<std::string>{});
    EXPECT_EQ(HOMTransitionManager::IsBusy(), c.flying != nullptr);
    if (c.flying) {
      EXPECT_TRUE(Flying(c.flying));
    }
  }
}

// With the base interceptor current, clicks and hovers go on as without one; an interceptor
// that takes item records and hovers keeps both from the item.
TEST_F(RoomClickTest, TheBaseInterceptorLetsClicksAndHoversThrough) {
  auto hovers = [this] {
    int n = 0;
    for (const auto& [name, kind, event] : sounds_.asked) {
      n += name == "chest" && kind == hom::kSoundKindItem && event == hom::kEventOnHover;
    }
    return n;
  };
  hom::RoomInfo info;  // a room without its record is never hovered
  info.Name = "hall";
  room_.Info = &info;
  {
    hom::HOMIntercept base;
    room_.OnClick(At("chest"), false);
    room_.Update(0.01f);
    EXPECT_EQ(transit_test::Marks(), std::vector<std::string>{"chest"});
    Mouse(At("chest"));
    room_.Update(0.01f);
    EXPECT_EQ(hovers(), 1);
  }
  struct Taking : hom::HOMIntercept {
    bool OnClickRecord(const hom::ItemRecordView* record, uint32_t) override {
      taken.push_back(record->GetName());
      return true;
    }
    bool OnHoverItem(hom::HOMItem* item) override {
      hovered.push_back(item->GetName());
      return true;
    }
    std::vector<std::string> taken;
    std::vector<std::string> hovered;
  } taking;
  transit_test::Marks().clear();
  sounds_.asked.clear();
  room_.OnClick(At("chest"), false);
  room_.Update(0.01f);
  EXPECT_TRUE(transit_test::Marks().empty());
  EXPECT_EQ(taking.taken, std::vector<std::string>{"chest"});
  EXPECT_EQ(hovers(), 0);
  room_.Info = nullptr;
  ASSERT_FALSE(taking.hovered.empty());
  EXPECT_EQ(taking.hovered.back(), "chest");
}

TEST_F(RoomClickTest, NothingHappensUnderAnotherRoomOrABusyCursor) {
  hom::HOMRoom over;
  over.SetSubRoom(&room_);  // a minigame's room lies over this one
  room_.OnClick(At("key"), false);
  EXPECT_FALSE(HOMTransitionManager::IsBusy());
  over.SetSubRoom(nullptr);
  hom::HOMCursorManager::Instance().PushBusy(6);
  room_.OnClick(At("key"), false);
  EXPECT_FALSE(HOMTransitionManager::IsBusy());
  hom::HOMCursorManager::Instance().PopBusy(6);
  room_.OnClick(At("key"), false);
  EXPECT_TRUE(HOMTransitionManager::IsBusy());
}

struct BarClickCase {
  const char* what;
  const char* held;   // on the cursor before, or null
  const char* entry;  // in slot 1, instantly
  int count;          // pieces of it
  bool flyingPiece;   // one more piece of it still flying in
  bool secondary;
  bool combine;           // the options allow combining two inventory items
  const char* tip;        // the text shown, or null
  const char* heldAfter;  // on the cursor after, or null
};

TEST_F(RoomClickTest, BarClicksTakeReturnOrRefuse) {
  const BarClickCase cases[] = {
      {"an entry is taken onto the cursor", nullptr, "gem", 1, false, false, false, "TIP_GEM",
       "gem"},
      {"a right click takes nothing", nullptr, "gem", 1, false, true, false, nullptr, nullptr},
      {"an incomplete set is refused", nullptr, "coins", 2, false, false, false,
       "NEED_COMPLETE_SET", nullptr},
      {"a multi item counts from one piece", nullptr, "buttons", 1, false, false, false, "",
       "buttons"},
      {"an entry still flying counts as empty", nullptr, "buttons", 1, true, false, false, nullptr,
       nullptr},
      {"with an item held the entry is not looked at", "key", "coins", 2, false, false, false,
       nullptr, nullptr},
      {"combining allowed: an incomplete set sends the held item back", "key", "coins", 2, false,
       false, true, "NEED_COMPLETE_SET", nullptr},
      {"combining allowed: no combination, and back", "key", "lid", 1, false, false, true,
       "DEFAULT_COMBINE_FAILED", nullptr},
  };
  for (const BarClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    HOMTransitionManager::Clear();
    inventory_->Clear(false);
    mouse_.Release(false, 0);
    mouse_.ClearReturning();
    room_.tips.clear();
    options_.combineInventory = c.combine;
    ASSERT_TRUE(inventory_->Add(c.entry, true, c.count));
    if (c.flyingPiece) {
      ASSERT_NE(HOMTransitionManager::StartWithTarget(
                    "go_inv", hom::ItemData::Instance().Find(c.entry), &room_, 0, 1),
                nullptr);
    }
    if (c.held) Hold(c.held);
    room_.OnRelease(SlotCentre(1), c.secondary);
    EXPECT_EQ(room_.tips, c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
    EXPECT_EQ(mouse_.Held ? mouse_.Held->Name : std::string(),
              c.heldAfter ? std::string(c.heldAfter) : std::string());
  }
}

TEST_F(RoomClickTest, CombinationsAreFoundEitherWayRoundAndHonourTheirKeywords) {
  hom::CombinationData& table = hom::CombinationData::Instance();
  const hom::CombinationInfo* forward = table.FindCombination("key", "chest");
  ASSERT_NE(forward, nullptr);
  EXPECT_EQ(table.FindCombination("chest", "key"), forward);
  EXPECT_EQ(table.FindCombination("key", "gate"), nullptr);

  hom::HOMItem* gate = items_[3].second;
  hom::HOMItem* chest = items_[2].second;
  struct Case {
    const char* keywords;  // null: no profile store
    bool gateTakesButtons;
  };
  for (const Case& c : {Case{nullptr, true}, Case{"", false}, Case{"GATE_SEEN", true}}) {
    SCOPED_TRACE(c.keywords ? c.keywords : "no store");
    if (c.keywords) {
      Keywords(c.keywords);
    } else {
      GameRMS::SetInstance(nullptr);
    }
    EXPECT_EQ(room_.CanCombine(gate, "buttons", 0), c.gateTakesButtons);
    EXPECT_TRUE(room_.CanCombine(chest, "key", 0));
  }
  EXPECT_FALSE(room_.CanCombine(chest, "gate", 0));
  EXPECT_FALSE(room_.CanCombine(chest, "", 0));
  EXPECT_FALSE(room_.CanCombine(nullptr, "key", 0));
}

TEST_F(RoomClickTest, CombiningGivesTheResultAndTheFailureTexts) {
  // Two inventory records: the key in the inventory, the chest's record without its item.
  const hom::ItemInfo* key = hom::ItemData::Instance().Find("key");
  const hom::ItemInfo* chest = hom::ItemData::Instance().Find("chest");
  const hom::ItemInfo* gem = hom::ItemData::Instance().Find("gem");
  hom::CombineRequest request;
  request.room = &room_;
  request.firstRecord = key;
  request.second = items_[2].second;
  request.secondRecord = chest;
  // Not in the inventory: no use, and no text.
  EXPECT_FALSE(hom::CombineItems(request));
  EXPECT_TRUE(room_.tips.empty());
  ASSERT_TRUE(inventory_->Add("key", true, 1));
  EXPECT_TRUE(hom::CombineItems(request));
  EXPECT_FALSE(inventory_->HasItem("key", true, false));
  EXPECT_TRUE(Flying("coins"));
  EXPECT_EQ(transit_test::Marks(), std::vector<std::string>{"opened"});
  // Quiet drops show nothing; otherwise a failing pair shows its text.
  room_.tips.clear();
  ASSERT_TRUE(inventory_->Add("gem", true, 1));
  request.firstRecord = gem;
  request.mode = hom::CombineRequest::kQuiet;
  EXPECT_FALSE(hom::CombineItems(request));
  EXPECT_TRUE(room_.tips.empty());
  request.mode = 0;
  EXPECT_FALSE(hom::CombineItems(request));
  EXPECT_EQ(room_.tips, std::vector<std::string>{"GEM_FAILED"});
  // Without a record there is nothing to combine.
  room_.tips.clear();
  request.firstRecord = nullptr;
  EXPECT_FALSE(hom::CombineItems(request));
  EXPECT_TRUE(room_.tips.empty());
}

// An entry pressed in the bar and let go over the room was dragged there: it is used on the
// item under the pointer as a click with it held would be, and whatever was not used up goes
// back to its slot. A slow drag puts the entry on the cursor once the pointer has left the
// press; a quick one (press and release between two frames) takes it at the release.
struct BarDragCase {
  const char* what;
  const char* entry;  // in slot 1, pressed
  bool slow;          // frames pass while the pointer moves
  const char* to;     // the item let go over; null: empty room space; "bar": slot 2
  const char* mark;   // the MARK list that ran, or null
  const char* tip;    // the text shown, or null
  bool kept;          // still in the inventory afterwards
};

TEST_F(RoomClickTest, BarEntryDraggedOntoTheRoomIsUsedThereOrGoesBack) {
  // The bar takes input where its slots are, as the game's bar does.
  for (size_t i = 0; i < panel_->Size(); ++i) {
    panel_->At(i)->sprites[0].Load("icons/star.png");
    panel_->At(i)->BlockAll = true;
  }
  ui::UIManager::Instance().AddPanel(panel_.get());
  const BarDragCase cases[] = {
      {"quick drag of the key onto the chest opens it", "key", false, "chest", "opened", nullptr,
       false},
      {"slow drag of the key onto the chest opens it", "key", true, "chest", "opened", nullptr,
       false},
      {"onto empty space: back, with the room's text", "key", true, nullptr, nullptr,
       "DEFAULT_COMBINE_FAILED", true},
      {"onto an item it does not go with: its text, and back", "gem", false, "chest", nullptr,
       "GEM_FAILED", true},
      {"onto the bar again: back, nothing used", "key", true, "bar", nullptr, nullptr, true},
  };
  input::MouseDevice& device = input::MouseDevice::Instance();
  input::ButtonRecord left;
  for (const BarDragCase& c : cases) {
    SCOPED_TRACE(c.what);
    HOMTransitionManager::Clear();
    inventory_->Clear(false);
    mouse_.Release(false, 0);
    mouse_.ClearReturning();
    room_.tips.clear();
    transit_test::Marks().clear();
    ASSERT_TRUE(inventory_->Add(c.entry, true, 1));
    const Vec2 to = c.to && std::string(c.to) == "bar" ? SlotCentre(2) : At(c.to ? c.to : "");
    Mouse(SlotCentre(1));
    device.buttons[0].down = true;
    room_.OnButtonPressOverUI(left, SlotCentre(1));
    if (c.slow) {
      room_.Update(0.01f);
      EXPECT_EQ(mouse_.Held, nullptr) << "not before the pointer moves";
      for (int step = 1; step <= 5; ++step) {
        Mouse(SlotCentre(1) + (to - SlotCentre(1)) * (0.2f * static_cast<float>(step)));
        room_.Update(0.01f);
        ASSERT_NE(mouse_.Held, nullptr) << "the entry follows the pointer";
        EXPECT_EQ(mouse_.Held->Name, c.entry);
      }
    } else {
      Mouse(to);
    }
    device.buttons[0].down = false;
    room_.OnButtonReleaseOverUI(left, to);
    room_.Update(0.01f);  // runs what the drop queued
    EXPECT_EQ(mouse_.Held, nullptr);
    EXPECT_EQ(transit_test::Marks(),
              c.mark ? std::vector<std::string>{c.mark} : std::vector<std::string>{});
    EXPECT_EQ(room_.tips, c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
    EXPECT_EQ(inventory_->HasItem(c.entry, true, false), c.kept);
  }
  ui::UIManager::Instance().RemovePanel(panel_.get(), false);
}

// A drag whose release goes to someone else (a popup opened over it takes the pointer, or
// the button comes up where the room hears nothing of it) ends there: the entry riding on
// the pointer goes back to its slot, nothing stays held, and the next press starts a drag.
TEST_F(RoomClickTest, BarDragCutShortSendsTheEntryBack) {
  input::MouseDevice& device = input::MouseDevice::Instance();
  input::ButtonRecord left;
  const char* ways[] = {"a popup takes the pointer", "the release went elsewhere"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    inventory_->Clear(false);
    mouse_.Release(false, 0);
    mouse_.ClearReturning();
    transit_test::Marks().clear();
    ASSERT_TRUE(inventory_->Add("key", true, 1));
    Mouse(SlotCentre(1));
    device.buttons[0].down = true;
    room_.OnButtonPressOverUI(left, SlotCentre(1));
    Mouse(At("chest"));
    room_.Update(0.01f);
    ASSERT_NE(mouse_.Held, nullptr) << "the entry rides on the pointer";
    ASSERT_TRUE(room_.IsBarDragging());
    if (way == ways[0]) {
      room_.CancelBarDrag();
    } else {
      device.buttons[0].down = false;
      room_.Update(0.01f);
    }
    device.buttons[0].down = false;
    EXPECT_FALSE(room_.IsBarDragging());
    EXPECT_EQ(mouse_.Held, nullptr);
    EXPECT_TRUE(inventory_->HasItem("key", true, false));
    // A later release over the room is a plain click: nothing is dropped there.
    room_.OnButtonReleaseOverUI(left, At("chest"));
    room_.Update(0.01f);
    EXPECT_TRUE(transit_test::Marks().empty());
    EXPECT_TRUE(inventory_->HasItem("key", true, false));
    mouse_.ClearReturning();
    const hom::HOMInventoryEntry* entry = inventory_->Find("key");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->held) << "back in its slot";
    Mouse(SlotCentre(1));
    device.buttons[0].down = true;
    room_.OnButtonPressOverUI(left, SlotCentre(1));
    EXPECT_TRUE(room_.IsBarDragging()) << "the next press drags again";
    device.buttons[0].down = false;
    room_.CancelBarDrag();
  }
}

// A press that is no drag start (another button, or something already held) leaves the
// release to the bar's click; a click on the entry still takes it.
TEST_F(RoomClickTest, OnlyALeftPressOnAnEntryStartsADrag) {
  input::ButtonRecord left;
  input::ButtonRecord right;
  right.button = 1;
  ASSERT_TRUE(inventory_->Add("gem", true, 1));
  room_.OnButtonPressOverUI(right, SlotCentre(1));
  EXPECT_EQ(room_.BarDragRecord, nullptr);
  room_.OnButtonPressOverUI(left, SlotCentre(2));
  EXPECT_EQ(room_.BarDragRecord, nullptr) << "an empty slot";
  room_.OnButtonPressOverUI(left, SlotCentre(1));
  EXPECT_NE(room_.BarDragRecord, nullptr);
  // Let go where it was pressed: the bar's own click takes it onto the cursor.
  room_.OnButtonReleaseOverUI(left, SlotCentre(1));
  EXPECT_EQ(room_.BarDragRecord, nullptr);
  ASSERT_NE(mouse_.Held, nullptr);
  EXPECT_EQ(mouse_.Held->Name, "gem");
  EXPECT_EQ(room_.tips, std::vector<std::string>{"TIP_GEM"});
  room_.OnButtonPressOverUI(left, SlotCentre(1));
  EXPECT_EQ(room_.BarDragRecord, nullptr) << "something is held already";
}

TEST_F(RoomClickTest, ReleaseWaitsForTheEditorsAndTheDragLock) {
  input::ButtonRecord right;
  right.button = 1;
  Hold("gem");
  room_.DragLock = true;
  room_.OnButtonRelease(right, At("key"));
  room_.OnButtonReleaseOverUI(right, SlotCentre(2));
  EXPECT_NE(mouse_.Held, nullptr);
  room_.DragLock = false;
  room_.OnButtonRelease(right, At("key"));
  EXPECT_EQ(mouse_.Held, nullptr);
  EXPECT_FALSE(HOMTransitionManager::IsBusy());
}

}  // namespace
