// The swap minigames over a room of the minigame fixture: item lists and records written as
// data, the kinds made through the type registry, clicks handed in as the holder would, and
// the mouse driven frame by frame for drags.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"
#include "ui/mouse_device.h"

namespace {

using hom::SwapPiece;

// Registers the swap kinds with the type registry and clears the mouse singleton both at
// construction and at teardown, so button state from one test cannot reach the next.
class SwapTest : public minigame_test::MinigameTest {
 protected:
  SwapTest() {
    hom::RegisterSwapMinigames();
    input::MouseDevice::Instance().Reset();
  }
  ~SwapTest() override {
    // The game is released first, while the room of the base fixture and the mouse still exist.
    game_.reset();
    input::MouseDevice::Instance().Reset();
  }

  // Converts pixels to fractions of a 1024 x 768 screen: Px(2, 0) is about (0.00195, 0).
  static Vec2 Px(float x, float y) { return Vec2(x / 1024.0f, y / 768.0f); }

  // Writes the item-list file; each call replaces every entry.
  void Lists(const std::string& entries) {
    dir_.Write("infos/itemlist.lua", "ItemList = {" + entries + "}");
  }
  // Items of 100 x 100 pixels in a row, 110 pixels apart.
  void Row(const std::vector<std::string>& names) {
    // Items stand at x 0, 110, 220 and so on, all at y 100, leaving 10 px between neighbours.
    int x = 0;
    for (const std::string& name : names) {
      AddItem(parent_, name, x, 100, 100, 100);
      x += 110;
    }
  }
  // Builds zero-padded names the way item-list variations expand: Numbered("tile", 3) gives
  // tile_001, tile_002 and tile_003.
  std::vector<std::string> Numbered(const std::string& base, int count) {
    std::vector<std::string> names;
    char text[64];
    for (int i = 1; i <= count; ++i) {
      std::snprintf(text, sizeof text, "%s_%.3i", base.c_str(), i);
      names.push_back(text);
    }
    return names;
  }

  // Builds the kind named by the record's Type through the type registry, so each test also checks
  // that the data picks the expected class; a mismatch fails the test and returns nullptr. With
  // begin false the pieces stay as built, before Begin shuffles them.
  template <typename Kind>
  Kind* Open(const std::string& record, bool begin = true) {
    const hom::MinigameInfo* info = hom::MinigameData::Instance().Find(record);
    EXPECT_NE(info, nullptr) << record;
    if (!info) return nullptr;
    // Replacing game_ destroys the previous game before the new one is stored.
    game_.reset(hom::HOMMinigameTypeRegistry::Instance().Create(info->Type, info, parent_,
                                                                nullptr));
    Kind* game = dynamic_cast<Kind*>(game_.get());
    EXPECT_NE(game, nullptr) << info->Type;
    if (game && begin) game->Begin();
    return game;
  }

  // Hands in a primary click on the item, as the holder would, and returns the game's answer code.
  int32_t Click(hom::HOMItem* item) {
    hom::HOMMinigameClick click;
    click.item = item;
    return game_->OnClick(click);
  }
  // Does the same for the other button, through OnSecondaryClick.
  int32_t AltClick(hom::HOMItem* item) {
    hom::HOMMinigameClick click;
    click.item = item;
    return game_->OnSecondaryClick(click);
  }
  // Sets the device state directly; the game reads it at the next Frame.
  void Mouse(const Vec2& at, bool down) {
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    mouse.position = at;
    mouse.buttons[0].down = down;
  }
  void Frame(float dt = 0.02f) { game_->Update(dt); }

  // Every piece back home and upright, as the level data has them.
  static void Solve(hom::HOMMinigameSwapBase* game) {
    // Each pass exchanges the piece with the piece whose home is its current slot, which sends
    // that other piece home, then checks the same index again. With slots 1, 2, 0: piece 0 swaps
    // with piece 1, which is now home; piece 0, now in slot 2, swaps with piece 2, and all three
    // are home. Each exchange homes one piece, so the loop ends.
    for (size_t i = 0; i < game->Pieces.size(); ++i) {
      SwapPiece* piece = game->Pieces[i];
      if (piece->Slot == static_cast<int32_t>(i)) continue;
      game->SwapPieces(piece, game->Pieces[piece->Slot]);
      --i;
    }
    // Step 0 is upright.
    for (SwapPiece* piece : game->Pieces) piece->Step = 0;
  }
  // Piece k to slot slots[k], from any arrangement.
  static void Arrange(hom::HOMMinigameSwapBase* game, const std::vector<int32_t>& slots) {
    // For each k in turn, the piece standing in slot slots[k] trades places with piece k. Because
    // the slots are expected to be distinct, the partner is never a piece already placed, and a
    // piece already in its slot is left alone.
    for (size_t k = 0; k < slots.size(); ++k) {
      for (SwapPiece* other : game->Pieces) {
        if (other->Slot == slots[k] && other != game->Pieces[k]) {
          game->SwapPieces(game->Pieces[k], other);
          break;
        }
      }
    }
  }
  // Counts the pieces that the game itself judges correct, so the group and rotation rules of each
  // kind apply.
  static int Correct(hom::HOMMinigameSwapBase* game) {
    int n = 0;
    for (SwapPiece* piece : game->Pieces) n += game->IsPieceCorrect(piece, -1) ? 1 : 0;
    return n;
  }
  // Nine pieces in three columns, labelled left, centre, right along each row.
  void ThreeGroups(const std::string& parameters = "") {
    // Piece i gets the label of column i mod 3: swap_001 is left, swap_002 centre, swap_003 right
    // and swap_004 left again, which makes three groups of three.
    Row(Numbered("swap", 9));
    std::string entries;
    const char* labels[] = {"left", "centre", "right"};
    for (int i = 0; i < 9; ++i) {
      entries += "{ Name = 'l', Item = '" + Numbered("swap", 9)[static_cast<size_t>(i)] +
                 "', CustomData = '" + labels[i % 3] + "' },";
    }
    Lists(entries);
    Minigames("{ Name = 'g', Type = 'groupswap', ItemList = 'l', Parameters = '" + parameters +
              "' }");
  }
  // Home means a slot equal to the piece's own index; rotation is not considered.
  static int AtHome(hom::HOMMinigameSwapBase* game) {
    int n = 0;
    for (size_t i = 0; i < game->Pieces.size(); ++i) {
      if (game->Pieces[i]->Slot == static_cast<int32_t>(i)) ++n;
    }
    return n;
  }

  std::unique_ptr<hom::HOMMinigameBase> game_;
};

// ---- loading and options -------------------------------------------------------------------

TEST_F(SwapTest, NumberedPiecesOptionsAndMissingItems) {
  Row(Numbered("tile", 3));
  // 'tile' with VariationC 3 expands into the three numbered items, each sharing the entry's
  // CustomData. 'ghost' is missing from the room and is only logged.
  Lists("{ Name = 'l', Item = 'tile', VariationC = 3, CustomData = 'X' },"
        "{ Name = 'l', Item = 'ghost' }");
  Minigames("{ Name = 'p', Type = 'pictureswap', ItemList = 'l',"
            "  Parameters = 'EnableRotate[1],DarkenIncorrect[1],DragItems[0]' },"
            "{ Name = 'q', Type = 'pictureswap', ItemList = 'none' }");
  auto* game = Open<hom::HOMMinigamePictureSwap>("p", false);
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->Pieces.size(), 3u);
  EXPECT_EQ(game->Pieces[0]->Item->GetName(), "tile_001");
  EXPECT_EQ(game->Pieces[2]->Item->GetName(), "tile_003");
  EXPECT_EQ(game->Pieces[1]->SlotTag->CustomData, "X");
  // EnableRotate[1] gives four rotation steps.
  EXPECT_EQ(game->EnableRotate, 4);
  EXPECT_TRUE(game->DarkenIncorrect);
  EXPECT_FALSE(game->DragItems);
  EXPECT_EQ(AtHome(game), 3);  // built solved; Begin shuffles
  EXPECT_TRUE(Logged("Warning: Item ghost does not exist in room!"));

  // Record 'q' names a list that does not exist, which gives a warning and a game with no pieces.
  auto* empty = Open<hom::HOMMinigamePictureSwap>("q");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(Logged("Warning! Could not find itemlist none for minigame q !!!"));
  EXPECT_TRUE(empty->Pieces.empty());
}

// EnableRotate gives the number of rotation steps. Absent or 0 gives none, 1 gives four, and other
// values are taken as they stand, here 2 and 6.
TEST_F(SwapTest, RotationStepsByOption) {
  Row({"a"});
  Lists("{ Name = 'l', Item = 'a' }");
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0}, {"EnableRotate[0]", 0}, {"EnableRotate[1]", 4}, {"EnableRotate[2]", 2},
      {"EnableRotate[6]", 6}};
  std::string rows;
  for (size_t i = 0; i < cases.size(); ++i) {
    rows += "{ Name = 'r" + std::to_string(i) + "', Type = 'pictureswap', ItemList = 'l'," +
            " Parameters = '" + cases[i].first + "' },";
  }
  // All records go into one Minigames call, since each call writes the records anew.
  Minigames(rows);
  for (size_t i = 0; i < cases.size(); ++i) {
    auto* game = Open<hom::HOMMinigamePictureSwap>("r" + std::to_string(i), false);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->EnableRotate, cases[i].second) << cases[i].first;
  }
}

// ---- shuffles ------------------------------------------------------------------------------

TEST_F(SwapTest, PictureShuffleLeavesNoPieceHome) {
  Row(Numbered("swap", 9));
  Lists("{ Name = 'l', Item = 'swap', VariationC = 9 }");
  Minigames("{ Name = 'p', Type = 'pictureswap', ItemList = 'l', Parameters = 'EnableRotate[1]' }");
  // The shuffle is random, so it runs twenty times. Each time no piece is home, every step lies
  // within 0 to 3, and each of the nine slots is taken exactly once.
  for (int round = 0; round < 20; ++round) {
    auto* game = Open<hom::HOMMinigamePictureSwap>("p");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(AtHome(game), 0);
    std::set<int32_t> slots;
    for (SwapPiece* piece : game->Pieces) {
      slots.insert(piece->Slot);
      EXPECT_GE(piece->Step, 0);
      EXPECT_LT(piece->Step, 4);
    }
    EXPECT_EQ(slots.size(), 9u);
    // The item stands where its slot's home item stood.
    for (SwapPiece* piece : game->Pieces) {
      const Vec2 at = piece->Item->GetPosition(true);
      // The home item of a slot is the piece whose index equals that slot.
      const Vec2 home = game->Pieces[piece->Slot]->Item->GetStartPosition();
      EXPECT_NEAR(at.x, home.x, 1e-5f);
      EXPECT_NEAR(at.y, home.y, 1e-5f);
    }
    // Each round ends the game before the next Open.
    game_->End();
  }
}

TEST_F(SwapTest, PartShuffleStaysWithinParts) {
  Row({"a1", "a2", "a3", "b1", "b2", "c1"});
  // 'A' and 'a' make one part, so a1, a2 and a3 fill slots 0 to 2; b1 and b2 form a part of two,
  // and c1 a part of one.
  Lists("{ Name = 'l', Item = 'a1', CustomData = 'A' }, { Name = 'l', Item = 'a2', CustomData = 'a' },"
        "{ Name = 'l', Item = 'a3', CustomData = 'A' }, { Name = 'l', Item = 'b1', CustomData = 'B' },"
        "{ Name = 'l', Item = 'b2', CustomData = 'B' }, { Name = 'l', Item = 'c1', CustomData = 'C' },"
        "{ Name = 'l', Item = 'x' }");
  Minigames("{ Name = 'p', Type = 'partswap', ItemList = 'l' }");
  for (int round = 0; round < 10; ++round) {
    auto* game = Open<hom::HOMMinigamePartSwap>("p");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Pieces.size(), 6u);
    // Five of the six pieces must leave their slot but not their part; for the two-piece B part,
    // that means exchanging its pieces.
    for (int i = 0; i < 5; ++i) {
      const int32_t slot = game->Pieces[i]->Slot;
      EXPECT_NE(slot, i);
      EXPECT_EQ(slot < 3, i < 3) << "piece " << i << " left its part";
    }
    EXPECT_EQ(game->Pieces[5]->Slot, 5);  // a part of one piece stays solved
    game_->End();
  }
  // 'x' has no CustomData and is excluded, leaving six pieces.
  EXPECT_TRUE(Logged("Warning: List item x does not contain CustomData; excluding from partswap game!"));
}

TEST_F(SwapTest, GroupSwapCorrectAnywhereInGroupAndIgnoresRotation) {
  Row({"r1", "r2", "g1", "g2"});
  // 'Red' and 'red' form one group with r1 and r2; 'Green' forms the other.
  Lists("{ Name = 'l', Item = 'r1', CustomData = 'Red' }, { Name = 'l', Item = 'r2', CustomData = 'red' },"
        "{ Name = 'l', Item = 'g1', CustomData = 'Green' }, { Name = 'l', Item = 'g2', CustomData = 'Green' }");
  Minigames("{ Name = 'g', Type = 'groupswap', ItemList = 'l', Parameters = 'EnableRotate[1]' },"
            "{ Name = 's', Type = 'groupswap', ItemList = 'l', Parameters = 'SameGroupSwap' }");
  auto* game = Open<hom::HOMMinigameGroupSwap>("g");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->Groups.size(), 2u);  // "Red" and "red" are one group
  EXPECT_EQ(AtHome(game), 0);
  Solve(game);
  // Without SameGroupSwap, two pieces of the same group may not be exchanged, while pieces of
  // different groups may.
  EXPECT_FALSE(game->CanSwap(game->Pieces[0], game->Pieces[1]));
  EXPECT_TRUE(game->CanSwap(game->Pieces[0], game->Pieces[2]));
  // Red pieces in each other's slots are still correct, turned or not.
  game->SwapPieces(game->Pieces[0], game->Pieces[1]);
  game->Pieces[0]->Step = 2;
  for (SwapPiece* piece : game->Pieces) EXPECT_TRUE(game->IsPieceCorrect(piece, -1));

  // SameGroupSwap allows two pieces of the same group to be exchanged.
  auto* same = Open<hom::HOMMinigameGroupSwap>("s", false);
  ASSERT_NE(same, nullptr);
  EXPECT_TRUE(same->CanSwap(same->Pieces[0], same->Pieces[1]));
}

TEST_F(SwapTest, GroupShufflePutsEveryPieceInAnotherGroup) {
  ThreeGroups();
  // SeedSwapRandom makes each shuffle repeatable. For every one of thirty seeds, no piece is
  // correct, so each piece sits in a slot of another group, and all nine slots are used.
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    hom::SeedSwapRandom(seed);
    auto* game = Open<hom::HOMMinigameGroupSwap>("g");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Correct(game), 0) << "seed " << seed;
    const char* labels[] = {"left", "centre", "right"};
    std::set<int32_t> slots;
    for (SwapPiece* piece : game->Pieces) {
      slots.insert(piece->Slot);
      // The label stays with its slot.
      EXPECT_EQ(piece->SlotTag->CustomData, labels[piece->Slot % 3]);
    }
    EXPECT_EQ(slots.size(), 9u);
    game_->End();
  }
}

TEST_F(SwapTest, GroupShuffleWithAnOversizedGroupStillScrambles) {
  // Three of four pieces share a group: only one can leave it, but every piece leaves its
  // own slot and the lone piece lands in the big group.
  Row({"a1", "a2", "a3", "b1"});
  Lists("{ Name = 'l', Item = 'a1', CustomData = 'A' }, { Name = 'l', Item = 'a2', CustomData = 'A' },"
        "{ Name = 'l', Item = 'a3', CustomData = 'A' }, { Name = 'l', Item = 'b1', CustomData = 'B' }");
  Minigames("{ Name = 'g', Type = 'groupswap', ItemList = 'l' }");
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    hom::SeedSwapRandom(seed);
    auto* game = Open<hom::HOMMinigameGroupSwap>("g");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(AtHome(game), 0) << "seed " << seed;
    EXPECT_FALSE(game->IsPieceCorrect(game->Pieces[3], -1)) << "seed " << seed;
    game_->End();
  }
}

TEST_F(SwapTest, GroupSkipSortsEveryPieceAndWins) {
  // Two groups; the first piece of each already sits in its group, in the other's slot.
  Row({"g1", "g2", "g3", "g4"});
  Lists("{ Name = 'l', Item = 'g1', CustomData = 'A' }, { Name = 'l', Item = 'g2', CustomData = 'a' },"
        "{ Name = 'l', Item = 'g3', CustomData = 'B' }, { Name = 'l', Item = 'g4', CustomData = 'b' }");
  Minigames("{ Name = 'g', Type = 'groupswap', ItemList = 'l', WinDelay = 0.1 }");
  auto* game = Open<hom::HOMMinigameGroupSwap>("g");
  ASSERT_NE(game, nullptr);
  // Arrange puts g1 (A) in slot 1, which is an A slot; g2 (A) in slot 3 (B); g3 (B) in slot 0 (A);
  // and g4 (B) in slot 2 (B). So g1 and g4 are correct and the other two are wrong.
  Arrange(game, {1, 3, 0, 2});
  ASSERT_EQ(Correct(game), 2);
  // AutoSolve works over frames. The loop stops at the win or after 400 frames of 0.02 s, so a
  // skip that never finishes fails the test instead of hanging.
  game->AutoSolve();
  for (int i = 0; i < 400 && !game->IsWon(); ++i) Frame();
  EXPECT_EQ(Correct(game), 4);
  // After the win, the skip has ended and every piece is correct.
  EXPECT_FALSE(game->Solving);
  EXPECT_TRUE(game->IsWon());
}

TEST_F(SwapTest, GroupSkipEndsForEveryShuffle) {
  ThreeGroups("EnableRotate[1]");
  // With rotation on, for each of thirty seeded shuffles the skip stops within 400 frames and
  // leaves all nine pieces correct.
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    hom::SeedSwapRandom(seed);
    auto* game = Open<hom::HOMMinigameGroupSwap>("g");
    ASSERT_NE(game, nullptr);
    game->AutoSolve();
    for (int i = 0; i < 400 && game->Solving; ++i) Frame();
    EXPECT_FALSE(game->Solving) << "seed " << seed;
    EXPECT_EQ(Correct(game), 9) << "seed " << seed;
    game_->End();
  }
}

TEST_F(SwapTest, ScaleShuffleEndsEvenWithoutPartners) {
  // Every piece on one pan: no exchange is possible, the shuffle stops and says so.
  Row({"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8"});
  std::string entries;
  for (int i = 1; i <= 8; ++i) {
    // CustomData is pan|weight; in 'one' every piece is on the left pan, with weights 1 to 8.
    entries += "{ Name = 'one', Item = 'w" + std::to_string(i) + "', CustomData = 'left|" +
               std::to_string(i) + "' },";
  }
  // Eight pieces, one of them alone on the right: after one exchange no home piece has a
  // partner on the other pan.
  for (int i = 1; i <= 8; ++i) {
    entries += "{ Name = 'lone', Item = 'w" + std::to_string(i) + "', CustomData = '" +
               (i == 8 ? "right|1" : "left|1") + "' },";
  }
  Lists(entries);
  Minigames("{ Name = 'one', Type = 'scaleswap', ItemList = 'one' },"
            "{ Name = 'lone', Type = 'scaleswap', ItemList = 'lone' }");
  auto* one = Open<hom::HOMMinigameScaleSwap>("one");
  ASSERT_NE(one, nullptr);
  // With no piece on the other pan no exchange can be made, so all eight pieces stay home and the
  // log reports 0 of 2 exchanges done.
  EXPECT_EQ(AtHome(one), 8);
  EXPECT_TRUE(Logged("scaleswap shuffle stopped after 0 of 2 exchanges"));
  game_->End();
  auto* lone = Open<hom::HOMMinigameScaleSwap>("lone");
  ASSERT_NE(lone, nullptr);
  // One exchange moves two pieces, leaving six home, and the shuffle reports 1 of 2.
  EXPECT_EQ(AtHome(lone), 6);
  EXPECT_TRUE(Logged("scaleswap shuffle stopped after 1 of 2 exchanges"));
}

TEST_F(SwapTest, ScaleShuffleUnbalancesAndPanlessPiecesHaveNoPartner) {
  Row({"a", "b", "c", "d", "e"});
  // 'RIGHT' and 'right' are one pan, so the left pan weighs 2 + 4 = 6 and the right 1 + 5 = 6. 'e'
  // lacks the pan|weight form and is logged, yet it still becomes a piece.
  Lists("{ Name = 'l', Item = 'a', CustomData = 'left|2' }, { Name = 'l', Item = 'b', CustomData = 'left|4' },"
        "{ Name = 'l', Item = 'c', CustomData = 'RIGHT|1' }, { Name = 'l', Item = 'd', CustomData = 'right|5' },"
        "{ Name = 'l', Item = 'e', CustomData = 'nopan' }");
  Minigames("{ Name = 's', Type = 'scaleswap', ItemList = 'l' }");
  for (int round = 0; round < 10; ++round) {
    auto* game = Open<hom::HOMMinigameScaleSwap>("s");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Pans.size(), 2u);
    // Any exchange across the pans unbalances them: 2 with 1 leaves 5 against 7, and 2 with 5
    // leaves 9 against 3.
    EXPECT_EQ(AtHome(game), 3);  // one exchange between the pans; the pan-less piece stays
    EXPECT_FALSE(game->Balanced);
    // The pan-less piece is refused as a partner in either order.
    EXPECT_FALSE(game->CanSwap(game->Pieces[4], game->Pieces[0]));
    EXPECT_FALSE(game->CanSwap(game->Pieces[0], game->Pieces[4]));
    EXPECT_EQ(game->Hint(0), hom::kHintNone);  // a scale never hints
    // AutoSolve balances the pans within five frames.
    game->AutoSolve();
    for (int i = 0; i < 5 && game->Solving; ++i) Frame();
    EXPECT_TRUE(game->Balanced);
    EXPECT_EQ(game->Hint(0), hom::kHintNone);
    game_->End();
  }
  EXPECT_TRUE(Logged("Warning: List item e does not contain proper CustomData for scaleswap."));
}

TEST_F(SwapTest, TriggerShuffleEndsAndPullsTwiceRestore) {
  Row({"ga", "gb", "gc", "t1", "t2"});
  Lists("{ Name = 'l', Item = 'ga', CustomData = 'A' }, { Name = 'l', Item = 'gb', CustomData = 'B' },"
        "{ Name = 'l', Item = 'gc', CustomData = 'C' },"
        "{ Name = 'l', Item = 't1', CustomData = 'trig[a,B]' }, { Name = 'l', Item = 't2', CustomData = 'TRIGGER[B,C]' }");
  // LockCorrect and DragItems are asked for, yet this kind keeps both off.
  Minigames("{ Name = 't', Type = 'triggerswap', ItemList = 'l', Parameters = 'LockCorrect,DragItems' }");
  auto* game = Open<hom::HOMMinigameTriggerSwap>("t");
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->LockCorrect);
  EXPECT_FALSE(game->DragItems);
  ASSERT_EQ(game->Triggers.size(), 2u);
  // The first lever's 'trig[a,B]' names group A, found without case, and group B; these sit in
  // slots 0 and 1.
  EXPECT_EQ(game->Triggers[0].slotA, 0);
  EXPECT_EQ(game->Triggers[0].slotB, 1);
  EXPECT_EQ(game->Pieces[3]->Slot, 3);  // levers never move
  EXPECT_EQ(game->Hint(0), hom::kHintNone);
  Solve(game);
  hom::HOMItem* lever = game->Pieces[3]->Item;
  // The first lever exchanges what stands in A's and B's slots, whichever pieces they are.
  game->SwapPieces(game->Pieces[1], game->Pieces[2]);  // C now in B's slot
  // The lever exchanges whatever stands in slots 0 and 1: C (piece 2) goes to 0 and A (piece 0) to
  // 1, and a second pull puts them back.
  ASSERT_EQ(Click(lever), hom::kClickTaken);
  EXPECT_EQ(game->Pieces[2]->Slot, 0);
  EXPECT_EQ(game->Pieces[0]->Slot, 1);
  ASSERT_EQ(Click(lever), hom::kClickTaken);
  EXPECT_EQ(game->Pieces[2]->Slot, 1);
  EXPECT_EQ(game->Pieces[0]->Slot, 0);
  EXPECT_EQ(Click(game->Pieces[0]->Item), hom::kClickNotTaken);  // only levers are pulled
  // Only a lever can be picked.
  EXPECT_TRUE(game->CanPick(game->Pieces[3]));
  EXPECT_FALSE(game->CanPick(game->Pieces[0]));
}

TEST_F(SwapTest, TriggerWiringFaults) {
  Row({"ga", "gb", "t1", "t2", "t3", "t4", "t5"});
  // Each lever here is faulty in its own way: t1 names one group, t2 an unknown group Z, t3 the
  // same group twice in different case, t4 has no brackets, and t5 has no CustomData at all. The
  // first and fourth are logged as invalid, the second and third as incorrect.
  Lists("{ Name = 'l', Item = 'ga', CustomData = 'A' }, { Name = 'l', Item = 'gb', CustomData = 'B' },"
        "{ Name = 'l', Item = 't1', CustomData = 'trig[A]' }, { Name = 'l', Item = 't2', CustomData = 'trig[A,Z]' },"
        "{ Name = 'l', Item = 't3', CustomData = 'trig[a,A]' }, { Name = 'l', Item = 't4', CustomData = 'trigger' },"
        "{ Name = 'l', Item = 't5' },"
        "{ Name = 'ok', Item = 'ga', CustomData = 'A' }");
  Minigames("{ Name = 'bad', Type = 'triggerswap', ItemList = 'l' },"
            "{ Name = 'none', Type = 'triggerswap', ItemList = 'ok' }");
  auto* game = Open<hom::HOMMinigameTriggerSwap>("bad");
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->Triggers.empty());
  EXPECT_TRUE(Logged("Warning! Trigger item t1 contains invalid CustomData!!!"));
  EXPECT_TRUE(Logged("Warning! Trigger item t2 contains incorrect CustomData!!!"));
  EXPECT_TRUE(Logged("Warning! Trigger item t3 contains incorrect CustomData!!!"));
  EXPECT_TRUE(Logged("Warning! Trigger item t4 contains invalid CustomData!!!"));
  // The text is matched exactly as the game logs it.
  EXPECT_TRUE(Logged("Warning! ItemList entry t5does not have any CustomData assigned!!!"));
  EXPECT_TRUE(Logged("Warning! No triggers found in minigame bad !!!"));
  // Without triggers nothing is scrambled: the first poll begins the win.
  EXPECT_EQ(AtHome(game), 7);
  EXPECT_FALSE(game->IsWon());
  EXPECT_TRUE(game->IsEndDelayRunning());
  game_->End();
  // The 'ok' list has a group but no lever entry at all, which also gives the no-triggers warning.
  Open<hom::HOMMinigameTriggerSwap>("none");
  EXPECT_TRUE(Logged("Warning! No triggers found in minigame none !!!"));
}

// ---- init swap -----------------------------------------------------------------------------

TEST_F(SwapTest, InitSwapTakesHomesFromLayoutPositions) {
  Row({"p1", "p2", "p3", "p4"});
  hom::HOMItem* p1 = parent_->FindItem("p1");
  hom::HOMItem* p2 = parent_->FindItem("p2");
  hom::HOMItem* p3 = parent_->FindItem("p3");
  hom::HOMItem* p4 = parent_->FindItem("p4");
  // p1 stands on p2's place and p2 on p1's; p3 stands on p1's place too; p4 is off the grid.
  const Vec2 at1 = p1->GetStartPosition();
  const Vec2 at2 = p2->GetStartPosition();
  // The items are moved before the list and record are read, so the game takes each home from
  // where the item stands when the game is built.
  p1->SetPosition(at2, true);
  p2->SetPosition(at1, true);
  p3->SetPosition(at1, true);
  p4->SetPosition(Vec2(0.9f, 0.9f), true);
  Lists("{ Name = 'l', Item = 'p1' }, { Name = 'l', Item = 'p2' }, { Name = 'l', Item = 'p3' },"
        "{ Name = 'l', Item = 'p4' }, { Name = 'l', Item = 'p5', VariationC = 2 }");
  Minigames("{ Name = 'i', Type = 'initswap', ItemList = 'l', Parameters = 'DarkenIncorrect' }");
  auto* game = Open<hom::HOMMinigameInitSwap>("i");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->Pieces.size(), 3u);
  // A piece's slot is the index of the item whose start position it stands on: p1, standing on
  // p2's place, gets 1, and p2, on p1's place, gets 0.
  EXPECT_EQ(game->Pieces[0]->Slot, 1);
  EXPECT_EQ(game->Pieces[1]->Slot, 0);
  EXPECT_EQ(game->Pieces[2]->Slot, 0);  // two items on one position share a home
  EXPECT_TRUE(Logged("i cannot find correct position for p4, item will be ignored."));
  EXPECT_TRUE(Logged("Warning: Item p5 does not exist in room!"));  // variations not expanded
  // No shuffle: the items stay where the room shows them and keep their looks.
  EXPECT_NEAR(p1->GetPosition(true).x, at2.x, 1e-6f);
  EXPECT_FLOAT_EQ(p1->GetColor().x, 1.0f);
}

TEST_F(SwapTest, InitSwapAlreadySolvedWinsAtFirstPoll) {
  Row({"p1", "p2"});
  Lists("{ Name = 'l', Item = 'p1' }, { Name = 'l', Item = 'p2' }");
  // Each item stands on its own start position, so every piece is home from the start.
  Minigames("{ Name = 'i', Type = 'initswap', ItemList = 'l', WinDelay = 0.1 }");
  auto* game = Open<hom::HOMMinigameInitSwap>("i");
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->IsWon());
  EXPECT_TRUE(game->IsEndDelayRunning());
  // WinDelay 0.1 with frames of 0.05 s means the delay ends within a few frames; the loop gives up
  // after twenty.
  for (int i = 0; i < 20 && !game->IsEndDelayDone(); ++i) Frame(0.05f);
  EXPECT_TRUE(game->IsWon());
}

// ---- clicks --------------------------------------------------------------------------------

struct ClickCase {
  // Names the record as well as the case.
  const char* name;
  const char* params;
  bool clickHeldTwice;  // else: click a second, refused piece
  // Answer code expected from the second click on the held piece.
  int32_t answer;
  // Whether the piece is still held after that click.
  bool heldAfter;
  // Rotation step expected after that click, counted from upright.
  int32_t stepAfter;
};

// A second click on the held piece deselects it by default. DisableToggle swallows the click and
// keeps the piece held. With rotation on, the click turns the piece one step instead, whether or
// not DisableToggle is set.
TEST_F(SwapTest, ClickOnHeldPieceTable) {
  Row({"a", "b", "c"});
  Lists("{ Name = 'l', Item = 'a', CustomData = 'X' }, { Name = 'l', Item = 'b', CustomData = 'X' },"
        "{ Name = 'l', Item = 'c', CustomData = 'Y' }");
  const std::vector<ClickCase> cases = {
      {"deselect", "", true, hom::kClickTaken, false, 0},
      {"toggle off", "DisableToggle", true, hom::kClickSwallowed, true, 0},
      {"rotate", "EnableRotate[1]", true, hom::kClickTaken, true, 1},
      {"rotate beats toggle", "EnableRotate[1],DisableToggle", true, hom::kClickTaken, true, 1},
  };
  std::string rows;
  for (const ClickCase& c : cases) {
    rows += std::string("{ Name = '") + c.name + "', Type = 'partswap', ItemList = 'l'," +
            " Parameters = '" + c.params + "' },";
  }
  Minigames(rows);
  for (const ClickCase& c : cases) {
    auto* game = Open<hom::HOMMinigamePartSwap>(c.name);
    ASSERT_NE(game, nullptr);
    // Solve leaves every piece upright, so the step after the click is counted from 0.
    Solve(game);
    SwapPiece* a = game->Pieces[0];
    ASSERT_EQ(Click(a->Item), hom::kClickTaken) << c.name;
    EXPECT_EQ(game->Held, a);
    EXPECT_EQ(Click(a->Item), c.answer) << c.name;
    EXPECT_EQ(game->Held == a, c.heldAfter) << c.name;
    EXPECT_EQ(a->Step, c.stepAfter) << c.name;
    if (!c.heldAfter) {
      // A deselect records the piece as the last one released.
      EXPECT_EQ(game->LastReleased, a) << c.name;
    }
    game_->End();
  }
}

TEST_F(SwapTest, ClickExchangesRefusesAndLocks) {
  Row({"a", "b", "c"});
  Lists("{ Name = 'l', Item = 'a', CustomData = 'X' }, { Name = 'l', Item = 'b', CustomData = 'x' },"
        "{ Name = 'l', Item = 'c', CustomData = 'Y' }");
  Minigames("{ Name = 'p', Type = 'partswap', ItemList = 'l', Parameters = 'LockCorrect' }");
  auto* game = Open<hom::HOMMinigamePartSwap>("p");
  ASSERT_NE(game, nullptr);
  // X and x make one part of two pieces, which the shuffle can only exchange. c is alone in Y and
  // stays home, where LockCorrect locks it.
  SwapPiece* a = game->Pieces[0];
  SwapPiece* b = game->Pieces[1];
  SwapPiece* c = game->Pieces[2];
  ASSERT_EQ(a->Slot, 1);  // X and x are one part
  // A piece of another part is refused as partner: the click selects it instead.
  EXPECT_EQ(Click(a->Item), hom::kClickTaken);
  EXPECT_EQ(Click(c->Item), hom::kClickSwallowed);  // c is home and locked
  EXPECT_EQ(game->Held, a);
  // b is a's partner, so the click exchanges them, both land home, and the selection is cleared.
  EXPECT_EQ(Click(b->Item), hom::kClickTaken);
  EXPECT_EQ(game->Held, nullptr);
  EXPECT_EQ(a->Slot, 0);
  EXPECT_EQ(b->Slot, 1);
  // The correct notice waits until the next frame.
  EXPECT_TRUE(a->PendingCorrect);
  // The notices wait for the next frame; then the pieces are locked.
  Frame();
  EXPECT_FALSE(a->PendingCorrect);
  // Locked pieces are deactivated, and a click on one is swallowed.
  EXPECT_FALSE(a->Item->IsActive());
  EXPECT_EQ(Click(a->Item), hom::kClickSwallowed);
  // A click on no item is not taken.
  EXPECT_EQ(Click(nullptr), hom::kClickNotTaken);
}

TEST_F(SwapTest, RefusedPartnerSelectsTheNewPiece) {
  Row({"a1", "a2", "b1", "b2"});
  // Each part has two pieces, so after the shuffle a1 is in slot 1 and b1 in slot 3.
  Lists("{ Name = 'l', Item = 'a1', CustomData = 'A' }, { Name = 'l', Item = 'a2', CustomData = 'A' },"
        "{ Name = 'l', Item = 'b1', CustomData = 'B' }, { Name = 'l', Item = 'b2', CustomData = 'B' }");
  Minigames("{ Name = 'p', Type = 'partswap', ItemList = 'l' }");
  auto* game = Open<hom::HOMMinigamePartSwap>("p");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(Click(game->Pieces[0]->Item), hom::kClickTaken);
  // b1 belongs to the other part, so instead of an exchange the click drops a1 and holds b1; no
  // slot changes.
  EXPECT_EQ(Click(game->Pieces[2]->Item), hom::kClickTaken);
  EXPECT_EQ(game->Held, game->Pieces[2]);
  EXPECT_EQ(game->Pieces[0]->Slot, 1);
  EXPECT_EQ(game->Pieces[2]->Slot, 3);
}

TEST_F(SwapTest, SecondaryClickTable) {
  Row({"a", "b"});
  Lists("{ Name = 'l', Item = 'a' }, { Name = 'l', Item = 'b' }");
  Minigames("{ Name = 'plain', Type = 'pictureswap', ItemList = 'l' },"
            "{ Name = 'locked', Type = 'pictureswap', ItemList = 'l', Parameters = 'DisableToggle' }");
  // The click-rotate switch is on: the other button deselects the held piece only.
  auto* game = Open<hom::HOMMinigamePictureSwap>("plain");
  ASSERT_NE(game, nullptr);
  SwapPiece* a = game->Pieces[0];
  // With nothing held, the other button is not taken. With a held, it is not taken on another
  // piece, and on the held piece it deselects.
  EXPECT_EQ(AltClick(a->Item), hom::kClickNotTaken);
  ASSERT_EQ(Click(a->Item), hom::kClickTaken);
  EXPECT_EQ(AltClick(game->Pieces[1]->Item), hom::kClickNotTaken);
  EXPECT_EQ(AltClick(a->Item), hom::kClickTaken);
  EXPECT_EQ(game->Held, nullptr);
  game_->End();
  auto* locked = Open<hom::HOMMinigamePictureSwap>("locked");
  ASSERT_NE(locked, nullptr);
  ASSERT_EQ(Click(locked->Pieces[0]->Item), hom::kClickTaken);
  // With DisableToggle, the other button on the held piece is swallowed and the piece stays held.
  EXPECT_EQ(AltClick(locked->Pieces[0]->Item), hom::kClickSwallowed);
  EXPECT_EQ(locked->Held, locked->Pieces[0]);
}

// ---- drags ---------------------------------------------------------------------------------

TEST_F(SwapTest, ShortDragIsAClickAndLongDragExchanges) {
  Row({"a", "b"});
  Lists("{ Name = 'l', Item = 'a' }, { Name = 'l', Item = 'b' }");
  Minigames("{ Name = 'd', Type = 'pictureswap', ItemList = 'l', Parameters = 'DragItems,EnableRotate[1]' }");
  auto* game = Open<hom::HOMMinigamePictureSwap>("d");
  ASSERT_NE(game, nullptr);
  SwapPiece* a = game->Pieces[0];
  SwapPiece* b = game->Pieces[1];
  EXPECT_EQ(Click(a->Item), hom::kClickNotTaken);  // drag mode takes no clicks
  const Vec2 origin = a->Item->GetPosition(true);
  const Vec2 centre = a->Item->GetCenter(true);
  const int32_t step = a->Step;
  // Two pixels of movement: a click on release (a turn), and the item goes back.
  Mouse(centre, false);
  Frame();
  Mouse(centre, true);
  Frame();
  EXPECT_EQ(game->Held, a);
  // A move of 2 px stays below the drag threshold, so DragMoved stays false.
  Mouse(centre + Px(2.0f, 0.0f), true);
  Frame();
  EXPECT_FALSE(game->DragMoved);
  Mouse(centre + Px(2.0f, 0.0f), false);
  Frame();
  EXPECT_EQ(game->Held, nullptr);
  // With four steps the turn wraps: step 3 becomes 0.
  EXPECT_EQ(a->Step, (step + 1) % 4);
  EXPECT_NEAR(a->Item->GetPosition(true).x, origin.x, 1e-6f);
  // Dragged onto the other piece: they exchange; the dragged item stays where it was let go.
  const int32_t slotA = a->Slot;
  const int32_t slotB = b->Slot;
  const Vec2 target = b->Item->GetCenter(true);
  Mouse(centre, true);
  Frame();
  // The mouse travels to the target in four equal quarters, one per frame, which counts as a drag.
  for (int i = 1; i <= 4; ++i) {
    Mouse(centre + (target - centre) * (static_cast<float>(i) / 4.0f), true);
    Frame();
  }
  EXPECT_TRUE(game->DragMoved);
  Mouse(target, false);
  Frame();
  // Released over b, the two pieces exchange slots. b takes a's former place, while a stays where
  // it was dropped.
  EXPECT_EQ(a->Slot, slotB);
  EXPECT_EQ(b->Slot, slotA);
  EXPECT_NEAR(b->Item->GetPosition(true).x, origin.x, 1e-6f);
  // DragMoved is reset at release.
  EXPECT_FALSE(game->DragMoved);
}

// A touchpad's tap (press and release in one frame, through the device) on a piece of a
// dragged swap turns it as a held click does, and leaves it where it was.
TEST_F(SwapTest, ATapTurnsADraggedSwapPiece) {
  Row({"a", "b"});
  Lists("{ Name = 'l', Item = 'a' }, { Name = 'l', Item = 'b' }");
  Minigames("{ Name = 'd', Type = 'pictureswap', ItemList = 'l', Parameters = 'DragItems,EnableRotate[1]' }");
  auto* game = Open<hom::HOMMinigamePictureSwap>("d");
  ASSERT_NE(game, nullptr);
  SwapPiece* a = game->Pieces[0];
  const Vec2 origin = a->Item->GetPosition(true);
  const int32_t step = a->Step;
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  // Moves through the device and runs a frame, so the piece is hovered before the press.
  mouse.OnMove(a->Item->GetCenter(true));
  Frame();  // hovered
  mouse.Update(0.02f);
  // The down and the up arrive before any frame runs, as a touchpad tap gives them. The two frames
  // that follow, each with a device update, let the game see the press and then the release.
  mouse.OnButtonDown(0);
  mouse.OnButtonUp(0);
  for (int frame = 0; frame < 2; ++frame) {
    Frame();
    mouse.Update(0.02f);
  }
  EXPECT_EQ(game->Held, nullptr);
  EXPECT_EQ(a->Step, (step + 1) % 4);
  EXPECT_NEAR(a->Item->GetPosition(true).x, origin.x, 1e-6f);
}

// ---- hints ---------------------------------------------------------------------------------

TEST_F(SwapTest, HintTurnsARotatedPieceHome) {
  Row({"a", "b"});
  Lists("{ Name = 'l', Item = 'a' }, { Name = 'l', Item = 'b' }");
  Minigames("{ Name = 'h', Type = 'pictureswap', ItemList = 'l',"
            "  Parameters = 'EnableRotate[1],LockCorrect' }");
  auto* game = Open<hom::HOMMinigamePictureSwap>("h");
  ASSERT_NE(game, nullptr);
  Solve(game);
  // With four steps, step 3 is one turn short of upright.
  game->Pieces[1]->Step = 3;
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  // The piece is not locked before it stands upright.
  Frame();
  EXPECT_TRUE(game->Pieces[1]->Item->IsActive());
  // One click selects, the next turns it home.
  for (int i = 0; i < 20 && !game->tasks.empty(); ++i) Frame();
  EXPECT_EQ(game->Pieces[1]->Step, 0);
  EXPECT_EQ(game->Pieces[1]->Slot, 1);
  // One more frame locks the piece, now that it is upright and home.
  Frame();
  EXPECT_FALSE(game->Pieces[1]->Item->IsActive());
}

TEST_F(SwapTest, HintExchangesWithThePartnerOrGivesNone) {
  Row({"a", "b", "c"});
  Lists("{ Name = 'l', Item = 'a' }, { Name = 'l', Item = 'b' }, { Name = 'l', Item = 'c' }");
  Minigames("{ Name = 'h', Type = 'pictureswap', ItemList = 'l' },"
            "{ Name = 'd', Type = 'pictureswap', ItemList = 'l', Parameters = 'DragItems' }");
  auto* game = Open<hom::HOMMinigamePictureSwap>("h");
  ASSERT_NE(game, nullptr);
  Solve(game);
  EXPECT_EQ(game->Hint(0), hom::kHintNone);  // nothing wrong
  // Pieces 0 and 2 trade slots, so each has the other as its partner.
  game->SwapPieces(game->Pieces[0], game->Pieces[2]);
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  // Without drag mode, the hint plays out as clicks queued in tasks.
  for (int i = 0; i < 20 && !game->tasks.empty(); ++i) Frame();
  EXPECT_EQ(AtHome(game), 3);
  game_->End();
  // In drag mode the hint exchanges at once.
  auto* drag = Open<hom::HOMMinigamePictureSwap>("d");
  ASSERT_NE(drag, nullptr);
  Solve(drag);
  drag->SwapPieces(drag->Pieces[1], drag->Pieces[2]);
  EXPECT_EQ(drag->Hint(0), hom::kHintGiven);
  EXPECT_EQ(AtHome(drag), 3);
}

// ---- the win and the end -------------------------------------------------------------------

TEST_F(SwapTest, WinIsReportedAfterTheEndDelay) {
  Row({"a", "b"});
  Lists("{ Name = 'l', Item = 'a' }, { Name = 'l', Item = 'b' }");
  Minigames("{ Name = 'w', Type = 'pictureswap', ItemList = 'l', WinDelay = 0.1 }");
  auto* game = Open<hom::HOMMinigamePictureSwap>("w");
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->IsWon());
  // With two pieces the shuffle can only have exchanged them, so selecting one and then the other
  // puts both home.
  ASSERT_EQ(Click(game->Pieces[0]->Item), hom::kClickTaken);
  ASSERT_EQ(Click(game->Pieces[1]->Item), hom::kClickTaken);
  // The frame the last piece lands: not won yet.
  EXPECT_FALSE(game->IsWon());
  EXPECT_TRUE(game->solved);
  EXPECT_FALSE(game->Pieces[0]->Item->IsActive());  // the win locks the pieces
  // At WinDelay 0.1 and 0.05 s a frame, the win is reported after a few frames.
  for (int i = 0; i < 20 && !game->IsEndDelayDone(); ++i) Frame(0.05f);
  EXPECT_TRUE(game->IsWon());
}

TEST_F(SwapTest, EndForgetsSelectionAndPieces) {
  Row({"a", "b", "c"});
  Lists("{ Name = 'l', Item = 'a' }, { Name = 'l', Item = 'b' }, { Name = 'l', Item = 'c' }");
  Minigames("{ Name = 'e', Type = 'pictureswap', ItemList = 'l' }");
  auto* game = Open<hom::HOMMinigamePictureSwap>("e");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(Click(game->Pieces[0]->Item), hom::kClickTaken);
  // Clicking the held piece again deselects it, which sets LastReleased.
  ASSERT_EQ(Click(game->Pieces[0]->Item), hom::kClickTaken);
  ASSERT_NE(game->LastReleased, nullptr);
  ASSERT_EQ(Click(game->Pieces[1]->Item), hom::kClickTaken);
  // Hover is set by hand, since no mouse move has reached the game.
  game->Hover = game->Pieces[2];
  game->End();
  EXPECT_EQ(game->Held, nullptr);
  EXPECT_EQ(game->Hover, nullptr);
  EXPECT_EQ(game->LastReleased, nullptr);
  EXPECT_TRUE(game->Pieces.empty());
}

// ---- scale needle and sprite names ---------------------------------------------------------

TEST_F(SwapTest, NeedleTurnsTowardsTheHeavierPan) {
  Row({"a", "b", "needle", "extra"});
  // CustomData pan|weight gives the pans 'one' and 'two'. The 'needle' entry without CustomData
  // becomes the indicator, and a further entry without CustomData is only logged.
  Lists("{ Name = 'l', Item = 'a', CustomData = 'one|3' }, { Name = 'l', Item = 'b', CustomData = 'two|6' },"
        "{ Name = 'l', Item = 'needle' }, { Name = 'l', Item = 'extra' },"
        "{ Name = 'z', Item = 'a', CustomData = 'one|0' }, { Name = 'z', Item = 'b', CustomData = 'two|6' },"
        "{ Name = 'z', Item = 'needle' },"
        "{ Name = 't', Item = 'a', CustomData = 'one|3' }, { Name = 't', Item = 'b', CustomData = 'two|3' },"
        "{ Name = 't', Item = 'extra', CustomData = 'three|3' }, { Name = 't', Item = 'needle' }");
  // TurnSpeed[1000] lets the needle reach its target within the frames below.
  Minigames("{ Name = 's', Type = 'scaleindswap', ItemList = 'l', Parameters = 'TurnSpeed[1000]' },"
            "{ Name = 'z', Type = 'scaleindswap', ItemList = 'z' },"
            "{ Name = 't', Type = 'scaleindswap', ItemList = 't' }");
  auto* game = Open<hom::HOMMinigameScaleIndicatorSwap>("s", false);
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->Indicator, nullptr);
  EXPECT_EQ(game->Indicator->GetName(), "needle");
  EXPECT_TRUE(Logged("extra"));  // a second entry without CustomData is only noted
  game->UpdatePanWeights();
  // The target is +45 when the second pan, at weight 6, is heavier than the first, at 3.
  EXPECT_FLOAT_EQ(game->Follower.target, 45.0f);
  game->SwapPieces(game->Pieces[0], game->Pieces[1]);
  // The exchange moves the weights with the pieces: the first pan now holds 6, and the target
  // flips to -45.
  EXPECT_FLOAT_EQ(game->Follower.target, -45.0f);
  for (int i = 0; i < 10; ++i) Frame(0.1f);
  // The follower keeps its angles in 0..360.
  EXPECT_NEAR(std::fmod(game->Indicator->GetRotation() + 360.0f, 360.0f), 315.0f, 0.01f);
  game_->End();

  auto* zero = Open<hom::HOMMinigameScaleIndicatorSwap>("z", false);
  ASSERT_NE(zero, nullptr);
  zero->UpdatePanWeights();
  EXPECT_FLOAT_EQ(zero->Follower.target, 0.0f);  // an empty pan leaves the needle
  game_->End();

  auto* three = Open<hom::HOMMinigameScaleIndicatorSwap>("t", false);
  ASSERT_NE(three, nullptr);
  three->UpdatePanWeights();
  // With three pans the game logs the fault and counts itself balanced.
  EXPECT_TRUE(three->Balanced);
  EXPECT_TRUE(Logged("There should be exactly two groups for scaleswap."));
}

TEST_F(SwapTest, SpriteSwapNamesCategoriesAndImages) {
  // Each entry names an item as its Item prefix plus its CustomData suffix; a category written in
  // front of brackets is split off.
  Row({"vasered", "vaseblue", "cupred", "bowl_green"});
  // 'vas' with 'ered' names vasered again, so it is logged as a duplicate and ignored. 'bowl' with
  // 'shape[_green]' names bowl_green, and 'plain' has no CustomData.
  Lists("{ Name = 'l', Item = 'vase', CustomData = 'red' },"
        "{ Name = 'l', Item = 'vase', CustomData = 'colour[blue]' },"
        "{ Name = 'l', Item = 'cup', CustomData = 'Colour[red]' },"
        "{ Name = 'l', Item = 'vas', CustomData = 'ered' },"
        "{ Name = 'l', Item = 'bowl', CustomData = 'shape[_green]' },"
        "{ Name = 'l', Item = 'plain' }");
  Minigames("{ Name = 's', Type = 'spriteswap', ItemList = 'l' }");
  auto* game = Open<hom::HOMMinigameSpriteSwap>("s", false);
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->Pieces.size(), 4u);
  // The lookup matches the item name without case.
  const hom::SpriteSwapInfo* red = game->FindInfo("VASERED");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->prefix, "vase");
  EXPECT_EQ(red->category, "");
  EXPECT_EQ(red->suffix, "red");
  const hom::SpriteSwapInfo* blue = game->FindInfo("vaseblue");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->category, "colour");
  EXPECT_TRUE(Logged("Warning! Duplicate item vasered found! Ignoring for spriteswap minigame..."));
  EXPECT_TRUE(Logged("Warning! ItemList entry plain does not have CustomData! Ignoring for spriteswap minigame..."));
  SwapPiece* vaseRed = game->Pieces[0];
  SwapPiece* vaseBlue = game->Pieces[1];
  SwapPiece* cupRed = game->Pieces[2];
  SwapPiece* bowl = game->Pieces[3];
  EXPECT_FALSE(game->CanSwap(vaseRed, vaseBlue));  // empty and "colour"
  EXPECT_TRUE(game->CanSwap(vaseBlue, cupRed));    // categories compare without case
  EXPECT_FALSE(game->CanSwap(cupRed, bowl));
  // An exchange moves no item: each shows its prefix with the suffix of its new slot.
  const Vec2 at = vaseBlue->Item->GetPosition(true);
  game->SwapPieces(vaseBlue, cupRed);
  game->UpdatePieceVisual(vaseBlue);
  game->UpdatePieceVisual(cupRed);
  // vaseBlue now sits in the red slot, so vase plus red gives vasered, and cupRed, in the blue
  // slot, gives cupblue.
  EXPECT_EQ(vaseBlue->Item->GetCustomData(), "vasered");
  EXPECT_EQ(cupRed->Item->GetCustomData(), "cupblue");
  EXPECT_NEAR(vaseBlue->Item->GetPosition(true).x, at.x, 1e-6f);
  // A second exchange puts them back, and vaseBlue's image name returns to vaseblue.
  game->SwapPieces(vaseBlue, cupRed);
  game->UpdatePieceVisual(vaseBlue);
  EXPECT_EQ(vaseBlue->Item->GetCustomData(), "vaseblue");
}

}  // namespace
