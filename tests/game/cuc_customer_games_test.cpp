// The customer games: which requests the fast shopper draws, the ItemC/3 trim, and the
// counter panel's customers (hearts, prices, serving, money, close and reopen) and the picky
// customer's clues, counters and picture, on the demo's game screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/game_screen_fixture.h"
#include "game/minigames/cuc_minigame_fastshopper.h"
#include "game/minigames/cuc_minigame_pickycustomer.h"
#include "game/minigames/cuc_ui_fastshopper.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_game_ui.h"
#include "game/shop/cuc_item_pet.h"
#include "game/tables/game_variables.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_transition.h"
#include "ui/ui_roller.h"
#include "ui/ui_widget.h"

namespace {

class PlainItem : public hom::HOMItem {
 public:
  explicit PlainItem(const std::string& name) : HOMItem(nullptr) { SetName(name); }
  void Draw(const Vec2&, const Vec2&, float) override {}
};

// A fast shopper over records made here, without a room.
class Shopper {
 public:
  explicit Shopper(const std::vector<std::string>& names, const char* type = "ho_fastshopper")
      : game(nullptr) {
    row.Type = type;
    row.UIType = "ui_fastshopper";
    row.ItemC = 9;
    game.data = &row;
    for (const std::string& name : names) {
      auto info = std::make_unique<hom::ItemInfo>();
      info->Name = name;
      auto* entry = new hom::HOMMinigameHO::ItemEntry;
      entry->info = info.get();
      game.items.push_back(entry);
      game.pool.push_back(new hom::HOMMinigameHOSubset::Member{entry, nullptr});
      infos.push_back(std::move(info));
    }
  }
  ~Shopper() { game.data = nullptr; }
  std::vector<std::string> Running() const {
    std::vector<std::string> out;
    for (const auto* m : game.subset) out.push_back(m->itemEntry ? m->itemEntry->info->Name : "?");
    return out;
  }

  hom::MinigameInfo row;
  std::vector<std::unique_ptr<hom::ItemInfo>> infos;
  CucMinigameFastShopper game;
};

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("ware" + std::to_string(i));
  return names;
}

class CustomerGamesTest : public game_screen_test::GameScreenFixture {
 protected:
  void TearDown() override {
    CustomerImagePool::Reset();
    CucFastShopperUI::ClearHomePositions();
    GameScreenFixture::TearDown();
  }
  // A panel on the game screen, opened for the game.
  std::unique_ptr<CucFastShopperUI> OpenPanel(hom::HOMMinigameBase* game) {
    auto panel = std::make_unique<CucFastShopperUI>(nullptr, nullptr);
    panel->Load();
    panel->minigame = game;
    panel->Open();
    return panel;
  }
  static void Offer(CucFastShopperUI& panel, const std::vector<std::string>& names) {
    std::vector<hom::MinigameListRecord> records(names.size());
    std::vector<hom::MinigameListRecord*> pointers;
    for (size_t i = 0; i < names.size(); ++i) {
      records[i].key = names[i];
      records[i].text = names[i] + " text";
      pointers.push_back(&records[i]);
    }
    panel.SetItemList(pointers.data(), static_cast<int32_t>(pointers.size()), false);
  }
  // Frames until every queued customer stands at the counter.
  static void Seat(CucFastShopperUI& panel) {
    for (int i = 0; i < 80; ++i) {
      bool walking = false;
      for (const CucFastShopperUI::Customer* c : panel.GetSeated()) {
        walking = walking || c->walk.remaining >= 0.0f;
      }
      if (!walking && panel.GetQueue().empty() && i > 0) return;
      panel.Update(0.05f);
    }
  }
};

TEST(FastShopperDraw, TheTutorialAsksForTheTeapotAlone) {
  Shopper with({"ware1", "rmm001_item_016", "ware2"});
  with.game.tutorial = true;
  with.game.DrawMembers(-1);
  EXPECT_EQ(with.Running(), std::vector<std::string>{"rmm001_item_016"});
  // Without it the plain rules still give the one request the tutorial allows.
  Shopper without(Names(4));
  without.game.tutorial = true;
  without.game.DrawMembers(-1);
  EXPECT_EQ(without.game.subset.size(), 1u);
  EXPECT_EQ(without.game.pool.size(), 3u);
}

TEST(FastShopperDraw, SixAtATime) {
  struct Case {
    int active;
    int asked;
    size_t after;
  } cases[] = {{5, 2, 6}, {0, -1, 6}, {2, 1, 3}, {6, 3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    Shopper s(Names(10));
    if (c.active > 0) s.game.DrawMembers(c.active);
    ASSERT_EQ(s.game.subset.size(), static_cast<size_t>(c.active));
    s.game.DrawMembers(c.asked);
    EXPECT_EQ(s.game.subset.size(), c.after);
    EXPECT_EQ(s.game.subset.size() + s.game.pool.size(), 10u);
    EXPECT_EQ(GetSubsetRequestsLeft(&s.game), 10);
  }
}

TEST(FastShopperDraw, TrimsExternalItemsBelowAThird) {
  hom::ItemListInfo list;
  std::vector<std::unique_ptr<hom::ItemListEntry>> entries;
  auto line = [&](const char* name, bool isStatic) {
    entries.push_back(std::make_unique<hom::ItemListEntry>());
    entries.back()->IsStatic = isStatic;
    return hom::HOMMinigameHO::NamedLine(name, entries.back().get());
  };
  Shopper s(Names(1));
  s.game.itemList = &list;
  std::vector<hom::HOMMinigameHO::NamedLine> lines = {line("a", false), line("s", true),
                                                       line("b", false)};
  int32_t open = 2;
  s.game.TrimExternalItems(lines, open);
  EXPECT_EQ(open, 3);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, "s");  // the static one stays, in front
  open = 3;
  s.game.TrimExternalItems(lines, open);
  EXPECT_EQ(open, 3);
  EXPECT_EQ(lines.size(), 2u);
  s.game.itemList = nullptr;
}

TEST(FastShopperDraw, WantedCountsAndFoundTargets) {
  Shopper s(Names(2));
  hom::GroupInfo group;
  group.Name = "Tins";
  auto* entry = new hom::HOMMinigameHO::GroupEntry;
  entry->group = &group;
  entry->required = 3;
  s.game.groups.push_back(entry);
  EXPECT_EQ(s.game.GetWantedCount("tins"), 3);
  EXPECT_EQ(s.game.GetWantedCount("ware1"), 1);
  s.game.items[0]->found = true;
  entry->found = 3;
  EXPECT_EQ(s.game.CountFoundTargets(), 2);
}

TEST(CustomerImages, NoFreePictureGivesTheFirstUnmarked) {
  CustomerImagePool& pool = CustomerImagePool::Instance();
  ASSERT_GE(pool.Count(), 1);
  for (int i = 0; i < pool.Count(); ++i) pool.Take(i);
  EXPECT_EQ(pool.TakeRandom(), 0);
  pool.ReleaseByName("ui_customer_002");
  EXPECT_EQ(pool.TakeRandom(), 1);
  // Names outside the marks or without a number after the last '_' change nothing.
  pool.ClearAll();
  for (const char* name : {"ui_customer_999", "ui_customer_000", "_5", "ui_customer_", "x"}) {
    pool.TakeByName(name);
  }
  for (int i = 0; i < pool.Count(); ++i) EXPECT_FALSE(pool.IsUsed(i)) << i;
  CustomerImagePool::Reset();
}

TEST(CustomerImages, PatienceReadBackIsChecked) {
  auto bits = [](float value) {
    int32_t out = 0;
    std::memcpy(&out, &value, sizeof(out));
    return out;
  };
  EXPECT_FLOAT_EQ(CucFastShopperUI::SanePatience(bits(12.5f), 60.0f), 12.5f);
  for (float bad : {-1.0f, 61.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
    EXPECT_FLOAT_EQ(CucFastShopperUI::SanePatience(bits(bad), 60.0f), 60.0f) << bad;
  }
}

// The customers' home places are read from the panel once: customers parked off the counter
// when a panel opens do not move them for the panels loaded later.
TEST_F(CustomerGamesTest, HomePlacesAreTakenAtTheFirstLoadAndKept) {
  Shopper s(Names(2));
  ASSERT_TRUE(CucFastShopperUI::HomePositions().empty());
  auto panel = OpenPanel(&s.game);
  const std::vector<Vec2> homes = CucFastShopperUI::HomePositions();
  ASSERT_EQ(homes.size(), 6u);
  ASSERT_FALSE(panel->GetPool().empty());
  const ui::UIWidget* parked = panel->GetPool()[0]->widget;
  EXPECT_LT(parked->GetRelativePos().x, 0.0f);  // off the counter's left edge
  EXPECT_GE(homes[0].x, 0.0f);
  CucFastShopperUI second(nullptr, nullptr);
  second.Load();
  ASSERT_EQ(CucFastShopperUI::HomePositions().size(), 6u);
  for (size_t i = 0; i < homes.size(); ++i) {
    EXPECT_FLOAT_EQ(CucFastShopperUI::HomePositions()[i].x, homes[i].x) << i;
    EXPECT_FLOAT_EQ(CucFastShopperUI::HomePositions()[i].y, homes[i].y) << i;
  }
}

TEST_F(CustomerGamesTest, HeartsAndPricesFollowPatience) {
  Shopper s(Names(3));
  auto panel = OpenPanel(&s.game);
  ASSERT_EQ(panel->GetPool().size(), 6u);
  ASSERT_EQ(panel->GetPaired(), &s.game);
  SetGameVariable(kVarPlayMode, 1);
  Offer(*panel, {"ware1"});
  Seat(*panel);
  ASSERT_EQ(panel->GetSeated().size(), 1u);
  CucFastShopperUI::Customer* c = panel->GetSeated()[0];
  EXPECT_EQ(c->heartLevel, 5);
  EXPECT_EQ(c->value->GetText(), "$20");
  // 36 s of 60 used: level 2, the third heart gone, price HEARTS_2.
  const float waited = c->patience.duration - c->patience.remaining;
  panel->Update(36.0f - waited);
  EXPECT_EQ(c->heartLevel, 2);
  EXPECT_TRUE(c->hearts[1]->Visible);
  EXPECT_FALSE(c->hearts[2]->Visible);
  EXPECT_EQ(c->value->GetText(), "$" + std::to_string(GetFastShopperHeartThreshold(2)));
  panel->Update(30.0f);
  EXPECT_EQ(c->heartLevel, 0);
  EXPECT_EQ(c->value->GetText(), "$" + std::to_string(GetFastShopperHeartThreshold(0)));
  EXPECT_EQ(panel->GetSeated().size(), 1u);  // still waiting
  // Served now: the level-0 price lies on the counter.
  hom::GroupInfo none;
  none.Name = "ware1";
  EXPECT_TRUE(panel->ServeItem(nullptr, &none));
  const int32_t m = panel->FindMoneySlot(c->slot);
  ASSERT_GE(m, 0);
  EXPECT_EQ(panel->GetMoney()[static_cast<size_t>(m)].amount, GetFastShopperHeartThreshold(0));
}

TEST_F(CustomerGamesTest, UntimedPlayShowsNoHeartsAndPatienceStands) {
  Shopper s(Names(3));
  auto panel = OpenPanel(&s.game);
  SetGameVariable(kVarPlayMode, 2);
  Offer(*panel, {"ware1"});
  Seat(*panel);
  ASSERT_EQ(panel->GetSeated().size(), 1u);
  CucFastShopperUI::Customer* c = panel->GetSeated()[0];
  panel->Update(100.0f);
  EXPECT_FLOAT_EQ(c->patience.remaining, c->patience.duration);
  for (ui::UIWidget* heart : c->hearts) EXPECT_FALSE(heart->Visible);
}

TEST_F(CustomerGamesTest, AGroupIsServedByItsThirdMember) {
  Shopper s({});
  hom::GroupInfo group;
  group.Name = "tins";
  auto* entry = new hom::HOMMinigameHO::GroupEntry;
  entry->group = &group;
  entry->required = 3;
  PlainItem a("tin_a");
  PlainItem b("tin_b");
  PlainItem d("tin_c");
  entry->members = {&a, &b, &d};
  s.game.groups.push_back(entry);
  s.game.subset.push_back(new hom::HOMMinigameHOSubset::Member{nullptr, entry});
  auto panel = OpenPanel(&s.game);
  Offer(*panel, {"tins"});
  Seat(*panel);
  ASSERT_EQ(panel->GetSeated().size(), 1u);
  EXPECT_EQ(panel->GetSeated()[0]->wanted, 3);
  hom::HOMItem* members[] = {&a, &b, &d};
  for (int i = 0; i < 3; ++i) {
    entry->found = i + 1;
    const bool served = panel->ServeItem(members[i], &group);
    EXPECT_EQ(served, i == 2) << i;
    EXPECT_EQ(panel->GetSeated()[0]->leaving, i == 2) << i;
  }
  entry->members.clear();
  s.game.ClearMembers();
}

TEST_F(CustomerGamesTest, TwoCustomersOneNameTheFirstIsServed) {
  Shopper s(Names(3));
  auto panel = OpenPanel(&s.game);
  Offer(*panel, {"ware1", "other"});
  Seat(*panel);
  ASSERT_EQ(panel->GetSeated().size(), 2u);
  panel->GetSeated()[1]->request = "ware1";
  hom::GroupInfo name;
  name.Name = "WARE1";
  const Vec2 first = panel->GetSeated()[0]->widget->position + panel->GetSeated()[0]->widget->size * 0.5f;
  EXPECT_FLOAT_EQ(panel->GetCustomerPoint("ware1").x, first.x);
  EXPECT_TRUE(panel->ServeItem(nullptr, &name));
  EXPECT_TRUE(panel->GetSeated()[0]->leaving);
  EXPECT_FALSE(panel->GetSeated()[1]->leaving);
  // Nobody asked: answered true, nothing shown.
  name.Name = "nobody";
  EXPECT_TRUE(panel->ServeItem(nullptr, &name));
  EXPECT_FLOAT_EQ(panel->GetCustomerPoint("nobody").x, 0.5f);
}

TEST_F(CustomerGamesTest, MoneyCollectsItselfAndIsPaidWhenThePanelGoes) {
  Shopper s(Names(8));
  s.game.DrawMembers(-1);
  auto panel = OpenPanel(&s.game);
  Offer(*panel, {"ware1", "ware2"});
  Seat(*panel);
  hom::GroupInfo name;
  name.Name = "ware1";
  SetGameVariable(kVarMoney, 0);
  ASSERT_TRUE(panel->ServeItem(nullptr, &name));
  EXPECT_TRUE(panel->HasPendingMoney());
  // The tutorial holds the money on the counter.
  s.game.tutorial = true;
  panel->Update(10.0f);
  EXPECT_TRUE(panel->HasPendingMoney());
  s.game.tutorial = false;
  // The money's zoom runs as the screen's widgets tick.
  for (int i = 0; i < 60; ++i) {
    for (const CucFastShopperUI::Money& money : panel->GetMoney()) money.widget->Tick(0.1f);
    panel->Update(0.1f);
  }
  EXPECT_FALSE(panel->HasPendingMoney());
  const int32_t first = GetGameVariable(kVarMoney);
  EXPECT_GT(first, 0);
  // Money still lying there when the panel is deleted goes to the player.
  name.Name = "ware2";
  ASSERT_TRUE(panel->ServeItem(nullptr, &name));
  panel.reset();
  EXPECT_GT(GetGameVariable(kVarMoney), first);
}

// The won game's money still on the counter is paid as that game closes (a program that ends
// then saves no later), once: neither a second close, the panel's Close nor its deletion pays
// it again. Another game's close, or the game's close unwon, pays nothing.
TEST_F(CustomerGamesTest, LyingMoneyIsPaidOnceAsTheWonGameCloses) {
  Shopper s(Names(8));
  Shopper other(Names(2));
  s.game.DrawMembers(-1);
  auto panel = OpenPanel(&s.game);
  Offer(*panel, {"ware1", "ware2"});
  Seat(*panel);
  hom::GroupInfo name;
  name.Name = "ware1";
  ASSERT_TRUE(panel->ServeItem(nullptr, &name));
  int32_t pay = 0;
  for (const CucFastShopperUI::Money& money : panel->GetMoney()) pay += std::max(money.amount, 0);
  SetGameVariable(kVarMoney, 100);
  CucGameSummaryUI& summary = CucGameSummaryUI::Instance();
  const float earned = summary.GetCounter(CucGameSummaryUI::kBonusMoney).target;
  hom::HOMMinigameEvent& closing = hom::HOMOpenMinigames::Instance().onClosing;
  other.game.solved = true;
  closing.Fire(&other.game, nullptr);
  closing.Fire(&s.game, nullptr);
  EXPECT_EQ(GetGameVariable(kVarMoney), 100) << "paid before its game was won";
  EXPECT_TRUE(panel->HasPendingMoney());
  s.game.solved = true;
  closing.Fire(&s.game, nullptr);
  EXPECT_GT(pay, 0);
  EXPECT_EQ(GetGameVariable(kVarMoney), 100 + pay);
  EXPECT_FLOAT_EQ(summary.GetCounter(CucGameSummaryUI::kBonusMoney).target,
                  earned + static_cast<float>(pay));
  EXPECT_FALSE(panel->HasPendingMoney());
  closing.Fire(&s.game, nullptr);
  panel->Close();
  EXPECT_FALSE(closing.Contains(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(panel.get()))));
  panel.reset();
  EXPECT_EQ(GetGameVariable(kVarMoney), 100 + pay);
  EXPECT_FLOAT_EQ(summary.GetCounter(CucGameSummaryUI::kBonusMoney).target,
                  earned + static_cast<float>(pay));
}

// A ware still flying to its customer as the game is solved lands then: the customer is
// served and leaves the money, which the flight's own arrival later does not serve again.
TEST_F(CustomerGamesTest, SolvedLandsTheWaresStillFlying) {
  RegisterCucItemTransitions();
  Shopper s(Names(8));
  s.game.DrawMembers(-1);
  auto panel = OpenPanel(&s.game);
  s.game.ui = panel.get();
  Offer(*panel, {"ware1", "ware2"});
  Seat(*panel);
  PlainItem ware("ware1");
  hom::GroupInfo group;
  group.Name = "ware1";
  s.game.FoundItem(&ware, &group);
  ASSERT_EQ(s.game.GetFlights().size(), 1u);
  hom::HOMItemTransition* flight = s.game.GetFlights()[0].transition;
  ASSERT_TRUE(hom::HOMTransitionManager::Contains(flight));
  ASSERT_FALSE(panel->HasPendingMoney());
  const size_t seated = panel->GetSeated().size();
  s.game.OnSolved();
  EXPECT_TRUE(s.game.solved);
  EXPECT_TRUE(s.game.GetFlights().empty());
  EXPECT_TRUE(panel->HasPendingMoney());
  ASSERT_EQ(panel->FindCustomerIndex("ware1"), 0);
  EXPECT_TRUE(panel->GetSeated()[0]->leaving);
  EXPECT_EQ(panel->GetSeated().size(), seated);
  if (hom::HOMTransitionManager::Contains(flight)) {
    EXPECT_EQ(flight->ArrivalCallback, nullptr);
  }
  // Solved again (a level left after its own end began): nothing more lands.
  const std::vector<CucFastShopperUI::Money> money = panel->GetMoney();
  s.game.OnSolved();
  for (size_t i = 0; i < money.size(); ++i) EXPECT_EQ(panel->GetMoney()[i].amount, money[i].amount);
  s.game.ui = nullptr;
}

// A game closed unsolved (the level left, the program ended) lands its wares still flying
// before its state is stored: the customer is served once, and no found ware's request stays
// running with nothing left to serve it.
TEST_F(CustomerGamesTest, ClosedUnsolvedLandsTheWaresStillFlying) {
  RegisterCucItemTransitions();
  Shopper s(Names(6));  // all six running
  s.game.DrawMembers(-1);
  auto panel = OpenPanel(&s.game);
  s.game.ui = panel.get();
  Offer(*panel, {"ware1", "ware2"});
  Seat(*panel);
  PlainItem ware("ware1");
  s.game.items[0]->item = &ware;  // the room item of ware1's entry
  hom::GroupInfo group;
  group.Name = "ware1";
  s.game.FoundItem(&ware, &group);
  ASSERT_EQ(s.game.GetFlights().size(), 1u);
  hom::HOMItemTransition* flight = s.game.GetFlights()[0].transition;
  const std::vector<std::string> before = s.Running();
  ASSERT_NE(std::find(before.begin(), before.end(), "ware1"), before.end());
  s.game.StoreSave(&s.row);
  EXPECT_FALSE(s.game.solved);
  EXPECT_TRUE(s.game.GetFlights().empty());
  const std::vector<std::string> after = s.Running();
  EXPECT_EQ(std::find(after.begin(), after.end(), "ware1"), after.end());
  EXPECT_EQ(after.size() + 1, before.size());
  EXPECT_TRUE(panel->HasPendingMoney());
  ASSERT_EQ(panel->FindCustomerIndex("ware1"), 0);
  EXPECT_TRUE(panel->GetSeated()[0]->leaving);
  if (hom::HOMTransitionManager::Contains(flight)) {
    EXPECT_EQ(flight->ArrivalCallback, nullptr);
  }
  // Stored again: nothing more lands.
  const std::vector<CucFastShopperUI::Money> money = panel->GetMoney();
  s.game.StoreSave(&s.row);
  for (size_t i = 0; i < money.size(); ++i) EXPECT_EQ(panel->GetMoney()[i].amount, money[i].amount);
  EXPECT_EQ(s.Running(), after);
  s.game.items[0]->item = nullptr;
  s.game.ui = nullptr;
}

// A save made before finds were landed at a close holds a found ware's request as running: as
// the game opens again its customer, kept in the save store's records, pays the price of the
// hearts it had then, once; one that was not at the counter pays nothing.
TEST_F(CustomerGamesTest, RequestServedOnRestorePaysItsCustomer) {
  Shopper s(Names(3));
  SetGameVariable(kVarPlayMode, 1);
  auto panel = OpenPanel(&s.game);
  CucGameRMS* store = CucGameRMS::Instance();
  ASSERT_NE(store, nullptr);
  ASSERT_FALSE(panel->GetPool().empty());
  const float duration = panel->GetPool()[0]->patience.duration;
  struct Case {
    const char* what;
    float left;  // the patience left, as a share of its duration; below 0: no record
    int level;
  };
  const Case cases[] = {{"full patience", 1.0f, 5}, {"half", 0.5f, 3}, {"none left", 0.0f, 0},
                        {"not at the counter", -1.0f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store->ClearFastShopperRecords();
    if (c.left >= 0.0f) {
      const float left = c.left * duration;
      int32_t bits = 0;
      std::memcpy(&bits, &left, sizeof(bits));
      store->SetFastShopperRecord("ware1", "ui_customer_003", bits);
    }
    SetGameVariable(kVarMoney, 100);
    CucGameSummaryUI& summary = CucGameSummaryUI::Instance();
    const float earned = summary.GetCounter(CucGameSummaryUI::kBonusMoney).target;
    panel->PayServedOnRestore("ware1");
    const int32_t pay = c.level < 0 ? 0 : GetFastShopperHeartThreshold(c.level);
    EXPECT_EQ(GetGameVariable(kVarMoney), 100 + pay);
    EXPECT_FLOAT_EQ(summary.GetCounter(CucGameSummaryUI::kBonusMoney).target,
                    earned + static_cast<float>(pay));
  }
}

TEST_F(CustomerGamesTest, CloseAndReopenBringsBackPicturesAndPatience) {
  Shopper s(Names(3));
  SetGameVariable(kVarPlayMode, 1);
  std::string picture;
  float left = 0.0f;
  {
    auto panel = OpenPanel(&s.game);
    Offer(*panel, {"ware1"});
    Seat(*panel);
    ASSERT_EQ(panel->GetSeated().size(), 1u);
    panel->Update(20.0f);
    picture = panel->GetSeated()[0]->picture;
    left = panel->GetSeated()[0]->patience.remaining;
    panel->Close();
    EXPECT_TRUE(panel->GetSeated().empty());
  }
  auto panel = OpenPanel(&s.game);
  Offer(*panel, {"ware1"});
  Seat(*panel);
  ASSERT_EQ(panel->GetSeated().size(), 1u);
  EXPECT_EQ(panel->GetSeated()[0]->picture, picture);
  EXPECT_NEAR(panel->GetSeated()[0]->patience.remaining, left, 0.5f);
}

TEST_F(CustomerGamesTest, PickyRollersCountRequestsLeft) {
  for (int left : {12, 7}) {
    SCOPED_TRACE(left);
    Shopper s(Names(left), "ho_pickycustomer");
    CucPickyCustomerUI picky(nullptr, nullptr);
    picky.Load();
    picky.minigame = &s.game;
    picky.Open();
    hom::MinigameListRecord record;
    record.key = "ware1";
    hom::MinigameListRecord* records[] = {&record};
    picky.SetItemList(records, 1, false);
    auto* tens = dynamic_cast<ui::UIRollerWidget*>(picky.GetRoller(0));
    auto* ones = dynamic_cast<ui::UIRollerWidget*>(picky.GetRoller(1));
    ASSERT_NE(tens, nullptr);
    ASSERT_NE(ones, nullptr);
    EXPECT_EQ(tens->current, left / 10);
    EXPECT_EQ(ones->current, left % 10);
  }
}

// Every ware of the market is on the list: a click on one that waits for a later customer is a
// wrong pick for this one (the wrong event names it; nothing is found), where the subset game
// alone would swallow it without a word. A solved game takes no pick at all.
TEST_F(CustomerGamesTest, PickyWaitingWareIsAWrongPick) {
  hom::ItemData::Instance().Load();
  hom::MinigameInfo row;
  row.Type = "ho_pickycustomer";
  CucMinigamePickyCustomer game(nullptr);
  game.data = &row;
  PlainItem wares[] = {PlainItem("a"), PlainItem("b"), PlainItem("c")};
  for (int i = 0; i < 3; ++i) {
    wares[i].Init("rmm002_item_00" + std::to_string(i + 1), std::string(), 0, 0, 64, 64, 10,
                  std::string());
    ASSERT_NE(wares[i].GetRecord(), nullptr);
    auto* entry = new hom::HOMMinigameHO::ItemEntry;
    entry->item = &wares[i];
    entry->info = wares[i].GetRecord();
    game.items.push_back(entry);
    auto* member = new hom::HOMMinigameHOSubset::Member{entry, nullptr};
    (i == 0 ? game.subset : game.pool).push_back(member);
  }
  hom::HOMItem* wrong = nullptr;
  hom::HOMOpenMinigames::Instance().onItemWrong.RegisterItem(
      7,
      [](void*, void* item, uint64_t, uintptr_t user) {
        *reinterpret_cast<hom::HOMItem**>(user) = static_cast<hom::HOMItem*>(item);
      },
      reinterpret_cast<uintptr_t>(&wrong));
  hom::HOMMinigameClick click;
  click.item = &wares[2];
  EXPECT_EQ(game.OnClick(click), hom::kClickSwallowed);
  EXPECT_EQ(wrong, &wares[2]);
  for (const auto* entry : game.items) EXPECT_FALSE(entry->found);
  EXPECT_EQ(game.subset.size(), 1u);

  wrong = nullptr;
  game.solved = true;
  EXPECT_EQ(game.OnClick(click), hom::kClickNotTaken);
  EXPECT_EQ(wrong, nullptr);
  hom::HOMOpenMinigames::Instance().onItemWrong.RemoveListener(7);
  game.data = nullptr;
}

TEST_F(CustomerGamesTest, PickyCluesAndThePictureKeptOverAClose) {
  Shopper s(Names(3), "ho_pickycustomer");
  SetGameVariable(kVarPickyCustomer, 0);
  int32_t picture = 0;
  {
    CucPickyCustomerUI picky(nullptr, nullptr);
    picky.Load();
    picky.minigame = &s.game;
    picky.Open();
    hom::MinigameListRecord record;
    record.key = "rmm002_item_001";
    hom::MinigameListRecord* records[] = {&record};
    picky.SetItemList(records, 1, false);
    EXPECT_TRUE(picky.IsRefreshPending());
    EXPECT_EQ(picky.GetClue(2).text, "rmm002_item_001_CLUE_3");
    picky.Update(0.1f);
    EXPECT_FALSE(picky.IsRefreshPending());
    ASSERT_NE(picky.GetClue(0).textWidget, nullptr);
    EXPECT_EQ(picky.GetClue(0).textWidget->GetText(), "rmm002_item_001_CLUE_1");
    picture = picky.GetPicture();
    EXPECT_GE(picture, 1);
    // The same name again keeps clues and picture.
    picky.SetItemList(records, 1, false);
    EXPECT_FALSE(picky.IsRefreshPending());
    picky.Close();
    EXPECT_EQ(GetGameVariable(kVarPickyCustomer), picture);
  }
  CucPickyCustomerUI again(nullptr, nullptr);
  again.Load();
  again.minigame = &s.game;
  again.Open();
  hom::MinigameListRecord record;
  record.key = "rmm002_item_002";
  hom::MinigameListRecord* records[] = {&record};
  again.SetItemList(records, 1, false);
  again.Update(0.1f);
  EXPECT_EQ(again.GetPicture(), picture);
  EXPECT_EQ(GetGameVariable(kVarPickyCustomer), 0);
  // Completed: the next opening draws afresh.
  again.OnComplete();
  again.Close();
  EXPECT_EQ(GetGameVariable(kVarPickyCustomer), 0);
}

}  // namespace
