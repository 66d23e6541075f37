/*
 * Keeps the set of items a minigame has in play, changed by its item callbacks, and marks it dirty
 * on each real change. Once the minigame is idle, Evaluate matches the set against the recipe
 * group named by the parameter, runs result actions for newly matched recipes and undo actions for
 * applied ones that no longer match. applied remembers which results are in effect between
 * evaluations.
 */
#include "hom/minigame/hom_item_anim_recipe.h"

#include <algorithm>

#include "core/string_util.h"
#include "hom/data/hom_data_recipes.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

std::vector<const SoundItemView*> RecipeItemViews(const std::vector<HOMItem*>& items) {
  // Each item pointer converts to the view type the recipe matcher takes.
  return std::vector<const SoundItemView*>(items.begin(), items.end());
}

}  // namespace

void HOMItemAnimRecipe::Start() {
  HOMRoom* room = minigame ? minigame->room : nullptr;
  if (!room || param.empty()) {
    finished = true;
    return;
  }
  const RecipeGroup* group = RecipeData::Instance().Find(param);
  // An unknown group name leaves the animation running with nothing reset.
  if (!group) return;
  // Result targets start from their initial state.
  for (const auto& entry : group->Entries) {
    if (entry->ResultTarget.empty()) continue;
    if (HOMItem* target = room->FindItem(entry->ResultTarget)) target->Reset();
  }
}

void HOMItemAnimRecipe::Stop() {
  items.clear();
}

void HOMItemAnimRecipe::Add(HOMItem* item) {
  // Null items and duplicates are ignored, so dirty is set only on a real change.
  if (!item || std::find(items.begin(), items.end(), item) != items.end()) return;
  items.push_back(item);
  dirty = true;
}

void HOMItemAnimRecipe::Remove(HOMItem* item) {
  auto it = std::find(items.begin(), items.end(), item);
  if (!item || it == items.end()) return;
  items.erase(it);
  dirty = true;
}

bool HOMItemAnimRecipe::ShowItem(HOMItem* item, int32_t value, int32_t) {
  if (value) {
    Add(item);
  } else {
    Remove(item);
  }
  return true;
}

bool HOMItemAnimRecipe::TakeItem(HOMItem* item, int32_t) {
  Remove(item);
  return false;
}

bool HOMItemAnimRecipe::OnItemWrong(HOMItem* item, int32_t) {
  Remove(item);
  return false;
}

bool HOMItemAnimRecipe::OnItemCorrect(HOMItem* item, int32_t) {
  Add(item);
  return false;
}

bool HOMItemAnimRecipe::SwapItems(HOMItem* itemA, HOMItem* itemB, bool flagA, bool flagB,
                                  const Vec2*, const Vec2*, int32_t, int32_t) {
  if (flagA) {
    Add(itemA);
  } else {
    Remove(itemA);
  }
  // A null or repeated second item is skipped, so itemA's flag decides.
  if (itemB && itemB != itemA) {
    if (flagB) {
      Add(itemB);
    } else {
      Remove(itemB);
    }
  }
  return false;
}

void HOMItemAnimRecipe::ReleaseItem(HOMItem* item, int32_t) {
  Remove(item);
}

void HOMItemAnimRecipe::Update(float) {
  // Changes wait while the minigame is busy; dirty stays set, so several changes are judged
  // together later.
  if (!dirty || (minigame && minigame->IsBusy())) return;
  dirty = false;
  Evaluate();
}

void HOMItemAnimRecipe::RunOnTargets(const std::string& actions, const std::string& targets) {
  HOMRoom* room = minigame ? minigame->room : nullptr;
  if (actions.empty() || !room) return;
  // Splits on ':', ',' and '|', so "a:b,c" names three items; unknown names are skipped below.
  const std::vector<std::string> names = util::Tokenize(targets, ":,|");
  if (names.empty()) {
    room->RunActions(actions, false, std::string());
    return;
  }
  for (const std::string& name : names) {
    HOMItem* target = room->FindItem(name);
    if (!target) continue;
    // Each target's running actions are finished before the new ones start.
    target->FinishActions();
    target->RunActions(actions);
  }
}

void HOMItemAnimRecipe::Evaluate() {
  // The matching uses a copy of the set taken before any actions run.
  const std::vector<HOMItem*> inPlay = items;
  const std::vector<const SoundItemView*> views = RecipeItemViews(inPlay);
  std::vector<RecipeInfo*> satisfied;
  RecipeKeyList& keys = RecipeKeyList::Instance();
  keys.MatchItems(param, views, satisfied);
  for (const RecipeInfo* recipe : satisfied) {
    if (std::find(applied.begin(), applied.end(), recipe) != applied.end()) continue;
    applied.push_back(recipe);
    RunOnTargets(recipe->ResultAction, recipe->ResultTarget);
  }
  // Every satisfied recipe is now in applied, so equal sizes mean nothing broke; with applied {R1,
  // R2} and only R1 satisfied, the loop finds R2 broken and undoes it.
  if (applied.size() <= satisfied.size()) return;
  for (size_t i = applied.size(); i-- > 0;) {
    const RecipeInfo* recipe = applied[i];
    if (keys.MatchEntry(recipe, views, false)) continue;
    applied.erase(applied.begin() + static_cast<std::ptrdiff_t>(i));
    RunOnTargets(recipe->UndoAction,
                 recipe->UndoTarget.empty() ? recipe->ResultTarget : recipe->UndoTarget);
  }
}

HOMMinigameItemAnim* CreateRecipeAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimRecipe(minigame);
}

}  // namespace hom
