// The collection base (picks, taking back, wrong picks with and without ShuffleIncorrect,
// match animations to found waypoints and the layer re-sort) and the memory game over it
// (deals per round, card images, close and match timers, pending deletions, hints).
#include "hom/minigame/hom_minigame_colmemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/fake_graphics.h"
#include "hom/room/hom_layout.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_collection.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/room/hom_asset_list.h"
#include "hom/room/hom_room_hooks.h"
#include "hom_minigame_fixture.h"
#include "hom/state/hom_framework_content.h"
#include "ui/sprite_set.h"

namespace {

using minigame_test::MinigameTest;

// Each item-list entry is laid out twice with its own value; equal values match.
class PairGame : public hom::HOMMinigameCollection {
 public:
  using HOMMinigameCollection::HOMMinigameCollection;
  // Two cards per item record, none before data is loaded.
  int32_t GetSlotCount() override { return data ? 2 * data->ItemC : 0; }
  // Counts deals, clears the table, then places each sorted entry twice under values 1, 2 and so
  // on; a pair adds to matchesNeeded only if PlaceItemsNamed reports it placed, so with three
  // waypoints and two entries only one pair is needed.
  void SetupRound(bool) override {
    ++deals;
    ResetLayoutItems();
    ClearSlots();
    matches = 0;
    matchesNeeded = 0;
    std::vector<hom::HOMWaypoint*> waypoints = GetItemWaypoints();
    std::vector<const hom::ItemListEntry*> entries;
    SortListEntries(&entries, &entries);
    int32_t value = 1;
    for (const hom::ItemListEntry* entry : entries) {
      if (PlaceItemsNamed(entry->Item, value, 2, waypoints, -1)) ++matchesNeeded;
      ++value;
    }
  }
  bool IsMatch(hom::CollectionSlot* a, hom::CollectionSlot* b) override {
    // Two different non-null slots match when their values are equal.
    return a && b && a != b && a->value == b->value;
  }
  int deals = 0;
};

// Waypoints of type 0 in a row, found waypoints of type 1 at the bottom (layer 2).
std::string LayoutText(int cards, int found, int foundLayer) {
  // Card waypoints come first, UIDs 1 to cards, in a row at y 0.3 with x = 0.1 + 0.12 i on layer
  // 5; found waypoints follow at y 0.8 on foundLayer, so with cards 10 and found 2 they get UIDs
  // 11 and 12.
  std::string text = "Waypoints = {";
  int uid = 1;
  for (int i = 0; i < cards; ++i) {
    text += "{ UID = " + std::to_string(uid++) + ", Pos = { " + std::to_string(0.1 + 0.12 * i) +
            ", 0.3 }, Type = 0, Rot = 0, Layer = 5, Alignment = 0 },";
  }
  for (int i = 0; i < found; ++i) {
    text += "{ UID = " + std::to_string(uid++) + ", Pos = { " + std::to_string(0.1 + 0.12 * i) +
            ", 0.8 }, Type = 1, Rot = 0, Layer = " + std::to_string(foundLayer) +
            ", Alignment = 0 },";
  }
  return text + "}\nLinks = {}\nPaths = {}\nVolumes = {}\n";
}

class CollectionTest : public MinigameTest {
 protected:
  CollectionTest() {
    // A fixed seed for std::rand, so runs that draw on it repeat.
    std::srand(11);
    hom::HOMContent::Register(&hom::FrameworkContent());
    std::string sprites = "Sprites = {";
    // Faces c1 to c5, their backs, and the _pair face and back that NonMatchingPair gives the
    // second card.
    for (const char* name : {"c1", "c2", "c3", "c4", "c5", "c1_back", "c2_back", "c3_back",
                             "c4_back", "c5_back", "c1_pair", "c1_back_pair"}) {
      gfx_.AddImage(std::string(name) + ".png", 64, 64);
      sprites += "{ Name = '" + std::string(name) + "', ImageFile = '" + name + ".png', SpriteC = 1 },";
    }
    dir_.Write("sprites.lua", sprites + "}");
    ui::SpriteSet::Instance().Load("sprites.lua", false);
    // 'cards' holds five items with c1 static; 'pairs' holds two, c1 and c2, for two pairs.
    dir_.Write("infos/itemlist.lua",
               "ItemList = { { Name = 'cards', Item = 'c1', IsStatic = true },"
               "{ Name = 'cards', Item = 'c2' }, { Name = 'cards', Item = 'c3' },"
               "{ Name = 'cards', Item = 'c4' }, { Name = 'cards', Item = 'c5' },"
               "{ Name = 'pairs', Item = 'c1' }, { Name = 'pairs', Item = 'c2' } }");
    Layout(10, 2, 2);
  }
  ~CollectionTest() override {
    // End runs before the reset; the memory tests show End freeing the detached cards.
    if (game_) game_->End();
    game_.reset();
  }
  void Layout(int cards, int found, int foundLayer) {
    dir_.Write("layouts/table.lua", LayoutText(cards, found, foundLayer));
  }
  void Record(const std::string& type, const std::string& params, int itemC = 2,
              const std::string& list = "cards", const std::string& custom = "") {
    // Writes and loads a single record named 'mem', which Make and Memory look up.
    Minigames("{ Name = 'mem', Type = '" + type + "', ItemList = '" + list +
              "', Layout = 'table', EndDelayFX = '', CustomData = '" + custom +
              "', ItemC = " + std::to_string(itemC) + ", Parameters = '" + params + "' }");
    hom::MinigameData::Instance().Load();
  }
  template <typename T>
  T& Make(const std::string& params, int itemC = 2, const std::string& list = "cards",
          const std::string& custom = "") {
    // The type 'x' is only a record value: T is built directly and given the record but not begun,
    // so tests call Begin when they want a deal.
    Record("x", params, itemC, list, custom);
    auto* made = new T(parent_);
    made->LoadData(hom::MinigameData::Instance().Find("mem"));
    game_.reset(made);
    return *made;
  }
  hom::HOMMinigameColMemory& Memory(const std::string& params, int itemC = 2,
                                    hom::HOMMinigameHolder* holder = nullptr) {
    Record("col_memory", params, itemC);
    // Built by the registry under 'col_memory' with the optional holder, which carries the round,
    // and begun at once.
    game_.reset(hom::HOMMinigameTypeRegistry::Instance().Create(
        "col_memory", hom::MinigameData::Instance().Find("mem"), parent_, holder));
    auto& memory = static_cast<hom::HOMMinigameColMemory&>(*game_);
    memory.Begin();
    return memory;
  }
  int32_t Click(hom::CollectionSlot* slot) {
    hom::HOMMinigameClick click;
    // A null slot sends a click on no item.
    click.item = slot ? slot->item : nullptr;
    return game_->OnClick(click);
  }
  auto* Coll() { return static_cast<hom::HOMMinigameCollection*>(game_.get()); }
  // The two slots of a value, and one slot of another value.
  void PairOf(int32_t value, hom::CollectionSlot*& a, hom::CollectionSlot*& b,
              hom::CollectionSlot** other = nullptr) {
    a = b = nullptr;
    for (hom::CollectionSlot* s : Coll()->slots) {
      // The first slot with the value goes to a and the next to b; other takes the first slot with
      // another value, so callers start it at nullptr.
      if (s->value == value) (a ? b : a) = s;
      if (other && s->value != value && !*other) *other = s;
    }
  }

  graphics_test::FakeGraphics gfx_;
  std::unique_ptr<hom::HOMMinigameBase> game_;
};

// ---- collection ----

TEST_F(CollectionTest, LayoutWaypointsAndExtraSlotTypes) {
  // Three card waypoints and one found waypoint, plus waypoints of types 2 and 3 inserted at the
  // front.
  std::string text = LayoutText(3, 1, 2);
  text.insert(text.find('{') + 1,
              "{ UID = 90, Pos = { 0.5, 0.5 }, Type = 2, Rot = 0, Layer = 1, Alignment = 0 },"
              "{ UID = 91, Pos = { 0.6, 0.5 }, Type = 3, Rot = 0, Layer = 1, Alignment = 0 },");
  dir_.Write("layouts/table.lua", text);
  struct Case {
    std::string custom;
    size_t slots;
    int32_t a, b;
  };
  // Bracketed custom data sets the slot types: "x[2,3]" gives 1 and 2 and "[3|4]" gives 2 and 3,
  // each with five slot waypoints; "x[1;3]" and empty text leave both at -1 with three slots.
  for (const Case& c : std::vector<Case>{{"x[2,3]", 5, 1, 2}, {"x[1;3]", 3, -1, -1},
                                         {"[3|4]", 5, 2, 3}, {"", 3, -1, -1}}) {
    PairGame& game = Make<PairGame>("", 2, "cards", c.custom);
    EXPECT_EQ(game.slotWaypoints.size(), c.slots) << c.custom;
    EXPECT_EQ(game.foundWaypoints.size(), 1u);
    EXPECT_EQ(game.slotTypeA, c.a) << c.custom;
    EXPECT_EQ(game.slotTypeB, c.b) << c.custom;
  }
  // LimitedSlots keeps item waypoints to two per item: ItemC 1 gives 2.
  PairGame& limited = Make<PairGame>("LimitedSlots", 1);
  EXPECT_EQ(limited.GetItemWaypoints().size(), 2u);
}

TEST_F(CollectionTest, PicksTakingBackAndWrongPicks) {
  PairGame& game = Make<PairGame>("", 2, "pairs");
  game.Begin();
  ASSERT_EQ(game.slots.size(), 4u);
  EXPECT_EQ(game.matchesNeeded, 2);
  // The two copies of an item are named with a and b after it.
  EXPECT_EQ(game.slots[0]->item->GetName(), "c1a");
  EXPECT_EQ(game.slots[1]->item->GetName(), "c1b");
  hom::CollectionSlot *a, *b, *other = nullptr;
  PairOf(1, a, b, &other);
  EXPECT_EQ(Click(a), hom::kClickTaken);
  EXPECT_EQ(game.firstPick, a);
  EXPECT_TRUE(a->item->IsUpdating());  // the first pick's glow keeps updating
  // Taking it back: no pick, and it stays unglowed while the mouse is on it.
  EXPECT_EQ(Click(a), hom::kClickTaken);
  EXPECT_EQ(game.firstPick, nullptr);
  EXPECT_EQ(game.lastUnpicked, a);
  EXPECT_FALSE(a->item->IsUpdating());
  // A wrong second pick becomes the first pick.
  Click(a);
  EXPECT_EQ(Click(other), hom::kClickTaken);
  EXPECT_EQ(game.firstPick, other);
  EXPECT_EQ(game.matches, 0);
  // Without ShuffleIncorrect a wrong pick deals nothing new.
  EXPECT_EQ(game.deals, 1);

  PairGame& locked = Make<PairGame>("DisableToggle", 2, "pairs");
  locked.Begin();
  PairOf(1, a, b);
  Click(a);
  // DisableToggle refuses taking a pick back: the click is not taken and a stays picked.
  EXPECT_EQ(Click(a), hom::kClickNotTaken);
  EXPECT_EQ(locked.firstPick, a);
}

TEST_F(CollectionTest, SkipCountsEveryMatchAndAClickOutsideAsksToClose) {
  PairGame& game = Make<PairGame>("", 2, "pairs");
  game.Begin();
  ASSERT_EQ(game.matchesNeeded, 2);
  EXPECT_FALSE(game.IsLastRound());
  // Skip counts all needed matches at once, which makes this the last round.
  game.Skip();
  EXPECT_TRUE(game.skipped);
  EXPECT_EQ(game.matches, 2);
  EXPECT_TRUE(game.IsLastRound());

  PairGame& other = Make<PairGame>("", 2, "pairs");
  other.Begin();
  EXPECT_TRUE(other.CanClick(false));
  // A close request stops clicks without counting any match.
  other.RequestClose();
  EXPECT_TRUE(other.closeRequested);
  EXPECT_FALSE(other.CanClick(false));
  EXPECT_EQ(other.matches, 0);
}

TEST_F(CollectionTest, ShuffleIncorrectDealsAgainOnceQuiet) {
  PairGame& game = Make<PairGame>("ShuffleIncorrect", 2, "pairs");
  game.Begin();
  hom::CollectionSlot *a, *b, *other = nullptr;
  PairOf(1, a, b, &other);
  Click(a);
  // A wrong pick clears both picks and only marks the redeal; the deal itself waits for the next
  // update, after which there are four slots again.
  EXPECT_EQ(Click(other), hom::kClickTaken);
  EXPECT_TRUE(game.redealPending);
  EXPECT_EQ(game.firstPick, nullptr);
  EXPECT_EQ(game.lastUnpicked, nullptr);
  game.Update(0.01f);
  EXPECT_FALSE(game.redealPending);
  EXPECT_EQ(game.deals, 2);
  EXPECT_EQ(game.slots.size(), 4u);
}

TEST_F(CollectionTest, MatchFliesToTheFoundWaypointAndReSortsOnlyForAnotherLayer) {
  for (int foundLayer : {2, 5}) {
    Layout(10, 2, foundLayer);
    PairGame& game = Make<PairGame>("EnableAnimation", 2, "pairs");
    game.Begin();
    hom::CollectionSlot *a, *b;
    PairOf(1, a, b);
    hom::HOMItem* flown = a->item;
    Click(a);
    EXPECT_EQ(Click(b), hom::kClickTaken);
    EXPECT_EQ(game.matches, 1);
    ASSERT_EQ(game.matchAnims.size(), 1u);
    EXPECT_TRUE(game.IsBusy());
    EXPECT_EQ(a->item, nullptr);
    EXPECT_EQ(b->item, nullptr);  // the partner is deleted
    EXPECT_TRUE(flown->IsRemoved());
    // The flown item is already layered into the first found waypoint while the animation runs.
    EXPECT_EQ(game.layout->GetLayeredItem(game.foundWaypoints[0]), flown);
    // SortPending is cleared so the end of the animation alone decides it.
    parent_->SortPending = false;
    game.Update(0.29f);
    EXPECT_EQ(game.matchAnims.size(), 1u);
    for (int i = 0; i < 12; ++i) game.Update(0.1f);  // meet 0.3 s, pause 0.4 s, fly 0.7 s
    EXPECT_EQ(game.matchAnims.size(), 1u);
    // After 1.49 s in all the animation is still listed; this step, reaching 1.59 s, ends it.
    game.Update(0.1f);
    EXPECT_TRUE(game.matchAnims.empty());
    EXPECT_FALSE(flown->IsRemoved());
    EXPECT_EQ(flown->GetLayer(), foundLayer);
    // The re-sort is asked for only when the found layer differs from the cards' layer 5: layer 2
    // sets it, layer 5 does not.
    EXPECT_EQ(parent_->SortPending, foundLayer != 5) << foundLayer;
    EXPECT_FALSE(game.IsBusy());
  }
}

// The animation draws the matched item itself, once for each path segment of the phase that
// runs: the two halves of the meeting closing in on each other, then the flight; the item is
// left where it stood.
TEST_F(CollectionTest, MatchAnimationDrawsTheItemOncePerSegmentOfItsPhase) {
  Layout(10, 2, 2);
  PairGame& game = Make<PairGame>("EnableAnimation", 2, "pairs");
  game.Begin();
  hom::CollectionSlot *a, *b;
  PairOf(1, a, b);
  hom::HOMItem* flown = a->item;
  ASSERT_NE(flown, nullptr);
  Click(a);
  Click(b);
  ASSERT_EQ(game.matchAnims.size(), 1u);
  hom::HOMCollectionMatchAnim& anim = *game.matchAnims[0];
  // Where the item stood and its angle, checked after every draw.
  const Vec2 stood = flown->GetPosition(true);
  const float angle = flown->GetRotation();
  // Averages a draw call's vertices to find where it was drawn.
  auto centre = [](const graphics_test::FakeDrawCall& d) {
    Vec2 sum(0.0f, 0.0f);
    for (const ScreenVertex& v : d.vertices) sum = sum + Vec2(v.x, v.y);
    return sum * (1.0f / static_cast<float>(d.vertices.size()));
  };
  struct Step {
    float advance;  // seconds played before the draw
    size_t draws;   // draws the one draw call makes
  };
  // Meet 0.3 s, pause 0.4 s (the flight's start is drawn), fly 0.7 s.
  float gap = -1.0f;
  // Time reaches 0.1 and 0.2 s inside the meeting, with two draws each; 0.4 s in the pause and 0.8
  // s in the flight give one each.
  for (const Step& s : {Step{0.1f, 2}, Step{0.1f, 2}, Step{0.2f, 1}, Step{0.4f, 1}}) {
    SCOPED_TRACE(s.advance);
    anim.Update(s.advance);
    gfx_.draws.clear();
    anim.Draw(Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_EQ(gfx_.draws.size(), s.draws);
    if (s.draws == 2) {
      const Vec2 d = centre(gfx_.draws[0]) - centre(gfx_.draws[1]);
      const float now = d.x * d.x + d.y * d.y;
      if (gap >= 0.0f) {
        EXPECT_LT(now, gap) << "the halves close in";
      }
      gap = now;
    }
    EXPECT_FLOAT_EQ(flown->GetPosition(true).x, stood.x);
    EXPECT_FLOAT_EQ(flown->GetPosition(true).y, stood.y);
    EXPECT_FLOAT_EQ(flown->GetRotation(), angle);
  }
}

TEST_F(CollectionTest, WithoutAFreeFoundWaypointTheAnimationKeepsTheItem) {
  Layout(10, 0, 2);
  PairGame& game = Make<PairGame>("EnableAnimation", 2, "pairs");
  game.Begin();
  hom::CollectionSlot *a, *b;
  PairOf(2, a, b);
  Click(a);
  Click(b);
  ASSERT_EQ(game.matchAnims.size(), 1u);
  // With no free found waypoint the animation keeps the item itself and still ends within 2 s.
  EXPECT_TRUE(game.matchAnims[0]->ownsItem);
  for (int i = 0; i < 20; ++i) game.Update(0.1f);
  EXPECT_TRUE(game.matchAnims.empty());
}

// ---- memory ----

TEST_F(CollectionTest, MemoryDealsPerRound) {
  struct Case {
    std::string params;
    int itemC;
    int cards;
    std::vector<int> pairs;  // per holder round
  };
  // ItemC 3 on ten cards gives three pairs each round; RoundScaling[1] adds one pair per holder
  // round up to MaxScaling 5, giving 3, 4, 5, 5; five waypoints hold only two pairs; ItemC 0 still
  // deals one.
  for (const Case& c : std::vector<Case>{{"", 3, 10, {3, 3}},
                                         {"RoundScaling[1],MaxScaling[5]", 3, 12, {3, 4, 5, 5}},
                                         {"", 3, 5, {2}},
                                         {"", 0, 10, {1}}}) {
    Layout(c.cards, 1, 2);
    hom::HOMMinigameHolder holder(parent_);
    for (size_t r = 0; r < c.pairs.size(); ++r) {
      // The holder's round is set before each game is made, so its deal reads it.
      holder.round = static_cast<int32_t>(r);
      hom::HOMMinigameColMemory& game = Memory(c.params, c.itemC, &holder);
      EXPECT_EQ(game.matchesNeeded, c.pairs[r]) << c.params << " round " << r;
      int32_t cards = 0;
      for (hom::CollectionSlot* s : game.slots) cards += s->item ? 1 : 0;
      EXPECT_EQ(cards, 2 * c.pairs[r]);
      // Every case has taking back switched off.
      EXPECT_TRUE(game.disableToggle);
      game.End();
      game_.reset();
    }
  }
}

TEST_F(CollectionTest, MemoryCardImages) {
  struct Case {
    std::string params;
    std::string secondFace, secondBack;
  };
  for (const Case& c : std::vector<Case>{{"", "c1", "c1_back"},
                                         {"NonMatchingPair", "c1_pair", "c1_back_pair"},
                                         {"NonMatchingPair,MatchingBacks", "c1_pair", "c1_back"}}) {
    // ItemC 0 deals a single pair, c1, under value 1.
    hom::HOMMinigameColMemory& game = Memory(c.params, 0);
    ASSERT_EQ(game.matchesNeeded, 1);
    hom::CollectionSlot *a, *b;
    PairOf(1, a, b);
    EXPECT_EQ(game.FindPair(1)->first, a);
    EXPECT_EQ(a->item->GetCustomData(), "c1_back");
    // The first card shows the plain back; the second card's back and face depend on
    // NonMatchingPair and MatchingBacks.
    EXPECT_EQ(b->item->GetCustomData(), c.secondBack) << c.params;
    // FlipCard turns a card face up, and the second call turns it back down.
    game.FlipCard(b);
    EXPECT_EQ(b->item->GetCustomData(), c.secondFace) << c.params;
    game.FlipCard(b);
    EXPECT_EQ(b->item->GetCustomData(), c.secondBack);
  }
}

TEST_F(CollectionTest, MemoryTwoDifferentCardsTurnBackAfterTheCloseTime) {
  hom::HOMMinigameColMemory& game = Memory("CloseTime[0.8]", 2);
  hom::CollectionSlot *a, *b, *other = nullptr;
  PairOf(1, a, b, &other);
  EXPECT_EQ(Click(a), hom::kClickTaken);
  EXPECT_EQ(Click(a), hom::kClickNotTaken);  // the face-up first card again
  EXPECT_EQ(a->item->GetCustomData(), "c1");
  // A wrong second card stays up with the first and becomes the first pick, as in the collection.
  Click(other);
  EXPECT_EQ(game.openCards.size(), 2u);
  EXPECT_EQ(game.firstPick, other);
  // At 0.7 s of the 0.8 s close time both cards are still up; at 0.9 s they are turned down and
  // the pick is dropped.
  game.Update(0.7f);
  EXPECT_EQ(game.openCards.size(), 2u);
  game.Update(0.2f);
  EXPECT_TRUE(game.openCards.empty());
  EXPECT_EQ(game.firstPick, nullptr);
  EXPECT_EQ(a->item->GetCustomData(), "c1_back");
  // A third click while two are up turns them down at once and is a new first pick.
  Click(a);
  Click(other);
  EXPECT_EQ(Click(b), hom::kClickTaken);
  EXPECT_EQ(game.openCards.size(), 1u);
  EXPECT_EQ(game.firstPick, b);
}

TEST_F(CollectionTest, MemoryPairsLeaveAndTheGameEnds) {
  hom::HOMMinigameColMemory& game = Memory("", 2);
  ASSERT_EQ(game.matchesNeeded, 2);
  // A hint is given while pairs remain, and none after the last.
  EXPECT_EQ(game.Hint(0), hom::kHintGiven);
  for (int32_t value : {1, 2}) {
    hom::CollectionSlot *a, *b;
    PairOf(value, a, b);
    Click(a);
    EXPECT_EQ(Click(b), hom::kClickTaken);
    EXPECT_TRUE(a->matched && b->matched);
    EXPECT_TRUE(game.openCards.empty());
    EXPECT_EQ(parent_->FindItem(a->item->GetName()), nullptr);  // off the table
  }
  EXPECT_EQ(game.Hint(0), hom::kHintNone);
  // The cards left the room without being deleted: the game frees them at its end.
  EXPECT_EQ(game.detachedItems.size(), 4u);
  EXPECT_FALSE(game.IsWon());  // an end delay is made even without EndDelayFX
  EXPECT_TRUE(game.solved);
  // At most 200 steps of 0.05 s, 10 s in all, for the end delay to pass.
  for (int i = 0; i < 200 && !game.IsWon(); ++i) game.Update(0.05f);
  EXPECT_TRUE(game.IsWon());
  game.End();
  EXPECT_TRUE(game.detachedItems.empty());
}

TEST_F(CollectionTest, TheAssetCheckNotesALayoutShortOfWaypoints) {
  hom::HOMAssetList& assets = hom::HOMAssetList::Instance();
  // The asset list is shared, so it is cleared before and after.
  assets.Clear();
  Layout(3, 1, 2);
  Make<PairGame>("", 9, "pairs");
  EXPECT_TRUE(assets.Entries().empty());  // the check is off
  hom::AssetCheckSwitch() = true;
  // Three card waypoints for ItemC 9 are noted; for ItemC 2 they are enough, so only one entry is
  // made.
  Make<PairGame>("", 9, "pairs");
  Make<PairGame>("", 2, "pairs");
  hom::AssetCheckSwitch() = false;
  ASSERT_EQ(assets.Entries().size(), 1u);
  EXPECT_EQ(assets.Entries()[0]->text, "mem waypoints count is less than ItemC");
  assets.Clear();
}

TEST_F(CollectionTest, PlacingStopsWhenNoWaypointIsLeft) {
  Layout(3, 1, 2);
  PairGame& game = Make<PairGame>("", 2, "pairs");
  game.Begin();
  EXPECT_EQ(game.slots.size(), 3u);  // the second pair's second card found no place
  EXPECT_EQ(game.matchesNeeded, 1);
  std::vector<hom::HOMWaypoint*> none;
  // With no waypoints to use, placing fails.
  EXPECT_FALSE(game.PlaceItems("c1", "", 9, 1, none, -1));
}

TEST_F(CollectionTest, MemoryMatchTimeKeepsThePairUpUntilItRunsOutOrTheNextClick) {
  hom::HOMMinigameColMemory& game = Memory("MatchTime[2]", 2);
  hom::CollectionSlot *a, *b, *c, *d;
  PairOf(1, a, b);
  PairOf(2, c, d);
  Click(a);
  Click(b);
  // With MatchTime the pair stays up and unmatched while the timer runs, and a hint is swallowed.
  EXPECT_TRUE(game.MatchTimerRuns());
  EXPECT_FALSE(a->matched);
  EXPECT_EQ(game.Hint(0), hom::kClickSwallowed);
  game.Update(1.9f);
  EXPECT_FALSE(a->matched);
  // 2.1 s in all passes the 2 s match time and takes the pair out.
  game.Update(0.2f);
  EXPECT_TRUE(a->matched);
  EXPECT_FALSE(game.MatchTimerRuns());
  // A click within the time takes the pair out at once and counts as a new click.
  Click(c);
  Click(d);
  EXPECT_TRUE(game.MatchTimerRuns());
  EXPECT_FALSE(game.IsComplete());
  hom::HOMMinigameClick none;
  // A click on nothing during the time still takes the open pair out at once.
  game.OnClick(none);
  EXPECT_TRUE(c->matched && d->matched);
}

TEST_F(CollectionTest, MemoryPendingDeletionsRefuseClicksAndEnableAnimationSwitchesThemOff) {
  hom::HOMMinigameColMemory& game = Memory("DeletePairs,DeleteDelay[0.5]", 2);
  EXPECT_TRUE(game.deletePairs);
  hom::CollectionSlot *a, *b;
  PairOf(1, a, b);
  Click(a);
  Click(b);
  ASSERT_EQ(game.pendingDeletes.size(), 1u);
  // While a deletion is pending clicks are swallowed; 0.6 s passes the 0.5 s delay and the card's
  // item is gone.
  EXPECT_EQ(Click(a), hom::kClickSwallowed);
  game.Update(0.6f);
  EXPECT_TRUE(game.pendingDeletes.empty());
  EXPECT_EQ(a->item, nullptr);
  // EnableAnimation switches DeletePairs off.
  hom::HOMMinigameColMemory& animated = Memory("DeletePairs,EnableAnimation", 2);
  EXPECT_FALSE(animated.deletePairs);
}

TEST_F(CollectionTest, MemoryResolveWithoutTwoOpenCardsIsLogged) {
  hom::HOMMinigameColMemory& game = Memory("", 2);
  hom::CollectionSlot *a, *b;
  PairOf(1, a, b);
  game.FlipCard(a);
  // One open card is not two: the call logs, clears the open cards and matches nothing.
  game.ResolveOpenCards();
  EXPECT_TRUE(Logged("Open items is not 2!!"));
  EXPECT_TRUE(game.openCards.empty());
  EXPECT_FALSE(a->matched);
}

}  // namespace
