// Room items: binding to the record, pixels to screen fractions, hit test and drawing
// gates, children and subtree moves, keyword refresh, hinting, texts and groups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/string_set.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_visual_fx.h"
#include "item_fixture.h"

namespace {

using item_test::ItemTest;
using item_test::TestItem;

// The record is found without regard to case ("CUP" binds to "cup"), and its flags are copied at
// Init. An item with no record is scenery: visible, active and glowing, but with no selected
// effect and with hint priority 1.
TEST_F(ItemTest, InitCopiesTheRecordAndAnItemWithoutOneStaysScenery) {
  Items(
      "{ Name = 'cup', IsVisible = false, IsActive = true, IsSparkling = true, ShowHint = true,"
      "  IsGlowing = true, Cursor = 'hand' }");
  hom::HOMRoom room;
  auto cup = Make("CUP", &room);
  ASSERT_NE(cup->GetRecord(), nullptr);
  EXPECT_FALSE(cup->IsVisible());
  EXPECT_TRUE(cup->IsActive() && cup->IsSparkle() && cup->IsHint() && cup->IsGlowOnHover());
  EXPECT_EQ(cup->GetCursorName(), "hand");
  EXPECT_EQ(cup->GetItemClass(), hom::kItemClassRecord);
  EXPECT_NE(cup->GetGlowEffect(), nullptr);
  EXPECT_NE(cup->GetSelectedEffect(), nullptr);
  EXPECT_EQ(cup->GetCurrentEffect(), cup->GetGlowEffect());

  auto rock = Make("rock", &room);
  EXPECT_EQ(rock->GetRecord(), nullptr);
  EXPECT_EQ(rock->GetItemClass(), hom::kItemClassScenery);
  EXPECT_TRUE(rock->IsVisible() && rock->IsActive());
  EXPECT_NE(rock->GetGlowEffect(), nullptr);
  EXPECT_EQ(rock->GetSelectedEffect(), nullptr);
  EXPECT_EQ(rock->GetHintPriority(), 1);
}

// A record's own priority counts only when it is 1 or 2 ("p7" falls back to 1) and wins over
// IsInventory ("p2"). Without one, an inventory item or an item that gives one ("giver") gets 3,
// and any other item gets 1.
TEST_F(ItemTest, HintPriorityFromRecordOrInventory) {
  Items(
      "{ Name = 'p2', Priority = 2, IsInventory = true }, { Name = 'p1', Priority = 1 },"
      "{ Name = 'inv', IsInventory = true }, { Name = 'giver', AddInventory = 'key' },"
      "{ Name = 'plain' }, { Name = 'p7', Priority = 7 }");
  const struct {
    const char* name;
    int32_t priority;
  } cases[] = {{"p2", 2}, {"p1", 1}, {"inv", 3}, {"giver", 3}, {"plain", 1}, {"p7", 1}};
  for (const auto& c : cases) {
    auto item = Make(c.name, nullptr);
    EXPECT_EQ(item->GetHintPriority(), c.priority) << c.name;
  }
}

// A game's options object sets the three priorities; the item asks it for each.
TEST_F(ItemTest, HintPrioritiesComeFromTheOptionsObject) {
  // While this object is alive, items take the three values from it. Priority 3 and inventory
  // items map to pickup (30), 2 maps to use target (20), and 1 or none maps to other (10).
  struct Priorities : hom::HOMSysOpt {
    int32_t GetHintPriorityPickup() override { return 30; }
    int32_t GetHintPriorityUseTarget() override { return 20; }
    int32_t GetHintPriorityOther() override { return 10; }
  } options;
  Items(
      "{ Name = 'p1', Priority = 1 }, { Name = 'p2', Priority = 2 }, { Name = 'p3', Priority = 3 },"
      "{ Name = 'inv', IsInventory = true }, { Name = 'plain' }");
  const struct {
    const char* name;
    int32_t priority;
  } cases[] = {{"p1", 10}, {"p2", 20}, {"p3", 30}, {"inv", 30}, {"plain", 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(Make(c.name, nullptr)->GetHintPriority(), c.priority) << c.name;
  }
}

// "door" is the other half of a combination with "key". It rises to priority 2 only once "key" is
// in the inventory and no longer in flight.
TEST_F(ItemTest, MediumHintPriorityForATargetOfACompleteInventoryItem) {
  Items("{ Name = 'key' }, { Name = 'door' }, { Name = 'gate' }");
  dir_.Write("infos/combinations.lua",
             "Combinations = { { ItemA = 'key', ItemB = 'door' },"
             "  { ItemA = 'gate', ItemB = 'key', Prerequisite = 'P' } }");
  hom::HOMRoom room;
  auto door = Make("door", &room);
  auto gate = Make("gate", &room);
  hom::HOMInventory& inventory = *hom::HOMInventory::Current();
  EXPECT_EQ(door->GetHintPriority(), 1);
  hom::HOMInventoryEntry entry;
  entry.record = hom::ItemData::Instance().Find("key");
  entry.quantity = 1;
  entry.inFlight = 1;
  inventory.AddEntry(entry);
  EXPECT_EQ(door->GetHintPriority(), 1);  // still flying in
  inventory.GetEntry(0)->inFlight = 0;
  EXPECT_EQ(door->GetHintPriority(), 2);
  EXPECT_EQ(gate->GetHintPriority(), 2);  // no store: the prerequisite is not asked
  // A store without "P" fails the gate's prerequisite and drops it back to 1; committing "P"
  // raises it to 2 again.
  Keywords("");
  EXPECT_EQ(gate->GetHintPriority(), 1);
  Keywords("P");
  EXPECT_EQ(gate->GetHintPriority(), 2);
  EXPECT_EQ(Make("door", nullptr)->GetHintPriority(), 1);  // no room to ask
}

// Room size, scrolling, laid-out pixels -> position and size in fractions.
TEST_F(ItemTest, PixelsToFractionsWithTheAspectFit) {
  hom::RoomInfo scrolling;
  scrolling.Name = "wide";
  scrolling.CanScroll = true;
  const struct {
    int32_t roomW, roomH;  // 0: no room
    bool scrolls;
    int32_t x, y, w, h;
    float px, py, sx, sy;
  } cases[] = {
      {800, 768, false, 0, 0, 100, 384, 0.109375f, 0.0f, 0.09765625f, 0.5f},
      {800, 768, false, 800, 0, 0, 0, 0.890625f, 0.0f, 0.0f, 0.0f},
      {1024, 768, false, 512, 192, 256, 96, 0.5f, 0.25f, 0.25f, 0.125f},
      {0, 0, false, 512, 384, 1024, 768, 0.5f, 0.5f, 1.0f, 1.0f},
      // A wider room that does not scroll keeps its own pixels; wider aspect: no fit.
      {2048, 768, false, 1024, 0, 2048, 0, 0.5f, 0.0f, 1.0f, 0.0f},
      // A scrolling room larger than the screen is laid out in screen pixels.
      {2048, 768, true, 1024, 384, 2048, 768, 1.0f, 0.5f, 2.0f, 1.0f},
      // Aspect within 0.05 of the screen's: no fit.
      {1000, 768, false, 500, 0, 100, 0, 0.5f, 0.0f, 0.1f, 0.0f},
  };
  for (const auto& c : cases) {
    std::unique_ptr<hom::HOMRoom> room;
    if (c.roomW > 0) {
      room = std::make_unique<hom::HOMRoom>();
      room->SetSize(c.roomW, c.roomH);
      if (c.scrolls) room->Info = &scrolling;
    }
    auto item = Make("thing", room.get(), c.x, c.y, c.w, c.h);
    SCOPED_TRACE(testing::Message() << c.roomW << "x" << c.roomH << " at " << c.x);
    EXPECT_NEAR(item->GetPosition(true).x, c.px, 1e-6f);
    EXPECT_NEAR(item->GetPosition(true).y, c.py, 1e-6f);
    EXPECT_NEAR(item->GetSize().x, c.sx, 1e-6f);
    EXPECT_NEAR(item->GetSize().y, c.sy, 1e-6f);
    // After Init, the start position and start size equal the current ones, and Reset returns to
    // these.
    EXPECT_EQ(item->GetStartPosition().x, item->GetPosition(true).x);
    EXPECT_EQ(item->GetStartSize().x, item->GetSize().x);
  }
}

// Item at (0.2, 0.2) of size (0.2, 0.1) on a 1024 x 768 room with no scroll or zoom.
TEST_F(ItemTest, HitTestEdgesAlphaRotationAndScale) {
  // Cases are checked one by one against a new item each time. Both rectangle edges count as hits,
  // and alpha 0.001 is still hit.
  const struct {
    const char* what;
    float alpha, rotation, scale;
    Vec2 point;
    bool hit;
  } cases[] = {
      {"right bottom edge", 1.0f, 0.0f, 1.0f, {0.4f, 0.3f}, true},
      {"left top edge", 1.0f, 0.0f, 1.0f, {0.2f, 0.2f}, true},
      {"past the right edge", 1.0f, 0.0f, 1.0f, {0.4001f, 0.25f}, false},
      {"alpha below 0.001", 0.0009f, 0.0f, 1.0f, {0.3f, 0.25f}, false},
      {"alpha 0.001", 0.001f, 0.0f, 1.0f, {0.3f, 0.25f}, true},
      {"rotation within epsilon keeps the edge", 1.0f, 0.0000005f, 1.0f, {0.4f, 0.3f}, true},
      {"turned a quarter: the old left end", 1.0f, 90.0f, 1.0f, {0.21f, 0.25f}, false},
      {"turned a quarter: below the old rectangle", 1.0f, 90.0f, 1.0f, {0.3f, 0.36f}, true},
      {"half a degree uses the turned test", 1.0f, 0.5f, 1.0f, {0.3f, 0.25f}, true},
      {"scale does not grow the hit area", 1.0f, 0.0f, 2.0f, {0.45f, 0.25f}, false},
  };
  hom::HOMRoom room;
  for (const auto& c : cases) {
    auto item = Make("thing", &room, 205, 154, 205, 77);
    item->SetPositionField(Vec2(0.2f, 0.2f));
    item->SetSize(Vec2(0.2f, 0.1f));
    item->SetAlpha(c.alpha);
    item->SetRotationField(c.rotation);
    item->SetScale(c.scale);
    EXPECT_EQ(item->HitTest(c.point), c.hit) << c.what;
  }
}

TEST_F(ItemTest, HitTestStateGatesViewAndMissingRoom) {
  hom::HOMRoom room;
  // A 512 x 384 item in a 1024 x 768 room covers (0, 0) to (0.5, 0.5).
  auto item = Make("thing", &room, 0, 0, 512, 384);
  EXPECT_TRUE(item->HitTest(Vec2(0.25f, 0.25f)));
  item->SetRemoved(true);
  EXPECT_FALSE(item->HitTest(Vec2(0.25f, 0.25f)));
  item->SetRemoved(false);
  item->SetActiveFlag(false);
  EXPECT_FALSE(item->HitTest(Vec2(0.25f, 0.25f)));
  item->SetActiveFlag(true);
  item->SetVisibleFlag(false);
  EXPECT_FALSE(item->HitTest(Vec2(0.25f, 0.25f)));
  item->SetVisibleFlag(true);

  // Screen to scene: point / zoom + view origin.
  room.scale = 2.0f;
  room.position = Vec2(0.4f, 0.0f);
  EXPECT_TRUE(item->HitTest(Vec2(0.1f, 0.5f)));    // scene (0.45, 0.25)
  EXPECT_FALSE(item->HitTest(Vec2(0.25f, 0.5f)));  // scene (0.525, 0.25)

  // A kind that tests for itself is hit by any point; without a room nothing is hit.
  item->rectHit = false;
  EXPECT_TRUE(item->HitTest(Vec2(0.9f, 0.9f)));
  auto loose = Make("loose", nullptr, 0, 0, 512, 384);
  EXPECT_FALSE(loose->HitTest(Vec2(0.25f, 0.25f)));
}

// An item is drawn only when alpha and scale are at least 0.001 and it is neither removed nor
// hidden. The overlay pass stays off while no effect is active.
TEST_F(ItemTest, DrawingGatesAndTheGlowOverlay) {
  const struct {
    const char* what;
    float alpha, scale;
    bool removed, visible;
    int draws;
  } cases[] = {
      {"plain", 1.0f, 1.0f, false, true, 1},
      {"alpha 0.0009", 0.0009f, 1.0f, false, true, 0},
      {"alpha 0.001", 0.001f, 1.0f, false, true, 1},
      {"scale 0.0009", 1.0f, 0.0009f, false, true, 0},
      {"removed", 1.0f, 1.0f, true, true, 0},
      {"hidden", 1.0f, 1.0f, false, false, 0},
  };
  for (const auto& c : cases) {
    auto item = Make("thing", nullptr);
    item->SetAlpha(c.alpha);
    item->SetScale(c.scale);
    item->SetRemoved(c.removed);
    item->SetVisibleFlag(c.visible);
    item->DrawInRoom(Vec2(), 1.0f);
    EXPECT_EQ(item->draws, c.draws) << c.what;
    EXPECT_EQ(item->overlays, 0) << c.what;
  }
  // A forced glow runs the effect and draws the overlay pass.
  auto glowing = Make("thing", nullptr);
  // Forcing the glow is not enough: Update must run once to start the effect before DrawInRoom
  // draws the overlay.
  glowing->SetGlow(true, false, false, "");
  glowing->Update(0.0f);
  EXPECT_TRUE(glowing->GetCurrentEffect()->IsActive());
  glowing->DrawInRoom(Vec2(), 1.0f);
  EXPECT_EQ(glowing->draws, 1);
  EXPECT_EQ(glowing->overlays, 1);
}

// Update clamps alpha into 0 to 1 on each call, but leaves scale as set.
TEST_F(ItemTest, AlphaIsClampedEachUpdateAndScaleIsNot) {
  auto item = Make("thing", nullptr);
  item->SetAlpha(1.7f);
  item->SetScale(3.0f);
  item->Update(0.016f);
  EXPECT_EQ(item->GetAlpha(), 1.0f);
  EXPECT_EQ(item->GetScale(), 3.0f);
  item->SetAlpha(-0.5f);
  item->Update(0.016f);
  EXPECT_EQ(item->GetAlpha(), 0.0f);
}

// Moving the parent by an absolute 0.1 moves the grandchild by the same amount and leaves the
// child's position relative to the parent unchanged.
TEST_F(ItemTest, MovingAParentMovesTheWholeSubtree) {
  hom::HOMRoom room;
  auto parent = Make("parent", &room, 100, 100);
  auto child = Make("child", &room, 200, 150);
  auto grandchild = Make("grandchild", &room, 300, 200);
  parent->AddChild(child.get());
  child->AddChild(grandchild.get());
  const Vec2 childRelative = child->GetPosition(false);
  const Vec2 grandAbsolute = grandchild->GetPosition(true);

  parent->SetPosition(parent->GetPosition(true) + Vec2(0.1f, 0.0f), true);
  EXPECT_NEAR(grandchild->GetPosition(true).x, grandAbsolute.x + 0.1f, 1e-6f);
  EXPECT_NEAR(grandchild->GetPosition(true).y, grandAbsolute.y, 1e-6f);
  EXPECT_NEAR(child->GetPosition(false).x, childRelative.x, 1e-6f);
  EXPECT_NEAR(child->GetPosition(false).y, childRelative.y, 1e-6f);

  // A relative position is taken from the parent; the grandchild follows the child.
  child->SetPosition(Vec2(0.05f, 0.0f), false);
  EXPECT_NEAR(child->GetPosition(true).x, parent->GetPosition(true).x + 0.05f, 1e-6f);
  EXPECT_NEAR(grandchild->GetPosition(true).x - child->GetPosition(true).x,
              grandAbsolute.x - (parent->GetStartPosition().x + childRelative.x), 1e-5f);
}

// Adding the same child twice keeps one entry. Adding it to another parent takes it from the
// first, so an item has at most one parent.
TEST_F(ItemTest, ChildrenMoveBetweenParentsAndNeverFormALoop) {
  auto a = Make("a", nullptr);
  auto b = Make("b", nullptr);
  auto c = Make("c", nullptr);
  a->AddChild(b.get());
  a->AddChild(b.get());
  EXPECT_EQ(a->GetChildren().size(), 1u);
  c->AddChild(b.get());
  EXPECT_FALSE(a->HasChild(b.get()));
  EXPECT_EQ(b->GetParent(), c.get());

  // An item and its ancestors are refused as children.
  b->AddChild(b.get());
  b->AddChild(c.get());
  EXPECT_TRUE(b->GetChildren().empty());
  EXPECT_EQ(c->GetParent(), nullptr);

  // A hidden ancestor hides the subtree; a destroyed parent frees its children.
  c->SetVisibleFlag(false);
  EXPECT_FALSE(b->IsShown());
  // Destroying c clears b's parent pointer, so b is shown again and can be adopted by a.
  c.reset();
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_TRUE(b->IsShown());
  a->AddChild(b.get());
  a->RemoveAllChildren();
  EXPECT_EQ(b->GetParent(), nullptr);
}

// Keyword_Visible S and Keyword_Hide H with the record's IsVisible as the base.
TEST_F(ItemTest, KeywordRefreshOfTheVisibleFlag) {
  const struct {
    bool base;
    const char* keywords;
    bool visible;
  } cases[] = {
      {false, "", false},
      {false, "S", true},
      {true, "H", false},
      {true, "", true},
      {false, "S[1],H[1]", false},
      {false, "S[3],H[2]", true},
      {false, "S[2],H[3]", false},
      {false, "S[2]", true},
      {true, "H[2]", false},
      {false, "S[2],H[1]", true},  // the values outrank the hide keyword
  };
  for (const auto& c : cases) {
    Items(std::string("{ Name = 'vase', IsVisible = ") + (c.base ? "true" : "false") +
          ", Keyword_Visible = 'S', Keyword_Hide = 'H' }");
    // The table is rewritten in each case, so it is reset here to be read again with the new
    // IsVisible.
    hom::ResetDataTables();
    auto item = Make("vase", nullptr);
    Keywords(c.keywords);
    int fired = 0;
    item->GetListeners().Register(
        &fired, [](hom::HOMItem*, void* user) { ++*static_cast<int*>(user); }, &fired);
    item->RefreshFromKeywords();
    EXPECT_EQ(item->IsVisible(), c.visible) << c.keywords;
    EXPECT_EQ(fired, c.visible != c.base ? 1 : 0) << c.keywords;
  }
}

TEST_F(ItemTest, KeywordRefreshDeletesFinishesAndLeavesMinigameItemsAlone) {
  Items(
      "{ Name = 'box', IsVisible = true, IsActive = true, ShowHint = true, IsSparkling = true,"
      "  IsGlowing = true, Keyword_Done = 'D', Keyword_Delete = 'X', Keyword_Active = 'A' }");
  // The record carries done, delete and active keywords.
  auto box = Make("box", nullptr);
  Keywords("D");
  {
    // The finished item's highlights go out through the options object.
    hom::HOMSysOpt options;
    box->RefreshFromKeywords();
  }
  // The done keyword switches off activity, hints, sparkle and glow, but does not kill the item.
  EXPECT_FALSE(box->IsActive() || box->IsHint() || box->IsSparkle() || box->IsGlowOnHover());
  EXPECT_FALSE(box->IsKilled());

  // Keyword_Active switches an inactive item on again.
  Keywords("A");
  box->RefreshFromKeywords();
  EXPECT_TRUE(box->IsActive());

  // A minigame-owned item ignores the delete keyword, while the other box is killed by it.
  auto owned = Make("box", nullptr);
  owned->SetMinigameOwned(true);
  Keywords("X");
  owned->RefreshFromKeywords();
  EXPECT_FALSE(owned->IsKilled());
  box->RefreshFromKeywords();
  EXPECT_TRUE(box->IsKilled());
}

// With the highlight on, TintItem sets red and blue to 0.5 and alpha to 1; with it off, green is
// set to 1.
TEST_F(ItemTest, OptionsTintAnItemAndNameTheSmallIconOfAnInventoryEntry) {
  Items("{ Name = 'tile' }");
  auto tile = Make("tile", nullptr);
  hom::HOMSysOpt options;
  tile->SetColor(math::Vec4(0.2f, 0.3f, 0.4f, 0.1f));
  options.TintItem(tile.get(), true);
  EXPECT_FLOAT_EQ(tile->GetColor().x, 0.5f);
  EXPECT_FLOAT_EQ(tile->GetColor().z, 0.5f);
  EXPECT_FLOAT_EQ(tile->GetColor().w, 1.0f);
  options.TintItem(tile.get(), false);
  EXPECT_FLOAT_EQ(tile->GetColor().y, 1.0f);

  hom::HOMInventoryEntry entry;
  // The small icon is empty for a null entry or an entry with no record, and otherwise comes from
  // GetSmallIconName with the record's name.
  EXPECT_EQ(options.GetEntrySmallIcon(nullptr), "");
  EXPECT_EQ(options.GetEntrySmallIcon(&entry), "");  // no record
  entry.record = hom::ItemData::Instance().Find("tile");
  EXPECT_EQ(options.GetEntrySmallIcon(&entry), options.GetSmallIconName("tile"));
}

// Reset restores the start position and zero rotation, clears killed and removed, and takes
// visible and active from the record again.
TEST_F(ItemTest, ResetReturnsToTheLaidOutStateAndTheRecordFlags) {
  Items("{ Name = 'lamp', IsVisible = true, IsActive = true }");
  hom::HOMRoom room;
  auto lamp = Make("lamp", &room, 100, 100);
  const Vec2 start = lamp->GetPosition(true);
  lamp->SetPosition(Vec2(0.6f, 0.6f), true);
  lamp->SetRotation(30.0f);
  lamp->SetKilled(true);
  lamp->SetVisible(false);
  lamp->SetActive(false);
  lamp->SetRemoved(true);
  lamp->Reset();
  EXPECT_EQ(lamp->GetPosition(true).x, start.x);
  EXPECT_EQ(lamp->GetRotation(), 0.0f);
  EXPECT_FALSE(lamp->IsKilled() || lamp->IsRemoved());
  EXPECT_TRUE(lamp->IsVisible() && lamp->IsActive());
}

// Listeners fire only when the visible flag actually changes.
TEST_F(ItemTest, SettersOfRecordedFlags) {
  auto item = Make("thing", nullptr);
  int fired = 0;
  item->GetListeners().Register(
      &fired, [](hom::HOMItem*, void* user) { ++*static_cast<int*>(user); }, &fired);
  item->SetVisible(true);  // unchanged
  EXPECT_EQ(fired, 0);
  item->SetVisible(false);
  EXPECT_EQ(fired, 1);
  // SetActive(false) keeps the scenery class, but SetActive(true) sets the class to record.
  item->SetItemClass(hom::kItemClassScenery);
  item->SetActive(false);
  EXPECT_EQ(item->GetItemClass(), hom::kItemClassScenery);
  item->SetActive(true);
  EXPECT_EQ(item->GetItemClass(), hom::kItemClassRecord);
}

// Hinting needs the record's ShowHint, an active item, and an item shown along its whole parent
// chain. IsHintable is false for both arguments on a record without the hint flags.
TEST_F(ItemTest, HintingNeedsRecordFlagShownActiveAndNoBlockingAction) {
  Items(
      "{ Name = 'coin', ShowHint = true, IsVisible = true, IsActive = true,"
      "  ShowExplicitHint = true }, { Name = 'dull', IsVisible = true, IsActive = true }");
  hom::HOMRoom room;
  auto coin = Make("coin", &room);
  EXPECT_TRUE(coin->CanHint());
  EXPECT_TRUE(coin->IsHintable(0));
  EXPECT_TRUE(coin->IsHintable(1));
  coin->SetActiveFlag(false);
  EXPECT_FALSE(coin->CanHint());
  coin->SetActiveFlag(true);
  auto parent = Make("parent", &room);
  parent->AddChild(coin.get());
  parent->SetVisibleFlag(false);
  EXPECT_FALSE(coin->CanHint());
  auto dull = Make("dull", &room);
  EXPECT_FALSE(dull->IsHintable(0));
  EXPECT_FALSE(dull->IsHintable(1));
  EXPECT_FALSE(Make("nothing", &room)->CanHint());
}

// Custom data with an extension and no folder is joined to the room's BasePath, and a path with a
// folder is kept as it is. Text without an extension is bare. Empty text falls back to the record
// name in the record's own spelling ("Door").
TEST_F(ItemTest, ImagePathKeysAndCustomDataFromStrings) {
  Items("{ Name = 'Door' }");
  hom::RoomInfo info;
  info.Name = "Hall";
  hom::HOMRoom room;
  room.Info = &info;
  room.BasePath = "rooms";
  auto door = Make("door", &room);
  const struct {
    const char* custom;
    const char* path;
    bool bare;
  } cases[] = {{"door.png", "rooms/door.png", false},
               {"pics/door.png", "pics/door.png", false},
               {"door_open", "door_open", true},
               {"", "Door", true}};
  for (const auto& c : cases) {
    door->SetCustomData(c.custom);
    std::string path;
    bool bare = false;
    door->GetImagePath(path, bare);
    EXPECT_EQ(path, c.path) << c.custom;
    EXPECT_EQ(bare, c.bare) << c.custom;
  }
  auto loose = Make("loose", nullptr);
  std::string path;
  bool bare = false;
  loose->GetImagePath(path, bare);
  EXPECT_EQ(path, "loose");
  // The persistent key is the room info name, then "_", then the item name, or just the item name
  // when there is no room.
  EXPECT_EQ(door->GetPersistentKey(), "Hall_door");
  EXPECT_EQ(loose->GetPersistentKey(), "loose");

  // The entry tagged "[hover]" is matched without regard to case and gives "alt.png". The same
  // text is not set again unless the third argument is true, and an unknown tag returns false and
  // leaves the custom data as it was.
  num::StringSet strings("img,alt.png[hover]");
  door->customDataCalls = 0;
  EXPECT_TRUE(door->SetCustomDataFromStrings(strings, "hover", false));
  EXPECT_EQ(door->GetCustomData(), "alt.png");
  EXPECT_TRUE(door->SetCustomDataFromStrings(strings, "HOVER", false));
  EXPECT_EQ(door->customDataCalls, 1);  // the same text is not set again
  EXPECT_TRUE(door->SetCustomDataFromStrings(strings, "hover", true));
  EXPECT_EQ(door->customDataCalls, 2);
  EXPECT_FALSE(door->SetCustomDataFromStrings(strings, "pressed", true));
  EXPECT_EQ(door->GetCustomData(), "alt.png");
}

// A rotation within epsilon leaves the size exactly as it is. A quarter turn swaps the sizes in
// screen pixels, not in fractions.
TEST_F(ItemTest, RotatedSizeTurnsInScreenPixels) {
  auto item = Make("thing", nullptr);
  item->SetPositionField(Vec2(0.2f, 0.2f));
  item->SetSize(Vec2(0.2f, 0.1f));
  item->SetRotationField(0.0000005f);
  EXPECT_EQ(item->GetRotatedSize().x, 0.2f);
  item->SetRotationField(90.0f);
  // 0.2 of 1024 pixels upright over 768 rows, 0.1 of 768 rows lying over 1024 columns.
  EXPECT_NEAR(item->GetRotatedSize().x, 0.075f, 1e-3f);
  EXPECT_NEAR(item->GetRotatedSize().y, 0.2667f, 1e-3f);
}

// The record's group list is split at commas and keeps its own spelling, and an index past the end
// gives an empty name. Names match without regard to case, and with true only the first listed
// group counts: "FLOWERS" matches but "red" does not. IsInGroup follows the same rule.
TEST_F(ItemTest, GroupsOfTheRecord) {
  Items("{ Name = 'rose', Group = 'Flowers,Red' }");
  dir_.Write("infos/groups.lua", "Groups = { { Name = 'flowers' }, { Name = 'red' } }");
  auto rose = Make("rose", nullptr);
  ASSERT_TRUE(rose->HasGroups());
  EXPECT_EQ(rose->GetGroupCount(), 2);
  EXPECT_EQ(rose->GetGroupName(1), "Red");
  EXPECT_EQ(rose->GetGroupName(2), "");
  EXPECT_TRUE(rose->HasGroupName("FLOWERS", true));
  EXPECT_FALSE(rose->HasGroupName("red", true));
  EXPECT_TRUE(rose->HasGroupName("red", false));
  const hom::GroupInfo* red = hom::GroupData::Instance().Find("red");
  ASSERT_NE(red, nullptr);
  EXPECT_TRUE(rose->IsInGroup(red, false));
  EXPECT_FALSE(rose->IsInGroup(red, true));
  EXPECT_FALSE(Make("weed", nullptr)->HasGroupName("red", false));
}

}  // namespace
