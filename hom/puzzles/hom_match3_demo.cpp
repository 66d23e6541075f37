/*
 * Supplies the demo match-3 kind. Its blocks take a picture from their colour and gain a frame
 * when selected. The board's tile cells decide where blocks lie, fall and appear, and a border is
 * drawn on the cells that are not tiles. The minigame sizes and centres the board from its
 * parameters, loads the row's level file or a default one, and then has the board build its spawn
 * cells and border. Matches kill blocks and count them toward the goal, and new blocks take random
 * palette colours.
 */
#include "hom/puzzles/hom_match3_demo.h"

#include <algorithm>
#include <cstdlib>

#include "core/screen_metrics.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_minigame_registry.h"

namespace hom {

namespace {

const char* const kDemoWellLevel = "levels/demo_well.lua";
const char* const kDemoBorderPrefix = "well_border";
const int32_t kDemoPalette[] = {0, 1, 2, 3, 4};  // blue, green, red, yellow, purple

// Null when the well is not a demo board.
DemoMatch3Well* DemoBoardOf(well::BaseWell* w) { return dynamic_cast<DemoMatch3Well*>(w); }

HOMMinigameBase* MakeMatch3Demo(HOMRoom* room) { return new DemoMatch3Minigame(room); }

}  // namespace

// ---- block ---------------------------------------------------------------------------------

DemoWellBlock::DemoWellBlock(well::BaseWell* owner) : HOMMinigameWellBlock(owner) {}

void DemoWellBlock::UpdateLook() {
  // The sprite is reloaded only when the colour, and so the picture name, has changed.
  const std::string picture = std::string("well_block_") + ColorName(colour);
  if (sprite.name != picture) sprite.SetImage(picture, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  // The frame picture is loaded on first selection and kept afterwards.
  if (state == well::kBlockSelected && !frame.HasImage()) {
    frame.SetImage("well_block_frame", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  }
}

void DemoWellBlock::DrawAt(const Vec2& position) {
  HOMMinigameWellBlock::DrawAt(position);
  if (state != well::kBlockSelected || !frame.HasImage()) return;
  // The frame follows the shake offset so it stays on the moving block.
  frame.SetRect(shaking ? position + shakeOffset : position, pixelSize, 0.0f, tint);
  frame.Render();
}

bool DemoWellBlock::CanFall() {
  DemoMatch3Well* board = DemoBoardOf(well);
  // Checks the cell just below the block's bottom row: a 1-tall block at row 3 checks row 4.
  // Returns false on a board that is not a demo board.
  return board && board->IsTileCell(cellX, cellY + height);
}

// ---- border --------------------------------------------------------------------------------

DemoWellBorder::DemoWellBorder(DemoMatch3Well* owner, const std::string& prefix)
    : WellBorder(owner, prefix, 0), board(owner) {}

// Frame and playable cells are exact opposites: each non-tile cell is frame, including those
// outside the board.
bool DemoWellBorder::IsFrameCell(int32_t x, int32_t y) { return !board->IsTileCell(x, y); }

bool DemoWellBorder::IsPlayable(int32_t x, int32_t y) { return board->IsTileCell(x, y); }

// ---- board ---------------------------------------------------------------------------------

DemoMatch3Well::DemoMatch3Well(HOMMinigameWell* owningMinigame)
    : HOMMatch3Well(owningMinigame, owningMinigame),
      palette(std::begin(kDemoPalette), std::end(kDemoPalette)) {}

DemoMatch3Well::~DemoMatch3Well() { delete border; }

bool DemoMatch3Well::IsTileCell(int32_t x, int32_t y) {
  // Outside the board there is no tile; a negative tile index marks a hole.
  if (!IsInside(x, y)) return false;
  Cell* cell = GetCell(x, y);
  return cell && cell->tile >= 0;
}

well::BaseBlock* DemoMatch3Well::CreateBlock(const std::string& type,
                                             const std::string& colourName, int32_t /*x*/,
                                             int32_t /*y*/, int32_t w, int32_t h) {
  // Only "normal" blocks exist here, and any other type makes nothing. The position is unused, and
  // sizes below 1 become 1.
  if (type != "normal") return nullptr;
  auto* block = new DemoWellBlock(this);
  block->SetColor(well::BaseBlock::ColorIndex(colourName));
  block->SetSize(std::max(w, 1), std::max(h, 1));
  block->UpdateLook();
  return block;
}

well::BaseBlock* DemoMatch3Well::SpawnBlock(int32_t x, int32_t y, float /*delay*/) {
  if (palette.empty()) return nullptr;
  // Example: with five colours, a random 12 gives index 2.
  const int32_t colour = palette[static_cast<size_t>(MinigameRand()) % palette.size()];
  return CreateBlock("normal", well::BaseBlock::ColorName(colour), x, y, 1, 1);
}

bool DemoMatch3Well::IsMatch(well::BaseBlock* a, well::BaseBlock* b, well::BaseBlock* c,
                             well::BaseBlock* d, well::BaseBlock* e) {
  // Takes up to five blocks. Null slots are skipped, and any-colour blocks count toward the three
  // but set no colour. The first real colour must then hold for the rest. Any, red, red matches;
  // red, any, blue does not; three any-colour blocks match.
  well::BaseBlock* const line[5] = {a, b, c, d, e};
  int32_t present = 0;
  int32_t colour = -1;
  for (well::BaseBlock* block : line) {
    if (!block) continue;
    ++present;
    if (block->colour == well::kColorAny) continue;
    if (colour < 0) {
      colour = block->colour;
    } else if (block->colour != colour) {
      return false;
    }
  }
  return present >= 3;
}

void DemoMatch3Well::OnMatches(MatchResult& result) {
  for (const Match& match : result.matches) {
    for (int32_t i = 0; i < match.count; ++i) {
      well::BaseBlock* block = match.blocks[static_cast<size_t>(i)];
      // Blocks already dying are neither killed nor counted again.
      if (!block || block->state == well::kBlockDying) continue;
      block->Kill();
      ++cleared;
    }
  }
  // A goal of 0 never completes, and the complete check keeps SetComplete to a single call.
  if (goal > 0 && cleared >= goal && !IsComplete()) SetComplete();
}

void DemoMatch3Well::OnSwapStart(well::BaseBlock* a, well::BaseBlock* b) {
  // Both blocks keep this tint for the swap; OnSwapDone sets them back to 0xFFFFFFFF.
  a->tint = 0x40FFFFFF;
  b->tint = 0x40FFFFFF;
}

void DemoMatch3Well::OnSwapDone(well::BaseBlock* a, well::BaseBlock* b) {
  a->tint = 0xFFFFFFFF;
  b->tint = 0xFFFFFFFF;
}

bool DemoMatch3Well::IsSpawnCell(int32_t x, int32_t y) {
  // A tile with no tile above it, including any in the top row since row -1 is outside: a column
  // whose tiles start at row 2 spawns at row 2.
  return IsTileCell(x, y) && !IsTileCell(x, y - 1);
}

void DemoMatch3Well::InitCell(Cell& cell, int32_t x, int32_t y, int32_t tile) {
  HOMMatch3Well::InitCell(cell, x, y, tile);
  // Non-tile cells lose their sprite, so nothing is drawn under holes.
  if (tile >= 0) {
    cell.sprite.SetImage("well_tile", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    cell.sprite.size = cellSize;
  } else {
    cell.sprite.Release();
  }
}

void DemoMatch3Well::Draw() {
  // The border is drawn first so the board's tiles and blocks go over it.
  if (border) border->Draw();
  HOMMatch3Well::Draw();
}

void DemoMatch3Well::OnLevelReady() {
  // Called after each level load; the old border is freed and a new one is built for the new tile
  // layout.
  BuildSpawnCells();
  delete border;
  border = new DemoWellBorder(this, kDemoBorderPrefix);
  border->Rebuild();
}

// ---- minigame ------------------------------------------------------------------------------

DemoMatch3Minigame::DemoMatch3Minigame(HOMRoom* minigameRoom) : HOMMinigameMatch3(minigameRoom) {}

well::BaseWell* DemoMatch3Minigame::CreateGameObject() {
  auto* board = new DemoMatch3Well(this);
  // Width and height are kept in 1..64 and the cell size at least one pixel, and pixels become
  // screen fractions. Example: 48-pixel cells on a 1024-wide screen are 0.046875 wide and ten of
  // them 0.46875, so the board starts at x 0.265625 to sit centred.
  const int32_t w = std::clamp(static_cast<int32_t>(GetParam("Width", 10.0f)), 1, 64);
  const int32_t h = std::clamp(static_cast<int32_t>(GetParam("Height", 10.0f)), 1, 64);
  const float pixels = std::max(GetParam("CellSize", 48.0f), 1.0f);
  const Vec2 cell(pixels * ScreenMetrics.invWidth, pixels * ScreenMetrics.invHeight);
  const Vec2 view(cell.x * static_cast<float>(w), cell.y * static_cast<float>(h));
  board->SetGeometry(w, h, Vec2(0.0f, 0.0f), view, cell);
  board->SetOrigin(Vec2((1.0f - view.x) * 0.5f, (1.0f - view.y) * 0.5f));
  board->SetBlockSpeed(GetParam("Speed", 1.0f));
  // The goal defaults to 0, so a board without one never completes.
  board->goal = static_cast<int32_t>(GetParam("Goal", 0.0f));
  return board;
}

void DemoMatch3Minigame::NewGame() {
  auto* board = dynamic_cast<DemoMatch3Well*>(GetGameObject());
  if (!board) return;
  // The row's custom data names the level file; with none, the default level is used.
  const std::string file = data && !data->CustomData.empty() ? data->CustomData : kDemoWellLevel;
  board->LoadAll(file, 0);
  // Must follow LoadAll so the spawn cells and border match the loaded tiles.
  board->OnLevelReady();
}

int32_t DemoMatch3Minigame::Hint(int32_t /*value*/) {
  auto* board = dynamic_cast<DemoMatch3Well*>(GetGameObject());
  if (!board) return kHintNone;
  std::vector<HOMMatch3Well::Match> moves;
  // Only the first move found is shown, by shaking its blocks; with no move there is no hint.
  if (board->FindMoves(&moves, true, true, true, 1) == 0) return kHintNone;
  for (int32_t i = 0; i < moves[0].count; ++i) {
    if (auto* block = dynamic_cast<HOMMinigameWellBlock*>(moves[0].blocks[static_cast<size_t>(i)])) {
      block->StartShake(false, 1.0f);
    }
  }
  return kHintGiven;
}

void RegisterMatch3DemoKind() {
  // false keeps an existing "match3_demo" creator.
  HOMMinigameTypeRegistry::Instance().Add("match3_demo", &MakeMatch3Demo, false);
}

}  // namespace hom
