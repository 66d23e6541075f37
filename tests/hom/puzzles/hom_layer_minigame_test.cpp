// The layer group: the start shuffle, the click that brings an item to the front, and the
// group test judged only after a layer change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/puzzles/hom_layer_minigame.h"
#include "hom/room/hom_item.h"
#include "puzzle_drag_fixture.h"

namespace {

using puzzle_test::PuzzleDragTest;

class LayerGroupTest : public PuzzleDragTest {
 protected:
  // l1..l3 are red, l4..l6 blue (written in three letter cases); home layers 1..6.
  LayerGroupTest() {
    const char* groups[] = {"red", "Red", "red", "blue", "BLUE", "blue"};
    std::string list;
    for (int i = 1; i <= 6; ++i) {
      const std::string name = "l" + std::to_string(i);
      AddItem(parent_, name, 300 + 20 * i, 200 + 20 * i, 200, 200)->SetLayer(i);
      list += "{ Name = 'layers', Item = '" + name + "', CustomData = '" + groups[i - 1] + "' },";
    }
    list += "{ Name = 'layers', Item = 'bare' }, { Name = 'layers', Item = 'gone', CustomData = 'x' },";
    list += "{ Name = 'one', Item = 'l1', CustomData = 'red' },";
    Lists(list);
    Minigames(
        "{ Name = 'g', Type = 'layergroup', ItemList = 'layers' },"
        "{ Name = 'single', Type = 'layergroup', ItemList = 'one' }");
  }
  hom::HOMItem* Item(const std::string& name) { return parent_->FindItem(name); }
  void Layers(const std::vector<int>& layers) {
    for (size_t i = 0; i < layers.size(); ++i) {
      Item("l" + std::to_string(i + 1))->SetLayer(layers[i]);
    }
  }
  std::vector<int> Layers() {
    std::vector<int> out;
    for (int i = 1; i <= 6; ++i) out.push_back(Item("l" + std::to_string(i))->GetLayer());
    return out;
  }
  int32_t Click(hom::HOMMinigameLayerGroup* game, const std::string& name) {
    hom::HOMMinigameClick click;
    click.item = Item(name);
    return game->OnClick(click);
  }
};

TEST_F(LayerGroupTest, TheStartMovesEveryPieceButTheLastOffItsLayerAndOnePieceStays) {
  auto* game = Open<hom::HOMMinigameLayerGroup>("layergroup", "g");
  ASSERT_EQ(game->pieces.size(), 6u);
  EXPECT_TRUE(Logged("requires item bare to have CustomData"));
  EXPECT_TRUE(Logged("Could not find item gone for minigame g"));
  const std::vector<int> layers = Layers();
  for (int i = 0; i < 5; ++i) EXPECT_NE(layers[static_cast<size_t>(i)], i + 1) << i;
  EXPECT_FALSE(game->IsWon());  // never judged before a change

  Layers({1, 2, 3, 4, 5, 6});
  Open<hom::HOMMinigameLayerGroup>("layergroup", "single");
  EXPECT_EQ(Item("l1")->GetLayer(), 1);
}

TEST_F(LayerGroupTest, AClickBringsTheItemToLayerZeroAndMovesThoseInFrontBack) {
  auto* game = Open<hom::HOMMinigameLayerGroup>("layergroup", "g");
  Layers({0, 1, 2, 3, 4, 5});
  EXPECT_EQ(Click(game, "l1"), hom::kClickNotTaken);  // already in front
  EXPECT_EQ(Click(game, "l4"), hom::kClickTaken);
  EXPECT_EQ(Layers(), (std::vector<int>{1, 2, 3, 0, 4, 5}));
  EXPECT_EQ(Click(game, "l6"), hom::kClickTaken);
  EXPECT_EQ(Layers(), (std::vector<int>{2, 3, 4, 1, 5, 0}));
  hom::HOMMinigameClick none;
  EXPECT_EQ(game->OnClick(none), hom::kClickNotTaken);
}

TEST_F(LayerGroupTest, GroupsAreJudgedAfterEachClickOnTheLayersItLeft) {
  auto* game = Open<hom::HOMMinigameLayerGroup>("layergroup", "g");
  Layers({1, 2, 3, 0, 4, 5});  // blue, red, red, red, blue, blue from the back: split
  EXPECT_EQ(Click(game, "l5"), hom::kClickTaken);
  EXPECT_FALSE(game->IsWon());
  EXPECT_FALSE(game->solved);
  EXPECT_EQ(Click(game, "l6"), hom::kClickTaken);  // red behind, all blue in front
  EXPECT_FALSE(game->IsWon());
  EXPECT_TRUE(game->solved);
  EXPECT_EQ(Click(game, "l1"), hom::kClickNotTaken);  // solved: clicks are ignored
}

TEST_F(LayerGroupTest, TheSkipRestoresTheHomeLayers) {
  auto* game = Open<hom::HOMMinigameLayerGroup>("layergroup", "g");
  game->AutoSolve();
  EXPECT_EQ(Layers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  game->IsWon();
  EXPECT_TRUE(game->solved);
}

// A piece is correct on its home layer only; the layer range spans the pieces' layers, and a
// game without piece items is reported and gets the range 0 .. 0.
TEST_F(LayerGroupTest, PieceCorrectnessAndTheLayerRange) {
  auto* game = Open<hom::HOMMinigameLayerGroup>("layergroup", "g");
  Layers({2, 1, 3, 4, 6, 5});
  const std::vector<bool> correct = {false, false, true, true, false, false};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(game->IsPieceCorrect(game->pieces[i].get()), correct[i]) << i;
  EXPECT_FALSE(game->IsPieceCorrect(nullptr));
  game->SetUpLayers();
  EXPECT_EQ(game->frontLayer, 1);
  EXPECT_EQ(game->backLayer, 6);
  Layers({-3, 1, 3, 4, 9, 5});
  game->SetUpLayers();
  EXPECT_EQ(game->frontLayer, -3);
  EXPECT_EQ(game->backLayer, 9);

  Lists("{ Name = 'none', Item = 'gone', CustomData = 'x' }");
  Minigames("{ Name = 'empty', Type = 'layergroup', ItemList = 'none' }");
  hom::ItemListData::Instance().Load();
  hom::MinigameData::Instance().Load();
  auto* empty = Open<hom::HOMMinigameLayerGroup>("layergroup", "empty");
  ASSERT_TRUE(empty->pieces.empty());
  empty->SetUpLayers();
  EXPECT_EQ(empty->frontLayer, 0);
  EXPECT_EQ(empty->backLayer, 0);
  EXPECT_TRUE(Logged("Warning!!! No items or invalid layering of minigame empty !!!"));
}

}  // namespace
