// Room items made over a small item table written into "infos/" of a fresh working folder,
// on a 1024 x 768 screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_rms.h"
#include "core/screen_metrics.h"
#include "hom/core/hom_game_rms.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace item_test {

// The base item with counted drawing and a switchable rectangle test.
class TestItem : public hom::HOMItem {
 public:
  using hom::HOMItem::HOMItem;
  void Draw(const Vec2&, const Vec2&, float) override { ++draws; }
  void DrawOverlay(const Vec2&, const Vec2&, float) override { ++overlays; }
  bool UsesRectHitTest() const override { return rectHit; }
  void SetCustomData(const std::string& text) override {
    ++customDataCalls;
    hom::HOMItem::SetCustomData(text);
  }

  int draws = 0;
  int overlays = 0;
  int customDataCalls = 0;
  bool rectHit = true;
};

class ItemTest : public ::testing::Test {
 protected:
  ItemTest() {
    std::filesystem::create_directories(dir_.File("infos"));
    SetScreenMetrics(1024, 768);
  }
  ~ItemTest() override { GameRMS::SetInstance(nullptr); }

  // Writes infos/items.lua; the table reads it at its first use.
  void Items(const std::string& records) {
    dir_.Write("infos/items.lua", "Items = {" + records + "}");
  }

  // An item at (x, y) of size (w, h) in pixels of the room (or the screen without one).
  std::unique_ptr<TestItem> Make(const std::string& name, hom::HOMRoom* room, int x = 0, int y = 0,
                                 int w = 100, int h = 100) {
    auto item = std::make_unique<TestItem>(room);
    item->Init(name, "", x, y, w, h, 0, "");
    return item;
  }

  // A framework store holding the keywords (committed, so they have values).
  hom::HOMGameRMS& Keywords(const std::string& list) {
    GameRMS::SetInstance(nullptr);
    store_ = std::make_unique<hom::HOMGameRMS>();
    GameRMS::SetInstance(store_.get());
    if (!list.empty()) store_->SetKeywords(list, false, 1, false);
    return *store_;
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  std::unique_ptr<hom::HOMGameRMS> store_;
};

}  // namespace item_test
