// Simon says: the demonstration's timing and its hold on clicks, right and wrong clicks, the
// "_wrong" feedback of EnableWrong, hints, the toggle variant and an empty draw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_simonsays.h"
#include "hom_minigame_fixture.h"

namespace {

using minigame_test::MinigameTest;

class SimonSaysTest : public MinigameTest {
 protected:
  // Seeding rand with 3 fixes the draws; a to d are put in the room, and the list four names all
  // of them.
  SimonSaysTest() {
    std::srand(3);
    for (const char* name : {"a", "b", "c", "d"}) AddItem(parent_, name);
    dir_.Write("infos/itemlist.lua",
               "ItemList = { { Name = 'four', Item = 'a' }, { Name = 'four', Item = 'b' },"
               "{ Name = 'four', Item = 'c' }, { Name = 'four', Item = 'd' } }");
  }

  // Creates the game by type name through the registry, so simonsays_toggle gives the toggle
  // variant behind the same pointer, and calls Begin, so the demonstration is already pending when
  // this returns; each call replaces game_.
  hom::HOMMinigameSimonSays& Game(const std::string& params, const std::string& type = "simonsays",
                                  int itemC = 2, int rounds = 1,
                                  const std::string& list = "four") {
    Minigames("{ Name = 'ss', Type = '" + type + "', ItemList = '" + list +
              "', EndDelayFX = '', ItemC = " + std::to_string(itemC) +
              ", Rounds = " + std::to_string(rounds) + ", Parameters = '" + params + "' }");
    hom::MinigameData::Instance().Load();
    hom::ItemListData::Instance().Load();
    game_.reset(static_cast<hom::HOMMinigameSimonSays*>(hom::HOMMinigameTypeRegistry::Instance().Create(
        type, hom::MinigameData::Instance().Find("ss"), parent_, nullptr)));
    game_->Begin();
    return *game_;
  }
  int32_t Click(hom::HOMItem* item) {
    hom::HOMMinigameClick click;
    click.item = item;
    return game_->OnClick(click);
  }
  // at() throws if i is past the drawn sequence.
  hom::HOMItem* Sequence(size_t i) const { return game_->correctSet.at(i)->item; }
  // The first list entry not drawn into the sequence, or nullptr when every entry was drawn.
  hom::HOMItem* NotInSequence() const {
    for (hom::SelectionEntry* e : game_->entries) {
      if (std::find(game_->correctSet.begin(), game_->correctSet.end(), e) ==
          game_->correctSet.end()) {
        return e->item;
      }
    }
    return nullptr;
  }
  // True only when every entry's item has the given active state; the demonstration switches them
  // all off.
  bool AllActive(bool on) const {
    for (hom::SelectionEntry* e : game_->entries) {
      if (e->item->IsActive() != on) return false;
    }
    return true;
  }
  // Runs the demonstration to its end in small steps.
  void RunDemo() {
    // Steps of 0.01 s, at most 4 s for the demonstration and 1 s more for the last highlight, so a
    // demonstration that never ends cannot hang the test.
    for (int i = 0; i < 400 && (game_->demoPending || game_->IsDemonstrating()); ++i) {
      game_->Update(0.01f);
    }
    for (int i = 0; i < 100 && !game_->highlightTimers.empty(); ++i) game_->Update(0.01f);
  }

  std::unique_ptr<hom::HOMMinigameSimonSays> game_;
};

TEST_F(SimonSaysTest, DemonstrationTimingHoldsClicksAndMakesItemsInactive) {
  hom::HOMMinigameSimonSays& game = Game("DisableMessage");
  ASSERT_EQ(game.correctSet.size(), 2u);
  EXPECT_TRUE(game.demoPending);
  game.Update(0.3f);
  // The pause before the first item is the demonstration's: a click then is no answer (no
  // wrong pick, the round and its sequence stand).
  const std::vector<hom::SelectionEntry*> drawn = game.correctSet;
  EXPECT_EQ(Click(Sequence(1)), hom::kClickNotTaken);
  EXPECT_FALSE(game.roundOver);
  EXPECT_EQ(game.correctSet, drawn);
  // At 0.3 + 0.19 = 0.49 s the 0.5 s pause still runs with IsDemonstrating false; the first item
  // comes 0.02 s later.
  game.Update(0.19f);
  EXPECT_FALSE(game.IsDemonstrating());
  game.Update(0.02f);  // the first item after 0.5 s
  EXPECT_EQ(game.demoIndex, 0);
  EXPECT_TRUE(AllActive(false));
  EXPECT_EQ(Click(Sequence(0)), hom::kClickNotTaken);
  // The 0.75 s highlight leaves one timer after 0.7 s and none after 0.76 s; then comes a 0.5 s
  // gap, so the second item appears at 0.51 + 0.76 + 0.51 = 1.78 s.
  ASSERT_EQ(game.highlightTimers.size(), 1u);
  game.Update(0.7f);
  EXPECT_EQ(game.highlightTimers.size(), 1u);
  game.Update(0.06f);  // its 0.75 s highlight has ended
  EXPECT_TRUE(game.highlightTimers.empty());
  game.Update(0.49f);
  EXPECT_EQ(game.demoIndex, 0);
  game.Update(0.02f);  // 0.5 s more: the second item
  EXPECT_EQ(game.demoIndex, 1);
  // The second item runs the same 0.75 s highlight and 0.5 s gap, and when the gap ends the
  // demonstration stops and all items turn active.
  game.Update(0.76f);
  game.Update(0.49f);
  EXPECT_TRUE(game.IsDemonstrating());
  game.Update(0.02f);
  EXPECT_FALSE(game.IsDemonstrating());
  EXPECT_TRUE(AllActive(true));
  EXPECT_TRUE(game.message.empty());  // no ready message in this class

  // Answered in order, each right click lights its item for 0.75 s, and the second completes the
  // single round.
  EXPECT_EQ(Click(Sequence(0)), hom::kClickTaken);
  EXPECT_EQ(game.highlightTimers.size(), 1u);  // the pick is lit for 0.75 s
  EXPECT_EQ(Click(Sequence(1)), hom::kClickTaken);
  EXPECT_EQ(game.round, 1);
  EXPECT_TRUE(game.IsWon());
  EXPECT_TRUE(game.solved);
}

TEST_F(SimonSaysTest, DisableDemoNeverDemonstrates) {
  // With DisableDemo, five seconds of updates never start a demonstration, and the items stay
  // active.
  hom::HOMMinigameSimonSays& game = Game("DisableMessage,DisableDemo");
  for (int i = 0; i < 100; ++i) game.Update(0.05f);
  EXPECT_FALSE(game.demoPending);
  EXPECT_FALSE(game.IsDemonstrating());
  EXPECT_TRUE(AllActive(true));
  EXPECT_TRUE(game.message.empty());
}

TEST_F(SimonSaysTest, WrongClickFailsTheRoundWithTheWrongMessage) {
  // Without DisableMessage the start message is set at Begin, and the first Update takes it.
  hom::HOMMinigameSimonSays& game = Game("", "simonsays", 2, 3);
  EXPECT_EQ(game.message, u"SIMONSAYS_START_MSG");
  game.Update(0.0f);
  EXPECT_TRUE(game.message.empty());
  RunDemo();
  EXPECT_EQ(Click(Sequence(1)), hom::kClickTaken);  // out of order
  EXPECT_TRUE(game.roundOver);
  EXPECT_EQ(game.message, u"SIMONSAYS_WRONG_MSG");
  game.Update(0.6f);  // shows the message
  EXPECT_TRUE(game.roundOver);
  game.Update(0.0f);  // the round switch: a new draw, demonstrated again
  EXPECT_FALSE(game.roundOver);
  // round stays 0: a failed round is played again rather than counted.
  EXPECT_TRUE(game.demoPending);
  EXPECT_EQ(game.round, 0);
  // Not answered before it has been shown.
  EXPECT_EQ(Click(Sequence(0)), hom::kClickNotTaken);
  EXPECT_TRUE(game.selected.empty());
}

TEST_F(SimonSaysTest, EnableWrongShowsTheWrongImageThenFailsSilently) {
  hom::HOMMinigameSimonSays& game = Game("DisableMessage,EnableWrong");
  RunDemo();
  hom::HOMItem* wrong = NotInSequence();
  ASSERT_NE(wrong, nullptr);
  EXPECT_EQ(Click(wrong), hom::kClickTaken);
  // The click does not end the round at once; the item's custom data gains the _wrong suffix while
  // wrongShowing holds.
  EXPECT_FALSE(game.roundOver);
  EXPECT_TRUE(game.wrongShowing);
  EXPECT_EQ(wrong->GetCustomData(), wrong->GetName() + "_wrong");
  // A second wrong click while the feedback runs changes nothing.
  hom::HOMItem* other = nullptr;
  for (hom::SelectionEntry* e : game.entries) {
    if (e->item != wrong && e != game.correctSet[0]) other = e->item;
  }
  ASSERT_NE(other, nullptr);
  Click(other);
  EXPECT_EQ(game.wrongItem, wrong);
  EXPECT_NE(other->GetCustomData(), other->GetName() + "_wrong");
  // After 0.55 s the picture is back to normal, but wrongShowing still holds and no new
  // demonstration has started; 0.5 s more ends the feedback.
  for (int i = 0; i < 11; ++i) game.Update(0.05f);
  EXPECT_EQ(wrong->GetCustomData(), wrong->GetName());
  EXPECT_TRUE(game.wrongShowing);
  EXPECT_FALSE(game.demoPending);
  for (int i = 0; i < 10; ++i) game.Update(0.05f);
  // The round failed without a message and was drawn again for a new demonstration.
  EXPECT_FALSE(game.wrongShowing);
  EXPECT_TRUE(game.demoPending || game.IsDemonstrating());
  EXPECT_FALSE(game.roundOver);
  EXPECT_EQ(game.round, 0);
  EXPECT_TRUE(game.message.empty());
}

TEST_F(SimonSaysTest, HintClicksTheNextItemOfTheSequence) {
  hom::HOMMinigameSimonSays& game = Game("DisableMessage", "simonsays", 2, 1);
  RunDemo();
  // The hint's task, 0.3 s later, selects the first item of the sequence, the next one due.
  EXPECT_EQ(game.Hint(0), hom::kHintGiven);
  ASSERT_EQ(game.tasks.size(), 1u);
  game.Update(0.3f);
  ASSERT_EQ(game.selected.size(), 1u);
  EXPECT_EQ(game.selected[0], game.correctSet[0]);
}

TEST_F(SimonSaysTest, ToggleKeepsPicksLitAndTakingBackCountsAsWrong) {
  // ItemC 3 in the toggle variant; a pick stays selected through 2.5 s of updates.
  hom::HOMMinigameSimonSays& game = Game("DisableMessage", "simonsays_toggle", 3);
  EXPECT_TRUE(game.IsToggle());
  RunDemo();
  EXPECT_EQ(Click(Sequence(0)), hom::kClickTaken);
  for (int i = 0; i < 50; ++i) game.Update(0.05f);
  EXPECT_EQ(game.selected.size(), 1u);  // still lit: no timers in the toggle variant
  int wrongs = 0;
  // The listener's user value is the address of wrongs, so each wrong event raised by the
  // open-minigames hub adds one.
  hom::HOMOpenMinigames::Instance().onItemWrong.AddListener(
      1, [](void*, uint64_t, uintptr_t w) { ++*reinterpret_cast<int*>(w); },
      reinterpret_cast<uintptr_t>(&wrongs));
  // Clicking a lit pick again unselects it and counts one wrong.
  EXPECT_EQ(Click(Sequence(0)), hom::kClickTaken);
  EXPECT_TRUE(game.selected.empty());
  EXPECT_EQ(wrongs, 1);
  EXPECT_FALSE(game.roundOver);  // without EnableWrong the round goes on
}

// With lit pictures the toggle variant's demonstration puts each lamp out again; only the
// player's picks stay lit, until taken back.
TEST_F(SimonSaysTest, ToggleDemonstrationPutsShownItemsOutAndPicksStayLit) {
  // Only a to c carry the _lit picture, used through CustomSprite[1]; each 0.51 s step moves the
  // demonstration on: first lit, then first out and second lit, then second out as it ends.
  dir_.Write("infos/itemlist.lua",
             "ItemList = { { Name = 'lit', Item = 'a', CustomData = '_lit' },"
             "{ Name = 'lit', Item = 'b', CustomData = '_lit' },"
             "{ Name = 'lit', Item = 'c', CustomData = '_lit' } }");
  hom::HOMMinigameSimonSays& game =
      Game("DisableMessage,CustomSprite[1]", "simonsays_toggle", 2, 1, "lit");
  ASSERT_EQ(game.correctSet.size(), 2u);
  hom::HOMItem* first = Sequence(0);
  hom::HOMItem* second = Sequence(1);
  game.Update(0.51f);
  ASSERT_EQ(game.demoIndex, 0);
  EXPECT_EQ(first->GetCustomData(), first->GetName() + "_lit");
  game.Update(0.51f);
  ASSERT_EQ(game.demoIndex, 1);
  EXPECT_EQ(first->GetCustomData(), first->GetName());
  EXPECT_EQ(second->GetCustomData(), second->GetName() + "_lit");
  game.Update(0.51f);
  ASSERT_FALSE(game.IsDemonstrating());
  EXPECT_EQ(second->GetCustomData(), second->GetName());

  // A pick stays lit through 2 s of updates and goes out only when clicked again.
  EXPECT_EQ(Click(first), hom::kClickTaken);
  for (int i = 0; i < 20; ++i) game.Update(0.1f);
  EXPECT_EQ(first->GetCustomData(), first->GetName() + "_lit");
  EXPECT_EQ(Click(first), hom::kClickTaken);
  EXPECT_EQ(first->GetCustomData(), first->GetName());
}

TEST_F(SimonSaysTest, AnEmptyDrawShowsNothingAndLeavesItemsClickable) {
  // ghost is not in the room, so nothing is drawn, no demonstration is pending, and 2 s of updates
  // leave all items active.
  dir_.Write("infos/itemlist.lua", "ItemList = { { Name = 'none', Item = 'ghost' } }");
  hom::HOMMinigameSimonSays& game = Game("DisableMessage", "simonsays", 2, 1, "none");
  EXPECT_TRUE(game.correctSet.empty());
  EXPECT_FALSE(game.demoPending);
  for (int i = 0; i < 40; ++i) game.Update(0.05f);
  EXPECT_FALSE(game.IsDemonstrating());
  EXPECT_TRUE(AllActive(true));
}

}  // namespace
