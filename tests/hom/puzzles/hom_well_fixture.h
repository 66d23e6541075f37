// Well tests: a match-3 board of 8 x 8 cells of 0.1 x 0.1 at the screen's top-left corner,
// on the recording fake device at 1000 x 1000 pixels (one screen fraction of 0.001 is one
// pixel), in a fresh working folder with captured log lines. Boards are written as rows of
// letters: b g r y p for blue, green, red, yellow, purple, * for "any", . for no block.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "hom/puzzles/hom_well_block.h"
#include "hom/puzzles/hom_well_match3.h"
#include "script/script_fixture.h"
#include "ui/mouse_device.h"

namespace well_test {

// Counts its notices; falls unless told otherwise.
class TestBlock : public hom::HOMMinigameWellBlock {
 public:
  explicit TestBlock(well::BaseWell* owner, int* deaths = nullptr)
      : HOMMinigameWellBlock(owner), deaths_(deaths) {
    UpdateLook();
  }
  ~TestBlock() override {
    if (deaths_) ++*deaths_;
  }
  void UpdateLook() override {
    ++looks;
    if (!sprite.HasImage()) sprite.SetImage("block.png", Vec2(0, 0), Vec2(1, 1), false);
  }
  const char* GetTypeName() const override { return "normal"; }
  bool CanFall() override { return falls; }
  void OnDying() override {
    ++dyingCalls;
    HOMMinigameWellBlock::OnDying();
  }
  void OnKilled() override { ++killedCalls; }
  void OnRemoved() override { ++removedCalls; }
  void OnArrived() override {
    ++arrivals;
    HOMMinigameWellBlock::OnArrived();
  }

  bool falls = true;
  int looks = 0;
  int dyingCalls = 0;
  int killedCalls = 0;
  int removedCalls = 0;
  int arrivals = 0;

 private:
  int* deaths_;
};

inline int32_t ColourOf(char c) {
  switch (c) {
    case 'b': return 0;
    case 'g': return 1;
    case 'r': return 2;
    case 'y': return 3;
    case 'p': return 4;
    case '*': return well::kColorAny;
    default: return -1;
  }
}

// Matches by colour ("any" is wild), records what it was told and kills on request.
class TestBoard : public hom::HOMMatch3Well {
 public:
  explicit TestBoard(bool tiles = false) : HOMMatch3Well(nullptr, nullptr), tiles_(tiles) {
    SetGeometry(8, 8, Vec2(0, 0), Vec2(0.8f, 0.8f), Vec2(0.1f, 0.1f));
  }

  well::BaseBlock* CreateBlock(const std::string& type, const std::string& colourName, int32_t,
                               int32_t, int32_t w, int32_t h) override {
    if (type != "normal") return nullptr;
    auto* block = new TestBlock(this, &deaths);
    block->SetColor(well::BaseBlock::ColorIndex(colourName));
    block->SetSize(w, h);
    return block;
  }
  well::BaseBlock* SpawnBlock(int32_t, int32_t, float) override {
    if (spawnColours.empty()) return nullptr;
    auto* block = new TestBlock(this, &deaths);
    block->SetColor(spawnColours.front());
    spawnColours.pop_front();
    return block;
  }
  bool IsMatch(well::BaseBlock* a, well::BaseBlock* b, well::BaseBlock* c, well::BaseBlock* d,
               well::BaseBlock* e) override {
    well::BaseBlock* const line[5] = {a, b, c, d, e};
    int present = 0;
    int32_t colour = -1;
    for (well::BaseBlock* block : line) {
      if (!block) continue;
      ++present;
      if (block->colour == well::kColorAny) continue;
      if (colour < 0) colour = block->colour;
      if (block->colour != colour) return false;
    }
    return present >= 3;
  }
  void OnMatches(MatchResult& result) override {
    ++matchCalls;
    last = result;
    if (!killMatches) return;
    for (const Match& m : result.matches) {
      for (int i = 0; i < m.count; ++i) m.blocks[static_cast<size_t>(i)]->Kill();
    }
  }
  void OnSwapStart(well::BaseBlock*, well::BaseBlock*) override { ++swapStarts; }
  bool UndoesFailedSwap() override { return undoes; }
  bool UsesTiles() override { return tiles_; }
  bool IsSpawnCell(int32_t x, int32_t y) override {
    Cell* cell = GetCell(x, y);
    return cell && cell->tile >= 0 && y == 0;
  }
  bool HoverEnabled() override { return hoverOn; }
  bool DragEnabled() override { return dragOn; }

  // Places one block per letter; rows from the top.
  void Fill(const std::vector<std::string>& rows) {
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rows[y].size(); ++x) {
        const int32_t colour = ColourOf(rows[y][x]);
        if (colour < 0) continue;
        auto* block = new TestBlock(this, &deaths);
        block->SetColor(colour);
        PutBlock(block, static_cast<int32_t>(x), static_cast<int32_t>(y));
      }
    }
  }
  TestBlock* At(int32_t x, int32_t y) { return static_cast<TestBlock*>(GetBlockAt(x, y)); }
  // The centre of a cell.
  Vec2 Centre(int32_t x, int32_t y) const { return CellToPosition(x, y) + cellSize * 0.5f; }
  // The colours of a row as letters.
  std::string Row(int32_t y) {
    std::string out;
    for (int32_t x = 0; x < width; ++x) {
      well::BaseBlock* b = GetBlockAt(x, y);
      out += !b ? '.' : b->colour == well::kColorAny ? '*' : "bgryp"[b->colour];
    }
    return out;
  }

  MatchResult last;
  int matchCalls = 0;
  int swapStarts = 0;
  int deaths = 0;
  bool killMatches = false;
  bool undoes = true;
  bool hoverOn = false;
  bool dragOn = false;
  std::deque<int32_t> spawnColours;

 private:
  bool tiles_;
};

class WellFixture : public script_test::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    SetScreenMetrics(1000, 1000);
    gfx_.AddImage("block.png", 64, 64);
    gfx_.AddImage("deco.png", 50, 20);
    gfx_.AddImage("tile.png", 64, 64);
  }

  static void MoveMouse(const Vec2& p) { input::MouseDevice::Instance().position = p; }
  static void Press(bool down) { input::MouseDevice::Instance().buttons[0].down = down; }
  static void SetClock(float seconds) { GameClock::Instance().totalTime = seconds; }

  graphics_test::FakeGraphics gfx_;
};

}  // namespace well_test
