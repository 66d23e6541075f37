// "recipe": watches which items a minigame has in play and runs a recipe's result actions
// when they complete one of the recipes of the group named by the parameter, and its undo
// actions when the combination breaks again.
#pragma once

#include <vector>

#include "hom/minigame/hom_item_anim.h"

namespace hom {

struct RecipeInfo;

class HOMItemAnimRecipe : public HOMMinigameItemAnim {
 public:
  using HOMMinigameItemAnim::HOMMinigameItemAnim;

  // Resets the result targets of the group; without a room or a group name it ends itself.
  void Start() override;
  void Stop() override;
  bool IsBusy() override { return false; }
  // value true puts the item in play, false takes it out.
  bool ShowItem(HOMItem* item, int32_t value, int32_t extra) override;
  bool TakeItem(HOMItem* item, int32_t extra) override;
  bool OnItemWrong(HOMItem* item, int32_t extra) override;
  bool OnItemCorrect(HOMItem* item, int32_t extra) override;
  // Each flag puts its item in play or takes it out; nothing moves.
  bool SwapItems(HOMItem* itemA, HOMItem* itemB, bool flagA, bool flagB, const Vec2* posA,
                 const Vec2* posB, int32_t a7, int32_t a8) override;
  // Evaluates the changes once the minigame is not busy.
  void Update(float seconds) override;
  // Forgets the item (the minigame may delete it).
  void ReleaseItem(HOMItem* item, int32_t extra) override;

  // Runs the results of newly completed recipes and the undos of broken ones.
  void Evaluate();

  std::vector<HOMItem*> items;          // not owned; no item twice
  std::vector<const RecipeInfo*> applied;  // the data's
  bool dirty = false;

 private:
  void Add(HOMItem* item);
  void Remove(HOMItem* item);
  // Runs the actions on each item named in targets, or in the room without names.
  void RunOnTargets(const std::string& actions, const std::string& targets);
};

HOMMinigameItemAnim* CreateRecipeAnim(HOMMinigameBase* minigame);

}  // namespace hom
