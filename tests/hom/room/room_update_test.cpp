// The room's update (queued lists, effects that freeze the room, hover) and its drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/fake_graphics.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "room_fixture.h"
#include "ui/mouse_device.h"

namespace {

using room_test::MarkedRuns;
using room_test::RoomTest;

// Draw order of all items, by name.
std::vector<std::string>& DrawLog() {
  // A single static log is shared by item draws and effect renders, so one vector shows their
  // relative order. The fixture clears it for each test.
  static std::vector<std::string> log;
  return log;
}

// CountingItem records each dt and each hover, then still calls the base methods so the room's own
// bookkeeping runs.
class CountingItem : public item_test::TestItem {
 public:
  using item_test::TestItem::TestItem;
  void Update(float dt) override {
    updates.push_back(dt);
    hom::HOMItem::Update(dt);
  }
  void Draw(const Vec2&, const Vec2&, float) override { DrawLog().push_back(GetName()); }
  void OnHover(const Vec2& point) override {
    ++hovers;
    hom::HOMItem::OnHover(point);
  }
  std::vector<float> updates;
  int hovers = 0;
};

// The defaults describe an ordinary effect. The cases fill these fields in declaration order:
// showsOlder, needsRoom, freezes, finishAtUpdate.
struct FxFlags {
  bool showsOlder = true;
  bool needsRoom = true;
  bool freezes = false;
  bool finishAtUpdate = false;
};

class TestFx : public hom::HOMRoomFx {
 public:
  TestFx(hom::HOMRoom* room, FxFlags f) : hom::HOMRoomFx(room), flags(f) {}
  // deletions lets a test count when the room destroys an effect it owns.
  ~TestFx() override {
    if (deletions) ++*deletions;
  }
  void Start() override {}
  void OnRemoved() override { ++removals; }
  void Update(float) override {
    ++updates;
    // An effect that finishes inside its own update is removed within that same room update (see
    // the test of finished effects).
    if (flags.finishAtUpdate) Finished = true;
  }
  void Render(const Vec2&, float) override { DrawLog().push_back("fx:" + Type); }
  bool ShowsOlderEffects() override { return flags.showsOlder; }
  bool NeedsRoomDrawn() override { return flags.needsRoom; }
  bool FreezesRoom() override { return flags.freezes; }
  FxFlags flags;
  int updates = 0;
  int removals = 0;
  int* deletions = nullptr;
};

class RoomUpdateTest : public RoomTest {
 protected:
  RoomUpdateTest() {
    DrawLog().clear();
    Items(
        "{Name = 'cup', IsVisible = true, IsActive = true}, {Name = 'back', IsVisible = true, "
        "IsActive = true}");
    info_.Name = "upd";
    room_.Info = &info_;
  }
  // MouseDevice is a process-wide instance, so the position saved at construction is put back for
  // the tests that follow.
  ~RoomUpdateTest() override { input::MouseDevice::Instance().position = savedMouse_; }

  CountingItem* Add(const std::string& name, int32_t layer, int x = 0, int y = 0, int w = 100,
                    int h = 100) {
    auto* item = new CountingItem(&room_);
    item->Init(name, "", x, y, w, h, layer, "");
    room_.Items.AddToItemList(item);
    // Items are sorted after every add so that tests which do not call Update still see layer
    // order.
    room_.SortItems(false);
    return item;
  }
  TestFx* AddFx(const std::string& type, FxFlags flags) {
    auto fx = std::make_unique<TestFx>(&room_, flags);
    fx->Type = type;
    fx->deletions = &deletions_;
    room_.Effects.push_back(std::move(fx));
    // The room owns the effect through its unique_ptr. The returned raw pointer stays valid only
    // until the room deletes the effect.
    return static_cast<TestFx*>(room_.Effects.back().get());
  }
  void MouseAt(float x, float y) { input::MouseDevice::Instance().position = Vec2(x, y); }

  hom::RoomInfo info_;
  hom::HOMRoom room_;
  int deletions_ = 0;
  Vec2 savedMouse_ = input::MouseDevice::Instance().position;
};

TEST_F(RoomUpdateTest, AnUpdateWithTimeZeroRunsNoListsAndDoesNotHover) {
  CountingItem* cup = Add("cup", 0);
  MouseAt(0.05f, 0.05f);
  room_.RunActions("ROOMTEST_MARK[queued]", true, "");
  room_.HoveredItem = cup;
  room_.KeywordsChanged = true;
  // A zero-time update still updates items with dt 0, but runs no queued list, drops the hover and
  // keeps KeywordsChanged.
  room_.Update(0.0f);
  EXPECT_TRUE(MarkedRuns().empty());
  EXPECT_EQ(room_.HoveredItem, nullptr);
  EXPECT_EQ(cup->updates, std::vector<float>{0.0f});
  EXPECT_TRUE(room_.HoverDone);
  EXPECT_TRUE(room_.KeywordsChanged);
  // At 0.1 the queued list runs. The mouse at 0.05 lies inside the cup's 100-pixel box, so the cup
  // becomes hovered.
  room_.Update(0.1f);
  EXPECT_EQ(MarkedRuns(), std::vector<std::string>{"queued"});
  EXPECT_EQ(room_.HoveredItem, cup);
  EXPECT_FALSE(room_.KeywordsChanged);
}

// A killed item (an effect item killed as its screen was left) must not act again: the next
// update moves it aside without running it.
TEST_F(RoomUpdateTest, KilledItemsAreSetAsideWithoutAnUpdate) {
  CountingItem* cup = Add("cup", 0);
  CountingItem* back = Add("back", 1);
  cup->SetKilled(true);
  room_.Update(0.1f);
  // The killed cup never appears in updates, while the back item gets both dt values.
  room_.Update(0.0f);
  EXPECT_TRUE(cup->updates.empty());
  EXPECT_EQ(back->updates, (std::vector<float>{0.1f, 0.0f}));
  EXPECT_FALSE(room_.Items.Contains(cup));
  EXPECT_TRUE(room_.SetAside.Contains(cup));
}

TEST_F(RoomUpdateTest, EffectsFreezeTheRoomOrHideOlderEffects) {
  struct Case {
    const char* what;
    FxFlags upper;
    bool itemsRun;
    bool lowerRuns;
  };
  // A freezing upper effect stops items and the room's own delayed list, but older effects still
  // update. A hiding effect stops older effects but not items. The upper effect always updates
  // once.
  const Case cases[] = {
      {"plain", {}, true, true},
      {"freezing", {true, true, true, false}, false, true},
      {"hiding", {false, true, false, false}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    room_.Unload();
    CountingItem* cup = Add("cup", 0);
    std::vector<std::unique_ptr<hom::HOMAction>> made =
        hom::HOMActionRegistry::Instance().CreateAction("ROOMTEST_MARK[later]", &room_, nullptr);
    ASSERT_EQ(made.size(), 1u);
    // 0.05 is below the 0.1 step, so the action runs in this update unless the room is frozen.
    made[0]->Delay().remaining = 0.05f;  // runs in the room's own update
    room_.Actions.Place(std::move(made[0]));
    TestFx* lower = AddFx("lower", {});
    TestFx* upper = AddFx("upper", c.upper);
    MarkedRuns().clear();
    room_.Update(0.1f);
    EXPECT_EQ(cup->updates.size(), c.itemsRun ? 1u : 0u);
    EXPECT_EQ(MarkedRuns().size(), c.itemsRun ? 1u : 0u);
    EXPECT_EQ(upper->updates, 1);
    EXPECT_EQ(lower->updates, c.lowerRuns ? 1 : 0);
  }
}

TEST_F(RoomUpdateTest, AFinishedEffectGoesEvenBelowOneThatHidesIt) {
  TestFx* lower = AddFx("lower", {});
  lower->Finished = true;
  // {false, true, false, false} hides older effects. The finished lower one is still removed and
  // deleted.
  AddFx("upper", {false, true, false, false});
  room_.Update(0.1f);
  ASSERT_EQ(room_.Effects.size(), 1u);
  EXPECT_EQ(room_.Effects[0]->Type, "upper");
  EXPECT_EQ(deletions_, 1);
  TestFx* upper = static_cast<TestFx*>(room_.Effects[0].get());
  upper->flags.finishAtUpdate = true;
  room_.Update(0.1f);
  EXPECT_TRUE(room_.Effects.empty());
  EXPECT_EQ(deletions_, 2);
}

TEST_F(RoomUpdateTest, HoverFindsTheTopmostItemOnlyWhenTheRoomMayHover) {
  // A smaller layer is in front: the cup on layer 1 covers the full-screen back on layer 5.
  Add("back", 5, 0, 0, 1024, 768);
  CountingItem* cup = Add("cup", 1, 0, 0, 100, 100);
  MouseAt(0.05f, 0.05f);
  room_.Update(0.1f);
  EXPECT_EQ(room_.HoveredItem, cup);
  EXPECT_EQ(cup->hovers, 1);

  hom::HOMRoom over;
  // An open room on top, a busy cursor and Quiet each stop hovering. Each one is undone before the
  // next check.
  room_.OverRoom = &over;
  room_.Update(0.1f);
  EXPECT_EQ(room_.HoveredItem, nullptr);
  room_.OverRoom = nullptr;

  hom::HOMCursorManager::Instance().PushBusy(3);
  room_.Update(0.1f);
  EXPECT_EQ(room_.HoveredItem, nullptr);
  hom::HOMCursorManager::Instance().PopBusy(3);

  room_.Quiet = true;
  room_.Update(0.1f);
  EXPECT_EQ(room_.HoveredItem, nullptr);
  room_.Quiet = false;

  // An inactive item is still found but not hovered.
  cup->SetActiveFlag(false);
  const int hovers = cup->hovers;
  room_.Update(0.1f);
  EXPECT_EQ(cup->hovers, hovers);
  cup->SetActiveFlag(true);

  room_.Update(0.1f);
  ASSERT_EQ(room_.HoveredItem, cup);
  // Removing the hovered item clears HoveredItem straight away, without waiting for an update.
  room_.Items.Remove(cup, true);
  EXPECT_EQ(room_.HoveredItem, nullptr);
}

TEST_F(RoomUpdateTest, TheHoveredItemIsForgottenWhenDestroyedElsewhere) {
  // An item of another owner (an effect's child) destroyed while hovered.
  auto stray = std::make_unique<CountingItem>(&room_);
  room_.HoveredItem = stray.get();
  // No Remove call happens here. The item's own destruction clears the room's pointer.
  stray.reset();
  EXPECT_EQ(room_.HoveredItem, nullptr);
}

TEST_F(RoomUpdateTest, DrawingPaintsBackToFrontThenTheEffects) {
  Add("front", 0);
  Add("back", 9);
  Add("middle", 4);
  AddFx("older", {});
  room_.Update(0.0f);  // sorts
  room_.Draw(Vec2(0.0f, 0.0f), 1.0f);
  // Layers 9, 4, 0 draw in that order, and effects draw after all items.
  EXPECT_EQ(DrawLog(), (std::vector<std::string>{"back", "middle", "front", "fx:older"}));

  DrawLog().clear();
  // An effect that neither shows older effects nor needs the room drawn leaves only itself on
  // screen.
  AddFx("cover", {false, false, false, false});
  room_.Draw(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(DrawLog(), std::vector<std::string>{"fx:cover"});

  DrawLog().clear();
  // A disabled effect draws nothing and does not hide the rest: three items plus 'older' make 4
  // draws.
  room_.Effects.back()->Enabled = false;
  room_.Draw(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(DrawLog().size(), 4u);
}

TEST_F(RoomUpdateTest, AlphaCaptureDrawsTheAlphaChannelFirstThenTheColours) {
  graphics_test::FakeGraphics graphics;
  room_.CaptureAlpha = true;
  room_.Draw(Vec2(0.0f, 0.0f), 1.0f);
  // With no items, alpha capture issues no render-state calls.
  EXPECT_TRUE(graphics.calls.empty());

  Add("back", 9);
  Add("front", 0);
  room_.SortItems(true);
  room_.Draw(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(graphics.calls,
            (std::vector<std::string>{"SetRenderState(10, 8)", "SetRenderState(10, 7)",
                                      "SetRenderState(10, 255)"}));
  // The alpha pass runs front to back, the colour pass back to front.
  EXPECT_EQ(DrawLog(), (std::vector<std::string>{"front", "back", "back", "front"}));
}

TEST_F(RoomUpdateTest, EqualLayersMayBeDrawnInEitherOrder) {
  for (int i = 0; i < 20; ++i) Add("same" + std::to_string(i), 3);
  Add("far", 7);
  room_.SortItems(true);
  // 'far' on layer 7 sorts first. The twenty on layer 3 may follow in any order, so only their
  // layer is checked.
  EXPECT_EQ(room_.Items.Get(0)->GetName(), "far");
  for (size_t i = 1; i < room_.Items.Size(); ++i) EXPECT_EQ(room_.Items.Get(i)->GetLayer(), 3);
}

}  // namespace

namespace {

std::unique_ptr<hom::HOMRoomFx> MakeRunningFx(hom::HOMRoom* room) {
  return std::make_unique<TestFx>(room, FxFlags{});
}

class RefusingFx : public TestFx {
 public:
  using TestFx::TestFx;
  // Marking itself finished in Start makes StartRoomEffect treat the effect as failed, return
  // nullptr and log.
  void Start() override { Finished = true; }
};

std::unique_ptr<hom::HOMRoomFx> MakeRefusingFx(hom::HOMRoom* room) {
  return std::make_unique<RefusingFx>(room, FxFlags{});
}

TEST_F(RoomUpdateTest, RoomEffectsStartByRequestAndStopByType) {
  hom::HOMRoomFxFactory& factory = hom::HOMRoomFxFactory::Instance();
  factory.Register("testfx", &MakeRunningFx, false);
  factory.Register("refuses", &MakeRefusingFx, false);
  int ignored = 0;
  // The factory is registered as 'testfx' but asked for 'TestFx', so the type lookup ignores case.
  // The bracketed part becomes Params.
  auto* fx = static_cast<TestFx*>(room_.StartRoomEffect("TestFx[a|b]"));
  ASSERT_NE(fx, nullptr);
  fx->deletions = &ignored;
  EXPECT_EQ(fx->Type, "TestFx");
  EXPECT_EQ(fx->Params, "a|b");
  EXPECT_EQ(room_.FindRoomEffect("", nullptr), fx);
  EXPECT_EQ(room_.FindRoomEffect("other", nullptr), nullptr);
  // An unknown or empty type returns nullptr without logging. Only an effect that refuses to start
  // is logged.
  EXPECT_EQ(room_.StartRoomEffect("nosuch"), nullptr);
  EXPECT_EQ(room_.StartRoomEffect(""), nullptr);
  EXPECT_FALSE(Logged("Unable to start room effect"));
  EXPECT_EQ(room_.StartRoomEffect("refuses"), nullptr);
  EXPECT_TRUE(Logged("Unable to start room effect refuses"));
  EXPECT_EQ(room_.Effects.size(), 1u);
  // Stopping marks the effect Finished. The next update removes it and deletes it, which counts
  // one in 'ignored'.
  room_.StopRoomEffect("TestFx", true);
  EXPECT_TRUE(fx->Finished);
  room_.Update(0.1f);
  EXPECT_TRUE(room_.Effects.empty());
  EXPECT_EQ(ignored, 1);
}

}  // namespace
