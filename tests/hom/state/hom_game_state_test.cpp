// The framework game state: its frame order and input locks, queued room and state changes,
// the input routing, the developer keys, the global hints and the debug dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "background/bg_scene.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_transition.h"
#include "gameflow/popup_manager.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_effects.h"
#include "hom/data/hom_data_hints.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "hom/state/hom_room_transition.h"
#include "hom/state/hom_game_state.h"
#include "hom/state/hom_state_links.h"
#include "hom/story/hom_tutorial.h"
#include "hom/story/tutorial_step_file.h"
#include "platform/win32/messages.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/debug_menu.h"
#include "ui/font_manager.h"
#include "ui/keyboard_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

std::vector<std::string>* g_gsEvents = nullptr;

void GsEvent(const std::string& text) {
  if (g_gsEvents) g_gsEvents->push_back(text);
}

// The room the options make: notes the input it is given and the hint texts it shows.
class GsRoom : public hom::HOMRoom {
 public:
  void OnButtonPress(const input::ButtonRecord&, const Vec2&) override { GsEvent("room down"); }
  void OnButtonRelease(const input::ButtonRecord&, const Vec2&) override { GsEvent("room up"); }
  void OnButtonReleaseOverUI(const input::ButtonRecord&, const Vec2&) override {
    GsEvent("room up-over-ui");
  }
  void OnButtonHeld(const input::ButtonRecord&, const Vec2&) override { GsEvent("room held"); }
  void OnPointerMove(const Vec2&, const Vec2&) override { GsEvent("room move"); }
  void OnWheel(int, const Vec2&) override { GsEvent("room wheel"); }
  void ShowSparkleFX(hom::HOMItem* item) override { GsEvent("sparkle " + item->GetName()); }
  void ShowHintText(const std::string& key, float seconds, int32_t value, int32_t mode) override {
    GsEvent("hint " + key + " " + std::to_string(static_cast<int>(seconds)) + " " +
            std::to_string(value) + " " + std::to_string(mode));
  }
};

// An item flight that only notes its frames.
class GsFlight : public hom::HOMItemTransition {
 public:
  using hom::HOMItemTransition::HOMItemTransition;
  void Start() override {}
  void Update(float) override { GsEvent("item transitions"); }
  bool IsBlocking() override { return false; }
};
std::unique_ptr<hom::HOMItemTransition> MakeGsFlight(const hom::ItemInfo* record,
                                                     hom::HOMRoom* room) {
  return std::make_unique<GsFlight>(nullptr, room, record);
}

// A running effect that only notes its frames.
class GsEffect : public hom::HOMEffect {
 public:
  using hom::HOMEffect::HOMEffect;
  void Update(float) override { GsEvent("effects"); }
  void Render(const Vec2&, float) override {}
};
std::unique_ptr<hom::HOMEffect> MakeGsEffect(const hom::EffectInfo* record) {
  return std::make_unique<GsEffect>(record);
}

// An effect that notes when it is drawn.
class GsDrawnEffect : public hom::HOMEffect {
 public:
  using hom::HOMEffect::HOMEffect;
  void Render(const Vec2&, float) override { GsEvent("effect drawn"); }
};
std::unique_ptr<hom::HOMEffect> MakeGsDrawnEffect(const hom::EffectInfo* record) {
  return std::make_unique<GsDrawnEffect>(record);
}

// The room transition kind "gs_kind": notes each part it makes.
hom::GameTransitionRoom* MakeGsRoomTransition(const hom::TransitionInfo* record,
                                              const std::string& roomName,
                                              hom::HOMGameState* state) {
  GsEvent("kind " + record->Name + " " + roomName);
  return new hom::GameTransitionRoom(record, roomName, state);
}

// A tutorial that notes where the state draws its layers, and whether the room is being
// drawn into a picture meanwhile.
class GsLayerTutorial : public hom::HOMTutorial {
 public:
  using hom::HOMTutorial::HOMTutorial;
  void Start(const std::string& name) override { GsEvent("tutorial start " + name); }
  void Tick(float) override {}
  void RenderBelowUI(const Vec2&, float) override { GsEvent("tutorial below" + Snapshot()); }
  void RenderAboveUI(const Vec2&, float) override { GsEvent("tutorial above" + Snapshot()); }

 private:
  std::string Snapshot() const {
    hom::HOMRoom* room = state ? state->GetRoom() : nullptr;
    return room && room->DrawingSnapshot ? " snapshot" : "";
  }
};

struct GsOptions : hom::HOMSysOpt {
  hom::HOMRoom* CreateRoom() override { return new GsRoom(); }
  bool IsDeveloperMode() override { return developer; }
  bool IsEditorEnabled() override { return editors; }
  hom::HOMTutorial* CreateTutorial(hom::HOMGameState* state) override {
    if (!makesTutorials) return hom::HOMSysOpt::CreateTutorial(state);
    GsEvent("create tutorial");
    return new GsLayerTutorial(state);
  }
  bool developer = true;
  bool makesTutorials = true;
  bool editors = false;
};

class GsState : public hom::HOMGameState {
 public:
  GsState() : hom::HOMGameState(nullptr, "", "", "") {}
  ~GsState() override {
    if (room_) {
      hom::HOMRoomPool::Instance().Free(room_);
      room_ = nullptr;
    }
  }
  void Load(const std::string& name) override {
    GsEvent("load " + name);
    hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
    if (room_) pool.Free(room_);
    room_ = pool.Allocate(this);
    if (!room_->Load(name)) {
      pool.Free(room_);
      room_ = nullptr;
    }
  }
  void OnUpdate(float, bool flag) override { GsEvent(flag ? "on-update true" : "on-update"); }
  void SetTutorial(std::unique_ptr<hom::HOMTutorial> tutorial) { tutorial_ = std::move(tutorial); }
};

// A tutorial standing on one step whose record pauses the game or blocks navigation.
class GsTutorial : public hom::HOMTutorial {
 public:
  GsTutorial(hom::HOMGameState* state, bool pause, bool block) : hom::HOMTutorial(state) {
    info_.Name = "step";
    info_.PauseGame = pause ? 1 : 0;
    info_.BlockNavigation = block ? 1 : 0;
    event_ = std::make_unique<tutorial::TutorialEvent>(this, &info_);
  }
  void Tick(float) override {}

 private:
  tutorial::TutorialInfo info_;
};

class GsOverlay : public hom::HOMOverlay {
 public:
  GsOverlay() : hom::HOMOverlay("pausing", nullptr) {}
  void Render(const Vec2&, float) override {}
};

// An overlay holding a room of a state, as a minigame overlay holds its game's room.
class GsRoomOverlay : public hom::HOMOverlay {
 public:
  explicit GsRoomOverlay(hom::HOMGameState* owner)
      : hom::HOMOverlay("room holder", nullptr),
        room_(hom::HOMRoomPool::Instance().Allocate(owner)) {}
  ~GsRoomOverlay() override {
    hom::HOMRoomPool::Instance().Free(room_);
    GsEvent("room overlay deleted");
  }
  void Render(const Vec2&, float) override {}

 private:
  hom::HOMRoom* room_;
};

// A background scene an overlay offers for input: notes what reaches it.
class GsReceiver : public background::BGScene {
 public:
  bool OnButtonDown(const input::ButtonRecord&, const Vec2&) override {
    GsEvent("receiver down");
    return true;
  }
  void OnMouseMove(const Vec2&, const Vec2&) override { GsEvent("receiver move"); }
  void OnWheel(int, const Vec2&) override { GsEvent("receiver wheel"); }
  void OnKeyHeld(const input::KeyRecord&) override { GsEvent("receiver key held"); }
};

class GsReceiverOverlay : public hom::HOMOverlay {
 public:
  explicit GsReceiverOverlay(background::BGScene* scene)
      : hom::HOMOverlay("receiver", nullptr), scene_(scene) {}
  bool PausesPlay() override { return false; }
  background::BGScene* GetInputReceiver() override { return scene_; }
  void Render(const Vec2&, float) override {}

 private:
  background::BGScene* scene_;
};

class GsItem : public hom::HOMItem {
 public:
  using hom::HOMItem::HOMItem;
  void Draw(const Vec2&, const Vec2&, float) override {}
};

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenMetrics(1024, 768);
    g_gsEvents = &events_;
    for (const char* folder : {"infos", "rooms"}) {
      std::filesystem::create_directories(dir_.File(folder));
    }
    dir_.Write("infos/items.lua", "Items = {}");
    dir_.Write("infos/room.lua",
               "Room = {{ Name = 'r1', File = 'rooms/r1.lua' },"
               " { Name = 'r2', File = 'rooms/r2.lua' }}");
    dir_.Write("rooms/r1.lua", "Layers = {}");
    dir_.Write("rooms/r2.lua", "Layers = {}");
    folder_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
    // Rooms left free by earlier tests are not the options' kind.
    hom::HOMRoomPool::Instance().DeleteAll();
  }
  void TearDown() override {
    state_.reset();
    hom::HOMTransitionManager::Clear();
    hom::HOMEffectFactory::Instance().DeleteAll();
    hom::HOMRoomPool::Instance().DeleteAll();
    GameRMS::SetInstance(nullptr);
    g_gsEvents = nullptr;
  }

  // Enters the state in room r1 and runs one frame so that the room is live.
  GsState& EnterInRoom() {
    state_->SetNextRoom("r1", -1.0f, false);
    state_->Enter();
    state_->Update(0.01f);
    events_.clear();
    return *state_;
  }

  // Frames until the predicate holds (at most n); the number of frames run.
  template <typename Pred>
  int RunUntil(Pred pred, int n = 200) {
    for (int i = 0; i < n; ++i) {
      if (pred()) return i;
      state_->Update(0.05f);
    }
    return n;
  }

  std::vector<std::string> events_;
  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> folder_;
  GsOptions options_;
  std::unique_ptr<GsState> state_ = std::make_unique<GsState>();
};

TEST_F(GameStateTest, TheTutorialComesFromTheOptionsAndDrawsInBothLayers) {
  GsState& state = EnterInRoom();
  state.StartTutorial("first");
  ASSERT_NE(dynamic_cast<GsLayerTutorial*>(state.GetTutorial()), nullptr);
  EXPECT_EQ(events_, (std::vector<std::string>{"create tutorial", "tutorial start first"}));
  events_.clear();
  state.RenderBelowUI();
  state.RenderAboveUI();
  EXPECT_EQ(events_, (std::vector<std::string>{"tutorial below", "tutorial above"}));
  // The warm-up draws both layers once.
  events_.clear();
  state.WarmUp();
  EXPECT_EQ(events_, (std::vector<std::string>{"tutorial below", "tutorial above"}));
  // Drawn into a picture (a transition's snapshot), the room knows it, and only then.
  events_.clear();
  state.DrawWithFlags(true, true);
  EXPECT_EQ(events_,
            (std::vector<std::string>{"tutorial below snapshot", "tutorial above snapshot"}));
  EXPECT_FALSE(state.GetRoom()->DrawingSnapshot);
  // Released, it draws no more.
  state.ReleaseTutorial();
  EXPECT_EQ(state.GetTutorial(), nullptr);
  events_.clear();
  state.RenderBelowUI();
  state.RenderAboveUI();
  EXPECT_TRUE(events_.empty());
}

// An effect of the top layer flies over the game's panels, but under a popup panel: then it
// is drawn with the layer below the user interface, where the popup covers it.
TEST_F(GameStateTest, TopLayerEffectsStayUnderAShownPopupPanel) {
  hom::HOMEffectFactory::TypeRegistry().Register("gs_drawn", &MakeGsDrawnEffect, true);
  dir_.Write("infos/effects.lua", "Effects = {{ Name = 'gs_drawn', Type = 'gs_drawn' }}");
  dir_.Write("ui/plain.ui", R"(Panel = { Name = "plain" })");
  hom::EffectData::Instance().Load();
  GsState& state = EnterInRoom();
  state.StartTutorial("first");
  ASSERT_NE(hom::HOMEffectFactory::Instance().Create("gs_drawn", Vec2(), Vec2(), true, 0, nullptr),
            nullptr);
  const std::vector<std::string> above{"tutorial below", "tutorial above", "effect drawn"};
  const std::vector<std::string> below{"effect drawn", "tutorial below", "tutorial above"};
  auto draw = [&] {
    events_.clear();
    state.RenderBelowUI();
    state.RenderAboveUI();
    return events_;
  };
  EXPECT_EQ(draw(), above);

  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  ASSERT_NE(popups.RegisterPopup("ui/plain.ui", nullptr, nullptr, nullptr, 0), nullptr);
  ASSERT_NE(popups.OpenPopup("plain", false, false), nullptr);
  EXPECT_EQ(draw(), below);
}

TEST_F(GameStateTest, WithoutAGameTutorialTheOptionsSayNothingMakesOne) {
  options_.makesTutorials = false;
  GsState& state = EnterInRoom();
  testing_support::DebugCapture log;
  state.StartTutorial("first");
  EXPECT_EQ(state.GetTutorial(), nullptr);
  EXPECT_NE(log.text().find("not connected: HOMSysOpt::CreateTutorial"), std::string::npos);
}

TEST_F(GameStateTest, InputLockFollowsTheFrame) {
  GsState& state = *state_;
  EXPECT_EQ(state.GetInputLock(), 5);
  EXPECT_EQ(hom::HOMGameState::Current(), nullptr);
  state.SetNextRoom("r1", -1.0f, false);
  state.Enter();
  EXPECT_EQ(hom::HOMGameState::Current(), &state);
  EXPECT_EQ(hom::HOMRoomPool::GetDefaultOwner(), &state);
  EXPECT_EQ(state.GetInputLock(), 3);
  EXPECT_EQ(events_, (std::vector<std::string>{"load r1"}));
  ASSERT_NE(state.GetRoom(), nullptr);
  // A free frame: the room runs and the game's hook runs with flag false.
  state.Update(0.01f);
  EXPECT_EQ(state.GetInputLock(), 0);
  EXPECT_EQ(events_.back(), "on-update");
  // A pausing tutorial step locks at 2 and the game's hook does not run.
  events_.clear();
  state.SetTutorial(std::make_unique<GsTutorial>(&state, true, false));
  state.Update(0.01f);
  EXPECT_EQ(state.GetInputLock(), 2);
  EXPECT_TRUE(events_.empty());
  state.SetTutorial(nullptr);
  // A pausing overlay locks at 1.
  hom::HOMPopupManager::Instance().AddOverlay(new GsOverlay(), true, "", "", "");
  state.Update(0.01f);
  EXPECT_EQ(state.GetInputLock(), 1);
  EXPECT_TRUE(events_.empty());
  state.Exit();
  EXPECT_EQ(state.GetInputLock(), 4);
  EXPECT_EQ(hom::HOMGameState::Current(), nullptr);
  EXPECT_TRUE(hom::HOMPopupManager::Instance().GetOverlays().empty());
}

TEST_F(GameStateTest, AnOverlayQueuedAfterTheLastFrameGoesWithTheState) {
  // As when a level's game opens in the frame before the program is told to end: the state
  // leaves and is destroyed with the overlay still queued, holding one of its rooms.
  GsState& state = EnterInRoom();
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  popups.AddOverlay(new GsRoomOverlay(&state), true, "", "", "");
  state.Exit();
  EXPECT_EQ(popups.GetPending().size(), 1u);
  EXPECT_TRUE(events_.empty());
  state_.reset();
  EXPECT_TRUE(popups.GetPending().empty());
  EXPECT_EQ(events_, (std::vector<std::string>{"room overlay deleted"}));
}

TEST_F(GameStateTest, FrameRunsTransitionsThenTheGameThenEffects) {
  hom::HOMTransitionFactory::Instance().Register("gs_flight", nullptr, &MakeGsFlight, true);
  hom::HOMEffectFactory::TypeRegistry().Register("gs_effect", &MakeGsEffect, true);
  dir_.Write("infos/effects.lua", "Effects = {{ Name = 'gs_effect', Type = 'gs_effect' }}");
  hom::EffectData::Instance().Load();
  GsState& state = EnterInRoom();
  hom::ItemInfo record;
  record.Name = "probe";
  ASSERT_NE(hom::HOMTransitionManager::StartWithTarget("gs_flight", &record, state.GetRoom(), 0, 1),
            nullptr);
  ASSERT_NE(hom::HOMEffectFactory::Instance().Create("gs_effect", Vec2(), Vec2(), true, 0, nullptr),
            nullptr);
  state.Update(0.01f);
  EXPECT_EQ(events_, (std::vector<std::string>{"item transitions", "on-update", "effects"}));
  // A locked frame still runs the item transitions and the tail, not the game's hook.
  events_.clear();
  state.SetNextRoom("r2", 1.0f, false);
  state.Update(0.01f);
  EXPECT_EQ(events_, (std::vector<std::string>{"item transitions", "effects"}));
}

TEST_F(GameStateTest, RoomChangeWaitsForTheOutTransition) {
  GsState& state = EnterInRoom();
  state.SetNextRoom("r2", -1.0f, false);
  EXPECT_TRUE(state.IsBusy());
  state.Update(0.01f);
  // The first frame starts the transition; the room changes only once its out-half is gone.
  ASSERT_NE(state.GetRoomTransitionOut(), nullptr);
  EXPECT_EQ(state.GetInputLock(), 1);
  EXPECT_TRUE(events_.empty());
  RunUntil([&] { return state.GetRoomTransitionOut() == nullptr; });
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(state.Update(0.01f));
  EXPECT_EQ(events_, (std::vector<std::string>{"load r2"}));
  EXPECT_EQ(state.GetRoom()->GetName(), "r2");
  // The in-half plays over the new room; busy until it has gone.
  ASSERT_NE(state.GetRoomTransitionIn(), nullptr);
  EXPECT_TRUE(state.IsBusy());
  RunUntil([&] { return state.GetRoomTransitionIn() == nullptr; });
  EXPECT_FALSE(state.IsBusy());
  state.Update(0.01f);
  EXPECT_EQ(state.GetInputLock(), 0);
}

TEST_F(GameStateTest, NamedRoomTransitionsGoToTheFactoryElseFade) {
  hom::HOMRoomTransitionFactory::Instance().Register("gs_kind", &MakeGsRoomTransition);
  dir_.Write("infos/transitions.lua",
             "Transitions = {{ RoomFrom = 'r1', RoomTo = 'r2', CustomTransitionName = 'gs_kind',"
             " SpeedUp = 4 },"
             " { RoomFrom = 'r2', RoomTo = 'r1', CustomTransitionName = 'unknown' }}");
  hom::TransitionData::Instance().Load();
  GsState& state = EnterInRoom();
  struct Case {
    const char* room;
    std::vector<std::string> made;  // empty: the factory makes nothing
    bool reloadEmpty;               // the table is empty first: no record
  };
  const Case cases[] = {
      {"r2", {"kind r1r2 r1", "kind r1r2 r2"}, false},
      {"r1", {}, false},  // a kind nobody registered: the fade
      {"r2", {}, true},   // no record: the fade
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    if (c.reloadEmpty) {
      dir_.Write("infos/transitions.lua", "Transitions = {}");
      hom::TransitionData::Instance().Load();
    }
    events_.clear();
    state.SetNextRoom(c.room, -1.0f, false);
    state.Update(0.01f);
    ASSERT_NE(state.GetRoomTransitionOut(), nullptr);
    const bool own = dynamic_cast<hom::GameTransitionRoom*>(state.GetRoomTransitionOut()) != nullptr;
    EXPECT_EQ(own, !c.made.empty());
    EXPECT_EQ(events_, c.made);
    RunUntil([&] { return !state.IsBusy(); });
    EXPECT_FALSE(state.IsBusy());
  }
}

TEST_F(GameStateTest, DelayedRoomChangeStartsItsTransitionAfterTheDelay) {
  GsState& state = EnterInRoom();
  state.SetNextRoom("r2", 0.5f, false);
  const int frames = RunUntil([&] { return state.GetRoomTransitionOut() != nullptr; });
  // 0.5 s at 0.05 s a frame, plus the frame that starts the transition.
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 12);
  EXPECT_TRUE(events_.empty());
}

TEST_F(GameStateTest, RoomRequestOfTheRoomBecomesTheQueuedChange) {
  GsState& state = EnterInRoom();
  state.RequestRoom("r2");
  EXPECT_TRUE(state.IsBusy());
  state.Update(0.01f);
  EXPECT_EQ(state.GetNextRoomName(), "r2");
  EXPECT_TRUE(state.GetRoomRequest().empty());
}

// The view the folders below ask answers for the state entered last, and for none before.
TEST_F(GameStateTest, TheFrameworkViewAnswersForTheCurrentState) {
  hom::HOMSceneView& view = hom::FrameworkSceneView();
  EXPECT_FALSE(view.HasScene());
  EXPECT_EQ(view.CurrentState(), nullptr);
  EXPECT_EQ(view.StateRoom(nullptr), nullptr);
  EXPECT_FALSE(view.IsStateBusy(nullptr));
  view.RequestRoom("r2");  // nobody to ask
  GsState& state = EnterInRoom();
  EXPECT_TRUE(view.HasScene());
  EXPECT_EQ(view.CurrentState(), &state);
  EXPECT_EQ(view.StateRoom(&state), state.GetRoom());
  EXPECT_FALSE(view.IsStateBusy(&state));
  Vec2 offset(1.0f, 1.0f);
  float zoom = 0.0f;
  view.GetView(&offset, &zoom);
  EXPECT_EQ(offset.x, state.position.x);
  EXPECT_EQ(zoom, state.scale);
  // GO_ROOM's request waits for the next frame; the state is busy meanwhile.
  view.RequestRoom("r2");
  EXPECT_TRUE(view.IsStateBusy(&state));
  state.Update(0.01f);
  EXPECT_EQ(state.GetNextRoomName(), "r2");
  view.SetNextRoom(&state, "r3", 0.5f, false);
  EXPECT_EQ(state.GetNextRoomName(), "r3");
  // No minigame runs in the room: a found item has no panel entry to fly to.
  Vec2 entry;
  EXPECT_FALSE(view.MinigameEntryPosition(state.GetRoom(), "key", &entry));
}

TEST_F(GameStateTest, StateChangeWinsAndWaitsForPausingPopups) {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  GsState& state = EnterInRoom();
  state.SetNextRoom("r2", -1.0f, false);
  state.SetNextState("elsewhere", -1.0f, false);
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  popups.AddOverlay(new GsOverlay(), true, "", "", "");
  // The pausing overlay holds the change back but is deleted because of it.
  state.Update(0.01f);
  EXPECT_EQ(state.GetNextStateName(), "elsewhere");
  EXPECT_EQ(state.GetInputLock(), 1);
  EXPECT_TRUE(popups.GetOverlays().empty());
  // The next free frame carries the state change out; the room change is not looked at.
  EXPECT_TRUE(state.Update(0.01f));
  EXPECT_TRUE(state.GetNextStateName().empty());
  EXPECT_EQ(state.GetNextRoomName(), "r2");
  EXPECT_EQ(state.GetRoomTransitionOut(), nullptr);
  EXPECT_TRUE(events_.empty());
  flow.GetTransitions().Tick(10.0f);
}

TEST_F(GameStateTest, BlockedNavigationDropsQueuedChanges) {
  GsState& state = EnterInRoom();
  state.SetTutorial(std::make_unique<GsTutorial>(&state, false, true));
  state.SetNextRoom("r2", -1.0f, false);
  state.SetNextState("elsewhere", -1.0f, false);
  state.RequestRoom("r1");
  state.Update(0.01f);
  EXPECT_TRUE(state.GetNextRoomName().empty());
  EXPECT_TRUE(state.GetNextStateName().empty());
  EXPECT_TRUE(state.GetRoomRequest().empty());
  EXPECT_FALSE(state.IsBusy());
}

TEST_F(GameStateTest, PressOnTheInterfaceNeverClicksTheRoom) {
  graphics_test::FakeGraphics gfx;
  gfx.AddImage("button.png", 100, 50);  // 0.1 by 0.1 of the screen
  const std::string source =
      "Panel = { Name = 'GsHud', Size = {1, 1}, Children = {"
      " { Name = 'Click', Pos = {0.1, 0.1}, MouseOff = 'button.png', lmb_click = 'x()' } } }";
  vfs::FileData file;
  file.name = "ui/gs_hud.ui";
  file.data = reinterpret_cast<uint8_t*>(const_cast<char*>(source.data()));
  file.size = static_cast<uint32_t>(source.size());
  file.ownsData = false;
  ui::UIManager& ui = ui::UIManager::Instance();
  ui::UIWidget* panel = ui.LoadPanel(file);
  ASSERT_NE(panel, nullptr);
  panel->Visible = true;
  GsState& state = EnterInRoom();
  input::ButtonRecord left;
  const Vec2 onUI(0.15f, 0.15f);
  const Vec2 room(0.6f, 0.6f);
  state.OnButtonDown(left, onUI);
  EXPECT_TRUE(state.IsPressTakenByUI());
  state.OnMove(onUI, room);
  state.OnButtonUp(left, room);
  EXPECT_EQ(events_, (std::vector<std::string>{"room up-over-ui"}));
  events_.clear();
  state.OnButtonDown(left, room);
  state.OnMove(room, room);
  state.OnButtonUp(left, room);
  EXPECT_EQ(events_, (std::vector<std::string>{"room down", "room move", "room up"}));
  // A press in the room released on the interface is no click either.
  events_.clear();
  state.OnButtonDown(left, room);
  state.OnButtonUp(left, onUI);
  EXPECT_EQ(events_, (std::vector<std::string>{"room down", "room up-over-ui"}));
  ui.RemovePanel(panel, true);
}

// A panel's picture covers the room only where its pixels are not transparent: through a
// transparent margin a press is the room's (its find is picked); a panel faded out covers
// nothing.
TEST_F(GameStateTest, APressWhereAPanelIsTransparentIsTheRooms) {
  graphics_test::FakeGraphics gfx;
  // 0.2 by 0.1 of the screen, transparent in its left half.
  gfx.AddImage("margin.png", 200, 50, [](int x, int) { return x >= 100; });
  const std::string source =
      "Panel = { Name = 'GsSign', Pos = {0.1, 0.1}, Size = {0.2, 0.1}, Children = {"
      " { Name = 'Sign', Pos = {0, 0}, Size = {0.2, 0.1}, MouseOff = 'margin.png' } } }";
  vfs::FileData file;
  file.name = "ui/gs_sign.ui";
  file.data = reinterpret_cast<uint8_t*>(const_cast<char*>(source.data()));
  file.size = static_cast<uint32_t>(source.size());
  file.ownsData = false;
  ui::UIManager& ui = ui::UIManager::Instance();
  ui::UIWidget* panel = ui.LoadPanel(file);
  ASSERT_NE(panel, nullptr);
  panel->Visible = true;
  GsState& state = EnterInRoom();
  input::ButtonRecord left;
  const Vec2 throughMargin(0.15f, 0.15f);
  const Vec2 onPicture(0.25f, 0.15f);
  state.OnButtonDown(left, throughMargin);
  EXPECT_FALSE(state.IsPressTakenByUI());
  state.OnButtonUp(left, throughMargin);
  EXPECT_EQ(events_, (std::vector<std::string>{"room down", "room up"}));
  events_.clear();
  state.OnButtonDown(left, onPicture);
  EXPECT_TRUE(state.IsPressTakenByUI());
  state.OnButtonUp(left, onPicture);
  EXPECT_EQ(events_, (std::vector<std::string>{"room up-over-ui"}));
  events_.clear();
  ui::UIWidget* sign = panel->FindByName("Sign");
  ASSERT_NE(sign, nullptr);
  sign->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
  state.OnButtonDown(left, onPicture);
  EXPECT_FALSE(state.IsPressTakenByUI()) << "a sign faded out covers nothing";
  state.OnButtonUp(left, onPicture);
  EXPECT_EQ(events_, (std::vector<std::string>{"room down", "room up"}));
  ui.RemovePanel(panel, true);
}

TEST_F(GameStateTest, BlockCountersAndLocksKeepInputFromTheRoom) {
  GsState& state = EnterInRoom();
  hom::HOMCursorManager& cursors = hom::HOMCursorManager::Instance();
  input::ButtonRecord left;
  input::KeyRecord key;
  key.code = 'A';
  const Vec2 at(0.6f, 0.6f);
  struct Case {
    int32_t counter;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // A held key is offered to the room, which has no use for it.
      {hom::HOMGameState::kMouseBlockCounter, {}},
      {hom::HOMGameState::kKeyBlockCounter, {"room down", "room held", "room wheel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    events_.clear();
    cursors.PushBusy(c.counter);
    state.OnButtonDown(left, at);
    state.OnButtonHeld(left, at);
    state.OnWheel(1, at);
    state.OnKeyHeld(key);
    cursors.PopBusy(c.counter);
    EXPECT_EQ(events_, c.expected);
  }
  // A queued change locks the room out of every event.
  events_.clear();
  state.SetNextRoom("r2", 1.0f, false);
  state.Update(0.01f);
  state.OnButtonDown(left, at);
  state.OnKeyHeld(key);
  EXPECT_TRUE(events_.empty());
}

// In front of the room stand the state's own scene while it takes input, else an overlay's
// background scene while an editor is attached to it, and the particle-grid editor while it is
// open. What one of them takes never reaches the room, and the input counts as captured.
TEST_F(GameStateTest, SceneReceiverAndGridEditorTakeInputBeforeTheRoom) {
  GsState& state = EnterInRoom();
  input::ButtonRecord left;
  input::KeyRecord held;
  held.code = 'A';
  const Vec2 at(0.6f, 0.6f);
  auto offerAll = [&] {
    events_.clear();
    state.OnButtonDown(left, at);
    state.OnMove(at, at);
    state.OnWheel(1, at);
    state.OnKeyHeld(held);
    return events_;
  };
  using Events = std::vector<std::string>;
  const Events toRoom = {"room down", "room move", "room wheel"};
  EXPECT_EQ(offerAll(), toRoom);
  EXPECT_FALSE(state.IsInputCaptured());

  // The state's scene keeps move, wheel and keys while an editor is attached; a press it does
  // not take (no editor object to hand it to) still reaches the room.
  background::BGScene& scene = state.GetScene();
  state.sceneTakesInput = true;
  EXPECT_EQ(offerAll(), toRoom);
  EXPECT_FALSE(state.IsInputCaptured());
  scene.SetEditorAttached(true);
  EXPECT_EQ(offerAll(), Events{"room down"});
  state.OnWheel(1, at);
  EXPECT_TRUE(state.IsInputCaptured());
  scene.SetEditorAttached(false);
  state.sceneTakesInput = false;

  // An overlay's scene accepts only with an editor; the open overlay takes the move itself.
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  GsReceiver receiver;
  popups.AddOverlay(new GsReceiverOverlay(&receiver), false, "", "", "");
  popups.Update(0.01f);
  state.Update(0.01f);
  EXPECT_EQ(offerAll(), (Events{"room down", "room wheel"}));
  EXPECT_FALSE(state.IsInputCaptured());
  receiver.SetEditorAttached(true);
  EXPECT_EQ(offerAll(),
            (Events{"receiver down", "receiver move", "receiver wheel", "receiver key held"}));
  EXPECT_TRUE(state.IsInputCaptured());
  receiver.SetEditorAttached(false);
  popups.CloseAll(false);
  popups.Update(0.01f);
  state.Update(0.01f);

  // The grid editor opens on its key with the editors on and swallows everything.
  options_.editors = true;
  input::KeyRecord grid;
  grid.code = 'T';
  grid.down = grid.changed = true;
  state.OnKeyDown(grid);
  ASSERT_NE(state.GetGridEditor(), nullptr);
  EXPECT_TRUE(offerAll().empty());
  EXPECT_TRUE(state.IsInputCaptured());
  state.OnKeyDown(grid);
  EXPECT_EQ(state.GetGridEditor(), nullptr);
  EXPECT_EQ(offerAll(), toRoom);
  EXPECT_FALSE(state.IsInputCaptured());
}

// A sparkle goes to the first open overlay that takes it (the base overlay does); else one of
// the room's items that may sparkle sparkles.
TEST_F(GameStateTest, SparkleGoesToAnOverlayElseToASparklingItem) {
  GsState& state = EnterInRoom();
  hom::HOMRoom* room = state.GetRoom();
  for (const char* name : {"dull", "glint"}) {
    auto* item = new GsItem(room);
    item->Init(name, "", 0, 0, 10, 10, 0, "");
    item->SetSparkleFlag(std::string(name) == "glint");
    room->Items.AddToItemList(item);
  }
  events_.clear();
  for (int i = 0; i < 3; ++i) state.ShowSparkle();
  EXPECT_EQ(events_, (std::vector<std::string>{"sparkle glint", "sparkle glint", "sparkle glint"}));

  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  popups.AddOverlay(new GsOverlay(), false, "", "", "");
  popups.Update(0.01f);
  events_.clear();
  state.ShowSparkle();
  EXPECT_TRUE(state.ShowHint(0));
  EXPECT_TRUE(events_.empty());
  popups.CloseAll(false);
  popups.Update(0.01f);
}

TEST_F(GameStateTest, SaveLevelKeysNeedBothModifiersAndDeveloperMode) {
  GsState& state = EnterInRoom();
  input::KeyboardDevice& keyboard = input::KeyboardDevice::Instance();
  struct Case {
    uint32_t key;
    bool ctrl;
    bool alt;
    bool developer;
    bool taken;
    int32_t level;
  };
  const Case cases[] = {
      {'1', true, true, true, true, 0},   {'6', true, true, true, true, 5},
      {'3', true, true, true, true, 2},   {'7', true, true, true, false, 2},
      {'4', true, false, true, false, 2}, {'4', false, true, true, false, 2},
      {'4', true, true, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.key));
    if (c.ctrl) keyboard.OnKeyDown(VK_CONTROL);
    if (c.alt) keyboard.OnKeyDown(VK_MENU);
    options_.developer = c.developer;
    input::KeyRecord key;
    key.code = c.key;
    EXPECT_EQ(state.OnDeveloperKey(key), c.taken);
    EXPECT_EQ(hom::SaveLevel, c.level);
    keyboard.OnKeyUp(VK_CONTROL);
    keyboard.OnKeyUp(VK_MENU);
  }
}

TEST_F(GameStateTest, GlobalHintCursorSkipsDoneHints) {
  dir_.Write("infos/globalhints.lua",
             "GlobalHints = {"
             " { Hint = 'H0', ExcludeKeywords = 'DONE0' },"
             " { Hint = 'H1', ExcludeKeywords = 'DONE1' },"
             " { Hint = 'H2', IncludeKeywords = 'READY', Actions = '' } }");
  hom::GlobalHintData::Instance().Load();
  GsState& state = EnterInRoom();
  hom::HOMGameRMS store;
  GameRMS::SetInstance(&store);
  store.SetKeywords("DONE0", false, 1, false);
  // H0 is done: the cursor passes it; H1 is next and shown with the bare key.
  EXPECT_TRUE(state.ShowGlobalHint(1, nullptr));
  EXPECT_EQ(state.GetGlobalHintCursor(), 1);
  EXPECT_EQ(events_, (std::vector<std::string>{"hint H1 4 99 1"}));
  // Once H1 is done too, H2 waits for its keyword; a hint further on never moves the cursor.
  store.SetKeywords("DONE1", false, 1, false);
  EXPECT_EQ(state.GetNextGlobalHint(), nullptr);
  EXPECT_EQ(state.GetGlobalHintCursor(), 2);
  store.SetKeywords("READY", false, 1, false);
  ASSERT_NE(state.GetNextGlobalHint(), nullptr);
  EXPECT_EQ(state.GetNextGlobalHint()->Hint, "H2");
  // Without a save store every hint is available.
  GameRMS::SetInstance(nullptr);
  EXPECT_TRUE(state.IsGlobalHintAvailable(state.GetNextGlobalHint()));
  EXPECT_FALSE(state.IsGlobalHintAvailable(nullptr));
}

// The demo's general hints speak only where a level's search shows nothing (the harbour's
// desk close-up): each step of the harbour's key and chest gets its row, and none sends the
// player through a door or into a room other than the harbour's own.
TEST_F(GameStateTest, DemoGlobalHintsStayInsideTheHarbourLevel) {
  std::ifstream shipped(std::string(VANTOR_TEST_DATA) + "/../../data/infos/globalhints.lua");
  ASSERT_TRUE(shipped.good());
  std::stringstream text;
  text << shipped.rdbuf();
  dir_.Write("infos/globalhints.lua", text.str());
  hom::GlobalHintData::Instance().Load();
  GsState& state = EnterInRoom();
  hom::HOMGameRMS store;
  GameRMS::SetInstance(&store);
  struct Step {
    const char* keyword;  // set before the hint is asked for
    const char* hint;
    const char* actions;  // "go_room1" asks for the harbour's own room
  };
  const Step steps[] = {{nullptr, "Find the key.", "go_room1"},
                        {"KEY_FOUND", "Open the chest.", ""},
                        {"KEY_USED", "The chest is open: look for the rest of the list.", ""}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.hint);
    if (step.keyword) store.SetKeywords(step.keyword, false, 1, false);
    const hom::GlobalHintInfo* hint = state.GetNextGlobalHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Hint, step.hint);
    EXPECT_EQ(hint->Actions, step.actions);
  }
  GameRMS::SetInstance(nullptr);
}

std::vector<std::string>* g_gsLogLines = nullptr;

bool GsLogLine(const char* line) {
  if (g_gsLogLines) g_gsLogLines->push_back(line);
  return true;
}

TEST_F(GameStateTest, DebugDumpWritesTheStateAndRoom) {
  GsState& state = EnterInRoom();
  state.SetName("gs");
  std::vector<std::string> lines;
  g_gsLogLines = &lines;
  Log& log = Log::Instance();
  const Log::LineCallback before = log.lineCallback;
  const bool decorate = log.decorate;
  log.lineCallback = &GsLogLine;
  log.decorate = false;
  state.DebugDump();
  log.lineCallback = before;
  log.decorate = decorate;
  g_gsLogLines = nullptr;
  auto has = [&](const std::string& text) {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  };
  const std::string start = "+ START DEBUG LOG OUTPUT" + std::string(55, ' ') + "+";
  EXPECT_TRUE(has(std::string(80, '+')));
  EXPECT_TRUE(has(start));
  EXPECT_TRUE(has("CURRENT STATE: gs"));
  EXPECT_TRUE(has("STATE TYPE:    hom_game_state"));
  EXPECT_TRUE(has("CURRENT ROOM:  r1"));
  EXPECT_TRUE(has("ROOM FILE:     rooms/r1.lua"));
  EXPECT_TRUE(has("+ END DEBUG LOG OUTPUT"));
}

TEST_F(GameStateTest, DeveloperMenuTogglesTheRoomDebugTextsAndLogsTheAssetList) {
  GsState& state = EnterInRoom();
  state.BuildDebugMenu();
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  auto run = [&menu](const char* label) {
    const dd::DebugMenu::Item* entry = menu.FindItem(label, "System");
    ASSERT_NE(entry, nullptr) << label;
    entry->action(entry->actionArg1, entry->actionArg2);
  };
  FontManager& fonts = FontManager::Instance();
  auto drewRoomName = [&] {
    fonts.ClearQueue();
    state.RenderAfterUI();
    bool found = false;
    for (const auto& q : fonts.GetQueue()) found |= q.text == "Current room: rooms/r1.lua";
    fonts.ClearQueue();
    return found;
  };
  EXPECT_FALSE(drewRoomName());
  run("Toggle Debug Rendering");
  EXPECT_TRUE(state.IsDebugRendering());
  EXPECT_TRUE(drewRoomName());
  run("Toggle Debug Rendering");
  EXPECT_FALSE(state.IsDebugRendering());
  EXPECT_FALSE(drewRoomName());

  std::vector<std::string> lines;
  g_gsLogLines = &lines;
  Log& log = Log::Instance();
  const Log::LineCallback before = log.lineCallback;
  const uint32_t mask = log.outputMask[MSG_COMMENT];
  const bool decorate = log.decorate;
  log.lineCallback = &GsLogLine;
  log.outputMask[MSG_COMMENT] |= LOG_OUT_CALLBACK;
  log.decorate = false;
  run("Asset List To Log");
  log.lineCallback = before;
  log.outputMask[MSG_COMMENT] = mask;
  log.decorate = decorate;
  g_gsLogLines = nullptr;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].rfind("Asset list: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" entries"), std::string::npos);
  state.RemoveDebugMenuItems();
  EXPECT_EQ(menu.FindItem("Toggle Debug Rendering", "System"), nullptr);
}

TEST_F(GameStateTest, ReloadAfterALanguageSwitchReadsTheLocalisedRoomAgain) {
  dir_.Write("infos/room.lua", "Room = {{ Name = 'r1', File = 'rooms/r1.lua', Localized = true }}");
  const std::string layer = "Layers = {{ Name = 'sign', X = %, Y = 10, Width = 20, Height = 20 }}";
  auto at = [&layer](const char* x) {
    std::string text = layer;
    return text.replace(text.find('%'), 1, x);
  };
  dir_.Write("english/r1.lua", at("100"));
  dir_.Write("deutsch/r1.lua", at("300"));
  ui::UIManager& ui = ui::UIManager::Instance();
  const std::string language = ui.GetLanguageName();
  ui.SetLanguageName("English");
  GsState& state = EnterInRoom();
  ASSERT_NE(state.GetRoom(), nullptr);
  hom::HOMItem* sign = state.GetRoom()->FindItem("sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_FLOAT_EQ(sign->GetPosition(true).x, 100.0f / 1024.0f);
  ui.SetLanguageName("Deutsch");
  state.Reload();
  EXPECT_EQ(state.GetRoom()->BasePath, "deutsch");
  EXPECT_FLOAT_EQ(sign->GetPosition(true).x, 300.0f / 1024.0f);
  ui.SetLanguageName(language);
}

TEST_F(GameStateTest, ScreenToWorldUsesTheCurrentStatesScroll) {
  EXPECT_EQ(hom::HOMGameState::ScreenToWorld(Vec2(0.5f, 0.5f), Vec2(0.1f, 0.0f), 0.0f).x, 0.5f);
  GsState& state = EnterInRoom();
  state.position = Vec2(0.25f, 0.0f);
  state.scale = 2.0f;
  const Vec2 world = hom::HOMGameState::ScreenToWorld(Vec2(0.5f, 0.5f), Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(world.x, 0.5f);
  EXPECT_FLOAT_EQ(world.y, 0.25f);
}

}  // namespace
