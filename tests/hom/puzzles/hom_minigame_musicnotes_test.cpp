// The sequencer base (typed entries, its own rounds counted from 0, the trigger check) and
// the music-notes minigame over it (the melody file, scattering, note alignment and
// snapping, the judged playback with its busy lock, hints).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hom/core/hom_cursor_manager.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/puzzles/hom_minigame_musicnotes.h"
#include "hom/puzzles/hom_minigame_pair_kinds.h"
#include "hom/puzzles/hom_minigame_sequencer.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "puzzle_drag_fixture.h"

namespace {

using minigame_test::MinigameTest;

// Makes the abstract sequencer concrete for tests. The check's verdict is whatever checkAnswer
// holds when the check runs, and CanSolve never refuses, so a test can steer each round to a right
// or a wrong answer.
class TestSequencer : public hom::HOMMinigameSequencer {
 public:
  using HOMMinigameSequencer::HOMMinigameSequencer;
  bool CheckSequence() override { return checkAnswer; }
  bool CanSolve() override { return true; }
  // Starts true, so a trigger click passes its check unless a test turns this off first.
  bool checkAnswer = true;
};

// Converts a pixel row to the fraction of a 768-pixel-high screen that item positions use; 85 px,
// for example, gives about 0.1107.
float PxY(float y) { return y / 768.0f; }

class SequencerTest : public MinigameTest {
 protected:
  // Appends one record to records_ and writes every record gathered so far, so several names can
  // exist side by side. A test that opens the same name again clears records_ first; otherwise the
  // file would hold two records of that name. Each record's item list bears the record's own name.
  void Record(const std::string& name, const std::string& type, int rounds,
              const std::string& params = "") {
    records_ += "{ Name = '" + name + "', Type = '" + type + "', ItemList = '" + name +
                "', EndDelayFX = '', Rounds = " + std::to_string(rounds) + ", Parameters = '" +
                params + "' },";
    Minigames(records_);
    // Reloads the minigame data so that Find sees the record just written.
    hom::MinigameData::Instance().Load();
  }
  // Replaces every item-list entry with the given ones and reloads the list data, so entries from
  // an earlier call do not linger.
  void Lists(const std::string& entries) {
    dir_.Write("infos/itemlist.lua", "ItemList = {" + entries + "}");
    hom::ItemListData::Instance().Load();
  }
  // Builds the kind directly rather than through the type registry, so the record's Type does not
  // choose the class. With begin false the game is loaded but not started.
  template <typename T>
  T* Open(const std::string& name, bool begin = true) {
    auto* made = new T(parent_);
    // Storing the new game first destroys any game from an earlier Open before the new one loads
    // its data.
    game_.reset(made);
    made->LoadData(hom::MinigameData::Instance().Find(name));
    if (begin) made->Begin();
    return made;
  }
  hom::HOMItem* Item(const std::string& name) { return parent_->FindItem(name); }
  // Hands in a click on the named room item, as the holder would, and returns the game's answer
  // code.
  int32_t Click(const std::string& name) {
    hom::HOMMinigameClick click;
    click.item = Item(name);
    return game_->OnClick(click);
  }
  // Drops the game in the derived destructor, while the room of the base fixture still exists.
  ~SequencerTest() override { game_.reset(); }

  std::string records_;
  std::unique_ptr<hom::HOMMinigameBase> game_;
};

// Entries are typed by the word in CustomData, and any bracketed data is kept apart. 'Node' is
// refused because the type word is matched with its case. An entry whose item is not in the room
// is dropped, so three of the five entries remain: a, b and d.
TEST_F(SequencerTest, EntriesAreTypedByCustomDataAndUnknownTypesAreLogged) {
  for (const char* name : {"a", "b", "c", "d"}) AddItem(parent_, name);
  Lists("{ Name = 'seq', Item = 'a', CustomData = 'trigger' },"
        "{ Name = 'seq', Item = 'b', CustomData = 'node[x]' },"
        "{ Name = 'seq', Item = 'c', CustomData = 'Node' },"
        "{ Name = 'seq', Item = 'missing', CustomData = 'node' },"
        "{ Name = 'seq', Item = 'd', CustomData = 'guide[snd[1]]' }");
  Record("seq", "x", 1);
  auto* game = Open<TestSequencer>("seq");
  ASSERT_EQ(game->records.size(), 3u);
  EXPECT_EQ(game->records[0]->type, hom::HOMMinigameSequencer::kTrigger);
  EXPECT_EQ(game->records[0]->data, "");
  EXPECT_EQ(game->records[1]->type, hom::HOMMinigameSequencer::kNode);
  EXPECT_EQ(game->records[1]->data, "x");
  EXPECT_EQ(game->records[2]->data, "snd[1]");  // first "[" to last "]"
  EXPECT_TRUE(Logged("Unrecognized type 'Node' for ItemList node 'c' !!"));
  EXPECT_TRUE(Logged("Unable to find item missing in room!!"));
  EXPECT_EQ(game->familyCode, hom::kFamilySequencer);

  EXPECT_EQ(Click("b"), hom::kClickSwallowed);  // nodes are not clicked
  EXPECT_FALSE(game->checkRequested);
  // A trigger click asks for a check and holds the game busy until an Update runs that check, so a
  // second trigger click in the meantime is swallowed.
  EXPECT_EQ(Click("a"), hom::kClickTaken);
  EXPECT_TRUE(game->checkRequested);
  EXPECT_TRUE(game->IsBusy());
  EXPECT_EQ(Click("a"), hom::kClickSwallowed);
}

// RoundMin and RoundMax choose the rounds, counted from 0, in which an entry shows; an inactive
// entry's item is removed from the room. In the Rounds 1 case 'late' (1 to 2) still shows in round
// 0, while with Rounds 3 it is hidden there.
TEST_F(SequencerTest, RoundsCountFromZeroAndShowOnlyTheirEntries) {
  for (const char* name : {"all", "late", "first", "trig"}) AddItem(parent_, name);
  Lists("{ Name = 'r', Item = 'all', CustomData = 'node', RoundMin = 0, RoundMax = 5 },"
        "{ Name = 'r', Item = 'late', CustomData = 'node', RoundMin = 1, RoundMax = 2 },"
        "{ Name = 'r', Item = 'first', CustomData = 'node', RoundMin = 0, RoundMax = 0 },"
        "{ Name = 'r', Item = 'trig', CustomData = 'trigger' }");
  struct Case {
    int rounds;
    std::vector<bool> round0;  // all, late, first
  };
  for (const Case& c : {Case{1, {true, true, true}}, Case{3, {true, false, true}}}) {
    // Clearing keeps a single 'r' record in the file, so the second case replaces the first
    // instead of adding a second record of the same name.
    records_.clear();
    Record("r", "x", c.rounds);
    auto* game = Open<TestSequencer>("r");
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(game->records[i]->active, c.round0[i]) << c.rounds << " " << i;
      EXPECT_EQ(game->records[i]->item->IsRemoved(), !c.round0[i]) << c.rounds << " " << i;
    }
  }
  // Rounds 3: a right check moves on to round 1, where "late" shows, then round 2, then won.
  auto* game = static_cast<TestSequencer*>(game_.get());
  // Each right check ends a round. The Update after the trigger click runs the check, sets
  // roundComplete and moves currentRound from 0 to 1 and then to 2, with no win while rounds
  // remain.
  for (int round = 1; round <= 2; ++round) {
    EXPECT_EQ(Click("trig"), hom::kClickTaken);
    game->Update(0.01f);
    EXPECT_TRUE(game->roundComplete);
    EXPECT_FALSE(game->IsWon());
    EXPECT_EQ(game->currentRound, round);
    // 'late' (RoundMin 1, RoundMax 2) shows in both of these rounds.
    EXPECT_TRUE(Item("late")->IsShown()) << round;
    EXPECT_EQ(game->records[0]->active, true);
  }
  // RoundMin 0 is no range: the entry plays in every round.
  EXPECT_TRUE(game->records[2]->active);
  EXPECT_TRUE(Item("first")->IsShown());
  // A wrong verdict in the last round gives neither a win nor solved, and the game still takes a
  // trigger click afterwards.
  game->checkAnswer = false;
  Click("trig");
  game->Update(0.01f);
  EXPECT_FALSE(game->IsWon());
  EXPECT_FALSE(game->solved);
  game->checkAnswer = true;
  Click("trig");
  game->Update(0.01f);
  // The return value is not checked. solved is the sign of the win here, because a running end
  // delay can keep the poll answering false, as the next test shows.
  game->IsWon();
  EXPECT_TRUE(game->solved);
}

// The win plays the item animation out on the shown nodes only, and only with a panel.
TEST_F(SequencerTest, TheWinAnimatesTheNodesOut) {
  // An item-animation double that does no timing and is never busy. It only records the name of
  // each item it is asked to hide and answers true.
  struct HideNotes : hom::HOMMinigameItemAnim {
    using HOMMinigameItemAnim::HOMMinigameItemAnim;
    void Start() override {}
    void Stop() override {}
    bool IsBusy() override { return false; }
    bool HideItem(hom::HOMItem* item, int32_t, int32_t) override {
      hidden.push_back(item->GetName());
      return true;
    }
    std::vector<std::string> hidden;
  };
  for (const char* name : {"n1", "n2", "trig", "g"}) AddItem(parent_, name);
  Lists("{ Name = 's', Item = 'n1', CustomData = 'node' },"
        "{ Name = 's', Item = 'trig', CustomData = 'trigger' },"
        "{ Name = 's', Item = 'n2', CustomData = 'node' },"
        "{ Name = 's', Item = 'g', CustomData = 'guide' }");
  Record("s", "x", 1);
  puzzle_test::NotePanel panel;
  // The same setup runs with and without a UI panel; the win hides items only when a panel is
  // present.
  for (bool withPanel : {true, false}) {
    SCOPED_TRACE(withPanel);
    auto* game = Open<TestSequencer>("s");
    auto* anim = new HideNotes(game);
    // The double is handed to the game before the trigger click, so the win uses it.
    game->itemAnim = anim;
    game->ui = withPanel ? &panel : nullptr;
    Click("trig");
    game->Update(0.01f);
    EXPECT_FALSE(game->IsWon());
    EXPECT_TRUE(game->solved);
    EXPECT_TRUE(game->IsEndDelayRunning());
    // Only the nodes n1 and n2 are hidden, in list order; the trigger and the guide stay. Without
    // a panel nothing is hidden, even though the win and its end delay still start.
    EXPECT_EQ(anim->hidden, withPanel ? (std::vector<std::string>{"n1", "n2"})
                                      : std::vector<std::string>{});
    // The game in game_ outlives the local panel, which is destroyed at the end of the test body,
    // so the pointer is cleared here.
    game->ui = nullptr;
  }
}

// ---- music notes ----

class MusicNotesTest : public SequencerTest {
 protected:
  // Seeds rand with a fixed value so the scatter at Begin repeats between runs, and registers the
  // sequencer kinds so the registry can build "musicnotes".
  MusicNotesTest() {
    std::srand(5);
    hom::RegisterPairSelectionSequencerKinds();
    // Five horizontal lines 10 px high, 100 px apart; notes 40 px high.
    std::string list = "{ Name = 'mn', Item = 'play', CustomData = 'notes[tune]' },";
    for (int i = 1; i <= 5; ++i) {
      const std::string g = "g" + std::to_string(i);
      // Line i spans x 100 to 700 and y 100i to 100i+10, so its centre row is 100i+5: 105 for g1
      // and 305 for g3.
      AddItem(parent_, g, 100, 100 * i, 600, 10);
      list += "{ Name = 'mn', Item = '" + g + "', CustomData = 'guide[note_" +
              std::to_string(i) + "]' },";
    }
    // Notes start at the top edge, 40 px square, spaced 100 px apart from x 200. n5 is in the room
    // but not in the 'mn' list.
    for (int i = 1; i <= 5; ++i) AddItem(parent_, "n" + std::to_string(i), 100 + 100 * i, 0, 40, 40);
    for (int i = 1; i <= 4; ++i) {
      // Note 3 shows its verdicts by pictures of its own instead of a glow.
      list += "{ Name = 'mn', Item = 'n" + std::to_string(i) + "', CustomData = 'node'" +
              (i == 3 ? ", ImageSet = 'n3img,n3c[correct],n3w[wrong]'" : "") + " },";
    }
    AddItem(parent_, "play", 900, 700, 50, 50);
    list += "{ Name = 'mn', Item = 'play', CustomData = 'trigger' },";
    list += "{ Name = 'five', Item = 'play', CustomData = 'notes[tune]' },";
    for (int i = 1; i <= 5; ++i) {
      list += "{ Name = 'five', Item = 'g" + std::to_string(i) + "', CustomData = 'guide[s]' },";
    }
    for (int i = 1; i <= 5; ++i) {
      list += "{ Name = 'five', Item = 'n" + std::to_string(i) + "', CustomData = 'node' },";
    }
    Lists(list);
    // The melody wants note 1 on g1, note 2 on g3, note 3 on g2 and note 4 on g5, with each step
    // lasting half a second.
    Melodies(
        "{ Name = 'tune', Sequence = { { Guide = 'g1', Time = 0.5 }, { Guide = 'g3', Time = 0.5 },"
        " { Guide = 'g2', Time = 0.5 }, { Guide = 'g5', Time = 0.5 } } }");
  }
  void Melodies(const std::string& entries) {
    dir_.Write("infos/musicnotes.lua", "MusicNotes = {" + entries + "}");
    hom::MusicNotesData::Instance().Reload();
  }
  // Builds the minigame through the type registry from a fresh record. The cast gives nullptr when
  // the registry makes another kind, and only a music-notes game is begun.
  hom::HOMMinigameMusicNotes* Notes(const std::string& params = "", const std::string& name = "mn") {
    Record(name, "musicnotes", 1, params);
    game_.reset(hom::HOMMinigameTypeRegistry::Instance().Create(
        "musicnotes", hom::MinigameData::Instance().Find(name), parent_, nullptr));
    auto* game = dynamic_cast<hom::HOMMinigameMusicNotes*>(game_.get());
    if (game) game->Begin();
    return game;
  }
  hom::SequenceRecord* Rec(const std::string& name) {
    return static_cast<hom::HOMMinigameMusicNotes*>(game_.get())->FindRecordByItemName(name);
  }
  // Puts note i (1-based) on line g.
  void Place(int note, int line) {
    auto* game = static_cast<hom::HOMMinigameMusicNotes*>(game_.get());
    game->AlignNode(Rec("n" + std::to_string(note)), Rec("g" + std::to_string(line)), false);
  }
};

// Steps with Time 0 or an empty guide are dropped, with one log for the entry, and a step without
// Time takes 0.1. An entry left without steps is logged and dropped. The unnamed entry and the
// bare 7 are skipped. 'A' matches 'a' without case, so only the first of the two is kept.
TEST_F(MusicNotesTest, TheMelodyFileKeepsOnlyValidStepsAndTheFirstOfEachName) {
  Melodies(
      "{ Name = 'a', Sequence = { { Guide = 'g1', Time = 0 }, { Guide = '', Time = 1 },"
      " { Guide = 'g2' } } },"
      "{ Name = 'empty', Sequence = { { Guide = 'g1', Time = -1 } } },"
      "{ Sequence = { { Guide = 'g1' } } },"
      "{ Name = 'A', Sequence = { { Guide = 'g4', Time = 2 } } }, 7");
  const hom::MusicNotesData& data = hom::MusicNotesData::Instance();
  EXPECT_EQ(data.entries.size(), 1u);
  // The lookup ignores case, so "A" finds 'a', whose one kept step is g2 with the default time.
  const hom::MusicNotesEntry* a = data.Find("A");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->Sequence.size(), 1u);
  EXPECT_EQ(a->Sequence[0].Guide, "g2");
  EXPECT_FLOAT_EQ(a->Sequence[0].Time, 0.1f);
  EXPECT_TRUE(Logged("Error!! Invalid sequence entry in 'a' !!"));
  EXPECT_TRUE(Logged("Error!! MusicNotes entry 'empty' has no entries!!"));
  EXPECT_EQ(data.Find("empty"), nullptr);
}

// Note n2, placed at (300, 85) px, is aligned to g1 (x 100 to 700, y 100 to 110). By default its
// centre row goes to the line's 105, which gives a top of 85. AlignBottom puts its bottom on the
// line's bottom, so the top is 110 - 40 = 70. Vertical instead puts its centre column on the
// line's 400, which gives x 380, and y stays at 85.
TEST_F(MusicNotesTest, NotesAlignToTheLineByCentreOrBottomOrAcrossVerticalLines) {
  struct Case {
    const char* params;
    float x;
    float y;  // pixels
  };
  for (const Case& c : {Case{"", 300, 85}, Case{"AlignBottom", 300, 70},
                        Case{"Vertical", 380, 85}}) {
    // Clearing before each Notes call keeps one 'mn' record, with this case's parameters.
    records_.clear();
    auto* game = Notes(c.params);
    ASSERT_NE(game, nullptr);
    Item("n2")->SetPosition(Vec2(300.0f / 1024.0f, PxY(85)), true);
    game->AlignNode(Rec("n2"), Rec("g1"), false);
    const Vec2 p = Item("n2")->GetPosition(true);
    EXPECT_NEAR(p.x * 1024.0f, c.x, 0.01f) << c.params;
    EXPECT_NEAR(p.y * 768.0f, c.y, 0.01f) << c.params;
    // The note's slot becomes the index of the line in the record list.
    EXPECT_EQ(Rec("n2")->slot, game->FindRecordIndex(Rec("g1"), false));
  }
}

// Begin keeps the notes in list order in order and places each one on a line, so each note's slot
// points at a guide record.
TEST_F(MusicNotesTest, TheStartScattersTheNotesInListOrderOntoLines) {
  auto* game = Notes();
  ASSERT_NE(game->melody, nullptr);
  ASSERT_EQ(game->order.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(game->order[static_cast<size_t>(i)], Rec("n" + std::to_string(i + 1)));
    const hom::SequenceRecord* line = game->records[static_cast<size_t>(game->order[static_cast<size_t>(i)]->slot)];
    EXPECT_EQ(line->type, hom::HOMMinigameSequencer::kGuide);
  }
  // Five notes for a four-step melody: only four are entered.
  records_.clear();
  // The 'five' list has five notes for a four-step melody: this logs a warning, and only four
  // notes enter order.
  game = Notes("", "five");
  EXPECT_TRUE(Logged("Warning!! Number of available nodes does not match the sequence length!!"));
  EXPECT_EQ(game->order.size(), 4u);
}

TEST_F(MusicNotesTest, ADroppedNoteSnapsToTheNearestLineAndSounds) {
  auto* game = Notes();
  // The note's top is at 290 px, so its centre is at 310. The nearest line centre is g3's 305
  // rather than g4's 405, and the snap puts the top at 305 - 20 = 285. Firing kDragEnded through
  // the item registry takes the same path as a real release.
  Item("n3")->SetPosition(Vec2(0.5f, PxY(290)), true);  // centre 310: line 3 (305)
  hom::HOMItemRegistry::Instance().Fire(hom::HOMItemRegistry::kDragEnded, Item("n3"));
  EXPECT_EQ(game->records[static_cast<size_t>(Rec("n3")->slot)], Rec("g3"));
  EXPECT_NEAR(Item("n3")->GetPosition(true).y * 768.0f, 285.0f, 0.01f);
  EXPECT_FLOAT_EQ(game->stepTimer.remaining, 0.5f);  // the step's time
  EXPECT_EQ(game->playbackStep, -1);                 // a single sound, not a playback
}

// With every note on its melody line, a play click is taken and the next Update judges the melody.
// The round completes and playback starts at step 0, holding the game busy, so a further click is
// swallowed and the game can be neither solved nor won until playback ends.
TEST_F(MusicNotesTest, TheRightMelodyWinsAfterItsPlaybackWhichHoldsTheGameBusy) {
  auto* game = Notes();
  Place(1, 1);
  Place(2, 3);
  Place(3, 2);
  Place(4, 5);
  EXPECT_EQ(Click("play"), hom::kClickTaken);
  game->Update(0.01f);
  EXPECT_TRUE(game->roundComplete);
  EXPECT_EQ(game->playbackStep, 0);
  EXPECT_TRUE(game->IsBusy());
  // The cursor manager holds one busy count for the playback, and the count drops back to 0 when
  // playback ends.
  EXPECT_EQ(hom::HOMCursorManager::Instance().GetBusy(6), 1);
  EXPECT_EQ(Click("play"), hom::kClickSwallowed);
  EXPECT_FALSE(game->CanSolve());
  EXPECT_FALSE(game->IsWon());
  bool highlighted = false;
  // The note that is sounding shows its verdict with a highlight.
  EXPECT_EQ(game->NodeState(Rec("n1"), &highlighted), "correct");
  EXPECT_TRUE(highlighted);
  // Four updates of 0.51 s each pass the four half-second steps, so playback ends and the win can
  // be polled.
  for (int i = 0; i < 4; ++i) game->Update(0.51f);
  EXPECT_EQ(game->playbackStep, -1);
  EXPECT_EQ(hom::HOMCursorManager::Instance().GetBusy(6), 0);
  game->IsWon();
  EXPECT_TRUE(game->solved);
}

TEST_F(MusicNotesTest, AWrongMelodyPlaysBackCloseAndWrongAndLeavesTheNotes) {
  // CorrectProximity[2]: note 1, one line away from its melody line, is judged close, and note 2,
  // two lines away, is judged wrong.
  auto* game = Notes("CorrectProximity[2]");
  Place(1, 2);  // expected line 1: one line away
  Place(2, 1);  // expected line 3: two lines away
  Place(3, 2);
  Place(4, 5);
  Click("play");
  game->Update(0.01f);
  EXPECT_FALSE(game->roundComplete);
  bool highlighted = false;
  EXPECT_EQ(game->NodeState(Rec("n1"), &highlighted), "close");
  EXPECT_EQ(game->NodeState(Rec("n2"), &highlighted), "");  // not sounding yet
  EXPECT_FALSE(highlighted);
  // Step 1 sounds note 2, which now shows its verdict.
  game->Update(0.51f);
  EXPECT_EQ(game->NodeState(Rec("n2"), &highlighted), "wrong");
  // After the last step the wrong melody gives no win, and the notes stay where they were placed.
  for (int i = 0; i < 3; ++i) game->Update(0.51f);
  EXPECT_FALSE(game->IsWon());
  EXPECT_EQ(game->order.size(), 4u);
  EXPECT_EQ(game->records[static_cast<size_t>(Rec("n1")->slot)], Rec("g2"));
}

TEST_F(MusicNotesTest, ANoteWithAnImageSetShowsItsVerdictOnlyWhileItSounds) {
  // Note 3 sits on g5 where the melody wants g2. It sounds at step 2, reached after the starting
  // update and two steps of 0.51 s. While it sounds, its custom data is the 'wrong' picture from
  // its ImageSet.
  auto* game = Notes();
  Place(1, 1);
  Place(2, 3);
  Place(3, 5);  // expected line 2: wrong
  Place(4, 5);
  Click("play");
  game->Update(0.01f);
  game->Update(0.51f);
  game->Update(0.51f);
  ASSERT_EQ(game->playbackStep, 2);
  EXPECT_EQ(Item("n3")->GetCustomData(), "n3w");
  game->Update(0.51f);  // the next note sounds: note 3 is back to its own picture
  EXPECT_EQ(Item("n3")->GetCustomData(), "n3img");
  for (int i = 0; i < 2; ++i) game->Update(0.51f);
  ASSERT_EQ(game->playbackStep, -1);
  // Dragged to the right line, it sounds alone and keeps its plain picture.
  Item("n3")->SetPosition(Vec2(0.5f, PxY(190)), true);
  hom::HOMItemRegistry::Instance().Fire(hom::HOMItemRegistry::kDragEnded, Item("n3"));
  EXPECT_EQ(Item("n3")->GetCustomData(), "n3img");
}

TEST_F(MusicNotesTest, AHintMovesOneMisplacedNoteAndNothingWhenAllAreRight) {
  // The hint moves only the misplaced note 3, to g2. Once every note matches the melody, a further
  // hint answers kHintNone.
  auto* game = Notes();
  Place(1, 1);
  Place(2, 3);
  Place(3, 4);  // wrong: expected 2
  Place(4, 5);
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  EXPECT_EQ(game->records[static_cast<size_t>(Rec("n3")->slot)], Rec("g2"));
  EXPECT_EQ(game->Hint(0), hom::kHintNone);
}

TEST_F(MusicNotesTest, SkipPutsEveryNoteOnItsLineOfTheMelody) {
  auto* game = Notes();
  Place(1, 2);
  Place(2, 1);
  Place(3, 4);
  Place(4, 3);  // every note off the melody's line
  // Skip marks the game skipped and completes the round directly, without requesting a check. The
  // hint afterwards finds no note to move, so every note now sits on its melody line.
  game->Skip();
  EXPECT_TRUE(game->skipped);
  EXPECT_TRUE(game->roundComplete);
  EXPECT_FALSE(game->checkRequested);
  EXPECT_EQ(game->Hint(0), hom::kHintNone);  // nothing left to move
}

}  // namespace
