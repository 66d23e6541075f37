// The game's match-3 board: a tile-clearing well. Every playable cell may carry tile layers;
// a block cleared on a tiled cell takes one layer off; once no layer is left and the board
// has stood still for half a second every block flies off the screen and the well freezes.
// Beside it: the game's blocks (a normal one and a wall), colours drawn by the level's
// weights, the offer to reshuffle when no move is left, the skip, the frame and the three
// flights of blocks (reshuffle, end, skip). The well is also editable (tile brush editor).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/named_set.h"
#include "hom/puzzles/hom_well_block.h"
#include "hom/puzzles/hom_well_border.h"
#include "hom/puzzles/hom_well_editor.h"
#include "hom/puzzles/hom_well_match3.h"
#include "hom/puzzles/hom_well_scroll.h"

struct CucMatch3Info;
class CucMatch3Well;

namespace ui {
class UIWidget;
}

class CucMatch3Block : public hom::HOMMinigameWellBlock {
 public:
  CucMatch3Block(well::BaseWell* owner, const CucMatch3Info* record);
  ~CucMatch3Block() override;

  // The record's BlockImg + "_" + the colour name, "_selected" appended while selected.
  void UpdateLook() override;
  const char* GetTypeName() const override { return "normal"; }
  // Into a cell below that is part of the board.
  bool CanFall() override;
  // Clearing marks the tiled cell under the block once.
  void OnKilled() override;

  const CucMatch3Info* record;
  bool wall = false;
};

// Never falls, never drops with the stack, never wobbles, never swaps.
class CucMatch3BlockWall : public CucMatch3Block {
 public:
  CucMatch3BlockWall(well::BaseWell* owner, const CucMatch3Info* record);

  void UpdateLook() override;
  const char* GetTypeName() const override { return "wall"; }
  bool CanFall() override { return false; }
  bool CanBounce() override { return false; }
  bool CanShake() override { return false; }
};

class CucMatch3BlockFactory {
 public:
  using Factory = num::MetaFactory2<CucMatch3Block, well::BaseWell*, const CucMatch3Info*>;
  static Factory& Instance();
  // The part of the type before "[" names the creator; an unknown one gives a plain block.
  static std::unique_ptr<CucMatch3Block> CreateBlock(const std::string& type, well::BaseWell* owner,
                                                     const CucMatch3Info* record);
};

class CucMatch3WellBorder : public well::WellBorder {
 public:
  CucMatch3WellBorder(CucMatch3Well* owner, const std::string& imageSet);
  ~CucMatch3WellBorder() override;

  bool IsFrameCell(int32_t x, int32_t y) override;
  bool IsPlayable(int32_t x, int32_t y) override;

  CucMatch3Well* board;
};

// Blocks bursting from the bottom middle of the screen and falling out of it.
class CucMatch3ReshuffleMover : public well::WellMoveEnd {
 public:
  explicit CucMatch3ReshuffleMover(CucMatch3Well* owner) : board(owner) {}
  ~CucMatch3ReshuffleMover() override;

  void Step(Entry& entry, float dt) override;
  void InitEntry(Entry& entry) override;
  bool IsDone() const { return finished >= static_cast<int32_t>(entries.size()); }

  CucMatch3Well* board;
  int32_t finished = 0;
};

// Blocks flying outward from the screen centre, speeding up.
class CucMatch3WellEndMover : public well::WellMoveEnd {
 public:
  explicit CucMatch3WellEndMover(CucMatch3Well* owner) : board(owner) {}
  ~CucMatch3WellEndMover() override;

  void Step(Entry& entry, float dt) override;
  void InitEntry(Entry& entry) override;
  bool IsOffScreen(const Vec2& position) const;
  bool IsDone() const { return finished >= static_cast<int32_t>(entries.size()); }

  CucMatch3Well* board;
  int32_t finished = 0;
};

class CucMatch3WellSkipMover : public CucMatch3WellEndMover {
 public:
  using CucMatch3WellEndMover::CucMatch3WellEndMover;
};

class CucMatch3Well : public hom::HOMMatch3Well, public well::EditableWell {
 public:
  static constexpr float kEndTime = 0.5f;
  static constexpr float kBlockSpeed = 1.5f;
  static constexpr const char* kEditorTile = "well/editor_tile.png";

  CucMatch3Well(hom::HOMMinigameWell* owningMinigame, void* ownerObject);
  ~CucMatch3Well() override;

  // The level from its record: geometry, offset, level file, frame, spawn cells; the
  // level's own blocks are dropped (the refill fills the board).
  void SetupLevel(const CucMatch3Info* levelRecord);
  // Resets the move state and deletes every block of the grid.
  void ClearBlocks();
  // A colour name drawn by the record's weights; "red" without usable weights.
  std::string PickBlockColor();
  // Deals the colours an empty board is refilled with: drawn by the record's weights, but
  // with no line of three among them and a move to make. The player's tiles are only cleared
  // by the player's lines, never by the fill's own.
  void DealColours();
  void PlayClearBlockFX(well::BaseBlock* block);
  void HintBlock(well::BaseBlock* block);
  void Skip();
  // The no-more-moves prompt's answer: every block bursts away, the refill starts over.
  void Reshuffle();
  // A tile value for the cell: its picture follows (the editor's tile for 0, the layer
  // picture above 0).
  void SetCellTiles(Cell& cell, int32_t x, int32_t y, int32_t value) { InitCell(cell, x, y, value); }
  // Loads a level file into an emptied board (cells, decorations and blocks).
  bool LoadLevelFile(const std::string& file);
  void RebuildBorderAround(int32_t x, int32_t y);
  void SetEditing(bool on);

  void Freeze() { inputEnabled = false; }
  void Unfreeze() { inputEnabled = true; }
  bool IsFrozen() const { return !inputEnabled; }
  bool HasMover() const { return reshuffleMover || endMover || skipMover; }

  // The well.
  well::BaseBlock* CreateBlock(const std::string& type, const std::string& colourName, int32_t x,
                               int32_t y, int32_t w, int32_t h) override;
  void Draw() override;
  void Update(float dt) override;
  well::BaseBlock* SpawnBlock(int32_t x, int32_t y, float delay) override;
  bool IsEditing() override { return editor != nullptr; }
  bool IsComplete() override { return complete || IsFrozen(); }
  void Refill() override;
  void InitCell(Cell& cell, int32_t x, int32_t y, int32_t tile) override;
  void UpdateCell(Cell& cell, float dt) override;
  void DrawCell(Cell& cell) override;
  bool IsMatch(well::BaseBlock* a, well::BaseBlock* b, well::BaseBlock* c, well::BaseBlock* d,
               well::BaseBlock* e) override;
  void OnMatches(MatchResult& result) override;
  void OnSwapStart(well::BaseBlock* a, well::BaseBlock* b) override;
  void OnSwapDone(well::BaseBlock* a, well::BaseBlock* b) override;
  bool CanSwap(well::BaseBlock* block) override { return !IsWall(block); }
  bool IsSelectable(well::BaseBlock* block) override {
    return !IsWall(block) && HOMMatch3Well::IsSelectable(block);
  }
  bool CanMatch(well::BaseBlock* block) override {
    return !IsWall(block) && HOMMatch3Well::CanMatch(block);
  }
  bool IsSpawnCell(int32_t x, int32_t y) override;
  bool UsesTiles() override { return true; }
  bool EdgeScrollEnabled() override { return edgeScroll; }

  // The editable part.
  void ToggleEditor(bool on) override { SetEditing(on); }
  well::BaseWell* GetWell() override { return this; }
  well::BaseDecoration* CreateDecoration(const std::string&) override { return nullptr; }
  well::BaseDecoration* GetDecorationAt(const Vec2&) override { return nullptr; }
  void RemoveDecoration(well::BaseDecoration*) override {}
  well::BaseBlock* CreateBlock(const std::string&) override { return nullptr; }
  std::string GetFileName() override { return fileName; }

  static bool IsWall(const well::BaseBlock* block);
  // A cell that is part of the board (tile value 0 or more).
  bool IsBoardCell(int32_t x, int32_t y);

  const CucMatch3Info* record = nullptr;
  math::Counter endCountdown{kEndTime, kEndTime};
  int32_t tileLayers = 0;
  bool randomColours = true;
  bool edgeScroll = false;
  std::unique_ptr<CucMatch3ReshuffleMover> reshuffleMover;
  std::unique_ptr<CucMatch3WellEndMover> endMover;
  std::unique_ptr<CucMatch3WellSkipMover> skipMover;
  std::unique_ptr<CucMatch3WellBorder> border;
  // The dealt colours each spawn cell still hands out (same order as the spawn cells), the
  // one for the lowest cell of its column last.
  std::vector<std::vector<int32_t>> dealt;

 private:
  // A spawned block's colour: the next dealt one, else one drawn by the weights.
  int32_t NextSpawnColour(int32_t x, int32_t y);
  well::BaseBlock* MakeBlock(const std::string& type, int32_t colour, int32_t x, int32_t y,
                             int32_t w, int32_t h);
  void OnReshufflePrompt(int32_t, ui::UIWidget*) { Reshuffle(); }
  // Every block of the grid leaves it for the mover, which owns it from then on.
  void MoveAllBlocks(well::WellMoveEnd& mover);
  // Steps a flight; true once it has finished (it is then deleted).
  template <typename Mover>
  bool StepFlight(std::unique_ptr<Mover>& mover, float dt);
};
