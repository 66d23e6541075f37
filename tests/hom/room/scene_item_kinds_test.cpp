// Items that host a video, an in-room cutscene, a puzzle or a text block, and the room item
// standing in a cutscene as an actor.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cutscene/video.h"
#include "doubles/fake_content.h"
#include "editor/part_editor.h"
#include "effect_test_fixture.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_blocking_effects.h"
#include "hom/room/hom_item_actor.h"
#include "hom/room/hom_room_pool.h"
#include "hom/data/hom_data_scenery.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "puzzle/puzzle_system.h"
#include "room_fixture.h"
#include "ui/font_manager.h"
#include "ui/mouse_device.h"
#include "vfx/zoom_lens.h"
#include "ui/ui_manager.h"

namespace {

using item_test::TestItem;

// Three frames; the second raises an action text.
std::string SceneVideo(const std::string& event) {
  return R"(VideoSettings = { Looping = 0, NativeWidth = 1024, NativeHeight = 768 }
VideoObjects = {
  { Type = "sprite", Name = "a", ID = 0, Pos = { 0.5, 0.5 }, Size = { 0.2, 0.1 }, Vis = "none",
    Timeline = { { Frame = 0 }, { Frame = 1, TriggerEvent = ")" +
         event + R"(" }, { Frame = 2 } } },
})";
}

// The runs of SCENE_REC actions: its Var1 and the item it ran on (none for a room list).
std::vector<std::pair<std::string, hom::HOMItem*>>& SceneRuns() {
  static std::vector<std::pair<std::string, hom::HOMItem*>> runs;
  return runs;
}

class SceneRecAction : public hom::HOMAction {
 public:
  using hom::HOMAction::HOMAction;
  void Execute() override {
    SceneRuns().emplace_back(record_->Var1, item_);
    done_ = true;
  }
};

std::unique_ptr<hom::HOMAction> MakeSceneRec(hom::HOMItem* item, hom::ActionInfo* record,
                                             hom::HOMRoom* room) {
  return std::make_unique<SceneRecAction>(item, record, room);
}

class SceneItemTest : public room_test::RoomTest {
 protected:
  SceneItemTest() {
    std::filesystem::create_directories(dir_.File("cutscenes"));
    std::filesystem::create_directories(dir_.File("puzzle"));
    room_.SetSize(1024, 768);
    room_.Name = "hall";
    Items(
        "{ Name = 'tv', IsVisible = true, IsActive = true },"
        "{ Name = 'pz', IsVisible = true, IsActive = true },"
        "{ Name = 'hall', IsVisible = true, IsActive = true },"
        "{ Name = 'box', IsVisible = true, IsActive = true }");
    SceneRuns().clear();
    hom::HOMActionRegistry::Instance().Register("SCENE_REC", &MakeSceneRec, true);
    content_.sounds = &sounds_;
  }
  ~SceneItemTest() override {
    room_.Items.Clear();
    hom::HOMActionRegistry::Instance().Unregister("SCENE_REC");
    hom::HOMBlockingEffects::Instance().Clear(true);
  }

  template <typename T>
  T* AddKind(const std::string& name, const std::string& customData = "",
             const std::string& extra = "") {
    auto* item = new T(&room_);
    item->Init(name, customData, 100, 100, 200, 200, 0, extra);
    room_.Items.AddToItemList(item);
    return item;
  }
  TestItem* AddPlain(const std::string& name) {
    auto* item = new TestItem(&room_);
    item->Init(name, "", 0, 0, 10, 10, 0, "");
    room_.Items.AddToItemList(item);
    return item;
  }
  void NonInteractive(const std::string& names) {
    dir_.Write("infos/noninteractive_scenes.lua", "Cutscenes = { " + names + " }");
    hom::HOMNonInteractiveScenes::Instance().Load();
  }
  static bool Blocks(const void* object) {
    const auto& list = hom::HOMBlockingEffects::Instance().Blockers;
    return std::find(list.begin(), list.end(), object) != list.end();
  }

  hom::HOMRoom room_;
  effect_test::RecordingSounds sounds_;
  test_doubles::FakeContent content_;
};

TEST_F(SceneItemTest, VideoNameSetTwiceBeforeAnUpdatePlaysOnlyTheSecondAndRunsItsActions) {
  dir_.Write("cutscenes/first.lua", SceneVideo("SCENE_REC[first]"));
  dir_.Write("cutscenes/second.lua", SceneVideo("SCENE_REC[second]"));
  auto* tv = AddKind<hom::HOMItemVideo>("tv", "first");
  tv->SetCustomData("second");
  EXPECT_EQ(tv->GetVideo(), nullptr) << "the switch waits for the update";
  tv->Update(0.01f);
  ASSERT_NE(tv->GetVideo(), nullptr);
  EXPECT_EQ(tv->GetCustomData(), "second");
  EXPECT_EQ(cutscene::VideoCache::Instance().Active().size(), 1u);
  for (int i = 0; i < 4; ++i) tv->Update(0.03f);
  ASSERT_FALSE(SceneRuns().empty());
  EXPECT_EQ(SceneRuns().front().first, "second");
  EXPECT_EQ(SceneRuns().front().second, nullptr) << "a video's action runs on the room";

  // The video goes back to the cache without the item's hook and relay.
  cutscene::Video* old = tv->GetVideo();
  tv->SetCustomData("first");
  tv->Update(0.01f);
  EXPECT_NE(tv->GetVideo(), old);
  EXPECT_EQ(old->eventUser, nullptr);
  EXPECT_FALSE(old->finishedEvent.HasListeners());
}

// The "video" effect on a video item: the clip switches while the item glows and back after,
// and the effect listens to the item's video, whichever clip plays.
TEST_F(SceneItemTest, VideoEffectSwitchesClipsAndHearsTheItemsVideo) {
  dir_.Write("cutscenes/news.lua", SceneVideo(""));
  dir_.Write("cutscenes/cartoon.lua", SceneVideo(""));
  auto* tv = AddKind<hom::HOMItemVideo>("tv", "news");
  tv->Update(0.01f);
  tv->SetGlow(true, false, false, "video[cartoon]");
  tv->Update(0.01f);
  ASSERT_NE(dynamic_cast<hom::HOMVisualFxVideo*>(tv->GetNamedEffect()), nullptr);
  EXPECT_EQ(tv->GetCustomData(), "cartoon");
  EXPECT_TRUE(tv->GetVideoEvent().HasListeners());
  tv->SetGlow(false, false, false, "video[cartoon]");
  tv->Update(0.01f);
  EXPECT_EQ(tv->GetCustomData(), "news");
  tv->SetGlow(false, false, false, "");
  EXPECT_FALSE(tv->GetVideoEvent().HasListeners()) << "a deleted effect leaves the event";

  // The clip's end reaches the effect: while started it stays, once stopped it ends there.
  auto fx = hom::HOMVisualFxFactory::Instance().Create("video[cartoon]", tv);
  fx->Start();
  for (int i = 0; i < 10; ++i) tv->Update(0.05f);
  EXPECT_TRUE(fx->IsActive());
  fx->Stop();
  fx->active = true;  // still drawing as far as the item knows
  tv->Update(0.01f);
  EXPECT_EQ(tv->GetCustomData(), "news");
  for (int i = 0; i < 10 && fx->IsActive(); ++i) tv->Update(0.05f);
  EXPECT_FALSE(fx->IsActive());
}

TEST_F(SceneItemTest, NonInteractiveVideoBlocksUntilHiddenAndAgainWhenShownRewound) {
  NonInteractive("'scene'");
  dir_.Write("cutscenes/scene.lua", SceneVideo(""));
  auto* tv = AddKind<hom::HOMItemVideo>("tv", "scene");
  tv->Update(0.01f);
  EXPECT_TRUE(tv->IsNonInteractive());
  EXPECT_TRUE(Blocks(tv));
  tv->Update(0.04f);
  const int32_t frame = tv->GetFrame();
  EXPECT_GT(frame, 0);

  tv->SetVisible(false);
  tv->Update(0.01f);
  EXPECT_FALSE(Blocks(tv));
  EXPECT_FALSE(tv->IsBlocking());

  tv->SetVisible(true);
  EXPECT_EQ(tv->GetFrame(), 0);
  EXPECT_TRUE(Blocks(tv));

  // At its last frame it lets go.
  for (int i = 0; i < 10; ++i) tv->Update(0.05f);
  EXPECT_FALSE(Blocks(tv));

  // Rewound in its editor it blocks nothing; closed at an early frame it blocks again.
  cutscene::Video* video = tv->GetVideo();
  video->OpenEditor();
  ASSERT_NE(video->GetEditor(), nullptr);
  video->SetFrame(0);
  tv->Update(0.01f);
  EXPECT_FALSE(Blocks(tv));
  video->CloseEditor();
  video->SetFrame(0);
  tv->Update(0.01f);
  EXPECT_TRUE(Blocks(tv));
}

TEST_F(SceneItemTest, PausedVideoKeepsItsFrame) {
  dir_.Write("cutscenes/clip.lua", SceneVideo(""));
  auto* tv = AddKind<hom::HOMItemVideo>("tv", "clip");
  tv->Update(0.04f);
  const int32_t frame = tv->GetFrame();
  tv->SetPaused(true);
  for (int i = 0; i < 3; ++i) tv->Update(0.02f);
  EXPECT_EQ(tv->GetFrame(), frame);
  tv->SetPaused(false);
  tv->Update(0.02f);
  EXPECT_GT(tv->GetFrame(), frame);
}

TEST_F(SceneItemTest, VideoInfoTextNamesTheClipAndItsFrameBelowTheItemsLines) {
  dir_.Write("cutscenes/clip.lua", SceneVideo(""));
  auto* tv = AddKind<hom::HOMItemVideo>("tv", "clip");
  FontManager& fonts = FontManager::Instance();
  fonts.ClearQueue();
  tv->GetInfoText(Vec2(0.0f, 0.0f), 1.0f, false);
  EXPECT_TRUE(fonts.GetQueue().empty()) << "no video yet";
  tv->Update(0.04f);
  ASSERT_NE(tv->GetVideo(), nullptr);
  tv->GetInfoText(Vec2(0.0f, 0.0f), 1.0f, true);
  const auto& queue = fonts.GetQueue();
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].text.rfind("Name : tv\n", 0), 0u) << queue[0].text;
  const std::string want = "Video : " + tv->GetVideo()->GetPath() + "\nFrame : " +
                           std::to_string(tv->GetFrame()) + " / " +
                           std::to_string(tv->GetVideo()->frameCount);
  EXPECT_EQ(queue[1].text, want);
  // At the item's centre, 0.08 lower.
  EXPECT_NEAR(queue[1].position.x, 200.0f / 1024.0f, 1e-5f);
  EXPECT_NEAR(queue[1].position.y, 200.0f / 768.0f + 0.08f, 1e-5f);
  fonts.ClearQueue();
}

TEST_F(SceneItemTest, CutsceneActionGoesToItsItemTheRoomOrANamedItem) {
  dir_.Write("cutscenes/walk.lua", R"(
Cutscene = { Actors = { "a" } }
a = { Type = "decal", Frames = {
  { CustomAction = "SCENE_REC[own]" },
  { CustomAction = "SCENE_REC[room]", CustomTarget = "HALL" },
  { CustomAction = "SCENE_REC[box]", CustomTarget = "box" },
  { CustomAction = "SCENE_REC[none]", CustomTarget = "missing" },
} })");
  TestItem* hall = AddPlain("hall");
  TestItem* box = AddPlain("box");
  auto* scene = AddKind<hom::HOMItemCutscene>("walk");
  for (int i = 0; i < 5; ++i) scene->Update(0.1f);
  using Run = std::pair<std::string, hom::HOMItem*>;
  const std::vector<Run> want = {{"own", scene}, {"room", nullptr}, {"box", box}};
  EXPECT_EQ(SceneRuns(), want);
  (void)hall;

  SceneRuns().clear();
  scene->SetVisible(false);
  scene->GetCutscene().Load("cutscenes/walk.lua");
  scene->Update(0.5f);
  EXPECT_TRUE(SceneRuns().empty()) << "a hidden cutscene stands still";
}

// A press reaches a puzzle item through the room (the game state offers the room the presses
// the interface did not take); its release is the puzzle's wherever it lands.
TEST_F(SceneItemTest, InactivePuzzleGetsOneReleaseThenNoInput) {
  dir_.Write("puzzle/pz.lua", "");
  auto* pz = AddKind<hom::HOMItemPuzzle>("pz");
  ASSERT_NE(pz->GetPuzzle(), nullptr) << "loaded by the item's name";
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  input::ButtonRecord left;
  left.changed = left.down = true;
  auto press = [&] {
    mouse.OnButtonDown(0);
    room_.OnButtonPress(left, mouse.position);
  };
  mouse.OnMove(Vec2(0.9f, 0.9f));
  press();
  pz->Update(0.01f);
  EXPECT_TRUE(pz->IsButtonPassed());

  auto releases = [&] {
    int n = 0;
    for (const auto& [name, kind, event] : sounds_.asked) {
      n += name == "pz" && (event == hom::kEventOnCorrect || event == hom::kEventOnWrong);
    }
    return n;
  };
  pz->SetActiveFlag(false);
  for (int i = 0; i < 3; ++i) pz->Update(0.01f);
  EXPECT_FALSE(pz->IsButtonPassed());
  EXPECT_EQ(releases(), 1) << "one release, then nothing while the button stays down";
  mouse.OnButtonUp(0);
  EXPECT_EQ(releases(), 1) << "the release of a press already given back";

  pz->SetActiveFlag(true);
  press();
  pz->Update(0.01f);
  EXPECT_TRUE(pz->IsButtonPassed());
  mouse.OnButtonUp(0);
  pz->Update(0.01f);
  EXPECT_EQ(releases(), 2);
  EXPECT_TRUE(pz->IsSolved()) << "an empty puzzle is solved";

  // The kind's reset starts the puzzle over and forgets a press it had let through.
  press();
  ASSERT_TRUE(pz->IsButtonPassed());
  pz->ResetPuzzle();
  EXPECT_FALSE(pz->IsButtonPassed());
  mouse.OnButtonUp(0);
  EXPECT_EQ(releases(), 2);
}

// The room's puzzle item sounds right or wrong after a click that nothing else took (the
// harbour's sky). A press that a find, a button or a popup took is not a miss: its release,
// delivered as the window delivers it, sounds nothing, whether it comes within the press's
// frame (a tap) or after it.
TEST_F(SceneItemTest, APuzzleSoundsOnlyForAClickNothingElseTook) {
  dir_.Write("puzzle/pz.lua", "");
  auto* pz = AddKind<hom::HOMItemPuzzle>("pz");
  TestItem* box = AddPlain("box");  // a find: an item with a record at (0, 0), 10 pixels square
  const Vec2 sky(0.9f, 0.9f);
  const Vec2 find(0.005f, 0.005f);
  struct Case {
    const char* taker;
    bool pressReachesRoom;  // the interface (a button, a popup's OK) keeps it from the room
    Vec2 at;
    int sounds;
    bool takenOnRelease = false;  // the find leaves the room before the puzzle hears the release
    bool leaving = false;  // the find was taken by the click before and is flying off
  };
  const Case cases[] = {
      {"nothing (the sky)", true, sky, 1},
      {"a find", true, find, 0},
      {"a find taken on its release", true, find, 0, true},
      {"where a find on its way out stood", true, find, 0, false, true},
      {"a button", false, sky, 0},
      {"a popup", false, find, 0},
  };
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  input::ButtonRecord left;
  left.changed = left.down = true;
  for (const Case& c : cases) {
    for (const bool tap : {true, false}) {
      SCOPED_TRACE(std::string(c.taker) + (tap ? ", a tap" : ", a held click"));
      sounds_.asked.clear();
      if (c.leaving) {
        ASSERT_NE(hom::HOMTransitionManager::Start("found_item", box, &room_, 0), nullptr);
        box->SetPosition(Vec2(0.5f, 0.5f), true);
      }
      mouse.OnMove(c.at);
      mouse.OnButtonDown(0);
      if (c.pressReachesRoom) room_.OnButtonPress(left, c.at);
      if (!tap) {
        pz->Update(0.02f);
        mouse.Update(0.02f);
      }
      if (c.takenOnRelease) box->SetVisible(false);
      mouse.OnButtonUp(0);
      for (int frame = 0; frame < 2; ++frame) {
        pz->Update(0.02f);
        mouse.Update(0.02f);
      }
      box->SetVisible(true);
      if (c.leaving) {
        hom::HOMTransitionManager::Clear();
        box->SetPosition(Vec2(0.0f, 0.0f), true);
      }
      int sounds = 0;
      for (const auto& [name, kind, event] : sounds_.asked) {
        sounds += name == "pz" && (event == hom::kEventOnCorrect || event == hom::kEventOnWrong);
      }
      EXPECT_EQ(sounds, c.sounds);
      EXPECT_FALSE(pz->IsButtonPassed());
    }
  }
}

// The lens is centred on a point: its mask (where the magnified picture shows) moves so that
// its middle lies there, its size kept.
TEST_F(SceneItemTest, ZoomLensCentresOnAPoint) {
  dir_.Write("infos/zoom.lua", "Zoom = { { Name = 'loupe', ScaleX = 2, ScaleY = 2 } }");
  hom::ZoomData::Instance().Load();
  auto* zoom = AddKind<hom::HOMItemZoom>("lens", "", "loupe");
  ASSERT_NE(zoom->GetLens(), nullptr);
  ui::UISprite& mask = zoom->GetLens()->GetMask();
  const Vec2 size = mask.size;
  zoom->CentreOn(Vec2(0.5f, 0.25f));
  EXPECT_FLOAT_EQ(mask.position.x + size.x * 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(mask.position.y + size.y * 0.5f, 0.25f);
  EXPECT_FLOAT_EQ(mask.size.x, size.x);
  EXPECT_FLOAT_EQ(mask.size.y, size.y);
  EXPECT_EQ(zoom->GetVisual(), zoom->GetLens());
}

TEST_F(SceneItemTest, EditorKeyOverAPuzzleOpensItsEditorOnlyWithTheEditorsOn) {
  // One object without a visual: hit on its box, 0.25 to 0.35 each way.
  dir_.Write("puzzle/pz.lua",
             "Objects = { { Type = 'pickup', ID = 0, Pos = { 0.3, 0.3 }, Size = { 0.1, 0.1 },"
             " Vis = 'none' } }");
  auto* pz = AddKind<hom::HOMItemPuzzle>("pz");
  struct EditorOptions : hom::HOMSysOpt {
    bool editors = false;
    bool IsEditorEnabled() override { return editors; }
  } options;
  input::KeyRecord f4;
  f4.code = 0x73;
  f4.down = f4.changed = true;
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  mouse.position = Vec2(0.3f, 0.3f);
  room_.OnKeyDown(f4);
  EXPECT_FALSE(pz->HasEditor()) << "the editors are off";
  options.editors = true;
  mouse.position = Vec2(0.6f, 0.6f);
  room_.OnKeyDown(f4);
  EXPECT_FALSE(pz->HasEditor()) << "the mouse is off the puzzle's objects";
  mouse.position = Vec2(0.3f, 0.3f);
  room_.OnKeyDown(f4);
  ASSERT_TRUE(pz->HasEditor());
  // Open, the editor takes the room's keys wherever the mouse is.
  mouse.position = Vec2(0.9f, 0.9f);
  input::KeyRecord other;
  other.code = 'A';
  EXPECT_TRUE(pz->OnEditorKey(other, mouse.position));
  pz->GetPuzzle()->CloseEditor();
  EXPECT_FALSE(pz->OnEditorKey(other, mouse.position));
}

TEST_F(SceneItemTest, F3OpensTheParticleEditorWhichTakesThePointer) {
  struct ParticleEditorOptions : hom::HOMSysOpt {
    bool IsEditorEnabled() override { return true; }
  } options;
  input::KeyRecord f3;
  f3.code = 0x72;
  f3.down = f3.changed = true;
  room_.OnKeyDown(f3);
  ASSERT_NE(room_.ParticleEditor, nullptr);
  EXPECT_TRUE(room_.IsEditing());
  room_.OnPointerMove(Vec2(0.1f, 0.1f), Vec2(0.4f, 0.6f));
  EXPECT_FLOAT_EQ(room_.ParticleEditor->GetMouse().x, 0.4f);
  EXPECT_FLOAT_EQ(room_.ParticleEditor->GetMouse().y, 0.6f);
  room_.OnKeyDown(f3);
  EXPECT_EQ(room_.ParticleEditor, nullptr);
  EXPECT_FALSE(room_.IsEditing());
}

TEST_F(SceneItemTest, TextItemKeepsItsRectangleAndIsListedWhileItLives) {
  ui::UIManager& ui = ui::UIManager::Instance();
  auto* sign = AddKind<hom::HOMItemText>("sign", "Hello");
  ui::UITextBlock* block = &sign->GetTextBlock();
  EXPECT_EQ(block->sourceText, u"Hello");
  // Wide text goes to the block as it stands and leaves the item's own text alone.
  const std::u16string wide = u"caf\u00e9 \u263a";
  sign->SetWideText(wide);
  EXPECT_EQ(block->sourceText, wide);
  EXPECT_EQ(sign->GetCustomData(), "Hello");
  const auto& blocks = ui.GetTextBlocks();
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), block), blocks.end());
  room_.Items.Clear();
  EXPECT_EQ(std::find(blocks.begin(), blocks.end(), block), blocks.end());
}

class RoomItemActorTest : public SceneItemTest {
 protected:
  RoomItemActorTest() {
    pooled_ = pool_.Allocate(nullptr);
    pooled_->SetSize(1024, 768);
    box_ = new TestItem(pooled_);
    box_->Init("box", "", 100, 100, 100, 100, 0, "");
    pooled_->Items.AddToItemList(box_);
  }
  ~RoomItemActorTest() override {
    if (pooled_) pool_.Free(pooled_);
  }

  hom::HOMRoomPool& pool_ = hom::HOMRoomPool::Instance();
  hom::HOMRoom* pooled_ = nullptr;
  TestItem* box_ = nullptr;
};

TEST_F(RoomItemActorTest, AnimationReachesTheItemButPositionDoesNot) {
  std::unique_ptr<cutscene::CutsceneObject> actor(hom::HOMCutsceneRoomItem::Create(nullptr));
  actor->Init("box");
  const Vec2 at = box_->GetPosition(true);
  actor->SetPosition(Vec2(0.9f, 0.9f));
  actor->SetAnimation("box_open.png");
  EXPECT_EQ(box_->GetCustomData(), "box_open.png");
  EXPECT_EQ(box_->GetPosition(true).x, at.x);
  EXPECT_EQ(box_->GetPosition(true).y, at.y);
  EXPECT_TRUE(actor->IsUpdatedByOwner());
  EXPECT_TRUE(actor->HitTest(Vec2(150.0f / 1024.0f, 150.0f / 768.0f)));

  pooled_->Items.Remove(box_, false);
  auto* bound = static_cast<hom::HOMCutsceneRoomItem*>(actor.get());
  // The next update finds the item gone from the list and lets it go.
  ASSERT_EQ(bound->GetItem(), box_);
  actor->Update(0.1f);
  EXPECT_EQ(bound->GetItem(), nullptr);
  EXPECT_EQ(bound->GetItemIndex(), -1);
  delete box_;
  actor->SetAnimation("box_shut.png");  // reaches nothing
}

TEST_F(RoomItemActorTest, FreedRoomLeavesTheActorInertAndTheCutsceneDeletesIt) {
  dir_.Write("cutscenes/with_box.lua",
             "Cutscene = { Actors = { 'b' } } b = { Type = 'roomitem', FromData = 'box', "
             "Frames = {} }");
  const size_t listeners = pool_.Freed.Count();
  {
    hom::HOMRoomCutscene scene;
    ASSERT_TRUE(scene.Load("cutscenes/with_box.lua"));
    ASSERT_NE(scene.FindActor("b"), nullptr);
    auto* actor = static_cast<hom::HOMCutsceneRoomItem*>(scene.FindActor("b")->object);
    EXPECT_EQ(actor->GetItem(), box_);
    EXPECT_EQ(pool_.Freed.Count(), listeners + 1);

    pool_.Free(pooled_);
    pooled_ = nullptr;
    EXPECT_EQ(actor->GetRoom(), nullptr);
    EXPECT_EQ(actor->GetItem(), nullptr);
    EXPECT_FALSE(actor->HitTest(Vec2(0.15f, 0.15f)));
    actor->SetAnimation("x");  // nothing to reach
    scene.Update(0.1f);
  }
  EXPECT_EQ(pool_.Freed.Count(), listeners) << "the actor left with its cutscene";
}

}  // namespace
