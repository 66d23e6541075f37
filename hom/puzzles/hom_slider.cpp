/*
 * Runs sliding-piece minigames on a grid taken from the items' start rectangles. The base turns
 * mouse drags into moves locked to one axis. MovePiece clamps those moves and blocks or pushes
 * pieces, and released pieces snap to cells. Each piece keeps a column, row and correct flag,
 * which IsWon and the item list read. HOMMinigamePictureSlide is a slide puzzle with one empty
 * cell. HOMMinigameVertMatchSlide moves whole rows; a column whose pieces share a home column in
 * every row is removed, and the game is solved when a row empties.
 */
#include "hom/puzzles/hom_slider.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_item_anim_apply.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/puzzles/hom_jigsaw.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// Half a pixel in game-area fractions, used as the float tolerance for overlaps, snapping and cell
// lookup.
float SliderHalfPixelX() {
  return 0.5f * ScreenMetrics.invWidth;
}

float SliderHalfPixelY() {
  return 0.5f * ScreenMetrics.invHeight;
}

void SliderGlow(SliderPiece* piece, bool on) {
  if (piece && piece->item) piece->item->SetGlow(on, false, false, std::string());
}

// Cell counts from an extent; a hair of float error must not add a column.
int32_t SliderCellCount(float extent, float cell) {
  // For example, extent 0.6 over cells of 0.2 gives about 3.0000002; subtracting 1e-4 and taking
  // the ceiling gives 3 rather than 4, while 0.61 gives 3.05 and so 4.
  return static_cast<int32_t>(std::ceil(extent / cell - 1e-4f));
}

}  // namespace

HOMMinigameSliderBase::HOMMinigameSliderBase(HOMRoom* minigameRoom)
    : HOMMinigameBase(minigameRoom) {
  familyCode = kFamilySlider;
}

HOMMinigameSliderBase::~HOMMinigameSliderBase() {
  dragged = nullptr;
  hovered = nullptr;
  pieces.clear();
}

void HOMMinigameSliderBase::LoadData(const MinigameInfo* record) {
  HOMMinigameBase::LoadData(record);
  if (!data) return;
  FindItemList(data);
  lockCorrect = GetParam("LockCorrect", -1.0f) > 0.0f;
  if (!data->ItemAnim.empty()) SetItemAnim(data->ItemAnim);
  // A restored save skips piece creation and grid set-up, and clears freshStart so Begin does not
  // call NewGame.
  if (RestoreSave(data)) {
    freshStart = false;
    return;
  }
  StartEndDelay(false);
  CreatePieces();
  if (UsesCells()) SetUpGrid();
}

void HOMMinigameSliderBase::AddListedPieces() {
  if (!itemList || !room) return;
  // The index counts every entry, including null ones and those whose item is missing, so a
  // piece's index is its place in the list.
  int32_t index = 0;
  for (const auto& entry : itemList->Entries) {
    if (entry) {
      if (HOMItem* item = room->FindItem(entry->Item)) AddPiece(item, index);
    }
    ++index;
  }
}

// pieces owns the new piece. The returned pointer stays valid across vector growth, until the
// piece is erased or the vector is cleared.
SliderPiece* HOMMinigameSliderBase::AddPiece(HOMItem* item, int32_t index) {
  auto piece = std::make_unique<SliderPiece>();
  piece->item = item;
  piece->index = index;
  pieces.push_back(std::move(piece));
  return pieces.back().get();
}

void HOMMinigameSliderBase::SetUpGrid() {
  // The corners start at opposite ends of the 0..1 area so the first item sets them. The cell size
  // is the largest item size on each axis.
  Vec2 minCorner(1.0f, 1.0f);
  Vec2 maxCorner(0.0f, 0.0f);
  Vec2 maxSize(0.0f, 0.0f);
  for (const auto& p : pieces) {
    if (!p->item) continue;
    const Vec2 pos = p->item->GetStartPosition();
    const Vec2 size = p->item->GetSize();
    minCorner.x = std::min(minCorner.x, pos.x);
    minCorner.y = std::min(minCorner.y, pos.y);
    maxCorner.x = std::max(maxCorner.x, pos.x + size.x);
    maxCorner.y = std::max(maxCorner.y, pos.y + size.y);
    maxSize.x = std::max(maxSize.x, size.x);
    maxSize.y = std::max(maxSize.y, size.y);
  }
  const std::string name = data ? data->Name : std::string();
  const Vec2 extent = maxCorner - minCorner;
  // The grid fails when there are no usable items, when an item has zero size, or when one item
  // spans the whole extent on either axis; failure sets invalid.
  if (!(extent.x > 0.0f) || !(extent.y > 0.0f) || !(maxSize.x > 0.0f) || !(maxSize.y > 0.0f)) {
    VLOG(MSG_ERROR, "Error setting up grid for minigame " << name << " !!!");
    invalid = true;
    return;
  }
  if (maxSize.x >= extent.x || maxSize.y >= extent.y) {
    VLOG(MSG_ERROR, "Error, some items are larger than the grid for minigame " << name << " !!!");
    invalid = true;
    return;
  }
  // For example, three items 0.1 wide starting at x 0.2, 0.3 and 0.4 give origin 0.2, extent 0.3
  // and 3 columns.
  origin = minCorner;
  cellSize = maxSize;
  columns = SliderCellCount(extent.x, cellSize.x);
  rows = SliderCellCount(extent.y, cellSize.y);
}

void HOMMinigameSliderBase::CellOf(const Vec2& position, bool rounding, int32_t& column,
                                   int32_t& row) const {
  // A grid without positive cell sizes maps every position to cell 0,0.
  if (!(cellSize.x > 0.0f) || !(cellSize.y > 0.0f)) {
    column = 0;
    row = 0;
    return;
  }
  // With rounding the nearest cell is chosen. Otherwise the cell containing the position is
  // chosen, nudged by half a pixel so a position a hair short of a boundary counts as the next
  // cell. With origin 0 and cells of 0.1, x 0.26 gives column 3 with rounding and column 2
  // without.
  const float addX = rounding ? 0.5f : SliderHalfPixelX();
  const float addY = rounding ? 0.5f : SliderHalfPixelY();
  column = static_cast<int32_t>(std::floor((position.x - origin.x) / cellSize.x + addX));
  row = static_cast<int32_t>(std::floor((position.y - origin.y) / cellSize.y + addY));
}

// This is the cell's top-left corner, the position SnapPiece moves a piece to.
Vec2 HOMMinigameSliderBase::CellPosition(int32_t column, int32_t row) const {
  return origin + Vec2(static_cast<float>(column) * cellSize.x, static_cast<float>(row) * cellSize.y);
}

void HOMMinigameSliderBase::HomeCell(const SliderPiece* piece, int32_t& column,
                                     int32_t& row) const {
  column = 0;
  row = 0;
  // A piece's home is the cell nearest to its item's start position.
  if (piece && piece->item) CellOf(piece->item->GetStartPosition(), true, column, row);
}

void HOMMinigameSliderBase::StopGlows() {
  SliderGlow(hovered, false);
  SliderGlow(dragged, false);
  hovered = nullptr;
  dragged = nullptr;
}

// NewGame runs only on a fresh start, so a restored save keeps its layout; the item animation is
// applied after the pieces are placed.
void HOMMinigameSliderBase::Begin() {
  if (freshStart) {
    NewGame();
    if (itemAnim) ApplyItemAnimToItems(pieces, itemAnim, true);
  }
  HOMMinigameBase::Begin();
}

void HOMMinigameSliderBase::End() {
  StopGlows();
  // Glows stop before the pieces are freed, because hovered and dragged point into them.
  pieces.clear();
  HOMMinigameBase::End();
}

// ---- drag ---------------------------------------------------------------------------------

void HOMMinigameSliderBase::Update(float dt) {
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  const bool down = primaryButton.Held();
  const Vec2 cursor = mouse.position;
  if (!IsEndDelayRunning()) {
    if (!dragged) {
      SliderPiece* under = nullptr;
      // The first piece under the cursor is taken; correct pieces are skipped when lockCorrect is
      // set.
      for (const auto& p : pieces) {
        if (!p->item || (lockCorrect && p->correct)) continue;
        if (p->item->HitTest(cursor)) {
          under = p.get();
          break;
        }
      }
      // Leaving a piece without a press keeps it hovered (and glowing).
      if (under && under != hovered) {
        SliderGlow(hovered, false);
        hovered = under;
        SliderGlow(hovered, true);
      }
      // A press starts dragging the hovered piece, which may be one the cursor has already left.
      if (down && hovered) {
        dragged = hovered;
        hovered = nullptr;
        dragStart = cursor;
        lastMouse = cursor;
        moved = false;
        lockHorizontal = false;
        lockVertical = false;
        SetupItems();
      }
    } else if (!down) {
      // On release the piece snaps, its correct flag is recomputed from its new cell, and the axis
      // locks reset for the next drag.
      SliderPiece* piece = dragged;
      SnapReleased(piece);
      piece->correct = IsPieceCorrect(piece);
      SliderGlow(piece, false);
      dragged = nullptr;
      moved = false;
      lockHorizontal = false;
      lockVertical = false;
      SetupItems();
    } else {
      const float px = ScreenMetrics.invWidth;
      const Vec2 fromStart = cursor - dragStart;
      // Inside the 4-pixel dead zone lastMouse follows the cursor, so motion only counts from the
      // edge of the zone. Past it, steps under half a pixel are not applied and keep adding up
      // against lastMouse.
      if (fromStart.x * fromStart.x + fromStart.y * fromStart.y > 16.0f * px * px) {
        moved = true;
        const Vec2 step = cursor - lastMouse;
        if (step.x * step.x + step.y * step.y > 0.25f * px * px) {
          // The axis is chosen once per drag. It is horizontal when allowed and the step is mostly
          // sideways (weighted by widthOverHeight), otherwise vertical if allowed. A blocked drag
          // leaves both locks off, and MovePiece still drops any axis the piece cannot use.
          if (!IsDragBlocked() && !lockHorizontal && !lockVertical) {
            if (CanMoveHorizontally(dragged) &&
                std::fabs(step.x) > std::fabs(step.y) * ScreenMetrics.widthOverHeight) {
              lockHorizontal = true;
            } else if (CanMoveVertically(dragged)) {
              lockVertical = true;
            }
          }
          MovePiece(dragged, step, false, false);
          lastMouse = cursor;
        }
      } else {
        lastMouse = cursor;
      }
    }
  } else if (down && data && data->ClickContinue) {
    SkipEndDelay(false);
  }
  HOMMinigameBase::Update(dt);
}

void HOMMinigameSliderBase::SnapReleased(SliderPiece* piece) {
  if (ClampsToGrid()) SnapPiece(piece, true);
}

bool HOMMinigameSliderBase::PiecesOverlap(SliderPiece* a, SliderPiece* b, Vec2* vector) {
  if (vector) *vector = Vec2(0.0f, 0.0f);
  if (!a || !b || !a->item || !b->item) return false;
  const Vec2 aMin = a->item->GetPosition(true);
  const Vec2 bMin = b->item->GetPosition(true);
  // Cell games compare cell-sized rectangles rather than item sizes.
  const Vec2 aMax = aMin + (UsesCells() ? cellSize : a->item->GetSize());
  const Vec2 bMax = bMin + (UsesCells() ? cellSize : b->item->GetSize());
  // Rectangles that only touch (within half a pixel of float noise) do not intersect.
  const float hx = SliderHalfPixelX();
  const float hy = SliderHalfPixelY();
  if (!(aMin.x < bMax.x - hx && aMax.x > bMin.x + hx && aMin.y < bMax.y - hy &&
        aMax.y > bMin.y + hy)) {
    return false;
  }
  // The vector tells how far a must move to clear b on each axis where one of a's edges lies
  // strictly inside b. For example, a at x 0.3..0.5 against b at 0.2..0.4 gives v.x = 0.1, pushing
  // a right. An axis with neither edge inside gives 0, so pieces at exactly the same place return
  // false.
  Vec2 v(0.0f, 0.0f);
  if (bMin.x < aMin.x && aMin.x < bMax.x) {
    v.x = bMax.x - aMin.x;
  } else if (bMin.x < aMax.x && aMax.x < bMax.x) {
    v.x = bMin.x - aMax.x;
  }
  if (bMin.y < aMin.y && aMin.y < bMax.y) {
    v.y = bMax.y - aMin.y;
  } else if (bMin.y < aMax.y && aMax.y < bMax.y) {
    v.y = bMin.y - aMax.y;
  }
  if (std::fabs(v.x) < SliderHalfPixelX()) v.x = 0.0f;
  if (std::fabs(v.y) < SliderHalfPixelY()) v.y = 0.0f;
  if (vector) *vector = v;
  return v.x != 0.0f || v.y != 0.0f;
}

void HOMMinigameSliderBase::MovePiece(SliderPiece* piece, Vec2 delta, bool snapping,
                                      bool pushed) {
  if (!piece || !piece->item) return;
  HOMItem* item = piece->item;
  // Axes blocked by the drag lock or by the piece's movement rules are removed from delta first.
  const bool zeroX = lockVertical || !CanMoveHorizontally(piece);
  const bool zeroY = lockHorizontal || !CanMoveVertically(piece);
  if (zeroX) delta.x = 0.0f;
  if (zeroY) delta.y = 0.0f;

  const Vec2 size = UsesCells() ? cellSize : item->GetSize();
  Vec2 low;
  Vec2 high;
  if (ClampsToGrid()) {
    low = origin;
    high = origin + Vec2(static_cast<float>(columns) * cellSize.x,
                         static_cast<float>(rows) * cellSize.y);
  } else {
    GetPlayBounds(low, high);
  }
  const Vec2 before = item->GetPosition(true);
  Vec2 next = before + delta;
  // Clamping keeps the whole piece inside the bounds. With origin 0.2, 3 columns of 0.1 and a cell
  // of 0.1, x stays within 0.2..0.4.
  next.x = std::max(low.x, std::min(next.x, high.x - size.x));
  next.y = std::max(low.y, std::min(next.y, high.y - size.y));
  item->SetPosition(next, true);

  const bool cellMode = UsesCells() && ClampsToGrid();
  // A pushed move, or a plain drag of a piece that does not push others, is tested, and a hit
  // undoes the whole move. A snapping move, or a drag of a pushing piece, is not tested and pushes
  // what it overlaps instead.
  const bool tested = pushed || (!snapping && !SnapsOthers(piece));
  if (tested) {
    bool blocked = false;
    if (cellMode) {
      int32_t column = 0;
      int32_t row = 0;
      // In cell mode the cell at the leading edge is checked against the other pieces' recorded
      // cells. A piece in column 1 moved right by 0.02 checks column 2.
      CellOf(next, false, column, row);
      if (delta.x > 0.0f) ++column;
      if (delta.y > 0.0f) ++row;
      for (const auto& other : pieces) {
        if (other.get() == piece || !other->item) continue;
        if (other->column == column && other->row == row) {
          blocked = true;
          break;
        }
      }
    } else {
      for (const auto& other : pieces) {
        if (other.get() == piece || !other->item) continue;
        if (PiecesOverlap(piece, other.get(), nullptr)) {
          blocked = true;
          break;
        }
      }
    }
    if (blocked) item->SetPosition(before, true);
  }
  // The recorded cell follows the final position, rounded to the nearest cell, whether or not the
  // move was undone.
  CellOf(item->GetPosition(true), true, piece->column, piece->row);
  if (tested) return;

  // Each overlapped piece is moved by its own push vector, using this call's flags. A snap
  // therefore pushes onward in a chain, while a drag's push is tested unless the pushed piece also
  // pushes others. Pushes under half a pixel are dropped, which ends the recursion.
  for (const auto& other : pieces) {
    if (other.get() == piece || !other->item) continue;
    if (cellMode && (other->column != piece->column || other->row != piece->row)) continue;
    Vec2 v;
    if (!PiecesOverlap(other.get(), piece, &v)) continue;
    if (zeroX) v.x = 0.0f;
    if (zeroY) v.y = 0.0f;
    const float px = SliderHalfPixelX();
    if (v.x * v.x + v.y * v.y > px * px) MovePiece(other.get(), v, snapping, pushed);
  }
}

void HOMMinigameSliderBase::SnapPiece(SliderPiece* piece, bool alsoOthers) {
  // Without a grid nothing snaps. A piece already within half a pixel of its cell corner is left
  // alone, and in that case the other pieces are not snapped either.
  if (columns <= 0 || rows <= 0 || !piece || !piece->item) return;
  CellOf(piece->item->GetPosition(true), true, piece->column, piece->row);
  const Vec2 diff = CellPosition(piece->column, piece->row) - piece->item->GetPosition(true);
  if (std::fabs(diff.x) < SliderHalfPixelX() && std::fabs(diff.y) < SliderHalfPixelY()) return;
  // The snap is a snapping move, so it pushes overlapped pieces instead of being refused. Other
  // pieces are then snapped one level deep, and only for a piece that pushes others.
  MovePiece(piece, diff, true, false);
  if (!alsoOthers || !SnapsOthers(piece)) return;
  for (const auto& other : pieces) {
    if (other.get() != piece && other->item) SnapPiece(other.get(), false);
  }
}

// ---- win ----------------------------------------------------------------------------------

bool HOMMinigameSliderBase::IsWon() {
  // The only true result comes from the end-delay branch. Once solved, each call waits while
  // IsBusy holds; then the win sequence starts and false is still returned, so the win is reported
  // on a later call.
  if (dragged) return false;
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (!solved && IsSolved()) OnSolved();
  if (!solved) return false;
  if (!IsBusy()) {
    StopGlows();
    StartWinSequence(false);
    if (itemAnim) ApplyItemAnimToItems(pieces, itemAnim, false);
    if (data && data->ClickContinue && room) room->ShowTooltip(room->GetContinueText(), 4.0f, 0);
  }
  return false;
}

// Starts the win sequence without arranging the pieces, unless the end delay is already running.
void HOMMinigameSliderBase::AutoSolve() {
  if (IsEndDelayRunning()) return;
  StopGlows();
  StartWinSequence(false);
}

// Each piece becomes one item-list line, ticked when the piece is correct.
void HOMMinigameSliderBase::SetupItems() {
  if (!StartItemList()) return;
  for (const auto& p : pieces) {
    if (p->item) AddItemListLine(p->item).done = p->correct;
  }
  PublishItemList();
}

void HOMMinigameSliderBase::OnClickRefused() {
  if (IsEndDelayRunning()) SkipEndDelay(false);
}

// A close request is ignored during a drag; during the end delay it only skips the delay.
void HOMMinigameSliderBase::RequestClose() {
  if (dragged) return;
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  closeRequested = true;
}

// ---- picture slide ------------------------------------------------------------------------

void HOMMinigamePictureSlide::LoadData(const MinigameInfo* record) {
  HOMMinigameSliderBase::LoadData(record);
  // This is read after the base load but still before Begin calls NewGame, which uses it.
  randomHole = GetParam("RandomHole", -1.0f) > 0.0f;
}

void HOMMinigamePictureSlide::CreatePieces() {
  AddListedPieces();
}

// Correctness compares the recorded cell with the home cell, not the item's exact position.
bool HOMMinigamePictureSlide::IsPieceCorrect(SliderPiece* piece) {
  if (!piece || !piece->item) return false;
  int32_t column = 0;
  int32_t row = 0;
  HomeCell(piece, column, row);
  return column == piece->column && row == piece->row;
}

void HOMMinigamePictureSlide::NewGame() {
  // Every piece starts at home, correct and snapped, so shuffling begins from the solved layout.
  for (const auto& p : pieces) {
    if (!p->item) continue;
    p->correct = true;
    p->item->SetVisible(true);
    p->item->SetActive(true);
    p->item->SetPosition(p->item->GetStartPosition(), true);
    SnapPiece(p.get(), false);
    CellOf(p->item->GetPosition(true), true, p->column, p->row);
  }
  int32_t holeColumn = -1;
  int32_t holeRow = -1;
  // Without RandomHole the hole is the first free cell, scanning rows top to bottom and columns
  // left to right. With it, a random piece is hidden and dropped from pieces, and its cell becomes
  // the hole; IsSolved later shows that item again.
  if (!randomHole) {
    for (int32_t r = 0; r < rows && holeColumn < 0; ++r) {
      for (int32_t c = 0; c < columns; ++c) {
        bool taken = false;
        for (const auto& p : pieces) {
          if (p->item && p->column == c && p->row == r) {
            taken = true;
            break;
          }
        }
        if (!taken) {
          holeColumn = c;
          holeRow = r;
          break;
        }
      }
    }
  } else if (!pieces.empty()) {
    const size_t pick = static_cast<size_t>(PuzzleRand()) % pieces.size();
    SliderPiece* piece = pieces[pick].get();
    holeColumn = piece->column;
    holeRow = piece->row;
    hiddenItem = piece->item;
    if (hiddenItem) hiddenItem->SetVisible(false);
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  if (holeColumn < 0) {
    VLOG(MSG_BADDATA, "Warning! Could not get a proper hole slot for minigame "
                          << (data ? data->Name : std::string()) << " !!!");
    return;
  }
  holeHomeRow = holeRow;

  // Shuffling makes random legal moves, each sliding a neighbour of the hole into it, preferring
  // pieces that are still correct. After 25 moves, if at least a quarter of the pieces are still
  // correct, 5 more moves are granted, up to 10 times, for 75 moves at most. With 15 pieces, 4
  // correct pieces earn an extension.
  int32_t budget = 25;
  int32_t extensions = 10;
  while (budget > 0) {
    --budget;
    std::vector<SliderPiece*> neighbours;
    std::vector<SliderPiece*> correctOnes;
    for (const auto& p : pieces) {
      if (!p->item) continue;
      const int32_t dc = std::abs(p->column - holeColumn);
      const int32_t dr = std::abs(p->row - holeRow);
      if (dc + dr != 1) continue;
      neighbours.push_back(p.get());
      if (p->correct) correctOnes.push_back(p.get());
    }
    // The shuffle stops early when no piece is next to the hole.
    if (neighbours.empty()) break;
    const std::vector<SliderPiece*>& from = correctOnes.empty() ? neighbours : correctOnes;
    SliderPiece* piece = from[static_cast<size_t>(PuzzleRand()) % from.size()];
    const int32_t oldColumn = piece->column;
    const int32_t oldRow = piece->row;
    piece->item->SetPosition(CellPosition(holeColumn, holeRow), true);
    piece->column = holeColumn;
    piece->row = holeRow;
    piece->correct = IsPieceCorrect(piece);
    holeColumn = oldColumn;
    holeRow = oldRow;
    if (budget == 0 && extensions > 0) {
      int32_t correct = 0;
      for (const auto& p : pieces) correct += p->correct ? 1 : 0;
      if (4 * correct >= static_cast<int32_t>(pieces.size())) {
        budget += 5;
        --extensions;
      }
    }
  }
}

bool HOMMinigamePictureSlide::IsSolved() {
  for (const auto& p : pieces) {
    if (p->item && !p->correct) return false;
  }
  // Whenever the puzzle is found solved, the hidden random-hole item returns to its start and runs
  // its SHOW_ITEM actions.
  if (hiddenItem) {
    hiddenItem->SetPosition(hiddenItem->GetStartPosition(), true);
    hiddenItem->RunActions("SHOW_ITEM");
  }
  return true;
}

// Moves every piece home and marks it correct without starting the win sequence; IsWon then finds
// the puzzle solved.
void HOMMinigamePictureSlide::AutoSolve() {
  StopGlows();
  for (const auto& p : pieces) {
    if (!p->item) continue;
    p->item->SetPosition(p->item->GetStartPosition(), true);
    CellOf(p->item->GetPosition(true), true, p->column, p->row);
    p->correct = true;
  }
}

// This is a parity test. Inversions count pairs whose current row-major order is the reverse of
// their home order. The hole's current row is the sum of every cell's row minus the pieces' rows:
// on 4×4, 4 × (0+1+2+3) = 24, so piece rows adding to 21 put the hole in row 3. The board counts
// as solvable when home hole row + inversions + hole row is even.
bool HOMMinigamePictureSlide::IsSolvable() const {
  int64_t inversions = 0;
  int64_t rowSum = 0;
  for (const auto& a : pieces) {
    if (!a->item) continue;
    rowSum += a->row;
    int32_t ac = 0;
    int32_t ar = 0;
    HomeCell(a.get(), ac, ar);
    const int32_t aCurrent = a->row * columns + a->column;
    const int32_t aHome = ar * columns + ac;
    for (const auto& b : pieces) {
      if (!b->item || b == a) continue;
      int32_t bc = 0;
      int32_t br = 0;
      HomeCell(b.get(), bc, br);
      if (aCurrent > b->row * columns + b->column && aHome < br * columns + bc) ++inversions;
    }
  }
  const int64_t holeRow = static_cast<int64_t>(columns) * (rows * (rows - 1) / 2) - rowSum;
  return (holeHomeRow + inversions + holeRow) % 2 == 0;
}

void HOMMinigamePictureSlide::SwapPieces(SliderPiece* a, SliderPiece* b) {
  if (!a || !b || !a->item || !b->item) return;
  const Vec2 pa = a->item->GetPosition(true);
  a->item->SetPosition(b->item->GetPosition(true), true);
  b->item->SetPosition(pa, true);
  std::swap(a->column, b->column);
  std::swap(a->row, b->row);
  a->correct = IsPieceCorrect(a);
  b->correct = IsPieceCorrect(b);
}

int32_t HOMMinigamePictureSlide::Hint(int32_t /*value*/) {
  // Hints are given only on a 4×4 board that passes IsSolvable.
  if (columns != 4 || rows != 4 || !IsSolvable()) return kHintNone;
  SliderPiece* hinted = nullptr;
  int32_t best = 0;
  // The hinted piece is the wrong piece whose home comes first in row-major order; home column 1,
  // row 2 gives index 2 × 4 + 1 = 9.
  for (const auto& p : pieces) {
    if (!p->item || p->correct) continue;
    int32_t c = 0;
    int32_t r = 0;
    HomeCell(p.get(), c, r);
    const int32_t index = r * columns + c;
    if (!hinted || index < best) {
      hinted = p.get();
      best = index;
    }
  }
  if (!hinted) return kHintNone;
  int32_t homeColumn = 0;
  int32_t homeRow = 0;
  HomeCell(hinted, homeColumn, homeRow);
  SliderPiece* occupant = nullptr;
  for (const auto& p : pieces) {
    if (p.get() != hinted && p->item && !p->correct && p->column == homeColumn &&
        p->row == homeRow) {
      occupant = p.get();
      break;
    }
  }
  // The hinted piece swaps with a wrong piece sitting on its home cell; if there is none, it is
  // moved straight onto that cell.
  if (occupant) {
    SwapPieces(hinted, occupant);
  } else {
    hinted->item->SetPosition(CellPosition(homeColumn, homeRow), true);
    hinted->column = homeColumn;
    hinted->row = homeRow;
    hinted->correct = IsPieceCorrect(hinted);
  }
  if (room) room->ShowHintFXList(std::vector<HOMItem*>{hinted->item});
  // If the hint broke parity, two other pieces are exchanged. Pieces are scanned from the end for
  // a pair whose cell indexes differ by one, taking a pair of two wrong pieces if one exists and
  // otherwise the last adjacent pair met. The hinted piece is never used.
  if (!IsSolvable()) {
    SliderPiece* pairA = nullptr;
    SliderPiece* pairB = nullptr;
    bool found = false;
    for (size_t i = pieces.size(); i > 0 && !found; --i) {
      SliderPiece* a = pieces[i - 1].get();
      if (a == hinted || !a->item) continue;
      for (size_t j = pieces.size(); j > 0; --j) {
        SliderPiece* b = pieces[j - 1].get();
        if (b == a || b == hinted || !b->item) continue;
        const int32_t ia = a->row * columns + a->column;
        const int32_t ib = b->row * columns + b->column;
        if (std::abs(ia - ib) != 1) continue;
        pairA = a;
        pairB = b;
        if (!a->correct && !b->correct) {
          found = true;
          break;
        }
      }
    }
    SwapPieces(pairA, pairB);
    if (!IsSolvable()) VLOG(MSG_ERROR, "Seems like this algorithm is not always correct.");
  }
  return kHintGiven;
}

// ---- vertical match slide -----------------------------------------------------------------

void HOMMinigameVertMatchSlide::CreatePieces() {
  AddListedPieces();
  pendingColumn = -1;
  // settingUp stays set until NewGame ends, so set-up moves skip row movement and match tests.
  columnPending = false;
  settingUp = true;
}

// Returns a pointer into rowList, which is only rebuilt in NewGame.
HOMMinigameVertMatchSlide::Row* HOMMinigameVertMatchSlide::RowOf(const SliderPiece* piece) {
  for (Row& row : rowList) {
    if (std::find(row.pieces.begin(), row.pieces.end(), piece) != row.pieces.end()) return &row;
  }
  return nullptr;
}

int32_t HOMMinigameVertMatchSlide::HomeColumn(const SliderPiece* piece) const {
  if (!piece || !piece->item) return -1;
  int32_t column = 0;
  int32_t row = 0;
  // Uses the half-pixel nudge instead of rounding, unlike HomeCell.
  CellOf(piece->item->GetStartPosition(), false, column, row);
  return column;
}

// Pieces are grouped by row in order of first appearance. Each row is shuffled only within itself
// and then sorted left to right, the order that row movement and RemoveColumn rely on.
void HOMMinigameVertMatchSlide::NewGame() {
  settingUp = true;
  rowList.clear();
  for (const auto& p : pieces) {
    if (!p->item) continue;
    p->correct = true;
    p->item->SetVisible(true);
    p->item->SetActive(true);
    p->item->SetPosition(p->item->GetStartPosition(), true);
    SnapPiece(p.get(), false);
    CellOf(p->item->GetPosition(true), true, p->column, p->row);
    auto it = std::find_if(rowList.begin(), rowList.end(),
                           [&](const Row& r) { return r.row == p->row; });
    if (it == rowList.end()) {
      rowList.push_back(Row{{}, p->row});
      it = rowList.end() - 1;
    }
    it->pieces.push_back(p.get());
  }
  for (Row& row : rowList) {
    if (row.pieces.empty()) {
      VLOG(MSG_BADDATA, "Warning! Minigame " << (data ? data->Name : std::string())
                                             << " has empty rows!!!");
      continue;
    }
    const size_t n = row.pieces.size();
    // Each piece swaps with a later one: no piece keeps its place.
    for (size_t i = 0; n >= 2 && i + 1 < n; ++i) {
      // j is drawn from i+1..n−1. For 3 pieces, the first swaps with the second or third, and the
      // second always swaps with the third.
      const size_t j = i + 1 + static_cast<size_t>(PuzzleRand()) % (n - 1 - i);
      SliderPiece* a = row.pieces[i];
      SliderPiece* b = row.pieces[j];
      const Vec2 pa = a->item->GetPosition(true);
      a->item->SetPosition(b->item->GetPosition(true), true);
      b->item->SetPosition(pa, true);
      std::swap(a->column, b->column);
      std::swap(row.pieces[i], row.pieces[j]);
    }
    std::sort(row.pieces.begin(), row.pieces.end(),
              [](const SliderPiece* a, const SliderPiece* b) { return a->column < b->column; });
  }
  pendingColumn = -1;
  columnPending = false;
  settingUp = false;
}

void HOMMinigameVertMatchSlide::MovePiece(SliderPiece* piece, Vec2 delta, bool snapping,
                                          bool pushed) {
  // Set-up, snapping and pushed moves move the single piece; a drag moves its whole row by the
  // same delta.
  if (settingUp || snapping || pushed) {
    HOMMinigameSliderBase::MovePiece(piece, delta, snapping, pushed);
    return;
  }
  Row* row = RowOf(piece);
  if (!row) {
    HOMMinigameSliderBase::MovePiece(piece, delta, snapping, pushed);
    return;
  }
  const std::vector<SliderPiece*> order = row->pieces;
  // The leading piece moves first: rightmost for a rightward or zero move, leftmost for a leftward
  // one, so no row-mate blocks a piece's tested move.
  if (delta.x >= 0.0f) {
    for (size_t i = order.size(); i > 0; --i) {
      HOMMinigameSliderBase::MovePiece(order[i - 1], delta, false, false);
    }
  } else {
    for (SliderPiece* p : order) HOMMinigameSliderBase::MovePiece(p, delta, false, false);
  }
}

void HOMMinigameVertMatchSlide::SnapPiece(SliderPiece* piece, bool alsoOthers) {
  HOMMinigameSliderBase::SnapPiece(piece, alsoOthers);
  if (!settingUp && alsoOthers) MatchTest(nullptr);
}

void HOMMinigameVertMatchSlide::SnapReleased(SliderPiece* piece) {
  // The released row lands on whole cells and is judged, so a column can match in play.
  Row* row = RowOf(piece);
  if (!row || row->pieces.empty() || columns <= 0) return;
  int32_t column = 0;
  int32_t cellRow = 0;
  SliderPiece* first = row->pieces.front();
  // The row's offset comes from the nearest cell of its leftmost piece. Each piece then snaps
  // alone, without snapping others, in the same leading-first order as a drag.
  CellOf(first->item->GetPosition(true), true, column, cellRow);
  const float dx = CellPosition(column, cellRow).x - first->item->GetPosition(true).x;
  const std::vector<SliderPiece*> order = row->pieces;
  if (dx >= 0.0f) {
    for (size_t i = order.size(); i > 0; --i) HOMMinigameSliderBase::SnapPiece(order[i - 1], false);
  } else {
    for (SliderPiece* p : order) HOMMinigameSliderBase::SnapPiece(p, false);
  }
  MatchTest(nullptr);
}

// With no piece given, each piece of the first row is tested until one matches. A piece matches
// when every other row has a piece in the same column with the same home column; count starts at 1
// for the piece itself. With 3 rows, a piece at column 2 with home 4 matches when both other rows
// hold a home-4 piece at column 2.
bool HOMMinigameVertMatchSlide::MatchTest(SliderPiece* piece) {
  if (!piece) {
    if (rowList.empty()) return false;
    const std::vector<SliderPiece*> first = rowList.front().pieces;
    for (SliderPiece* p : first) {
      if (MatchTest(p)) return true;
    }
    return false;
  }
  if (!piece->item) return false;
  const int32_t home = HomeColumn(piece);
  const Row* own = RowOf(piece);
  size_t count = 1;
  for (const Row& row : rowList) {
    if (&row == own) continue;
    for (const SliderPiece* other : row.pieces) {
      if (other->item && other->column == piece->column && HomeColumn(other) == home) ++count;
    }
  }
  if (count != rowList.size()) return false;
  // The match is only recorded here; Update removes the column on its next call.
  pendingColumn = piece->column;
  columnPending = true;
  return true;
}

// In each row, the first piece in the column is hidden, loses its item and leaves the row, but
// stays in pieces, where item checks skip it. Later pieces in the row move one column left to
// their new cells.
void HOMMinigameVertMatchSlide::RemoveColumn(int32_t column) {
  for (Row& row : rowList) {
    auto it = std::find_if(row.pieces.begin(), row.pieces.end(),
                           [&](const SliderPiece* p) { return p->column == column; });
    if (it == row.pieces.end()) continue;
    SliderPiece* gone = *it;
    if (gone->item) gone->item->SetVisible(false);
    gone->item = nullptr;
    it = row.pieces.erase(it);
    for (; it != row.pieces.end(); ++it) {
      SliderPiece* p = *it;
      if (!p->item) continue;
      p->column -= 1;
      p->item->SetPosition(CellPosition(p->column, p->row), true);
    }
  }
}

void HOMMinigameVertMatchSlide::Update(float dt) {
  // Glows stop first because hovered or dragged may be a removed piece. The follow-up MatchTest
  // may queue another column for the next call.
  if (columnPending) {
    StopGlows();
    RemoveColumn(pendingColumn);
    pendingColumn = -1;
    columnPending = false;
    SetupItems();
    MatchTest(nullptr);
  }
  HOMMinigameSliderBase::Update(dt);
}

// The game is solved once any row has no pieces left; an empty row list never counts as solved.
bool HOMMinigameVertMatchSlide::IsSolved() {
  for (const Row& row : rowList) {
    if (row.pieces.empty()) return true;
  }
  return false;
}

}  // namespace hom
