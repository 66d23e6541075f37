// The slider minigames: grid and hole, the drag threshold, collisions and pushes, the
// release snap, LockCorrect, the hover, the parity test and the hint of the picture slide,
// and the vertical match slide played to its win.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "hom/minigame/hom_end_delay.h"
#include "hom/puzzles/hom_slider.h"
#include "hom/room/hom_item.h"
#include "puzzle_drag_fixture.h"

namespace {

using puzzle_test::PuzzleDragTest;

// A picture slide whose drags push the other tiles.
class PushSlide : public hom::HOMMinigamePictureSlide {
 public:
  using hom::HOMMinigamePictureSlide::HOMMinigamePictureSlide;
  bool SnapsOthers(hom::SliderPiece*) override { return true; }
};

class SliderTest : public PuzzleDragTest {
 protected:
  // Tiles "t01".. of 100 x 100 pixels on a grid from (200, 100), reading order; count of
  // them listed (the rest of the grid stays empty).
  void Tiles(int size, int count) {
    std::string list;
    for (int i = 0; i < count; ++i) {
      const std::string name = Name(i + 1);
      AddItem(parent_, name, 200 + 100 * (i % size), 100 + 100 * (i / size), 100, 100);
      list += "{ Name = 'tiles', Item = '" + name + "' },";
    }
    Lists(list);
  }
  static std::string Name(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "t%02d", i);
    return text;
  }
  hom::HOMItem* Item(const std::string& name) { return parent_->FindItem(name); }
  hom::SliderPiece* Piece(hom::HOMMinigameSliderBase* game, const std::string& name) {
    for (const auto& p : game->pieces) {
      if (p->item && p->item->GetName() == name) return p.get();
    }
    return nullptr;
  }
  Vec2 Centre(const std::string& name) { return Item(name)->GetCenter(true); }
  std::pair<int, int> Cell(hom::HOMMinigameSliderBase* game, const std::string& name) {
    hom::SliderPiece* p = Piece(game, name);
    return {p->column, p->row};
  }
};

TEST_F(SliderTest, TheGridComesFromTheTilesAndTheHoleIsTheFirstFreeCellOrARandomTile) {
  Tiles(4, 15);
  Minigames(
      "{ Name = 's', Type = 'pictureslide', ItemList = 'tiles' },"
      "{ Name = 'r', Type = 'pictureslide', ItemList = 'tiles', Parameters = 'RandomHole' }");
  auto* game = Open<hom::HOMMinigamePictureSlide>("pictureslide", "s");
  EXPECT_EQ(game->columns, 4);
  EXPECT_EQ(game->rows, 4);
  EXPECT_NEAR(game->cellSize.x * 1024.0f, 100.0f, 1e-3f);
  EXPECT_EQ(game->holeHomeRow, 3);
  EXPECT_EQ(game->hiddenItem, nullptr);
  std::set<std::pair<int, int>> cells;
  for (const auto& p : game->pieces) cells.insert({p->column, p->row});
  EXPECT_EQ(cells.size(), 15u);
  EXPECT_TRUE(game->IsSolvable());  // shuffled by legal moves only
  EXPECT_FALSE(game->IsSolved());

  game = Open<hom::HOMMinigamePictureSlide>("pictureslide", "r");
  ASSERT_NE(game->hiddenItem, nullptr);
  EXPECT_EQ(game->pieces.size(), 14u);
  EXPECT_FALSE(game->hiddenItem->IsVisible());
  game->AutoSolve();
  EXPECT_TRUE(game->IsSolved());
  EXPECT_EQ(puzzle_test::ItemActionRuns(),
            std::vector<std::string>{"SHOW_ITEM:" + game->hiddenItem->GetName()});
}

TEST_F(SliderTest, AGridThatCannotBeBuiltLocksTheGame) {
  AddItem(parent_, "a", 100, 100, 100, 100);
  AddItem(parent_, "b", 100, 200, 100, 100);
  Lists("{ Name = 'column', Item = 'a' }, { Name = 'column', Item = 'b' }");
  Minigames("{ Name = 's', Type = 'pictureslide', ItemList = 'column' }");
  auto* game = Open<hom::HOMMinigamePictureSlide>("pictureslide", "s", false);
  EXPECT_TRUE(game->invalid);
  EXPECT_TRUE(Logged("Error, some items are larger than the grid for minigame s !!!"));
}

TEST_F(SliderTest, TilesSlideOnlyIntoFreeCellsAfterFourPixelsAndSnapToTheNearerCell) {
  Tiles(4, 15);
  Minigames("{ Name = 's', Type = 'pictureslide', ItemList = 'tiles' }");
  auto* game = Open<hom::HOMMinigamePictureSlide>("pictureslide", "s");
  game->AutoSolve();  // every tile home, the hole at (3, 3)
  const Vec2 t15 = Item("t15")->GetPosition(true);
  Drag(Centre("t15"), Centre("t15") + Px(4, 0), 1);  // not beyond four pixels
  EXPECT_EQ(Item("t15")->GetPosition(true).x, t15.x);
  Drag(Centre("t14"), Centre("t14") + Px(60, 0));  // against t15
  EXPECT_EQ(Cell(game, "t14"), std::make_pair(1, 3));
  EXPECT_NEAR(Item("t14")->GetPosition(true).x * 1024.0f, 300.0f, 0.01f);
  Drag(Centre("t15"), Centre("t15") + Px(70, 0));  // into the hole
  EXPECT_EQ(Cell(game, "t15"), std::make_pair(3, 3));
  EXPECT_NEAR(Item("t15")->GetPosition(true).x * 1024.0f, 500.0f, 0.01f);
  EXPECT_FALSE(Piece(game, "t15")->correct);
  Drag(Centre("t14"), Centre("t14") + Px(30, 0));  // not half way: back
  EXPECT_EQ(Cell(game, "t14"), std::make_pair(1, 3));
  Drag(Centre("t12"), Centre("t12") + Px(0, 60));  // down into the hole t15 left
  EXPECT_EQ(Cell(game, "t12"), std::make_pair(3, 2));
}

TEST_F(SliderTest, LockCorrectKeepsHomeTilesAndAHoveredTileStaysReadyToDrag) {
  Tiles(4, 15);
  Minigames(
      "{ Name = 's', Type = 'pictureslide', ItemList = 'tiles' },"
      "{ Name = 'l', Type = 'pictureslide', ItemList = 'tiles', Parameters = 'LockCorrect' }");
  auto* game = Open<hom::HOMMinigamePictureSlide>("pictureslide", "l");
  game->AutoSolve();
  Mouse(Centre("t15"), true);
  Frame();
  EXPECT_EQ(game->dragged, nullptr);
  Mouse(Centre("t15"), false);
  Frame();

  game = Open<hom::HOMMinigamePictureSlide>("pictureslide", "s");
  game->AutoSolve();
  Mouse(Centre("t15"), false);
  Frame();
  EXPECT_TRUE(Item("t15")->IsGlowForced());
  Mouse(Px(900, 700), false);  // off every tile
  Frame();
  EXPECT_TRUE(Item("t15")->IsGlowForced());
  Mouse(Px(900, 700), true);
  Frame();
  EXPECT_EQ(game->dragged, Piece(game, "t15"));
}

TEST_F(SliderTest, ADragThatSnapsOthersPushesTheNeighbour) {
  Tiles(4, 15);
  Minigames("{ Name = 's', Type = 'pictureslide', ItemList = 'tiles' }");
  auto* game = new PushSlide(parent_);
  game_.reset(game);
  game->LoadData(hom::MinigameData::Instance().Find("s"));
  game->Begin();
  game->AutoSolve();
  const Vec2 press = Centre("t14");
  Mouse(press, true);
  Frame();
  for (float dx : {20.0f, 40.0f, 60.0f}) {
    Mouse(press + Px(dx, 0), true);
    Frame();
  }
  // t14 now rounds to t15's cell and pushed it out by the overlap.
  EXPECT_NEAR(Item("t14")->GetPosition(true).x * 1024.0f, 360.0f, 0.01f);
  EXPECT_NEAR(Item("t15")->GetPosition(true).x * 1024.0f, 460.0f, 0.01f);
  Mouse(press + Px(60, 0), false);
  Frame();
  // The release snaps both: t14 into column 2, t15 into the hole.
  EXPECT_EQ(Cell(game, "t14"), std::make_pair(2, 3));
  EXPECT_EQ(Cell(game, "t15"), std::make_pair(3, 3));
}

TEST_F(SliderTest, TheParityTestAndTheHintOnlyOnFourByFour) {
  Tiles(4, 15);
  Minigames("{ Name = 's', Type = 'pictureslide', ItemList = 'tiles' }");
  auto* game = Open<hom::HOMMinigamePictureSlide>("pictureslide", "s");
  game->AutoSolve();
  EXPECT_TRUE(game->IsSolvable());
  game->SwapPieces(Piece(game, "t01"), Piece(game, "t02"));
  EXPECT_FALSE(game->IsSolvable());
  EXPECT_EQ(game->Hint(0), hom::kHintNone);  // no hint on a board that cannot be solved
  game->SwapPieces(Piece(game, "t03"), Piece(game, "t04"));
  ASSERT_TRUE(game->IsSolvable());
  // t01 is the wrong tile with the smallest home: it changes places with t02.
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  EXPECT_TRUE(Piece(game, "t01")->correct);
  EXPECT_TRUE(Piece(game, "t02")->correct);
  EXPECT_TRUE(game->IsSolvable());  // the parity was repaired by another swap
  for (int i = 0; i < 5; ++i) {
    if (game->IsSolved()) break;
    EXPECT_EQ(game->Hint(0), hom::kHintGiven);
    EXPECT_TRUE(game->IsSolvable());
  }
}

TEST_F(SliderTest, ThreeByThreeGetsNoHint) {
  Tiles(3, 8);
  Minigames("{ Name = 's', Type = 'pictureslide', ItemList = 'tiles' }");
  auto* game = Open<hom::HOMMinigamePictureSlide>("pictureslide", "s");
  ASSERT_EQ(game->columns, 3);
  EXPECT_EQ(game->Hint(0), hom::kHintNone);
}

TEST_F(SliderTest, VerticalMatchRowsSlideAsAWholeAndMatchedColumnsLeaveUntilARowIsEmpty) {
  // Three rows of two: "a" tiles belong to column 0, "b" tiles to column 1.
  std::string list;
  for (int r = 0; r < 3; ++r) {
    for (const char* kind : {"a", "b"}) {
      const std::string name = std::string(kind) + std::to_string(r);
      AddItem(parent_, name, 200 + (kind[0] == 'a' ? 0 : 100), 100 + 100 * r, 100, 100);
      list += "{ Name = 'rows', Item = '" + name + "' },";
    }
  }
  Lists(list);
  Minigames("{ Name = 'v', Type = 'vertmatchslide', ItemList = 'rows' }");
  auto* game = Open<hom::HOMMinigameVertMatchSlide>("vertmatchslide", "v");
  ASSERT_EQ(game->rowList.size(), 3u);
  for (const auto& row : game->rowList) {
    for (const hom::SliderPiece* p : row.pieces) {
      EXPECT_NE(p->column, game->HomeColumn(p)) << p->item->GetName();
    }
  }
  // Each row slides one column right; the b tiles then stand in column 1 together.
  for (int r = 0; r < 3; ++r) {
    const std::string a = "a" + std::to_string(r);
    const float bx = Item("b" + std::to_string(r))->GetPosition(true).x;
    Drag(Centre(a), Centre(a) + Px(100, 0));
    EXPECT_NEAR(Item("b" + std::to_string(r))->GetPosition(true).x - bx, 100.0f / 1024.0f, 1e-4f);
  }
  EXPECT_TRUE(game->columnPending);
  Frame();  // column 1 leaves; the a tiles close up into it and match in turn
  for (int r = 0; r < 3; ++r) EXPECT_FALSE(Item("b" + std::to_string(r))->IsVisible());
  EXPECT_TRUE(game->columnPending);
  EXPECT_FALSE(game->IsSolved());
  Frame();
  EXPECT_TRUE(game->IsSolved());
  game->IsWon();
  EXPECT_TRUE(game->solved);
}

// The vertical match slide's skip ends the game as it stands: the hovered tile stops glowing
// and is forgotten, the win sequence starts, and a second skip while it runs changes nothing.
TEST_F(SliderTest, SkipStartsTheWinAndForgetsTheHover) {
  std::string list;
  for (int r = 0; r < 2; ++r) {
    for (const char* kind : {"a", "b"}) {
      const std::string name = std::string(kind) + std::to_string(r);
      AddItem(parent_, name, 200 + (kind[0] == 'a' ? 0 : 100), 100 + 100 * r, 100, 100);
      list += "{ Name = 'rows', Item = '" + name + "' },";
    }
  }
  Lists(list);
  Minigames("{ Name = 'v', Type = 'vertmatchslide', ItemList = 'rows', WinDelay = 1 }");
  auto* game = Open<hom::HOMMinigameVertMatchSlide>("vertmatchslide", "v");
  ASSERT_NE(game, nullptr);
  Mouse(Centre("a0"), false);
  Frame();
  ASSERT_NE(game->hovered, nullptr);
  hom::HOMItem* hovered = game->hovered->item;
  EXPECT_TRUE(hovered->IsGlowForced());
  game->Skip();
  EXPECT_EQ(game->hovered, nullptr);
  EXPECT_FALSE(hovered->IsGlowForced());
  ASSERT_TRUE(game->IsEndDelayRunning());
  EXPECT_FALSE(game->IsSolved());
  game->endDelay->Update(0.5f);
  const float left = game->endDelay->timer.remaining;
  game->AutoSolve();
  EXPECT_FLOAT_EQ(game->endDelay->timer.remaining, left);
  bool won = false;
  for (int i = 0; i < 100 && !won; ++i) {
    Frame(0.05f);
    won = game->IsWon();
  }
  EXPECT_TRUE(won);
}

}  // namespace
