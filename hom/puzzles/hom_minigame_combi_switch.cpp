/*
 * Builds the switch combination locks. CollectPartEntries splits the item list into dials, which
 * become parts, and triggers, which the player clicks. A click steps the trigger at once and
 * counts it in pendingClicks. Update then applies those pending clicks once the trigger item is no
 * longer busy, and each effect moves every dial whose CustomData names its group. Scrambling sends
 * each trigger's start offset through the same dial step with `initialising` set, so no feedback
 * plays. The rotating kind turns dials to angles, the moving kind puts them on layout waypoints,
 * and registration maps the six type names to constructors.
 */
#include "hom/puzzles/hom_minigame_combi_switch.h"

#include <cstdlib>

#include "core/log.h"
#include "core/string_util.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_task.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// Parameters default to -1 when read, so a flag is on only when its value is positive.
bool SwitchFlag(float value) { return value > 0.0f; }

// Uses the options' formatter when an options instance exists, else the plain text formatter, with
// the same arguments.
std::string SwitchIndexedName(const std::string& base, int32_t number) {
  HOMSysOpt* options = HOMSysOpt::Instance();
  return options ? options->FormatIndexedName(base, -1, number)
                 : FormatIndexedNameText(base, -1, number);
}

// Spreads the variations evenly over a full turn: variation 1 of 4 gives 90 degrees. A zero count
// gives 0 rather than dividing by zero.
float SwitchAngle(int32_t variation, int32_t count) {
  return count > 0 ? static_cast<float>(variation) / static_cast<float>(count) * 360.0f : 0.0f;
}

}  // namespace

HOMMinigameCombiSwitch::HOMMinigameCombiSwitch(HOMRoom* minigameRoom)
    : HOMMinigameCombi(minigameRoom) {}

HOMMinigameCombiSwitch::~HOMMinigameCombiSwitch() { DeleteTriggers(); }

// Triggers are raw owned pointers. Clearing the vector after deleting them lets CollectPartEntries
// call this again without double frees.
void HOMMinigameCombiSwitch::DeleteTriggers() {
  for (CombiTrigger* trigger : triggers) delete trigger;
  triggers.clear();
}

void HOMMinigameCombiSwitch::LoadParams() {
  HOMMinigameCombi::LoadParams();
  rotateTriggers = SwitchFlag(GetParam("RotateTriggers", -1.0f));
  staticTriggers = SwitchFlag(GetParam("StaticTriggers", -1.0f));
  triggerSkip = SwitchFlag(GetParam("TriggerSkip", -1.0f));
}

// Runs DeleteTriggers first, so collecting again rebuilds the trigger list instead of adding to
// it.
void HOMMinigameCombiSwitch::CollectPartEntries(std::vector<const ItemListEntry*>& out) {
  DeleteTriggers();
  if (!itemList) return;
  for (const auto& owned : itemList->Entries) {
    const ItemListEntry* entry = owned.get();
    // Dials and triggers both need at least two variations. Entries with fewer are logged and left
    // out altogether.
    if (entry->VariationC < 2) {
      VLOG(MSG_BADDATA, "Item " << entry->Item
                                << " does not have enough variations for combination minigame!!!");
      continue;
    }
    // A dial's CustomData is its group name, matched in ApplyTriggerStep, so an entry without it
    // can be neither a dial nor a trigger.
    if (entry->CustomData.empty()) {
      VLOG(MSG_BADDATA, "Item " << entry->Item
                                << " does not have valid CustomData for switched combination "
                                   "minigame!!!");
      continue;
    }
    std::string head;
    std::string inner;
    util::SplitEnclosed(entry->CustomData, '[', ']', head, inner);
    // No bracketed inner text means a dial: it goes to `out` to become a part. Otherwise the entry
    // is a trigger.
    if (inner.empty()) {
      out.push_back(entry);
      continue;
    }
    auto trigger = std::make_unique<CombiTrigger>();
    trigger->entry = entry;
    trigger->name = entry->Item;
    trigger->variationCount = entry->VariationC;
    // Each comma-separated token is "group" or "group:amount". Without a colon, the amount keeps
    // its default of 1, and substr(0, npos) takes the whole token as the group. For example
    // "[a:2,b]" gives the effects a by 2 and b by 1.
    for (const std::string& text : util::Tokenize(inner, ",")) {
      CombiTriggerEffect effect;
      const size_t colon = text.find(':');
      effect.group = util::Trim(text.substr(0, colon));
      if (colon != std::string::npos) effect.amount = std::atoi(text.c_str() + colon + 1);
      trigger->effects.push_back(effect);
    }
    // The trigger is the room item with the number 1 added to the entry's name. If it is not
    // found, the unique_ptr frees the trigger and the entry is dropped.
    const std::string itemName = SwitchIndexedName(entry->Item, 1);
    trigger->item = room ? room->FindItem(itemName) : nullptr;
    if (!trigger->item) {
      VLOG(MSG_BADDATA, "Warning! Could not find trigger item " << itemName << " in room!!!");
      continue;
    }
    triggers.push_back(trigger.release());
  }
}

CombiTrigger* HOMMinigameCombiSwitch::FindTrigger(const HOMItem* item) const {
  if (!item) return nullptr;
  for (CombiTrigger* trigger : triggers) {
    if (trigger->item == item) return trigger;
  }
  return nullptr;
}

// The position in `triggers` sets the click direction. An unknown trigger gives -1, and since -1 %
// 2 is -1, it counts as an even position.
int32_t HOMMinigameCombiSwitch::TriggerIndex(const CombiTrigger* trigger) const {
  for (size_t i = 0; i < triggers.size(); ++i) {
    if (triggers[i] == trigger) return static_cast<int32_t>(i);
  }
  return -1;
}

// Every dial whose CustomData equals the group, ignoring case, moves by the amount. The result
// wraps into 0..count-1. The C++ remainder keeps its sign, so adding count once is enough. With
// count 4 and old 1: amount -3 gives -2, then 2; amount 3 gives 0.
void HOMMinigameCombiSwitch::ApplyTriggerStep(const std::string& group, int32_t amount) {
  for (CombiPart* dial : parts) {
    if (!dial->item || !dial->entry || !util::EqualsNoCase(dial->entry->CustomData, group)) {
      continue;
    }
    const int32_t count = dial->variationCount;
    if (count < 1) continue;
    const int32_t old = dial->currentVariation;
    int32_t next = (old + amount) % count;
    if (next < 0) next += count;
    dial->currentVariation = next;
    ShowVariation(dial->item, dial->name, next);
    // During scrambling no correct or wrong feedback plays. The dial's image and combination are
    // still updated.
    if (!initialising) {
      if (IsPartCorrect(dial)) {
        OnItemCorrect(dial->item, true);
      } else {
        OnItemWrong(dial->item);
      }
    }
    // A combination dial moves by the whole amount in one move.
    SyncCombination(dial, amount, old);
  }
}

// The trigger's angle is read before and after StepPart, so a rotating trigger can be animated
// between the two.
void HOMMinigameCombiSwitch::StepTrigger(CombiTrigger* trigger, bool oddPosition, bool alternate) {
  const float oldAngle = SwitchAngle(trigger->currentVariation, trigger->variationCount);
  StepPart(trigger, oddPosition, alternate);
  const float newAngle = SwitchAngle(trigger->currentVariation, trigger->variationCount);
  if (!staticTriggers && trigger->item) {
    if (rotateTriggers) {
      const Vec2 at = trigger->item->GetPosition(true);
      // If there is no item animation, or it does not take the turn, the trigger snaps straight to
      // its new angle.
      if (!itemAnim || !itemAnim->RotateItem(trigger->item, oldAngle, newAngle, at.x, at.y, false,
                                             0)) {
        trigger->item->SetRotation(newAngle);
      }
    } else {
      ShowVariation(trigger->item, trigger->name, trigger->currentVariation);
    }
  }
  // The effects on the dials are applied later by Update, once the trigger item is no longer busy.
  ++trigger->pendingClicks;
}

int32_t HOMMinigameCombiSwitch::ClickPart(const HOMMinigameClick& click, bool alternate) {
  // An open end delay is skipped instead of taking the click. Clicks on a busy item are swallowed.
  // Only trigger items take clicks; dials return kClickNotTaken.
  if (ClicksBlocked()) return kClickNotTaken;
  if (IsEndDelayRunning()) {
    SkipEndDelay(false);
    return kClickSwallowed;
  }
  if (IsItemBusy(click.item, 0)) return kClickSwallowed;
  CombiTrigger* trigger = FindTrigger(click.item);
  if (!trigger) return kClickNotTaken;
  StepTrigger(trigger, TriggerIndex(trigger) % 2 == 1, alternate);
  return kClickTaken;
}

int32_t HOMMinigameCombiSwitch::OnClick(const HOMMinigameClick& click) {
  return ClickPart(click, false);
}

int32_t HOMMinigameCombiSwitch::OnSecondaryClick(const HOMMinigameClick& click) {
  return altClick ? ClickPart(click, true) : kClickNotTaken;
}

// Pending clicks are zeroed before they are applied. Each counted click applies all of the
// trigger's effects once, so two quick clicks during one trigger animation move each dial twice in
// one frame.
void HOMMinigameCombiSwitch::Update(float dt) {
  HOMMinigameCombi::Update(dt);
  for (CombiTrigger* trigger : triggers) {
    if (!trigger->item || trigger->pendingClicks <= 0 || IsItemBusy(trigger->item, 3)) continue;
    const int32_t clicks = trigger->pendingClicks;
    trigger->pendingClicks = 0;
    for (int32_t n = 0; n < clicks; ++n) {
      for (const CombiTriggerEffect& effect : trigger->effects) {
        ApplyTriggerStep(effect.group, effect.amount);
      }
    }
  }
}

// The previous `initialising` value is restored at the end, so a caller that already set it keeps
// it.
void HOMMinigameCombiSwitch::ScrambleTriggers() {
  const bool wasInitialising = initialising;
  initialising = true;
  for (size_t i = 0; i < triggers.size(); ++i) {
    CombiTrigger* trigger = triggers[i];
    if (!trigger->item || trigger->variationCount < 2) continue;
    const int32_t count = trigger->variationCount;
    // The trigger starts at its start variation v. Its dials are then shifted as if the trigger
    // had been clicked v times: v times the amount, reduced modulo the trigger's count.
    const int32_t v = StartVariation(trigger->entry, count);
    trigger->currentVariation = v;
    trigger->item->SetActive(true);
    if (!staticTriggers) {
      if (rotateTriggers) {
        trigger->item->SetRotation(SwitchAngle(v, count));
      } else {
        ShowVariation(trigger->item, trigger->name, v);
      }
    }
    for (const CombiTriggerEffect& effect : trigger->effects) {
      int32_t amount = (v * effect.amount) % count;
      // Each direction option replaces the amount with count minus amount, so the two options
      // together cancel on odd positions. With count 4 and v*amount = 1, one option gives 3 and
      // both give 1 again.
      if (reverseDirection) amount = count - amount;
      if (alternateDirection && i % 2 == 1) amount = count - amount;
      ApplyTriggerStep(effect.group, amount);
    }
  }
  initialising = wasInitialising;
}

bool HOMMinigameCombiSwitch::AllDialsCorrect() { return AreAllPartsCorrect(); }

// Dials are made active and stay at their current variations. The triggers alone set the scrambled
// state.
void HOMMinigameCombiSwitch::ScrambleParts() {
  initialising = true;
  for (CombiPart* dial : parts) {
    if (dial->item) dial->item->SetActive(true);
  }
  ScrambleTriggers();
  int32_t scrambles = 1;
  // If the scramble leaves every dial correct, the dials go back to variation 0 and the triggers
  // are scrambled again. The scramble runs at most five times in all; after that the failure is
  // only logged.
  while (!parts.empty() && AllDialsCorrect() && scrambles < 5) {
    for (CombiPart* dial : parts) {
      dial->currentVariation = 0;
      if (dial->item) ShowVariation(dial->item, dial->name, 0);
    }
    ScrambleTriggers();
    ++scrambles;
  }
  if (!parts.empty() && AllDialsCorrect()) {
    VLOG(MSG_BADDATA, "Cannot shuffle items to non-correct combination!");
  }
  initialising = false;
}

// The hint works on triggers, not dials. It picks a random trigger that is not at its own target
// and queues exactly the clicks that bring it there, in its position's direction, at
// autoClickInterval.
int32_t HOMMinigameCombiSwitch::Hint(int32_t) {
  if (IsEndDelayRunning()) return kHintNone;
  std::vector<CombiTrigger*> wrong;
  for (CombiTrigger* trigger : triggers) {
    if (trigger->item && !IsPartCorrect(trigger)) wrong.push_back(trigger);
  }
  if (wrong.empty()) return kHintNone;
  CombiTrigger* trigger = wrong[static_cast<size_t>(MinigameRand()) % wrong.size()];
  const int32_t clicks = ClicksToTarget(trigger, Direction(TriggerIndex(trigger) % 2 == 1));
  QueueTask(HOMMinigameAutoClick::Create(
      this, std::vector<HOMItem*>(static_cast<size_t>(clicks), trigger->item), autoClickInterval));
  if (room) room->ShowHintFXList({trigger->item});
  return kHintGiven;
}

// Without TriggerSkip, the base solve is used. Otherwise one auto-click task holds every needed
// click for every wrong trigger, in list order. The index i gives the same direction as
// TriggerIndex.
void HOMMinigameCombiSwitch::AutoSolve() {
  if (!triggerSkip) {
    HOMMinigameCombi::AutoSolve();
    return;
  }
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  std::vector<HOMItem*> clicks;
  for (size_t i = 0; i < triggers.size(); ++i) {
    CombiTrigger* trigger = triggers[i];
    if (!trigger->item || IsPartCorrect(trigger)) continue;
    const int32_t n = ClicksToTarget(trigger, Direction(i % 2 == 1));
    clicks.insert(clicks.end(), static_cast<size_t>(n), trigger->item);
  }
  if (!clicks.empty()) QueueTask(HOMMinigameAutoClick::Create(this, clicks, autoClickInterval));
}

// ---- the rotating switch lock --------------------------------------------------------------

HOMMinigameCombiSwitchRot::HOMMinigameCombiSwitchRot(HOMRoom* minigameRoom)
    : HOMMinigameCombiSwitch(minigameRoom) {
  // The auto-clicks of hints and solving follow each other almost without pause.
  autoClickInterval = 0.001f;
}

HOMMinigameCombiSwitchRot::~HOMMinigameCombiSwitchRot() { DeleteRotations(); }

void HOMMinigameCombiSwitchRot::DeleteRotations() {
  for (CombiRotation* rotation : rotations) delete rotation;
  rotations.clear();
}

// RotateSpeed is read after the base loading has run. Negative values turn at their absolute
// speed, and values below the minimum fall back to the default.
void HOMMinigameCombiSwitchRot::LoadData(const MinigameInfo* record) {
  HOMMinigameCombiSwitch::LoadData(record);
  rotateSpeed = HOMMinigameCombiRot::ReadSpeed(
      GetParam("RotateSpeed", HOMMinigameCombiRot::kDefaultSpeed));
}

// Turns still in progress are dropped when the minigame ends.
void HOMMinigameCombiSwitchRot::End() {
  HOMMinigameCombiSwitch::End();
  DeleteRotations();
}

CombiRotation* HOMMinigameCombiSwitchRot::FindRotation(const CombiPart* part) const {
  for (CombiRotation* rotation : rotations) {
    if (rotation->part == part) return rotation;
  }
  return nullptr;
}

// Only dials turn. Trigger items are not parts, so they take the base image path.
void HOMMinigameCombiSwitchRot::ShowVariation(HOMItem* item, const std::string& baseName,
                                              int32_t variation) {
  CombiPart* dial = FindPart(item);
  if (!dial) {
    HOMMinigameCombi::ShowVariation(item, baseName, variation);
    return;
  }
  if (dial->variationCount < 2) return;
  // A rotating dial always shows its first numbered image; its variation is shown only by its
  // angle.
  SetPartImage(item, SwitchIndexedName(baseName, 1));
  const float angle = SwitchAngle(variation, dial->variationCount);
  // Scrambling snaps the dial to the angle with no animation, so the puzzle opens already in its
  // scrambled state.
  if (initialising) {
    item->SetRotation(angle);
    return;
  }
  const Vec2 at = item->GetPosition(true);
  if (itemAnim && itemAnim->RotateItem(item, item->GetRotation(), angle, at.x, at.y, false, 0)) {
    return;
  }
  // A dial that is already turning gets the new angle appended to its queue. A new rotation starts
  // from the item's current angle and aims at the first target, which Update takes off the queue
  // on arrival.
  CombiRotation* rotation = FindRotation(dial);
  if (!rotation) {
    rotation = new CombiRotation(dial, rotateSpeed, item->GetRotation());
    rotation->follower.target = angle;
    rotations.push_back(rotation);
  }
  rotation->targets.push_back(angle);
}

void HOMMinigameCombiSwitchRot::ApplyTriggerStep(const std::string& group, int32_t amount) {
  HOMMinigameCombiSwitch::ApplyTriggerStep(group, amount);
}

void HOMMinigameCombiSwitchRot::Update(float dt) {
  // The loop walks backwards, so erasing entry i leaves the entries still to visit unchanged.
  for (size_t i = rotations.size(); i-- > 0;) {
    CombiRotation* rotation = rotations[i];
    HOMItem* item = rotation->part->item;
    if (!item) continue;
    rotation->follower.Update(dt);
    // A target counts as reached when one frame's travel at rotateSpeed is more than the distance
    // left. For example, at 180 degrees per second and dt 0.02, any distance under 3.6 degrees
    // arrives.
    const bool arrives =
        !rotation->targets.empty() && dt * rotateSpeed > rotation->follower.GetDistance();
    const float angle = arrives ? rotation->targets.front() : rotation->follower.current;
    item->SetRotation(angle);
    if (!arrives) continue;
    rotation->follower.SetAngle(angle);
    rotation->targets.erase(rotation->targets.begin());
    if (!rotation->targets.empty()) {
      rotation->follower.target = rotation->targets.front();
      continue;
    }
    // The final snap sets the item to the exact angle of the dial's current variation. The shown
    // angle then matches the model, whatever the follower did on the way.
    item->SetRotation(SwitchAngle(rotation->part->currentVariation,
                                  rotation->part->variationCount));
    delete rotation;
    rotations.erase(rotations.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Turns are advanced first. The base Update then applies pending trigger clicks, which may queue
  // new turns.
  HOMMinigameCombiSwitch::Update(dt);
}

// While any dial is still turning, the game is not won. The win cannot fire in the middle of an
// animation.
bool HOMMinigameCombiSwitchRot::IsWon() {
  if (!rotations.empty()) return false;
  return HOMMinigameCombiSwitch::IsWon();
}

// A click on the item of a part that is still turning is not taken.
int32_t HOMMinigameCombiSwitchRot::ClickPart(const HOMMinigameClick& click, bool alternate) {
  for (CombiRotation* rotation : rotations) {
    if (click.item && rotation->part->item == click.item) return kClickNotTaken;
  }
  return HOMMinigameCombiSwitch::ClickPart(click, alternate);
}

int32_t HOMMinigameCombiSwitchRot::OnSecondaryClick(const HOMMinigameClick& click) {
  return altClick ? ClickPart(click, true) : kClickNotTaken;
}

// ---- the moving switch lock ----------------------------------------------------------------

HOMMinigameCombiSwitchMove::HOMMinigameCombiSwitchMove(HOMRoom* minigameRoom)
    : HOMMinigameCombiSwitch(minigameRoom) {}

HOMMinigameCombiSwitchMove::~HOMMinigameCombiSwitchMove() = default;

void HOMMinigameCombiSwitchMove::LoadData(const MinigameInfo* record) {
  // The layout is loaded before the base loading, because ShowVariation here does nothing without
  // it.
  if (record && !record->Layout.empty()) LoadLayout(record->Layout);
  HOMMinigameCombiSwitch::LoadData(record);
}

// The waypoint lists are built after the base has made the parts. They are kept in part order, so
// IndexOf finds a dial's list.
void HOMMinigameCombiSwitchMove::SetupParts() {
  HOMMinigameCombiSwitch::SetupParts();
  waypointLists.clear();
  for (CombiPart* dial : parts) {
    std::vector<int32_t> list;
    const std::string text = dial->entry ? dial->entry->Params.GetString("wp", "") : "";
    // The "wp" parameter lists waypoint numbers separated by ':', ',' or ';'. Negative numbers are
    // skipped, which moves the later entries down: "3,-1,9" gives variation 0 at 3 and variation 1
    // at 9.
    for (const std::string& piece : util::Tokenize(text, ":,;")) {
      const int32_t number = std::atoi(piece.c_str());
      if (number >= 0) list.push_back(number);
    }
    waypointLists.push_back(std::move(list));
  }
}

void HOMMinigameCombiSwitchMove::ShowVariation(HOMItem* item, const std::string& baseName,
                                               int32_t variation) {
  CombiPart* dial = FindPart(item);
  if (!dial) {
    HOMMinigameCombi::ShowVariation(item, baseName, variation);
    return;
  }
  if (dial->variationCount < 2 || !layout) return;
  const int32_t index = IndexOf(dial);
  if (index < 0 || static_cast<size_t>(index) >= waypointLists.size()) return;
  const std::vector<int32_t>& list = waypointLists[static_cast<size_t>(index)];
  // A variation with no waypoint in the list leaves the dial where it is.
  if (variation < 0 || static_cast<size_t>(variation) >= list.size()) return;
  HOMWaypoint* waypoint = layout->FindWaypointByUid(list[static_cast<size_t>(variation)]);
  if (!waypoint) return;
  // The waypoint position is aligned to the item's size. The item animation moves the dial there
  // if it takes the move; otherwise the dial is placed directly.
  const Vec2 at = waypoint->GetAlignedPosition(item->GetSize());
  if (itemAnim && itemAnim->MoveItem(item, at.x, at.y, nullptr, nullptr)) return;
  item->SetPosition(at, true);
}

// This hint does not queue auto-clicks: it performs the trigger's clicks at once. After each
// StepTrigger, pendingClicks is cleared and the effects are applied directly, so Update does not
// apply them a second time.
int32_t HOMMinigameCombiSwitchMove::Hint(int32_t) {
  if (IsEndDelayRunning()) return kHintNone;
  std::vector<CombiTrigger*> wrong;
  for (CombiTrigger* trigger : triggers) {
    if (trigger->item && !IsPartCorrect(trigger)) wrong.push_back(trigger);
  }
  if (wrong.empty()) return kHintNone;
  CombiTrigger* trigger = wrong[static_cast<size_t>(MinigameRand()) % wrong.size()];
  const bool odd = TriggerIndex(trigger) % 2 == 1;
  const int32_t clicks = ClicksToTarget(trigger, Direction(odd));
  if (clicks < 1) return kHintNone;
  for (int32_t n = 0; n < clicks; ++n) {
    StepTrigger(trigger, odd, false);
    trigger->pendingClicks = 0;
    for (const CombiTriggerEffect& effect : trigger->effects) {
      ApplyTriggerStep(effect.group, effect.amount);
    }
  }
  if (room) room->ShowHintFXList({trigger->item});
  return kHintGiven;
}

// ---- registration --------------------------------------------------------------------------

namespace {

// A single constructor template serves all six registered kinds.
template <typename Kind>
HOMMinigameBase* MakeCombiKind(HOMRoom* room) {
  return new Kind(room);
}

}  // namespace

void RegisterCombiMinigames() {
  HOMMinigameTypeRegistry& registry = HOMMinigameTypeRegistry::Instance();
  registry.Add("combi", &MakeCombiKind<HOMMinigameCombi>, false);
  registry.Add("combi_rot", &MakeCombiKind<HOMMinigameCombiRot>, false);
  registry.Add("combi_dragrot", &MakeCombiKind<HOMMinigameCombiDragRot>, false);
  registry.Add("combi_switch", &MakeCombiKind<HOMMinigameCombiSwitch>, false);
  registry.Add("combi_switchrot", &MakeCombiKind<HOMMinigameCombiSwitchRot>, false);
  registry.Add("combi_switchmove", &MakeCombiKind<HOMMinigameCombiSwitchMove>, false);
}

}  // namespace hom
