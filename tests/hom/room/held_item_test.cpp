// The held item: taking an entry onto the cursor, letting it go, icons flying back to their
// slots, icon alignment and the use of connection items.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "cutscene/video.h"
#include "doubles/fake_content.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/item_fixture.h"
#include "support/temp_dir.h"
#include "ui/mouse_device.h"
#include "ui/ui_widget.h"

namespace {

// Large icons are picture files the fake device knows.
class IconFileOptions : public hom::HOMSysOpt {
 public:
  std::string GetLargeIconName(const std::string& name) override {
    return "icons/" + name + ".png";
  }
};

std::map<std::string, hom::ItemInfo*>& HeldTestRecords() {
  static std::map<std::string, hom::ItemInfo*> records;
  return records;
}

const hom::ItemRecordView* HeldTestLookup(const std::string& name) {
  auto it = HeldTestRecords().find(name);
  return it == HeldTestRecords().end() ? nullptr : it->second;
}

class CountingMouseItem : public hom::HOMMouseItem {
 public:
  void OnReturnStarted(hom::HOMReturnIcon*, uint32_t data) override {
    ++started;
    lastData = data;
  }
  int started = 0;
  uint32_t lastData = 0;
};

class HeldItemTest : public ::testing::Test {
 protected:
  HeldItemTest() {
    SetScreenMetrics(1000, 1000);
    graphics_.AddImage("icons/key.png", 100, 100);
    graphics_.AddImage("icons/coin.png", 100, 100);
    HeldTestRecords().clear();
    key_.Name = "key";
    coin_.Name = "coin";
    coin_.IsMultiItem = true;
    coin_.MaxQuantity = 5;
    HeldTestRecords()["key"] = &key_;
    HeldTestRecords()["coin"] = &coin_;
    content_.findItem = &HeldTestLookup;
    content_.traits = &hom::InventoryTraitsOfItemInfo;
    inventory_ = hom::HOMInventory::Current();
    MakePanel();
    inventory_->SetupPanel(panel_.get(), 2);
    inventory_->Add("key", true, 1);
    inventory_->Add("coin", true, 2);
    Mouse(Vec2(0.5f, 0.2f));
  }
  ~HeldItemTest() override {
    inventory_->SetupPanel(nullptr, 0);
    HeldTestRecords().clear();
  }

  static void Mouse(const Vec2& p) { input::MouseDevice::Instance().position = p; }

  // Two slots: slot 1 at (0.1, 0.9), slot 2 at (0.3, 0.9), each 0.1 square.
  void MakePanel() {
    panel_ = std::make_unique<ui::UIWidget>(nullptr, "bar");
    for (int i = 1; i <= 2; ++i) {
      const std::string base = "inv_slot" + std::to_string(i);
      auto* slot = new ui::UIWidget(panel_.get(), base);
      panel_->AddChild(slot);
      for (const char* part : {"", "_quantity", "_icon"}) {
        ui::UIWidget* w = *part ? new ui::UIWidget(slot, base + part) : slot;
        w->position = Vec2(0.2f * i - 0.1f, 0.9f);
        w->size = Vec2(0.1f, 0.1f);
        if (w != slot) slot->AddChild(w);
      }
    }
  }

  static Vec2 SlotCentre(int number) { return Vec2(0.2f * number - 0.05f, 0.95f); }

  graphics_test::FakeGraphics graphics_;
  IconFileOptions options_;
  test_doubles::FakeContent content_;
  hom::ItemInfo key_;
  hom::ItemInfo coin_;
  hom::HOMInventory* inventory_ = nullptr;
  std::unique_ptr<ui::UIWidget> panel_;
  CountingMouseItem mouse_;
};

TEST_F(HeldItemTest, PickingUpHidesTheSlotAndAnotherPickUpSendsTheFirstBack) {
  EXPECT_EQ(hom::HOMMouseItem::Instance(), &mouse_);
  hom::HOMInventoryEntry* entry = nullptr;
  ASSERT_EQ(mouse_.GetPickableEntry(SlotCentre(1), &entry), &key_);
  EXPECT_EQ(entry, inventory_->Find("key"));
  mouse_.PickUp(&key_);
  EXPECT_EQ(mouse_.Held, &key_);
  EXPECT_TRUE(inventory_->Find("key")->held);
  EXPECT_TRUE(mouse_.HasIcon());
  EXPECT_FLOAT_EQ(mouse_.IconSize.x, 0.1f);
  // Held pieces cannot be taken again.
  EXPECT_EQ(mouse_.GetPickableEntry(SlotCentre(1), nullptr), nullptr);

  mouse_.PickUp(&key_);
  EXPECT_TRUE(mouse_.Returning.empty());
  mouse_.PickUp(&coin_);
  EXPECT_EQ(mouse_.Held, &coin_);
  ASSERT_EQ(mouse_.Returning.size(), 1u);
  EXPECT_EQ(mouse_.started, 1);
  EXPECT_EQ(mouse_.lastData, 1u);
  const hom::HOMReturnIcon& icon = *mouse_.Returning[0];
  EXPECT_EQ(icon.record, &key_);
  EXPECT_FLOAT_EQ(icon.start.x, 0.45f);  // centred on the cursor
  EXPECT_FLOAT_EQ(icon.end.x, 0.1f);     // centred on the slot's centre
  EXPECT_FLOAT_EQ(icon.end.y, 0.9f);
  EXPECT_FLOAT_EQ(icon.timer.duration, 0.5f);

  // The entry cannot be taken while its icon flies; it is given back once it arrived.
  EXPECT_EQ(mouse_.GetPickableEntry(SlotCentre(1), nullptr), nullptr);
  mouse_.Update(0.5f);
  EXPECT_EQ(mouse_.Returning.size(), 1u);
  EXPECT_TRUE(inventory_->Find("key")->held);
  mouse_.Update(0.01f);
  EXPECT_TRUE(mouse_.Returning.empty());
  EXPECT_FALSE(inventory_->Find("key")->held);
  EXPECT_EQ(mouse_.GetPickableEntry(SlotCentre(1), nullptr), &key_);
  // A multi-item with two pieces shows one while held, and is still offered.
  EXPECT_EQ(inventory_->GetSlot(1)->quantityWidget->GetText(), "1");
}

TEST_F(HeldItemTest, AReturningPictureIsDrawnOnItsWayScaledTurnedAndFaded) {
  mouse_.PickUp(&key_);
  mouse_.PickUp(&coin_);
  ASSERT_EQ(mouse_.Returning.size(), 1u);
  hom::HOMReturnIcon& icon = *mouse_.Returning[0];
  ASSERT_NE(dynamic_cast<hom::HOMReturnPicture*>(&icon), nullptr);
  icon.turns = 1;
  icon.endScale = 0.5f;
  icon.endAlpha = 0.0f;
  mouse_.Update(0.25f);  // half the way from (0.45, 0.15) to (0.1, 0.9)
  graphics_.draws.clear();
  mouse_.RenderReturningAll(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics_.draws.size(), 1u);
  const auto& quad = graphics_.draws[0].vertices;
  ASSERT_EQ(quad.size(), 6u);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const ScreenVertex& v : quad) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
    EXPECT_EQ(v.color, 0x7FFFFFFFu);  // half faded
  }
  // Centred half a picture (0.05) past the point on the way; three quarters of 100 pixels.
  EXPECT_NEAR((minX + maxX) * 0.5f, 325.0f, 1.0f);
  EXPECT_NEAR((minY + maxY) * 0.5f, 575.0f, 1.0f);
  EXPECT_NEAR(maxX - minX, 75.0f, 1.0f);
  EXPECT_NEAR(maxY - minY, 75.0f, 1.0f);
  // Half a turn: the picture's top-left corner is drawn at the bottom right.
  for (const ScreenVertex& v : quad) {
    if (v.u > 0.5f || v.v > 0.5f) continue;
    EXPECT_NEAR(v.x, maxX, 1.0f);
    EXPECT_NEAR(v.y, maxY, 1.0f);
  }

  // The base kind has no picture of its own.
  graphics_.draws.clear();
  hom::HOMReturnIcon bare;
  mouse_.RenderReturning(&bare, Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(graphics_.draws.empty());
}

TEST_F(HeldItemTest, StickyKeepsTheItemWhileTheInventoryHasIt) {
  mouse_.PickUp(&key_);
  mouse_.Sticky = true;
  mouse_.Release(true, 0);
  EXPECT_EQ(mouse_.Held, &key_);
  EXPECT_TRUE(mouse_.Returning.empty());
  inventory_->Remove("key", false);
  mouse_.Release(false, 0);
  EXPECT_EQ(mouse_.Held, nullptr);
  EXPECT_FALSE(mouse_.Sticky);
  // Nothing held: Sticky falls at the next update.
  mouse_.Sticky = true;
  mouse_.Update(0.0f);
  EXPECT_FALSE(mouse_.Sticky);
  // A new pick-up clears it too, and ClearReturning lands every icon.
  mouse_.PickUp(&coin_);
  mouse_.Sticky = true;
  mouse_.PickUp(&key_);
  EXPECT_EQ(mouse_.Held, &key_);
  mouse_.ClearReturning();
  EXPECT_TRUE(mouse_.Returning.empty());
  EXPECT_FALSE(inventory_->Find("coin")->held);
}

TEST_F(HeldItemTest, ReturnsThatCannotFlyArriveAtTheNextUpdate) {
  const struct {
    const char* what;
    Vec2 mouse;
    bool shownInSlot;
  } cases[] = {
      {"over its own slot", SlotCentre(2) + Vec2(0.04f, 0.0f), true},
      {"no slot shows it", Vec2(0.5f, 0.2f), false},
  };
  for (const auto& c : cases) {
    mouse_.started = 0;
    mouse_.PickUp(&coin_);
    if (!c.shownInSlot) inventory_->SetupPanel(nullptr, 0);
    Mouse(c.mouse);
    mouse_.Release(true, 7);
    EXPECT_EQ(mouse_.Held, nullptr) << c.what;
    ASSERT_EQ(mouse_.Returning.size(), 1u) << c.what;
    EXPECT_EQ(mouse_.started, 0) << c.what;
    EXPECT_LT(mouse_.Returning[0]->timer.remaining, 0.0f) << c.what;
    mouse_.Update(0.0f);
    EXPECT_TRUE(mouse_.Returning.empty()) << c.what;
    EXPECT_FALSE(inventory_->Find("coin")->held) << c.what;
  }
}

// A held video icon flies back as itself and goes back to the video cache once it has landed.
TEST_F(HeldItemTest, VideoIconFliesBackAndReturnsToTheCache) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.File("icons"));
  dir.Write("icons/film.png",
            "VideoObjects = { { Type = 'sprite', Name = 'a', ID = 0, Vis = 'none',"
            " Size = { 0.1, 0.1 }, Timeline = { { Frame = 0 }, { Frame = 2 } } } }");
  testing_support::ScopedWorkingFolder cwd(dir.path());
  hom::ItemInfo film;
  film.Name = "film";
  film.IconType = hom::HOMMouseItem::kIconVideo;
  HeldTestRecords()["film"] = &film;
  inventory_->SetupPanel(nullptr, 0);  // nowhere to fly: it lands at the next update
  ASSERT_TRUE(inventory_->Add("film", true, 1));
  mouse_.PickUp(&film);
  cutscene::Video* video = mouse_.IconVideo;
  ASSERT_NE(video, nullptr);
  mouse_.Release(true, 0);
  ASSERT_EQ(mouse_.Returning.size(), 1u);
  EXPECT_EQ(mouse_.IconVideo, nullptr) << "the flying icon has it now";
  const cutscene::VideoCache& cache = cutscene::VideoCache::Instance();
  auto listed = [](const std::vector<cutscene::Video*>& list, cutscene::Video* v) {
    return std::find(list.begin(), list.end(), v) != list.end();
  };
  EXPECT_TRUE(listed(cache.Active(), video));
  mouse_.Update(0.0f);
  EXPECT_TRUE(mouse_.Returning.empty());
  EXPECT_FALSE(listed(cache.Active(), video));
  EXPECT_TRUE(listed(cache.Released(), video));
  HeldTestRecords().erase("film");
}

TEST_F(HeldItemTest, ItemsWithoutIconOrInventoryPieces) {
  // An icon that cannot be loaded: held without icon, nothing flies back.
  hom::ItemInfo lamp;
  lamp.Name = "lamp";
  HeldTestRecords()["lamp"] = &lamp;
  inventory_->Add("lamp", true, 1);
  mouse_.PickUp(&lamp);
  EXPECT_FALSE(mouse_.HasIcon());
  mouse_.Release(true, 0);
  EXPECT_TRUE(mouse_.Returning.empty());
  // Let go without a flight back, it is not left marked as held: the bar shows it again.
  EXPECT_FALSE(inventory_->Find("lamp")->held);
  mouse_.PickUp(&key_);
  mouse_.Release(false, 0);
  EXPECT_TRUE(mouse_.Returning.empty());
  EXPECT_FALSE(inventory_->Find("key")->held);
  // Pieces still flying to the bar cannot be taken.
  inventory_->ScrollTo("key");
  ASSERT_EQ(mouse_.GetPickableEntry(SlotCentre(1), nullptr), &key_);
  inventory_->SetInFlight("key", false, false);
  EXPECT_EQ(mouse_.GetPickableEntry(SlotCentre(1), nullptr), nullptr);
  inventory_->SetInFlight("key", true, false);
  // An emptied entry leaves the bar.
  inventory_->Find("key")->quantity = 0;
  inventory_->Refresh(false, true);
  EXPECT_EQ(mouse_.GetPickableEntry(SlotCentre(1), nullptr), &coin_);
}

TEST_F(HeldItemTest, IconAlignment) {
  const Vec2 point(0.5f, 0.5f);
  const Vec2 size(0.2f, 0.1f);
  const struct {
    int32_t mode;
    float factor;
    Vec2 expected;
  } cases[] = {
      {0, 1.0f, Vec2(0.4f, 0.45f)},  // centred
      {1, 1.0f, Vec2(0.5f, 0.5f)},   // top-left corner at the cursor
      {2, 0.5f, Vec2(0.4f, 0.45f)},  // point - k size
      {2, 1.0f, Vec2(0.3f, 0.4f)},   {3, 0.25f, Vec2(0.35f, 0.475f)},  // x from the other side
      {7, 0.25f, Vec2(0.4f, 0.45f)},
  };
  for (const auto& c : cases) {
    mouse_.AlignFactor = c.factor;
    Vec2 out;
    mouse_.AlignIcon(out, point, size, c.mode);
    EXPECT_NEAR(out.x, c.expected.x, 1e-6f) << c.mode << " " << c.factor;
    EXPECT_NEAR(out.y, c.expected.y, 1e-6f) << c.mode << " " << c.factor;
  }
}

class HeldItemRoomTest : public item_test::ItemTest {
 protected:
  HeldItemRoomTest() {
    Items(
        "{ Name = 'door', Connections = 'lock_a,lock_b', IsVisible = true, IsActive = true },"
        "{ Name = 'lock_a', IsVisible = true, IsActive = true },"
        "{ Name = 'lock_b', IsVisible = true, IsActive = true },"
        "{ Name = 'vase', IsVisible = true, IsActive = true }");
    room_.SetSize(1000, 1000);
  }

  item_test::TestItem* Add(const std::string& name, int x, int y, int w, int h) {
    auto item = Make(name, &room_, x, y, w, h);
    item_test::TestItem* raw = item.get();
    room_.Items.AddToItemList(item.release());
    return raw;
  }

  hom::HOMRoom room_;
  hom::HOMMouseItem mouse_;
};

TEST_F(HeldItemRoomTest, UseGoesToTheConnectionUnderTheCursorOrTheNearest) {
  hom::HOMItem* door = Add("door", 0, 0, 1000, 1000);
  hom::HOMItem* lockA = Add("lock_a", 100, 100, 100, 100);
  hom::HOMItem* lockB = Add("lock_b", 700, 700, 100, 100);
  hom::HOMItem* vase = Add("vase", 450, 450, 100, 100);
  // The door is under everything later in the list; the vase is on top of it.
  EXPECT_EQ(mouse_.ItemUnderCursor(Vec2(0.5f, 0.5f), &room_, false), vase);
  EXPECT_EQ(mouse_.ItemUnderCursor(Vec2(0.5f, 0.5f), &room_, true), vase);
  EXPECT_EQ(hom::FindItemAt(room_.Items, Vec2(0.5f, 0.5f), 0, 1), door);
  // Over lock_b's area the door hands the use to it; elsewhere to the nearest.
  room_.Items.Remove(vase, true);
  EXPECT_EQ(mouse_.RedirectToConnection(Vec2(0.75f, 0.75f), door), lockB);
  EXPECT_EQ(mouse_.ItemUnderCursor(Vec2(0.3f, 0.3f), &room_, true), lockA);
  EXPECT_EQ(mouse_.ItemUnderCursor(Vec2(0.6f, 0.6f), &room_, true), lockB);
  EXPECT_EQ(mouse_.ItemUnderCursor(Vec2(0.3f, 0.3f), &room_, false), door);
  // Inactive or hidden connections do not count.
  lockA->SetActiveFlag(false);
  EXPECT_EQ(mouse_.RedirectToConnection(Vec2(0.15f, 0.15f), door), lockB);
  lockB->SetVisibleFlag(false);
  EXPECT_EQ(mouse_.RedirectToConnection(Vec2(0.15f, 0.15f), door), door);
  // An inactive item of class 0 counts as scenery for the search.
  door->SetActiveFlag(false);
  EXPECT_EQ(mouse_.ItemUnderCursor(Vec2(0.5f, 0.5f), &room_, true), nullptr);
  EXPECT_EQ(mouse_.RedirectToConnection(Vec2(0.5f, 0.5f), nullptr), nullptr);
}

}  // namespace
