/*
 * Exposes the framework's game state to rooms, minigames and stories through a scene view, and
 * installs the puzzle and minigame kinds. View methods either look up the current state on each
 * call or take a state as an argument. With no state they do nothing, return false or null, or
 * leave their outputs untouched. InstallFrameworkModules runs the kind registrations, then hands
 * the view and the puzzle item host to their registries.
 */
#include "hom/state/hom_state_links.h"

#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/data/hom_data_sound_choice.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_actions.h"
#include "hom/minigame/hom_minigame_ui.h"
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
#include "hom/room/hom_puzzle_item_host.h"
#include "hom/room/hom_reward_popup.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_scene_view.h"
#include "hom/state/hom_game_state.h"
#include "hom/story/hom_goal_tracker.h"
#include "hom/story/hom_journal_popup.h"
#include "hom/story/hom_touch_scroll.h"
#include "hom/story/hom_tutorial.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// The current framework game state as the rooms, minigames and stories see it.
class CurrentStateSceneView : public HOMSceneView {
 public:
  bool HasScene() override { return HOMGameState::Current() != nullptr; }
  // Warms the state up and then draws it with both flags set; Draw passes both flags as false.
  void WarmUpAndDraw() override {
    HOMGameState* state = HOMGameState::Current();
    if (!state) return;
    state->WarmUp();
    state->DrawWithFlags(true, true);
  }
  void Draw() override {
    if (HOMGameState* state = HOMGameState::Current()) state->DrawWithFlags(false, false);
  }
  // Either output may be null, and without a current state neither is written.
  void GetView(Vec2* offset, float* zoom) override {
    HOMGameState* state = HOMGameState::Current();
    if (!state) return;
    if (offset) *offset = state->position;
    if (zoom) *zoom = state->scale;
  }
  void SetZoom(float zoom) override {
    if (HOMGameState* state = HOMGameState::Current()) state->scale = zoom;
  }

  HOMGameState* CurrentState() override { return HOMGameState::Current(); }
  // These use the state passed in rather than the current one; a null state gives null, false or
  // no action.
  HOMRoom* StateRoom(HOMGameState* state) override { return state ? state->GetRoom() : nullptr; }
  bool IsStateBusy(HOMGameState* state) override { return state && state->IsBusy(); }
  void SetNextRoom(HOMGameState* state, const std::string& room, float seconds,
                   bool closeOverlays) override {
    if (state) state->SetNextRoom(room, seconds, closeOverlays);
  }
  void RequestRoom(const std::string& room) override {
    if (HOMGameState* state = HOMGameState::Current()) state->TakeRoomAction(room);
  }
  void ShowStateHint(int32_t value, HOMRoom* room) override {
    if (HOMGameState* state = HOMGameState::Current()) state->ShowGlobalHint(value, room);
  }

  // Finds the open minigame for the room, passing -1 and null, and asks its UI for the named
  // entry. Returns false when there is no minigame, no UI, no output or no such entry; position is
  // written only by the UI lookup.
  bool MinigameEntryPosition(HOMRoom* room, const std::string& name, Vec2* position) override {
    HOMMinigameBase* minigame = HOMOpenMinigames::Instance().FindByRoom(room, -1, nullptr);
    return minigame && minigame->ui && position &&
           minigame->ui->GetEntryPosition(name, *position);
  }
  // Does nothing when no goal tracker is available.
  void RefreshGoals() override {
    if (HOMGoalTracker* goals = GetGoalTracker()) goals->Refresh();
  }
};

}  // namespace

// One view for the whole program, built on first use and kept until exit, so the address
// registered below stays valid.
HOMSceneView& FrameworkSceneView() {
  static CurrentStateSceneView view;
  return view;
}

// All kind registrations run before the scene view and the puzzle item host are handed to their
// registries.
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
  HOMSceneView::Register(&FrameworkSceneView());
  PuzItemHost::Register(&PuzzleItemHost());
}

}  // namespace hom
