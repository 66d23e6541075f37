/*
 * Plays a story over a room as a covering overlay that drives the shared HOMStoryPlayer. Setup
 * must run before Open: it stores the story specification, the room actions to run at the end and
 * the transition names, and stops the room's ambience. Open starts the player, hides the other
 * interface panels and sets the cursor. UpdateAnims then steps the player each frame until it
 * reports its end, runs the end actions once and marks the overlay done. Close stops the player,
 * shows the hidden panels again and restarts ambience. The room pointer follows the room pool's
 * release event, so it may change or become null while the story plays.
 */
#include "hom/room/hom_story_overlay.h"

#include "audio/audio_manager.h"
#include "core/string_util.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_story_player.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

HOMStoryOverlay::HOMStoryOverlay(HOMRoom* storyRoom)
    : HOMOverlay("story", nullptr), room(storyRoom) {
  type = kStory;
  // The overlay passes itself as the user pointer; the destructor unregisters it, so the static
  // callback is not reached with an overlay that no longer exists.
  RoomReleasedEvent().Register(this, &HOMStoryOverlay::OnRoomEvent, this);
}

HOMStoryOverlay::~HOMStoryOverlay() {
  // The room's own music comes back once its story is over.
  const RoomInfo* info = room ? RoomData::Instance().Find(room->GetName()) : nullptr;
  if (info && !info->Music.empty()) audio::AudioManager::Instance().SetMusicTrack(info->Music, true);
  RoomReleasedEvent().Unregister(this);
  // A stopped story holds the story panel's widgets: it goes with the overlay that played
  // it, before the interface does.
  HOMStoryPlayer* player = HOMStoryPlayer::Existing();
  // Existing() rather than Instance(), so destroying the overlay never creates a player; only a
  // player that is no longer playing loses its story.
  if (player && !player->IsActive()) player->DeleteStory();
}

void HOMStoryOverlay::OnRoomEvent(HOMRoom* released, void* user) {
  auto* overlay = static_cast<HOMStoryOverlay*>(user);
  // Releases of other rooms are ignored; only the overlay's own room matters.
  if (!released || released != overlay->room) return;
  // SubRoom may be null; after that the room steps in Close, RunEndActions and the destructor are
  // all skipped.
  overlay->room = released->SubRoom;
}

bool HOMStoryOverlay::Setup(const std::string& spec, const std::string& actions,
                            const std::string& transitions) {
  // UpdateAnims does nothing until Open sets this again.
  started = false;
  specification = spec;
  endActions = actions;
  // Empty transitions leave both names as they were. For example, "fade;slide" gives open "fade"
  // and close "slide", while "fade" alone sets only the open name and keeps any earlier close
  // name.
  if (!transitions.empty()) {
    const std::vector<std::string> names = util::Tokenize(transitions, ",;|", true);
    if (!names.empty()) openTransition = names[0];
    if (names.size() > 1) closeTransition = names[1];
  }
  if (room) room->StopAmbience(true);
  return true;
}

void HOMStoryOverlay::Open(const std::string& /*openTransition*/,
                           const std::string& stateAnimation) {
  // Start must come first: it finds or loads the story panel, which HideOtherPanels checks before
  // hiding anything.
  HOMStoryPlayer::Instance().Start(specification);
  HideOtherPanels();
  HOMCursorManager::Instance().SetCursor(0, true, false);
  started = true;
  HOMOverlay::Open(openTransition, stateAnimation);
}

// The story fills the screen: the room's bars and panels must not show over its page.
void HOMStoryOverlay::HideOtherPanels() {
  ui::UIWidget* storyPanel = HOMStoryPlayer::Instance().GetPanel();
  // With no visible story panel nothing is hidden, so ShowOtherPanels later has nothing to
  // restore.
  if (!storyPanel || !storyPanel->Visible) return;
  for (ui::UIWidget* panel : ui::UIManager::Instance().GetPanels()) {
    // Only panels visible now are recorded, so Close does not reveal panels that were already
    // hidden before the story.
    if (!panel || panel == storyPanel || !panel->Visible) continue;
    panel->SetVisible(false);
    hiddenPanels.push_back(panel->GetName());
  }
}

void HOMStoryOverlay::ShowOtherPanels() {
  ui::UIManager& manager = ui::UIManager::Instance();
  for (const std::string& name : hiddenPanels) {
    // Panels removed since they were hidden are skipped.
    if (ui::UIWidget* panel = manager.FindPanel(name)) panel->SetVisible(true);
  }
  // Clearing the list keeps a second Close from showing the panels again.
  hiddenPanels.clear();
}

void HOMStoryOverlay::UpdateAnims(float dt) {
  HOMOverlay::UpdateAnims(dt);
  // The base animations always run; the player is stepped only after the open transition has
  // finished and before the overlay is done or closed.
  if (!started || !opened || inTransition || done || closed) return;
  HOMStoryPlayer& player = HOMStoryPlayer::Instance();
  player.Update(dt);
  if (!player.IsEnded()) return;
  // This runs once: done stops later updates, and RunEndActions empties the list it runs.
  RunEndActions();
  done = true;
}

void HOMStoryOverlay::RunEndActions() {
  if (endActions.empty() || !room) return;
  std::string actions;
  // The swap empties endActions before running, so a later call finds nothing and the list runs at
  // most once.
  actions.swap(endActions);
  room->RunActions(actions, false, std::string());
}

void HOMStoryOverlay::Close(const std::string& /*closeTransition*/) {
  // Close uses the overlay's own closeTransition. The player then stops (hiding its panel and
  // unmuting loops) before the other panels come back.
  HOMOverlay::Close(closeTransition);
  HOMStoryPlayer::Instance().Stop();
  ShowOtherPanels();
  started = false;
  if (room) room->StartAmbience(true);
}

void HOMStoryOverlay::Render(const Vec2& /*scroll*/, float /*zoom*/) {
  // A remaining time below zero means the transition animation has run out. Passing that as force
  // lets the player draw even when Close has already stopped it.
  const bool animFinished = transitionAnim && transitionAnim->GetRemaining() < 0.0f;
  // A running transition animation draws alone.
  if (transitionAnim && !animFinished) return;
  HOMStoryPlayer::Instance().Render(animFinished);
}

bool HOMStoryOverlay::OnKey(const input::KeyRecord& key) {
  HOMStoryPlayer& player = HOMStoryPlayer::Instance();
  // Keys are swallowed only while the player is active; otherwise false passes them on.
  if (!player.IsActive()) return false;
  player.OnKey(key);
  return true;
}

bool HOMStoryOverlay::OnMouseUp(const Vec2& /*mouse*/, bool /*notLeft*/) {
  HOMStoryPlayer& player = HOMStoryPlayer::Instance();
  ui::UIWidget* frame = player.GetMainFrame();
  // A click advances only when the main frame exists and is hidden, which happens on pages whose
  // ShowUI is false, and the cool-down has run out. Every click is swallowed either way.
  if (frame && !frame->Visible && player.Cooldown().IsFinished()) {
    player.Next();
    player.Cooldown() =
        math::Counter(HOMStoryPlayer::kAdvanceCooldown, HOMStoryPlayer::kAdvanceCooldown);
  }
  return true;
}

background::BGScene* HOMStoryOverlay::GetInputReceiver() {
  HOMStoryPlayer& player = HOMStoryPlayer::Instance();
  // There is no input receiver while the player is inactive, has ended or has no story.
  if (!player.IsActive() || player.IsEnded() || !player.GetStory()) return nullptr;
  return player.GetStory()->GetInputReceiver();
}

}  // namespace hom
