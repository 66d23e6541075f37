// Item transitions: the flight into the inventory with its pop, the kinds made by name, what
// an overlay stops, the end point kept on screen, the glide to a waypoint, cancelling and
// the item going away while it moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doubles/fake_scene_view.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_blocking_effects.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_effect_kinds.h"
#include "hom/room/hom_item_transition.h"
#include "support/temp_dir.h"
#include "transit_fixture.h"
#include "vfx/shatter.h"

namespace {

using hom::HOMItemTransition;
using hom::HOMItemTransitionGenSprite;
using hom::HOMTransitionManager;

#define EXPECT_VEC2(actual, ex, ey)            \
  do {                                         \
    const Vec2 v_ = (actual);                  \
    EXPECT_NEAR(v_.x, (ex), 1e-4f) << #actual; \
    EXPECT_NEAR(v_.y, (ey), 1e-4f) << #actual; \
  } while (0)

class ItemTransitionTest : public transit_test::TransitTest {
 protected:
  ItemTransitionTest() {
    Items(
        "{ Name = 'key', IsVisible = true, IsActive = true, IsInventory = true },"
        "{ Name = 'gem', IsVisible = true, IsActive = true, IsInventory = true,"
        "  AddInventory = 'coins' },"
        "{ Name = 'coins', IsInventory = true, MaxQuantity = 5 },"
        "{ Name = 'cup', IsVisible = true, IsActive = true, Group = 'kitchen' },"
        "{ Name = 'vase', IsVisible = true, IsActive = true }");
  }

  static HOMItemTransitionGenSprite* AsSprite(HOMItemTransition* t) {
    return dynamic_cast<HOMItemTransitionGenSprite*>(t);
  }

  static void Arrived(HOMItemTransition*, uintptr_t data) { ++*reinterpret_cast<int*>(data); }
};

class BlankOverlay : public hom::HOMOverlay {
 public:
  BlankOverlay() : hom::HOMOverlay("cover", nullptr) {}
  void Render(const Vec2&, float) override {}
};

TEST_F(ItemTransitionTest, GoInvPopsThenFliesIntoTheSlotAndLandsThere) {
  transit_test::PlainItem* key = Add("key", 100, 200, 100, 100);
  HOMItemTransition* t = HOMTransitionManager::Start("go_inv", key, &room_, 0);
  ASSERT_NE(t, nullptr);
  auto* flight = AsSprite(t);
  ASSERT_NE(flight, nullptr);
  int arrivals = 0;
  t->ArrivalCallback = &Arrived;
  t->ArrivalData = reinterpret_cast<uintptr_t>(&arrivals);

  // From the item's centre to the centre of the slot now showing one piece in flight.
  EXPECT_VEC2(t->From, 0.15f, 0.25f);
  EXPECT_VEC2(t->To, SlotCentre(1).x, SlotCentre(1).y);
  EXPECT_EQ(flight->Sprite.name, "icons/key.png");
  hom::HOMInventoryEntry* entry = inventory_->Find("key");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->quantity, 1);
  EXPECT_EQ(entry->inFlight, 1);
  // Recorded as gone at once, though it still shows until the hide action has run.
  const hom::ItemStateRecord* stored =
      hom::HOMItemStateStore::Current().Find(key->GetPersistentKey());
  ASSERT_NE(stored, nullptr);
  EXPECT_FALSE(stored->flags[1]);
  EXPECT_TRUE(HOMTransitionManager::IsInTransit(key, nullptr, nullptr));
  EXPECT_TRUE(HOMTransitionManager::IsBusy());
  EXPECT_FALSE(HOMTransitionManager::IsBlocking());  // the options object says no

  // The pop: 0.7 s at the start point; then the flight of 0.7 s.
  Run(0.35f);
  EXPECT_TRUE(flight->InPopPhase());
  Run(0.4f);
  EXPECT_FALSE(flight->InPopPhase());
  EXPECT_EQ(entry->inFlight, 1);
  Run(0.35f);
  EXPECT_FALSE(t->Done);
  graphics_.draws.clear();
  HOMTransitionManager::Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_FALSE(graphics_.draws.empty());
  Run(0.4f);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(entry->inFlight, 0);
  EXPECT_FALSE(HOMTransitionManager::Contains(t));
  EXPECT_FALSE(HOMTransitionManager::IsBusy());
}

TEST_F(ItemTransitionTest, PictureAndEndPointChoices) {
  // A bracket part names the picture, whatever the record says.
  transit_test::PlainItem* key = Add("key");
  auto* named = AsSprite(HOMTransitionManager::Start("go_inv[icons/star.png]", key, &room_, 0));
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->Args, "icons/star.png");
  EXPECT_EQ(named->Sprite.name, "icons/star.png");
  // An item giving another inventory item flies that item's icon into that item's entry.
  transit_test::PlainItem* gem = Add("gem");
  auto* other = dynamic_cast<hom::HOMItemTransitionToInventory*>(
      HOMTransitionManager::Start("go_inv", gem, &room_, 0));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->EntryName, "coins");
  EXPECT_EQ(other->Sprite.name, "icons/coins.png");
  EXPECT_EQ(inventory_->Find("coins")->inFlight, 1);
  EXPECT_VEC2(other->To, SlotCentre(2).x, SlotCentre(2).y);
  // No slot shows the entry (no bar): the bottom of the screen.
  hom::HOMTransitionManager::Clear();
  inventory_->SetupPanel(nullptr, 0);
  inventory_->Clear(false);
  auto* loose = AsSprite(HOMTransitionManager::Start("go_inv", Add("key"), &room_, 0));
  ASSERT_NE(loose, nullptr);
  EXPECT_VEC2(loose->To, 0.5f, 0.96f);
}

TEST_F(ItemTransitionTest, FactoryFallsBackToDefaultAndFindsRoomItemsForRecords) {
  hom::HOMItem* cup = Add("cup");
  hom::HOMItem* key = Add("key");
  const hom::ItemInfo* cupRecord = hom::ItemData::Instance().Find("cup");
  const hom::ItemInfo* keyRecord = hom::ItemData::Instance().Find("key");
  ASSERT_NE(cupRecord, nullptr);

  // Unknown names fall back to "default"; names ignore letter case.
  EXPECT_NE(dynamic_cast<hom::HOMItemTransitionToInventory*>(
                HOMTransitionManager::Start("no_such_kind", key, &room_, 0)),
            nullptr);
  EXPECT_NE(dynamic_cast<hom::HOMItemTransitionFound*>(
                HOMTransitionManager::Start("FOUND_ITEM", cup, &room_, 0)),
            nullptr);
  EXPECT_EQ(HOMTransitionManager::Start("go_inv", nullptr, &room_, 0), nullptr);
  EXPECT_EQ(HOMTransitionManager::StartWithTarget("go_inv", nullptr, &room_, 0, 1), nullptr);
  hom::HOMTransitionManager::Clear();
  inventory_->Clear(false);

  // A record-only start of an item kind takes the shown room item of that name.
  cup->SetVisible(true);
  HOMItemTransition* found =
      HOMTransitionManager::StartWithTarget("found_item", cupRecord, &room_, 0, 1);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Item, cup);
  cup->SetVisible(false);  // the transition hid it; now nothing is shown
  EXPECT_EQ(HOMTransitionManager::StartWithTarget("found_item", cupRecord, &room_, 0, 1), nullptr);
  EXPECT_EQ(HOMTransitionManager::StartWithTarget("found_item", cupRecord, nullptr, 0, 1), nullptr);
  // "go_inv" for a record uses its record creator though the item lies in the room.
  HOMItemTransition* byRecord =
      HOMTransitionManager::StartWithTarget("go_inv", keyRecord, &room_, 0, 3);
  ASSERT_NE(byRecord, nullptr);
  EXPECT_EQ(byRecord->Item, nullptr);
  EXPECT_EQ(byRecord->ItemRecord, keyRecord);
  EXPECT_EQ(byRecord->TargetCount, 3);
  EXPECT_EQ(inventory_->Find("key")->quantity, 3);
  EXPECT_TRUE(HOMTransitionManager::IsInTransit(key, nullptr, nullptr));  // by its record
  EXPECT_TRUE(HOMTransitionManager::IsInTransit(nullptr, keyRecord, nullptr));
  EXPECT_FALSE(HOMTransitionManager::IsInTransit(nullptr, nullptr, nullptr));
}

TEST_F(ItemTransitionTest, FoundItemPopsInPlaceOrFliesToTheMinigameEntry) {
  hom::HOMItem* cup = Add("cup", 100, 100);
  hom::HOMItem* vase = Add("vase", 300, 300);
  test_doubles::FakeSceneView view;
  // No open minigame: a pop of 0.7 s at the item, which is hidden at once.
  auto* pop = AsSprite(HOMTransitionManager::Start("found_item_ui", cup, &room_, 0));
  ASSERT_NE(pop, nullptr);
  EXPECT_FALSE(cup->IsVisible());
  EXPECT_FALSE(pop->HasFlight);
  EXPECT_FLOAT_EQ(pop->PopTimer.duration, 0.7f);
  Run(0.69f);
  EXPECT_FALSE(pop->Done);
  Run(0.02f);
  Run(0.01f);
  EXPECT_FALSE(HOMTransitionManager::Contains(pop));

  // With a minigame listing the item's group: a pop and a flight of 0.5 s each.
  view.entryRoom = &room_;
  view.entries["kitchen"] = Vec2(0.9f, 0.1f);
  view.entryQueries.clear();
  auto* listed = AsSprite(HOMTransitionManager::Start("found_item_ui", cup, &room_, 0));
  ASSERT_NE(listed, nullptr);
  EXPECT_TRUE(listed->HasFlight);
  EXPECT_FLOAT_EQ(listed->Timer.duration, 0.5f);
  EXPECT_VEC2(listed->To, 0.9f, 0.1f);
  // The item's own name first, then its first group.
  EXPECT_EQ(view.entryQueries, (std::vector<std::string>{"cup", "kitchen"}));
  // An item of no listed name or group only pops.
  auto* unlisted = AsSprite(HOMTransitionManager::Start("found_item_ui", vase, &room_, 0));
  ASSERT_NE(unlisted, nullptr);
  EXPECT_FALSE(unlisted->HasFlight);
}

// The item breaks where it stood: every piece starts over the item's own rectangle.
TEST_F(ItemTransitionTest, FoundShatterBreaksTheItemWhereItStands) {
  hom::HOMItem* vase = Add("vase", 300, 300);
  vase->SetCustomData("icons/star.png");
  auto* t = dynamic_cast<hom::HOMItemTransitionShatter*>(
      HOMTransitionManager::Start("found_shatter", vase, &room_, 0));
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(vase->IsVisible());
  ASSERT_NE(t->Shatter, nullptr);
  ASSERT_GT(t->Shatter->GetPieceCount(), 0u);
  const Vec2 at = vase->GetPosition(true);
  const Vec2 end = at + vase->GetSize();
  for (uint32_t i = 0; i < t->Shatter->GetPieceCount(); ++i) {
    const Vec2 centre = t->Shatter->GetPieces()[i].centre + t->Shatter->position;
    EXPECT_GT(centre.x, at.x);
    EXPECT_LT(centre.x, end.x);
    EXPECT_GT(centre.y, at.y);
    EXPECT_LT(centre.y, end.y);
  }
}

// Flown to the minigame's entry, the found item's picture shatters there when it arrives: an
// effect of its own, one second long, over the picture's rectangle centred on the entry.
TEST_F(ItemTransitionTest, FoundUiShatterBreaksThePictureAtTheEntry) {
  hom::HOMItem* cup = Add("cup", 100, 100);
  cup->SetCustomData("icons/star.png");
  test_doubles::FakeSceneView view;
  view.entryRoom = &room_;
  view.entries["cup"] = Vec2(0.8f, 0.2f);
  auto* t = AsSprite(HOMTransitionManager::Start("found_ui_shatter", cup, &room_, 0));
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->Sprite.HasImage());
  hom::HOMEffectFactory& effects = hom::HOMEffectFactory::Instance();
  const size_t before = effects.Running().size();
  Run(0.1f, 12);
  EXPECT_FALSE(HOMTransitionManager::Contains(t));
  ASSERT_EQ(effects.Running().size(), before + 1);
  auto* shatter = dynamic_cast<hom::HOMEffectShatter*>(effects.Running().back());
  ASSERT_NE(shatter, nullptr);
  EXPECT_EQ(shatter->Record->Type, "shatter");
  EXPECT_FLOAT_EQ(shatter->Record->Duration, 1.0f);
  EXPECT_VEC2(shatter->Position + shatter->Size * 0.5f, 0.8f, 0.2f);
  EXPECT_EQ(shatter->Sprite.name, "icons/star.png");
}

// A kind that adds to the inventory itself: only records marked as inventory items are added,
// under their AddInventory name, and they land when the flight finishes.
TEST_F(ItemTransitionTest, AKindThatAddsToTheInventoryAddsOnlyInventoryItems) {
  struct Stocking : HOMItemTransitionGenSprite {
    using HOMItemTransitionGenSprite::HOMItemTransitionGenSprite;
    bool AddsToInventory() override { return true; }
    int32_t InventoryCount() override { return 2; }
  };
  testing_support::DebugCapture log;
  hom::HOMItem* cup = Add("cup", 100, 100);
  Stocking plain(cup, &room_, nullptr);
  plain.Start();
  EXPECT_EQ(inventory_->Find("cup"), nullptr);
  EXPECT_NE(log.text().find("Item cup does not have IsInventory flag!! Not adding to inventory..."),
            std::string::npos);

  Stocking gem(nullptr, &room_, hom::ItemData::Instance().Find("gem"));
  gem.Start();
  hom::HOMInventoryEntry* coins = inventory_->Find("coins");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->quantity, 2);
  EXPECT_GT(coins->inFlight, 0);
  gem.Finish();
  EXPECT_EQ(coins->inFlight, 0);
}

TEST_F(ItemTransitionTest, SetPathKeepsTheEndPointOnScreenByThePicturesOwnSize) {
  // 0.1 x 0.1 picture, item 0.3 x 0.2: drawn at the item's size, kept in by its own.
  hom::HOMItem* vase = Add("vase", 0, 0, 300, 200);
  HOMItemTransitionGenSprite flight(vase, &room_, nullptr);
  flight.SetPath("icons/star.png", Vec2(0.5f, 0.5f), Vec2(1.0f, 1.0f), 0.7f, 0.7f);
  EXPECT_VEC2(flight.To, 0.95f, 0.95f);
  EXPECT_VEC2(flight.Sprite.size, 0.3f, 0.2f);
  EXPECT_VEC2(flight.Sprite.uv2, 3.0f, 2.0f);
  flight.SetPath("icons/star.png", Vec2(0.5f, 0.5f), Vec2(0.0f, 0.02f), -1.0f, 0.4f);
  EXPECT_VEC2(flight.To, 0.05f, 0.05f);
  EXPECT_FALSE(flight.HasPop);
  EXPECT_FLOAT_EQ(flight.Timer.duration, 0.4f);
  // A picture that cannot be loaded keeps the end point and still runs its timers.
  flight.SetPath("missing.png", Vec2(0.5f, 0.5f), Vec2(1.0f, 1.0f), 0.1f, 0.1f);
  EXPECT_VEC2(flight.To, 1.0f, 1.0f);
  for (int i = 0; i < 4 && !flight.Done; ++i) flight.Update(0.06f);
  EXPECT_TRUE(flight.Done);
}

TEST_F(ItemTransitionTest, AnOverlayHoldsAndHidesAllButThoseRunningOverIt) {
  HOMItemTransition* under =
      HOMTransitionManager::Start("found_item[icons/star.png]", Add("cup"), &room_, 0);
  HOMItemTransition* over =
      HOMTransitionManager::Start("found_item[icons/star.png]", Add("vase"), &room_, 0);
  ASSERT_TRUE(under && over);
  over->RunsOverOverlays = true;
  hom::HOMPopupManager::Instance().AddOverlay(new BlankOverlay(), true, "", "", "");
  hom::HOMPopupManager::Instance().Update(0.01f);
  ASSERT_FALSE(hom::HOMPopupManager::Instance().GetOverlays().empty());
  Run(0.5f);
  EXPECT_FLOAT_EQ(AsSprite(under)->PopTimer.remaining, 0.7f);
  EXPECT_LT(AsSprite(over)->PopTimer.remaining, 0.7f);
  // Only the one over the overlay draws.
  graphics_.draws.clear();
  HOMTransitionManager::Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(graphics_.draws.size(), 1u);
  over->RunsOverOverlays = false;
  graphics_.draws.clear();
  HOMTransitionManager::Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(graphics_.draws.empty());
  Run(1.0f, 3);
  EXPECT_TRUE(HOMTransitionManager::Contains(under));
  hom::HOMPopupManager::ResetInstance();
  // A blocking scene hides them too.
  int blocker = 0;
  hom::HOMBlockingEffects::Instance().Add(&blocker);
  graphics_.draws.clear();
  HOMTransitionManager::Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(graphics_.draws.empty());
  hom::HOMBlockingEffects::Instance().Clear(true);
  HOMTransitionManager::Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_FALSE(graphics_.draws.empty());
  Run(1.0f, 3);
  EXPECT_FALSE(HOMTransitionManager::IsBusy());
}

TEST_F(ItemTransitionTest, WaypointGlideMovesTurnsAndLayersTheItem) {
  hom::HOMItem* vase = Add("vase", 100, 100, 100, 100, 10);
  hom::HOMWaypoint waypoint;
  waypoint.Pos = Vec2(0.6f, 0.6f);
  waypoint.Alignment = hom::HOMWaypoint::kAlignMiddle;
  waypoint.Layer = 2;
  waypoint.Rot = 90.0f;
  HOMItemTransition* t = HOMTransitionManager::Start("go_waypoint", vase, &room_,
                                                     reinterpret_cast<uintptr_t>(&waypoint));
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->IsBlocking());
  EXPECT_TRUE(HOMTransitionManager::IsBlocking());
  EXPECT_TRUE(room_.IsBusy(true));
  const Vec2 to = waypoint.GetAlignedPosition(vase->GetSize());
  room_.SortPending = false;
  Run(0.35f);  // half way
  EXPECT_VEC2(vase->GetPosition(true), 0.1f + (to.x - 0.1f) * 0.5f, 0.1f + (to.y - 0.1f) * 0.5f);
  EXPECT_NEAR(vase->GetRotation(), 45.0f, 0.01f);
  EXPECT_EQ(vase->GetLayer(), 6);  // 10 + (2 - 10) * 0.5
  EXPECT_TRUE(room_.SortPending);
  Run(0.4f);
  EXPECT_VEC2(vase->GetPosition(true), to.x, to.y);
  EXPECT_EQ(vase->GetLayer(), 2);
  EXPECT_FALSE(HOMTransitionManager::IsBusy());

  // Without a waypoint: a warning, and it goes at the next update.
  HOMItemTransition* lost = HOMTransitionManager::Start("go_waypoint", vase, &room_, 0);
  ASSERT_NE(lost, nullptr);
  EXPECT_TRUE(lost->Done);
  EXPECT_TRUE(Logged("HOMItemTransitionWaypoint needs a valid waypoint!!!"));
  Run(0.0f);
  EXPECT_FALSE(HOMTransitionManager::Contains(lost));
}

TEST_F(ItemTransitionTest, ADeferredHideKeepsTheItemInViewUntilTheEndOrACancel) {
  hom::HOMItem* cup = Add("cup", 100, 100);
  hom::HOMItem* vase = Add("vase", 300, 300);
  HOMItemTransition* t = HOMTransitionManager::Start("found_item", cup, &room_, 0, true);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(cup->IsVisible());
  Run(0.5f);
  EXPECT_TRUE(cup->IsVisible());
  Run(0.3f);
  EXPECT_TRUE(cup->IsVisible());
  Run(0.01f);
  EXPECT_FALSE(HOMTransitionManager::Contains(t));
  EXPECT_FALSE(cup->IsVisible());
  const hom::ItemStateRecord* stored =
      hom::HOMItemStateStore::Current().Find(cup->GetPersistentKey());
  ASSERT_NE(stored, nullptr);
  EXPECT_FALSE(stored->flags[1]);
  // A cancel ends it the same way.
  ASSERT_NE(HOMTransitionManager::Start("found_item", vase, &room_, 0, true), nullptr);
  EXPECT_TRUE(vase->IsVisible());
  HOMTransitionManager::CancelFor(&room_, vase);
  EXPECT_FALSE(vase->IsVisible());
}

TEST_F(ItemTransitionTest, CancelFinishesWithoutArrivalAndRespectsRoomAndItem) {
  hom::HOMRoom other;
  transit_test::PlainItem* key = Add("key");
  hom::HOMItem* cup = Add("cup");
  int arrivals = 0;
  HOMItemTransition* flying = HOMTransitionManager::Start("go_inv", key, &room_, 0);
  HOMItemTransition* popping = HOMTransitionManager::Start("found_item", cup, &room_, 0);
  HOMItemTransition* elsewhere = HOMTransitionManager::StartWithTarget(
      "go_inv", hom::ItemData::Instance().Find("coins"), &other, 0, 1);
  for (HOMItemTransition* t : {flying, popping, elsewhere}) {
    ASSERT_NE(t, nullptr);
    t->ArrivalCallback = &Arrived;
    t->ArrivalData = reinterpret_cast<uintptr_t>(&arrivals);
  }
  HOMTransitionManager::CancelFor(&room_, key);
  EXPECT_FALSE(HOMTransitionManager::Contains(flying));
  EXPECT_EQ(inventory_->Find("key")->inFlight, 0);  // its Finish landed the piece
  EXPECT_TRUE(HOMTransitionManager::Contains(popping));
  HOMTransitionManager::CancelFor(&room_, nullptr);
  EXPECT_FALSE(HOMTransitionManager::Contains(popping));
  EXPECT_TRUE(HOMTransitionManager::Contains(elsewhere));
  // The room's unload cancels its own.
  other.Unload();
  EXPECT_FALSE(HOMTransitionManager::IsBusy());
  EXPECT_EQ(arrivals, 0);
}

TEST_F(ItemTransitionTest, AnItemDestroyedWhileMovingEndsItsTransitionUntouched) {
  hom::HOMItem* vase = Add("vase");
  hom::HOMWaypoint waypoint;
  waypoint.Pos = Vec2(0.5f, 0.5f);
  HOMItemTransition* glide = HOMTransitionManager::Start("go_waypoint", vase, &room_,
                                                         reinterpret_cast<uintptr_t>(&waypoint));
  transit_test::PlainItem* key = Add("key");
  HOMItemTransition* flight = HOMTransitionManager::Start("go_inv", key, &room_, 0);
  ASSERT_TRUE(glide && flight);
  ASSERT_TRUE(room_.Items.Remove(vase, true));
  ASSERT_TRUE(room_.Items.Remove(key, true));
  EXPECT_FALSE(HOMTransitionManager::Contains(glide));
  EXPECT_FALSE(HOMTransitionManager::Contains(flight));
  EXPECT_EQ(inventory_->Find("key")->inFlight, 0);
  Run(0.1f);
  HOMTransitionManager::Render(Vec2(0.0f, 0.0f), 1.0f);
}

TEST_F(ItemTransitionTest, InTransitByGroupAndFindListTargets) {
  dir_.Write("infos/groups.lua", "Groups = { { Name = 'kitchen' }, { Name = 'sea' } }");
  const hom::GroupInfo* kitchenRecord = hom::GroupData::Instance().Find("kitchen");
  const hom::GroupInfo* seaRecord = hom::GroupData::Instance().Find("sea");
  ASSERT_TRUE(kitchenRecord && seaRecord);
  const hom::GroupInfo& kitchen = *kitchenRecord;
  const hom::GroupInfo& sea = *seaRecord;
  hom::HOMItem* cup = Add("cup");
  ASSERT_NE(HOMTransitionManager::Start("found_item", cup, &room_, 0), nullptr);
  EXPECT_TRUE(HOMTransitionManager::IsInTransit(nullptr, nullptr, &kitchen));
  EXPECT_FALSE(HOMTransitionManager::IsInTransit(nullptr, nullptr, &sea));
  // A record flying without its room item belongs to its groups too.
  ASSERT_NE(HOMTransitionManager::StartWithTarget("go_inv", hom::ItemData::Instance().Find("gem"),
                                                  &room_, 0, 1),
            nullptr);
  EXPECT_FALSE(HOMTransitionManager::IsInTransit(nullptr, nullptr, &sea));

  const hom::ItemInfo* cupRecord = hom::ItemData::Instance().Find("cup");
  const hom::ItemInfo* vaseRecord = hom::ItemData::Instance().Find("vase");
  struct Case {
    hom::HOMTransitTarget entry;
    bool byName;
    bool expected;
  };
  const Case cases[] = {
      {{"CUP", 0, &kitchen}, true, true},  // by name, letter case aside
      {{"vase", hom::HOMTransitTarget::kKindRecord, vaseRecord}, true, false},
      {{"x", hom::HOMTransitTarget::kKindRecord, cupRecord}, false, true},
      {{"x", hom::HOMTransitTarget::kKindGroup, &kitchen}, false, true},
      {{"x", hom::HOMTransitTarget::kKindGroup, &sea}, false, false},
      {{"cup", 7, cupRecord}, false, false},                                // unknown kind
      {{"cup", hom::HOMTransitTarget::kKindRecord, nullptr}, true, false},  // no target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.Name + " kind " + std::to_string(c.entry.Kind));
    EXPECT_EQ(HOMTransitionManager::IsTargetInTransit(&c.entry, c.byName), c.expected);
  }
  EXPECT_FALSE(HOMTransitionManager::IsTargetInTransit(nullptr, true));
}

TEST_F(ItemTransitionTest, StartsDuringTheWalkJoinAfterIt) {
  hom::HOMItem* cup = Add("cup");
  hom::HOMItem* vase = Add("vase");
  static hom::HOMItem* next = nullptr;
  static hom::HOMRoom* where = nullptr;
  next = vase;
  where = &room_;
  HOMItemTransition* first = HOMTransitionManager::Start("found_item", cup, &room_, 0);
  ASSERT_NE(first, nullptr);
  first->ArrivalCallback = [](HOMItemTransition*, uintptr_t) {
    HOMTransitionManager::Start("found_item", next, where, 0);
  };
  std::vector<HOMItemTransition*> updated;
  HOMTransitionManager::Instance().OnUpdated.Register(
      &updated,
      [](HOMItemTransition* t, void* user) {
        static_cast<std::vector<HOMItemTransition*>*>(user)->push_back(t);
      },
      &updated);
  Run(0.8f);   // the pop
  Run(0.01f);  // the end: the second starts inside the first's arrival
  Run(0.01f);
  HOMTransitionManager::Instance().OnUpdated.Unregister(&updated);
  // Not updated in the walk that started it; from the next one on.
  ASSERT_EQ(updated.size(), 3u);
  EXPECT_EQ(updated[0], first);
  EXPECT_EQ(updated[1], first);
  EXPECT_NE(updated[2], first);
  EXPECT_TRUE(HOMTransitionManager::IsBusy());
}

}  // namespace
