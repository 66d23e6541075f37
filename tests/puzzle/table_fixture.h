// Board tests run in a fresh working folder with captured log lines, on the recording fake
// device at 1000 x 1000 pixels (one screen fraction of 0.001 is one pixel). The board's tiles
// are a small tile class with a face, a left edge and a bottom edge picture; a whole tile is
// 0.1 x 0.1, its edges 0.02 thick.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "puzzle/table_base.h"
#include "script/script_fixture.h"

namespace table_test {

class TestTile : public TableTile {
 public:
  TestTile(const std::string& tileName, int32_t tileValue, int* deaths)
      : TableTile(tileName, tileValue), deaths_(deaths) {
    face.SetImage("face.png", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    leftEdge.SetImage("left.png", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    bottomEdge.SetImage("bottom.png", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  }
  ~TestTile() override {
    if (deaths_) ++*deaths_;
  }

 private:
  int* deaths_ = nullptr;
};

// Makes TestTiles; the name "refused" makes none.
class TestBoard : public TableBase {
 public:
  explicit TestBoard(int* deaths = nullptr) : deaths_(deaths) {
    cellSize = Vec2(0.1f, 0.1f);
    leftEdgeSize = Vec2(0.02f, 0.1f);
    bottomEdgeSize = Vec2(0.1f, 0.02f);
  }
  TableTile* CreateTile(const std::string& tileName, int32_t tileValue) override {
    if (tileName == "refused") return nullptr;
    return new TestTile(tileName, tileValue, deaths_);
  }
  TestTile* Make(int32_t tileValue = 0) { return new TestTile("t", tileValue, deaths_); }
  // A new tile placed on the board; fails the test when the board refuses it.
  TableTile* Put(int32_t layerIndex, int32_t column, int32_t row, int32_t tileValue = 0) {
    TableTile* tile = Make(tileValue);
    if (!PlaceTile(tile, layerIndex, column, row)) {
      ADD_FAILURE() << "refused at " << layerIndex << ", " << column << ", " << row;
      delete tile;
      return nullptr;
    }
    return tile;
  }

 private:
  int* deaths_ = nullptr;
};

class TableFixture : public script_test::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    SetScreenMetrics(1000, 1000);
    gfx_.AddImage("face.png", 64, 64);
    gfx_.AddImage("left.png", 16, 64);
    gfx_.AddImage("bottom.png", 64, 16);
    gfx_.AddImage("deco.png", 100, 50);
    gfx_.AddImage("bg.png", 1024, 1024);
    gfx_.AddImage("cloud.png", 200, 100);
  }

  // The top-left corner of each quad drawn with the picture, in whole pixels, in draw order
  // (the quad builders move every corner half a pixel up and left).
  std::vector<std::pair<int, int>> Quads(const std::string& picture) const {
    std::vector<std::pair<int, int>> out;
    for (const auto& draw : gfx_.draws) {
      if (!draw.texture || draw.texture->name != picture) continue;
      for (size_t i = 0; i + 6 <= draw.vertices.size(); i += 6) {
        float x = draw.vertices[i].x;
        float y = draw.vertices[i].y;
        for (size_t k = 1; k < 6; ++k) {
          x = std::min(x, draw.vertices[i + k].x);
          y = std::min(y, draw.vertices[i + k].y);
        }
        out.emplace_back(static_cast<int>(std::lround(x + 0.5f)),
                         static_cast<int>(std::lround(y + 0.5f)));
      }
    }
    return out;
  }

  // The width in pixels of each quad drawn with the picture.
  std::vector<int> Widths(const std::string& picture) const {
    std::vector<int> out;
    for (const auto& draw : gfx_.draws) {
      if (!draw.texture || draw.texture->name != picture) continue;
      for (size_t i = 0; i + 6 <= draw.vertices.size(); i += 6) {
        float lo = draw.vertices[i].x;
        float hi = lo;
        for (size_t k = 1; k < 6; ++k) {
          lo = std::min(lo, draw.vertices[i + k].x);
          hi = std::max(hi, draw.vertices[i + k].x);
        }
        out.push_back(static_cast<int>(std::lround(hi - lo)));
      }
    }
    return out;
  }

  // Pictures in the order they were drawn.
  std::vector<std::string> DrawOrder() const {
    std::vector<std::string> out;
    for (const auto& draw : gfx_.draws) out.push_back(draw.texture ? draw.texture->name : "");
    return out;
  }

  graphics_test::FakeGraphics gfx_;
};

}  // namespace table_test
