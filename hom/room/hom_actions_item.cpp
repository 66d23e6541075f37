/*
 * Implements the item action types: fading, scaling, glowing, hinting, widget hints and the yes/no
 * attribute setters. Timed types start a timer in Execute, and HOMAction::Update advances it.
 * Their own Update maps the timer's progress onto alpha_ or scale_, and Finish puts the final
 * state on the item. A hide records the item as hidden in the item state store as it starts, so a
 * save taken mid-fade keeps it hidden. RegisterItemActions binds script names to constructor
 * arguments such as start and end values.
 */
#include "hom/room/hom_actions_item.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/log.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_complex_light.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// The timer's progress 0..1 (1 minus remaining over duration).
float ItemActionProgress(const math::Counter& timer) {
  // A zero or negative duration counts as finished. Duration 2 with 0.5 remaining gives 1 - 0.25 =
  // 0.75.
  if (timer.duration <= 0.0f) return 1.0f;
  return std::clamp(1.0f - timer.remaining / timer.duration, 0.0f, 1.0f);
}

void ItemActionFire(HOMItem* item, int32_t event) {
  HOMAudioManager::Instance().FireItemEvent(item, event);
}

// Records the item as hidden while it still shows, so a save taken during the fade keeps
// it hidden. An item not yet in the store is recorded with its visible flag off: recording
// it as it stands would store it visible.
void ItemActionRecordHidden(HOMItem& item) {
  HOMItemStateStore& store = HOMItemStateStore::Current();
  if (!store.Find(item.GetPersistentKey())) {
    const bool visible = item.IsVisible();
    item.SetVisibleFlag(false);
    store.Record(item);
    item.SetVisibleFlag(visible);
    return;
  }
  store.UpdateFlags(item, -1, 0, -1, -1, -1, -1, std::string());
}

void ItemActionStartTimer(math::Counter& timer, float seconds) {
  // Both are set so progress starts at 0.
  timer.duration = seconds;
  timer.remaining = seconds;
}

ui::UIWidget* ItemActionFindWidget(const std::string& panelName, const std::string& widgetName,
                                   ui::UIWidget** panelOut) {
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(panelName);
  // The panel comes back separately so callers can tell a missing panel from a missing widget.
  if (panelOut) *panelOut = panel;
  return panel ? panel->FindByName(widgetName) : nullptr;
}

template <typename T, auto... Args>
std::unique_ptr<HOMAction> ItemActionMake(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<T>(item, record, room, Args...);
}

std::unique_ptr<HOMAction> ItemActionMakeShowHint(HOMItem* item, ActionInfo* record,
                                                  HOMRoom* room) {
  return std::make_unique<HOMActionShowHint>(item, record, room);
}

}  // namespace

HOMActionFade::HOMActionFade(HOMItem* item, ActionInfo* record, HOMRoom* room, float startAlpha,
                             float endAlpha, bool del)
    : HOMAction(item, record, room),
      start_(startAlpha),
      end_(endAlpha),
      alphaAtCreation_(item ? item->GetAlpha() : 1.0f),
      delete_(del) {}

void HOMActionFade::Execute() {
  if (!item_) {
    // Only SHOW_ITEM ends at 1. HIDE_ITEM and DELETE_ITEM both end at 0, so a DELETE_ITEM refusal
    // also reads HIDE_ITEM.
    if (end_ == 1.0f) {
      HOM_ACTION_REFUSE(this, " Invalid item passed to SHOW_ITEM: " << record_->ItemID);
    } else {
      HOM_ACTION_REFUSE(this, " Invalid item passed to HIDE_ITEM: " << record_->ItemID);
    }
    return;
  }
  // Var1 is the duration in seconds, taken as 1 when empty. Zero or less applies the end state at
  // once.
  const float time = StringToFloat(record_->Var1, 1.0f);
  const bool hides = end_ == 0.0f;
  if (time <= 0.0f) {
    if (hides) ItemActionFire(item_, kEventOnDrop);
    Finish();
    done_ = true;
    return;
  }
  if (hides) {
    ItemActionFire(item_, kEventOnDrop);
    ItemActionRecordHidden(*item_);
  } else {
    ItemActionFire(item_, kEventOnShow);
    ItemActionFire(item_, kEventActiveLoop);
    // The item is made shown and no longer removed, and starts at the start alpha so the fade
    // begins transparent.
    if (!item_->IsVisible()) item_->SetVisible(true);
    if (item_->IsRemoved()) {
      item_->SetRemoved(false);
      item_->OnVisibilityChanged();
    }
    item_->SetAlpha(start_);
  }
  // HIDE_ITEM with Var1 "2": after 0.5 s progress is 0.25 and alpha_ is 1 + (0 - 1) * 0.25 = 0.75.
  alpha_ = start_;
  ItemActionStartTimer(timer_, time);
}

void HOMActionFade::Update(float dt) {
  HOMAction::Update(dt);
  alpha_ = start_ + (end_ - start_) * ItemActionProgress(timer_);
}

void HOMActionFade::Finish() {
  if (!item_) return;
  if (end_ == 0.0f) {
    item_->SetVisible(false);
    // Hidden, but with its usual transparency for a later show.
    item_->SetAlpha(alphaAtCreation_);
  } else {
    item_->SetAlpha(end_);
  }
  // DELETE_ITEM differs from HIDE_ITEM only here: the hidden item is also killed.
  if (delete_) item_->SetKilled(true);
}

HOMActionScale::HOMActionScale(HOMItem* item, ActionInfo* record, HOMRoom* room, float startScale,
                               float endScale)
    : HOMAction(item, record, room), start_(startScale), end_(endScale) {}

void HOMActionScale::Execute() {
  if (!item_) {
    VLOG(MSG_ERROR, "No valid item passed to Action_Scale " << record_->Var1);
    done_ = true;
    return;
  }
  const float time = StringToFloat(record_->Var1, 1.0f);
  const bool hides = end_ == 0.0f;
  if (time <= 0.0f) {
    if (hides) ItemActionFire(item_, kEventOnDrop);
    Finish();
    done_ = true;
    return;
  }
  if (hides) {
    ItemActionFire(item_, kEventOnDrop);
    ItemActionRecordHidden(*item_);
  } else {
    ItemActionFire(item_, kEventOnShow);
    ItemActionFire(item_, kEventActiveLoop);
    // Only visibility is set; unlike a fade, the removed flag is left as it is.
    item_->SetVisible(true);
  }
  scale_ = start_;
  ItemActionStartTimer(timer_, time);
}

void HOMActionScale::Update(float dt) {
  HOMAction::Update(dt);
  // GROW_ITEM over 1 s at 0.3 s gives scale_ 0.3; SHRINK_ITEM gives 0.7.
  scale_ = start_ + (end_ - start_) * ItemActionProgress(timer_);
}

void HOMActionScale::Finish() {
  if (!item_) return;
  // The item's scale follows the action only while it runs: the last frame's value would
  // stay, so a grown item ends at full size and a shrunk one, now hidden, gets its size
  // back for a later show.
  item_->SetScale(1.0f);
  if (end_ != 0.0f) return;
  // The flag, the notice and the store record follow that order, so the store records the item
  // hidden.
  item_->SetVisibleFlag(false);
  item_->OnVisibilityChanged();
  HOMItemStateStore::Current().Record(*item_);
}

HOMActionGlow::HOMActionGlow(HOMItem* item, ActionInfo* record, HOMRoom* room, bool demo)
    : HOMAction(item, record, room) {
  // DEMO_GLOW glows for one second unless Var1 asks for longer.
  if (demo) ItemActionStartTimer(timer_, 1.0f);
}

void HOMActionGlow::Execute() {
  // A refused glow stays without effect until its timer runs out.
  if (!item_) {
    VLOG(MSG_ERROR, "No valid item to glow!");
    return;
  }
  // Whole seconds only: "1.5" gives 1. Zero or unreadable text leaves the timer as the constructor
  // made it.
  const int seconds = std::atoi(record_->Var1.c_str());
  if (seconds > 0) ItemActionStartTimer(timer_, static_cast<float>(seconds));
  // Finish turns the glow off again, so the glow lasts as long as the action.
  item_->SetGlow(true, false, true, std::string());
}

void HOMActionGlow::Finish() {
  if (item_) item_->SetGlow(false, false, false, std::string());
}

HOMActionHintItem::HOMActionHintItem(HOMItem* item, ActionInfo* record, HOMRoom* room,
                                     bool tutorial)
    : HOMAction(item, record, room), tutorial_(tutorial) {}

void HOMActionHintItem::Execute() {
  // Refusals run the timer out, like a glow.
  if (!item_) {
    VLOG(MSG_ERROR, "No valid item to hint!");
    return;
  }
  if (!room_) {
    VLOG(MSG_ERROR, "No valid room to hint item!");
    return;
  }
  // Word 0 is passed; the tutorial version also points the running tutorial at the item.
  room_->ShowHintFX(item_, 0);
  if (tutorial_) PointRunningTutorialAtItem(item_);
  done_ = true;
}

void HOMActionShowHint::Execute() {
  if (!item_) {
    HOM_ACTION_REFUSE(this, " Show hint need a valid item!");
    return;
  }
  if (!room_) {
    HOM_ACTION_REFUSE(this, " Show hint need a valid room!");
    return;
  }
  // Set only after both checks; an item whose record has no HintID then ends quietly.
  done_ = true;
  const ItemInfo* record = item_->GetRecord();
  if (!record || record->HintID.empty()) return;
  // Var1 is whole seconds, 4 when empty, and "abc" gives 0. Var2 is the style, 0 when empty.
  const float seconds =
      record_->Var1.empty() ? 4.0f : static_cast<float>(std::atoi(record_->Var1.c_str()));
  const int32_t style = record_->Var2.empty() ? 0 : std::atoi(record_->Var2.c_str());
  room_->ShowHintText(record->HintID, seconds, style, 0);
}

HOMActionHintWidget::HOMActionHintWidget(HOMItem* item, ActionInfo* record, HOMRoom* room,
                                         bool tutorial)
    : HOMAction(item, record, room), tutorial_(tutorial) {}

void HOMActionHintWidget::Execute() {
  if (record_->Var1.empty() || record_->Var2.empty()) {
    HOM_ACTION_REFUSE(this,
                      " HINT_WIDGET action needs Var1 for panel name AND Var2 for widget name!");
    return;
  }
  ui::UIWidget* panel = nullptr;
  ui::UIWidget* widget = ItemActionFindWidget(record_->Var1, record_->Var2, &panel);
  if (!panel) {
    HOM_ACTION_REFUSE(this, " HINT_WIDGET cannot find panel " << record_->Var1 << "!");
    return;
  }
  if (!widget) {
    HOM_ACTION_REFUSE(this, " HINT_WIDGET cannot find widget " << record_->Var2 << "!");
    return;
  }
  const std::string name = record_->Var3.empty() ? std::string("vfx_hint") : record_->Var3;
  // The effect covers the widget's rectangle. Execute leaves the action running, and Update ends
  // it.
  effect_ =
      HOMEffectFactory::Instance().Create(name, widget->position, widget->size, true, 1, nullptr);
  if (tutorial_) PointRunningTutorialAtWidget(widget);
}

void HOMActionHintWidget::Update(float dt) {
  // No timer: the hint lasts while its panel, its widget and its effect do.
  if (delay_.remaining >= 0.0f) {
    delay_.remaining -= dt;
    return;
  }
  if (!started_ || done_) return;
  ui::UIWidget* panel = nullptr;
  ui::UIWidget* widget = ItemActionFindWidget(record_->Var1, record_->Var2, &panel);
  HOMEffectFactory& effects = HOMEffectFactory::Instance();
  if (!panel || !panel->Visible || !widget || !widget->Visible || !effect_ ||
      !effects.IsRunning(effect_) || effect_->Done) {
    done_ = true;
  }
}

void HOMActionHintWidget::Finish() {
  if (!effect_) return;
  HOMEffectFactory& effects = HOMEffectFactory::Instance();
  // The manager deletes an effect that ended by itself; only a running one is removed.
  if (effects.IsRunning(effect_)) effects.Remove(effect_, true);
  // Cleared so a second Finish does nothing.
  effect_ = nullptr;
}

HOMActionAttribute::HOMActionAttribute(HOMItem* item, ActionInfo* record, HOMRoom* room,
                                       uint32_t kind)
    : HOMAction(item, record, room), kind_(kind) {}

void HOMActionAttribute::Execute() {
  if (!item_) {
    HOM_ACTION_REFUSE(this, " Set Item Attribute needs a valid item to work!");
    return;
  }
  done_ = true;
  // "1" or "yes" is on; empty text, "0" or "0.5" is off.
  const bool on = ActionParamOn(record_->Var1);
  HOMItemStateStore& store = HOMItemStateStore::Current();
  switch (kind_) {
    case kActive:
      // An unchanged value fires no event and shows no sparkle.
      if (on == item_->IsActive()) return;
      ItemActionFire(item_, on ? kEventOnActivate : kEventOnDeactivate);
      item_->SetActive(on);
      if (item_->IsSparkle() && room_) room_->ShowSparkleFX(item_);
      return;
    case kVisible:
      if (on == item_->IsShown()) return;
      if (on) {
        ItemActionFire(item_, kEventOnShow);
        ItemActionFire(item_, kEventActiveLoop);
      } else {
        ItemActionFire(item_, kEventOnHide);
      }
      item_->SetVisible(on);
      // The removed flag is kept opposite to shown, with the notice sent only when it changes.
      if (item_->IsRemoved() != !on) {
        item_->SetRemoved(!on);
        item_->OnVisibilityChanged();
      }
      if (item_->IsSparkle() && room_) room_->ShowSparkleFX(item_);
      return;
    case kKill:
      // Var1 is not read: the item is killed whatever it says.
      item_->SetKilled(true);
      return;
    case kHinting:
      if (on == item_->IsHint()) return;
      item_->SetHintFlag(on);
      // The hinting, sparkling and glowing flags go to the state store here; active and visible do
      // not.
      store.Record(*item_);
      return;
    case kSparkling: {
      if (on == item_->IsSparkle()) return;
      item_->SetSparkleFlag(on);
      store.Record(*item_);
      if (!room_) return;
      if (on) {
        room_->ShowSparkleFX(item_);
        return;
      }
      const ItemInfo* record = item_->GetRecord();
      if (record && !record->SparkleFX.empty()) {
        // Turning sparkling off stops this item's sparkle effect when its record names one.
        room_->StopItemEffects(record->SparkleFX, item_, 0);
      }
      return;
    }
    case kGlowing:
      if (on == item_->IsGlowOnHover()) return;
      item_->SetGlowOnHover(on);
      store.Record(*item_);
      return;
    default:
      return;
  }
}

void RegisterItemActions() {
  // The Args are start alpha, end alpha and delete: SHOW_ITEM fades 0 to 1, HIDE_ITEM 1 to 0, and
  // DELETE_ITEM 1 to 0, then kills the item.
  ProvideActionCreator("SHOW_ITEM", &ItemActionMake<HOMActionFade, 0, 1, false>);
  ProvideActionCreator("HIDE_ITEM", &ItemActionMake<HOMActionFade, 1, 0, false>);
  ProvideActionCreator("DELETE_ITEM", &ItemActionMake<HOMActionFade, 1, 0, true>);
  ProvideActionCreator("GROW_ITEM", &ItemActionMake<HOMActionScale, 0, 1>);
  ProvideActionCreator("SHRINK_ITEM", &ItemActionMake<HOMActionScale, 1, 0>);
  ProvideActionCreator("GLOW_ITEM", &ItemActionMake<HOMActionGlow, false>);
  ProvideActionCreator("DEMO_GLOW", &ItemActionMake<HOMActionGlow, true>);
  ProvideActionCreator("HINT_ITEM", &ItemActionMake<HOMActionHintItem, false>);
  ProvideActionCreator("HINT_ITEM_TUTORIAL", &ItemActionMake<HOMActionHintItem, true>);
  ProvideActionCreator("SHOW_HINT", &ItemActionMakeShowHint);
  ProvideActionCreator("HINT_WIDGET", &ItemActionMake<HOMActionHintWidget, false>);
  ProvideActionCreator("HINT_WIDGET_TUTORIAL", &ItemActionMake<HOMActionHintWidget, true>);
  ProvideActionCreator("SET_ACTIVE",
                       &ItemActionMake<HOMActionAttribute, HOMActionAttribute::kActive>);
  ProvideActionCreator("SET_VISIBLE",
                       &ItemActionMake<HOMActionAttribute, HOMActionAttribute::kVisible>);
  ProvideActionCreator("KILL_ITEM", &ItemActionMake<HOMActionAttribute, HOMActionAttribute::kKill>);
  ProvideActionCreator("ENABLE_HINTING",
                       &ItemActionMake<HOMActionAttribute, HOMActionAttribute::kHinting>);
  ProvideActionCreator("ENABLE_SPARKLING",
                       &ItemActionMake<HOMActionAttribute, HOMActionAttribute::kSparkling>);
  ProvideActionCreator("ENABLE_GLOWING",
                       &ItemActionMake<HOMActionAttribute, HOMActionAttribute::kGlowing>);
}

}  // namespace hom
