// The pair collection kinds: deals and match rules of group pairs (group order, the reward
// pair last), all pairs with and without the odd item, the odd one out with its thinning
// hint, and the only pair among distinct singles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/game_rms.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_game_rms.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "doubles/fake_content.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/puzzles/hom_minigame_col_grouppair.h"
#include "hom/puzzles/hom_minigame_pair_kinds.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_kinds.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/state/hom_framework_content.h"
#include "ui/sprite_set.h"

namespace {

using minigame_test::MinigameTest;

class ColPairTest : public MinigameTest {
 protected:
  ColPairTest() {
    std::srand(7);
    hom::HOMContent::Register(&hom::FrameworkContent());
    hom::RegisterPairSelectionSequencerKinds();
    std::string sprites = "Sprites = {";
    for (const char* base : {"x1", "x2", "y1", "y2", "z1", "r", "o", "p1", "p2", "p3", "p4", "p5"}) {
      for (const std::string& name : {std::string(base), std::string(base) + "a",
                                      std::string(base) + "b"}) {
        gfx_.AddImage(name + ".png", 32, 32);
        sprites += "{ Name = '" + name + "', ImageFile = '" + name + ".png', SpriteC = 1 },";
      }
    }
    dir_.Write("sprites.lua", sprites + "}");
    ui::SpriteSet::Instance().Load("sprites.lua", false);
    std::string wps = "Waypoints = {";
    for (int i = 0; i < 12; ++i) {
      wps += "{ UID = " + std::to_string(i + 1) + ", Pos = { " + std::to_string(0.05 + 0.07 * i) +
             ", 0.4 }, Type = 0, Rot = 0, Layer = 5, Alignment = 0 },";
    }
    dir_.Write("layouts/pairs.lua", wps + "}\nLinks = {}\nPaths = {}\nVolumes = {}\n");
    dir_.Write("infos/itemlist.lua",
               "ItemList = {"
               "{ Name = 'g', Item = 'x1', CustomData = 'A' }, { Name = 'g', Item = 'y1', CustomData = 'b' },"
               "{ Name = 'g', Item = 'x2', CustomData = 'a' }, { Name = 'g', Item = 'z1', CustomData = 'C' },"
               "{ Name = 'g', Item = 'o' },"
               "{ Name = 'p', Item = 'p1' }, { Name = 'p', Item = 'p2' }, { Name = 'p', Item = 'p3' },"
               "{ Name = 'p', Item = 'p4' }, { Name = 'p', Item = 'p5' } }");
    hom::ItemListData::Instance().Load();
  }
  ~ColPairTest() override {
    if (game_) game_->End();
    game_.reset();
    GameRMS::SetInstance(nullptr);
  }
  template <typename T>
  T* Open(const std::string& type, const std::string& list, int itemC, const std::string& extra,
          const std::string& params = "", int rounds = 1) {
    Minigames("{ Name = 'm', Type = '" + type + "', ItemList = '" + list +
              "', Layout = 'pairs', EndDelayFX = '', ItemC = " + std::to_string(itemC) +
              ", Rounds = " + std::to_string(rounds) + ", Parameters = '" + params + "'" + extra +
              " }");
    hom::MinigameData::Instance().Load();
    game_.reset(hom::HOMMinigameTypeRegistry::Instance().Create(
        type, hom::MinigameData::Instance().Find("m"), parent_, nullptr));
    T* game = dynamic_cast<T*>(game_.get());
    if (game) game->Begin();
    return game;
  }
  auto* Coll() { return static_cast<hom::HOMMinigameCollection*>(game_.get()); }
  std::vector<hom::CollectionSlot*> Slots(int32_t value) {
    std::vector<hom::CollectionSlot*> out;
    for (hom::CollectionSlot* s : Coll()->slots) {
      if (s->value == value && !s->matched) out.push_back(s);
    }
    return out;
  }
  int32_t Click(hom::CollectionSlot* slot) {
    hom::HOMMinigameClick click;
    click.item = slot ? slot->item : nullptr;
    return game_->OnClick(click);
  }
  // Picks both slots of the id; answers whether they matched.
  bool PickPair(int32_t id) {
    std::vector<hom::CollectionSlot*> pair = Slots(id);
    if (pair.size() != 2) return false;
    const int32_t before = Coll()->matches;
    Click(pair[0]);
    Click(pair[1]);
    if (Coll()->matches == before && Coll()->firstPick) Click(Coll()->firstPick);  // undo
    return Coll()->matches == before + 1;
  }
  std::string GroupOf(hom::HOMMinigameColGroupPair* game, int32_t id) {
    for (const auto& group : game->groups) {
      for (int32_t m : group.members) {
        if (m == id) return game->groupNames[static_cast<size_t>(group.name)];
      }
    }
    return "";
  }

  graphics_test::FakeGraphics gfx_;
  std::unique_ptr<hom::HOMMinigameBase> game_;
};

// Keeps the items the room played its hint on (the item's hint sound event) and lets the
// framework answer for item records.
class HintRecorder : public hom::SoundEventTable {
 public:
  HintRecorder() {
    content.UseItemsOf(hom::FrameworkContent());
    content.sounds = this;
  }
  bool Choose(const std::string& name, int32_t kind, int32_t event, Choice*) override {
    if (kind == hom::kSoundKindItem && event == hom::kEventOnHint) hinted.push_back(name);
    return false;
  }
  bool HasGroupRecords() const override { return false; }
  // The hinted items' names, then forgotten.
  std::vector<std::string> Take() { return std::exchange(hinted, {}); }

  test_doubles::FakeContent content;
  std::vector<std::string> hinted;
};

// The slot of the item of that name.
hom::CollectionSlot* SlotOf(hom::HOMMinigameCollection* game, const std::string& name) {
  for (hom::CollectionSlot* s : game->slots) {
    if (s->item && s->item->GetName() == name) return s;
  }
  return nullptr;
}

TEST_F(ColPairTest, GroupPairsAreCollectedGroupByGroupAndTheRewardPairLast) {
  auto* game = Open<hom::HOMMinigameColGroupPair>("col_grouppair", "g", 4, ", RewardItem = 'r'");
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(Logged("Warning!!! Item o does not have a valid CustomData to use as group!!!"));
  EXPECT_EQ(Coll()->slots.size(), 10u);  // four pairs and the reward pair
  EXPECT_EQ(Coll()->matchesNeeded, 5);
  ASSERT_EQ(game->groupNames, (std::vector<std::string>{"A", "b", "C"}));  // case folded
  EXPECT_EQ(Slots(-1).size(), 2u);
  EXPECT_EQ(Slots(-1)[0]->item->GetName(), "ra");

  // In list order of first appearance: A (x1, x2), then b (y1), then C (z1).
  std::vector<std::string> order;
  for (int step = 0; step < 4; ++step) {
    ASSERT_GE(game->currentGroup, 0);
    const std::string current =
        game->groupNames[static_cast<size_t>(game->groups[static_cast<size_t>(game->currentGroup)].name)];
    order.push_back(current);
    int32_t own = 0;
    for (int32_t id = 1; id <= 4; ++id) {
      if (Slots(id).empty()) continue;
      if (GroupOf(game, id) == current) {
        own = id;
      } else {
        EXPECT_FALSE(PickPair(id)) << current << " id " << id;  // another group's pair
      }
    }
    EXPECT_FALSE(PickPair(-1));  // the reward pair waits for the end
    EXPECT_TRUE(PickPair(own)) << current;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"A", "A", "b", "C"}));
  EXPECT_EQ(game->currentGroup, -1);
  EXPECT_TRUE(game->groups.empty());
  EXPECT_TRUE(PickPair(-1));
  EXPECT_EQ(Coll()->matches, Coll()->matchesNeeded);
}

TEST_F(ColPairTest, RandomGroupOrderRemovesEachFinishedGroupAndDrawsAmongTheRest) {
  auto* game = Open<hom::HOMMinigameColGroupPair>("col_grouppair", "g", 4, "", "RandomGroupOrder");
  const size_t groupCount = game->groups.size();
  ASSERT_GE(groupCount, 2u);
  std::set<std::string> seen;
  while (game->currentGroup >= 0) {
    const size_t before = game->groups.size();
    const auto& group = game->groups[static_cast<size_t>(game->currentGroup)];
    seen.insert(game->groupNames[static_cast<size_t>(group.name)]);
    const std::vector<int32_t> members = group.members;
    for (int32_t id : members) ASSERT_TRUE(PickPair(id));
    EXPECT_EQ(game->groups.size(), before - 1);
  }
  EXPECT_EQ(seen.size(), groupCount);
  EXPECT_TRUE(PickPair(-1));  // the reward pair, drawn from the list
  EXPECT_EQ(Coll()->matches, Coll()->matchesNeeded);
}

TEST_F(ColPairTest, AllPairsEndWithTheOddItemPickedUnlessThereIsNone) {
  struct Case {
    const char* params;
    bool odd;
  };
  // The cards' pictures are sprites, not files of the room's folder; the pool keeps the room.
  struct KeepBase {
    hom::HOMRoom* room;
    std::string base;
    ~KeepBase() { room->BasePath = base; }
  } keep{parent_, parent_->BasePath};
  parent_->BasePath = "rooms/table";
  for (const Case& c : {Case{"", true}, Case{"NoOddItem", false}}) {
    auto* game = Open<hom::HOMMinigameColAllPair>("col_allpair", "p", 2, ", RewardItem = 'o'", c.params);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->oddSlot != nullptr, c.odd) << c.params;
    EXPECT_EQ(Coll()->slots.size(), c.odd ? 5u : 4u);
    // Each card shows the sprite its name gives, not a file looked for in the room's folder.
    for (hom::CollectionSlot* s : Coll()->slots) {
      auto* card = dynamic_cast<hom::HOMItemSprite*>(s->item);
      ASSERT_NE(card, nullptr);
      EXPECT_TRUE(card->GetSprite().HasImage()) << card->GetName();
      EXPECT_EQ(card->GetSprite().name, card->GetName());
    }
    EXPECT_TRUE(PickPair(1));
    EXPECT_TRUE(PickPair(2));
    EXPECT_EQ(game->IsWon() || game->solved, !c.odd) << c.params;
    if (c.odd) {
      EXPECT_FALSE(game->solved);
      Click(game->oddSlot);
      game->IsWon();
      EXPECT_TRUE(game->solved);
    }
    game_->End();
    game_.reset();
  }
}

TEST_F(ColPairTest, TheOddOneOutHintTakesAwayDecoysByTheDifficultyFactor) {
  auto* game = Open<hom::HOMMinigameColOddOne>("col_oddone", "p", 8, "", "", 2);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(Slots(-1).size(), 1u);
  EXPECT_EQ(Slots(0).size(), 7u);
  EXPECT_EQ(game->Hint(0), hom::kHintNone);  // no save-game store
  hom::HOMGameRMS store;
  GameRMS::SetInstance(&store);  // difficulty 0: factor 0.5
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  EXPECT_EQ(game->hintRemoved, 3);
  int shown = 0;
  for (hom::CollectionSlot* s : Slots(0)) shown += s->item->IsShown() ? 1 : 0;
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(game->GetSlotCount(), 5);
  game->SetupRound(true);
  EXPECT_EQ(Coll()->slots.size(), 5u);

  // A single wrong pick decides nothing; the odd item is a match and deals anew.
  EXPECT_EQ(Click(Slots(0)[0]), hom::kClickTaken);
  EXPECT_EQ(Coll()->matches, 0);
  EXPECT_EQ(Click(Slots(-1)[0]), hom::kClickTaken);
  EXPECT_EQ(Coll()->matches, 1);
  EXPECT_EQ(game->hintRemoved, 0);
  EXPECT_TRUE(Coll()->redealPending);
}

TEST_F(ColPairTest, OnlyPairDealsDistinctSinglesThatNeverMatch) {
  auto* game = Open<hom::HOMMinigameColOnlyPair>("col_onlypair", "p", 5, "", "", 1);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(Slots(-1).size(), 2u);
  std::set<int32_t> ids;
  for (hom::CollectionSlot* s : Coll()->slots) {
    if (s->value >= 0) ids.insert(s->value);
  }
  EXPECT_EQ(ids, (std::set<int32_t>{0, 1, 2}));
  std::vector<hom::CollectionSlot*> singles = Slots(0);
  singles.push_back(Slots(1)[0]);
  EXPECT_FALSE(game->IsMatch(singles[0], singles[1]));
  EXPECT_TRUE(game->IsMatch(Slots(-1)[0], Slots(-1)[1]));
  EXPECT_TRUE(PickPair(-1));
}

// A group hint shows a pair of the group being collected: the first pick and its partner
// when one is picked; none once every pair is matched or while the end delay runs.
TEST_F(ColPairTest, GroupPairHintShowsAPairOfTheCurrentGroup) {
  HintRecorder hints;
  auto* game = Open<hom::HOMMinigameColGroupPair>("col_grouppair", "g", 4, ", RewardItem = 'r'");
  ASSERT_NE(game, nullptr);
  const std::string current =
      game->groupNames[static_cast<size_t>(game->groups[static_cast<size_t>(game->currentGroup)].name)];
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    hom::CollectionSlot* a = nullptr;
    hom::CollectionSlot* b = nullptr;
    for (int again = 0; again < 6; ++again) {  // the draw is random unless a slot is picked
      ASSERT_EQ(game->Hint(0), hom::kHintGiven);
      const std::vector<std::string> shown = hints.Take();
      ASSERT_EQ(shown.size(), 2u);
      a = SlotOf(game, shown[0]);
      b = SlotOf(game, shown[1]);
      ASSERT_TRUE(a && b);
      EXPECT_EQ(a->value, b->value);
      EXPECT_EQ(GroupOf(game, a->value), current);
      if (pass == 1) {
        EXPECT_EQ(a, game->firstPick);
      }
    }
    // Pick one slot of another pair of the current group for the second pass.
    for (hom::CollectionSlot* s : Coll()->slots) {
      if (s->value >= 0 && s->value != a->value && GroupOf(game, s->value) == current) {
        Click(s);
        break;
      }
    }
    if (!game->firstPick) Click(b);
  }
  game->StartEndDelay(false);
  game->endDelay->Start();
  EXPECT_EQ(game->Hint(0), hom::kHintNone);
  game->endDelay->Reset();
  game->AutoSolve();
  EXPECT_EQ(game->Hint(0), hom::kHintNone);
  EXPECT_TRUE(hints.Take().empty());
}

// All pairs: a hint shows a matching pair; once the pairs are matched it shows the odd item
// alone (none without one). The skip leaves the odd item picked, so the game is won.
TEST_F(ColPairTest, AllPairHintAndSkipEndOnTheOddItem) {
  struct KeepBase {
    hom::HOMRoom* room;
    std::string base;
    ~KeepBase() { room->BasePath = base; }
  } keep{parent_, parent_->BasePath};
  parent_->BasePath = "rooms/table";
  HintRecorder hints;
  for (const char* params : {"", "NoOddItem"}) {
    SCOPED_TRACE(params);
    const bool odd = std::string(params).empty();
    auto* game = Open<hom::HOMMinigameColAllPair>("col_allpair", "p", 2, ", RewardItem = 'o'", params);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Hint(0), hom::kHintGiven);
    std::vector<std::string> shown = hints.Take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(SlotOf(game, shown[0])->value, SlotOf(game, shown[1])->value);
    EXPECT_GE(SlotOf(game, shown[0])->value, 1);
    ASSERT_TRUE(PickPair(1));
    ASSERT_TRUE(PickPair(2));
    EXPECT_EQ(game->Hint(0), odd ? hom::kHintGiven : hom::kHintNone);
    EXPECT_EQ(hints.Take(), odd ? std::vector<std::string>{"o"} : std::vector<std::string>{});
    game_->End();
    game_.reset();
  }
  auto* game = Open<hom::HOMMinigameColAllPair>("col_allpair", "p", 2, ", RewardItem = 'o'");
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->oddSlot, nullptr);
  game->AutoSolve();
  EXPECT_EQ(game->firstPick, game->oddSlot);
  EXPECT_EQ(Coll()->matches, Coll()->matchesNeeded);
  game->IsWon();
  EXPECT_TRUE(game->solved);
}

// Only pair: without a save-game store no hint; with one, decoys are taken away by the
// difficulty factor (at least one, never all); with one single left the hint shows the pair.
TEST_F(ColPairTest, OnlyPairHintThinsTheSinglesThenShowsThePair) {
  HintRecorder hints;
  auto* game = Open<hom::HOMMinigameColOnlyPair>("col_onlypair", "p", 5, "", "", 1);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->Hint(0), hom::kHintNone);
  hom::HOMGameRMS store;
  GameRMS::SetInstance(&store);  // difficulty 0: factor 0.5
  ASSERT_EQ(game->Hint(0), hom::kHintGiven);
  EXPECT_EQ(game->hintRemoved, 1);  // three singles x 0.5, truncated
  std::vector<std::string> shown = hints.Take();
  ASSERT_EQ(shown.size(), 1u);
  hom::CollectionSlot* taken = SlotOf(game, shown[0]);
  ASSERT_NE(taken, nullptr);
  EXPECT_GE(taken->value, 0);
  EXPECT_FALSE(taken->item->IsShown());
  ASSERT_EQ(game->Hint(0), hom::kHintGiven);  // two singles: one more goes
  EXPECT_EQ(game->hintRemoved, 2);
  hints.Take();
  ASSERT_EQ(game->Hint(0), hom::kHintGiven);  // one single left: the pair itself
  shown = hints.Take();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(SlotOf(game, shown[0])->value, -1);
  EXPECT_EQ(SlotOf(game, shown[1])->value, -1);
  EXPECT_EQ(game->hintRemoved, 2);
}

TEST_F(ColPairTest, DealBeyondTheLayoutIsLoggedAndDealsWhatFits) {
  auto* game = Open<hom::HOMMinigameColOddOne>("col_oddone", "p", 14, "", "", 2);
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(Logged("m has insufficient slots in layout pairs"));
  EXPECT_EQ(Coll()->slots.size(), 12u);
}

}  // namespace
