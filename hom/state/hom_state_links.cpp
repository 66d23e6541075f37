#include "hom/state/hom_state_links.h"

#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/data/hom_data_sound_choice.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_actions.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/puzzles/hom_draw_kinds.h"
#include "hom/puzzles/hom_jigsaw_types.h"
#include "hom/puzzles/hom_link_kinds.h"
#include "hom/puzzles/hom_match3_demo.h"
#include "hom/puzzles/hom_minigame_colordropper.h"
#include "hom/puzzles/hom_minigame_combi.h"
#include "hom/puzzles/hom_minigame_pair_kinds.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"
#include "hom/puzzles/hom_tanagram_types.h"
#include "hom/puzzles/hom_tripeaks.h"
#include "hom/room/hom_background_fx.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_overlay_anim.h"
#include "hom/room/hom_reward_popup.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_scene_view.h"
#include "hom/state/hom_game_state.h"
#include "hom/story/hom_journal_popup.h"
#include "hom/story/hom_touch_scroll.h"
#include "hom/story/hom_tutorial.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

bool LinkRoomHint(HOMRoom* room, int32_t mode) { return room && room->ShowHint(mode); }

// The current framework game state's scene for the overlay animations and background
// effects of the rooms' layer.
class CurrentStateSceneView : public HOMSceneView {
 public:
  bool HasScene() override { return HOMGameState::Current() != nullptr; }
  void WarmUpAndDraw() override {
    HOMGameState* state = HOMGameState::Current();
    if (!state) return;
    state->WarmUp();
    state->DrawWithFlags(true, true);
  }
  void Draw() override {
    if (HOMGameState* state = HOMGameState::Current()) state->DrawWithFlags(false, false);
  }
  void GetView(Vec2* offset, float* zoom) override {
    HOMGameState* state = HOMGameState::Current();
    if (!state) return;
    if (offset) *offset = state->position;
    if (zoom) *zoom = state->scale;
  }
  void SetZoom(float zoom) override {
    if (HOMGameState* state = HOMGameState::Current()) state->scale = zoom;
  }
};

bool LinkTopMinigame(std::string* name, std::string* type) {
  HOMMinigameBase* top = HOMOpenMinigames::Instance().Top();
  if (!top) return false;
  if (name) *name = top->data ? top->data->Name : top->GetDataName();
  if (type) *type = top->data ? top->data->Type : std::string();
  return true;
}

bool LinkMinigameRoomBusy(HOMRoom* room, bool blockingOnly) {
  return room && room->IsBusy(blockingOnly);
}

void LinkMinigameHintMessage(HOMRoom* room, const std::string& key, float seconds,
                             int32_t priority, bool explicitHint) {
  if (room) room->ShowHintText(key, seconds, priority, explicitHint ? 1 : 0);
}

void LinkMinigameClick(HOMRoom* room, const Vec2& point, bool secondary) {
  if (room) room->OnClick(point, secondary);
}

void LinkMinigameRelease(HOMRoom* room, const Vec2& point, bool primary) {
  if (room) room->OnRelease(point, !primary);
}

// The minigame room's own update (its items' actions and glow, sorting, hover), which the
// holder forwards every frame.
void LinkMinigameRoomUpdate(HOMRoom* room, float dt) {
  if (room) room->Update(dt);
}

void LinkMinigameGlint(HOMRoom* room) {
  if (room) room->SparkleRandomItem();
}

void LinkMinigameReward(const std::string& item, int32_t quantity, HOMRoom* room) {
  RewardPopup::Instance().Add(item, std::string(), quantity, room, nullptr);
}

bool LinkMinigameStateView(Vec2& scroll, float& zoom) {
  HOMGameState* state = HOMGameState::Current();
  if (!state) return false;
  scroll = state->position;
  zoom = state->scale;
  return true;
}

void LinkMinigameStateHint(int32_t value, HOMRoom* room) {
  if (HOMGameState* state = HOMGameState::Current()) state->ShowGlobalHint(value, room);
}

}  // namespace

void InstallFrameworkModules() {
  InstallMinigameHooks();
  RegisterSwapMinigames();
  RegisterJigsawSliderLayerTypes();
  RegisterMatch3DemoKind();
  RegisterPairSelectionSequencerKinds();
  RegisterTripeaksKind();
  RegisterCombiMinigames();
  RegisterDropMinigames();
  RegisterTangramPuzzleKinds();
  RegisterLinkKinds();
  RegisterDrawMinigameKinds();
  static CurrentStateSceneView sceneView;
  HOMSceneView::Register(&sceneView);
  MinigameRoomCalls rooms = GetMinigameRoomCalls();
  if (!rooms.isBusy.IsSet()) rooms.isBusy = &LinkMinigameRoomBusy;
  if (!rooms.showHintMessage.IsSet()) rooms.showHintMessage = &LinkMinigameHintMessage;
  if (!rooms.click.IsSet()) rooms.click = &LinkMinigameClick;
  if (!rooms.release.IsSet()) rooms.release = &LinkMinigameRelease;
  if (!rooms.hint.IsSet()) rooms.hint = &LinkRoomHint;
  if (!rooms.glint.IsSet()) rooms.glint = &LinkMinigameGlint;
  if (!rooms.updateHover.IsSet()) rooms.updateHover = &LinkMinigameRoomUpdate;
  if (!rooms.addReward.IsSet()) rooms.addReward = &LinkMinigameReward;
  if (!rooms.stateView.IsSet()) rooms.stateView = &LinkMinigameStateView;
  if (!rooms.stateHint.IsSet()) rooms.stateHint = &LinkMinigameStateHint;
  SetMinigameRoomCalls(rooms);
  StoryCalls story = GetStoryCalls();
  if (!story.topMinigame.IsSet()) story.topMinigame = &LinkTopMinigame;
  SetStoryCalls(story);
}

}  // namespace hom
