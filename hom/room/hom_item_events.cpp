/*
 * Gives room items their reactions to the mouse, their sound events, visibility notices and the
 * actions named in their records. RunActions turns a record's action text into actions. It hands
 * each action to the item the action names, or runs it at once and keeps it while unfinished.
 * UpdateActions then advances the kept actions each frame and folds their alpha and scale into the
 * item. It drops finished ones only in the outermost pass, so actions may add more actions or
 * trigger passes while a pass runs. Visibility changes and the end of blocking actions ask the
 * inventory bar to rebuild when the item's record feeds the inventory.
 */
#include "hom/room/hom_item_events.h"

#include "hom/room/hom_action.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_state.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// The bar shows inventory items; it is rebuilt at its next update.
void MarkItemInventoryDirty(const ItemInfo* record) {
  if (!ItemFeedsInventory(record)) return;
  // Without a current inventory nothing is marked.
  if (HOMInventory* inventory = HOMInventory::Current()) inventory->Refresh(false, false);
}

}  // namespace

void HOMItem::OnHover(const Vec2& point) {
  // The state sees the hover even when the item has no record; the cursor and hover sound need a
  // record.
  if (state_) state_->OnHover(point);
  if (!record_) return;
  HOMCursorManager::Instance().SetCursorByName(cursorName_, false, false);
  HOMAudioManager::Instance().FireItemEvent(this, kEventOnHover);
}

void HOMItem::OnClick(const Vec2& point) {
  if (state_) {
    state_->OnClick(point, true);
    // A state that is not passive takes the click: only the use sound is left to play.
    if (!state_->IsPassive()) {
      HOMAudioManager::Instance().FireItemEvent(this, kEventOnUse);
      return;
    }
  }
  // A passive state falls through to the record's use actions; an empty OnUse list plays no sound
  // either.
  if (!record_ || record_->OnUse.empty()) return;
  HOMAudioManager::Instance().FireItemEvent(this, kEventOnUse);
  RunActions(record_->OnUse);
}

void HOMItem::OnVisibilityChanged() {
  // A room that is still loading sets its items up silently.
  const bool silent = !room_ || room_->Loading;
  if (!silent) {
    HOMAudioManager& audio = HOMAudioManager::Instance();
    // A removed item counts as hidden even while its visible flag is still set.
    if (!visible_ || removed_) {
      audio.FireItemEvent(this, kEventOnHide);
    } else {
      audio.FireItemEvent(this, kEventOnShow);
      audio.FireItemEvent(this, kEventActiveLoop);
    }
  }
  // Marking and listeners run even in a silent setup, so the inventory and watchers stay in step
  // while the room loads.
  MarkItemInventoryDirty(record_);
  listeners_.Fire(this);
}

void HOMItem::RunActions(const std::string& list) {
  // Distinct items, compared by name, whose new actions drive alpha or scale; each gets one
  // zero-time pass at the end.
  std::vector<HOMItem*> owners;
  for (const std::string& name : SplitActionList(list, false)) {
    std::vector<std::unique_ptr<HOMAction>> made =
        HOMActionRegistry::Instance().CreateAction(name, room_, this);
    for (std::unique_ptr<HOMAction>& action : made) {
      HOMItem* owner = action->GetItem();
      if (owner && (action->ControlsAlpha() || action->ControlsScale())) {
        bool known = false;
        for (const HOMItem* o : owners) known = known || o->GetName() == owner->GetName();
        if (!known) owners.push_back(owner);
      }
      // An action that targets another item joins that item's list through AddAction, run at once
      // if ready but not applied until the final pass.
      if (owner && owner != this) {
        owner->AddAction(std::move(action), true, false);
        continue;
      }
      if (action->IsReadyToRun()) {
        action->Run();
        if (action->IsDone()) {
          // An action finished by its first run is freed here and never stored.
          action.reset();
          continue;
        }
      }
      actions_.push_back(std::move(action));
    }
  }
  // Alpha and scale actions take their first values before the next drawing.
  for (HOMItem* owner : owners) owner->UpdateActions(0.0f);
}

// The action goes to the item it names, or to this item when it names none; a null action is
// ignored.
void HOMItem::AddAction(std::unique_ptr<HOMAction> action, bool runNow, bool applyNow) {
  if (!action) return;
  HOMItem* receiver = action->GetItem() ? action->GetItem() : this;
  if (runNow && action->IsReadyToRun()) {
    action->Run();
    // Returning drops the unique_ptr, so an action done after its first run is freed unstored.
    if (action->IsDone()) return;
  }
  const bool applies = action->ControlsAlpha() || action->ControlsScale();
  receiver->actions_.push_back(std::move(action));
  // A zero-time pass gives the new alpha or scale at once instead of at the next frame.
  if (applyNow && applies) {
    receiver->UpdateActions(0.0f);
  }
}

void HOMItem::UpdateActions(float dt) {
  // Counts nested passes: an action's Update or Run may start another pass on this item, and only
  // the outermost one may erase entries.
  ++actionPassDepth_;
  float alpha = 1.0f;
  float scale = 1.0f;
  bool hasAlpha = false;
  bool hasScale = false;
  bool blockingFinished = false;
  bool blockingRunning = false;
  // Indexed: actions appended during the pass are visited in it.
  for (size_t i = 0; i < actions_.size(); ++i) {
    HOMAction* action = actions_[i].get();
    action->Update(dt);
    if (action->IsReadyToRun()) action->Run();
    if (action->IsDone()) {
      action->Finish();
      blockingFinished = blockingFinished || action->IsBlocking();
      continue;
    }
    blockingRunning = blockingRunning || action->IsBlocking();
    if (!action->IsStarted()) continue;
    if (action->ControlsAlpha()) {
      // Factors multiply: two started actions at 0.5 and 0.8 give alpha_ 0.4; with no alpha action
      // alpha_ keeps its last value.
      alpha *= action->GetAlpha();
      hasAlpha = true;
    }
    if (action->ControlsScale()) {
      scale *= action->GetScale();
      hasScale = true;
    }
  }
  if (hasAlpha) alpha_ = alpha;
  if (hasScale) scale_ = scale;
  if (--actionPassDepth_ == 0) {
    // Walking backwards keeps the lower indices valid while entries are erased.
    for (size_t i = actions_.size(); i > 0; --i) {
      if (!actions_[i - 1]->IsDone()) continue;
      // Moving the action out first takes it off the list before its destructor runs at the end of
      // the iteration.
      std::unique_ptr<HOMAction> done = std::move(actions_[i - 1]);
      actions_.erase(actions_.begin() + static_cast<std::ptrdiff_t>(i - 1));
    }
  }
  // The inventory rebuilds only once no blocking action is left running, e.g. after the last of
  // two blocking actions ends.
  if (blockingFinished && !blockingRunning) MarkItemInventoryDirty(record_);
}

bool HOMItem::HasBlockingAction() const {
  for (const std::unique_ptr<HOMAction>& action : actions_) {
    // Finished actions still waiting for removal count too.
    if (action->IsBlocking()) return true;
  }
  return false;
}

void HOMItem::FinishActions() {
  for (const std::unique_ptr<HOMAction>& action : actions_) {
    // Finished actions are not removed here; the next outermost UpdateActions erases those that
    // report done.
    if (!action->IsDone()) action->Finish();
  }
}

void HOMItem::OnCharacterEvent(const std::string* actionText, HOMItem* item) {
  // A null item, null text or empty text does nothing.
  if (actionText && item && !actionText->empty()) item->RunActions(*actionText);
}

}  // namespace hom
