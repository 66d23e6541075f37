/*
 * The combination minigame: each part is a room item that cycles through numbered or sprite-list
 * variations, and the puzzle is won when every part shows its target. LoadData reads the
 * parameters and the item list, then either restores a saved state or builds the parts; Begin
 * scrambles only freshly built parts. A primary or secondary click steps one part forward or back,
 * redraws it and reports it right or wrong. With a combination lock file, each part also drives a
 * dial from that set, and the dial's solved state replaces the plain variation compare.
 * HOMMinigameCombiRot turns parts by animated rotation instead of swapping images, and
 * HOMMinigameCombiDragRot lets the mouse drag a part and snaps it to the nearest variation.
 */
#include "hom/puzzles/hom_minigame_combi.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_task.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "script/combination.h"
#include "ui/font_manager.h"
#include "ui/sprite_set.h"

namespace hom {

namespace {

// Only a strictly positive value counts as set, so the -1 default that LoadParams passes reads as
// off.
bool CombiFlag(float value) { return value > 0.0f; }

// Uses the system options' formatter when that singleton exists, else the plain text formatter,
// with the same arguments either way.
std::string CombiIndexedName(const std::string& base, int32_t number) {
  HOMSysOpt* options = HOMSysOpt::Instance();
  return options ? options->FormatIndexedName(base, -1, number)
                 : FormatIndexedNameText(base, -1, number);
}

// ClicksBlocked uses this to refuse every click while any cursor busy counter is above zero.
bool CombiCursorBusy() {
  const HOMCursorManager& cursors = HOMCursorManager::Instance();
  for (int32_t i = 0; i < HOMCursorManager::kBusyCounters; ++i) {
    if (cursors.GetBusy(i) > 0) return true;
  }
  return false;
}

// Returns a reference, so the null case needs a function-static empty string rather than a
// temporary that would dangle.
const std::string& CombiRowName(const MinigameInfo* data) {
  static const std::string empty;
  return data ? data->Name : empty;
}

}  // namespace

HOMMinigameCombi::HOMMinigameCombi(HOMRoom* minigameRoom) : HOMMinigameBase(minigameRoom) {
  familyCode = kFamilyCombination;
}

HOMMinigameCombi::~HOMMinigameCombi() {
  DeleteParts();
  delete combinations;
}

void HOMMinigameCombi::DeleteParts() {
  for (CombiPart* part : parts) delete part;
  parts.clear();
}

// ---- loading -------------------------------------------------------------------------------

void HOMMinigameCombi::LoadData(const MinigameInfo* record) {
  // data is stored first so that CombiRowName and LoadCombinationLock, reached later through
  // SetupParts, see this record.
  data = record;
  if (record) LoadParams();
  FindItemList(record);
  // Warns only when the row names a list that could not be found; an empty list name stays silent.
  if (record && !record->ItemList.empty() && !itemList) {
    VLOG(MSG_BADDATA, "Warning: No valid list " << record->ItemList << " for minigame "
                                                << record->Name << " !!!");
  }
  if (record && !record->ItemAnim.empty()) SetItemAnim(record->ItemAnim);
  StartEndDelay(false);
  // Without a list no parts are built, and IsWon then reports the game won at once because parts
  // is empty.
  if (!itemList) return;
  // A restored save skips SetupParts and clears freshStart, so Begin keeps the saved positions
  // instead of scrambling.
  if (RestoreSave(record)) {
    freshStart = false;
    return;
  }
  SetupParts();
}

// Each parameter defaults to -1: the flags read as off, and InitialVariation becomes -1, which
// StartVariation ignores.
void HOMMinigameCombi::LoadParams() {
  reverseDirection = CombiFlag(GetParam("ReverseDirection", -1.0f));
  alternateDirection = CombiFlag(GetParam("AlternateDirection", -1.0f));
  initialVariation = static_cast<int32_t>(GetParam("InitialVariation", -1.0f));
  lockCorrect = CombiFlag(GetParam("LockCorrect", -1.0f));
  altClick = CombiFlag(GetParam("AltClick", -1.0f));
  isCombinationLock = CombiFlag(GetParam("IsCombinationLock", -1.0f));
}

// An entry qualifies with more than one variation or with any custom data, which may hold a sprite
// list; the rest are logged and left out.
void HOMMinigameCombi::CollectPartEntries(std::vector<const ItemListEntry*>& out) {
  if (!itemList) return;
  for (const auto& entry : itemList->Entries) {
    if (entry->VariationC > 1 || !entry->CustomData.empty()) {
      out.push_back(entry.get());
    } else {
      VLOG(MSG_BADDATA, "Item " << entry->Item
                                << " does not have enough variations for combination minigame!!!");
    }
  }
}

void HOMMinigameCombi::SetupParts() {
  usesSpriteImages = false;
  std::vector<const ItemListEntry*> entries;
  CollectPartEntries(entries);
  if (entries.empty()) {
    VLOG(MSG_BADDATA, "Warning: No switches found for minigame " << CombiRowName(data) << " !!!");
    return;
  }
  for (const ItemListEntry* entry : entries) {
    auto part = std::make_unique<CombiPart>();
    part->entry = entry;
    part->name = entry->Item;
    part->variationCount = entry->VariationC;
    std::string itemName;
    // CustomData is split on ',', ';' or '|' into sprite names, each of which must exist in the
    // sprite set.
    if (UsesSpriteImages() && !entry->CustomData.empty()) {
      std::vector<std::string> images = util::Tokenize(entry->CustomData, ",;|");
      // Walks backwards so erasing index i never shifts an entry still to be checked; e.g. "a,b,c"
      // with b missing leaves {a, c}, two variations, part name "a".
      for (size_t i = images.size(); i-- > 0;) {
        if (!ui::SpriteSet::Instance().Find(images[i])) {
          VLOG(MSG_BADDATA, "Warning: could not load and use sprite image " << images[i] << " !!");
          images.erase(images.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
      // If no sprite loads, the part falls back to numbered images; usesSpriteImages is shared by
      // all parts and turns on once any part has sprites.
      if (!images.empty()) {
        usesSpriteImages = true;
        part->name = images.front();
        part->variationCount = static_cast<int32_t>(images.size());
        part->spriteImages = std::move(images);
        itemName = entry->Item;
      }
    }
    // Sprite parts use the entry name as the room item; numbered parts use the name of variant 1.
    if (itemName.empty()) itemName = CombiIndexedName(entry->Item, 1);
    part->item = room ? room->FindItem(itemName) : nullptr;
    // The part is freed here by its unique_ptr, so parts never holds a part whose item was missing
    // at setup.
    if (!part->item) {
      VLOG(MSG_BADDATA, "Warning: Could not find switch " << itemName << " in room!!!");
      continue;
    }
    // Ownership passes to parts; DeleteParts deletes it.
    parts.push_back(part.release());
  }
  // The lock is loaded after the parts because each dial is matched to a part by its item's name.
  if (isCombinationLock) LoadCombinationLock();
}

// Every failure turns the lock off and frees the set, so CombinationOf returns null and
// correctness falls back to comparing variations.
void HOMMinigameCombi::LoadCombinationLock() {
  const std::string& name = CombiRowName(data);
  const std::string file = data ? data->CustomData : std::string();
  if (file.empty()) {
    isCombinationLock = false;
    delete combinations;
    combinations = nullptr;
    VLOG(MSG_BADDATA, "Warning!! Minigame " << name
                                            << " requires CustomData in order to use combination "
                                               "lock properly!!");
    return;
  }
  delete combinations;
  combinations = new num::CombinationSet();
  if (!num::LoadCombinationSet(*combinations, file)) {
    isCombinationLock = false;
    delete combinations;
    combinations = nullptr;
    VLOG(MSG_BADDATA, "Warning!! Minigame " << name << " unable to load combination " << file
                                            << " !!");
    return;
  }
  // A count mismatch is only logged; parts without a matching dial keep the plain variation
  // compare.
  if (combinations->Size() != parts.size()) {
    VLOG(MSG_ERROR, "Warning!! Number of switches and combination locks for minigame "
                        << name << " do not match!!");
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    CombiPart* part = parts[i];
    if (!part->item) continue;
    num::Combination* combination = combinations->Find(part->item->GetName());
    if (!combination) {
      VLOG(MSG_BADDATA, "Warning!! Could not find combination data for item "
                            << part->item->GetName() << " !!");
      continue;
    }
    // The dial's position count is forced to the part's variation count so dial steps and shown
    // images stay in step.
    if (combination->GetPositions() != part->variationCount) {
      VLOG(MSG_BADDATA, "Warning!! Number of positions for combination index "
                            << i << " does not math data " << part->name << " that has "
                            << part->variationCount << " variations!!");
      combination->SetPositionCount(part->variationCount);
    }
  }
  // A working lock turns in one fixed direction per click kind, with the secondary click enabled
  // for turning back.
  if (isCombinationLock) {
    alternateDirection = false;
    altClick = true;
  }
}

// ---- life cycle ----------------------------------------------------------------------------

void HOMMinigameCombi::Begin() {
  if (freshStart) ScrambleParts();
  StartEndDelay(false);
  HOMMinigameBase::Begin();
}

// Parts are deleted only after the base End has run.
void HOMMinigameCombi::End() {
  HOMMinigameBase::End();
  DeleteParts();
}

// Priority: the minigame's InitialVariation, then the entry's, both 1-based and range-checked,
// else random. Example: count 4 gives rand % 3 + 1, so 1 to 3; ScrambleParts only calls this with
// at least 2 variations.
int32_t HOMMinigameCombi::StartVariation(const ItemListEntry* entry, int32_t count) const {
  if (initialVariation >= 1 && initialVariation <= count) return initialVariation - 1;
  if (entry && entry->InitialVariation >= 1 && entry->InitialVariation <= count) {
    return entry->InitialVariation - 1;
  }
  // Never the correct variation 0.
  return MinigameRand() % (count - 1) + 1;
}

// initialising stays set through both passes so SyncCombination resets dials and the rotating
// ShowVariation places parts at once instead of animating.
void HOMMinigameCombi::ScrambleParts() {
  initialising = true;
  for (CombiPart* part : parts) {
    if (part->variationCount < 2) continue;
    const int32_t start = StartVariation(part->entry, part->variationCount);
    part->currentVariation = start;
    if (part->item) {
      part->item->SetActive(true);
      ShowVariation(part->item, part->name, start);
    }
    if (num::Combination* combination = CombinationOf(part)) combination->SetPosition(start);
  }
  // A second pass shows the items only after every part has its start image.
  for (CombiPart* part : parts) {
    if (part->item && itemAnim) itemAnim->ShowItem(part->item, 0, 0);
  }
  initialising = false;
}

// ---- parts ---------------------------------------------------------------------------------

CombiPart* HOMMinigameCombi::FindPart(const HOMItem* item) const {
  if (!item) return nullptr;
  for (CombiPart* part : parts) {
    if (part->item == item) return part;
  }
  return nullptr;
}

// The index parity picks each part's direction when alternateDirection is set; -1 means the part
// is not in parts.
int32_t HOMMinigameCombi::IndexOf(const CombiPart* part) const {
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] == part) return static_cast<int32_t>(i);
  }
  return -1;
}

num::Combination* HOMMinigameCombi::CombinationOf(const CombiPart* part) const {
  if (!combinations || !part || !part->item) return nullptr;
  return combinations->Find(part->item->GetName());
}

// Example: reverseDirection and alternateDirection both on give -1 for even indexes and +1 for odd
// ones.
int32_t HOMMinigameCombi::Direction(bool oddPosition) const {
  int32_t d = reverseDirection ? -1 : 1;
  if (alternateDirection && oddPosition) d = -d;
  return d;
}

// Counts steps with wraparound. Example: count 5, current 3, target 1: forward is 5 - 3 + 1 = 3
// clicks (3, 4, 0, 1), backward is 3 - 1 = 2. With current equal to target, forward gives a full
// count.
int32_t HOMMinigameCombi::ClicksToTarget(const CombiPart* part, int32_t d) {
  const int32_t current = part->currentVariation;
  const int32_t target = part->targetVariation;
  const int32_t count = part->variationCount;
  if (d > 0) return current < target ? target - current : count - current + target;
  return target < current ? current - target : current + count - target;
}

// With a dial, the part is correct only when that dial reports solved, whatever its current
// variation.
bool HOMMinigameCombi::IsPartCorrect(CombiPart* part) {
  num::Combination* combination = CombinationOf(part);
  if (!combination) return part->currentVariation == part->targetVariation;
  return combination->IsSolved();
}

bool HOMMinigameCombi::AreAllPartsCorrect() {
  for (CombiPart* part : parts) {
    if (part->item && !IsPartCorrect(part)) return false;
  }
  return true;
}

// Keeps the part's dial in step with its variation; during scrambling the dial is just reset to
// the new position.
void HOMMinigameCombi::SyncCombination(CombiPart* part, int32_t step, int32_t previous) {
  num::Combination* combination = CombinationOf(part);
  if (!combination) return;
  if (initialising) {
    combination->Reset(part->currentVariation);
    return;
  }
  // The dial is first put at the part's pre-click position so the move starts where the part was.
  if (previous >= 0) combination->SetPosition(previous);
  // The dial turns by the click's direction before reversal.
  const int result = combination->Move(reverseDirection ? -step : step);
  if (result == num::Combination::kAdvanced || result == num::Combination::kSolved) {
    OnItemCorrect(part->item, true);
  } else if (result == num::Combination::kWrongReversal) {
    OnItemWrong(part->item);
  }
}

void HOMMinigameCombi::StepPart(CombiPart* part, bool oddPosition, bool alternate) {
  if (!part || part->variationCount <= 1) return;
  int32_t step = Direction(oddPosition);
  if (alternate) step = -step;
  const int32_t previous = part->currentVariation;
  const int32_t count = part->variationCount;
  // Wraps both ways: with count 4, forward from 3 goes to 0 and back from 0 goes to 3.
  if (step > 0) {
    part->currentVariation = (part->currentVariation + 1) % count;
  } else {
    part->currentVariation = part->currentVariation - 1 < 0 ? count - 1 : part->currentVariation - 1;
  }
  SyncCombination(part, step, previous);
}

// Variations are 0-based while numbered image names are 1-based, so variation 0 shows image 1; an
// out-of-range sprite index also falls back to the numbered name.
std::string HOMMinigameCombi::VariationImage(const std::string& baseName, const CombiPart* part,
                                             int32_t variation) const {
  if (usesSpriteImages && part && variation >= 0 &&
      variation < static_cast<int32_t>(part->spriteImages.size())) {
    return part->spriteImages[static_cast<size_t>(variation)];
  }
  return CombiIndexedName(baseName, variation + 1);
}

// The item animation gets the image first; only if it declines is the image stored as the item's
// custom data.
void HOMMinigameCombi::SetPartImage(HOMItem* item, const std::string& image) {
  if (!item) return;
  if (itemAnim && itemAnim->SetItemImage(item, image, 0, 0)) return;
  item->SetCustomData(image);
}

void HOMMinigameCombi::ShowVariation(HOMItem* item, const std::string& baseName,
                                     int32_t variation) {
  SetPartImage(item, VariationImage(baseName, FindPart(item), variation));
}

// ---- clicks --------------------------------------------------------------------------------

bool HOMMinigameCombi::ClicksBlocked() const { return solved || invalid || CombiCursorBusy(); }

// Order matters: blocked clicks are not taken, a running end delay is skipped and the click
// swallowed, a busy item swallows it, and a locked correct part refuses it.
int32_t HOMMinigameCombi::ClickPart(const HOMMinigameClick& click, bool alternate) {
  if (ClicksBlocked()) return kClickNotTaken;
  if (IsEndDelayRunning()) {
    SkipEndDelay(false);
    return kClickSwallowed;
  }
  if (IsItemBusy(click.item, 0)) return kClickSwallowed;
  CombiPart* part = FindPart(click.item);
  if (!part) return kClickNotTaken;
  if (lockCorrect && IsPartCorrect(part)) return kClickNotTaken;
  StepPart(part, IndexOf(part) % 2 == 1, alternate);
  ShowVariation(part->item, part->name, part->currentVariation);
  if (IsPartCorrect(part)) {
    OnItemCorrect(part->item, true);
  } else {
    OnItemWrong(part->item);
  }
  // The on-screen item list is rebuilt after every click so each part's done mark follows its new
  // state.
  SetupItems();
  return kClickTaken;
}

int32_t HOMMinigameCombi::OnClick(const HOMMinigameClick& click) { return ClickPart(click, false); }

void HOMMinigameCombi::DrawTop(const Vec2& offset, float scale) {
  HOMMinigameBase::DrawTop(offset, scale);
  // The overlay draws only for a loaded lock in a debug room, one block of text per part with a
  // dial.
  if (!combinations || !room || !room->Debug) return;
  FontManager& fonts = FontManager::Instance();
  for (CombiPart* part : parts) {
    const num::Combination* combination = CombinationOf(part);
    if (!combination) continue;
    // The item's world position is moved by the offset and scaled into screen space.
    const Vec2 at = (part->item->GetPosition(true) - offset) * scale;
    fonts.DrawTextF(at, "Combi Lock: %s\nStatus: %d / %d / %d\nWe're at step %d / %d",
                    combination->GetName().c_str(), combination->GetCurrent(),
                    combination->GetTarget(), combination->GetPositions(),
                    combination->GetProgress() + 1,
                    static_cast<int>(combination->GetSequence().size()));
  }
}

// The secondary click steps the other way and works only when altClick is set.
int32_t HOMMinigameCombi::OnSecondaryClick(const HOMMinigameClick& click) {
  return altClick ? ClickPart(click, true) : kClickNotTaken;
}

void HOMMinigameCombi::OnClickRefused() {
  if (IsEndDelayRunning()) SkipEndDelay(false);
}

// While the end delay runs, a close request only skips it; otherwise closing is asked for unless
// the tutorial blocks navigation.
void HOMMinigameCombi::RequestClose() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  if (!TutorialBlocksNavigation()) closeRequested = true;
}

// A failed trigger resets every dial and, when an InitialVariation parameter is set, puts the
// parts back at their start.
void HOMMinigameCombi::RunTriggerFailed(HOMItem* item) {
  if (combinations) {
    num::ResetCombinations(*combinations, true);
    if (initialVariation > 0) ScrambleParts();
  }
  HOMMinigameBase::RunTriggerFailed(item);
}

// ---- the win, hints and the skip -----------------------------------------------------------

bool HOMMinigameCombi::IsWon() {
  // A game with no parts counts as won at once.
  if (parts.empty()) return true;
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (!solved) {
    if (!AreAllPartsCorrect()) return false;
    OnSolved();
    // OnSolved may leave solved unset, in which case the game is not won yet.
    if (!solved) return false;
  }
  // Waits until nothing is busy before starting the win; this call still returns false, and the
  // win is reported once the end delay finishes.
  if (IsBusy()) return false;
  StartWinSequence(false);
  if (itemAnim) {
    for (CombiPart* part : parts) {
      if (part->item && part->item->IsShown()) itemAnim->HideItem(part->item, 1, 0);
    }
  }
  if (data && data->ClickContinue && room) room->ShowTooltip(room->GetContinueText(), 4.0f, 0);
  return false;
}

// Jumps every part straight to its target and solves every dial, without animation.
void HOMMinigameCombi::AutoSolve() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  for (CombiPart* part : parts) {
    part->currentVariation = part->targetVariation;
    if (part->item) ShowVariation(part->item, part->name, part->currentVariation);
  }
  if (combinations) combinations->SolveAll();
  SetupItems();
}

// No hint is given while a lock is loaded, during the end delay or while busy; otherwise one
// random wrong part gets as many queued auto clicks as ClicksToTarget counts.
int32_t HOMMinigameCombi::Hint(int32_t) {
  if (IsEndDelayRunning() || IsBusy() || combinations) return kHintNone;
  std::vector<CombiPart*> wrong;
  for (CombiPart* part : parts) {
    if (part->item && !IsPartCorrect(part)) wrong.push_back(part);
  }
  if (wrong.empty()) return kHintNone;
  CombiPart* part = wrong[static_cast<size_t>(MinigameRand()) % wrong.size()];
  const int32_t clicks = ClicksToTarget(part, Direction(IndexOf(part) % 2 == 1));
  QueueTask(HOMMinigameAutoClick::Create(
      this, std::vector<HOMItem*>(static_cast<size_t>(clicks), part->item), -1.0f));
  if (room) room->ShowHintFXList({part->item});
  return kHintGiven;
}

// Nothing is listed when StartItemList declines; each part with an item gets one line keyed by its
// item name.
void HOMMinigameCombi::SetupItems() {
  if (!StartItemList()) return;
  for (CombiPart* part : parts) {
    if (!part->item) continue;
    MinigameListRecord& line = AddItemListLine(part->item);
    line.key = part->item->GetName();
    line.text = part->item->GetDescription();
    line.done = IsPartCorrect(part);
  }
  PublishItemList();
}

// ---- the rotating lock ---------------------------------------------------------------------

namespace {

// One frame of a turn; true once its last target is reached.
bool CombiTurnStep(CombiRotation* rotation, float dt, float speed) {
  HOMItem* item = rotation->part->item;
  rotation->follower.Update(dt);
  const bool arrives = !rotation->targets.empty() && dt * speed > rotation->follower.GetDistance();
  const float angle = arrives ? rotation->targets.front() : rotation->follower.current;
  item->SetRotation(angle);
  // With no targets queued the turn counts as finished.
  if (!arrives) return rotation->targets.empty();
  rotation->follower.SetAngle(angle);
  rotation->targets.erase(rotation->targets.begin());
  if (rotation->targets.empty()) return true;
  rotation->follower.target = rotation->targets.front();
  return false;
}

// The angle is proportional: variation 2 of 8 sits at 90 degrees.
float CombiPartAngle(const CombiPart* part) {
  return part->variationCount > 0 ? static_cast<float>(part->currentVariation) /
                                        static_cast<float>(part->variationCount) * 360.0f
                                  : 0.0f;
}

}  // namespace

HOMMinigameCombiRot::HOMMinigameCombiRot(HOMRoom* minigameRoom) : HOMMinigameCombi(minigameRoom) {}

HOMMinigameCombiRot::~HOMMinigameCombiRot() { DeleteRotations(); }

void HOMMinigameCombiRot::DeleteRotations() {
  for (CombiRotation* rotation : rotations) delete rotation;
  rotations.clear();
}

// The sign is dropped, and a speed below kMinSpeed falls back to kDefaultSpeed.
float HOMMinigameCombiRot::ReadSpeed(float value) {
  const float speed = std::fabs(value);
  return speed < kMinSpeed ? kDefaultSpeed : speed;
}

void HOMMinigameCombiRot::LoadParams() {
  HOMMinigameCombi::LoadParams();
  darkenIncorrect = CombiFlag(GetParam("DarkenIncorrect", -1.0f));
  rotateSpeed = ReadSpeed(GetParam("RotateSpeed", kDefaultSpeed));
}

void HOMMinigameCombiRot::End() {
  HOMMinigameCombi::End();
  DeleteRotations();
}

CombiRotation* HOMMinigameCombiRot::FindRotation(const CombiPart* part) const {
  for (CombiRotation* rotation : rotations) {
    if (rotation->part == part) return rotation;
  }
  return nullptr;
}

// Any unfinished turn keeps the game busy, which holds back the win and the base hint.
bool HOMMinigameCombiRot::IsBusy() {
  return !rotations.empty() || HOMMinigameCombi::IsBusy();
}

// With darkenIncorrect, wrong parts draw at half brightness and right ones at full.
void HOMMinigameCombiRot::ApplyPartAngle(CombiPart* part) {
  if (!part || !part->item) return;
  part->item->SetRotation(CombiPartAngle(part));
  if (darkenIncorrect) {
    const float shade = IsPartCorrect(part) ? 1.0f : 0.5f;
    part->item->SetColor(math::Vec4(shade, shade, shade, 1.0f));
  }
  SetupItems();
}

// Rotating parts always show image 1 and turn instead. Outside a click or while scrambling, the
// angle is set at once; inside a click the target angle is queued for Update.
void HOMMinigameCombiRot::ShowVariation(HOMItem* item, const std::string& baseName,
                                        int32_t variation) {
  CombiPart* part = FindPart(item);
  if (!part || part->variationCount < 2) return;
  SetPartImage(item, CombiIndexedName(baseName, 1));
  if (initialising || !inClick) {
    ApplyPartAngle(part);
    return;
  }
  const float angle =
      static_cast<float>(variation) / static_cast<float>(part->variationCount) * 360.0f;
  CombiRotation* rotation = FindRotation(part);
  // A new turn starts from the item's current rotation, so a turn begun mid-frame carries on
  // smoothly.
  if (!rotation) {
    rotation = new CombiRotation(part, rotateSpeed, item->GetRotation());
    rotation->follower.target = angle;
    rotations.push_back(rotation);
  }
  // Clicks chain: two quick forward clicks on a 4-variation part at 0 queue 90 and then 180.
  rotation->targets.push_back(angle);
}

int32_t HOMMinigameCombiRot::ClickPart(const HOMMinigameClick& click, bool alternate) {
  CombiPart* part = FindPart(click.item);
  CombiRotation* rotation = FindRotation(part);
  // A part whose queue already holds more targets than it has variations refuses further clicks,
  // capping the backlog near one full turn.
  if (rotation && static_cast<int32_t>(rotation->targets.size()) > part->variationCount) {
    return kClickNotTaken;
  }
  // inClick tells ShowVariation to animate; it is cleared again before returning.
  inClick = true;
  const int32_t result = HOMMinigameCombi::ClickPart(click, alternate);
  inClick = false;
  return result;
}

int32_t HOMMinigameCombiRot::OnSecondaryClick(const HOMMinigameClick& click) {
  return altClick ? ClickPart(click, true) : kClickNotTaken;
}

void HOMMinigameCombiRot::Update(float dt) {
  // Walks backwards so erasing a finished turn never skips the next one.
  for (size_t i = rotations.size(); i-- > 0;) {
    CombiRotation* rotation = rotations[i];
    if (!rotation->part->item) continue;
    if (!CombiTurnStep(rotation, dt, rotateSpeed)) continue;
    // A finished turn gets a final exact angle and darkening before it is freed.
    ApplyPartAngle(rotation->part);
    delete rotation;
    rotations.erase(rotations.begin() + static_cast<std::ptrdiff_t>(i));
  }
  HOMMinigameCombi::Update(dt);
}

// Unlike the base, it queues ordinary clicks so each part visibly turns to its target, and it does
// nothing during the end delay.
void HOMMinigameCombiRot::AutoSolve() {
  if (IsEndDelayRunning()) return;
  std::vector<HOMItem*> clicks;
  for (size_t i = 0; i < parts.size(); ++i) {
    CombiPart* part = parts[i];
    if (!part->item || IsPartCorrect(part)) continue;
    const int32_t n = ClicksToTarget(part, Direction(i % 2 == 1));
    clicks.insert(clicks.end(), static_cast<size_t>(n), part->item);
  }
  if (!clicks.empty()) QueueTask(HOMMinigameAutoClick::Create(this, clicks, 0.001f));
}

// Unlike the base, this hint also works with a lock loaded and skips parts that are already
// turning.
int32_t HOMMinigameCombiRot::Hint(int32_t) {
  if (IsEndDelayRunning()) return kHintNone;
  std::vector<CombiPart*> wrong;
  for (CombiPart* part : parts) {
    if (part->item && !IsPartCorrect(part) && !FindRotation(part)) wrong.push_back(part);
  }
  if (wrong.empty()) return kHintNone;
  CombiPart* part = wrong[static_cast<size_t>(MinigameRand()) % wrong.size()];
  const int32_t clicks = ClicksToTarget(part, Direction(IndexOf(part) % 2 == 1));
  QueueTask(HOMMinigameAutoClick::Create(
      this, std::vector<HOMItem*>(static_cast<size_t>(clicks), part->item), 0.1f));
  if (room) room->ShowHintFXList({part->item});
  return kHintGiven;
}

// ---- the drag-rotate lock ------------------------------------------------------------------

namespace {

// The user pointer is the minigame itself, registered in the constructor.
void CombiDragStarted(HOMItem* item, void* user) {
  static_cast<HOMMinigameCombiDragRot*>(user)->OnDragStart(item);
}

void CombiDragEnded(HOMItem* item, void* user) {
  static_cast<HOMMinigameCombiDragRot*>(user)->OnDragEnd(item);
}

}  // namespace

// Registered with this as both owner and user data; the destructor unregisters both events so no
// callback reaches a freed minigame.
HOMMinigameCombiDragRot::HOMMinigameCombiDragRot(HOMRoom* minigameRoom)
    : HOMMinigameCombiRot(minigameRoom) {
  HOMItemRegistry& registry = HOMItemRegistry::Instance();
  registry.GetEvent(HOMItemRegistry::kDragStarted).Register(this, &CombiDragStarted, this);
  registry.GetEvent(HOMItemRegistry::kDragEnded).Register(this, &CombiDragEnded, this);
}

HOMMinigameCombiDragRot::~HOMMinigameCombiDragRot() {
  HOMItemRegistry& registry = HOMItemRegistry::Instance();
  registry.GetEvent(HOMItemRegistry::kDragStarted).Unregister(this);
  registry.GetEvent(HOMItemRegistry::kDragEnded).Unregister(this);
}

void HOMMinigameCombiDragRot::OnDragStart(HOMItem*) { dragging = true; }

// Example: 8 variations give a 45 degree step, so a snapped angle of 90 maps to variation 2; the
// modulo folds a full 360 back to 0.
void HOMMinigameCombiDragRot::OnDragEnd(HOMItem* item) {
  dragging = false;
  CombiPart* part = FindPart(item);
  if (!part || part->variationCount < 2) return;
  float angle = item->GetRotation();
  math::SnapToStep(angle, part->variationCount, 0.0f, 360.0f);
  const float step = 360.0f / static_cast<float>(part->variationCount);
  part->currentVariation = static_cast<int32_t>(angle / step) % part->variationCount;
  // Called outside a click, so ShowVariation sets the angle and darkening at once rather than
  // queuing a turn.
  ShowVariation(item, part->name, part->currentVariation);
}

// A drag in progress keeps the game busy.
bool HOMMinigameCombiDragRot::IsBusy() { return dragging || HOMMinigameCombiRot::IsBusy(); }

void HOMMinigameCombiDragRot::AutoSolve() {
  if (!dragging) HOMMinigameCombiRot::AutoSolve();
}

// No hint is given while a part is being dragged.
int32_t HOMMinigameCombiDragRot::Hint(int32_t mode) {
  return dragging ? kClickSwallowed : HOMMinigameCombiRot::Hint(mode);
}

// Once solved, every part is made inactive so it can no longer be dragged or clicked.
void HOMMinigameCombiDragRot::OnSolved() {
  HOMMinigameCombiRot::OnSolved();
  for (CombiPart* part : parts) {
    if (part->item) part->item->SetActive(false);
  }
}

int32_t HOMMinigameCombiDragRot::ClickPart(const HOMMinigameClick& click, bool alternate) {
  // Player clicks leave drag-turned parts to the mouse; the auto-click task may still turn them.
  if (tasks.empty() && click.item && click.item->GetState() && FindPart(click.item)) {
    return kClickSwallowed;
  }
  return HOMMinigameCombiRot::ClickPart(click, alternate);
}

}  // namespace hom
