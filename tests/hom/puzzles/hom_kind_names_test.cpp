// The names the puzzle room items and the demo well's block answer by, and the object each
// item hands out as its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "graphics/fake_graphics.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/puzzles/hom_link_graph.h"
#include "hom/puzzles/hom_match3_demo.h"
#include "hom/puzzles/hom_minigame_inkblot.h"
#include "hom/puzzles/hom_tanagram_element_set.h"
#include "hom/puzzles/hom_tanagram_grid.h"
#include "hom/room/hom_item_kinds.h"
#include "puzzle_drag_fixture.h"
#include "vfx/splash_reveal.h"

namespace {

// Fixture that adds a fake graphics device to the drag fixture, so the images the cases name exist
// with known pixel sizes before any item loads them.
class PuzzleKindNamesTest : public puzzle_test::PuzzleDragTest {
 protected:
  // Creates a sprite item with the given name and image, adds it to the parent's item list so the
  // room holds it, and returns the pointer for the caller to pass on.
  hom::HOMItem* Picture(const std::string& name, const std::string& image) {
    auto* item = new hom::HOMItemSprite(parent_);
    item->Init(name, image, 256, 192, 512, 384, 5, "");
    parent_->Items.AddToItemList(item);
    return item;
  }

  graphics_test::FakeGraphics gfx_;
};

TEST_F(PuzzleKindNamesTest, PuzzleItemsNameThemselvesAndHandOutTheirOwnObject) {
  // Both pictures are registered at 512 by 384 before any case builds an ink blot splash from
  // them.
  gfx_.AddImage("from.png", 512, 384);
  gfx_.AddImage("to.png", 512, 384);
  // One grid is shared by the three tanagram kinds and lives for the whole test. Each item made
  // from it is destroyed at the end of its loop pass, before the grid goes.
  hom::TanagramGrid grid;

  // Each case pairs a type name with a factory for a fresh item, and a function that casts the
  // item to its concrete kind and returns the address of the object that kind should hand out.
  struct Case {
    const char* typeName;
    std::function<std::unique_ptr<hom::HOMItem>()> make;
    std::function<void*(hom::HOMItem*)> own;  // null: the kind hands out no object
  };
  const Case cases[] = {
      {"mg_inkblot_vx",
       [&] {
         auto splash = std::make_unique<hom::HOMInkBlotSplash>(parent_);
         splash->Setup(Picture("pic_from", "from.png"), Picture("pic_to", "to.png"));
         return std::unique_ptr<hom::HOMItem>(std::move(splash));
       },
       [](hom::HOMItem* i) -> void* { return static_cast<hom::HOMInkBlotSplash*>(i)->effect; }},
      {"tangramset",
       [&] { return std::make_unique<hom::TanagramElementSet>(parent_, &grid); },
       [](hom::HOMItem* i) -> void* { return &static_cast<hom::TanagramElementSet*>(i)->image; }},
      {"tangrampiece", [&] { return std::make_unique<hom::TanagramPiece>(parent_, &grid); },
       [](hom::HOMItem* i) -> void* { return &static_cast<hom::TanagramPiece*>(i)->image; }},
      {"tangramlayout", [&] { return std::make_unique<hom::TanagramLayout>(parent_, &grid); },
       [](hom::HOMItem* i) -> void* { return &static_cast<hom::TanagramLayout*>(i)->image; }},
      {"links", [&] { return std::make_unique<hom::HOMLinkGraphItem>(parent_); }, nullptr},
  };
  // SCOPED_TRACE tags any failure inside a pass with the case's type name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeName);
    std::unique_ptr<hom::HOMItem> item = c.make();
    EXPECT_EQ(item->GetTypeName(), c.typeName);
    // The links case has no own function, so only its name is checked.
    if (c.own) {
      void* own = c.own(item.get());
      // The object must exist and must be the very pointer GetVisual returns, compared by address.
      EXPECT_NE(own, nullptr);
      EXPECT_EQ(item->GetVisual(), own);
    }
  }
}

// A level file names each block by its type: the demo well's blocks are "normal", and the
// well makes a block again from the name it wrote.
TEST_F(PuzzleKindNamesTest, DemoWellBlocksAreNormalAndMadeAgainByThatName) {
  // The levels directory is created before the level file is written into it.
  std::filesystem::create_directories(dir_.File("levels"));
  // The level holds one red block on one tile, both at 1,1.
  dir_.Write("levels/tiny.lua",
             "Blocks = { { Color = 'red', X = 1, Y = 1 } }\n"
             "Tiles = { { x = 1, y = 1, ID = 0 } }\n");
  // The minigame row points at the level file and asks for a 3 by 3 board.
  Minigames("{ Name = 'm3', Type = 'match3_demo', CustomData = 'levels/tiny.lua', "
            "  Parameters = 'Width[3],Height[3],CellSize[64],Goal[3]' }");
  hom::DemoMatch3Minigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("m3"));
  // dynamic_cast yields null, and the assert stops the test, unless the game object really is a
  // demo well.
  auto* board = dynamic_cast<hom::DemoMatch3Well*>(game.GetGameObject());
  ASSERT_NE(board, nullptr);
  well::BaseBlock* block = board->GetBlockAt(1, 1);
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block->GetTypeName(), "normal");
  // The block is made again from its own type name and the colour name of its colour. The
  // unique_ptr owns the new block, which is deleted at the end of the test.
  std::unique_ptr<well::BaseBlock> again(
      board->CreateBlock(block->GetTypeName(), well::BaseBlock::ColorName(block->colour), 0, 0,
                         1, 1));
  ASSERT_NE(again, nullptr);
  // The colour survives the round trip through ColorName.
  EXPECT_EQ(again->colour, block->colour);
}

}  // namespace
