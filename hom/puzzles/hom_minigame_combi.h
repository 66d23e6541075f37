// The combination locks: clickable parts that step through their variations (images, or
// angles in the rotating kinds) until every part shows its correct one; optionally each part
// is a safe dial whose secret sequence is dialled in alternating directions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "hom/minigame/hom_minigame.h"

namespace num {
class Combination;
class CombinationSet;
}  // namespace num

namespace hom {

class HOMItem;
class ItemListEntry;

struct CombiPart {
  virtual ~CombiPart() = default;
  HOMItem* item = nullptr;                 // not owned
  const ItemListEntry* entry = nullptr;    // the item list's
  std::string name;                        // base name of the variation images
  int32_t variationCount = 0;
  int32_t targetVariation = 0;
  int32_t currentVariation = 0;
  std::vector<std::string> spriteImages;   // one per variation when set
};

class HOMMinigameCombi : public HOMMinigameBase {
 public:
  explicit HOMMinigameCombi(HOMRoom* room);
  ~HOMMinigameCombi() override;

  void LoadData(const MinigameInfo* record) override;
  void LoadParams() override;
  void Begin() override;
  void End() override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t OnSecondaryClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t mode) override;
  void RunTriggerFailed(HOMItem* item) override;
  void OnClickRefused() override;
  void RequestClose() override;
  // Over the base's: with combinations and the room's debug flag, each dial's state.
  void DrawTop(const Vec2& offset, float scale) override;

  virtual int32_t ClickPart(const HOMMinigameClick& click, bool alternate);
  virtual void SetupParts();
  virtual void LoadCombinationLock();
  virtual void CollectPartEntries(std::vector<const ItemListEntry*>& out);
  virtual void ScrambleParts();
  virtual bool AreAllPartsCorrect();
  virtual void StepPart(CombiPart* part, bool oddPosition, bool alternate);
  virtual bool IsPartCorrect(CombiPart* part);
  virtual void ShowVariation(HOMItem* item, const std::string& baseName, int32_t variation);
  virtual bool UsesSpriteImages() { return true; }

  // Helpers shared by the kinds.
  CombiPart* FindPart(const HOMItem* item) const;
  int32_t IndexOf(const CombiPart* part) const;
  num::Combination* CombinationOf(const CombiPart* part) const;
  // +1 or -1: the direction a primary click turns the part at that list position.
  int32_t Direction(bool oddPosition) const;
  // Clicks in direction d that bring the part from its current variation to its target.
  static int32_t ClicksToTarget(const CombiPart* part, int32_t d);
  // The start rule: the common option, the entry's own, else random but never 0 (0-based).
  int32_t StartVariation(const ItemListEntry* entry, int32_t count) const;
  // Moves the part's combination by a step from the previous variation.
  void SyncCombination(CombiPart* part, int32_t step, int32_t previous);
  // The image of variation v: sprite list entry or the numbered name.
  std::string VariationImage(const std::string& baseName, const CombiPart* part,
                             int32_t variation) const;
  // The item animation's image swap, else the item's own image.
  void SetPartImage(HOMItem* item, const std::string& image);
  void DeleteParts();
  bool ClicksBlocked() const;

  std::vector<CombiPart*> parts;  // owned
  int32_t initialVariation = -1;
  bool reverseDirection = false;
  bool alternateDirection = false;
  bool lockCorrect = false;
  bool altClick = false;
  bool usesSpriteImages = false;
  bool initialising = false;
  num::CombinationSet* combinations = nullptr;  // owned
  bool isCombinationLock = false;
};

// A part in a turn: its queued target angles, oldest first.
struct CombiRotation {
  CombiRotation(CombiPart* p, float speed, float angle) : part(p), follower(speed, angle) {}
  CombiPart* part;
  math::AngleFollower follower;
  std::vector<float> targets;
};

class HOMMinigameCombiRot : public HOMMinigameCombi {
 public:
  static constexpr float kDefaultSpeed = 180.0f;
  static constexpr float kMinSpeed = 15.0f;

  explicit HOMMinigameCombiRot(HOMRoom* room);
  ~HOMMinigameCombiRot() override;

  void LoadParams() override;
  void End() override;
  void Update(float dt) override;
  bool IsBusy() override;
  void AutoSolve() override;
  int32_t OnSecondaryClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t mode) override;
  int32_t ClickPart(const HOMMinigameClick& click, bool alternate) override;
  void ShowVariation(HOMItem* item, const std::string& baseName, int32_t variation) override;
  bool UsesSpriteImages() override { return false; }

  virtual void ApplyPartAngle(CombiPart* part);

  CombiRotation* FindRotation(const CombiPart* part) const;
  void DeleteRotations();
  // Reads RotateSpeed: its absolute value, below the minimum the default.
  static float ReadSpeed(float value);

  std::vector<CombiRotation*> rotations;  // owned
  float rotateSpeed = kDefaultSpeed;
  bool inClick = false;
  bool darkenIncorrect = false;
};

class HOMMinigameCombiDragRot : public HOMMinigameCombiRot {
 public:
  explicit HOMMinigameCombiDragRot(HOMRoom* room);
  ~HOMMinigameCombiDragRot() override;

  bool IsBusy() override;
  void AutoSolve() override;
  int32_t Hint(int32_t mode) override;
  void OnSolved() override;
  int32_t ClickPart(const HOMMinigameClick& click, bool alternate) override;

  void OnDragStart(HOMItem* item);
  void OnDragEnd(HOMItem* item);

  bool dragging = false;
};

// "combi", "combi_rot", "combi_dragrot", "combi_switch", "combi_switchrot", "combi_switchmove".
void RegisterCombiMinigames();

}  // namespace hom
