/*
 * Shows what follows a won level for games in the game table. It listens for the open minigames'
 * end-delay start and end and for overlays the popup manager closes. When an end delay starts, the
 * clock stops and an empty or "default" effect is skipped. When the delay ends, the game's end
 * dialog opens, and the completed popup follows once that dialog closes, or at once when there is
 * no dialog or it cannot be made. The completed popup zooms its picture in, plays a sting and,
 * after the zoom, throws fireworks from points taken from the picture. When its wait runs out or a
 * click ends it, it closes and shows the rewards, if any, before the game summary. Nothing is
 * shown when the level was left through the pause after the win.
 */
#include "game/screens/cuc_level_end.h"

#include "core/game_clock.h"
#include "core/log.h"
#include "core/string_util.h"
#include "game/screens/cuc_game_room.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_play_state.h"
#include "game/tables/cuc_tables.h"
#include "gameflow/popup_manager.h"
#include "hom/room/hom_dialog.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_reward_popup.h"
#include "hom/room/hom_sprite_point_set.h"
#include "particles/effect_store.h"
#include "particles/emitter.h"
#include "particles/emitter_group.h"
#include "ui/keyboard_device.h"
#include "ui/ui_mover.h"

namespace {

// The end dialog as an overlay of the popup manager.
hom::HOMOverlay* OpenEndDialogOverlay(hom::HOMRoom* room, const std::string& name) {
  hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
  // No dialog is made when the system options do not exist; the caller then logs a warning and
  // shows the completed popup.
  hom::HOMDialog* dialog = options ? hom::CreateRoomDialog(room, std::string()) : nullptr;
  if (!dialog) return nullptr;
  dialog->SetDialogName(name);
  SetDialogSpeakerFromRoom(dialog, room);
  hom::HOMPopupManager::Instance().AddOverlay(dialog, true, std::string(), std::string(),
                                              std::string());
  return dialog;
}

hom::HOMOverlay* OpenEndDialog(hom::HOMRoom* room, const std::string& name) {
  return OpenEndDialogOverlay(room, name);
}

bool ShowCompleted() {
  // The first call builds the completed popup.
  return CucCompletedUI::Instance().Show();
}

// The game whose main minigame this is, or none.
const CucGameInfo* GameOf(const hom::HOMMinigameBase* minigame) {
  if (!minigame || !minigame->data) return nullptr;
  // Looked up by the minigame's Name; minigames outside the game table give null, and every
  // handler ignores them.
  return CucGameData::Instance().FindByMinigame(minigame->data->Name);
}

uint64_t LevelEndKey(const CucLevelEnd* object) {
  // The object's address is the listener key, so Shutdown removes just what Init added.
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
}

void EndDelayStarted(void* minigame, uint64_t, uintptr_t) {
  // The callbacks reach the singleton; the key and user value are unused.
  CucLevelEnd::Instance().OnEndDelayStart(static_cast<hom::HOMMinigameBase*>(minigame));
}

void EndDelayEnded(void* minigame, uint64_t, uintptr_t) {
  CucLevelEnd::Instance().OnEndDelayEnd(static_cast<hom::HOMMinigameBase*>(minigame));
}

void OverlayClosing(hom::HOMOverlay* overlay, void*) {
  CucLevelEnd::Instance().OnOverlayClosed(overlay);
}

// The level was left through the pause after it was won: its end was given as it was left,
// and nothing of it is shown (an end delay or an end dialog that ends as the level closes).
bool EndKeptByLeaving() {
  const CucPlayState* play = CucPlayState::Find();
  return play && play->IsEndKept();
}

std::unique_ptr<CucCompletedUI>& CompletedSlot() {
  // A slot rather than a static object, so ResetInstance can destroy the popup and the next
  // Instance rebuild it.
  static std::unique_ptr<CucCompletedUI> slot;
  return slot;
}

}  // namespace

// --- CucLevelEnd -----------------------------------------------------------------------------

CucLevelEnd& CucLevelEnd::Instance() {
  static CucLevelEnd levelEnd;
  return levelEnd;
}

void CucLevelEnd::Init() {
  hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
  open.onEndDelayStarted.AddListener(LevelEndKey(this), &EndDelayStarted, 0);
  open.onEndDelayEnded.AddListener(LevelEndKey(this), &EndDelayEnded, 0);
  hom::HOMPopupManager::Instance().closing.Register(this, &OverlayClosing, nullptr);
  listening_ = true;
}

void CucLevelEnd::Shutdown() {
  hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
  open.onEndDelayStarted.RemoveListener(LevelEndKey(this));
  open.onEndDelayEnded.RemoveListener(LevelEndKey(this));
  hom::HOMPopupManager::Instance().closing.Unregister(this);
  // Forgetting the dialog keeps a later closing overlay from counting as its end.
  endDialog_ = nullptr;
  listening_ = false;
}

void CucLevelEnd::OnEndDelayStart(hom::HOMMinigameBase* minigame) {
  if (!GameOf(minigame)) return;
  const std::string& effect = minigame->data->EndDelayFX;
  // Any other effect plays its delay. The clock stops either way.
  if (effect.empty() || util::EqualsNoCase(effect, "default")) minigame->SkipEndDelay(true);
  CucGameUI::Instance().SetClock(false, false, 0.0f);
}

void CucLevelEnd::OnEndDelayEnd(hom::HOMMinigameBase* minigame) {
  const CucGameInfo* game = GameOf(minigame);
  if (!game) return;
  // Cleared first so a dialog of an earlier level never matches.
  endDialog_ = nullptr;
  if (EndKeptByLeaving()) return;
  if (!game->EndDialog.empty() && minigame->room) {
    endDialog_ = OpenEndDialog(minigame->room, game->EndDialog);
    // A dialog that cannot be made must not hold the game's end back.
    if (endDialog_) return;
    VLOG(MSG_WARNING, "Level end for game " << game->Name << " could not open end dialog "
                                            << game->EndDialog);
  } else {
    VLOG(MSG_COMMENT, "Level end for game " << game->Name << " without end dialog..");
  }
  ShowCompleted();
}

void CucLevelEnd::OnOverlayClosed(hom::HOMOverlay* overlay) {
  // The overlay is only compared with the stored pointer; any other closing overlay is ignored.
  if (!overlay || overlay != endDialog_) return;
  // Forgotten now: a later overlay made at the same address is not the end dialog.
  endDialog_ = nullptr;
  if (EndKeptByLeaving()) return;
  ShowCompleted();
}

// --- CucMinigameCompletedPartHelper ----------------------------------------------------------

CucMinigameCompletedPartHelper::CucMinigameCompletedPartHelper(ui::UIWidget* parent,
                                                               part2d::Part2DSystem* first,
                                                               part2d::Part2DSystem* second)
    : ui::UIWidget(parent, kName), first_(first), second_(second) {}

CucMinigameCompletedPartHelper::~CucMinigameCompletedPartHelper() = default;

bool CucMinigameCompletedPartHelper::Tick(float dt) {
  if (first_) first_->Tick(dt);
  if (second_) second_->Tick(dt);
  // The particles advance before the widget's own tick.
  return ui::UIWidget::Tick(dt);
}

bool CucMinigameCompletedPartHelper::Render(bool force) {
  // The particles are drawn after the widget, so they lie over the picture.
  const bool drawn = ui::UIWidget::Render(force);
  for (part2d::Part2DSystem* system : {first_, second_}) {
    if (system) system->Render(Vec2(0.0f, 0.0f), 1.0f, Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f));
  }
  return drawn;
}

// --- CucCompletedUI --------------------------------------------------------------------------

CucCompletedUI& CucCompletedUI::Instance() {
  std::unique_ptr<CucCompletedUI>& slot = CompletedSlot();
  // Built on first call; after ResetInstance, the next call builds a fresh one.
  if (!slot) slot = std::make_unique<CucCompletedUI>();
  return *slot;
}

void CucCompletedUI::ResetInstance() {
  CompletedSlot().reset();
}

CucCompletedUI::CucCompletedUI() {
  watch_.Watch(&panel_);
  watch_.Watch(&picture_);
  gameflow::UIPopup* popup = hom::HOMPopupManager::Instance().RegisterPopup(
      kPanelFile, &CucCompletedUI::OnPopupUpdate, nullptr, nullptr,
      reinterpret_cast<uintptr_t>(this));
  // Without a registered popup, Show returns false and nothing else is set up.
  registered_ = popup != nullptr;
  panel_ = popup ? popup->panel : nullptr;
  if (!panel_) return;
  panel_->SetEventDelegate(ui::kEventLmbRelease,
                           ui::EventDelegate::Make<&CucCompletedUI::OnClick>(this));
  // Escape ends it as a click does, not the pause menu over it.
  popup->escapeWidget = panel_->name;
  picture_ = panel_->FindByName("bg");
  if (!picture_) return;
  points_ = std::make_unique<hom::SpritePointSet>();
  // The fireworks start from points of the picture's first sprite.
  points_->BuildFromImage(picture_->sprites[0], 2.0f, 0.0f, true, 2);
  part2d::Part2DCache& cache = part2d::Part2DCache::Instance();
  // Two systems of one effect: the first emits along the picture every frame, the second throws
  // one burst.
  first_ = cache.Acquire(kFireworks, 1, false);
  second_ = cache.Acquire(kFireworks, 1, false);
  if (first_ || second_) {
    auto* helper = new CucMinigameCompletedPartHelper(picture_, first_, second_);
    helper->manager = picture_->manager;
    helper->position = Vec2(0.0f, 0.0f);
    helper->size = picture_->size;
    // A helper the picture refuses is deleted here.
    if (!picture_->AddChild(helper)) delete helper;
  }
  picture_->SetEventDelegate(ui::kEventLmbRelease,
                             ui::EventDelegate::Make<&CucCompletedUI::OnClick>(this));
}

CucCompletedUI::~CucCompletedUI() {
  // Unregistering keeps the reward popup from calling a destroyed object.
  if (hom::RewardPopup* rewards = hom::RewardPopup::Existing()) rewards->finished.Unregister(this);
  // The helper goes before the systems it draws.
  if (picture_) {
    if (ui::UIWidget* helper = picture_->FindByName(CucMinigameCompletedPartHelper::kName)) {
      // The helper is removed before the cache gets the systems back, so it never draws a released
      // system.
      picture_->RemoveChild(helper, true);
    }
  }
  part2d::Part2DCache& cache = part2d::Part2DCache::Instance();
  if (first_) cache.Release(first_);
  if (second_) cache.Release(second_);
}

bool CucCompletedUI::Show() {
  if (!registered_) return false;
  CucGameSummaryUI::Instance().Prepare(CucGameUI::Instance().GetClock());
  // The wait restarts on each showing, and an Escape left over from an earlier showing is
  // forgotten.
  wait_.remaining = wait_.duration;
  endLater_ = false;
  // If the popup cannot open, there is no zoom, burst or sting.
  if (!hom::HOMPopupManager::Instance().OpenPopup(kPopupName, true, false)) return false;
  if (picture_) {
    ui::UIMover::AddPartZoom(picture_, 0.0f, 0.25f, true, std::string());
    // The burst waits for Update, which only acts once the zoom has ended.
    burstPending_ = true;
  }
  hom::HOMAudioManager::Instance().PlayMusic("sting_levelcomplete", std::string());
  return true;
}

void CucCompletedUI::Reset() {
  // A summary that waited for rewards of another profile's level does not come.
  if (hom::RewardPopup* rewards = hom::RewardPopup::Existing()) rewards->finished.Unregister(this);
  burstPending_ = false;
  endLater_ = false;
  wait_.remaining = wait_.duration;
}

bool CucCompletedUI::PictureBusy() const {
  return picture_ && picture_->HasMovers();
}

void CucCompletedUI::OnPopupUpdate(gameflow::UIPopup*, uintptr_t user) {
  // user is the this the constructor registered; the frame's time comes from the game clock.
  if (auto* self = reinterpret_cast<CucCompletedUI*>(user)) self->Update(GameClock::Instance().frameTime);
}

void CucCompletedUI::Update(float dt) {
  if (picture_ && points_) {
    // While the picture moves, nothing advances: not the fireworks, the wait or a pending Escape.
    if (PictureBusy()) return;
    const Vec2 at = picture_->position;
    if (first_ && !points_->Empty()) {
      const Vec2 point = at + points_->RandomPoint();
      first_->EmitAlong(dt, point, Vec2(0.0f, 0.0f));
    }
    if (burstPending_ && second_) {
      // Every particle the second system can hold is spawned at once, each at a random point of
      // the picture.
      const int32_t count = second_->GetMaxCount(true);
      for (int32_t i = 0; i < count; ++i) second_->SpawnParticle(at + points_->RandomPoint());
      burstPending_ = false;
    }
  }
  // An Escape during the zoom ends the popup as soon as the zoom stops: -1 falls below the check
  // that follows.
  if (endLater_ && !PictureBusy()) wait_.remaining = -1.0f;
  wait_.Advance(dt);
  if (wait_.remaining >= 0.0f) return;
  endLater_ = false;
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
  // The level's reward waited for this popup: it comes now, and the summary after its last OK.
  hom::RewardPopup* rewards = hom::RewardPopup::Existing();
  if (rewards && rewards->HasRewards()) {
    // The summary then waits for the rewards to finish, through OnRewardsFinished.
    rewards->finished.Register(this, &CucCompletedUI::OnRewardsFinished, this);
  } else {
    CucGameSummaryUI::Instance().Show();
  }
  if (first_) {
    // The emitters are reset so the next showing does not go on from this one's trail.
    for (int32_t i = 0; i < first_->GetEmitterCount(); ++i) {
      if (part2d::Part2DEmitter* emitter = first_->GetEmitter(i)) emitter->Reset();
    }
  }
}

void CucCompletedUI::OnRewardsFinished(hom::RewardPopup* rewards, void* user) {
  // Unregistered on its first call, so the summary shows once per rewards run.
  rewards->finished.Unregister(user);
  CucGameSummaryUI::Instance().Show();
}

void CucCompletedUI::OnClick(int32_t, ui::UIWidget*) {
  // A click during the zoom ends nothing.
  if (PictureBusy()) {
    // A click while the picture zooms in is the end of the one that opened it and ends
    // nothing; Escape asks for the popup's end whenever it comes, so it waits for the zoom.
    if (input::KeyboardDevice::Instance().IsKeyDown(VK_ESCAPE)) endLater_ = true;
    return;
  }
  // A remaining of -1 makes the next Update close the popup.
  wait_.remaining = -1.0f;
}
