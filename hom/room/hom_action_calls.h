// What the framework's action types call in room modules that do not stand yet: the room's
// hints, found messages and item effects, item transitions, the puzzle item, item states,
// the tutorial pointer, the reward popup and the complex light. Each entry keeps the name of the operation it stands for and starts as its least
// form (nothing happens, nothing is found); the module that brings the real operation fills
// its entry at start-up. Tests put recorders in.
#pragma once

#include <cstdint>
#include <string>

namespace ui {
class UIWidget;
}
class Achievements;

namespace hom {

class HOMAction;
class HOMItem;
class HOMRoom;
struct ActionInfo;
struct ItemStateInfo;
class ItemInfo;

struct ActionCalls {
  // HOMRoom::ShowHintFX (item, word). Least form: the item's OnHint sound and, when its
  // record names a HintFX, CreateEffectOnItem with the item as followed item, offset 9999.
  void (*ShowHintFX)(HOMRoom* room, HOMItem* item, int32_t word) = nullptr;
  // HOMRoom::ShowFoundMessage (item name). Least form: nothing.
  void (*ShowFoundMessage)(HOMRoom* room, const std::string& itemName) = nullptr;
  // HOMRoom::CreateEffectOnItem (name, item, followed item, layer offset) -> effect item.
  // Least form: an "effect" item over the item's rectangle on its layer minus the offset,
  // added to the room's items; none when the effect cannot be made.
  HOMItem* (*CreateEffectOnItem)(HOMRoom* room, const std::string& name, HOMItem* item,
                                 HOMItem* followed, int32_t offset) = nullptr;
  // HOMRoom::StartItemTransition (item, transition text). Least form: the flight lands at
  // once, adding the item's record to the current inventory.
  void (*StartItemTransition)(HOMRoom* room, HOMItem* item, const std::string& text) = nullptr;
  // The room's current clicked item is cleared when it is this item. Least form: nothing.
  void (*ClearClickedItem)(HOMRoom* room, HOMItem* item) = nullptr;
  // HOMTransitionManager::StartWithTarget (type text, record, room, 0, 1) -> started.
  // Least form: false (the item is then added at once).
  bool (*StartWithTarget)(const std::string& text, const ItemInfo* record, HOMRoom* room,
                          uintptr_t targetData, int32_t targetCount) = nullptr;
  // HOMItemPuzzle::IsSolved of a "puzzle" item. Least form: false.
  bool (*IsPuzzleSolved)(HOMItem* item) = nullptr;
  // The record of the item's current state, or none when the item has no state object.
  // Least form: none (items carry no state objects yet).
  const ItemStateInfo* (*GetStateInfo)(HOMItem* item) = nullptr;
  // HOMTutorialPointer::PointAtItem / PointAtWidget of the running tutorial. Least form:
  // nothing (there is no tutorial).
  void (*PointAtItem)(HOMItem* item) = nullptr;
  void (*PointAtWidget)(ui::UIWidget* widget) = nullptr;
  // RewardPopup::Add (item name, second text, count, room). Least form: nothing.
  void (*AddReward)(const std::string& itemName, const std::string& text, int32_t count,
                    HOMRoom* room) = nullptr;
  // The COMPLEX_LIGHT creator. Least form: a HOMComplexLight.
  HOMAction* (*CreateComplexLight)(HOMItem* item, ActionInfo* record, HOMRoom* room) = nullptr;
  // The application's achievement manager, or none.
  Achievements* (*GetAchievements)() = nullptr;
  // The audio manager's calls TRIGGER_SOUND makes.
  void (*PlaySound)(const std::string& name) = nullptr;
  void (*StartLoop)(const std::string& name) = nullptr;
  void (*PlayMusic)(const std::string& name) = nullptr;
  void (*SetMusicTrack)(const std::string& name, bool start) = nullptr;
};

// The table with every empty entry filled by its least form.
ActionCalls DefaultActionCalls();
// Entries left empty take their least form. Returns the table in place before.
ActionCalls SetActionCalls(const ActionCalls& calls);
const ActionCalls& GetActionCalls();

}  // namespace hom
