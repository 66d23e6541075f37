// The board file: what Save writes for each flag, what Load reads back, and how both treat
// files that do not fit.
#include <gtest/gtest.h>

#include <string>

#include "puzzle/backdrop.h"
#include "puzzle/table_base.h"
#include "puzzle/table_fixture.h"

namespace {

using table_test::TestBoard;

class TableFileTest : public table_test::TableFixture {
 protected:
  // Substring test used to check which tables a save wrote.
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(TableFileTest, SaveAndLoadKeepTheBoard) {
  TestBoard board;
  board.SetBackdrop(new TransientBackdrop());
  board.SetGridSize(12, 8);
  board.SetBackground("bg.png");
  board.Put(0, 0, 0, 3)->name = "a";
  board.Put(0, 4, 0, 5)->name = "b";
  board.Put(1, 1, 1, 7)->name = "c";
  // A tile with saveFlag cleared is left out of the file, so the copy gets three tiles, not four.
  board.Put(0, 6, 6, 9)->saveFlag = false;
  auto* deco = new TableDecoration();
  deco->SetImage("deco.png");
  deco->position = Vec2(0.25f, 0.5f);
  deco->layer = 2;
  deco->SetRotation(3);
  board.AddDecoration(deco);
  board.GetBackdrop()->CreateElement("cloud.png", Vec2(0.125f, 0.25f), Vec2(0.5f, 0.0f), 1);
  ASSERT_TRUE(board.Save("board.lua"));
  const std::string text = Read("board.lua");
  // The board's table is written before the backdrop's.
  EXPECT_LT(text.find("TableTop"), text.find("Transient"));

  int deaths = 0;
  TestBoard copy(&deaths);
  copy.SetBackdrop(new TransientBackdrop());
  ASSERT_TRUE(copy.Load("board.lua"));
  EXPECT_EQ(copy.gridWidth, 12);
  EXPECT_EQ(copy.gridHeight, 8);
  EXPECT_EQ(copy.GetBackgroundName(), "bg.png");
  ASSERT_EQ(copy.GetLayerCount(), 2);
  EXPECT_EQ(copy.GetLayer(0)->CountTiles(), 2);  // the unsaved tile stayed behind
  ASSERT_NE(copy.GetLayer(0)->GetTile(4, 0), nullptr);
  EXPECT_EQ(copy.GetLayer(0)->GetTile(4, 0)->name, "b");
  EXPECT_EQ(copy.GetLayer(0)->GetTile(4, 0)->value, 5);
  ASSERT_NE(copy.GetLayer(1)->GetTile(1, 1), nullptr);
  EXPECT_EQ(copy.GetLayer(1)->GetTile(1, 1)->value, 7);
  ASSERT_EQ(copy.GetDecorations().size(), 1u);
  const TableDecoration* d = copy.GetDecorations()[0];
  EXPECT_EQ(d->imageName, "deco.png");
  EXPECT_FLOAT_EQ(d->position.x, 0.25f);
  EXPECT_EQ(d->layer, 2);
  EXPECT_EQ(d->GetRotation(), 3);
  ASSERT_EQ(copy.GetBackdrop()->GetElements().size(), 1u);
  EXPECT_EQ(copy.GetBackdrop()->GetElements()[0]->imageName, "cloud.png");

  // Loading again replaces rather than adds.
  ASSERT_TRUE(copy.Load("board.lua"));
  EXPECT_EQ(copy.CountTiles(), 3);
  EXPECT_EQ(copy.GetDecorations().size(), 1u);
  EXPECT_EQ(copy.GetBackdrop()->GetElements().size(), 1u);
  // The second load deletes the three tiles the first load made before it reads them again.
  EXPECT_EQ(deaths, 3);
}

TEST_F(TableFileTest, EachFlagWritesItsOwnPart) {
  TestBoard board;
  board.Put(0, 0, 0);
  auto* deco = new TableDecoration();
  deco->SetImage("deco.png");
  board.AddDecoration(deco);
  // Saving with only the layers flag writes the layers alone. There is no backdrop yet, so no
  // Transient table is written either.
  ASSERT_TRUE(board.Save("layers.lua", TableBase::kFlagLayers));
  std::string text = Read("layers.lua");
  EXPECT_TRUE(Has(text, "Layers"));
  EXPECT_FALSE(Has(text, "Width"));
  EXPECT_FALSE(Has(text, "Decos"));
  EXPECT_FALSE(Has(text, "Transient"));
  // The backdrop's tables follow whatever the flags.
  board.SetBackdrop(new TransientBackdrop());
  board.GetBackdrop()->CreateElement("cloud.png", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), 0);
  ASSERT_TRUE(board.Save("layers.lua", TableBase::kFlagLayers));
  text = Read("layers.lua");
  EXPECT_TRUE(Has(text, "Transient = "));
  ASSERT_TRUE(board.Save("settings.lua", TableBase::kFlagSettings | TableBase::kFlagDecorations));
  text = Read("settings.lua");
  // 10 is the default grid width, since no size was set on this board.
  EXPECT_TRUE(Has(text, "Width = 10"));
  EXPECT_TRUE(Has(text, "Decos"));
  EXPECT_FALSE(Has(text, "Layers"));
  // Without decorations there is no `Decos` table.
  board.Clear(TableBase::kFlagDecorations);
  ASSERT_TRUE(board.Save("settings.lua"));
  EXPECT_FALSE(Has(Read("settings.lua"), "Decos"));
}

TEST_F(TableFileTest, SaveAnswersFalseWhenTheFileCannotBeWritten) {
  TestBoard board;
  board.Put(0, 0, 0);
  // Both a folder that cannot be opened and a device that fails every write, such as /dev/full,
  // make Save answer false.
  EXPECT_FALSE(board.Save("no/such/folder/board.lua"));
  EXPECT_FALSE(board.Save("/dev/full"));
  TransientBackdrop backdrop;
  backdrop.CreateElement("cloud.png", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), 0);
  EXPECT_FALSE(backdrop.Save("no/such/folder/backdrop.lua"));
  EXPECT_FALSE(backdrop.Save("/dev/full"));
}

TEST_F(TableFileTest, LoadPlacesWhatFitsAndDropsTheRest) {
  // Width 0 reads as 1, as with SetGridSize. The tile 'b' at row 1 is one step from 'a' and is
  // refused. A tile with no X is read at column 0. Entries that are not tables are skipped.
  Write("odd.lua",
        "TableTop = { Width = 0, Height = 3, Layers = {\n"
        "  { Tiles = { { X = 0, Y = 0, Name = 'a', Value = 1 }, { X = 0, Y = 1, Name = 'b' },\n"
        "              { Name = 'refused' }, 'junk' } },\n"
        "  'junk',\n"
        "  { LayerID = 5, Tiles = { { Y = 2 } } } },\n"
        "  Decos = { { Image = 'deco.png' } } }\n");
  int deaths = 0;
  TestBoard board(&deaths);
  EXPECT_TRUE(board.Load("odd.lua"));
  EXPECT_EQ(board.gridWidth, 1);
  EXPECT_EQ(board.gridHeight, 3);
  ASSERT_EQ(board.GetLayerCount(), 2);
  EXPECT_EQ(board.GetLayer(0)->CountTiles(), 1);
  // Only 'b' was made and then deleted. The entry named 'refused' yields no tile and no death.
  EXPECT_EQ(deaths, 1);  // 'b' overlapped 'a'
  // The second layer read keeps its LayerID of 5 as its index, though it is the board's layer 1.
  EXPECT_EQ(board.GetLayer(1)->index, 5);
  EXPECT_NE(board.GetLayer(1)->GetTile(0, 2), nullptr);
  ASSERT_EQ(board.GetDecorations().size(), 1u);
  // The decoration names no layer, and it is expected to carry 5, the LayerID read above.
  EXPECT_EQ(board.GetDecorations()[0]->layer, 5);
}

// The plain board has no tile kinds of its own: a file read by it keeps its layers but places
// no tile.
TEST_F(TableFileTest, ThePlainBoardMakesNoTiles) {
  Write("plain.lua",
        "TableTop = { Width = 4, Height = 4, Layers = {\n"
        "  { Tiles = { { X = 0, Y = 0, Name = 'a', Value = 1 }, { X = 2, Y = 2, Name = 'b' } } } } }\n");
  // A plain TableBase makes no tile for any name, so every tile entry is dropped while the layer
  // itself is kept.
  TableBase board;
  EXPECT_EQ(board.CreateTile("a", 1), nullptr);
  EXPECT_TRUE(board.Load("plain.lua"));
  ASSERT_EQ(board.GetLayerCount(), 1);
  EXPECT_EQ(board.GetLayer(0)->CountTiles(), 0);
}

TEST_F(TableFileTest, LoadRefusesMoreLayersThanTheLimit) {
  // The file lists 70 layers. The board keeps kMaxLayers and logs one message naming the first
  // entry it refused.
  Write("tall.lua", "local l = {} for i = 1, 70 do l[i] = {} end TableTop = { Layers = l }\n");
  TestBoard board;
  EXPECT_TRUE(board.Load("tall.lua"));
  EXPECT_EQ(board.GetLayerCount(), TableBase::kMaxLayers);
  EXPECT_EQ(Count(MSG_BADDATA, "Board holds 64 layers, refused the rest from entry 65"), 1);
}

TEST_F(TableFileTest, UnreadableFileLeavesTheFlaggedPartsCleared) {
  TestBoard board;
  board.SetGridSize(6, 6);
  board.Put(0, 0, 0);
  auto* deco = new TableDecoration();
  board.AddDecoration(deco);
  // The table is never closed, so the file cannot be read at all.
  Write("broken.lua", "TableTop = {");
  // Only the flagged part is cleared. Layers go, while decorations and the 6 x 6 grid stay.
  EXPECT_FALSE(board.Load("broken.lua", TableBase::kFlagLayers));
  EXPECT_EQ(Count(MSG_ERROR, "Unable to load board from broken.lua!"), 1);
  EXPECT_EQ(board.GetLayerCount(), 0);
  EXPECT_EQ(board.GetDecorations().size(), 1u);
  EXPECT_EQ(board.gridWidth, 6);
  // A load with the default flags clears the decorations too, even when the file is missing.
  EXPECT_FALSE(board.Load("missing.lua"));
  EXPECT_TRUE(board.GetDecorations().empty());
}

}  // namespace
