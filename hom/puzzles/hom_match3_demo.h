// The demo's match-3 kind, "match3_demo": a plain block with one picture per colour, a board
// that matches by colour ("any" matches every colour), kills what it matches and refills
// from its top tiles with random colours, a frame around its tiles, and the minigame that
// sets the board up from the row's level file. The game brings its own "match3".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/puzzles/hom_match3_minigame.h"
#include "hom/puzzles/hom_well_block.h"
#include "hom/puzzles/hom_well_border.h"
#include "hom/puzzles/hom_well_match3.h"

namespace hom {

class DemoWellBlock : public HOMMinigameWellBlock {
 public:
  explicit DemoWellBlock(well::BaseWell* owner);

  void UpdateLook() override;
  const char* GetTypeName() const override { return "normal"; }
  void DrawAt(const Vec2& position) override;
  // Falls into a tile cell below it.
  bool CanFall() override;

  ui::UISprite frame;  // drawn over a selected block
};

class DemoMatch3Well;

class DemoWellBorder : public well::WellBorder {
 public:
  DemoWellBorder(DemoMatch3Well* board, const std::string& prefix);
  bool IsFrameCell(int32_t x, int32_t y) override;
  bool IsPlayable(int32_t x, int32_t y) override;

  DemoMatch3Well* board;
};

class DemoMatch3Well : public HOMMatch3Well {
 public:
  explicit DemoMatch3Well(HOMMinigameWell* owningMinigame);
  ~DemoMatch3Well() override;

  well::BaseBlock* CreateBlock(const std::string& type, const std::string& colourName, int32_t x,
                               int32_t y, int32_t w, int32_t h) override;
  well::BaseBlock* SpawnBlock(int32_t x, int32_t y, float delay) override;
  bool IsMatch(well::BaseBlock* a, well::BaseBlock* b, well::BaseBlock* c, well::BaseBlock* d,
               well::BaseBlock* e) override;
  void OnMatches(MatchResult& result) override;
  void OnSwapStart(well::BaseBlock* a, well::BaseBlock* b) override;
  void OnSwapDone(well::BaseBlock* a, well::BaseBlock* b) override;
  bool IsSpawnCell(int32_t x, int32_t y) override;
  bool UsesTiles() override { return true; }
  void InitCell(Cell& cell, int32_t x, int32_t y, int32_t tile) override;
  void Draw() override;
  bool IsTileCell(int32_t x, int32_t y);
  // Builds the spawn cells and the frame once a level is in.
  void OnLevelReady();

  std::vector<int32_t> palette;  // colours new blocks take
  int32_t cleared = 0;
  int32_t goal = 0;  // blocks to clear for the win; 0 never wins
  DemoWellBorder* border = nullptr;  // owned
};

class DemoMatch3Minigame : public HOMMinigameMatch3 {
 public:
  explicit DemoMatch3Minigame(HOMRoom* room);

  well::BaseWell* CreateGameObject() override;
  void NewGame() override;
  void OnFreshBegin() override {}
  int32_t Hint(int32_t value) override;
};

// Registers "match3_demo" (never replacing a kind of that name).
void RegisterMatch3DemoKind();

}  // namespace hom
