// Switch locks: the player clicks trigger items, and each click on a trigger moves every dial
// of the trigger's groups by a fixed amount. Dials show their variation by image, by angle
// (turning smoothly) or by standing on a waypoint of the layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hom/puzzles/hom_minigame_combi.h"

namespace hom {

struct CombiTriggerEffect {
  std::string group;
  int32_t amount = 1;
};

struct CombiTrigger : CombiPart {
  int32_t pendingClicks = 0;  // effects not yet applied to the dials
  std::vector<CombiTriggerEffect> effects;
};

class HOMMinigameCombiSwitch : public HOMMinigameCombi {
 public:
  explicit HOMMinigameCombiSwitch(HOMRoom* room);
  ~HOMMinigameCombiSwitch() override;

  void LoadParams() override;
  void Update(float dt) override;
  void AutoSolve() override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t OnSecondaryClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t mode) override;
  int32_t ClickPart(const HOMMinigameClick& click, bool alternate) override;
  void CollectPartEntries(std::vector<const ItemListEntry*>& out) override;
  void ScrambleParts() override;
  bool UsesSpriteImages() override { return false; }

  virtual void ScrambleTriggers();
  virtual void ApplyTriggerStep(const std::string& group, int32_t amount);

  CombiTrigger* FindTrigger(const HOMItem* item) const;
  int32_t TriggerIndex(const CombiTrigger* trigger) const;
  // One click's change of the trigger itself; its effects wait in pendingClicks.
  void StepTrigger(CombiTrigger* trigger, bool oddPosition, bool alternate);
  bool AllDialsCorrect();
  void DeleteTriggers();

  std::vector<CombiTrigger*> triggers;  // owned
  bool rotateTriggers = false;
  bool staticTriggers = false;
  bool triggerSkip = false;
  float autoClickInterval = -1.0f;
};

class HOMMinigameCombiSwitchRot : public HOMMinigameCombiSwitch {
 public:
  explicit HOMMinigameCombiSwitchRot(HOMRoom* room);
  ~HOMMinigameCombiSwitchRot() override;

  void LoadData(const MinigameInfo* record) override;
  void End() override;
  void Update(float dt) override;
  bool IsWon() override;
  int32_t OnSecondaryClick(const HOMMinigameClick& click) override;
  int32_t ClickPart(const HOMMinigameClick& click, bool alternate) override;
  void ShowVariation(HOMItem* item, const std::string& baseName, int32_t variation) override;
  void ApplyTriggerStep(const std::string& group, int32_t amount) override;

  CombiRotation* FindRotation(const CombiPart* part) const;
  void DeleteRotations();

  std::vector<CombiRotation*> rotations;  // owned
  float rotateSpeed = HOMMinigameCombiRot::kDefaultSpeed;
};

class HOMMinigameCombiSwitchMove : public HOMMinigameCombiSwitch {
 public:
  explicit HOMMinigameCombiSwitchMove(HOMRoom* room);
  ~HOMMinigameCombiSwitchMove() override;

  void LoadData(const MinigameInfo* record) override;
  void SetupParts() override;
  void ShowVariation(HOMItem* item, const std::string& baseName, int32_t variation) override;
  int32_t Hint(int32_t mode) override;

  // Per dial in part order: the waypoint number of each variation.
  std::vector<std::vector<int32_t>> waypointLists;
};

}  // namespace hom
