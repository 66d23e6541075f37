// The slider minigames: pieces are room items dragged with the mouse that slide on a grid
// derived from their layout positions, collide or push each other and snap to cells. The
// picture slide is the sliding-tile puzzle with one hole; in the vertical match slide whole
// rows slide sideways and a column whose pieces all come from one home column disappears.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math_vector.h"
#include "hom/minigame/hom_minigame.h"
#include "ui/input_latch.h"

namespace hom {

class HOMItem;

struct SliderPiece {
  HOMItem* item = nullptr;  // cleared when the piece is taken out of play
  int32_t index = 0;        // the entry's index in the item list
  int32_t column = 0;
  int32_t row = 0;
  bool correct = false;
};

class HOMMinigameSliderBase : public HOMMinigameBase {
 public:
  // The left button as the board reads it once a frame: a tap reads as held for a frame.
  input::ButtonPoll primaryButton{0};

  explicit HOMMinigameSliderBase(HOMRoom* room);
  ~HOMMinigameSliderBase() override;

  void LoadData(const MinigameInfo* record) override;
  void Begin() override;
  void End() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override;
  void OnClickRefused() override;
  void RequestClose() override;

  virtual void CreatePieces() = 0;
  virtual void NewGame() = 0;
  virtual bool IsSolved() = 0;
  virtual bool IsPieceCorrect(SliderPiece* piece) = 0;
  virtual bool UsesCells() { return true; }
  virtual bool ClampsToGrid() { return UsesCells(); }
  virtual bool CanMoveHorizontally(SliderPiece*) { return true; }
  virtual bool CanMoveVertically(SliderPiece*) { return true; }
  // True: a drag of the piece pushes others instead of colliding, and snapping it snaps
  // the others too.
  virtual bool SnapsOthers(SliderPiece*) { return false; }
  // True: a drag chooses no axis lock.
  virtual bool IsDragBlocked() { return false; }
  virtual void SetUpGrid();
  virtual SliderPiece* AddPiece(HOMItem* item, int32_t index);
  virtual void SnapPiece(SliderPiece* piece, bool alsoOthers);
  virtual void MovePiece(SliderPiece* piece, Vec2 delta, bool snapping, bool pushed);
  // What a released drag does to its piece: the snap when the kind clamps to the grid.
  virtual void SnapReleased(SliderPiece* piece);

  // Whether the rectangles of a and b intersect; vector (may be null) gets the move that
  // takes a out of b, components under half a pixel dropped.
  bool PiecesOverlap(SliderPiece* a, SliderPiece* b, Vec2* vector);
  // A position's cell: rounded to the nearest, or by half a pixel (the cell the corner is in).
  void CellOf(const Vec2& position, bool rounding, int32_t& column, int32_t& row) const;
  Vec2 CellPosition(int32_t column, int32_t row) const;
  // The rounded cell of the item's home position.
  void HomeCell(const SliderPiece* piece, int32_t& column, int32_t& row) const;
  void StopGlows();

  std::vector<std::unique_ptr<SliderPiece>> pieces;
  Vec2 dragStart{0.0f, 0.0f};
  Vec2 lastMouse{0.0f, 0.0f};
  SliderPiece* dragged = nullptr;
  SliderPiece* hovered = nullptr;
  bool moved = false;
  bool lockHorizontal = false;
  bool lockVertical = false;
  bool lockCorrect = false;
  int32_t columns = 0;
  int32_t rows = 0;
  Vec2 origin{0.0f, 0.0f};
  Vec2 cellSize{0.0f, 0.0f};

 protected:
  // One AddPiece per item-list entry whose item the room holds, in list order.
  void AddListedPieces();
};

class HOMMinigamePictureSlide : public HOMMinigameSliderBase {
 public:
  explicit HOMMinigamePictureSlide(HOMRoom* room) : HOMMinigameSliderBase(room) {}

  void LoadData(const MinigameInfo* record) override;
  void AutoSolve() override;
  int32_t Hint(int32_t value) override;
  void CreatePieces() override;
  void NewGame() override;
  bool IsSolved() override;
  bool IsPieceCorrect(SliderPiece* piece) override;

  // Whether the tiles can still be brought home by sliding.
  bool IsSolvable() const;
  void SwapPieces(SliderPiece* a, SliderPiece* b);

  bool randomHole = false;
  HOMItem* hiddenItem = nullptr;
  int32_t holeHomeRow = 0;
};

class HOMMinigameVertMatchSlide : public HOMMinigameSliderBase {
 public:
  struct Row {
    std::vector<SliderPiece*> pieces;  // in column order
    int32_t row = 0;
  };

  explicit HOMMinigameVertMatchSlide(HOMRoom* room) : HOMMinigameSliderBase(room) {}

  void Update(float dt) override;
  void CreatePieces() override;
  void NewGame() override;
  bool IsSolved() override;
  bool IsPieceCorrect(SliderPiece*) override { return false; }
  bool ClampsToGrid() override { return false; }
  bool CanMoveVertically(SliderPiece*) override { return false; }
  void SnapPiece(SliderPiece* piece, bool alsoOthers) override;
  void MovePiece(SliderPiece* piece, Vec2 delta, bool snapping, bool pushed) override;
  void SnapReleased(SliderPiece* piece) override;

  // Sets the pending column when the piece's column matches across every row; without a
  // piece, tests the first row's pieces in turn.
  bool MatchTest(SliderPiece* piece);
  void RemoveColumn(int32_t column);
  int32_t HomeColumn(const SliderPiece* piece) const;
  Row* RowOf(const SliderPiece* piece);

  std::vector<Row> rowList;
  int32_t pendingColumn = -1;  // a matched column may lie left of the grid
  bool columnPending = false;
  bool settingUp = false;
};

}  // namespace hom
