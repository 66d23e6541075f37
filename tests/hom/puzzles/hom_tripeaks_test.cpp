// The tripeaks card game: its data files, its cards (ranks, faces, flights), the board's
// rules (free cards, pile choice, busy gating) and the dead-end loop of the minigame.
#include "support/random_sources.h"
#include "hom/puzzles/hom_tripeaks.h"

#include <filesystem>

#include "graphics/fake_graphics.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/puzzles/hom_tripeaks_card.h"
#include "hom/puzzles/hom_tripeaks_data.h"
#include "hom/room/hom_asset_list.h"
#include "puzzle/table_random_bag.h"

namespace minigame_test {
namespace {

// Three cards on layer 0, two on layer 1; (3, 3) covers (2, 2) by half a card each way.
const char kBoard[] =
    "TableTop = { Width = 20, Height = 10, Layers = {\n"
    "  { LayerID = 0, Tiles = { { Name = 'card', X = 2, Y = 2 }, { Name = 'card', X = 6, Y = 2 },\n"
    "                           { Name = 'card', X = 10, Y = 2 } } },\n"
    "  { LayerID = 1, Tiles = { { Name = 'card', X = 3, Y = 3 }, { Name = 'card', X = 12, Y = 2 } "
    "} } } }\n";

// One card on layer 0; the 'one' layout pairs it with two piles and DeckC 2 for the dead-end test,
// where no other card can get in the way.
const char kOneCard[] =
    "TableTop = { Width = 20, Height = 10, Layers = {\n"
    "  { LayerID = 0, Tiles = { { Name = 'card', X = 6, Y = 2 } } } } }\n";

// Flight timings; "Slow" and "slow" differ only in case, so lookups treat them as one name.
const char kAnim[] =
    "Anim = {\n"
    "  { Name = 'deal', Duration = 0.1, Delay = 0.01 },\n"
    "  { Name = 'deal_stack', Duration = 0.1, Delay = 0.01 },\n"
    "  { Name = 'slide', Duration = 0.1 },\n"
    "  { Name = 'undeal', Duration = 0.1, Delay = 0.01 },\n"
    "  { Name = 'Slow', Duration = 1.0, Delay = 0.1, RotateC = 2 },\n"
    "  { Name = 'shown', Duration = 1.0, Delay = 0.1, RenderDelay = true },\n"
    "  { Name = 'slow', Duration = 9.0 } }\n";

// Fixed random sources for UseMinigameRandom; with two matching piles and none selected, OneRand
// sends a pick to the second pile, as the pick test shows.
int32_t ZeroRand() {
  return 0;
}
int32_t OneRand() {
  return 1;
}

// A minigame panel that keeps every message text and title it is shown, so the dead-end test can
// check what the player was told.
class MessagePanel : public hom::HOMMinigameUIBase {
 public:
  using HOMMinigameUIBase::HOMMinigameUIBase;
  void Load() override {}
  void Open() override {}
  bool ShowsMessages() override { return true; }
  void ShowMessage(const std::u16string& text, const std::u16string& title) override {
    texts.push_back(text);
    titles.push_back(title);
  }
  std::vector<std::u16string> texts;
  std::vector<std::u16string> titles;
};

// Two layouts: 'Demo' with shadow settings on the five-card board and 'one' with DeckC 2 on the
// single card; the row 'tp_none' names custom data with no layout record.
class TripeaksTest : public MinigameTest {
 protected:
  TripeaksTest() {
    std::filesystem::create_directories(dir_.File("levels"));
    std::filesystem::create_directories(dir_.File("tripeaks"));
    dir_.Write("levels/t.lua", kBoard);
    dir_.Write("levels/one.lua", kOneCard);
    dir_.Write("tripeaks/anim.lua", kAnim);
    dir_.Write(
        "infos/tripeaks.lua",
        "Tripeaks = {\n"
        "  { Name = 'Demo', File = 'levels/t.lua', PileC = 2, DeckC = 0, CardBack = 'back.png',\n"
        "    CardFace = 'c', CardShadow = 'shadow.png', ShadowX = 2, ShadowY = 4 },\n"
        "  { Name = 'one', File = 'levels/one.lua', PileC = 2, DeckC = 2,\n"
        "    CardBack = 'back.png' } }\n");
    Minigames(
        "{ Name = 'tp', Type = 'tripeaks', CustomData = 'demo' },"
        "{ Name = 'tp_one', Type = 'tripeaks', CustomData = 'one' },"
        "{ Name = 'tp_none', Type = 'tripeaks', CustomData = 'nothing' }");
    gfx_.AddImage("back.png", 64, 64);
    gfx_.AddImage("shadow.png", 64, 64);
    TripeaksData::ResetInstance();
    TripeaksAnimData::ResetInstance();
  }
  ~TripeaksTest() override {
    TripeaksData::ResetInstance();
    TripeaksAnimData::ResetInstance();
    // A test that sets a random source would otherwise leave it in place for the next one.
    testing_support::UseMinigameRandom(nullptr);
  }

  // Begin starts the deal, so cards are in flight as soon as this returns.
  std::unique_ptr<hom::HOMMinigameTripeaks> Open(const std::string& row) {
    auto game = std::make_unique<hom::HOMMinigameTripeaks>(parent_);
    game->LoadData(hom::MinigameData::Instance().Find(row));
    game->Begin();
    return game;
  }
  // Ticks until nothing flies, nothing waits to be dealt and the table has been evaluated.
  static void Settle(TripeaksGame* g) {
    // Up to 400 steps of 0.05 seconds; rest also needs no pending reevaluation and no saved
    // placements, so a take-back and redeal finish as well, and a game that never rests fails the
    // test.
    for (int i = 0; i < 400; ++i) {
      g->Tick(0.05f);
      if (!g->busy && !g->wasBusy && !g->reevaluate && g->GetFlying().empty() &&
          g->GetSavedPlacements().empty()) {
        return;
      }
    }
    ADD_FAILURE() << "the game never came to rest";
  }
  // Null when the layer does not exist or the cell holds no card.
  static TripeaksCard* At(TripeaksGame* g, int32_t layer, int32_t column, int32_t row) {
    return g->GetLayer(layer)
               ? dynamic_cast<TripeaksCard*>(g->GetLayer(layer)->GetTile(column, row))
               : nullptr;
  }
  // Counts recorded draws whose texture has the given name; tests clear gfx_.draws first so only
  // one render is counted.
  int Draws(const std::string& picture) const {
    int n = 0;
    for (const auto& draw : gfx_.draws) {
      if (draw.texture && draw.texture->name == picture) ++n;
    }
    return n;
  }

  graphics_test::FakeGraphics gfx_;
};

// ---- data files ----------------------------------------------------------------------------

TEST_F(TripeaksTest, LayoutRecordsAreKeyedByNameAndRoundAndTheFirstWins) {
  // Of five entries, 'BEACH' round 2 repeats 'Beach' round 2 and is dropped, 'beach' without a
  // round becomes round 1, and the nameless record and the string are skipped, leaving two.
  dir_.Write("infos/tripeaks.lua",
             "Tripeaks = {\n"
             "  { Name = 'Beach', Round = 2, DeckC = 0, PileC = 3, ShadowX = 'wide' },\n"
             "  { Name = 'BEACH', Round = 2, PileC = 9 },\n"
             "  { Name = 'beach' },\n"
             "  { Round = 4, PileC = 5 },\n"
             "  'not a table' }\n");
  TripeaksData& data = TripeaksData::Instance();
  EXPECT_EQ(data.Count(), 2u);
  const TripeaksInfo* second = data.Find("beach", 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->PileC, 3);
  EXPECT_EQ(second->DeckC, 0);
  // DeckC 0 still deals one deck.
  EXPECT_EQ(second->DeckRepeats(), 1);
  EXPECT_FLOAT_EQ(second->ShadowX, 5.0f);  // wrong type reads as the default
  const TripeaksInfo* first = data.Find("Beach", 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Round, 1);
  // Unset fields take their defaults: Layer -1, PileSpacing 1, DeckC 1.
  EXPECT_EQ(first->Layer, -1);
  EXPECT_EQ(first->PileSpacing, 1);
  EXPECT_EQ(first->DeckC, 1);
  EXPECT_EQ(data.Find("beach", 3), nullptr);
  // The key lowercases the name and adds the round after an underscore.
  EXPECT_EQ(TripeaksData::Key("Beach", 12), "beach_12");
  // Loading the layouts registers the tile kinds.
  EXPECT_TRUE(TripeaksTileFactory::Instance().Has("card"));
  EXPECT_TRUE(TripeaksTileFactory::Instance().Has("deck"));
}

TEST_F(TripeaksTest, FlightsReadWithDefaultsAndMissingFilesLeaveEmptyTables) {
  // Flight lookup ignores case.
  const TripeaksAnim* slow = TripeaksAnimData::Instance().Find("SLOW");
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(slow->RotateC, 2);  // "Slow" came first; "slow" is dropped
  const TripeaksAnim* slide = TripeaksAnimData::Instance().Find("slide");
  ASSERT_NE(slide, nullptr);
  // A record without Delay or RenderDelay gets 0 and false.
  EXPECT_FLOAT_EQ(slide->Delay, 0.0f);
  EXPECT_FALSE(slide->RenderDelay);
  EXPECT_TRUE(TripeaksAnimData::Instance().Find("shown")->RenderDelay);

  // With both files gone, fresh singletons load empty tables and the load failure is logged.
  std::filesystem::remove(dir_.File("tripeaks/anim.lua"));
  std::filesystem::remove(dir_.File("infos/tripeaks.lua"));
  TripeaksData::ResetInstance();
  TripeaksAnimData::ResetInstance();
  EXPECT_EQ(TripeaksAnimData::Instance().Count(), 0u);
  EXPECT_EQ(TripeaksData::Instance().Count(), 0u);
  EXPECT_TRUE(Logged("Unable to load Script from"));
}

// ---- cards ---------------------------------------------------------------------------------

TEST_F(TripeaksTest, RanksAdjoinAcrossSuitsAndAceMeetsKing) {
  // Values run from 1 to 52 in suits of 13; cards play on each other when ranks differ by one or
  // are ace and king, whatever the suits, e.g. 40 is an ace and so plays on the king 52; each case
  // is checked both ways.
  struct Case {
    int32_t a, b;
    bool plays;
  };
  const Case cases[] = {
      {13, 14, true}, {13, 12, true}, {1, 2, true},   {1, 15, true}, {1, 28, true},
      {1, 41, true},  {1, 13, true},  {1, 26, true},  {1, 39, true}, {1, 52, true},
      {52, 40, true}, {5, 5, false},  {5, 18, false}, {1, 3, false}, {13, 11, false},
      {12, 1, false}, {7, 20, false}, {26, 27, true},
  };
  for (const Case& c : cases) {
    TripeaksCard a(nullptr, "card", c.a);
    TripeaksCard b(nullptr, "card", c.b);
    EXPECT_EQ(a.CanPlayOn(b), c.plays) << c.a << " on " << c.b;
    EXPECT_EQ(b.CanPlayOn(a), c.plays) << c.b << " on " << c.a;
  }
  TripeaksCard king(nullptr, "card", 52);
  EXPECT_EQ(king.suit, 3);
  EXPECT_EQ(king.rank, 13);
  // The deck does not play onto the king.
  TripeaksDeck deck(nullptr);
  EXPECT_FALSE(deck.CanPlayOn(king));
}

TEST_F(TripeaksTest, CardsTakeTheirPicturesFromTheLayout) {
  auto m = Open("tp");
  TripeaksGame* g = m->GetGame();
  ASSERT_NE(g, nullptr);
  TripeaksCard* card = At(g, 0, 6, 2);
  ASSERT_NE(card, nullptr);
  card->SetValue(1);
  // The face name is CardFace 'c' followed by the suit plus one and the rank, three digits each:
  // 25 is suit 1, rank 12, so c002_012.
  EXPECT_EQ(card->GetFaceName(), "c001_001");
  card->SetValue(52);
  EXPECT_EQ(card->GetFaceName(), "c004_013");
  card->SetValue(25);
  EXPECT_EQ(card->GetFaceName(), "c002_012");
  // The deck shows the layout's CardBack picture.
  EXPECT_EQ(g->GetDeck()->GetFaceName(), "back.png");
  // ShadowX 2 and ShadowY 4 become offsets of 2/1024 and 4/768.
  EXPECT_FLOAT_EQ(card->shadowOffset.x, 2.0f / 1024.0f);
  EXPECT_FLOAT_EQ(card->shadowOffset.y, 4.0f / 768.0f);
  // The back's 64 x 64 pixels make the card, two cells each way.
  EXPECT_FLOAT_EQ(g->cellSize.x, 0.0625f);
  // The grid is 31 by 23 cells.
  EXPECT_EQ(g->gridWidth, 31);
  EXPECT_EQ(g->gridHeight, 23);
}

TEST_F(TripeaksTest, FlightWaitsForItsDelaySpinsAndEndsUpright) {
  auto m = Open("tp");
  TripeaksGame* g = m->GetGame();
  Settle(g);
  TripeaksCard* card = At(g, 0, 6, 2);
  // "slow" finds the 'Slow' flight, whose 0.1 second Delay times the index 3 gives a 0.3 second
  // wait before the card moves.
  card->StartMoveFrom("slow", g->GetDeck(), 3);
  ASSERT_TRUE(card->IsMoving());
  EXPECT_FLOAT_EQ(card->startDelay, 0.3f);
  // At 0.25 seconds the wait is not over: no turn, and the card is still at its start.
  g->Tick(0.25f);
  EXPECT_TRUE(g->busy);
  EXPECT_FLOAT_EQ(card->rotation, 0.0f);
  EXPECT_FLOAT_EQ(card->current.x, card->start.x);
  // Still waiting and RenderDelay is off: nothing of it is drawn.
  gfx_.draws.clear();
  card->RenderCard();
  EXPECT_EQ(Draws("shadow.png"), 0);
  g->Tick(0.1f);  // the delay has run out
  g->Tick(0.5f);  // half way: one of two turns
  EXPECT_NEAR(card->rotation, 360.0f, 1.0f);
  gfx_.draws.clear();
  card->RenderCard();
  EXPECT_EQ(Draws("shadow.png"), 1);
  // Past the end of the one-second flight the card stops and its rotation is back at 0, upright.
  g->Tick(0.6f);
  EXPECT_FALSE(card->IsMoving());
  EXPECT_FLOAT_EQ(card->rotation, 0.0f);

  TripeaksCard* other = At(g, 0, 10, 2);
  other->StartMoveFrom("shown", g->GetDeck(), 1);
  gfx_.draws.clear();
  other->RenderCard();
  EXPECT_EQ(Draws("shadow.png"), 1);  // RenderDelay: drawn at its start while waiting

  other->flight = nullptr;
  // An unknown flight name starts no move.
  other->StartMoveFrom("no such flight", g->GetDeck(), 0);
  EXPECT_FALSE(other->IsMoving());
  // StartMoveTo records the deck as where the card is headed.
  other->StartMoveTo("slow", g->GetDeck(), 0);
  EXPECT_EQ(other->target, g->GetDeck());
}

// ---- the board -----------------------------------------------------------------------------

TEST_F(TripeaksTest, StartDealsFromTheDeckAndBuildsThePiles) {
  auto m = Open("tp");
  TripeaksGame* g = m->GetGame();
  ASSERT_NE(m->info, nullptr);
  ASSERT_NE(g->GetDeck(), nullptr);
  // The deck sits in the grid's last cell.
  EXPECT_EQ(g->GetDeck()->column, 30);
  EXPECT_EQ(g->GetDeck()->row, 22);
  ASSERT_EQ(g->GetPiles().size(), 2u);
  EXPECT_EQ(g->GetPiles()[0]->column, 0);
  EXPECT_EQ(g->GetPiles()[1]->column, 3);
  EXPECT_EQ(g->GetPiles()[1]->row, 22);
  EXPECT_TRUE(At(g, 0, 2, 2)->IsMoving());      // dealt with a flight from the deck
  // One deck of 52 less the five table cards and the two pile cards.
  EXPECT_EQ(g->GetBag()->PicksLeft(), 52 - 7);  // DeckC 0 deals one deck
  Settle(g);
  // Eight tiles: five table cards, two piles and the deck.
  EXPECT_EQ(g->tiles, 8);
  EXPECT_EQ(g->tableCards, 5);
  EXPECT_FALSE(m->IsGameOver() && g->tableCards > 0);
}

TEST_F(TripeaksTest, OnlyUncoveredCardsAreFree) {
  auto m = Open("tp");
  TripeaksGame* g = m->GetGame();
  Settle(g);
  struct Case {
    int32_t layer, column, row;
    bool free;
  };
  const Case cases[] = {
      {0, 2, 2, false},                    // (3, 3) above lies half a card right and down
      {0, 6, 2, true},  {0, 10, 2, true},  // (12, 2) above is a whole card away
      {1, 3, 3, true},  {1, 12, 2, true},
  };
  for (const Case& c : cases) {
    TripeaksCard* card = At(g, c.layer, c.column, c.row);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(g->IsFree(card), c.free) << c.column << ", " << c.row;
  }
  // A covered card that would match is not played.
  At(g, 0, 2, 2)->SetValue(6);
  g->GetPiles()[0]->SetValue(5);
  g->GetPiles()[1]->SetValue(5);
  g->Pick(At(g, 0, 2, 2));
  EXPECT_FALSE(g->busy);
  EXPECT_EQ(g->GetSelected(), nullptr);
}

TEST_F(TripeaksTest, PickPrefersTheSelectedPileElseChoosesAtRandom) {
  auto m = Open("tp");
  TripeaksGame* g = m->GetGame();
  Settle(g);
  TripeaksCard* pile0 = g->GetPiles()[0];
  TripeaksCard* pile1 = g->GetPiles()[1];
  // The six (value 19) matches both piles, 5 and 7; the tens match neither.
  pile0->SetValue(5);
  pile1->SetValue(7);
  TripeaksCard* six = At(g, 0, 6, 2);
  six->SetValue(19);  // a six of another suit
  At(g, 0, 10, 2)->SetValue(10);
  At(g, 1, 3, 3)->SetValue(10);
  At(g, 1, 12, 2)->SetValue(10);

  // A card matching no pile changes nothing.
  g->Pick(At(g, 0, 10, 2));
  EXPECT_FALSE(g->busy);
  EXPECT_EQ(g->GetSelected(), nullptr);

  // No selection: one of the two matching piles at random (the second here).
  testing_support::UseMinigameRandom(&OneRand);
  g->Pick(six);
  EXPECT_EQ(g->GetSelected(), pile1);
  EXPECT_EQ(pile1->state, TableTile::kStateSelected);
  // The flying card is headed for the chosen pile, which stays selected while it flies.
  EXPECT_EQ(six->target, pile1);
  EXPECT_EQ(six->layer, nullptr);  // left the board to fly
  EXPECT_EQ(g->GetFlying().size(), 1u);
  // Busy: further picks are ignored.
  g->Pick(pile0);
  EXPECT_EQ(g->GetSelected(), pile1);
  Settle(g);
  // The six took the pile's place and stays selected.
  EXPECT_EQ(g->GetPiles()[1], six);
  EXPECT_EQ(g->GetSelected(), six);
  EXPECT_EQ(six->state, TableTile::kStateSelected);
  // Its cell is the pile's, (3, 22) on layer 0, and the table count drops from five to four.
  EXPECT_EQ(At(g, 0, 3, 22), six);
  EXPECT_EQ(g->tableCards, 4);

  // A selected matching pile wins over the random choice.
  TripeaksCard* seven = At(g, 1, 12, 2);
  // The seven now matches both piles, the selected six and the eight; even with ZeroRand set, the
  // selected pile takes it.
  seven->SetValue(7);
  g->GetPiles()[0]->SetValue(8);
  testing_support::UseMinigameRandom(&ZeroRand);
  g->Pick(six);  // already selected: nothing
  EXPECT_FALSE(g->busy);
  g->Pick(seven);
  EXPECT_EQ(seven->target, six);
  Settle(g);
  EXPECT_EQ(g->GetPiles()[1], seven);
  // The other pile is left as it was.
  EXPECT_EQ(g->GetPiles()[0]->value, 8);
}

TEST_F(TripeaksTest, BusyAndWasBusyHoldPicksAndTheGameOverTest) {
  auto m = Open("tp");
  TripeaksGame* g = m->GetGame();
  Settle(g);
  // Busy alone blocks both the pick and the game-over test.
  g->busy = true;
  EXPECT_FALSE(m->IsGameOver());
  g->Pick(g->GetPiles()[0]);
  EXPECT_EQ(g->GetSelected(), nullptr);
  g->busy = false;
  // wasBusy does the same even with no table card left, and also makes the deck unclickable.
  g->wasBusy = true;
  g->tableCards = 0;
  EXPECT_FALSE(m->IsGameOver());
  g->Pick(g->GetPiles()[0]);
  EXPECT_EQ(g->GetSelected(), nullptr);
  EXPECT_FALSE(g->GetDeck()->IsClickable());
  g->wasBusy = false;
  EXPECT_TRUE(m->IsGameOver());  // no table card left: won
  g->Pick(g->GetPiles()[0]);
  // Once idle, a pick on a pile selects it.
  EXPECT_EQ(g->GetSelected(), g->GetPiles()[0]);
}

TEST_F(TripeaksTest, DeadEndDealsByItselfThenTellsTakesBackAndDealsAgain) {
  auto m = Open("tp_one");
  MessagePanel panel(parent_, nullptr);
  m->ui = &panel;
  TripeaksGame* g = m->GetGame();
  Settle(g);
  TripeaksCard* card = At(g, 0, 6, 2);
  // A seven against two aces leaves no move; reevaluate makes the next ticks check the table
  // again.
  card->SetValue(7);
  g->GetPiles()[0]->SetValue(1);
  g->GetPiles()[1]->SetValue(1);
  g->reevaluate = true;
  Settle(g);
  EXPECT_EQ(g->moves, 0);
  EXPECT_EQ(g->tableCards, 1);

  // The deck deals onto every pile without a click.
  int deals = 0;
  // Listener key 7 counts deal events through the user pointer; it is removed before the counter
  // goes out of scope.
  hom::HOMOpenMinigames::Instance().onDeal.AddListener(
      7, [](void*, uint64_t, uintptr_t user) { ++*reinterpret_cast<int*>(user); },
      reinterpret_cast<uintptr_t>(&deals));
  const int64_t before = g->GetBag()->PicksLeft();
  // The game-over check at this dead end is what deals: one deal event and one bag card onto each
  // of the two piles, both in flight.
  EXPECT_FALSE(m->IsGameOver());
  EXPECT_EQ(deals, 1);
  EXPECT_EQ(g->GetBag()->PicksLeft(), before - 2);
  EXPECT_EQ(g->GetFlying().size(), 2u);
  Settle(g);
  hom::HOMOpenMinigames::Instance().onDeal.RemoveListener(7);

  // Empty the bag: the deck is hidden and the next dead end restarts.
  RandomBag* bag = g->GetBag();
  while (bag->PicksLeft() > 0) bag->Pick();
  gfx_.draws.clear();
  g->Render(false);
  EXPECT_EQ(Draws("back.png"), 0);
  card = At(g, 0, 6, 2);
  card->SetValue(7);
  g->GetPiles()[0]->SetValue(1);
  g->GetPiles()[1]->SetValue(1);
  g->reevaluate = true;
  // With the bag empty, the dead end shows the no-moves message once, saves the single table
  // card's placement and clears the piles while the cards fly back.
  Settle(g);
  EXPECT_FALSE(m->IsGameOver());
  ASSERT_EQ(panel.texts.size(), 1u);
  EXPECT_EQ(panel.texts[0], u"TRIPEAKS_NO_MORE_MOVES");
  EXPECT_EQ(panel.titles[0], u"TRIPEAKS_NO_MORE_MOVES_TITLE");
  EXPECT_TRUE(g->busy);  // everything flies back to the deck
  EXPECT_EQ(g->GetSavedPlacements().size(), 1u);
  EXPECT_TRUE(g->GetPiles().empty());
  Settle(g);
  // The board was read again and dealt from a fresh bag.
  ASSERT_NE(At(g, 0, 6, 2), nullptr);
  EXPECT_EQ(g->GetPiles().size(), 2u);
  // Two decks of 52 less the one table card and the two piles.
  EXPECT_EQ(g->GetBag()->PicksLeft(), 2 * 52 - 3);  // DeckC 2: each face twice
  EXPECT_EQ(g->tableCards, 1);
  gfx_.draws.clear();
  g->Render(false);
  // With a fresh bag the deck is drawn again, once.
  EXPECT_EQ(Draws("back.png"), 1);
  // The panel is a local destroyed before m, so the game must not keep pointing at it.
  m->ui = nullptr;
}

TEST_F(TripeaksTest, HintPlaysAPlayableCardAndAMissingLayoutIsReported) {
  auto m = Open("tp");
  TripeaksGame* g = m->GetGame();
  Settle(g);
  // Piles at 5 and every table card at 10 leave no move, so there is no hint.
  for (TripeaksCard* pile : g->GetPiles()) pile->SetValue(5);
  for (auto [l, c, r] : {std::tuple{0, 2, 2}, {0, 6, 2}, {0, 10, 2}, {1, 3, 3}, {1, 12, 2}}) {
    At(g, l, c, r)->SetValue(10);
  }
  g->reevaluate = true;
  Settle(g);
  EXPECT_EQ(m->Hint(0), hom::kHintNone);
  EXPECT_EQ(m->GetHintTile(), nullptr);
  // A four plays on a five: one move, and that card becomes the hint.
  At(g, 0, 10, 2)->SetValue(4);
  g->reevaluate = true;
  Settle(g);
  EXPECT_EQ(g->moves, 1);
  TripeaksCard* four = At(g, 0, 10, 2);
  EXPECT_EQ(m->GetHintTile(), four);  // the only playable card
  // Giving the hint also plays the card, which starts it moving.
  EXPECT_EQ(m->Hint(0), hom::kHintGiven);
  EXPECT_TRUE(four->IsMoving());

  auto none = Open("tp_none");
  // A row whose custom data names no layout gets no info and a log line, yet still offers the
  // editor.
  EXPECT_EQ(none->info, nullptr);
  EXPECT_TRUE(Logged("tp_none has no valid tripeaks layout in custom data"));
  EXPECT_TRUE(none->HasEditor());
}

TEST_F(TripeaksTest, AGameWithoutALayoutIsNotedInTheAssetList) {
  hom::HOMAssetList& assets = hom::HOMAssetList::Instance();
  assets.Clear();
  // A game with a valid layout adds nothing to the asset list.
  Open("tp")->ValidateData();
  EXPECT_TRUE(assets.Entries().empty());
  // With the asset check off too: the game's own start notes it.
  ASSERT_FALSE(hom::AssetCheckSwitch());
  auto none = Open("tp_none");
  // Starting the game adds one note with the same text as the log line.
  ASSERT_EQ(assets.Entries().size(), 1u);
  EXPECT_EQ(assets.Entries()[0]->text, "tp_none has no valid tripeaks layout in custom data");
  EXPECT_EQ(assets.Entries()[0]->kind, hom::HOMAssetList::kNote);
  // The asset list is a singleton, cleared so the note does not reach other tests.
  assets.Clear();
}

// The skip solves the table at once and starts the win; a second skip ends the end delay.
TEST_F(TripeaksTest, SkipSolvesAtOnceAndASecondSkipEndsTheDelay) {
  auto m = Open("tp");
  Settle(m->GetGame());
  // The first skip marks the game solved and starts the end delay with time left; the second
  // drives the remaining time below zero.
  m->AutoSolve();
  EXPECT_TRUE(m->solved);
  ASSERT_TRUE(m->IsEndDelayRunning());
  EXPECT_GT(m->endDelay->timer.remaining, 0.0f);
  m->AutoSolve();
  EXPECT_LT(m->endDelay->timer.remaining, 0.0f);
}

TEST_F(TripeaksTest, RegisteredAsTripeaks) {
  // Registration maps "tripeaks" to this minigame class in the type registry; Create hands the new
  // game to the caller, who deletes it.
  hom::RegisterTripeaksKind();
  hom::HOMMinigameBase* made = hom::HOMMinigameTypeRegistry::Instance().Create(
      "tripeaks", hom::MinigameData::Instance().Find("tp"), parent_, nullptr);
  EXPECT_NE(dynamic_cast<hom::HOMMinigameTripeaks*>(made), nullptr);
  delete made;
}

}  // namespace
}  // namespace minigame_test
