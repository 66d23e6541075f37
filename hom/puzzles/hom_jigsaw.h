// The jigsaw minigame and the base of every jigsaw kind: room items thrown onto the layout's
// waypoints, dragged by the mouse, turned a step by a click without a drag, and fixed once
// dropped close enough to the place the layout gave them at rotation step 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "hom/minigame/hom_minigame.h"
#include "ui/input_latch.h"

namespace hom {

class HOMItem;
class ItemListEntry;

// One piece; kinds extend it through CreatePieceRecord.
struct JigsawItemRecord {
  virtual ~JigsawItemRecord() = default;

  HOMItem* item = nullptr;
  const ItemListEntry* entry = nullptr;
  std::string spriteSuffix;  // head of the entry's CustomData
  std::string tabName;       // the tabbed jigsaw's tab
  Vec2 home{0.0f, 0.0f};     // the layout position: the place to reach
  int32_t correctRotation = 0;
  int32_t rotation = 0;  // 0 .. RotateAngles - 1
  int32_t ownOrder = 0;  // the item's drawing order when the record was built
  bool placed = false;
  bool decoy = false;
  bool pendingCorrect = false;
  bool pendingWrong = false;
};

class HOMMinigameJigsaw : public HOMMinigameBase {
 public:
  // The left button's presses and releases, each taken in turn once a frame: clicks that
  // come faster than the frames (a busy machine) turn a piece as many times as they are.
  input::ButtonEvents primaryButton{0};

  explicit HOMMinigameJigsaw(HOMRoom* room);
  ~HOMMinigameJigsaw() override;

  bool CanSkip() override;
  void LoadData(const MinigameInfo* record) override;
  void LoadParams() override;
  void Begin() override;
  void End() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override;
  bool GetItemAnimFlag() override { return true; }
  int32_t Hint(int32_t value) override;
  void RequestClose() override;
  void OnTaskDone() override;
  void OnItemCorrect(HOMItem* item, bool playSound) override;

  // The family's hooks.
  virtual bool CanPickPiece(JigsawItemRecord* record);
  virtual bool CanDragPiece(JigsawItemRecord* record);
  virtual bool IsPieceCorrect(JigsawItemRecord* record);
  virtual void SendPieceHome(JigsawItemRecord* record);
  virtual void BuildPieces();
  virtual void ShufflePieces();
  virtual void RefreshPieces(bool announce);
  virtual JigsawItemRecord* CreatePieceRecord();
  virtual void ReadPieceData(JigsawItemRecord* record, const std::string& head,
                             const std::string& inner);
  virtual void ApplyPieceLook(JigsawItemRecord* record);
  virtual void DropPiece(JigsawItemRecord* record);
  // pivot may be null; a direction of 1 or more turns up, else down.
  virtual void RotatePiece(JigsawItemRecord* record, const Vec2* pivot, int32_t direction);
  virtual bool SkipListEntry(HOMItem* item, const ItemListEntry* entry);
  virtual bool CanFinish() { return true; }
  virtual bool AnimateAutoSolve() { return true; }

  bool RotationInUse() const { return rotateAngles >= 2; }
  float StepAngle(int32_t step) const;
  JigsawItemRecord* FindPiece(const HOMItem* item) const;
  // Snaps the item's angle to the nearest of n steps (half-way goes to the lower one) and
  // answers the step; below two steps the angle becomes 0 and the answer is 0.
  static int32_t SnapItemRotation(HOMItem* item, int32_t steps);
  // The snap test without any kind's extra conditions.
  bool IsPieceInPlace(const JigsawItemRecord* record) const;

  std::vector<std::unique_ptr<JigsawItemRecord>> pieces;
  JigsawItemRecord* held = nullptr;
  JigsawItemRecord* hovered = nullptr;
  JigsawItemRecord* hinted = nullptr;
  int32_t backOrder = 0;
  int32_t frontOrder = 0;
  Vec2 grabCursor{0.0f, 0.0f};
  Vec2 grabOffset{0.0f, 0.0f};
  Vec2 dragStart{0.0f, 0.0f};
  bool moved = false;
  int32_t rotateAngles = 0;
  bool darkenIncorrect = false;
  bool customCorrectSprite = false;
  bool alwaysReshuffle = false;
  bool sortOnTop = false;
  bool enableDragReturn = false;
  bool constrainDragReturn = false;
  bool enableFX = false;

 protected:
  void ClearPieces();
  void SetGlow(JigsawItemRecord* record, bool on);
  // One step of the pointer with the button as given: hover, pick up, carry, drop or turn.
  void TrackPointer(const Vec2& cursor, bool down);
};

// Values 0..32767 from the minigames' random source (the game's seedable one).
int32_t PuzzleRand();

// Tints the item through the options object: grey when dimmed, else white.
void TintPuzzleItem(HOMItem* item, bool dimmed);

}  // namespace hom
