/*
 * Implements the game's match-3 board on the framework's match-3 well. Each cell has a tile value:
 * -1 is a hole, 0 a board cell with no layers, and any higher value that many layers to clear. A
 * block killed over a layered cell flags it, and the next UpdateCell removes one layer. SetupLevel
 * sizes the grid from the record, loads the cells, builds the border and spawn cells, then
 * DealColours plans each spawn column's colours. Update counts the layers left, runs the end
 * countdown, reshuffle prompt and flights, and freezes the well once the end or skip flight is
 * done.
 */
#include "game/minigames/cuc_match3_well.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "game/minigames/cuc_match3_editor.h"
#include "game/tables/cuc_tables_shop.h"
#include "gameflow/popup_manager.h"

namespace {

constexpr int32_t kWeightedEntries = 100;

std::unique_ptr<CucMatch3Block> MakeNormalBlock(well::BaseWell* owner,
                                                const CucMatch3Info* record) {
  return std::make_unique<CucMatch3Block>(owner, record);
}

std::unique_ptr<CucMatch3Block> MakeWallBlock(well::BaseWell* owner, const CucMatch3Info* record) {
  return std::make_unique<CucMatch3BlockWall>(owner, record);
}

std::string TilePicture(const CucMatch3Info* record, int32_t value) {
  char name[300];
  // Example: TileImg "tile" and value 2 give "tile_2"; with no record the name is "_2".
  std::snprintf(name, sizeof(name), "%s_%i", record ? record->TileImg.c_str() : "", value);
  return name;
}

// The direction from a point to an entry's centre; straight down when they coincide, so
// that the flight still leaves the screen.
Vec2 FlightDirection(const Vec2& centre, const Vec2& from) {
  const Vec2 d = centre - from;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // The negated test also sends a NaN length to the straight-down fallback.
  if (!(length > 1e-6f)) return Vec2(0.0f, 1.0f);
  return d * (1.0f / length);
}

// A colour index drawn by the record's weights among the colours not left out; by all of
// them when every weighted colour is left out.
int32_t DrawColour(const CucMatch3Info& record, const std::vector<bool>& leftOut) {
  num::WeightedRandom picker(kWeightedEntries);
  picker.Resize(CucMatch3Info::kColours);
  // kept sums only the non-negative weights of colours still allowed. Example: weights {3, 0, 5}
  // with colour 2 left out give kept 3.
  float kept = 0.0f;
  for (int32_t i = 0; i < CucMatch3Info::kColours; ++i) {
    const auto weight = static_cast<float>(record.BlockCounts[i]);
    const bool out = leftOut[static_cast<size_t>(i)];
    picker.SetWeight(i, out ? 0.0f : weight);
    kept += out ? 0.0f : std::max(weight, 0.0f);
  }
  // When nothing allowed has weight, every colour gets its weight back, so a colour is still drawn
  // even if it completes a line.
  if (!(kept > 0.0f)) {
    for (int32_t i = 0; i < CucMatch3Info::kColours; ++i) {
      picker.SetWeight(i, static_cast<float>(record.BlockCounts[i]));
    }
  }
  picker.UpdateTotal();
  return picker.Pick();
}

// Colours by cell, row by row; -1 where no block stands.
struct ColourGrid {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<int32_t> colours;

  int32_t At(int32_t x, int32_t y) const {
    // Out-of-grid positions read as -1, like holes, so runs stop at edges and at holes alike.
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return colours[static_cast<size_t>(y * width + x)];
  }
  // Whether the cell's block stands in a line of three of its colour.
  bool InLine(int32_t x, int32_t y) const {
    const int32_t c = At(x, y);
    if (c < 0) return false;
    // A run counts the cell itself plus matching cells on both sides. Example: a row red, red,
    // red, red gives 4 from any of them.
    auto run = [&](int32_t dx, int32_t dy) {
      int32_t n = 1;
      for (int32_t i = 1; At(x + i * dx, y + i * dy) == c; ++i) ++n;
      for (int32_t i = 1; At(x - i * dx, y - i * dy) == c; ++i) ++n;
      return n;
    };
    // Only rows and columns count; diagonals never make a line.
    return run(1, 0) >= 3 || run(0, 1) >= 3;
  }
  bool HasLine() const {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        if (InLine(x, y)) return true;
      }
    }
    return false;
  }
  // Whether one swap of two neighbouring blocks makes a line.
  bool HasMove() {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
          const int32_t a = At(x, y);
          const int32_t b = At(x + dx, y + dy);
          if (a < 0 || b < 0 || a == b) continue;
          // The swap is made in place and undone before the result is used, so the grid is
          // unchanged when the function returns.
          auto& ca = colours[static_cast<size_t>(y * width + x)];
          auto& cb = colours[static_cast<size_t>((y + dy) * width + x + dx)];
          std::swap(ca, cb);
          const bool line = InLine(x, y) || InLine(x + dx, y + dy);
          std::swap(ca, cb);
          if (line) return true;
        }
      }
    }
    return false;
  }
};

}  // namespace

// ---- blocks --------------------------------------------------------------------------------

CucMatch3Block::CucMatch3Block(well::BaseWell* owner, const CucMatch3Info* levelRecord)
    : HOMMinigameWellBlock(owner), record(levelRecord) {}

CucMatch3Block::~CucMatch3Block() = default;

// Example: BlockImg "gem" with colour "red" gives "gem_red", or "gem_red_selected" while selected.
// SetImage runs only when that name differs from the current one.
void CucMatch3Block::UpdateLook() {
  std::string picture = (record ? record->BlockImg : std::string()) + "_" + ColorName(colour);
  if (state == well::kBlockSelected) picture += "_selected";
  if (sprite.name != picture) sprite.SetImage(picture, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

// A block falls only into a board cell below it; a hole or the bottom edge holds it.
bool CucMatch3Block::CanFall() {
  auto* board = dynamic_cast<CucMatch3Well*>(well);
  return board && board->IsBoardCell(cellX, cellY + 1);
}

void CucMatch3Block::OnKilled() {
  auto* board = dynamic_cast<CucMatch3Well*>(well);
  if (!board) return;
  // The cell the block was heading to is flagged only when it is inside the grid and has layers;
  // UpdateCell consumes the flag.
  if (hom::HOMMatch3Well::Cell* cell = board->GetCell(targetX, targetY)) {
    if (board->IsInside(targetX, targetY) && cell->tile > 0) ++cell->counterA;
  }
  board->PlayClearBlockFX(this);
}

CucMatch3BlockWall::CucMatch3BlockWall(well::BaseWell* owner, const CucMatch3Info* levelRecord)
    : CucMatch3Block(owner, levelRecord) {
  // IsWall reads this flag to tell wall blocks apart.
  wall = true;
}

void CucMatch3BlockWall::UpdateLook() {
  if (sprite.name != "fade_bg") sprite.SetImage("fade_bg", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

CucMatch3BlockFactory::Factory& CucMatch3BlockFactory::Instance() {
  // The factory is built once, on first use, with the "normal" and "wall" makers, and is never
  // deleted.
  static Factory* factory = [] {
    auto* f = new Factory();
    f->Register("normal", &MakeNormalBlock);
    f->Register("wall", &MakeWallBlock);
    return f;
  }();
  return *factory;
}

std::unique_ptr<CucMatch3Block> CucMatch3BlockFactory::CreateBlock(const std::string& type,
                                                                   well::BaseWell* owner,
                                                                   const CucMatch3Info* record) {
  std::string head;
  std::string inner;
  // Only the part before any bracketed section picks the maker. An unknown type falls back to a
  // plain block, so MakeBlock always receives one.
  util::SplitEnclosed(type, '[', ']', head, inner);
  std::unique_ptr<CucMatch3Block> block = Instance().Create(head, owner, record);
  if (!block) block = std::make_unique<CucMatch3Block>(owner, record);
  return block;
}

// ---- border --------------------------------------------------------------------------------

CucMatch3WellBorder::CucMatch3WellBorder(CucMatch3Well* owner, const std::string& imageSet)
    : WellBorder(owner, imageSet, 0), board(owner) {}

CucMatch3WellBorder::~CucMatch3WellBorder() = default;

// Everything that is not a board cell, including positions off the grid, is framed.
bool CucMatch3WellBorder::IsFrameCell(int32_t x, int32_t y) { return !board->IsBoardCell(x, y); }

bool CucMatch3WellBorder::IsPlayable(int32_t x, int32_t y) { return board->IsBoardCell(x, y); }

// ---- flights -------------------------------------------------------------------------------

CucMatch3ReshuffleMover::~CucMatch3ReshuffleMover() = default;

void CucMatch3ReshuffleMover::InitEntry(Entry& entry) {
  const Vec2 centre = entry.position + board->cellSize * 0.5f;
  // Blocks spread away from the point (0.5, 0.95) at speed 0.15 while a constant downward
  // acceleration pulls them off the bottom.
  const Vec2 direction = FlightDirection(centre, Vec2(0.5f, 0.95f));
  entry.velocity = direction * 0.15f;
  entry.acceleration = Vec2(0.0f, 1.0f);
  // Below the screen already: it has nowhere to fall out of.
  if (entry.position.y >= 1.0f) ++finished;
}

void CucMatch3ReshuffleMover::Step(Entry& entry, float dt) {
  const float before = entry.position.y;
  WellMoveEnd::Step(entry, dt);
  // Counting only the step that crosses y = 1 counts each entry once; InitEntry covers entries
  // that start below.
  if (before < 1.0f && entry.position.y >= 1.0f) ++finished;
}

CucMatch3WellEndMover::~CucMatch3WellEndMover() = default;

bool CucMatch3WellEndMover::IsOffScreen(const Vec2& p) const {
  // Positions are top-left corners, so a block counts as gone to the left or top only once it is a
  // whole cell width or height past the edge.
  return p.x < -board->cellSize.x || p.x > 1.0f || p.y < -board->cellSize.y || p.y > 1.0f;
}

void CucMatch3WellEndMover::InitEntry(Entry& entry) {
  const Vec2 centre = entry.position + board->cellSize * 0.5f;
  // Blocks fly outward from the screen centre at speed 0.3 and keep speeding up along the same
  // direction.
  const Vec2 direction = FlightDirection(centre, Vec2(0.5f, 0.5f));
  entry.velocity = direction * 0.3f;
  entry.acceleration = direction * 0.75f;
  // Off the screen already: it never crosses the edge, so it counts as gone.
  if (IsOffScreen(entry.position)) ++finished;
}

void CucMatch3WellEndMover::Step(Entry& entry, float dt) {
  const bool wasOn = !IsOffScreen(entry.position);
  WellMoveEnd::Step(entry, dt);
  if (wasOn && IsOffScreen(entry.position)) ++finished;
}

// ---- the well ------------------------------------------------------------------------------

CucMatch3Well::CucMatch3Well(hom::HOMMinigameWell* owningMinigame, void* ownerObject)
    : HOMMatch3Well(owningMinigame, ownerObject) {
  SetBlockSpeed(kBlockSpeed);
}

CucMatch3Well::~CucMatch3Well() {
  reshuffleMover.reset();
  endMover.reset();
  skipMover.reset();
  DeleteEditor();
  border.reset();
}

bool CucMatch3Well::IsWall(const well::BaseBlock* block) {
  const auto* b = dynamic_cast<const CucMatch3Block*>(block);
  return b && b->wall;
}

bool CucMatch3Well::IsBoardCell(int32_t x, int32_t y) {
  if (!IsInside(x, y)) return false;
  Cell* cell = GetCell(x, y);
  // IsInside is checked first, so GetCell is never asked about off-grid positions.
  return cell && cell->tile >= 0;
}

void CucMatch3Well::SetupLevel(const CucMatch3Info* levelRecord) {
  record = levelRecord;
  tileLayers = 0;
  // Each new level starts with a full end countdown.
  endCountdown.remaining = endCountdown.duration;
  border.reset();
  reshuffleMover.reset();
  if (!record) return;
  // Block sizes in pixels become fractions of the screen. Example: 64 pixels on a 1024-wide screen
  // is 0.0625.
  const Vec2 cell(static_cast<float>(record->BlockSizeX) * ScreenMetrics.invWidth,
                  static_cast<float>(record->BlockSizeY) * ScreenMetrics.invHeight);
  // Example: a cell width of 0.0625 gives 1 + 16 = 17 columns. The extra column covers a partial
  // cell at the edge.
  const int32_t columns = 1 + static_cast<int32_t>(std::floor(1.0f / cell.x));
  const int32_t rows = 1 + static_cast<int32_t>(std::floor(1.0f / cell.y));
  SetGeometry(columns, rows, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), cell);
  SetOrigin(Vec2(static_cast<float>(record->WellOffsetX) * ScreenMetrics.invWidth,
                 static_cast<float>(record->WellOffsetY) * ScreenMetrics.invHeight));
  // Spawn cells are built after the cells are loaded, and DealColours runs last because it reads
  // spawnCells.
  LoadAll(record->Well, -1);
  if (!record->BorderImg.empty()) {
    border = std::make_unique<CucMatch3WellBorder>(this, record->BorderImg);
    border->Rebuild();
  }
  BuildSpawnCells();
  ClearBlocks();
  ResetMoveState();
  DealColours();
}

void CucMatch3Well::DealColours() {
  // One list per spawn cell is emptied first, so a board without a usable record falls back to
  // random spawn colours.
  dealt.assign(spawnCells.size(), {});
  if (!record || record->BlockTotal < 1 || width <= 0 || height <= 0) return;
  // The grid starts with every position at -1.
  ColourGrid grid{width, height, std::vector<int32_t>(static_cast<size_t>(width * height), -1)};
  // A colouring of three colours or more without lines nearly always has a move; a few more
  // draws find one where it has not.
  constexpr int kTries = 64;
  std::vector<bool> leftOut(CucMatch3Info::kColours);
  // At most 64 colourings are tried; if none passes, the last one is used even with a ready line
  // or no move.
  for (int attempt = 0; attempt < kTries; ++attempt) {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        int32_t& colour = grid.colours[static_cast<size_t>(y * width + x)];
        colour = -1;
        // Holes keep -1, so they break runs both while colours are drawn and in the later checks.
        if (!IsBoardCell(x, y)) continue;
        std::fill(leftOut.begin(), leftOut.end(), false);
        // The two blocks before it in its row or its column, when of one colour, leave that
        // colour out: it would make the third.
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
          // Only the cells to the left and above are examined, because cells to the right and
          // below are not coloured yet. Example: two reds just left of the cell leave red out.
          const int32_t near = grid.At(x - dx, y - dy);
          const bool pair = near >= 0 && near == grid.At(x - 2 * dx, y - 2 * dy);
          if (pair && near < CucMatch3Info::kColours) {
            leftOut[static_cast<size_t>(near)] = true;
          }
        }
        colour = DrawColour(*record, leftOut);
      }
    }
    if (!grid.HasLine() && grid.HasMove()) break;
  }
  // A spawn cell heads a run of board cells down its column; its blocks fall to the run's
  // foot one after the other, so the lowest cell's colour is handed out first.
  for (size_t i = 0; i < spawnCells.size(); ++i) {
    const auto [x, y0] = spawnCells[i];
    // Colours are pushed from the spawn cell downward. Example: a column of cells at y = 2..4
    // stores [c2, c3, c4], and the first block spawned gets c4.
    for (int32_t y = y0; IsBoardCell(x, y); ++y) dealt[i].push_back(grid.At(x, y));
  }
}

int32_t CucMatch3Well::NextSpawnColour(int32_t x, int32_t y) {
  // Only a spawn cell whose planned list still holds colours takes from it.
  for (size_t i = 0; i < spawnCells.size() && i < dealt.size(); ++i) {
    if (spawnCells[i].first != x || spawnCells[i].second != y || dealt[i].empty()) continue;
    const int32_t colour = dealt[i].back();
    dealt[i].pop_back();
    return colour;
  }
  // Other cells, and spawn cells whose list has run out, get a weighted random colour.
  return well::BaseBlock::ColorIndex(PickBlockColor());
}

bool CucMatch3Well::LoadLevelFile(const std::string& file) {
  // Blocks and decorations are removed before the new file is read.
  ClearBlocks();
  ClearDecorations();
  // A level lists only its board cells: the others become holes again.
  for (Cell* cell : cells) SetCellTiles(*cell, cell->x, cell->y, -1);
  const bool loaded = LoadAll(file, -1);
  // Blocks are cleared again after loading, so no block remains whatever the file placed, and the
  // border then follows the new cell layout.
  ClearBlocks();
  if (border) border->Rebuild();
  return loaded;
}

void CucMatch3Well::ClearBlocks() {
  ResetMoveState();
  DeleteGridBlocks();
}

std::string CucMatch3Well::PickBlockColor() {
  // Without a record, or when BlockTotal is below 1, every pick is "red".
  if (!record || record->BlockTotal < 1) return "red";
  num::WeightedRandom picker(kWeightedEntries);
  picker.Resize(CucMatch3Info::kColours);
  for (int32_t i = 0; i < CucMatch3Info::kColours; ++i) {
    picker.SetWeight(i, static_cast<float>(record->BlockCounts[i]));
  }
  picker.UpdateTotal();
  return well::BaseBlock::ColorName(picker.Pick());
}

void CucMatch3Well::PlayClearBlockFX(well::BaseBlock* block) {
  if (record && !record->ClearBlockFX.empty()) PlayBlockEffect(block, record->ClearBlockFX);
}

void CucMatch3Well::HintBlock(well::BaseBlock* block) {
  // Only framework well blocks can shake, but the record's hint effect plays for any block.
  if (auto* b = dynamic_cast<hom::HOMMinigameWellBlock*>(block)) b->StartShake(false, 1.0f);
  if (record && !record->HintBlockFX.empty()) PlayBlockEffect(block, record->HintBlockFX);
}

void CucMatch3Well::MoveAllBlocks(well::WellMoveEnd& mover) {
  std::vector<well::BaseBlock*> blocks;
  CollectAllBlocks(blocks);
  // All blocks are gathered before any is removed, so removals do not disturb the walk. Each block
  // is marked cleared, handed to the mover and taken off the grid.
  for (well::BaseBlock* block : blocks) {
    block->SetCleared();
    mover.AddBlock(block);
    RemoveBlock(block, false);
  }
}

void CucMatch3Well::Skip() {
  // After the end's flight the well is frozen: nothing is left to skip.
  if (endMover || skipMover || IsFrozen()) return;
  ResetMoveState();
  stuckTimer.remaining = stuckTimer.duration;
  edgeScroll = false;
  skipMover = std::make_unique<CucMatch3WellSkipMover>(this);
  MoveAllBlocks(*skipMover);
}

void CucMatch3Well::Reshuffle() {
  // Only a stuck board reshuffles; the flag is cleared at once, and any earlier reshuffle flight
  // is dropped before a new one starts.
  if (!stuck) return;
  stuck = false;
  reshuffleMover.reset();
  reshuffleMover = std::make_unique<CucMatch3ReshuffleMover>(this);
  MoveAllBlocks(*reshuffleMover);
  ResetMoveState();
  // The emptied board is dealt anew, as at the opening.
  DealColours();
}

well::BaseBlock* CucMatch3Well::CreateBlock(const std::string& type, const std::string& colourName,
                                            int32_t x, int32_t y, int32_t w, int32_t h) {
  // Negative cells and occupied areas are refused. With randomColours set, the requested colour is
  // replaced by a weighted pick.
  if (x < 0 || y < 0 || !IsAreaFree(x, y, w, h)) return nullptr;
  const std::string colour = randomColours ? PickBlockColor() : colourName;
  return MakeBlock(type, well::BaseBlock::ColorIndex(colour), x, y, w, h);
}

well::BaseBlock* CucMatch3Well::MakeBlock(const std::string& type, int32_t colour, int32_t x,
                                          int32_t y, int32_t w, int32_t h) {
  std::unique_ptr<CucMatch3Block> block = CucMatch3BlockFactory::CreateBlock(type, this, record);
  block->SetColor(colour);
  block->SetCell(x, y);
  block->SetSize(w, h);
  block->UpdateLook();
  // busy marks the board as active, and Update's end check waits while it is set.
  busy = true;
  return block.release();
}

well::BaseBlock* CucMatch3Well::SpawnBlock(int32_t x, int32_t y, float /*delay*/) {
  if (x < 0 || y < 0 || !IsAreaFree(x, y, 1, 1)) return nullptr;
  // Spawned blocks are always of type "normal" and take their colour from the planned lists first.
  return MakeBlock("normal", NextSpawnColour(x, y), x, y, 1, 1);
}

void CucMatch3Well::Refill() {
  // No refill happens while the editor is open, while a flight is running or once the well is
  // frozen.
  if (IsEditing() || HasMover() || IsFrozen()) return;
  HOMMatch3Well::Refill();
}

void CucMatch3Well::InitCell(Cell& cell, int32_t x, int32_t y, int32_t tile) {
  HOMMatch3Well::InitCell(cell, x, y, tile);
  // A layerless board cell shows the editor tile, which DrawCell hides outside editing. Layered
  // cells show the picture for their count, and holes keep the base look.
  if (tile == 0) {
    cell.sprite.SetImage(kEditorTile, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    cell.sprite.size = cellSize;
  } else if (tile > 0) {
    cell.sprite.SetImage(TilePicture(record, tile), Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    cell.sprite.size = cellSize;
  }
}

void CucMatch3Well::UpdateCell(Cell& cell, float dt) {
  // Example: a flagged cell at 2 plays the effect, drops to 1 and switches to the picture for 1. A
  // further kill takes it to 0, where DrawCell hides it outside editing.
  if (cell.tile >= 1 && cell.counterA != 0) {
    if (record && !record->ClearTileFX.empty()) {
      PlayCellEffect(record->ClearTileFX, cell.x, cell.y, 1, 1);
    }
    --cell.tile;
    cell.counterA = 0;
    if (cell.tile > 0) {
      cell.sprite.SetImage(TilePicture(record, cell.tile), Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f),
                           false);
      cell.sprite.size = cellSize;
    }
  }
  // Each call on a cell with layers left adds one to tileLayers, which Update zeroes before the
  // base update and then reads as the number of layered cells.
  if (cell.tile >= 1) {
    ++tileLayers;
    HOMMatch3Well::UpdateCell(cell, dt);
  }
}

void CucMatch3Well::DrawCell(Cell& cell) {
  // Layerless board cells show only while editing; holes and layered cells go to the base draw.
  if (cell.tile == 0 && !IsEditing()) return;
  HOMMatch3Well::DrawCell(cell);
}

bool CucMatch3Well::IsMatch(well::BaseBlock* a, well::BaseBlock* b, well::BaseBlock* c,
                            well::BaseBlock* d, well::BaseBlock* e) {
  // At least three of the five slots must hold a block.
  well::BaseBlock* const line[5] = {a, b, c, d, e};
  int32_t present = 0;
  for (well::BaseBlock* block : line) present += block ? 1 : 0;
  if (present < 3) return false;
  int32_t reference = 33;  // "none" until a colour other than "any" is seen
  bool seen = false;
  for (well::BaseBlock* block : line) {
    // Empty slots and "any" blocks are skipped. All other blocks must share the first such colour.
    // Example: any, red, red match; red, blue, red do not; a line made only of "any" blocks
    // matches.
    if (!block || block->colour == well::kColorAny) continue;
    if (!seen) {
      reference = block->colour;
      seen = true;
    } else if (block->colour != reference) {
      return false;
    }
  }
  return true;
}

void CucMatch3Well::OnMatches(MatchResult& result) {
  for (const Match& match : result.matches) {
    for (int32_t i = 0; i < match.count; ++i) {
      if (well::BaseBlock* block = match.blocks[static_cast<size_t>(i)]) block->Kill();
    }
  }
}

void CucMatch3Well::OnSwapStart(well::BaseBlock* a, well::BaseBlock* b) {
  a->tint = 0x40FFFFFF;
  b->tint = 0x40FFFFFF;
}

void CucMatch3Well::OnSwapDone(well::BaseBlock* a, well::BaseBlock* b) {
  a->tint = 0xFFFFFFFF;
  b->tint = 0xFFFFFFFF;
}

bool CucMatch3Well::IsSpawnCell(int32_t x, int32_t y) {
  // A spawn cell is a board cell whose upper neighbour is a hole or lies above the top row.
  return IsBoardCell(x, y) && !IsBoardCell(x, y - 1);
}

void CucMatch3Well::Draw() {
  // Order: border beneath, the board over it, then any flights on top.
  if (border) border->Draw();
  HOMMatch3Well::Draw();
  if (reshuffleMover) reshuffleMover->Draw();
  if (endMover) endMover->Draw();
  if (skipMover) skipMover->Draw();
}

template <typename Mover>
bool CucMatch3Well::StepFlight(std::unique_ptr<Mover>& mover, float dt) {
  // Returns true only on the step that finishes the flight, which also frees the mover.
  mover->Update(dt);
  if (!mover->IsDone()) return false;
  mover.reset();
  return true;
}

void CucMatch3Well::Update(float dt) {
  // Zeroed here so that the UpdateCell calls made during the base update leave the count of
  // layered cells for this frame.
  tileLayers = 0;
  HOMMatch3Well::Update(dt);
  // An open editor holds the game: the board it shows is being built, not played.
  if (IsFrozen() || IsEditing()) return;
  // While the end or skip flight runs, the stuck timer is held full. Freezing when it lands stops
  // later skips and refills.
  if (endMover || skipMover) {
    stuckTimer.remaining = stuckTimer.duration;
    const bool done = endMover ? StepFlight(endMover, dt) : StepFlight(skipMover, dt);
    if (done) Freeze();
    return;
  }
  // With no reshuffle in flight: once no layers remain and the board is idle, the countdown runs
  // and then starts the end flight.
  if (!reshuffleMover) {
    if (tileLayers == 0 && !busy) {
      edgeScroll = false;
      endCountdown.Advance(dt);
      stuckTimer.remaining = stuckTimer.duration;
      if (endCountdown.IsFinished()) {
        endMover.reset();
        endMover = std::make_unique<CucMatch3WellEndMover>(this);
        MoveAllBlocks(*endMover);
      }
      return;
    }
    // Layers remain, so the end countdown starts over from full.
    endCountdown.remaining = endCountdown.duration;
    // A stuck, idle board shows the no-more-moves prompt, whose answer goes to OnReshufflePrompt.
    if (!busy && stuck) {
      gameflow::UIPopupManager::Instance().ShowPrompt(
          u"NO_MORE_MOVES_TITLE", u"NO_MORE_MOVES", u"OK",
          ui::EventDelegate::Make<&CucMatch3Well::OnReshufflePrompt>(this), false, true);
    }
    return;
  }
  // During a reshuffle flight both timers are held full.
  endCountdown.remaining = endCountdown.duration;
  stuckTimer.remaining = stuckTimer.duration;
  StepFlight(reshuffleMover, dt);
}

void CucMatch3Well::RebuildBorderAround(int32_t x, int32_t y) {
  if (!border) return;
  for (int32_t cy = y - 1; cy <= y + 1; ++cy) {
    // The cell and its eight neighbours are updated, since each frame piece depends on the cells
    // around it.
    for (int32_t cx = x - 1; cx <= x + 1; ++cx) border->UpdateCell(cx, cy);
  }
}

void CucMatch3Well::SetEditing(bool on) {
  if (on) {
    // Turning editing on twice keeps the existing editor. Blocks are cleared so the editor shows
    // cells only.
    if (editor) return;
    ClearBlocks();
    editor = new CucMatch3Editor(this);
    return;
  }
  // Leaving editing deletes the editor, then rebuilds spawn cells from the edited layout and deals
  // colours anew for it.
  DeleteEditor();
  BuildSpawnCells();
  ResetMoveState();
  DealColours();
}
