// Item states: first states and restores at once, changes animated and finished by their
// OnChangeTo, clicks and drags (free, turning, shaking) and the stored state text.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/math_vector.h"
#include "core/str_man.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/data/hom_data_item_states.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_item_kinds.h"
#include "hom/room/hom_item_state.h"
#include "hom/room/hom_layout.h"
#include "room_fixture.h"
#include "ui/biped_instance.h"
#include "ui/font_manager.h"
#include "ui/mouse_device.h"

namespace {

using hom::HOMItemState;
using item_test::TestItem;
using room_test::MarkedRuns;

// Holds the number of times the state drop handler has run, in a function-local static that
// outlives each test; the fixture constructor sets it back to zero.
int& DropCount() {
  static int count = 0;
  return count;
}

// Installed as the state drop handler by the fixture, so the drag tests can read DropCount to see
// whether a release counted as a drop.
void CountDrop(hom::HOMItem*) {
  ++DropCount();
}

// Each test gets a 1024 by 768 room and item records for the five names that Add uses later. The
// room size is why Px divides by those two numbers.
class ItemStateTest : public room_test::RoomTest {
 protected:
  ItemStateTest() {
    room_.SetSize(1024, 768);
    // The names 'lid' and 'other' serve as children in the rotation test, and 'stepped' and
    // 'snapped' serve as item names in the turning test.
    Items(
        "{ Name = 'box', IsVisible = true, IsActive = true },"
        "{ Name = 'other', IsVisible = true, IsActive = true },"
        "{ Name = 'lid', IsVisible = true, IsActive = true },"
        "{ Name = 'stepped', IsVisible = true, IsActive = true },"
        "{ Name = 'snapped', IsVisible = true, IsActive = true }");
    // The counter is reset before the handler is installed, because the static keeps its value
    // from earlier tests.
    DropCount() = 0;
    hom::SetStateDropHandler(&CountDrop);
  }
  // Empties the room's item list at the end of every test, so items added by Add do not reach the
  // next test's room.
  ~ItemStateTest() override { room_.Items.Clear(); }

  // Writes the given comma-separated Lua tables into the ItemStates table in infos/itemstates.lua,
  // where the items look up their states by name.
  void States(const std::string& records) {
    dir_.Write("infos/itemstates.lua", "ItemStates = {" + records + "}");
  }
  // Makes a 100 by 100 pixel item at (x, y) and puts it in the room's list. With the defaults it
  // spans 100..200 by 200..300, so its centre is at pixel (150, 250), which many tests press on.
  TestItem* Add(const std::string& name, int x = 100, int y = 200) {
    auto* item = new TestItem(&room_);
    item->Init(name, "", x, y, 100, 100, 0, "");
    room_.Items.AddToItemList(item);
    return item;
  }
  // Turns pixels into the room's 0..1 fractions. For example, Px(512, 384) gives (0.5, 0.5) and
  // Px(10, 0) gives about (0.0098, 0).
  static Vec2 Px(float x, float y) { return Vec2(x / 1024.0f, y / 768.0f); }
  // Writes the cursor position and the left button straight into the mouse singleton; the next
  // item Update reads them.
  static void Mouse(const Vec2& at, bool down) {
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    mouse.position = at;
    mouse.buttons[0].down = down;
  }
  // Claims the item under the cursor and moves it far enough to count as dragged.
  void StartDrag(TestItem* item, const Vec2& at) {
    Mouse(at, true);
    item->Update(0.0f);
    // Ten pixels is past the five-pixel threshold that DragCountsOnlyBeyondFivePixels checks, so
    // the second Update starts a real drag.
    Mouse(at + Px(10.0f, 0.0f), true);
    item->Update(0.0f);
  }
  // Returns the current store's record for a key, or null; the tests use the item's name as the
  // key.
  const hom::ItemStateRecord* Stored(const std::string& key) {
    return hom::HOMItemStateStore::Current().Find(key);
  }

  hom::HOMRoom room_;
};

// A tolerance of 1e-4 in fractions is about 0.1 pixel across 1024 pixels.
void ExpectNear(const Vec2& got, const Vec2& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST_F(ItemStateTest, FirstStateTakesOffsetsAndRotationAtOnceUnsetValuesKeepTheItems) {
  struct Case {
    const char* fields;
    Vec2 position;  // pixels
    float rotation;
  };
  // The -9999 fields count as unset, as the expectations show. Case one keeps x at 100, moves y by
  // 20 to 220 and keeps the rotation of 30. Case three keeps both the position and the rotation of
  // 30.
  const Case cases[] = {
      {"OffsetX = -9999, OffsetY = 20", {100, 220}, 30},
      {"OffsetX = 16, Rotation = 90", {116, 200}, 90},
      {"Rotation = -9999", {100, 200}, 30},
      {"OffsetY = -10, Rotation = 0", {100, 190}, 0},
  };
  std::string records;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Each case gets its own state s0..s3 with an OnChangeTo that marks a run, so any run would
    // show up in MarkedRuns.
    records += "{ Name = 's" + std::to_string(i) + "', OnChangeTo = 'ROOMTEST_MARK[x]', " +
               cases[i].fields + " },";
  }
  States(records);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].fields);
    // A fresh item name per case keeps each case from meeting a record stored for an earlier one.
    TestItem* item = Add("box" + std::to_string(i));
    // Gives the item a rotation of 30, which the unset Rotation fields must keep.
    item->SetRotationField(30.0f);
    // With false the state is only queued, which is why the current state is still null until the
    // Update below.
    item->SetState("s" + std::to_string(i), false);
    EXPECT_EQ(item->GetState()->GetCurrent(), nullptr) << "applied only at the update";
    item->Update(0.1f);
    ExpectNear(item->GetPosition(true), Px(cases[i].position.x, cases[i].position.y));
    EXPECT_FLOAT_EQ(item->GetRotation(), cases[i].rotation);
    EXPECT_FALSE(item->GetState()->IsChangePending());
  }
  // One more update lets a deferred OnChangeTo run, if one were queued, before the check that none
  // ran.
  item_test::TestItem* last = static_cast<TestItem*>(room_.Items.Items().back());
  last->Update(0.1f);
  EXPECT_TRUE(MarkedRuns().empty()) << "a first state runs no OnChangeTo";
}

TEST_F(ItemStateTest, ChangeAnimatesStoresBracketedNameAndRunsOnChangeToAfterwards) {
  States(
      "{ Name = 'shut', OnChangeTo = 'ROOMTEST_MARK[shut]' },"
      "{ Name = 'open', OffsetY = 40, Duration = 0.5, OnChangeTo = 'ROOMTEST_MARK[open]' }");
  TestItem* item = Add("box");
  item->SetState("shut", false);
  item->Update(0.1f);
  item->GetState()->OnClick(Vec2(0.0f, 0.0f), true);  // no LeftClick: nothing
  // The change is only queued, so the name still reads 'shut' until the next Update.
  item->SetState("open", false);
  EXPECT_EQ(item->GetState()->GetStateName(), "shut");

  // After 0.1 s of the 0.5 s change the state reads as the new name with the previous one in
  // brackets, in the store as well. The item has moved 0.1 / 0.5 = 0.2 of the 40 pixels, so it
  // stands 8 pixels down.
  item->Update(0.1f);
  EXPECT_EQ(item->GetState()->GetStateName(), "open[shut]");
  EXPECT_EQ(Stored("box")->state, "open[shut]");
  ExpectNear(item->GetPosition(true), Px(100.0f, 200.0f + 40.0f * 0.2f));

  // This 0.5 s update goes past the change's end, so the item is at 240. OnChangeTo still waits
  // for the update after that, which also drops the bracketed name.
  item->Update(0.5f);
  ExpectNear(item->GetPosition(true), Px(100.0f, 240.0f));
  EXPECT_TRUE(MarkedRuns().empty());
  item->Update(0.1f);
  EXPECT_EQ(MarkedRuns(), std::vector<std::string>{"open"});
  EXPECT_EQ(item->GetState()->GetStateName(), "open");
  EXPECT_EQ(Stored("box")->state, "open");
}

// With Duration 0 the item is not moved by the 50-pixel OffsetX and IsMoving is false right after
// SetState, but OnChangeTo still runs at the following update.
TEST_F(ItemStateTest, ZeroDurationChangeKeepsPositionAndRunsOnChangeToAtNextUpdate) {
  States(
      "{ Name = 'a' },"
      "{ Name = 'b', OffsetX = 50, Duration = 0, OnChangeTo = 'ROOMTEST_MARK[b]' }");
  TestItem* item = Add("box");
  // With true the state takes effect at once, so the name already reads "b[a]" before any Update.
  item->SetState("a", true);
  item->SetState("b", true);
  EXPECT_FALSE(item->GetState()->IsMoving());
  EXPECT_EQ(item->GetState()->GetStateName(), "b[a]");
  item->Update(0.1f);
  EXPECT_EQ(MarkedRuns(), std::vector<std::string>{"b"});
  ExpectNear(item->GetPosition(true), Px(100.0f, 200.0f));
}

TEST_F(ItemStateTest, RestoreOfPlainBracketedAndUnknownTexts) {
  States(
      "{ Name = 'shut' },"
      "{ Name = 'open', OffsetY = 40, Duration = 0.5, OnChangeTo = 'ROOMTEST_MARK[open]' }");
  TestItem* item = Add("box");
  item->SetState("shut", true);

  // Half-way through the change the item stood 20 pixels down.
  item->SetPositionField(Px(100.0f, 220.0f));
  // A bracketed text resumes the change, with the bracketed name as the previous state.
  item->GetState()->Restore("open[shut]");
  EXPECT_EQ(item->GetState()->GetPrevious()->Name, "shut");
  EXPECT_EQ(item->GetState()->GetStateName(), "open[shut]");
  // From the 220 it was left at, 0.25 s later the item is at 230, halfway to the 240 end.
  item->Update(0.25f);
  ExpectNear(item->GetPosition(true), Px(100.0f, 230.0f));
  // Together with the last 0.25 s, these 0.3 s reach past the 0.5 s duration, and the next update
  // runs OnChangeTo once.
  item->Update(0.3f);
  item->Update(0.1f);
  EXPECT_EQ(MarkedRuns(), std::vector<std::string>{"open"});

  MarkedRuns().clear();
  item->SetPositionField(Px(100.0f, 200.0f));
  // A plain name puts the item at the state's end place at once (200 + 40 = 240), and no
  // OnChangeTo follows.
  item->GetState()->Restore("open");
  ExpectNear(item->GetPosition(true), Px(100.0f, 240.0f));
  EXPECT_EQ(item->GetState()->GetStateName(), "open");
  item->Update(0.1f);
  EXPECT_TRUE(MarkedRuns().empty());

  // A text naming no known state leaves no current state and logs the text.
  item->GetState()->Restore("gone[shut]");
  EXPECT_EQ(item->GetState()->GetCurrent(), nullptr);
  EXPECT_TRUE(Logged("Could not restore item state gone[shut]"));
}

TEST_F(ItemStateTest, StoredStateComesBackWhenTheItemIsMadeAgain) {
  States(
      "{ Name = 'shut', LeftClick = 'open' },"
      "{ Name = 'open', OffsetY = 40, Duration = 0.2, LeftClick = 'shut' }");
  // The item record starts the box in 'shut', and its LeftClick leads to 'open'.
  Items("{ Name = 'box', IsVisible = true, IsActive = true, State = 'shut' }");
  {
    TestItem* item = Add("box");
    item->Update(0.1f);
    EXPECT_EQ(item->GetState()->GetCurrentStateName(), "shut");
    item->OnClick(Vec2(0.0f, 0.0f));
    // Five updates of 0.1 s cover the 0.2 s change plus the update that finishes it.
    for (int i = 0; i < 5; ++i) item->Update(0.1f);
    ExpectNear(item->GetPosition(true), Px(100.0f, 240.0f));
    // The box is removed and made again below, so it has to get its state back from the store.
    room_.Items.Clear();
  }
  TestItem* again = Add("box");
  ASSERT_NE(again->GetState(), nullptr);
  EXPECT_EQ(again->GetState()->GetStateName(), "open");
  again->Update(0.1f);
  // The stored 'open' wins over the record's State = 'shut', even after an update.
  EXPECT_EQ(again->GetState()->GetStateName(), "open") << "the record's first state lost";
  ExpectNear(again->GetPosition(true), Px(100.0f, 240.0f));
}

TEST_F(ItemStateTest, UnknownStateNameIsLoggedAndChangesNothing) {
  States("{ Name = 'a' }");
  TestItem* item = Add("box");
  item->SetState("a", true);
  item->SetState("zzz", true);
  // The unknown name leaves the current state as it was.
  EXPECT_EQ(item->GetState()->GetCurrentStateName(), "a");
  EXPECT_TRUE(Logged("Attempting to set invalid state zzz for item box !!"));
}

TEST_F(ItemStateTest, ClicksWhileAnotherIsDraggedWhileDraggingAndWhileOnlyClaimed) {
  States(
      "{ Name = 'free', CanDragX = true, CanDragY = true, LeftClick = 'free2',"
      "  OnDragDone = 'ROOMTEST_MARK[done]' },"
      "{ Name = 'free2', CanDragX = true, CanDragY = true }");
  enum Situation { kOtherDragged, kDragging, kClaimed };
  struct Case {
    Situation situation;
    bool clickChangesState;
    int dragDone;
  };
  // If another item is dragged, a click does nothing. If this item is really being dragged, the
  // click ends the drag, running OnDragDone once and not changing the state. If the item is only
  // pressed and not moved, the click acts as its LeftClick and queues 'free2'.
  const Case cases[] = {{kOtherDragged, false, 0}, {kDragging, false, 1}, {kClaimed, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    MarkedRuns().clear();
    // Every case starts with new items, so no claim or pending state carries over.
    room_.Items.Clear();
    TestItem* item = Add("box");
    // At x 600 the other item spans 600..700, well away from the cursor at 150.
    TestItem* other = Add("other", 600, 200);
    item->SetState("free", true);
    other->SetState("free", true);
    const Vec2 onItem = Px(150.0f, 250.0f);
    if (c.situation == kOtherDragged) {
      StartDrag(other, Px(650.0f, 250.0f));
    } else if (c.situation == kDragging) {
      StartDrag(item, onItem);
    } else {
      Mouse(onItem, true);
      item->Update(0.0f);
      // A press over the item with no movement already claims it.
      EXPECT_EQ(HOMItemState::GetDraggedItem(), item);
    }
    item->OnClick(onItem);
    EXPECT_EQ(item->GetState()->GetPendingName() == "free2", c.clickChangesState);
    EXPECT_EQ(static_cast<int>(MarkedRuns().size()), c.dragDone);
    // In both cases where this item held the claim, the click lets it go.
    if (c.situation != kOtherDragged) {
      EXPECT_EQ(HOMItemState::GetDraggedItem(), nullptr);
    }
    // The dragged item is shared static state; in the first case the other item still holds it, so
    // it is cleared before the next case and test.
    HOMItemState::SetDraggedItem(nullptr);
  }
}

// A touchpad's tap on a draggable item (its press and release in one frame) claims the item
// for that frame as a held click does, and lets it go the next, moved nowhere and dropped on
// nothing.
TEST_F(ItemStateTest, ATapClaimsADraggableItemForItsFrameOnly) {
  States("{ Name = 'free', CanDragX = true, OnDragDone = 'ROOMTEST_MARK[done]' }");
  TestItem* item = Add("box");
  item->SetState("free", true);
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  // The cursor rests over the item with the button up, and one update passes without a press.
  Mouse(Px(150.0f, 250.0f), false);
  item->Update(0.0f);
  // The device advances a frame, then gets a press and a release in that same frame.
  mouse.Update(0.02f);
  mouse.OnButtonDown(0);
  mouse.OnButtonUp(0);
  item->Update(0.0f);
  EXPECT_EQ(HOMItemState::GetDraggedItem(), item) << "the tap's frame: claimed";
  // In the next device frame the button has been up throughout, so the update lets the item go.
  mouse.Update(0.02f);
  item->Update(0.0f);
  EXPECT_EQ(HOMItemState::GetDraggedItem(), nullptr) << "the next frame: let go";
  EXPECT_TRUE(MarkedRuns().empty());
  EXPECT_EQ(DropCount(), 0);
  ExpectNear(item->GetPosition(true), Px(100.0f, 200.0f));
}

TEST_F(ItemStateTest, DragCountsOnlyBeyondFivePixelsAndEndsWithDoneListAndDrop) {
  States("{ Name = 'free', CanDragX = true, OnDragDone = 'ROOMTEST_MARK[done]' }");
  TestItem* item = Add("box");
  item->SetState("free", true);
  // The handler counts drag starts through the user pointer into the local `started`.
  int started = 0;
  hom::HOMItemRegistry::Instance()
      .GetEvent(hom::HOMItemRegistry::kDragStarted)
      .Register(
          this, [](hom::HOMItem*, void* user) { ++*static_cast<int*>(user); }, &started);

  const Vec2 grab = Px(150.0f, 250.0f);
  Mouse(grab, true);
  item->Update(0.0f);
  Mouse(grab + Px(5.0f, 0.0f), true);  // five pixels exactly: still only claimed
  item->Update(0.0f);
  EXPECT_FALSE(item->GetState()->IsDragging());
  EXPECT_FALSE(HOMItemState::IsDragInProgress());
  // Releasing after only claiming runs no OnDragDone, calls no drop handler and leaves the item in
  // place.
  Mouse(grab + Px(5.0f, 0.0f), false);
  item->Update(0.0f);
  EXPECT_TRUE(MarkedRuns().empty());
  EXPECT_EQ(DropCount(), 0);
  ExpectNear(item->GetPosition(true), Px(100.0f, 200.0f));

  Mouse(grab, true);
  item->Update(0.0f);
  // Six pixels passes the threshold, so the drag begins and the start event fires once.
  Mouse(grab + Px(6.0f, 0.0f), true);
  item->Update(0.0f);
  EXPECT_TRUE(HOMItemState::IsDragInProgress());
  EXPECT_EQ(started, 1);
  // The cursor is now 44 pixels right of where the drag began (at +6), so x is 100 + 44 = 144,
  // while y stays at 200.
  Mouse(grab + Px(50.0f, 30.0f), true);
  item->Update(0.0f);
  // It follows the cursor from where the drag started; CanDragY is off.
  ExpectNear(item->GetPosition(true), Px(144.0f, 200.0f));
  // Releasing after a real drag runs OnDragDone, calls the drop handler once and ends the drag.
  Mouse(grab + Px(50.0f, 30.0f), false);
  item->Update(0.0f);
  EXPECT_EQ(MarkedRuns(), std::vector<std::string>{"done"});
  EXPECT_EQ(DropCount(), 1);
  EXPECT_FALSE(HOMItemState::IsDragInProgress());
  // Registers nullptr for the same owner before `started`, which the handler writes through, goes
  // out of scope.
  hom::HOMItemRegistry::Instance()
      .GetEvent(hom::HOMItemRegistry::kDragStarted)
      .Register(this, nullptr);
}

TEST(ItemStateAngles, RangeLimitsInsideAndOutside) {
  struct Case {
    float min, max;
    bool invert;
    float angle, want;
  };
  // From 90..180, 200 goes to 180 (20 away), while 30 and 330 go to 90, which is 60 and 120 away
  // against 150 and 150 from 180. Inverted, angles outside the range stay, 120 goes to the nearer
  // 90 and 170 goes to 180. The full 0..360 range keeps 300.
  const Case cases[] = {
      {90, 180, false, 200, 180}, {90, 180, false, 30, 90},  {90, 180, false, 330, 90},
      {90, 180, false, 120, 120}, {90, 180, true, 200, 200}, {90, 180, true, 120, 90},
      {90, 180, true, 170, 180},  {0, 360, false, 300, 300},
  };
  for (const Case& c : cases) {
    hom::StateTurnRange range;
    range.min = c.min;
    range.max = c.max;
    range.invert = c.invert;
    EXPECT_FLOAT_EQ(hom::FitStateAngle(c.angle, range), c.want)
        << c.min << ".." << c.max << (c.invert ? " inverted, " : ", ") << c.angle;
  }
}

TEST(ItemStateAngles, DirectionRefusesOnlyShortTurnsAgainstIt) {
  struct Case {
    int dir;
    float change;
    bool refused;
  };
  // Direction 1 refuses a turn of -10 but not one of -200, which is more than half a turn.
  // Direction -1 refuses +10, and direction 0 refuses nothing.
  const Case cases[] = {{1, -10, true}, {1, 10, false},   {1, -200, false},
                        {-1, 10, true}, {-1, -10, false}, {0, -10, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(hom::IsStateTurnRefused(100.0f, 100.0f + c.change, c.dir), c.refused)
        << "dir " << c.dir << " change " << c.change;
  }
}

// The cursor position around a centre at which the screen angle is the given one.
Vec2 AtAngle(const Vec2& centre, float degrees) {
  // Dividing by 1024 and 768 keeps the radius at 40 pixels on both axes. At 0 degrees the point is
  // 40 pixels straight above the centre, and at 90 it is 40 pixels to the left.
  const float r = degrees * math::kDegToRad;
  return centre + Vec2(-std::sin(r) * 40.0f / 1024.0f, -std::cos(r) * 40.0f / 768.0f);
}

TEST_F(ItemStateTest, TurningStepsWhileDraggingOrOnlyOnReleaseWithSnap) {
  struct Case {
    const char* state;
    float whileDragged;
    float released;
  };
  // The drag begins at 10 degrees, so at 70 the item has turned by 60. With steps[4] that turn
  // jumps to the nearer quarter, 90, at once. With snap the item follows freely to 60 and only
  // jumps to 90 on release.
  const Case cases[] = {{"stepped", 90.0f, 90.0f}, {"snapped", 60.0f, 90.0f}};
  States(
      "{ Name = 'stepped', Rotation = 0, CanDragRotate = 'steps[4]' },"
      "{ Name = 'snapped', Rotation = 0, CanDragRotate = 'steps[4],snap' }");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    room_.Items.Clear();
    TestItem* item = Add(c.state);  // a name of its own: nothing stored for it yet
    item->SetState(c.state, true);
    const Vec2 centre = Px(150.0f, 250.0f);
    // Grab straight above the centre (screen angle 360, the item at 0).
    Mouse(AtAngle(centre, 0.0f), true);
    item->Update(0.0f);
    // Ten degrees on a 40-pixel radius moves the cursor about 7 pixels, past the five-pixel
    // threshold, so the drag starts here.
    Mouse(AtAngle(centre, 10.0f), true);
    item->Update(0.0f);
    ASSERT_TRUE(item->GetState()->IsDragging());
    // At 70 degrees the cursor is 60 degrees past where the drag began.
    Mouse(AtAngle(centre, 70.0f), true);
    item->Update(0.0f);
    EXPECT_NEAR(item->GetRotation(), c.whileDragged, 0.5f);
    Mouse(AtAngle(centre, 70.0f), false);
    item->Update(0.0f);
    EXPECT_NEAR(item->GetRotation(), c.released, 0.5f);
  }
}

TEST_F(ItemStateTest, ShakeWithDefaultTuningNeedsFiveQuickWideReversals) {
  struct Case {
    float dt;
    float swing;  // pixels either side
    int swings;
    size_t shakes;
  };
  const Case cases[] = {
      {0.05f, 60.0f, 7, 1},  // five reversals, each quick and wide enough
      {0.05f, 60.0f, 5, 0},  // only four reversals
      {0.3f, 60.0f, 7, 0},   // too slow
      {0.05f, 20.0f, 7, 0},  // too short
  };
  // The CanShake action marks a run, so MarkedRuns counts the shakes.
  States("{ Name = 'jar', CanDragX = true, CanShake = \"action['ROOMTEST_MARK']\" }");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dt << " s, " << c.swing << " px, " << c.swings);
    MarkedRuns().clear();
    room_.Items.Clear();
    TestItem* item = Add("box", 400, 200);
    item->SetState("jar", true);
    const Vec2 grab = Px(450.0f, 250.0f);
    // The item must already be dragged for the swings to count.
    StartDrag(item, grab);
    // The cursor alternates between swing pixels right and left of the grab point, with each
    // position held for dt seconds.
    for (int i = 0; i < c.swings; ++i) {
      Mouse(grab + Px(i % 2 == 0 ? c.swing : -c.swing, 0.0f), true);
      item->Update(c.dt);
    }
    EXPECT_EQ(MarkedRuns().size(), c.shakes);
    // Releasing ends the drag, so the next case starts with nothing claimed.
    Mouse(grab, false);
    item->Update(0.0f);
  }
}

TEST_F(ItemStateTest, ChangeWithUnsetRotationKeepsATurnMadeSince) {
  States("{ Name = 'a', Rotation = 0 }, { Name = 'b', Duration = 0.5 }");
  TestItem* item = Add("box");
  item->SetState("a", true);
  // State 'b' leaves Rotation unset, so the 75 degrees must survive every update of its 0.5 s
  // change.
  item->SetRotation(75.0f);  // as a turning drag leaves it
  item->SetState("b", true);
  for (int i = 0; i < 3; ++i) {
    item->Update(0.1f);
    EXPECT_FLOAT_EQ(item->GetRotation(), 75.0f);
  }
}

// With LinkRotation a turning state turns the attached children by the same change, and each
// child's new rotation is stored.
TEST_F(ItemStateTest, LinkedChildrenTurnWithTheItem) {
  States(
      "{ Name = 'shut', Rotation = 0, Children = 'lid,other', LinkRotation = true },"
      "{ Name = 'open', Rotation = 90, Duration = 1, Children = 'lid,other', LinkRotation = true },"
      "{ Name = 'loose', Rotation = 0, Duration = 1, Children = 'lid' }");
  TestItem* item = Add("box");
  TestItem* lid = Add("lid");
  TestItem* other = Add("other");
  // Giving the lid 10 degrees of its own shows that children turn by the change and are not set to
  // the item's angle.
  lid->SetRotation(10.0f);
  item->SetState("shut", true);
  ASSERT_EQ(item->GetChildren().size(), 2u);
  EXPECT_FLOAT_EQ(lid->GetRotation(), 10.0f) << "a first state turns no child";
  item->SetState("open", true);
  // After 0.1 s of the 1 s change the item is partway to 90. Each linked child has turned by the
  // same amount, the lid from its own 10.
  item->Update(0.1f);
  const float turned = item->GetRotation();
  ASSERT_GT(turned, 0.0f);
  ASSERT_LT(turned, 90.0f);
  EXPECT_NEAR(lid->GetRotation(), turned + 10.0f, 1e-3f);
  EXPECT_NEAR(other->GetRotation(), turned, 1e-3f);
  EXPECT_NEAR(Stored("lid")->rotation, turned + 10.0f, 1e-3f);
  // Twenty updates of 0.1 s finish the change, so the lid ends at 10 + 90 = 100.
  for (int i = 0; i < 20; ++i) item->Update(0.1f);
  EXPECT_NEAR(item->GetRotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(lid->GetRotation(), 100.0f, 1e-3f);
  // Without the link the children stay put.
  item->SetState("loose", true);
  for (int i = 0; i < 20; ++i) item->Update(0.1f);
  // fmod accepts both 0 and 360 as the end angle.
  EXPECT_NEAR(std::fmod(item->GetRotation() + 360.0f, 360.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(lid->GetRotation(), 100.0f, 1e-3f);
}

// Dragged along its path, the item's centre stays on the path, at the point nearest where the
// cursor wants it.
TEST_F(ItemStateTest, DraggedAlongItsPathTheItemStaysOnIt) {
  States("{ Name = 'rail', CanDragPath = 'jump' }");
  // The room gets a new layout with one straight path along y 250, from pixel 50 to pixel 650.
  room_.Layout = new hom::HOMLayout(&room_, false);
  hom::HOMWaypoint* from = room_.Layout->AddWaypoint(Px(50.0f, 250.0f), 0, 0.0f, -1);
  hom::HOMWaypoint* to = room_.Layout->AddWaypoint(Px(650.0f, 250.0f), 0, 0.0f, -1);
  room_.Layout->CreatePath(from)->AddPoint(to);
  room_.Layout->RebuildPaths(nullptr);
  TestItem* item = Add("box");  // its centre on the path, near its start
  item->SetState("rail", true);
  StartDrag(item, Px(150.0f, 250.0f));
  ASSERT_TRUE(item->GetState()->IsDragging());
  auto centre = [item] {
    const Vec2 c = item->GetPosition(true) + item->GetSize() * 0.5f;
    return Vec2(c.x * 1024.0f, c.y * 768.0f);
  };
  // Grabbed 10 pixels right of the centre: the wanted centre is (340, 330).
  Mouse(Px(350.0f, 330.0f), true);
  item->Update(0.0f);
  EXPECT_NEAR(centre().x, 340.0f, 2.0f);
  EXPECT_NEAR(centre().y, 250.0f, 1.0f);
  // The wanted centre is (590, 200); the nearest point on the path is (590, 250).
  Mouse(Px(600.0f, 200.0f), true);
  item->Update(0.0f);
  EXPECT_NEAR(centre().x, 590.0f, 2.0f);
  EXPECT_NEAR(centre().y, 250.0f, 1.0f);
  // Far beyond its end nothing on the path is near enough: the item stays where it is.
  Mouse(Px(1000.0f, 700.0f), true);
  item->Update(0.0f);
  EXPECT_NEAR(centre().x, 590.0f, 2.0f);
  Mouse(Px(1000.0f, 700.0f), false);
  item->Update(0.0f);
  EXPECT_FALSE(item->GetState()->IsDragging());
  room_.ClearLayout(true);
}

// A biped item's state hears its animation end: OnAnimEnd runs, then the state named by
// AnimationEnd follows at the next update.
TEST_F(ItemStateTest, AnimationEndRunsItsListAndMovesOn) {
  States(
      "{ Name = 'swing', Image = 'swing', AnimationEnd = 'rest',"
      "  OnAnimEnd = 'ROOMTEST_MARK[ended]' },"
      "{ Name = 'rest', Image = 'rest' }");
  // A biped item is used so that its state can get the animation's loop callback.
  auto* bell = new hom::HOMItemBiped(&room_);
  bell->Init("box", "", 100, 200, 100, 100, 0, "");
  room_.Items.AddToItemList(bell);
  bell->SetState("swing", true);
  bones::BipedInstance& biped = bell->GetBiped();
  // Setting the state installed the callback that reports the animation's end.
  ASSERT_NE(biped.loopCallback, nullptr);
  // The custom data follows the state's Image.
  EXPECT_EQ(bell->GetCustomData(), "swing");
  // Calls the loop callback as the biped would when its animation ends; OnAnimEnd runs at once.
  biped.loopCallback(&biped, nullptr, biped.loopUser);
  EXPECT_EQ(MarkedRuns(), std::vector<std::string>{"ended"});
  bell->Update(0.01f);
  // The state named by AnimationEnd only takes over at the next update, and its Image comes with
  // it.
  EXPECT_EQ(bell->GetState()->GetCurrentStateName(), "rest");
  EXPECT_EQ(bell->GetCustomData(), "rest");
}

TEST_F(ItemStateTest, TurnLimitsAreWrappedAndSwappedWhenReversed) {
  States("{ Name = 'dial', CanDragRotate = 'min[300],max[-300],dir[-1]' }");
  TestItem* item = Add("box");
  item->SetState("dial", true);
  const hom::StateTurnRange& range = item->GetState()->GetTurnRange();
  // min[300] stays 300 and max[-300] wraps to 60. Because dir[-1] reverses the limits they swap,
  // giving min 60 and max 300.
  EXPECT_FLOAT_EQ(range.min, 60.0f);
  EXPECT_FLOAT_EQ(range.max, 300.0f);
}

TEST_F(ItemStateTest, KeywordPairForcesItsStateAtTheNextUpdate) {
  States(
      "{ Name = 'up', Keywords = 'pulled:down' },"
      "{ Name = 'down', Rotation = 45, Duration = 0 }");
  TestItem* item = Add("box");
  item->SetState("up", true);
  // 'pulled:down' ties the keyword pulled to state 'down'. Once the keyword is set and the item
  // refreshed, the next update applies the state.
  Keywords("pulled");
  item->RefreshFromKeywords();
  item->Update(0.1f);
  EXPECT_EQ(item->GetState()->GetCurrentStateName(), "down");
}

TEST_F(ItemStateTest, CorrectStateAndCorrectVolumeOfTheRoomsLayout) {
  States(
      "{ Name = 'placed', IsCorrect = true, CorrectVolume = 2 },"
      "{ Name = 'loose' }");
  TestItem* item = Add("box", 100, 200);
  // Before any state is set GetState may be null, so the check short-circuits.
  EXPECT_FALSE(item->GetState() && item->GetState()->IsCorrect());
  item->SetState("loose", true);
  HOMItemState* state = item->GetState();
  ASSERT_NE(state, nullptr);
  EXPECT_FALSE(state->IsCorrect());
  EXPECT_FALSE(state->HasCorrectVolume());
  EXPECT_FALSE(state->IsInCorrectVolume());

  item->SetState("placed", true);
  EXPECT_TRUE(state->IsCorrect());
  EXPECT_TRUE(state->HasCorrectVolume());
  EXPECT_FALSE(state->IsInCorrectVolume());  // the room has no layout

  room_.Layout = new hom::HOMLayout(&room_, false);
  // The volume covers pixels 50..300 by 150..400.
  room_.Layout->AddVolume(Px(50, 150), Px(300, 400), 0);  // another type
  EXPECT_FALSE(state->IsInCorrectVolume());
  room_.Layout->AddVolume(Px(50, 150), Px(300, 400), 1);  // CorrectVolume 2 names type 1
  EXPECT_TRUE(state->IsInCorrectVolume());
  // Placed at x 250, the 100-pixel item reaches 350, past the volume's edge at 300.
  item->SetPosition(Px(250, 200), true);  // half outside
  EXPECT_FALSE(state->IsInCorrectVolume());
  // At (150, 250) the item spans 150..250 by 250..350, wholly inside the volume.
  item->SetPosition(Px(150, 250), true);
  EXPECT_TRUE(state->IsInCorrectVolume());
  room_.Layout->ClearVolumes();
  EXPECT_FALSE(state->IsInCorrectVolume());
  room_.ClearLayout(true);
  EXPECT_EQ(room_.Layout, nullptr);
}

TEST_F(ItemStateTest, DebugTextsNameTheRoomTheItemUnderTheMouseAndItsState) {
  Items(
      "{ Name = 'box', IsVisible = true, IsActive = true, Description = 'Tools inside' },"
      "{ Name = 'other', IsVisible = true, IsActive = true }");
  States("{ Name = 'open', CanDragX = true }");
  TestItem* box = Add("box", 100, 200);
  TestItem* other = Add("other", 400, 200);
  box->SetState("open", true);
  EXPECT_EQ(box->GetDescription(), "Tools inside");
  EXPECT_EQ(other->GetDescription(), "");
  // A nameless item matches no record, so its description is empty.
  EXPECT_EQ(TestItem(&room_).GetDescription(), "");  // no record
  // The string table entry gives the item's second debug line, "Wooden box".
  lang::StrMan::Instance().Add("box",
                               std::make_unique<lang::StrEntry>(lang::StrEntry{u"Wooden box"}));
  hom::RoomInfo info;
  info.File = "rooms/debug.lua";
  // The room points at a local RoomInfo; it is set back to null at the end, before the local goes
  // away.
  room_.Info = &info;
  FontManager& fonts = FontManager::Instance();
  fonts.ClearQueue();
  // Returns the queued texts and empties the queue, so each check sees only what was drawn since
  // the last one.
  auto texts = [&fonts] {
    std::vector<std::string> out;
    for (const FontManager::QueuedText& q : fonts.GetQueue()) out.push_back(q.text);
    fonts.ClearQueue();
    return out;
  };

  // The cursor rests on the box's centre with the button up.
  Mouse(Px(150.0f, 250.0f), false);
  room_.DrawDebug(Vec2(0.0f, 0.0f), 1.0f);
  // The queue is copied before texts() empties it, so the positions can be checked afterwards.
  const std::vector<FontManager::QueuedText> queue = fonts.GetQueue();
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Current room: rooms/debug.lua",
                         "Name : box\nWooden box\nRotation : 0\nScale : 100\nActive : 1",
                         "State : open"}));
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_FLOAT_EQ(queue[0].position.x, 0.01f);
  EXPECT_FLOAT_EQ(queue[0].position.y, 0.1f);
  ExpectNear(queue[1].position, Px(150.0f, 250.0f));  // at the item's centre
  ExpectNear(queue[2].position, Px(150.0f, 250.0f) + Vec2(0.0f, 0.015f));

  // While the item is dragged its state draws the room's layout as well.
  room_.Layout = new hom::HOMLayout(&room_, false);
  room_.Layout->AddVolume(Px(50, 150), Px(300, 400), 1);
  // Without a drag the state draws only its own line.
  box->GetInfoText(Vec2(0.0f, 0.0f), 1.0f, false);
  EXPECT_EQ(texts(), std::vector<std::string>{"State : open"});
  StartDrag(box, Px(150.0f, 250.0f));
  ASSERT_TRUE(box->GetState()->IsDragging());
  box->GetInfoText(Vec2(0.0f, 0.0f), 1.0f, false);
  // While the item is dragged, the layout's volume type "1" is drawn before the state line.
  EXPECT_EQ(texts(), (std::vector<std::string>{"1", "State : open"}));
  Mouse(Px(160.0f, 250.0f), false);
  box->Update(0.0f);

  // The log dump of the item.
  Log& log = Log::Instance();
  // Comment messages are also sent to the callback output so that Dump's lines reach Logged; the
  // old mask is put back right after.
  const uint32_t savedMask = log.outputMask[MSG_COMMENT];
  log.outputMask[MSG_COMMENT] |= LOG_OUT_CALLBACK;
  room_test::RoomLogLines().clear();
  box->Dump();
  other->Dump();
  log.outputMask[MSG_COMMENT] = savedMask;
  for (const char* line : {"ITEM: box", "    Has Data?    : YES", "    Active       : YES",
                           "    State        : open", "ITEM: other", "    State        : NONE"}) {
    EXPECT_TRUE(Logged(line)) << line;
  }
  // Neither dumped item has a record that reports no data.
  EXPECT_FALSE(Logged("Has Data?    : NO"));

  fonts.ClearQueue();
  room_.ClearLayout(true);
  room_.Info = nullptr;
  lang::StrMan::Instance().Remove("box");
}

}  // namespace
