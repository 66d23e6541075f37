// The item-list walker and the selection base: flag words, numbered names and group picks;
// pair lists; correct-set draws with scaling, duplicates, static entries and ordering by pair
// keys; clicks, messages, hints and the automatic solve of a plain pick-them-all subclass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "doubles/fake_content.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_item_anim_apply.h"
#include "hom/minigame/hom_item_list_walker.h"
#include "hom/minigame/hom_minigame_selection.h"
#include "hom/minigame/hom_minigame_task.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom_minigame_fixture.h"

namespace {

using minigame_test::FakeMinigame;
using minigame_test::MinigameTest;

// Every correct entry must be picked, in any order; wrong picks are judged by the base.
class PickAll : public hom::HOMMinigameSelectionBase {
 public:
  using HOMMinigameSelectionBase::HOMMinigameSelectionBase;
  // An entry counts as right only while it is in correctSet and not yet selected, so clicking a
  // picked item again is not a new right pick; in the play test the second click on a leaves
  // selected at one entry.
  bool IsCorrect(hom::SelectionEntry* entry) override {
    return std::find(correctSet.begin(), correctSet.end(), entry) != correctSet.end() &&
           !IsSelected(entry);
  }
  // The round is complete once every drawn entry is selected, in any order; with an empty
  // correctSet the loop does not run and the round counts as complete at once.
  bool IsRoundComplete() override {
    for (hom::SelectionEntry* e : correctSet) {
      if (!IsSelected(e)) return false;
    }
    return true;
  }
  // Returns the public flag, so a test can make a wrong pick fail the round for one game.
  bool ResetsRoundOnWrong() override { return resetOnWrong; }
  bool resetOnWrong = false;
};

// A panel that keeps the messages and item lists it is given.
class NotingPanel : public hom::HOMMinigameUIBase {
 public:
  NotingPanel() : HOMMinigameUIBase(nullptr, nullptr) {}
  void Load() override {}
  void Open() override {}
  bool ShowsMessages() override { return true; }
  bool ShowsItemList() override { return true; }
  void ShowMessage(const std::u16string& text, const std::u16string&) override {
    messages.push_back(text);
  }
  void SetItemList(hom::MinigameListRecord** records, int32_t count, bool) override {
    lists.emplace_back();
    for (int32_t i = 0; i < count; ++i) lists.back().push_back(records[i]->text);
  }
  std::vector<std::u16string> messages;
  std::vector<std::vector<std::string>> lists;
};

// Notes the name and value of each show and hide request; IsBusy is false, so the game never waits
// on this animation.
class CountingAnim : public hom::HOMMinigameItemAnim {
 public:
  using HOMMinigameItemAnim::HOMMinigameItemAnim;
  void Start() override {}
  void Stop() override {}
  bool IsBusy() override { return false; }
  bool ShowItem(hom::HOMItem* item, int32_t value, int32_t) override {
    shown.emplace_back(item->GetName(), value);
    return true;
  }
  bool HideItem(hom::HOMItem* item, int32_t value, int32_t) override {
    hidden.emplace_back(item->GetName(), value);
    return true;
  }
  std::vector<std::pair<std::string, int32_t>> shown;
  std::vector<std::pair<std::string, int32_t>> hidden;
};

class SelectionTest : public MinigameTest {
 protected:
  // Seeding rand with 7 makes the draws of every test the same from run to run.
  SelectionTest() { std::srand(7); }
  // The play tests point ui at a panel that is a local of the test body, already gone when the
  // fixture is destroyed, so the pointer is cleared before the game is.
  ~SelectionTest() override {
    if (game_) {
      game_->ui = nullptr;
      game_.reset();
    }
  }

  // Wraps the given records in the ItemList table of infos/itemlist.lua; it must run before Game,
  // which loads the lists from that file.
  void ItemLists(const std::string& records) {
    dir_.Write("infos/itemlist.lua", "ItemList = {" + records + "}");
  }
  void AddItems(const std::vector<std::string>& names) {
    for (const std::string& name : names) AddItem(parent_, name);
  }
  // Writes a minigame g of type pickall, loads the minigame and item-list data and builds a fresh
  // PickAll from it; each call replaces game_, so a reference from an earlier call is dead once
  // Game is called again.
  PickAll& Game(const std::string& params, int itemC = 2, int rounds = 1,
                const std::string& list = "sel") {
    Minigames("{ Name = 'g', Type = 'pickall', ItemList = '" + list +
              "', ItemC = " + std::to_string(itemC) + ", Rounds = " + std::to_string(rounds) +
              ", EndDelayFX = '', Parameters = '" + params + "' }");
    hom::MinigameData::Instance().Load();
    hom::ItemListData::Instance().Load();
    game_ = std::make_unique<PickAll>(parent_);
    game_->LoadData(hom::MinigameData::Instance().Find("g"));
    return *game_;
  }
  std::vector<std::string> CorrectNames() const {
    std::vector<std::string> names;
    for (hom::SelectionEntry* e : game_->correctSet) names.push_back(e->item->GetName());
    return names;
  }
  int32_t Click(const std::string& name) {
    hom::HOMMinigameClick click;
    click.item = parent_->FindItem(name);
    return game_->OnClick(click);
  }

  std::unique_ptr<PickAll> game_;
};

// ---- walker ----

struct Walked {
  std::vector<std::string> names;
};

void NoteName(const std::string& name, const hom::ItemListEntry*, void* user) {
  static_cast<Walked*>(user)->names.push_back(name);
}

TEST_F(SelectionTest, WalkerFlagWordsNumberedNamesAndGroups) {
  Items(
      "{ Name = 'f1', IsVisible = true, Group = 'fruit' }, { Name = 'f2', IsVisible = true, Group = 'fruit' },"
      "{ Name = 'f3', IsVisible = true, Group = 'nut|fruit' }, { Name = 'f4', IsVisible = true, Group = 'fruit' },"
      "{ Name = 'f5', IsVisible = true, Group = 'fruit' }");
  hom::ItemData::Instance().Load();
  AddItems({"f1", "f2", "f3", "f4", "f5"});
  // With f4 hidden, expanding the fruit group yields only visible members, so f4 is absent from
  // every expanded case.
  parent_->FindItem("f4")->SetVisibleFlag(false);
  // VariationC of 1 keeps the bare name, while 3 yields stem_001 to stem_003; the walker does not
  // check the round range on late, so late appears in every case.
  ItemLists(
      "{ Name = 'w', Item = 'plain' },"
      "{ Name = 'w', Item = 'one', VariationC = 1 },"
      "{ Name = 'w', Item = 'stem', VariationC = 3 },"
      "{ Name = 'w', Item = 'fruit', IsGroup = true },"
      "{ Name = 'w', Item = 'ext', IsExternal = true },"
      "{ Name = 'w', Item = 'late', RoundMin = 2, RoundMax = 3 }");
  FakeMinigame game(parent_);
  const hom::ItemListInfo* list = hom::ItemListData::Instance().Find("w");
  ASSERT_NE(list, nullptr);
  struct Case {
    uint32_t flags;
    std::vector<std::string> names;
  };
  // With 0x14 the group and the external entry are both left out; 0x03 keeps the group under its
  // own name and adds ext; 0x09 expands fruit to f1, f2 and f5, passing over f3 whose group word
  // is nut|fruit; 0x29 lets f3 in as well.
  const std::vector<Case> cases = {
      {0x14, {"plain", "one", "stem_001", "stem_002", "stem_003", "late"}},
      {0x03, {"plain", "one", "stem_001", "stem_002", "stem_003", "fruit", "ext", "late"}},
      {0x09, {"plain", "one", "stem_001", "stem_002", "stem_003", "f1", "f2", "f5", "late"}},
      {0x29, {"plain", "one", "stem_001", "stem_002", "stem_003", "f1", "f2", "f3", "f5", "late"}},
  };
  for (const Case& c : cases) {
    Walked walked;
    hom::ForEachItemListEntry(&game, list, &NoteName, &walked, c.flags);
    EXPECT_EQ(walked.names, c.names) << c.flags;
  }
  Walked none;
  hom::ItemListInfo empty;
  hom::ForEachItemListEntry(&game, &empty, &NoteName, &none, 0x1F);
  EXPECT_TRUE(none.names.empty());
}

// GroupC of 2 asks for two members of each group: fruit gives two different f-items drawn at
// random, while lone has only solo and gives just one, so each walk yields three names; ten walks
// under the seeded rand check that this holds across draws.
TEST_F(SelectionTest, WalkerGroupPicksAreDistinctAndCapped) {
  Items(
      "{ Name = 'f1', IsVisible = true, Group = 'fruit' }, { Name = 'f2', IsVisible = true, Group = 'fruit' },"
      "{ Name = 'f3', IsVisible = true, Group = 'fruit' }, { Name = 'f4', IsVisible = true, Group = 'fruit' },"
      "{ Name = 'f5', IsVisible = true, Group = 'fruit' }, { Name = 'solo', IsVisible = true, Group = 'lone' }");
  hom::ItemData::Instance().Load();
  AddItems({"f1", "f2", "f3", "f4", "f5", "solo"});
  ItemLists(
      "{ Name = 'w', Item = 'fruit', IsGroup = true, GroupC = 2 },"
      "{ Name = 'w', Item = 'lone', IsGroup = true, GroupC = 2 }");
  FakeMinigame game(parent_);
  for (int i = 0; i < 10; ++i) {
    Walked walked;
    hom::ForEachItemListEntry(&game, hom::ItemListData::Instance().Find("w"), &NoteName, &walked,
                              0x0D);
    ASSERT_EQ(walked.names.size(), 3u);
    EXPECT_NE(walked.names[0], walked.names[1]);
    EXPECT_EQ(walked.names[0].substr(0, 1), "f");
    EXPECT_EQ(walked.names[2], "solo");
  }
}

// ---- pair lists ----

TEST(CustomPairListTest, ParsesKeysAndAnswersPerRound) {
  // A bare value such as 7 gets the key -1, and x:y parses as 0:0, so round 0 matches four pairs
  // (0:2, 0:1, the -1 and x:y) and round 1 matches two (1:5 and the -1).
  hom::CustomPairList pairs;
  pairs.Parse("0:2,0:1,1:5,7,x:y");
  EXPECT_EQ(pairs.pairs, (std::vector<std::pair<int32_t, int32_t>>{
                             {0, 2}, {0, 1}, {1, 5}, {-1, 7}, {0, 0}}));
  EXPECT_TRUE(pairs.Matches(3));  // the -1 key matches every round
  EXPECT_EQ(pairs.CountMatches(0), 4);
  EXPECT_EQ(pairs.CountMatches(1), 2);
  // ValueAt takes an index among the round's matches: round 0's second match is 0:1, giving 1;
  // round 1's second is the bare 7; index 5 is past round 1's two matches and gives 0.
  EXPECT_EQ(pairs.ValueAt(0, 1), 1);
  EXPECT_EQ(pairs.ValueAt(1, 1), 7);
  EXPECT_EQ(pairs.ValueAt(1, 5), 0);
  hom::CustomPairList empty;
  empty.Parse("");
  EXPECT_TRUE(empty.Empty());
  EXPECT_FALSE(empty.Matches(0));
}

// ---- correct-set draws ----

TEST_F(SelectionTest, DrawCountScalesByRoundUpToMaxScaling) {
  std::string list;
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    names.push_back("i" + std::to_string(i));
    list += "{ Name = 'sel', Item = 'i" + std::to_string(i) + "' },";
  }
  AddItems(names);
  ItemLists(list);
  struct Case {
    std::string params;
    int32_t round;
    size_t drawn;
  };
  // ItemC is 3: without MaxScaling round 1 still draws 3; with MaxScaling[10] round 1 draws 5,
  // three plus one step of 2, and round 4 draws 10, the cap, where four steps would give 11; a
  // negative step with MaxScaling[1] still draws 3 at round 2.
  for (const Case& c : std::vector<Case>{{"RoundScaling[2]", 0, 3},
                                         {"RoundScaling[2]", 1, 3},
                                         {"RoundScaling[2],MaxScaling[10]", 1, 5},
                                         {"RoundScaling[2],MaxScaling[10]", 4, 10},
                                         {"RoundScaling[-3],MaxScaling[1]", 2, 3}}) {
    PickAll& game = Game(c.params, 3, 6);
    game.round = c.round;
    game.correctSet.clear();
    game.BuildCorrectSet();
    EXPECT_EQ(game.correctSet.size(), c.drawn) << c.params << " round " << c.round;
    // A set of the drawn pointers has the same size, so without AllowDuplicates no entry is drawn
    // twice.
    std::set<hom::SelectionEntry*> unique(game.correctSet.begin(), game.correctSet.end());
    EXPECT_EQ(unique.size(), c.drawn);
  }
}

TEST_F(SelectionTest, StaticEntriesAreAddedEvenBelowTheCountAndEndTheScan) {
  AddItems({"s1", "s2", "s3", "d1"});
  ItemLists(
      "{ Name = 'sel', Item = 's1', IsStatic = true },"
      "{ Name = 'sel', Item = 's2', IsStatic = true },"
      "{ Name = 'sel', Item = 's3', IsStatic = true },"
      "{ Name = 'sel', Item = 'd1' }");
  PickAll& game = Game("", 0);
  game.BuildCorrectSet();
  // Count 0: s1 still goes in, then the scan stops.
  EXPECT_EQ(CorrectNames(), (std::vector<std::string>{"s1"}));
  // With ItemC 2 the statics fill the count in list order, so s3 and the non-static d1 are never
  // drawn.
  PickAll& two = Game("", 2);
  two.BuildCorrectSet();
  EXPECT_EQ(CorrectNames(), (std::vector<std::string>{"s1", "s2"}));
}

TEST_F(SelectionTest, DuplicatesAndOrderingByPairKeys) {
  AddItems({"a", "b", "c"});
  ItemLists(
      "{ Name = 'sel', Item = 'a', CustomData = '0:2,0:1,1:5' },"
      "{ Name = 'sel', Item = 'b', CustomData = '0:3' },"
      "{ Name = 'sel', Item = 'c', CustomData = '0:0' }");
  // Without duplicates each entry once, ordered by its first key: c (0), a (2), b (3).
  PickAll& game = Game("", 3);
  game.BuildCorrectSet();
  EXPECT_EQ(CorrectNames(), (std::vector<std::string>{"c", "a", "b"}));
  // With duplicates "a" may stand twice; its copies take the keys 2 and 1.
  bool twice = false;
  // Duplicate draws are random, so seeds 1 to 39 are tried until one holds a twice; a has two
  // round-0 pairs, 0:2 and 0:1, and no draw holds it more than twice.
  for (unsigned seed = 1; seed < 40 && !twice; ++seed) {
    std::srand(seed);
    PickAll& dup = Game("AllowDuplicates", 4);
    dup.BuildCorrectSet();
    const std::vector<std::string> names = CorrectNames();
    if (std::count(names.begin(), names.end(), "a") == 2) {
      twice = true;
      // Keys: c 0, a 1, a 2, b 3 once ordered.
      EXPECT_EQ(names.front(), "c");
      EXPECT_EQ(names.back(), "b");
    }
    EXPECT_LE(std::count(names.begin(), names.end(), "a"), 2);
  }
  EXPECT_TRUE(twice);
}

TEST_F(SelectionTest, RoundRangesCountFromOneWhilePairKeysCountFromZero) {
  AddItems({"x", "late"});
  ItemLists(
      "{ Name = 'sel', Item = 'x', IsStatic = true },"
      "{ Name = 'sel', Item = 'late', RoundMin = 2, RoundMax = 3, CustomData = '1:3' },"
      "{ Name = 'sel', Item = 'x', RoundMin = 2 }");
  PickAll& game = Game("", 3, 3);
  EXPECT_EQ(game.entries.size(), 3u);  // the walker lets every range through
  // late is allowed in rounds 2 to 3 counted from one, and its pair key 1 counts from zero, so it
  // is drawn only when round is 1: round 0 is below RoundMin, and round 2, though within RoundMax,
  // has no matching pair.
  for (int32_t round : {0, 1, 2}) {
    game.round = round;
    game.correctSet.clear();
    game.BuildCorrectSet();
    const std::vector<std::string> names = CorrectNames();
    const bool late = std::count(names.begin(), names.end(), "late") > 0;
    EXPECT_EQ(late, round == 1) << round;
  }
  // RoundMax below RoundMin lets every round pass; so does any range with one round.
  EXPECT_TRUE(game.IsSelectionRoundInRange(2, -1));
  // Round 0 is the first round, below RoundMin 2 in the one-based count, so the range fails.
  game.round = 0;
  EXPECT_FALSE(game.IsSelectionRoundInRange(2, 3));
  PickAll& single = Game("", 2, 1);
  EXPECT_TRUE(single.IsSelectionRoundInRange(2, 3));
}

TEST_F(SelectionTest, MissingListOrItemsAreLoggedAndTheSetStaysEmpty) {
  AddItems({"a"});
  ItemLists("{ Name = 'sel', Item = 'ghost' }, { Name = 'sel', Item = 'a' }");
  // The list nolist is not in the file, so loading logs the warning and drawing from it logs an
  // empty correct set.
  PickAll& missing = Game("", 1, 1, "nolist");
  EXPECT_TRUE(Logged("Warning! Could not find itemlist nolist for minigame g !!!"));
  missing.BuildCorrectSet();
  EXPECT_TRUE(Logged("Correct set is empty!!!"));
  // ghost is not in the room and is dropped with a log line; a lacks CustomData under CustomSprite
  // and is logged but kept, leaving one entry.
  PickAll& game = Game("CustomSprite", 1);
  EXPECT_TRUE(Logged("Could not find item ghost in room!!!"));
  EXPECT_TRUE(Logged("CustomSprite is ON, but item a does not have valid CustomData!!!"));
  ASSERT_EQ(game.entries.size(), 1u);
}

// ---- play ----

TEST_F(SelectionTest, PicksMessagesAndWinning) {
  AddItems({"a", "b", "c"});
  ItemLists(
      "{ Name = 'sel', Item = 'a', IsStatic = true }, { Name = 'sel', Item = 'b', IsStatic = true },"
      "{ Name = 'sel', Item = 'c', RoundMin = 5, RoundMax = 6 }");
  // a and b are static, and c's rounds 5 to 6 lie beyond this two-round game, so a and b are drawn
  // and any click on c is wrong.
  PickAll& game = Game("", 2, 2);
  game.startMessage = u"start";
  game.correctMessage = u"correct";
  game.winMessage = u"win";
  NotingPanel panel;
  game.ui = &panel;
  game.Begin();
  EXPECT_EQ(CorrectNames(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(game.IsBusy());  // the start message waits
  game.Update(0.0f);
  EXPECT_EQ(panel.messages, (std::vector<std::u16string>{u"start"}));
  EXPECT_EQ(Click("c"), hom::kClickTaken);  // wrong, reported only
  EXPECT_TRUE(game.selected.empty());
  EXPECT_EQ(Click("a"), hom::kClickTaken);
  EXPECT_EQ(Click("a"), hom::kClickTaken);  // already selected: nothing changes
  EXPECT_EQ(game.selected.size(), 1u);
  // b completes the round: round advances to 1, and roundOver keeps further clicks from being
  // taken until the switch.
  EXPECT_EQ(Click("b"), hom::kClickTaken);
  EXPECT_EQ(game.round, 1);
  EXPECT_TRUE(game.roundOver);
  EXPECT_EQ(Click("a"), hom::kClickNotTaken);
  EXPECT_FALSE(game.IsWon());
  game.Update(0.4f);
  EXPECT_EQ(panel.messages.size(), 1u);
  game.Update(0.2f);  // the correct message after 0.5 s
  EXPECT_EQ(panel.messages.back(), u"correct");
  game.Update(0.0f);  // the round switch
  EXPECT_FALSE(game.roundOver);
  EXPECT_TRUE(game.selected.empty());
  EXPECT_EQ(game.correctSet.size(), 2u);
  ASSERT_FALSE(panel.lists.empty());
  EXPECT_EQ(panel.lists.back().size(), 0u);  // the test items have no records
  Click("a");
  Click("b");
  // In the last round roundOver stays false; completing it shows as solved instead.
  EXPECT_EQ(game.round, 2);
  EXPECT_FALSE(game.roundOver);
  EXPECT_FALSE(game.IsWon());  // solved, the win message still pending
  EXPECT_TRUE(game.solved);
  game.Update(0.6f);
  EXPECT_EQ(panel.messages.back(), u"win");
  EXPECT_TRUE(game.IsWon());
  EXPECT_EQ(Click("a"), hom::kClickNotTaken);
}

TEST_F(SelectionTest, WrongPickFailsTheRoundWhenTheSubclassAsks) {
  AddItems({"a", "b", "c"});
  ItemLists(
      "{ Name = 'sel', Item = 'a', IsStatic = true }, { Name = 'sel', Item = 'b', IsStatic = true },"
      "{ Name = 'sel', Item = 'c', RoundMin = 5, RoundMax = 6 }");
  for (bool resetAll : {false, true}) {
    // DisableMessage leaves message empty and the game not busy after the failure; with
    // ResetAllRounds the failure sends round back to 0, otherwise it stays at the failed round 1.
    PickAll& game = Game(resetAll ? "ResetAllRounds,DisableMessage" : "DisableMessage", 2, 3);
    game.resetOnWrong = true;
    game.Begin();
    game.round = 1;
    EXPECT_EQ(Click("c"), hom::kClickTaken);
    EXPECT_TRUE(game.roundOver);
    EXPECT_FALSE(game.roundWon);
    EXPECT_TRUE(game.message.empty());
    EXPECT_EQ(game.round, resetAll ? 0 : 1);
    EXPECT_FALSE(game.IsBusy());
  }
}

TEST_F(SelectionTest, EndDelayClicksHintsAndAutoSolve) {
  AddItems({"a", "b"});
  ItemLists("{ Name = 'sel', Item = 'a' }, { Name = 'sel', Item = 'b' }");
  PickAll& game = Game("DisableMessage", 1);
  game.Begin();
  ASSERT_EQ(game.correctSet.size(), 1u);
  const std::string right = game.correctSet[0]->item->GetName();
  // The hint queues one task; 0.3 s later it has picked the drawn item, completing the only round,
  // and after the win Hint gives kHintNone.
  EXPECT_EQ(game.Hint(0), hom::kHintGiven);
  ASSERT_EQ(game.tasks.size(), 1u);
  EXPECT_TRUE(game.IsBusy());  // the hint's wait refuses the player's clicks
  game.Update(0.3f);
  EXPECT_TRUE(game.tasks.empty());
  EXPECT_EQ(game.round, 1);
  EXPECT_EQ(game.selected.front()->item->GetName(), right);
  EXPECT_TRUE(game.IsWon());
  EXPECT_EQ(game.Hint(0), hom::kHintNone);

  PickAll& skip = Game("DisableMessage", 1);
  skip.Begin();
  skip.AutoSolve();
  EXPECT_EQ(skip.round, 1);
  EXPECT_EQ(skip.selected.size(), 1u);
  EXPECT_TRUE(skip.IsWon());
}

TEST_F(SelectionTest, AnOutsideClickEndsTheEndDelayElseClosesUnlessTheTutorialHoldsIt) {
  AddItems({"a", "b"});
  ItemLists("{ Name = 'sel', Item = 'a' }, { Name = 'sel', Item = 'b' }");
  test_doubles::FakeContent content;
  bool blocked = false;
  content.navigationBlocked = [&blocked] { return blocked; };
  PickAll& game = Game("DisableMessage", 1);
  game.Begin();
  // The test creates and starts the end delay itself; a close request during it is not a close,
  // but it makes the next Update finish the delay.
  game.endDelay = new hom::HOMMinigameEndDelay(&game);
  game.endDelay->Start();
  game.RequestClose();
  EXPECT_FALSE(game.closeRequested);
  game.Update(0.01f);
  EXPECT_TRUE(game.endDelay->finished);  // skipped at once, not after its two seconds
  // The test made the delay, so it deletes it and clears the pointer; without a delay, close
  // requests go to the navigation check.
  delete game.endDelay;
  game.endDelay = nullptr;
  // While the fake content reports navigation blocked, closing is refused; once it reports free,
  // the request sets closeRequested.
  blocked = true;
  game.RequestClose();
  EXPECT_FALSE(game.closeRequested);
  blocked = false;
  game.RequestClose();
  EXPECT_TRUE(game.closeRequested);
}

TEST_F(SelectionTest, ItemAnimationPlaysInAtBeginAndOutAtTheWin) {
  AddItems({"a", "b"});
  // b is hidden and not in the list, so only a takes part; Begin shows a with value 0, and the
  // winning click followed by IsWon leaves it hidden with value 1.
  parent_->FindItem("b")->SetVisibleFlag(false);
  ItemLists("{ Name = 'sel', Item = 'a', IsStatic = true }");
  PickAll& game = Game("", 1);
  auto* anim = new CountingAnim(&game);
  game.itemAnim = anim;
  game.Begin();
  EXPECT_EQ(anim->shown, (std::vector<std::pair<std::string, int32_t>>{{"a", 0}}));
  Click("a");
  game.IsWon();
  EXPECT_EQ(anim->hidden, (std::vector<std::pair<std::string, int32_t>>{{"a", 1}}));

  // The shared walker over records: hidden items and filtered records are skipped.
  struct Rec {
    hom::HOMItem* item;
    int32_t v;
  };
  std::vector<std::unique_ptr<Rec>> recs;
  recs.push_back(std::make_unique<Rec>(Rec{parent_->FindItem("a"), 5}));
  recs.push_back(std::make_unique<Rec>(Rec{parent_->FindItem("b"), 6}));
  recs.push_back(std::make_unique<Rec>(Rec{nullptr, 7}));
  anim->shown.clear();
  // The value lambda gives each record's v: a is shown with 5, b is skipped as hidden, and the
  // record without an item is skipped too.
  hom::ApplyItemAnimToItems(
      recs, anim, true, [](const Rec& r, void*) { return r.v; }, nullptr);
  EXPECT_EQ(anim->shown, (std::vector<std::pair<std::string, int32_t>>{{"a", 5}}));
  anim->hidden.clear();
  hom::ApplyItemAnimToItems(recs, anim, false, nullptr, nullptr,
                            [](const Rec&, void*) { return false; }, nullptr);
  EXPECT_TRUE(anim->hidden.empty());
}

}  // namespace
