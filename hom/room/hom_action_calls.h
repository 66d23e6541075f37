// What the framework's action types call in room modules that do not stand yet: the room's
// hints, found messages and item effects, item transitions, the puzzle item, item states,
// the tutorial pointer, the reward popup and the complex light. Each entry keeps the name of the operation it stands for and starts as its least
// form (nothing happens, nothing is found); the module that brings the real operation fills
// its entry at start-up. Tests put recorders in.
#pragma once

#include "core/hook.h"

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
  vantor::Hook<"ActionCalls.ShowHintFX", void (*)(HOMRoom* room, HOMItem* item, int32_t word)> ShowHintFX;
  // HOMRoom::ShowFoundMessage (item name). Least form: nothing.
  vantor::Hook<"ActionCalls.ShowFoundMessage", void (*)(HOMRoom* room, const std::string& itemName)> ShowFoundMessage;
  // HOMRoom::CreateEffectOnItem (name, item, followed item, layer offset) -> effect item.
  // Least form: an "effect" item over the item's rectangle on its layer minus the offset,
  // added to the room's items; none when the effect cannot be made.
  vantor::Hook<"ActionCalls.CreateEffectOnItem", HOMItem* (*)(HOMRoom* room, const std::string& name, HOMItem* item, HOMItem* followed, int32_t offset)> CreateEffectOnItem;
  // HOMRoom::StartItemTransition (item, transition text). Least form: the flight lands at
  // once, adding the item's record to the current inventory.
  vantor::Hook<"ActionCalls.StartItemTransition", void (*)(HOMRoom* room, HOMItem* item, const std::string& text)> StartItemTransition;
  // The room's current clicked item is cleared when it is this item. Least form: nothing.
  vantor::Hook<"ActionCalls.ClearClickedItem", void (*)(HOMRoom* room, HOMItem* item)> ClearClickedItem;
  // HOMTransitionManager::StartWithTarget (type text, record, room, 0, 1) -> started.
  // Least form: false (the item is then added at once).
  vantor::Hook<"ActionCalls.StartWithTarget", bool (*)(const std::string& text, const ItemInfo* record, HOMRoom* room, uintptr_t targetData, int32_t targetCount)> StartWithTarget;
  // HOMItemPuzzle::IsSolved of a "puzzle" item. Least form: false.
  vantor::Hook<"ActionCalls.IsPuzzleSolved", bool (*)(HOMItem* item)> IsPuzzleSolved;
  // The record of the item's current state, or none when the item has no state object.
  // Least form: none (items carry no state objects yet).
  vantor::Hook<"ActionCalls.GetStateInfo", const ItemStateInfo* (*)(HOMItem* item)> GetStateInfo;
  // HOMTutorialPointer::PointAtItem / PointAtWidget of the running tutorial. Least form:
  // nothing (there is no tutorial).
  vantor::Hook<"ActionCalls.PointAtItem", void (*)(HOMItem* item)> PointAtItem;
  vantor::Hook<"ActionCalls.PointAtWidget", void (*)(ui::UIWidget* widget)> PointAtWidget;
  // RewardPopup::Add (item name, second text, count, room). Least form: nothing.
  vantor::Hook<"ActionCalls.AddReward", void (*)(const std::string& itemName, const std::string& text, int32_t count, HOMRoom* room)> AddReward;
  // The COMPLEX_LIGHT creator. Least form: a HOMComplexLight.
  vantor::Hook<"ActionCalls.CreateComplexLight", HOMAction* (*)(HOMItem* item, ActionInfo* record, HOMRoom* room)> CreateComplexLight;
  // The application's achievement manager, or none.
  vantor::Hook<"ActionCalls.GetAchievements", Achievements* (*)()> GetAchievements;
  // The audio manager's calls TRIGGER_SOUND makes.
  vantor::Hook<"ActionCalls.PlaySound", void (*)(const std::string& name)> PlaySound;
  vantor::Hook<"ActionCalls.StartLoop", void (*)(const std::string& name)> StartLoop;
  vantor::Hook<"ActionCalls.PlayMusic", void (*)(const std::string& name)> PlayMusic;
  vantor::Hook<"ActionCalls.SetMusicTrack", void (*)(const std::string& name, bool start)> SetMusicTrack;
};

// The table with every empty entry filled by its least form.
ActionCalls DefaultActionCalls();
// Entries left empty take their least form. Returns the table in place before.
ActionCalls SetActionCalls(const ActionCalls& calls);
const ActionCalls& GetActionCalls();

}  // namespace hom
