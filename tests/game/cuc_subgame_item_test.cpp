// The subgame item that the picture swap and the jigsaw family share: found and hidden at
// begin, the bracketed effect name of the pieces, and the reveal at completion.
#include "game/minigames/cuc_subgame_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/cuc_minigame_picswap.h"
#include "graphics/fake_graphics.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace {

class PlainItem : public hom::HOMItem {
 public:
  PlainItem(hom::HOMRoom* room, const std::string& name) : HOMItem(room) { SetName(name); }
  void Draw(const Vec2&, const Vec2&, float) override {}
};

class SubgameMinigame : public hom::HOMMinigameBase {
 public:
  SubgameMinigame(hom::HOMRoom* room, const std::string& appData) : HOMMinigameBase(room) {
    record_.Name = "easel_swap";
    record_.AppData = appData;
    data = &record_;
  }
  ~SubgameMinigame() override { data = nullptr; }
  bool IsWon() override { return false; }
  void SetupItems() override {}
  void AutoSolve() override {}

 private:
  hom::MinigameInfo record_;
};

// The effect name is built only from the pieces that hold an item: null entries are skipped, so
// commas fall only between named pieces. An empty list still yields the empty brackets, as in
// "subgame_fx[]".
TEST(CucSubgameItemTest, EffectNameListsOnlyPiecesThatHoldAnItem) {
  hom::HOMRoom room;
  PlainItem a(&room, "piece_a");
  PlainItem b(&room, "piece_b");
  struct Case {
    std::vector<hom::HOMItem*> pieces;
    const char* name;
  } cases[] = {{{}, "subgame_fx[]"},
               {{nullptr}, "subgame_fx[]"},
               {{&a}, "subgame_fx[piece_a]"},
               {{&a, nullptr, &b}, "subgame_fx[piece_a,piece_b]"}};
  for (const Case& c : cases) EXPECT_EQ(CucSubgameItem::EffectName(c.pieces), c.name);
}

TEST(CucSubgameItemTest, ShownItemIsHiddenAtBeginAndRevealedAtCompletion) {
  graphics_test::FakeGraphics gfx;
  hom::HOMRoom room;
  // Both items go into the room's list, so Begin can look them up there by the minigame's AppData
  // name.
  auto* easel = new PlainItem(&room, "easel");
  auto* hidden = new PlainItem(&room, "hidden_easel");
  hidden->SetRemoved(true);
  room.Items.AddToItemList(easel);
  room.Items.AddToItemList(hidden);
  // Only an item that is in the room and not removed is picked up. "hidden_easel" starts removed,
  // and the unknown and empty names match nothing, so all three give nullptr.
  struct Case {
    const char* appData;
    hom::HOMItem* item;
  } cases[] = {{"easel", easel}, {"hidden_easel", nullptr}, {"no_such_item", nullptr}, {"", nullptr}};
  for (const Case& c : cases) {
    // A fresh minigame and subgame are built for each case. Only the first case finds an item, and
    // its final Complete with reveal leaves the easel visible again.
    SubgameMinigame minigame(&room, c.appData);
    CucSubgameItem subgame;
    subgame.Begin(minigame);
    EXPECT_EQ(subgame.item, c.item) << c.appData;
    // The hide and reveal checks apply only when Begin found an item.
    if (!c.item) continue;
    EXPECT_TRUE(easel->IsRemoved());
    // Without reveal (the multisquare's way) the item stays hidden.
    subgame.Complete(minigame, {}, false);
    EXPECT_TRUE(easel->IsRemoved());
    subgame.Complete(minigame, {}, true);
    EXPECT_FALSE(easel->IsRemoved());
  }
  // A removed item that is named in AppData is never revealed by any case.
  EXPECT_TRUE(hidden->IsRemoved());
}

// A picture swap whose record has no AppData finds no item and leaves the room's items untouched.
// data points at a stack record and is cleared before that record goes out of scope.
TEST(CucSubgameItemTest, PictureSwapWithoutAppDataHidesNothing) {
  graphics_test::FakeGraphics gfx;
  hom::HOMRoom room;
  auto* easel = new PlainItem(&room, "easel");
  room.Items.AddToItemList(easel);
  hom::CucMinigamePicswap swap(&room);
  hom::MinigameInfo row;
  row.Name = "easel_swap";
  swap.data = &row;
  swap.Begin();
  EXPECT_EQ(swap.GetSubgameItem(), nullptr);
  EXPECT_FALSE(easel->IsRemoved());
  swap.data = nullptr;
}

}  // namespace
