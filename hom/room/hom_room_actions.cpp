// What a room does beyond its items: whether its actions keep it busy, the room and item
// effects that play over it, the item a hint points at, sparkles, the texts it shows and the
// item queries of the action language.
#include <algorithm>

#include "core/game_rms.h"
#include "core/log.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_effects.h"
#include "hom/data/hom_data_hints.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_effect_kinds.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_hooks.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// Seconds each found-item tooltip from ShowFoundMessage stays up.
constexpr float kActionsFoundSeconds = 4.0f;
// Used as the layer offset for hint effects, so the effect's layer is the item's layer minus 9999;
// for example, an item on layer 50 gets its hint effect on layer -9949.
constexpr int32_t kActionsHintFront = 9999;

// Only CountItemsGiving uses this test for its shown-only mode; GetItemsInGroup and GetItemsOfType
// check IsShown alone.
bool ActionsItemShownForQuery(HOMItem* item) {
  return item->IsShown() && item->IsActive() && !item->HasBlockingAction();
}

}  // namespace

// ---- busy and room effects

bool HOMRoom::IsBusy(bool blockingOnly) {
  // With blockingOnly, only blocking actions or a blocking transition count; otherwise any running
  // action, any queued action or any busy transition keeps the room busy.
  if (blockingOnly) return Actions.HasBlocking() || HOMTransitionManager::IsBlocking();
  return !Actions.Empty() || !QueuedActions.empty() || HOMTransitionManager::IsBusy();
}

void HOMRoom::StopRoomEffectByObject(void* object, bool graceful) {
  // Only the first effect whose object matches is touched; a graceful stop lets it run out through
  // Stop, otherwise Finished is set directly. With no match nothing happens.
  for (const std::unique_ptr<HOMRoomFx>& fx : Effects) {
    if (fx->GetEffectObject() != object) continue;
    if (graceful) {
      fx->Stop();
    } else {
      fx->Finished = true;
    }
    return;
  }
}

// ---- item effects

HOMItem* HOMRoom::CreateEffectAt(const std::string& name, const Vec2& position, const Vec2& size,
                                 int32_t layer, HOMItem* followed, HOMItem* target) {
  auto* item = new HOMItemEffect(this);
  item->SetTargetItem(target);
  item->SetRestoreChanges(false);
  item->SetRecordChanges(false);
  // Position and size arrive as screen fractions; on a 1024x768 screen, position (0.5, 0.25)
  // becomes pixel (512, 192).
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  item->Init(name, name, static_cast<int32_t>(position.x * w), static_cast<int32_t>(position.y * h),
             static_cast<int32_t>(size.x * w), static_cast<int32_t>(size.y * h), layer,
             std::string());
  // Without an effect object the holder is deleted and nullptr returned, so callers must check the
  // result before use.
  if (!item->GetEffect()) {
    delete item;
    return nullptr;
  }
  item->SetFollowedItem(followed, false);
  Items.AddToItemList(item);
  // The new item joins the list unsorted; SortPending asks for the list to be ordered again.
  SortPending = true;
  return item;
}

// Covers the item's position and size, targets the item and takes its layer minus layerOffset; a
// null item gives nullptr.
HOMItem* HOMRoom::CreateEffectOnItem(const std::string& name, HOMItem* item, HOMItem* followed,
                                     int32_t layerOffset) {
  if (!item) return nullptr;
  HOMItem* made = CreateEffectAt(name, item->GetPosition(true), item->GetSize(),
                                 item->GetLayer() - layerOffset, followed, item);
  // Following is set again so that the second argument is true only when the effect follows the
  // very item it covers.
  if (made) static_cast<HOMItemEffect*>(made)->SetFollowedItem(followed, followed == item);
  return made;
}

// Matches holders by followed item or by effect record name, and returns at once when neither is
// given. A nonzero immediately kills the effect; otherwise it is stopped unless already done.
// Every matched holder loses its followed item, even one without an effect.
void HOMRoom::StopItemEffects(const std::string& effectName, HOMItem* item, int32_t immediately) {
  if (effectName.empty() && !item) return;
  for (HOMItem* candidate : Items.Items()) {
    if (candidate->GetTypeName() != "effect") continue;
    auto* holder = static_cast<HOMItemEffect*>(candidate);
    HOMEffect* effect = holder->GetEffect();
    const bool byItem = item && holder->GetFollowedItem() == item;
    const bool byName =
        !effectName.empty() && effect && effect->Record && effect->Record->Name == effectName;
    if (!byItem && !byName) continue;
    if (effect) {
      if (immediately) {
        effect->Kill();
      } else if (!effect->Done) {
        effect->Stop();
      }
    }
    holder->SetFollowedItem(nullptr, false);
  }
}

// ---- hints and sparkles

void HOMRoom::ShowHintFX(HOMItem* item, int32_t) {
  // ShowHint calls this with nullptr when nothing is hintable, so an override can react to the
  // empty case.
  if (!item) return;
  HOMAudioManager::Instance().FireItemEvent(item, kEventOnHint);
  const ItemInfo* record = item->GetRecord();
  if (record && !record->HintFX.empty()) {
    CreateEffectOnItem(record->HintFX, item, item, kActionsHintFront);
  }
}

void HOMRoom::ShowHintFXList(const std::vector<HOMItem*>& items) {
  // The framework's own effect on each item: a room that replaces the single hint (and
  // charges for it) calls this list hint once for the whole list.
  for (HOMItem* item : items) HOMRoom::ShowHintFX(item, 0);
}

void HOMRoom::ShowSparkleFX(HOMItem* item) {
  const ItemInfo* record = item ? item->GetRecord() : nullptr;
  // A layer offset of 1 puts the sparkle one layer below the item's own layer.
  if (record && !record->SparkleFX.empty()) CreateEffectOnItem(record->SparkleFX, item, item, 1);
}

bool HOMRoom::CanSparkle(HOMItem* item) {
  return item && item->GetRecord() && item->GetRecord()->IsSparkling && item->IsShown() &&
         item->IsActive();
}

// Draws uniformly, by modulo, among sparkling, shown and active items the tutorial lets the player
// click; with no candidate, nothing sparkles.
void HOMRoom::SparkleRandomItem() {
  std::vector<HOMItem*> candidates;
  for (HOMItem* item : Items.Items()) {
    if (!CanSparkle(item)) continue;
    if (!TutorialAllowsClick(item->GetName())) continue;
    candidates.push_back(item);
  }
  if (candidates.empty()) return;
  const auto pick = RandomGen::Instance().Next() % static_cast<uint32_t>(candidates.size());
  ShowSparkleFX(candidates[pick]);
}

// Keeps the items with the highest hint priority, scored against a best that starts at 0, so items
// at 0 remain only when none scores higher and negative ones are never chosen. The item last
// hinted in this room counts as 0. Example: A=3 but last hinted, B=2, C=2 gives best 2, and B or C
// is drawn.
bool HOMRoom::ShowHint(int32_t word) {
  auto last = LastHinted.find(Name);
  const std::string lastName = last == LastHinted.end() ? std::string() : last->second;
  std::vector<HOMItem*> candidates;
  int32_t best = 0;
  for (HOMItem* item : Items.Items()) {
    if (!item->IsHintable(word)) continue;
    // The item hinted last comes only when nothing else is left.
    const int32_t priority = item->GetName() == lastName ? 0 : item->GetHintPriority();
    if (priority > best) {
      best = priority;
      candidates.clear();
      candidates.push_back(item);
    } else if (priority == best) {
      candidates.push_back(item);
    }
  }
  if (candidates.empty()) {
    ShowHintFX(nullptr, 0);
    return false;
  }
  HOMItem* chosen =
      candidates.size() == 1
          ? candidates[0]
          : candidates[RandomGen::Instance().Next() % static_cast<uint32_t>(candidates.size())];
  ShowHintFX(chosen, word);
  // Remembered per room name, so the next hint in this room avoids this item while others remain.
  LastHinted[Name] = chosen->GetName();
  return true;
}

std::string HOMRoom::GetHintText(const std::string& name) {
  return HintData::Instance().Describe(name, Info);
}

void HOMRoom::ShowHintText(const std::string& name, float duration, int32_t word, int32_t mode) {
  // Mode 1 looks up the key with "_explicit" appended, so "drawer" becomes "drawer_explicit"; any
  // other mode uses the name unchanged.
  ShowTooltip(GetHintText(mode == 1 ? name + "_explicit" : name), duration, word);
}

// ---- messages

void HOMRoom::ShowItemTooltip(const ItemRecordView* record, HOMItem* item) {
  // With an item, the item's own record gives the text, not the passed record; without one, the
  // record counts only when it is an ItemInfo. Empty text shows nothing.
  if (!record) return;
  std::string text;
  if (item) {
    if (item->GetRecord()) text = item->GetRecord()->Description;
  } else if (const auto* info = dynamic_cast<const ItemInfo*>(record)) {
    text = info->Description;
  }
  if (!text.empty()) ShowTooltip(text, TooltipTime, -1);
}

// The message needs a record with ShowFindMessage and at least one held. Example with MaxQuantity
// 3: holding 3 shows FOUND_ALL_; holding 2 while a shown, active, unblocked room item still gives
// it shows FIND_MORE_; otherwise FOUND_PARTIAL_.
void HOMRoom::ShowFoundMessage(const std::string& itemName) {
  HOMInventory* inventory = HOMInventory::Current();
  const ItemInfo* record = ItemData::Instance().Find(itemName);
  HOMInventoryEntry* entry = inventory ? inventory->Find(itemName) : nullptr;
  if (record && record->ShowFindMessage && entry && entry->quantity >= 1) {
    if (entry->quantity >= record->MaxQuantity) {
      ShowTooltip("FOUND_ALL_" + itemName, kActionsFoundSeconds, 0);
    } else if (CountItemsGiving(itemName, nullptr, true) > 0) {
      ShowTooltip("FIND_MORE_" + itemName, kActionsFoundSeconds, 0);
    } else {
      ShowTooltip("FOUND_PARTIAL_" + itemName, kActionsFoundSeconds, 0);
    }
  }
  // The profile is saved at save level 4 or above, whether or not a tooltip was shown.
  if (SaveLevel >= 4) {
    if (GameRMS* store = GameRMS::Instance()) store->Save();
  }
}

void HOMRoom::ShowPopup(const std::string& title, const std::string& body,
                        const std::string& image) {
  const std::string name = image.empty() ? "basic_popup" : "image_popup";
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  // Looked up without loading: only a popup the game registered is shown.
  gameflow::UIPopup* popup = nullptr;
  // The loop does not stop early, so the last case-insensitive name match wins.
  for (const auto& candidate : popups.GetPopups()) {
    if (candidate && util::EqualsNoCase(candidate->GetName(), name)) popup = candidate.get();
  }
  if (!popup) {
    VLOG(MSG_BADDATA, "Unable to find popup UI " << name);
    return;
  }
  // Each widget the popup lacks is skipped, and the popup is still shown.
  if (ui::UIWidget* widget = popup->FindWidget("Title")) widget->SetText(title);
  if (ui::UIWidget* widget = popup->FindWidget("Body")) widget->SetText(body);
  if (!image.empty()) {
    if (ui::UIWidget* widget = popup->FindWidget("Image")) widget->SetStateImage(0, image);
  }
  popups.ShowPopup(name, gameflow::PopupDoneCallback(), false, false);
}

// ---- item queries

int32_t HOMRoom::CountItemsGiving(const std::string& itemName, std::vector<HOMItem*>* out,
                                  bool shownOnly) {
  // Killed items never count. An item gives the name when its record adds that inventory item or
  // is itself the inventory item of that name. Results are appended to out, which is never
  // cleared.
  int32_t count = 0;
  for (HOMItem* item : Items.Items()) {
    if (item->IsKilled()) continue;
    if (shownOnly && !ActionsItemShownForQuery(item)) continue;
    const ItemInfo* record = item->GetRecord();
    if (!record) continue;
    const bool gives =
        record->AddInventory == itemName || (record->IsInventory && record->Name == itemName);
    if (!gives) continue;
    ++count;
    if (out) out->push_back(item);
  }
  return count;
}

// Only IsShown is tested in shown-only mode; firstOnly is passed through to HasGroupName. Matches
// are appended to out.
int32_t HOMRoom::GetItemsInGroup(const std::string& group, std::vector<HOMItem*>* out,
                                 bool shownOnly, bool firstOnly) {
  int32_t count = 0;
  for (HOMItem* item : Items.Items()) {
    if (shownOnly && !item->IsShown()) continue;
    if (!item->HasGroupName(group, firstOnly)) continue;
    ++count;
    if (out) out->push_back(item);
  }
  return count;
}

int32_t HOMRoom::PickRandomItemsInGroup(const std::string& group, std::vector<HOMItem*>& out,
                                        int32_t wanted, bool shownOnly, bool firstOnly) {
  std::vector<HOMItem*> found;
  GetItemsInGroup(group, &found, shownOnly, firstOnly);
  // When no more are found than wanted, all of them are appended in list order and their count
  // returned.
  if (static_cast<int32_t>(found.size()) <= wanted) {
    out.insert(out.end(), found.begin(), found.end());
    return static_cast<int32_t>(found.size());
  }
  // Each pick is erased, so no item repeats; with 5 found and 2 wanted, the first index is drawn
  // from 5 and the second from 4.
  for (int32_t i = 0; i < wanted; ++i) {
    const size_t pick = RandomGen::Instance().Next() % found.size();
    out.push_back(found[pick]);
    found.erase(found.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return wanted;
}

// Exact type-name match; StopItemEffects relies on the "effect" type name in the same way.
int32_t HOMRoom::GetItemsOfType(const std::string& type, std::vector<HOMItem*>* out,
                                bool shownOnly) {
  int32_t count = 0;
  for (HOMItem* item : Items.Items()) {
    if (shownOnly && !item->IsShown()) continue;
    if (item->GetTypeName() != type) continue;
    ++count;
    if (out) out->push_back(item);
  }
  return count;
}

}  // namespace hom
