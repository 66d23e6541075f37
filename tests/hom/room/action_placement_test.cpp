// Placement and animation actions: moving and placing items, the hover cursor, animations
// that end by themselves or by a change, and cutscene items started over an item.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "action_test_fixture.h"
#include "cutscene/character.h"
#include "cutscene/video.h"
#include "ui/biped_instance.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_actions_placement.h"
#include "hom/room/hom_item_kinds.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "room_fixture.h"

namespace {

using action_test::ActionTest;
using action_test::PlainItem;

// The fixture routes bad-data and error log lines through room_test::KeepRoomLogLine by adding the
// callback bit to those two levels' masks. The old callback and masks are saved first and put back
// in the destructor.
class PlacementTest : public ActionTest {
 protected:
  PlacementTest() {
    Log& log = Log::Instance();
    savedCallback_ = log.lineCallback;
    for (int level : {MSG_BADDATA, MSG_ERROR}) {
      savedMasks_[level] = log.outputMask[level];
      log.outputMask[level] |= LOG_OUT_CALLBACK;
    }
    log.lineCallback = &room_test::KeepRoomLogLine;
    room_test::RoomLogLines().clear();
  }
  ~PlacementTest() override {
    Log& log = Log::Instance();
    log.lineCallback = savedCallback_;
    for (int level : {MSG_BADDATA, MSG_ERROR}) log.outputMask[level] = savedMasks_[level];
  }
  // This hides the base fixture's Logged, so checks in these tests search the room log lines
  // collected by the callback.
  static bool Logged(const std::string& text) {
    for (const std::string& line : room_test::RoomLogLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The character is 100 by 100 at the origin, and the room's item list holds it like any added
  // item.
  hom::HOMItemCharacter* AddCharacter(const std::string& name) {
    auto* item = new hom::HOMItemCharacter(&room_);
    item->Init(name, "", 0, 0, 100, 100, 0, "");
    room_.Items.AddToItemList(item);
    return item;
  }

  Log::LineCallback savedCallback_ = nullptr;
  // Indexed by log level, and only the MSG_BADDATA and MSG_ERROR slots are filled and restored.
  uint32_t savedMasks_[8] = {};
};

// Pixel targets are read against 1024 by 768, so 512|384 is (0.5, 0.5), and the item is halfway at
// (0.25, 0.25) after 1 s of 2. With no time, 4 s applies: from 0.5 back to 0, it reads 0.25 after
// 2 s.
TEST_F(PlacementTest, MoveItemRunsToThePixelTargetOverItsTime) {
  hom::HOMItem* item = Add("cart", 0, 0);
  Run("MOVE_ITEM[512|384|2]", item);
  Tick(1.0f);
  EXPECT_NEAR(item->GetPosition(true).x, 0.25f, 1e-5f);
  EXPECT_NEAR(item->GetPosition(true).y, 0.25f, 1e-5f);
  Tick(1.1f);
  EXPECT_FLOAT_EQ(item->GetPosition(true).x, 0.5f);
  EXPECT_FLOAT_EQ(item->GetPosition(true).y, 0.5f);
  EXPECT_TRUE(item->GetActions().empty());

  // Without a time the action's four seconds apply.
  Run("MOVE_ITEM[0|0]", item);
  Tick(2.0f);
  EXPECT_NEAR(item->GetPosition(true).x, 0.25f, 1e-5f);
}

TEST_F(PlacementTest, MoveItemWaitsOutItsDelayAndStartsFromWhereTheItemThenIs) {
  hom::HOMItem* item = Add("cart", 0, 0);
  // The record's text fields give a target of 1024 (x = 1.0), a y of 0 and one second of movement.
  hom::ActionInfo record{"mv", "MOVE_ITEM", "cart", 2.0f, "1024", "0", "1"};
  auto action = std::make_unique<hom::HOMActionMoveItem>(item, &record, &room_);
  action->Delay().duration = 2.0f;
  action->Delay().remaining = 2.0f;
  item->AddAction(std::move(action), true, true);
  // The item is moved to x = 0.5 during the delay, and the move later starts from there, not from
  // 0.
  Tick(1.0f);
  item->SetPosition(Vec2(0.5f, 0.0f), true);
  Tick(0.9f);
  EXPECT_FLOAT_EQ(item->GetPosition(true).x, 0.5f) << "nothing moves during the delay";
  // The tick that ends the delay moves nothing; the next 0.5 s then gives half the way from 0.5 to
  // 1.0, which is 0.75.
  Tick(0.2f);  // starts here
  Tick(0.5f);
  EXPECT_NEAR(item->GetPosition(true).x, 0.75f, 1e-5f);
  item->FinishActions();
  EXPECT_FLOAT_EQ(item->GetPosition(true).x, 1.0f) << "finishing lands on the target";
}

// Each case ticks 0.5 s after the run, so an action that slipped through would have moved the
// cart, stayed queued or added an item.
TEST_F(PlacementTest, RefusedActionsLogAndChangeNothing) {
  struct Case {
    const char* text;
    bool withItem;
    bool withRoom;
    const char* message;
  };
  const Case cases[] = {
      {"MOVE_ITEM[10|10]", false, true, " Mover action needs a valid item!"},
      {"MOVE_ITEM[10]", true, true, " Mover action need at least Var1 and Var2 set!"},
      {"MOVE_ITEM[10|-1]", true, true, "valid coordinates in Var1 and Var2!!!"},
      {"MOVE_ITEM[ten|10]", true, true, "valid coordinates in Var1 and Var2!!!"},
      {"PLACE_ITEM[other]", false, true, " doesn't exist!"},
      {"PLACE_ITEM", true, true, " PLACE_ITEM action need Var1 to place item!"},
      {"PLACE_ITEM[missing]", true, true, " Item missing doesn't exist!"},
      {"SET_CURSOR[hand]", false, true, " doesn't exists"},
      {"SET_CURSOR", true, true, " SET_CURSOR action need Var1 for cursor name!"},
      {"SET_STATE[open]", false, true, " Set state requires a valid item!!"},
      {"SET_STATE", true, true, " Set state requires at least Var1 set!!"},
      {"SET_ANIMATION[x]", false, true, "Set animation action needs a valid item!"},
      {"START_CUTSCENE[walk]", true, false, " Start cutscene needs valid room!"},
      {"START_CUTSCENE", true, true, " Start cutscene need at least Var1 set!"},
  };
  hom::HOMItem* item = Add("cart", 100, 100);
  Add("other", 500, 500);
  for (const Case& c : cases) {
    room_test::RoomLogLines().clear();
    const size_t items = room_.Items.Items().size();
    Run(c.text, c.withItem ? item : nullptr, c.withRoom);
    Tick(0.5f);
    EXPECT_TRUE(Logged(c.message)) << c.text;
    // The cart was added at 100 pixels, which is 100 / 1024 in room units.
    EXPECT_FLOAT_EQ(item->GetPosition(true).x, 100.0f / 1024.0f) << c.text;
    EXPECT_TRUE(item->GetActions().empty()) << c.text;
    EXPECT_EQ(room_.Items.Items().size(), items) << c.text;
  }
  EXPECT_TRUE(item->GetCursorName().empty());
}

TEST_F(PlacementTest, PlaceItemTakesTheInitialOrTheCurrentPlaceAndCursorIsStored) {
  hom::HOMItem* item = Add("cart", 0, 0);
  hom::HOMItem* shelf = Add("shelf", 512, 384);
  shelf->SetPosition(Vec2(0.25f, 0.25f), true);
  // The upper-case name still finds the shelf. Without Var2, the item goes to the shelf's initial
  // place (512, 384 → 0.5, 0.5); with [shelf|1] it goes to the shelf's current place, 0.25.
  Run("PLACE_ITEM[SHELF]", item);
  EXPECT_FLOAT_EQ(item->GetPosition(true).x, 0.5f);
  EXPECT_FLOAT_EQ(item->GetPosition(true).y, 0.5f);
  Run("PLACE_ITEM[shelf|1]", item);
  EXPECT_FLOAT_EQ(item->GetPosition(true).x, 0.25f);
  EXPECT_TRUE(item->GetActions().empty());

  // The cursor name goes both onto the item and into its stored record.
  Run("SET_CURSOR[hand]", item);
  EXPECT_EQ(item->GetCursorName(), "hand");
  const hom::ItemStateRecord* stored =
      hom::HOMItemStateStore::Current().Find(item->GetPersistentKey());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->cursor, "hand");
}

// Both actions set the animation, hook the character's first event hook and wait non-blocking.
// Firing the hook ends the action on the next tick, unhooks it and runs the Var2 list in the room;
// only SET_ANIMATION puts "idle" back.
TEST_F(PlacementTest, CharacterAnimationEndsWithItsHookAndSetAnimationRestores) {
  for (bool restore : {true, false}) {
    SCOPED_TRACE(restore ? "SET_ANIMATION" : "CHANGE_ANIMATION");
    Runs().clear();
    hom::HOMItemCharacter* guide = AddCharacter("guide");
    guide->SetCustomData("idle");
    Run(std::string(restore ? "SET_ANIMATION" : "CHANGE_ANIMATION") + "[wave|after]", guide);
    EXPECT_EQ(guide->GetCustomData(), "wave");
    ASSERT_EQ(guide->GetActions().size(), 1u);
    EXPECT_FALSE(guide->GetActions()[0]->IsBlocking());
    cutscene::Character::EventHook& ended = guide->GetCharacter().GetEventHook(0);
    EXPECT_EQ(ended.Count(), 1u);
    Tick(0.1f);
    EXPECT_EQ(guide->GetActions().size(), 1u);
    ended.Fire(nullptr);
    Tick(0.1f);
    EXPECT_TRUE(guide->GetActions().empty());
    EXPECT_EQ(ended.Count(), 0u);
    EXPECT_EQ(guide->GetCustomData(), restore ? "idle" : "wave");
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].list, "after");
    EXPECT_EQ(Runs()[0].room, &room_);
    // The guide is removed so that the next pass starts with a fresh character and an unused hook.
    room_.Items.Remove(guide, true);
  }
}

// A biped ends the action through its end callback, a video through its finished event; then
// SET_ANIMATION plays the animation the item was placed with again and the end list runs.
TEST_F(PlacementTest, BipedAndVideoAnimationsEndWithTheirOwnEnd) {
  auto* walker = new hom::HOMItemBiped(&room_);
  walker->Init("walker", "", 0, 0, 100, 100, 0, "idle");
  room_.Items.AddToItemList(walker);
  Runs().clear();
  Run("SET_ANIMATION[wave|after]", walker);
  EXPECT_EQ(walker->GetCustomData(), "wave");
  bones::BipedInstance& biped = walker->GetBiped();
  EXPECT_FALSE(biped.loop) << "it stops on its last frame";
  ASSERT_NE(biped.loopCallback, nullptr);
  Tick(0.1f);
  ASSERT_EQ(walker->GetActions().size(), 1u);
  // The end callback is called by hand, with the biped's own user value, as the biped would call
  // it on its last frame.
  biped.loopCallback(&biped, nullptr, biped.loopUser);
  Tick(0.01f);
  EXPECT_TRUE(walker->GetActions().empty());
  // Restoring gives back the animation the walker was placed with, turns looping back on and
  // clears the callback.
  EXPECT_EQ(walker->GetCustomData(), "idle");
  EXPECT_TRUE(biped.loop);
  EXPECT_EQ(biped.loopCallback, nullptr);
  ASSERT_EQ(Runs().size(), 1u);
  EXPECT_EQ(Runs()[0].list, "after");

  // Three frames that play once.
  dir_.Write("cutscenes/clip.lua",
             "VideoSettings = { Looping = 1 }\n"
             "VideoObjects = { { Type = 'sprite', Name = 'a', ID = 0, Vis = 'none',"
             " Timeline = { { Frame = 0 }, { Frame = 2 } } } }");
  dir_.Write("cutscenes/idle.lua", "VideoObjects = {}");
  auto* tv = new hom::HOMItemVideo(&room_);
  tv->Init("tv", "idle", 0, 0, 100, 100, 0, "idle");
  room_.Items.AddToItemList(tv);
  tv->Update(0.01f);
  Runs().clear();
  Run("SET_ANIMATION[clip|shown]", tv);
  cutscene::Video* clip = tv->GetVideo();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(tv->GetCustomData(), "clip");
  EXPECT_FALSE(clip->looping);
  // The count is taken after the action has hooked in, so the check after the end shows the action
  // removed exactly its own listener.
  const size_t listeners = clip->finishedEvent.Count();
  Tick(0.01f);
  ASSERT_EQ(tv->GetActions().size(), 1u) << "the clip is still playing";
  clip->finishedEvent.Fire(clip);
  Tick(0.01f);
  EXPECT_TRUE(tv->GetActions().empty());
  EXPECT_EQ(clip->finishedEvent.Count(), listeners - 1);
  // The placed animation comes back as the pending name rather than at once.
  EXPECT_EQ(tv->GetPendingName(), "idle");
  ASSERT_EQ(Runs().size(), 1u);
  EXPECT_EQ(Runs()[0].list, "shown");
}

// When something else changes the animation, the action ends on its next tick and leaves that
// change in place.
TEST_F(PlacementTest, AnimationChangedElsewhereEndsTheActionWithoutRestoring) {
  hom::HOMItemCharacter* guide = AddCharacter("guide");
  guide->SetCustomData("idle");
  Run("SET_ANIMATION[wave]", guide);
  guide->SetCustomData("sit");
  Tick(0.1f);
  EXPECT_TRUE(guide->GetActions().empty());
  EXPECT_EQ(guide->GetCustomData(), "sit");
}

TEST_F(PlacementTest, DeletedAnimationActionLeavesTheCharacterHook) {
  hom::HOMItemCharacter* guide = AddCharacter("guide");
  hom::ActionInfo record{"anim", "SET_ANIMATION", "guide", -1.0f, "wave", "", ""};
  // The action is run directly, outside any item's list, so deleting it is the only thing that can
  // unhook it.
  auto* action = new hom::HOMActionSetAnimation(guide, &record, &room_, true);
  action->Run();
  cutscene::Character::EventHook& ended = guide->GetCharacter().GetEventHook(0);
  EXPECT_EQ(ended.Count(), 1u);
  delete action;
  EXPECT_EQ(ended.Count(), 0u);
  ended.Fire(nullptr);  // reaches no deleted action
}

// A "smoke" item takes the animation name and needs no waiting action; an item of another kind is
// not changed at all.
TEST_F(PlacementTest, AnimationOnOtherKindsEndsAtOnceOrByTimer) {
  PlainItem* smoke = Add("smoke", 0, 0);
  smoke->type = "smoke";
  Run("SET_ANIMATION[puff]", smoke);
  EXPECT_EQ(smoke->GetCustomData(), "puff");
  EXPECT_TRUE(smoke->GetActions().empty());

  PlainItem* plain = Add("plain", 0, 0);
  Run("SET_ANIMATION[puff]", plain);
  EXPECT_TRUE(plain->GetCustomData().empty()) << "other kinds are left alone";
  EXPECT_TRUE(plain->GetActions().empty());

  // A video item without its video runs until the action's timer.
  PlainItem* tv = Add("tv", 0, 0);
  tv->type = "video";
  room_test::RoomLogLines().clear();
  // Missing Var1 is logged, yet the video-type item still gets an action, which lasts until its 4
  // s timer.
  Run("CHANGE_ANIMATION", tv);
  EXPECT_TRUE(Logged("Set animation action need at least Var1 set!"));
  Tick(3.9f);
  EXPECT_EQ(tv->GetActions().size(), 1u);
  Tick(0.2f);
  EXPECT_TRUE(tv->GetActions().empty());
}

// Over an item, the scene copies the door's place (256, 192 → 0.25, 0.25) and size (100 / 1024 by
// 100 / 768) one layer below it (5 → 4). With Var2 1, or with no item, it covers the whole screen
// at layer -2. Each scene is added as one new item, not hinted or sparkling, and the room's sort
// is flagged.
TEST_F(PlacementTest, StartCutsceneCoversTheItemOrTheWholeScreen) {
  dir_.Write("cutscenes/walk.lua", "Cutscene = { Actors = {} }");
  hom::HOMItem* door = Add("door", 256, 192);
  door->SetLayer(5);
  struct Case {
    const char* text;
    hom::HOMItem* item;
    Vec2 at, size;
    int32_t layer;
  };
  const Case cases[] = {
      {"START_CUTSCENE[walk]", door, Vec2(0.25f, 0.25f), Vec2(100.0f / 1024, 100.0f / 768), 4},
      {"START_CUTSCENE[walk|1]", door, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), -2},
      {"START_CUTSCENE[walk|0]", nullptr, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), -2},
  };
  for (const Case& c : cases) {
    const size_t before = room_.Items.Items().size();
    Run(c.text, c.item);
    ASSERT_EQ(room_.Items.Items().size(), before + 1) << c.text;
    EXPECT_TRUE(room_.SortPending) << c.text;
    auto* scene = dynamic_cast<hom::HOMItemCutscene*>(room_.FindItem("walk"));
    ASSERT_NE(scene, nullptr) << c.text;
    EXPECT_EQ(scene->GetCutscene().GetFileName(), "cutscenes/walk.lua");
    EXPECT_FALSE(scene->IsHint());
    EXPECT_FALSE(scene->IsSparkle());
    EXPECT_EQ(scene->GetLayer(), c.layer) << c.text;
    EXPECT_NEAR(scene->GetPosition(true).x, c.at.x, 1e-5f) << c.text;
    EXPECT_NEAR(scene->GetPosition(true).y, c.at.y, 1e-5f) << c.text;
    EXPECT_NEAR(scene->GetSize().x, c.size.x, 1e-5f) << c.text;
    EXPECT_NEAR(scene->GetSize().y, c.size.y, 1e-5f) << c.text;
    // The scene is removed and the sort flag reset, so each case checks only its own effects.
    room_.Items.Remove(scene, true);
    room_.SortPending = false;
  }
}

}  // namespace
