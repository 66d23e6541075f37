/*
 * Drives the single reward popup. Add either shows a reward at once or queues it. Show looks up
 * the item record, starts its flight into the inventory and fills the panel. The OK button's Next
 * steps through the queue until it closes the panel and fires finished. The object lives in a
 * file-level slot, so the OK handler reaches it without holding a pointer. ShowWaiting, called
 * each frame, starts queued rewards once the panel and any other popup are gone, and GrantPending
 * gives queued rewards without showing them. shown_ marks a reward on screen from Show until
 * ClosePanel.
 */
#include "hom/room/hom_reward_popup.h"

#include "core/log.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "ui/ui_text_block.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// The flight used when the item record names no fly-in effect of its own.
constexpr const char* kRewardFlightDefault = "go_inv";

std::unique_ptr<RewardPopup>& RewardPopupSlot() {
  static std::unique_ptr<RewardPopup> popup;
  return popup;
}

// The large icon name comes from the system options when they exist; otherwise it is built from
// the item name, so "key" gives "icon_key_lg".
std::string RewardLargeIcon(const std::string& name) {
  if (HOMSysOpt* options = HOMSysOpt::Instance()) return options->GetLargeIconName(name);
  return "icon_" + name + "_lg";
}

// A queued entry's room may have been unloaded since it was queued, so only rooms still in the
// pool are used.
bool RewardRoomInPool(const HOMRoom* room) {
  return room && HOMRoomPool::Instance().HasRoom(room);
}

// Reaches the popup through its slot: the panel may outlive the object. OK answers the press,
// where a widget's own click sound (on a release it handles) never comes: the press sounds it.
void RewardOkClicked(int32_t /*eventId*/, ui::UIWidget* widget) {
  if (widget && widget->PlaySoundEvent && !widget->DisableClickSound) {
    ui::PlayUISound("button_press", 1.0f);
  }
  if (std::unique_ptr<RewardPopup>& popup = RewardPopupSlot()) popup->Next();
}

}  // namespace

RewardPopup& RewardPopup::Instance() {
  std::unique_ptr<RewardPopup>& slot = RewardPopupSlot();
  if (!slot) slot = std::make_unique<RewardPopup>();
  return *slot;
}

RewardPopup* RewardPopup::Existing() {
  return RewardPopupSlot().get();
}

void RewardPopup::ResetInstance() {
  RewardPopupSlot().reset();
}

// Registers the panel with the popup manager and looks its widgets up by name. If registration
// gives no panel, every widget pointer stays null, and Show then only starts the flight and opens
// the popup.
RewardPopup::RewardPopup() {
  gameflow::UIPopup* popup =
      HOMPopupManager::Instance().RegisterPopup(kPanelFile, nullptr, nullptr, nullptr, 0);
  if (!popup || !popup->panel) return;
  panel_ = popup->panel;
  messageWidget_ = panel_->FindByName("Prompt2");
  nameWidget_ = panel_->FindByName("PromptText");
  iconWidget_ = panel_->FindByName("PromptIcon");
  okWidget_ = panel_->FindByName("PromptOK");
  // The icon's position is kept so each flight can start from the icon's centre.
  if (iconWidget_) iconPos_ = iconWidget_->position;
  // The panel's authored message is kept as the text for rewards given without text of their own.
  if (messageWidget_) defaultText_ = messageWidget_->GetText();
  if (okWidget_) {
    ui::EventDelegate click;
    click.BindFunction(&RewardOkClicked);
    okWidget_->SetEventDelegate(ui::kEventLmbClick, click);
    // Escape takes the gift as OK does, not the pause menu over it.
    popup->escapeWidget = okWidget_->name;
  }
}

RewardPopup::~RewardPopup() = default;

bool RewardPopup::Add(const std::string& itemName, const std::string& text, int32_t count,
                      HOMRoom* room, HOMItemTransition** out) {
  if (queue_.empty() && !shown_ && (!panel_ || !panel_->Visible) && !OtherPopupUp()) {
    return Show(itemName, text, count, room, out, false);
  }
  // A queued entry keeps its own room pointer; the pool is checked for that room only when the
  // entry's turn comes.
  auto entry = std::make_unique<QueuedReward>();
  entry->itemName = itemName;
  entry->text = text;
  entry->count = count;
  entry->room = room;
  queue_.push_back(std::move(entry));
  if (out) *out = nullptr;
  return true;
}

bool RewardPopup::Show(const std::string& itemName, const std::string& text, int32_t count,
                       HOMRoom* room, HOMItemTransition** out, bool alreadyOpen) {
  // A missing room or an unknown item refuses the reward: nothing is granted and shown_ is
  // unchanged, so ShowFromQueue moves on to the next entry.
  if (!room) return false;
  room_ = room;
  record_ = ItemData::Instance().Find(itemName);
  if (!record_) {
    VLOG(MSG_BADDATA, "RewardPopup could not find item " << itemName << " !!!");
    return false;
  }
  transition_ = nullptr;
  // Without a current inventory no flight starts and nothing is granted here, but the panel is
  // still filled and opened.
  if (HOMInventory* inventory = HOMInventory::Current()) {
    const std::string flight = record_->FlyInFX.empty() ? kRewardFlightDefault : record_->FlyInFX;
    HOMAudioManager::Instance().FireItemInfoEvent(record_, kEventOnInventory);
    transition_ = room->StartItemTransitionEx(record_, flight, count);
    if (transition_) {
      // The flight starts at the icon's centre: an icon at (0.4, 0.3) of size (0.2, 0.2) gives
      // (0.5, 0.4). Without an icon widget it starts from (0.5, 0.5).
      transition_->From = iconWidget_ ? iconPos_ + iconWidget_->size * 0.5f : Vec2(0.5f, 0.5f);
    } else {
      // Without a flight one piece is given at once, whatever the count; nothing is on its
      // way, so the entry must not wait for an arrival.
      inventory->Add(itemName, true, 1);
      room->ShowFoundMessage(itemName);
    }
  }
  if (panel_) {
    // An empty text restores the authored message, so a previous reward's own text does not stay
    // on the panel.
    if (messageWidget_) messageWidget_->SetText(text.empty() ? defaultText_ : text);
    if (nameWidget_) {
      nameWidget_->SetText(record_->Description.empty() ? record_->Name : record_->Description);
    }
    if (iconWidget_) iconWidget_->SetStateImage(0, RewardLargeIcon(itemName));
  }
  // When chained from Next the popup is already open, so it is not opened again and only its
  // widgets change.
  if (!alreadyOpen) HOMPopupManager::Instance().OpenPopup(kPanelFile, false, false);
  if (out) *out = transition_;
  // onShow runs after the panel is filled and receives the flight, which may be null.
  if (onShow) onShow(room_, record_, transition_, onShowData);
  shown_ = true;
  return true;
}

void RewardPopup::Next() {
  // onClose reports the reward that was on screen, before the queue moves on to the next one.
  if (onClose && room_ && record_) onClose(room_, record_, onCloseData);
  // The flight may already have landed and left the transition manager; only a flight that is
  // still there is lifted and has the panel icon blanked.
  if (transition_ && HOMTransitionManager::Contains(transition_)) {
    // Only the flying picture stays, above whatever overlay comes next.
    if (iconWidget_) iconWidget_->SetStateImage(0, std::string());
    transition_->RunsOverOverlays = true;
  }
  // Chained rewards reuse the open panel. The panel closes and finished fires only when no queued
  // entry could be shown.
  if (ShowFromQueue(true)) return;
  ClosePanel();
  finished.Fire(this);
}

bool RewardPopup::ShowFromQueue(bool alreadyOpen) {
  // Entries whose room left the pool, or whose item is unknown, are dropped rather than queued
  // again.
  while (!queue_.empty()) {
    std::unique_ptr<QueuedReward> entry = std::move(queue_.front());
    queue_.pop_front();
    if (RewardRoomInPool(entry->room) &&
        Show(entry->itemName, entry->text, entry->count, entry->room, nullptr, alreadyOpen)) {
      return true;
    }
  }
  return false;
}

bool RewardPopup::OtherPopupUp() const {
  // Counts the active popups and subtracts the reward panel when it is visible. With the panel and
  // one other popup up, the count is 2 - 1 = 1 and the answer is true.
  int32_t others = gameflow::UIPopupManager::Instance().CountActivePopups(true);
  if (panel_ && panel_->Visible) --others;
  return others > 0;
}

void RewardPopup::ShowWaiting() {
  // The panel still fading out after the last OK is not yet free for the next reward.
  if (shown_ || queue_.empty() || (panel_ && panel_->Visible) || OtherPopupUp()) return;
  // When every waiting entry is dropped unshown, finished still fires, so whatever waits for the
  // rewards goes on.
  if (!ShowFromQueue(false)) finished.Fire(this);
}

// Each queued entry is given in its full count and without a flight, unlike Show's fallback, which
// gives a single piece. With no current inventory the queue is kept as it is.
void RewardPopup::GrantPending() {
  HOMInventory* inventory = HOMInventory::Current();
  while (inventory && !queue_.empty()) {
    std::unique_ptr<QueuedReward> entry = std::move(queue_.front());
    queue_.pop_front();
    inventory->Add(entry->itemName, true, entry->count);
    if (RewardRoomInPool(entry->room)) entry->room->ShowFoundMessage(entry->itemName);
  }
  if (shown_) ClosePanel();
}

// shown_ clears at once even though the panel may stay visible while it fades; Add and ShowWaiting
// check panel_->Visible to cover that time.
void RewardPopup::ClosePanel() {
  HOMPopupManager::Instance().ClosePopup(kPanelFile, false);
  shown_ = false;
}

}  // namespace hom
