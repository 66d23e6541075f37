/*
 * Implements the match-3 board on top of the scroll well. Each Update advances the swap timer,
 * pan, drag and hover tracking, edge scrolling and the stuck check. Clicks from OnClick, or from
 * the drag calling it, build a two-block selection that UpdateSwap exchanges once swapTimer runs
 * out. After the exchange, HasMatchAt tests only the two moved blocks, and an accepted swap runs
 * ResolveMatches, which scans rows and columns and hands every line found to OnMatches. IsStuck
 * and FindMoves test blocks against the static tables from Patterns. Every selection pointer is
 * dropped in OnBlockGone, which the base well calls whenever a block leaves it.
 */
#include "hom/puzzles/hom_well_match3.h"

#include <algorithm>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "hom/puzzles/hom_match3_minigame.h"
#include "hom/room/hom_room.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/input_latch.h"
#include "ui/mouse_device.h"

namespace hom {

using well::BaseBlock;

namespace {

using WellPattern = HOMMatch3Well::Pattern;

// Copies the offsets in order and counts them; the list must hold at most four pairs, the size of
// Pattern::offsets.
WellPattern MakeWellPattern(std::initializer_list<std::pair<int32_t, int32_t>> offsets) {
  WellPattern p;
  for (const auto& o : offsets) p.offsets[static_cast<size_t>(p.count++)] = o;
  return p;
}

}  // namespace

// Each pattern gives the cells, relative to an anchor at (x, y), that TestPattern passes to
// IsMatch with the anchor. For example, three-horizontal {1, 0}, {3, 0} takes blocks at x+1 and
// x+3: swapping the x+3 block into x+2 would complete a row of three.
const std::vector<HOMMatch3Well::Pattern>& HOMMatch3Well::Patterns(int32_t group) {
  static const std::vector<Pattern> kTables[kGroupCount] = {
      // three, horizontal
      {MakeWellPattern({{1, 1}, {2, 0}}), MakeWellPattern({{1, 0}, {2, 1}}), MakeWellPattern({{1, -1}, {2, -1}}),
       MakeWellPattern({{1, 0}, {3, 0}}), MakeWellPattern({{2, 0}, {3, 0}}), MakeWellPattern({{1, -1}, {2, 0}}),
       MakeWellPattern({{1, 0}, {2, -1}}), MakeWellPattern({{1, 1}, {2, 1}})},
      // three, vertical
      {MakeWellPattern({{1, 1}, {0, 2}}), MakeWellPattern({{0, 1}, {1, 2}}), MakeWellPattern({{-1, 1}, {-1, 2}}),
       MakeWellPattern({{0, 1}, {0, 3}}), MakeWellPattern({{0, 2}, {0, 3}}), MakeWellPattern({{-1, 1}, {0, 2}}),
       MakeWellPattern({{0, 1}, {-1, 2}}), MakeWellPattern({{1, 1}, {1, 2}})},
      // four, horizontal
      {MakeWellPattern({{1, -1}, {2, 0}, {3, 0}}), MakeWellPattern({{1, 1}, {2, 0}, {3, 0}}),
       MakeWellPattern({{1, 0}, {2, -1}, {3, 0}}), MakeWellPattern({{1, 0}, {2, 1}, {3, 0}})},
      // four, vertical
      {MakeWellPattern({{-1, 1}, {0, 2}, {0, 3}}), MakeWellPattern({{1, 1}, {0, 2}, {0, 3}}),
       MakeWellPattern({{0, 1}, {-1, 2}, {0, 3}}), MakeWellPattern({{0, 1}, {1, 2}, {0, 3}})},
      // five, horizontal
      {MakeWellPattern({{1, 0}, {2, -1}, {3, 0}, {4, 0}}), MakeWellPattern({{1, 0}, {2, 1}, {3, 0}, {4, 0}})},
      // five, vertical
      {MakeWellPattern({{0, 1}, {-1, 2}, {0, 3}, {0, 4}}), MakeWellPattern({{0, 1}, {1, 2}, {0, 3}, {0, 4}})},
  };
  // An out-of-range group is clamped rather than rejected: -1 yields the three-horizontal table
  // and 9 yields five-vertical.
  return kTables[std::clamp(group, 0, static_cast<int32_t>(kGroupCount) - 1)];
}

// Only counts of 3, 4 and 5 are tallied; a match of any other count is still stored but adds to no
// tally, so ResolveMatches would not report it.
void HOMMatch3Well::MatchResult::Add(const Match& match) {
  if (match.count == 3) ++threes;
  if (match.count == 4) ++fours;
  if (match.count == 5) ++fives;
  matches.push_back(match);
}

HOMMatch3Well::HOMMatch3Well(HOMMinigameWell* owningMinigame, void* ownerObject)
    : GameScrollWell(ownerObject), minigame(owningMinigame) {}

// Frees the owned effects attachment and the tile cells; the blocks are freed by the base well's
// destructor.
HOMMatch3Well::~HOMMatch3Well() {
  delete effects;
  DeleteCells();
}

Vec2 HOMMatch3Well::CursorPosition() { return input::MouseDevice::Instance().position; }

bool HOMMatch3Well::LeftButtonHeld() const {
  return input::MouseDevice::Instance().buttons[0].down;
}

// ---- cells ---------------------------------------------------------------------------------

void HOMMatch3Well::DeleteCells() {
  for (Cell* cell : cells) delete cell;
  cells.clear();
}

// Cells are stored row-major, index width * y + x, the same layout GetCell reads; each starts with
// tile -1, which UpdateCell, DrawCell and WriteExtra all skip.
void HOMMatch3Well::MakeCells() {
  DeleteCells();
  cells.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      cells.push_back(new Cell());
      InitCell(*cells.back(), x, y, -1);
    }
  }
}

// Only the flat index is range-checked, so an x past the row end addresses the next row: with
// width 8, (8, 0) returns cell (0, 1). Callers needing an exact cell must check IsInside first, as
// ReadExtra does.
HOMMatch3Well::Cell* HOMMatch3Well::GetCell(int32_t x, int32_t y) {
  if (cells.empty()) return nullptr;
  const int64_t index = static_cast<int64_t>(width) * y + x;
  if (index < 0 || index >= static_cast<int64_t>(cells.size())) return nullptr;
  return cells[static_cast<size_t>(index)];
}

// The coordinates from PositionToCell get only GetCell's flat-index check.
HOMMatch3Well::Cell* HOMMatch3Well::GetCellAtPoint(const Vec2& point) {
  int32_t x = 0;
  int32_t y = 0;
  PositionToCell(point, x, y);
  return GetCell(x, y);
}

// The counters are zeroed on every init, including the one Reset performs on every cell.
void HOMMatch3Well::InitCell(Cell& cell, int32_t x, int32_t y, int32_t tile) {
  cell.x = x;
  cell.y = y;
  cell.tile = tile;
  cell.counterA = 0;
  cell.counterB = 0;
}

void HOMMatch3Well::UpdateCell(Cell& cell, float dt) {
  if (cell.tile < 0 || !cell.sprite.HasImage()) return;
  // When Animate returns false and a picture is queued, the sprite switches to it, is primed with
  // a zero-time Animate, and the queue is cleared so the switch happens once.
  if (!cell.sprite.Animate(dt) && !cell.nextPicture.empty()) {
    cell.sprite.SetImage(cell.nextPicture, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    cell.sprite.Animate(0.0f);
    cell.nextPicture.clear();
  }
}

void HOMMatch3Well::DrawCell(Cell& cell) {
  if (cell.tile < 0 || !cell.sprite.HasImage()) return;
  cell.sprite.position = CellToPosition(cell.x, cell.y);
  cell.sprite.Render();
}

// ---- small operations ----------------------------------------------------------------------

void HOMMatch3Well::PlayBlockEffect(BaseBlock* block, const std::string& effectName) {
  if (block) PlayEffect(effectName, block->GetDrawPosition(), block->GetPixelSize());
}

void HOMMatch3Well::PlayCellEffect(const std::string& effectName, int32_t x, int32_t y, int32_t w,
                                   int32_t h) {
  PlayEffect(effectName, CellToPosition(x, y), CellsToSize(w, h));
}

void HOMMatch3Well::PlayEffect(const std::string& effectName, const Vec2& position,
                               const Vec2& size) {
  // Without an owning minigame and room no effect is made; otherwise it goes one layer below the
  // table layer, or to -1 when the table layer is negative.
  if (!minigame || !minigame->room) return;
  const int32_t layer = minigame->GetTableLayer();
  minigame->room->CreateEffectAt(effectName, position, size, layer >= 0 ? layer - 1 : -1,
                                 nullptr, nullptr);
}

// Pan offsets are added to baseOrigin, which SetOrigin keeps, so origin jumps to the start offset
// at once and UpdatePan moves it; IsPanning holds while remaining is at least zero.
void HOMMatch3Well::StartPan(const Vec2& start, const Vec2& end, float seconds) {
  panStart = start;
  panEnd = end;
  panTimer.duration = seconds;
  panTimer.remaining = seconds;
  origin = baseOrigin + start;
}

void HOMMatch3Well::SetOrigin(const Vec2& point) {
  origin = point;
  baseOrigin = point;
}

// PanIn slides from offset (0, -1) to rest over one second; PanOut slides from rest to (0, 1).
void HOMMatch3Well::PanIn() { StartPan(Vec2(0.0f, -1.0f), Vec2(0.0f, 0.0f), 1.0f); }

void HOMMatch3Well::PanOut() { StartPan(Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f), 1.0f); }

void HOMMatch3Well::WaitForRelease() {
  waitForRelease = true;
  dragBlock = nullptr;
  dragging = false;
}

// Adjacency uses the target cells, not draw positions; diagonal neighbours and the same cell both
// fail.
bool HOMMatch3Well::AreAdjacent(BaseBlock* a, BaseBlock* b) const {
  if (!a || !b) return false;
  const int32_t dx = std::abs(a->targetX - b->targetX);
  const int32_t dy = std::abs(a->targetY - b->targetY);
  return (dx == 1 && dy == 0) || (dx == 0 && dy == 1);
}

BaseBlock* HOMMatch3Well::GetMatchableBlockAt(int32_t x, int32_t y) {
  BaseBlock* block = GetBlockAt(x, y);
  return block && CanMatch(block) ? block : nullptr;
}

// A remaining of -1 ends any swap, since IsSwapping tests remaining >= 0.
void HOMMatch3Well::ResetMoveState() {
  first = second = hover = letGo = dragBlock = answeredBlock = nullptr;
  undoing = dragging = waitForRelease = false;
  swapTimer.remaining = -1.0f;
}

bool HOMMatch3Well::IsAliveBlock(const BaseBlock* block) {
  return block && block->state != well::kBlockDying;
}

// Called by the base well whenever a block leaves the grid or is retired, so none of these
// pointers outlives its block; a swap's surviving partner is deselected.
void HOMMatch3Well::OnBlockGone(BaseBlock* block) {
  if (!block) return;
  if (first == block || second == block) {
    // A swap loses its partner: it ends here.
    swapTimer.remaining = -1.0f;
    undoing = false;
    if (first && first != block) first->Deselect();
    if (second && second != block) second->Deselect();
    first = second = nullptr;
  }
  if (hover == block) hover = nullptr;
  if (letGo == block) letGo = nullptr;
  if (answeredBlock == block) answeredBlock = nullptr;
  if (dragBlock == block) {
    dragBlock = nullptr;
    dragging = false;
  }
}

// ---- replaced well operations --------------------------------------------------------------

bool HOMMatch3Well::Reset() {
  // Restarts the stuck countdown and clears every tile to -1 while keeping its coordinates; the
  // base Reset then deletes the grid blocks, calling OnBlockGone for each.
  ResetMoveState();
  stuck = false;
  stuckTimer.remaining = stuckTimer.duration;
  for (Cell* cell : cells) InitCell(*cell, cell->x, cell->y, -1);
  return GameScrollWell::Reset();
}

void HOMMatch3Well::OnSettled() {
  // When matches were found the stuck countdown is left as it is; otherwise it restarts, except on
  // a board already found stuck outside editing, so that result is not rechecked.
  if (ResolveMatches()) return;
  if (IsEditing() || !stuck) stuckTimer.remaining = stuckTimer.duration;
}

void HOMMatch3Well::RemoveBlock(BaseBlock* block, bool destroy) {
  GameScrollWell::RemoveBlock(block, destroy);
}

// Order sets the layering: effects under the tiles, tiles under the blocks, and the swapping pair
// over everything.
void HOMMatch3Well::Draw() {
  if (effects) effects->Draw();
  for (Cell* cell : cells) DrawCell(*cell);
  GameScrollWell::Draw();
  DrawSwap();
}

void HOMMatch3Well::OnTick() {
  GameScrollWell::OnTick();
  if (AutoRefill()) Refill();
}

bool HOMMatch3Well::SetGeometry(int32_t w, int32_t h, const Vec2& originValue, const Vec2& view,
                                const Vec2& cell) {
  if (!GameScrollWell::SetGeometry(w, h, originValue, view, cell)) return false;
  // One extra row and column cover the part-cell a scroll offset exposes: a view 300 wide over
  // 64-wide cells gives 4 + 1 = 5 columns, which GetVisibleRange uses.
  visibleColumns = static_cast<int32_t>(view.x / cell.x) + 1;
  visibleRows = static_cast<int32_t>(view.y / cell.y) + 1;
  // Without tiles the cell list stays empty, and WriteExtra and ReadExtra then do nothing.
  if (UsesTiles()) MakeCells();
  return true;
}

void HOMMatch3Well::Update(float dt) {
  GameScrollWell::Update(dt);
  if (effects) effects->Update(dt);
  for (Cell* cell : cells) UpdateCell(*cell, dt);
  UpdateSwap(dt);
  if (IsPanning()) UpdatePan(dt);
  if (DragEnabled()) UpdateDrag(dt);
  if (HoverEnabled()) UpdateHover(dt);
  // With input off, edge scrolling and the stuck countdown both pause; the animations above still
  // run.
  if (!inputEnabled) return;
  if (!dragging && EdgeScrollEnabled() && !IsPanning()) {
    const Vec2 c = CursorPosition();
    const float margin = GetEdgeScrollMargin();
    const float speed = GetEdgeScrollSpeed();
    // The cursor is compared in 0..1 screen units, so the pixel margin is scaled by the inverse
    // screen size. Speed rises linearly from zero at the margin to its full value at the edge:
    // with margin 12, speed 512 and width 1024, a cursor at x = 0 gives -512 / 1024 = -0.5 per
    // second.
    const Vec2 m(margin * ScreenMetrics.invWidth, margin * ScreenMetrics.invHeight);
    Vec2 velocity(0.0f, 0.0f);
    if (c.x < m.x) {
      velocity.x = -(m.x - c.x) / m.x * speed * ScreenMetrics.invWidth;
    } else if (c.x > 1.0f - m.x) {
      velocity.x = (m.x + c.x - 1.0f) / m.x * speed * ScreenMetrics.invWidth;
    }
    if (c.y < m.y) {
      velocity.y = -(m.y - c.y) / m.y * speed * ScreenMetrics.invHeight;
    } else if (c.y > 1.0f - m.y) {
      velocity.y = (m.y + c.y - 1.0f) / m.y * speed * ScreenMetrics.invHeight;
    }
    if (velocity.x != 0.0f || velocity.y != 0.0f) SetScroll(scroll + velocity * dt);
  }
  // The stuck test runs once, when the countdown first drops below zero; it is not rerun until
  // OnSettled or Reset restarts the countdown.
  if (!IsEditing() && !stuck && stuckTimer.remaining >= 0.0f) {
    stuckTimer.Advance(dt);
    if (stuckTimer.remaining < 0.0f) stuck = IsStuck();
  }
}

// ---- selection and swap --------------------------------------------------------------------

void HOMMatch3Well::HighlightSecond(BaseBlock* block) {
  // A hovered block already shows the selection look, so the selection adopts it by clearing hover
  // instead of selecting again; otherwise UpdateHover would deselect it when hover moves on.
  if (block == hover) {
    hover = nullptr;
  } else {
    block->Select();
  }
}

bool HOMMatch3Well::PressAnswered(const BaseBlock* block) const {
  // True only for the same block and the same press count recorded when that block was clicked
  // with the button held.
  return block && block == answeredBlock && input::ButtonPresses(0) == answeredPress;
}

void HOMMatch3Well::OnClick(const Vec2& point, int32_t repeat) {
  // Only the first event of a click counts (repeat 0), and nothing is picked while panning.
  if (!inputEnabled || IsPanning() || repeat != 0) return;
  if (DragEnabled() && waitForRelease) return;
  if (IsSwapping()) return;
  BaseBlock* block = GetBlockAtPoint(point);
  if (!block || !IsSelectable(block) || IsBlockLocked(block)) return;
  // Clicking the block being dragged ends the drag but keeps the selection.
  if (dragging && block == dragBlock) {
    dragging = false;
    dragBlock = nullptr;
    return;
  }
  // A held press reaches the board twice: the drag sees the button held, then its click comes
  // (on the release, or on the press): a second toggle of one block would undo the first, and
  // a held click on the selected block would keep it.
  if (PressAnswered(block)) return;
  // Only a press still held is recorded; a tap already released is not, so its single click is
  // never suppressed.
  if (LeftButtonHeld()) {
    answeredPress = input::ButtonPresses(0);
    answeredBlock = block;
  }
  // With no selection the block becomes first; a different block becomes second, and an
  // unswappable or non-adjacent pair makes it the new first instead.
  if (!first) {
    first = block;
    HighlightSecond(block);
    return;
  }
  if (block != first) {
    second = block;
    HighlightSecond(block);
    // The swap only starts the timer here; UpdateSwap exchanges the blocks when it runs out.
    if (CanSwap(first) && CanSwap(second) && AreAdjacent(first, second)) {
      swapTimer.remaining = swapTimer.duration;
      undoing = false;
      OnSwapStart(first, second);
    } else {
      first->Deselect();
      first = second;
      second = nullptr;
    }
    return;
  }
  if (SecondClickDeselects()) {
    first->Deselect();
    letGo = first;
    first = nullptr;
  }
}

void HOMMatch3Well::UpdateSwap(float dt) {
  if (!IsSwapping()) return;
  swapTimer.Advance(dt);
  // A swap whose partner vanished was already ended by OnBlockGone; a missing block here just
  // stops the step.
  if (swapTimer.remaining >= 0.0f || !first || !second) return;
  BaseBlock* a = first;
  BaseBlock* b = second;
  SwapBlocks(a, b);
  OnSwapDone(a, b);
  // Undoing marks the return leg of a failed swap, so the grid is back as it was and the pair is
  // simply released.
  if (undoing) {
    a->Deselect();
    b->Deselect();
    undoing = false;
    first = second = nullptr;
    return;
  }
  const bool matchA = HasMatchAt(a);
  const bool matchB = HasMatchAt(b);
  if (!matchA && !matchB) {
    // With undo on, the same pair swaps back over another full swap time, and the next expiry
    // takes the undoing branch above.
    if (!UndoesFailedSwap()) {
      a->Deselect();
      b->Deselect();
      first = second = nullptr;
    } else {
      swapTimer.remaining = swapTimer.duration;
      undoing = true;
      OnSwapStart(a, b);
    }
    return;
  }
  a->Deselect();
  b->Deselect();
  OnSwapAccepted(a, b);
  // Accepted swaps resolve at once rather than waiting for OnSettled.
  ResolveMatches();
  first = second = nullptr;
}

void HOMMatch3Well::DrawSwap() {
  if (!IsSwapping() || !first || !second) return;
  // Draw positions stay at the old cells until SwapBlocks runs on expiry, so the pair is drawn
  // moving between them: at progress 0 first is at a and second at b, and they change places as
  // progress reaches 1.
  const float p = swapTimer.GetProgress();
  const Vec2 a = first->GetDrawPosition();
  const Vec2 b = second->GetDrawPosition();
  const uint32_t tintA = first->tint;
  const uint32_t tintB = second->tint;
  // The tint is forced to full white for these draws and restored after, so the blocks' own tint
  // is left untouched.
  first->tint = 0xFFFFFFFF;
  second->tint = 0xFFFFFFFF;
  first->DrawAt(a + (b - a) * p);
  second->DrawAt(a + (b - a) * (1.0f - p));
  first->tint = tintA;
  second->tint = tintB;
}

void HOMMatch3Well::UpdateDrag(float /*dt*/) {
  // While input is off, a swap runs or a pan moves, the held button is ignored until released, so
  // a press made meanwhile cannot pick a block afterwards.
  if (!inputEnabled || IsSwapping() || IsPanning()) {
    waitForRelease = true;
    dragBlock = nullptr;
    dragging = false;
    return;
  }
  if (!LeftButtonHeld()) {
    waitForRelease = false;
    dragBlock = answeredBlock = nullptr;
    dragging = false;
    return;
  }
  if (waitForRelease) return;
  const Vec2 p = CursorPosition();
  BaseBlock* block = GetBlockAtPoint(p);
  // A new press clicks under the cursor; if that leaves a lone first selection, the drag attaches
  // to it. Moving onto another block then clicks that one, which starts a swap when the two are
  // adjacent.
  if (!dragging) {
    dragBlock = nullptr;
    OnClick(p, 0);
    if (first && !second) {
      dragBlock = first;
      dragging = true;
    }
  } else if (block != dragBlock) {
    dragging = false;
    OnClick(p, 0);
  }
}

void HOMMatch3Well::UpdateHover(float /*dt*/) {
  BaseBlock* block = GetBlockAtPoint(CursorPosition());
  // The let-go block loses its mark once the cursor leaves it, so it can be hovered again later.
  if (block != letGo) letGo = nullptr;
  if (!block || block == letGo || dragging || waitForRelease || block == first ||
      block == second || !IsSelectable(block)) {
    block = nullptr;
  }
  if (block == hover) return;
  if (hover) hover->Deselect();
  hover = block;
  if (hover) hover->Select();
}

void HOMMatch3Well::UpdatePan(float dt) {
  panTimer.Advance(dt);
  // After the countdown ends, origin is held at the end offset and IsPanning turns false.
  if (panTimer.remaining >= 0.0f) {
    const float p = std::clamp(panTimer.GetProgress(), 0.0f, 1.0f);
    origin = baseOrigin + panStart + (panEnd - panStart) * p;
  } else {
    origin = baseOrigin + panEnd;
  }
}

// ---- matches -------------------------------------------------------------------------------

bool HOMMatch3Well::HasMatchAt(BaseBlock* block) {
  // Only the six triples containing the block are tested, since any longer line holds one.
  // Neighbours that CanMatch rejects, such as moving blocks, count as gaps.
  if (!block || !CanMatch(block)) return false;
  const int32_t x = block->targetX;
  const int32_t y = block->targetY;
  BaseBlock* l2 = GetMatchableBlockAt(x - 2, y);
  BaseBlock* l1 = GetMatchableBlockAt(x - 1, y);
  BaseBlock* r1 = GetMatchableBlockAt(x + 1, y);
  BaseBlock* r2 = GetMatchableBlockAt(x + 2, y);
  BaseBlock* u2 = GetMatchableBlockAt(x, y - 2);
  BaseBlock* u1 = GetMatchableBlockAt(x, y - 1);
  BaseBlock* d1 = GetMatchableBlockAt(x, y + 1);
  BaseBlock* d2 = GetMatchableBlockAt(x, y + 2);
  BaseBlock* const triples[6][3] = {{block, r1, r2}, {l1, block, r1}, {l2, l1, block},
                                    {block, d1, d2}, {u1, block, d1}, {u2, u1, block}};
  for (const auto& t : triples) {
    if (t[0] && t[1] && t[2] && IsMatch(t[0], t[1], t[2], nullptr, nullptr)) return true;
  }
  return false;
}

// A greedy scan along each line tries five, then four, then three at each start and then skips
// past the match, so within one axis a block joins at most one match. A row of six equal blocks
// gives a five at 0 and then stops, since position 5 leaves no room for three.
void HOMMatch3Well::ScanLines(bool rows, MatchResult& result) {
  const int32_t lines = rows ? height : width;
  const int32_t length = rows ? width : height;
  for (int32_t line = 0; line < lines; ++line) {
    auto at = [&](int32_t k) {
      return rows ? GetMatchableBlockAt(k, line) : GetMatchableBlockAt(line, k);
    };
    int32_t k = 0;
    // Stopping at length - 2 keeps c inside the line; d and e past the end come back null from
    // GetBlockAt's bounds check.
    while (k < length - 2) {
      BaseBlock* a = at(k);
      if (!a) {
        ++k;
        continue;
      }
      BaseBlock* b = at(k + 1);
      BaseBlock* c = at(k + 2);
      BaseBlock* d = at(k + 3);
      BaseBlock* e = at(k + 4);
      if (!b || !c) {
        ++k;
        continue;
      }
      Match m;
      if (d) {
        if (e && IsMatch(a, b, c, d, e)) {
          m.blocks = {a, b, c, d, e};
          m.count = 5;
          result.Add(m);
          k += 5;
          continue;
        }
        if (IsMatch(a, b, c, d, nullptr)) {
          m.blocks = {a, b, c, d, nullptr};
          m.count = 4;
          result.Add(m);
          k += 4;
          continue;
        }
      }
      if (IsMatch(a, b, c, nullptr, nullptr)) {
        m.blocks = {a, b, c, nullptr, nullptr};
        m.count = 3;
        result.Add(m);
        k += 3;
        continue;
      }
      ++k;
    }
  }
}

// OnMatches is called even when nothing was found.
bool HOMMatch3Well::ResolveMatches() {
  MatchResult result;
  ScanLines(true, result);
  ScanLines(false, result);
  OnMatches(result);
  return result.threes > 0 || result.fours > 0 || result.fives > 0;
}

// Uses GetBlockAt, not GetMatchableBlockAt, so moving blocks take part; offsets off the board give
// null and fail. The unused slots stay null for IsMatch.
bool HOMMatch3Well::TestPattern(BaseBlock* anchor, int32_t x, int32_t y, const Pattern& pattern,
                                Match* out) {
  std::array<BaseBlock*, 5> blocks{};
  blocks[0] = anchor;
  for (int32_t i = 0; i < pattern.count; ++i) {
    const auto& o = pattern.offsets[static_cast<size_t>(i)];
    BaseBlock* b = GetBlockAt(x + o.first, y + o.second);
    if (!b) return false;
    blocks[static_cast<size_t>(i + 1)] = b;
  }
  if (!IsMatch(blocks[0], blocks[1], blocks[2], blocks[3], blocks[4])) return false;
  if (out) {
    out->blocks = blocks;
    out->count = pattern.count + 1;
  }
  return true;
}

// Only the three-block groups are tried; the board counts as stuck when no block anchors any of
// them.
bool HOMMatch3Well::IsStuck() {
  if (IsEditing()) return false;
  if (stuck) return true;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      BaseBlock* a = GetBlockAt(x, y);
      if (!a) continue;
      for (int32_t group : {kThreeH, kThreeV}) {
        for (const Pattern& p : Patterns(group)) {
          if (TestPattern(a, x, y, p, nullptr)) return false;
        }
      }
    }
  }
  return true;
}

int32_t HOMMatch3Well::FindMoves(std::vector<Match>* out, bool allowThree, bool allowFour,
                                 bool allowFive, int32_t maximum) {
  // A board marked stuck reports no moves. A maximum of zero or less means no limit, and the limit
  // is checked before each anchor, so the count never exceeds it.
  if (stuck) return 0;
  int32_t count = 0;
  const std::pair<int32_t, bool> order[] = {{kFiveH, allowFive},  {kFourH, allowFour},
                                            {kThreeH, allowThree}, {kFiveV, allowFive},
                                            {kFourV, allowFour},  {kThreeV, allowThree}};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (maximum > 0 && count >= maximum) return count;
      BaseBlock* a = GetBlockAt(x, y);
      if (!a) continue;
      bool found = false;
      // At most one move is taken per anchor, the first found in order: five, four, three
      // horizontal, then the same vertically.
      for (const auto& [group, allowed] : order) {
        if (!allowed) continue;
        for (const Pattern& p : Patterns(group)) {
          Match m;
          if (!TestPattern(a, x, y, p, &m)) continue;
          ++count;
          if (out) out->push_back(m);
          found = true;
          break;
        }
        if (found) break;
      }
    }
  }
  return count;
}

// ---- refill and tiles ----------------------------------------------------------------------

void HOMMatch3Well::BuildSpawnCells() {
  // Spawn cells are listed row-major; Refill fills the empty ones each time it runs.
  spawnCells.clear();
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (IsSpawnCell(x, y)) spawnCells.emplace_back(x, y);
    }
  }
}

void HOMMatch3Well::Refill() {
  for (const auto& [x, y] : spawnCells) {
    if (GetBlockAt(x, y)) continue;
    // A spawn that yields no block is skipped, leaving the cell empty until the next refill.
    if (BaseBlock* block = SpawnBlock(x, y, -1.0f)) PutBlock(block, x, y);
  }
}

void HOMMatch3Well::WriteExtra(WriteLua& writer) {
  if (cells.empty()) return;
  writer.BeginTable("Tiles");
  for (const Cell* cell : cells) {
    // Only cells holding a tile are written.
    if (cell->tile < 0) continue;
    writer.BeginTable("");
    writer.WriteInt("x", cell->x);
    writer.WriteInt("y", cell->y);
    writer.WriteInt("ID", cell->tile);
    writer.EndTable(true);
  }
  writer.EndTable(false);
}

void HOMMatch3Well::ReadExtra(LuaPlus::LuaState* state) {
  if (cells.empty()) return;
  LuaPlus::LuaObject list = script::GetGlobal(state, "Tiles");
  if (!list.IsTable()) return;
  // The Lua list is walked from index 1; an entry lacking x, y or ID reads -1 and is skipped, and
  // cells not listed keep their current tile.
  const int count = list.GetLength();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = list.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    const int32_t x = script::ReadInt(entry, "x", -1);
    const int32_t y = script::ReadInt(entry, "y", -1);
    const int32_t id = script::ReadInt(entry, "ID", -1);
    if (x < 0 || y < 0 || id < 0) continue;
    // Checked in both axes: an x beyond the width would address the next row.
    if (!IsInside(x, y)) {
      VLOG(MSG_BADDATA, "Well " << fileName << ": tile " << i << " at " << x << ", " << y
                                << " lies outside the grid, skipped");
      continue;
    }
    if (Cell* cell = GetCell(x, y)) InitCell(*cell, x, y, id);
  }
}

}  // namespace hom
