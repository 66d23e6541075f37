// The common base of the swap minigames: room items ("pieces") stand in a fixed set of places
// ("slots"); the game scrambles them and the player puts them back by exchanging two at a
// time (click one then the other, or drag one onto the other), and may turn single pieces in
// fixed steps. The kinds differ only through the family operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "hom/minigame/hom_minigame.h"
#include "ui/input_latch.h"

namespace hom {

class HOMItem;
class HOMItemManipulator;
class ItemListEntry;
struct HOMWaypoint;

// The swap family's random source: seeded from the time on its first draw unless seeded
// before (a scenario seeds it with a fixed number so that it scrambles the same way).
void SeedSwapRandom(uint32_t seed);
uint32_t SwapRandomState();
bool SwapRandomSeeded();
void ForgetSwapRandomSeed();

struct SwapPiece {
  HOMItem* Item = nullptr;                // not owned; none when the item was not found
  const ItemListEntry* SlotTag = nullptr;  // belongs to the slot
  HOMWaypoint* Waypoint = nullptr;         // stays with the piece
  float SlotAngle = 0.0f;                  // belongs to the slot
  int32_t Step = 0;                        // rotation step; stays with the piece
  int32_t Slot = 0;                        // the slot the piece occupies now
  bool PendingCorrect = false;
  virtual ~SwapPiece() = default;
};

class HOMMinigameSwapBase : public HOMMinigameBase {
 public:
  // The left button as the board reads it once a frame: a tap reads as held for a frame.
  input::ButtonPoll primaryButton{0};

  // The manipulator's item name.
  static constexpr const char* kRotatorName = "__MINIGAME_ROTATOR_ITEM_";

  explicit HOMMinigameSwapBase(HOMRoom* room);
  ~HOMMinigameSwapBase() override;

  bool AcceptsClicks() override { return !Solving; }
  void LoadData(const MinigameInfo* record) override;
  void Begin() override;
  void End() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override;
  void StartWinSequence(bool onlyWhenNamed) override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t mode) override;
  void OnClickRefused() override;
  void RequestClose() override;
  int32_t OnSecondaryClick(const HOMMinigameClick& click) override;
  void OnItemCorrect(HOMItem* item, bool playSound) override;
  bool IsBusy() override;

  // Family operations.
  virtual void SolveStep();
  virtual void BuildPieces() = 0;
  virtual bool CanSwap(SwapPiece* a, SwapPiece* b) = 0;
  virtual bool MovesItems() { return true; }
  virtual bool CanPick(SwapPiece* piece);
  virtual void AddPiece(const std::string& name, const ItemListEntry* tag);
  virtual void UpdatePieceVisual(SwapPiece* piece);
  virtual void Shuffle();
  virtual void SwapPieces(SwapPiece* a, SwapPiece* b);
  virtual void RotatePiece(SwapPiece* piece);
  virtual bool IsPieceAt(SwapPiece* piece, int32_t slot, int32_t step);
  virtual bool IsPieceCorrect(SwapPiece* piece, int32_t slot);
  virtual void OnWinVisuals() {}
  virtual SwapPiece* CreatePiece() { return new SwapPiece(); }
  virtual void DropPiece(SwapPiece* piece);

  // The handle's callback: a click turns the held (or hovered) piece.
  static void OnHandleEvent(HOMItemManipulator* handle, int32_t event, uintptr_t user);

  // Helpers.
  int32_t IndexOf(const SwapPiece* piece) const;
  float PieceAngle(const SwapPiece* piece) const;
  SwapPiece* FindPiece(const HOMItem* item) const;
  // The custom data of the entry, empty without one.
  static const std::string& TagData(const ItemListEntry* tag);
  // The indexed names of an entry: the entry's name, or one per numbered variation.
  static std::vector<std::string> EntryNames(const ItemListEntry& entry);
  // A uniform 15-bit random value.
  static int32_t Random15();

  std::vector<SwapPiece*> Pieces;  // owned; index = home slot
  SwapPiece* Held = nullptr;
  SwapPiece* Hover = nullptr;
  int32_t Alignment = 0;
  bool Instant = false;
  int32_t EnableRotate = 0;
  bool DarkenIncorrect = false;
  bool LockCorrect = false;
  bool UseLayoutRotate = false;
  bool DisableToggle = false;
  bool EnableFX = false;
  bool SameGroupSwap = false;
  bool Solving = false;
  HOMItemManipulator* Manipulator = nullptr;  // owned by the room's item list
  bool DragItems = false;
  bool DragMoved = false;
  Vec2 DragStart{0.0f, 0.0f};
  Vec2 DragOffset{0.0f, 0.0f};
  Vec2 DragOrigin{0.0f, 0.0f};
  int32_t SavedDepth = 0;
  SwapPiece* LastReleased = nullptr;

 protected:
  // The cursor in room fractions and the primary button (seams for the tests).
  virtual Vec2 CursorPosition() const;
  virtual bool PrimaryDown() const;
  // Whether another click may act now: not solved, not invalid, cursor manager idle.
  bool ClicksBlocked() const;
  bool IsLocked(SwapPiece* piece);
  void GlowOff(SwapPiece* piece);
  void DeletePieces();
  // After an exchange made by the player or a hint: visuals, notices and effects.
  void FinishExchange(SwapPiece* a, SwapPiece* b);
  void UpdateHover();
  void UpdateDrag();
  void UpdateHandle();
  void NoticeCorrect();
  void DeselectHeld();
  // The end of every shuffle: instant placement off, random turns, visuals and the item
  // animation's state of each piece.
  void FinishShuffle();
};

}  // namespace hom
