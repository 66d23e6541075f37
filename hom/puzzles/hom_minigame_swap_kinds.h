// The registered swap minigames: picture and init swap, part and group swap, scale and
// scale-indicator swap, sprite swap and trigger swap. Each differs from the swap base only
// through its family operations.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "hom/puzzles/hom_minigame_swapbase.h"

namespace hom {

// Registers the eight framework type names (a present name keeps its creator).
void RegisterSwapMinigames();

// Labels compare without letter case.
bool SameLabel(const std::string& a, const std::string& b);

class HOMMinigamePictureSwap : public HOMMinigameSwapBase {
 public:
  explicit HOMMinigamePictureSwap(HOMRoom* room) : HOMMinigameSwapBase(room) {}
  void LoadData(const MinigameInfo* record) override;
  void BuildPieces() override;
  bool CanSwap(SwapPiece*, SwapPiece*) override { return true; }
  void UpdatePieceVisual(SwapPiece* piece) override;
  void OnWinVisuals() override;

  bool CustomCorrectSprite = false;
  bool CorrectAfterComplete = false;
};

// The pieces start where the room shows them; homes come from the items' layout positions.
class HOMMinigameInitSwap : public HOMMinigamePictureSwap {
 public:
  explicit HOMMinigameInitSwap(HOMRoom* room) : HOMMinigamePictureSwap(room) {}
  void BuildPieces() override;
  void AddPiece(const std::string& name, const ItemListEntry* tag) override;
  void Shuffle() override {}
};

// Pieces exchange only within their part (the label of the slots).
class HOMMinigamePartSwap : public HOMMinigameSwapBase {
 public:
  explicit HOMMinigamePartSwap(HOMRoom* room) : HOMMinigameSwapBase(room) {}
  void BuildPieces() override;
  bool CanSwap(SwapPiece* a, SwapPiece* b) override;

 protected:
  void AddLabelledPieces(const char* kind);
};

// A piece is correct anywhere among its group's slots; exchanges go across groups.
class HOMMinigameGroupSwap : public HOMMinigamePartSwap {
 public:
  struct Group {
    std::string name;
    std::vector<int32_t> slots;
  };
  explicit HOMMinigameGroupSwap(HOMRoom* room) : HOMMinigamePartSwap(room) {}
  void BuildPieces() override;
  bool CanSwap(SwapPiece* a, SwapPiece* b) override;
  // Every piece into a slot of another group (unless SameGroupSwap).
  void Shuffle() override;
  bool IsPieceCorrect(SwapPiece* piece, int32_t slot) override;
  bool IsPieceAt(SwapPiece* piece, int32_t slot, int32_t) override {
    return IsPieceCorrect(piece, slot);
  }
  const Group* FindGroup(const std::string& label) const;

  std::vector<Group> Groups;
};

// Weighted pieces on pans; won while every pan weighs the same.
class HOMMinigameScaleSwap : public HOMMinigameSwapBase {
 public:
  struct Pan {
    std::string name;
    std::vector<int32_t> slots;  // home slots of the pieces standing on it
    int32_t weight = 0;
  };
  explicit HOMMinigameScaleSwap(HOMRoom* room) : HOMMinigameSwapBase(room) {}
  void SolveStep() override;
  void BuildPieces() override;
  bool CanSwap(SwapPiece* a, SwapPiece* b) override;
  void Shuffle() override;
  void SwapPieces(SwapPiece* a, SwapPiece* b) override;
  bool IsPieceAt(SwapPiece* piece, int32_t slot, int32_t) override {
    return IsPieceCorrect(piece, slot);
  }
  bool IsPieceCorrect(SwapPiece* piece, int32_t slot) override;
  virtual void AddToPan(SwapPiece* piece);
  virtual void UpdatePanWeights();
  virtual void CheckBalance();
  // The pan holding the home slot, or none.
  Pan* PanOf(int32_t home);

  std::vector<Pan> Pans;
  std::vector<int32_t> Weights;
  bool Balanced = false;

 protected:
  // Entries without custom data name the needle: no warning for them.
  bool needleEntries_ = false;
};

// A scale swap with a needle that turns towards the heavier of two pans.
class HOMMinigameScaleIndicatorSwap : public HOMMinigameScaleSwap {
 public:
  explicit HOMMinigameScaleIndicatorSwap(HOMRoom* room) : HOMMinigameScaleSwap(room) {
    needleEntries_ = true;
  }
  void LoadParams() override;
  void Update(float dt) override;
  void BuildPieces() override;
  void UpdatePanWeights() override;

  HOMItem* Indicator = nullptr;
  math::AngleFollower Follower{45.0f, 0.0f};
  float TurnSpeed = 45.0f;
  float ScaleAngle = 90.0f;
  float AngleOffset = 0.0f;
};

struct SpriteSwapInfo {
  std::string fullName;
  std::string prefix;
  std::string category;
  std::string suffix;
};

// The items keep their places; what moves is the suffix of their image names.
class HOMMinigameSpriteSwap : public HOMMinigameSwapBase {
 public:
  explicit HOMMinigameSpriteSwap(HOMRoom* room) : HOMMinigameSwapBase(room) {}
  void BuildPieces() override;
  bool CanSwap(SwapPiece* a, SwapPiece* b) override;
  bool MovesItems() override { return false; }
  void UpdatePieceVisual(SwapPiece* piece) override;
  const SpriteSwapInfo* FindInfo(const std::string& fullName) const;
  // "category[suffix]" or a bare suffix.
  static void SplitCustomData(const std::string& text, std::string* category,
                              std::string* suffix);

  std::map<std::string, std::unique_ptr<SpriteSwapInfo>> SpriteInfos;  // case-folded keys
};

struct SwapTrigger {
  SwapPiece* piece = nullptr;
  int32_t slotA = -1;
  int32_t slotB = -1;
};

// Levers exchange the pieces standing in the two slots wired to them.
class HOMMinigameTriggerSwap : public HOMMinigameSwapBase {
 public:
  static constexpr int32_t kShufflePulls = 25;
  explicit HOMMinigameTriggerSwap(HOMRoom* room) : HOMMinigameSwapBase(room) {}
  void LoadData(const MinigameInfo* record) override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t) override { return kHintNone; }
  void BuildPieces() override;
  bool CanSwap(SwapPiece*, SwapPiece*) override { return true; }
  bool CanPick(SwapPiece* piece) override;
  void Shuffle() override;
  SwapPiece* PieceInSlot(int32_t slot) const;
  int32_t FindLabel(const std::string& label) const;
  // Exchanges what stands in the trigger's two slots; false when nothing moved.
  bool Pull(const SwapTrigger& trigger);

  std::vector<SwapTrigger> Triggers;
};

}  // namespace hom
