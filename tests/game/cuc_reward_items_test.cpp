// The special items on a small table of their own: what a click on each kind does (coins,
// requests with and without the needed item, another game's items, plain items), the
// completions of a request's minigame, a failed minigame that leaves nothing pending, and
// what the searches and the fast shopper make of special requests and held items.
#include "game/screens/cuc_reward_items.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/minigames/cuc_minigame_fastshopper.h"
#include "game/minigames/cuc_minigame_ho.h"
#include "game/screens/cuc_game_room.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_pet_manager.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/cuc_tables_shop.h"
#include "game/tables/game_variables.h"
#include "game_screen_fixture.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/room/hom_dialog.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"

namespace {

class SpecialItemsTest : public game_screen_test::GameScreenFixture {
 protected:
  void SetUp() override {
    GameScreenFixture::SetUp();
    std::filesystem::create_directories(dir_.File("infos"));
    std::filesystem::create_directories(dir_.File("rooms"));
    dir_.Write("infos/gamedata.lua", "GameData = { { Name = 'g1', Room = 'rs' } }\n");
    dir_.Write("infos/bonusitems.lua",
               "SpecialItems = {\n"
               " { Name = 'coin', Money = 25 },\n"
               " { Name = 'request', Game = 'g1', ReqItem = 'key', NoReqAction = 'NOTHING_HERE',"
               " Minigame = 'no_such_minigame' },\n"
               " { Name = 'foreign', Game = 'g2', Money = 5 },\n"
               " { Name = 'treat', Game = 'g1', PetAction = 'treat' },\n"
               " { Name = 'order', Game = 'g1', ReqItem = 'key', Minigame = 'order_game' },\n"
               " { Name = 'letter', Game = 'g1', Dialog = 'letter_talk' },\n"
               "}\n");
    dir_.Write("infos/minigames.lua",
               "Minigames = { { Name = 'order_game', Type = 'closeup' } }\n");
    std::string items = "Items = {\n";
    std::string layers = "Info = { Width = 1024, Height = 768 }\nLayers = {\n";
    int layer = 10;
    for (const char* name :
         {"coin", "request", "foreign", "plain", "key", "treat", "order", "letter"}) {
      items += std::string(" { Name = '") + name + "', IsVisible = true, IsActive = true },\n";
      layers += std::string(" { Name = '") + name +
                "', X = 10, Y = 10, Width = 8, Height = 8, ImageWidth = 8, ImageHeight = 8,"
                " LayerID = " + std::to_string(layer--) + " },\n";
    }
    dir_.Write("infos/items.lua", items + "}\n");
    dir_.Write("rooms/rs.lua", layers + "}\n");
    dir_.Write("infos/room.lua", "Room = { { Name = 'rs', File = 'rooms/rs.lua' } }\n");
    cwd_ = std::make_unique<testing_support::ScopedWorkingFolder>(dir_.path());
    room_ = hom::HOMRoomPool::Instance().Allocate(nullptr);
    ASSERT_TRUE(room_->Load("rs"));
    items_.SetupForGame(CucGameData::Instance().Find("g1"));
  }
  void TearDown() override {
    if (hom::HOMMouseItem* mouse = hom::HOMMouseItem::Existing()) mouse->Held = nullptr;
    hom::HOMRoomPool::Instance().Free(room_);
    GameScreenFixture::TearDown();
    cwd_.reset();
  }
  hom::HOMItem* Item(const char* name) { return room_->FindItem(name); }
  static void Hold(const char* name) {
    hom::HOMMouseItem::Instance()->Held = hom::ItemData::Instance().Find(name);
  }
  static void Complete(hom::HOMItem* target, hom::HOMMinigameBase*, const CucSpecialItemInfo*) {
    Completed() = target;
  }
  static hom::HOMItem*& Completed() {
    static hom::HOMItem* completed = nullptr;
    return completed;
  }

  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::ScopedWorkingFolder> cwd_;
  hom::HOMRoom* room_ = nullptr;
  CucSpecialItems items_;
};

TEST_F(SpecialItemsTest, ClicksOnEachKindOfItem) {
  struct Case {
    const char* item;
    const char* held;  // the item on the cursor, or none
    bool taken;
    int money;         // change of game variable 5
    bool heldAfter;    // something still on the cursor
  } cases[] = {
      {"coin", nullptr, true, 25, false},
      {"coin", "key", true, 0, false},  // rejected: the held item goes, the coin stays
      {"foreign", nullptr, true, 0, false},
      {"plain", nullptr, false, 0, false},
      {"request", nullptr, false, 0, false},  // no money and no pet action: not collected
  };
  for (const Case& c : cases) {
    SetGameVariable(kVarMoney, 100);
    // A level runs: a coin's money counts among what the level earned.
    CucGameSummaryUI::Instance().ResetGame(nullptr, false);
    if (c.held) Hold(c.held);
    EXPECT_EQ(items_.OnClick(Item(c.item), 0), c.taken) << c.item;
    EXPECT_EQ(GetGameVariable(kVarMoney), 100 + c.money) << c.item;
    EXPECT_EQ(GetGameVariable(kVarSummaryFirst + 1), c.money) << c.item;
    CucGameSummaryUI::Instance().BankMoney();
    hom::HOMMouseItem* mouse = hom::HOMMouseItem::Existing();
    EXPECT_EQ(mouse && mouse->Held, c.heldAfter) << c.item;
    if (mouse) mouse->Held = nullptr;
  }
  EXPECT_TRUE(items_.IsForeignItem(Item("foreign")));
  EXPECT_FALSE(items_.IsForeignItem(Item("coin")));
  // The record slot blocks the records of other games' special items alone.
  hom::HOMIntercept& intercept = items_;
  EXPECT_TRUE(intercept.OnClickRecord(hom::ItemData::Instance().Find("foreign"), 0));
  EXPECT_FALSE(intercept.OnClickRecord(hom::ItemData::Instance().Find("coin"), 0));
  EXPECT_FALSE(intercept.OnClickRecord(hom::ItemData::Instance().Find("plain"), 0));
  EXPECT_FALSE(intercept.OnClickRecord(nullptr, 0));
  EXPECT_FALSE(items_.IsForeignItem(Item("plain")));
}

TEST_F(SpecialItemsTest, ARequestWithoutItsItemRunsItsActionAndOneWithAFailedMinigameWaitsForNothing) {
  CucMinigameHO caller(room_);
  Completed() = nullptr;
  // Without the key: handled, nothing pending.
  EXPECT_TRUE(items_.HandleClick(Item("request"), &caller, &Complete));
  ASSERT_NE(items_.Find("request"), nullptr);
  EXPECT_EQ(items_.Find("request")->completion, nullptr);
  // With the key its minigame cannot open: no completion is stored, so a later click
  // is not refused as if a request were running.
  Hold("key");
  items_.HandleClick(Item("request"), &caller, &Complete);
  EXPECT_EQ(items_.Find("request")->completion, nullptr);
  EXPECT_EQ(items_.Find("request")->target, nullptr);
}

TEST_F(SpecialItemsTest, CompletionsReachLiveTargetsOnceAndAreDroppedForGoneOnes) {
  CucSpecialItems::SPECIAL_DATA* entry = items_.Find("request");
  ASSERT_NE(entry, nullptr);
  Completed() = nullptr;
  entry->completion = &Complete;
  entry->target = Item("request");
  items_.RunCompletions(nullptr);
  EXPECT_EQ(Completed(), Item("request"));
  EXPECT_EQ(entry->completion, nullptr);
  Completed() = nullptr;
  items_.RunCompletions(nullptr);
  EXPECT_EQ(Completed(), nullptr);

  // A target whose room went meanwhile is not called.
  hom::HOMRoom* other = hom::HOMRoomPool::Instance().Allocate(nullptr);
  ASSERT_TRUE(other->Load("rs"));
  entry->completion = &Complete;
  entry->target = other->FindItem("request");
  hom::HOMRoomPool::Instance().Free(other);
  items_.RunCompletions(nullptr);
  EXPECT_EQ(Completed(), nullptr);
  EXPECT_EQ(entry->completion, nullptr);

  entry->completion = &Complete;
  entry->target = Item("request");
  items_.CancelCompletions();
  EXPECT_EQ(entry->completion, nullptr);
  EXPECT_EQ(entry->target, nullptr);
}

// The fast shopper's completion clicks the request's item again; that click is served only
// while the request still counts as running.
TEST_F(SpecialItemsTest, AWonRequestStillRunsWhileItsCompletionIsCalled) {
  static CucSpecialItems* self = nullptr;
  static int answer = -1;
  self = &items_;
  answer = -1;
  CucMinigameHO caller(room_);
  CucSpecialItems::SPECIAL_DATA* entry = items_.Find("request");
  ASSERT_NE(entry, nullptr);
  entry->completion = [](hom::HOMItem* target, hom::HOMMinigameBase* won,
                         const CucSpecialItemInfo*) {
    answer = self->HandleClick(target, won, &Complete) ? 1 : 0;
  };
  entry->target = Item("request");
  items_.RunCompletions(&caller);
  EXPECT_EQ(answer, 0) << "the click was taken as a new request";
  EXPECT_EQ(entry->completion, nullptr);
  EXPECT_EQ(entry->target, nullptr);
}

TEST_F(SpecialItemsTest, ARequiredItemCountsOnlyWhileAPieceIsHeld) {
  const CucSpecialItemData& specials = CucSpecialItemData::Instance();
  hom::HOMInventory* inventory = hom::HOMInventory::Current();
  ASSERT_NE(inventory, nullptr);
  EXPECT_FALSE(specials.HasRequiredItem("request"));
  ASSERT_TRUE(inventory->Add("key", true, 1));
  EXPECT_TRUE(specials.HasRequiredItem("request"));
  // Used up: the entry stays, at quantity 0.
  inventory->Remove("key", true);
  EXPECT_FALSE(specials.HasRequiredItem("request"));
  EXPECT_TRUE(specials.HasRequiredItem("coin"));
  EXPECT_TRUE(specials.HasRequiredItem("nobody"));
}

TEST_F(SpecialItemsTest, ATreatWakesATiredPetAndLeavesAnAwakeOneAsItIs) {
  CucPetManager& pets = CucPetManager::Instance();
  pets.SetPetState(CucPetManager::kInactive, false);
  EXPECT_TRUE(items_.OnClick(Item("treat"), 0));
  EXPECT_EQ(pets.GetState(), CucPetManager::kDefault);
  EXPECT_FALSE(Item("treat")->IsActive());

  room_->FindItem("treat")->SetActive(true);
  hom::HOMTransitionManager::Clear();
  pets.SetPetState(CucPetManager::kMouseOver, false);
  EXPECT_TRUE(items_.OnClick(Item("treat"), 0));
  EXPECT_EQ(pets.GetState(), CucPetManager::kMouseOver);
}

// A room that notes its tooltips.
class TipRoom : public hom::HOMRoom {
 public:
  void ShowTooltip(const std::string& text, float seconds, int32_t) override {
    tips.emplace_back(text, seconds);
  }
  std::vector<std::pair<std::string, float>> tips;
};

// A search's wants: items not yet found, what a wanted special item needs, and members of
// groups still short of their count. The fast shopper asks the same of its active requests
// only, found or not.
TEST_F(SpecialItemsTest, SearchesWantOpenItemsTheNeedsOfSpecialOnesAndGroupMembers) {
  const hom::ItemData& records = hom::ItemData::Instance();
  hom::GroupInfo tins;
  tins.Name = "Tins";
  hom::GroupInfo done;
  done.Name = "done";
  hom::ItemInfo tinned;
  tinned.Name = "tinned";
  tinned.GroupNames = {"TINS"};
  auto single = [&](const char* name, bool found) {
    auto* entry = new hom::HOMMinigameHO::ItemEntry;
    entry->info = records.Find(name);
    entry->item = Item(name);
    entry->found = found;
    return entry;
  };
  auto group = [&](hom::GroupInfo* info, std::vector<hom::HOMItem*> members, int32_t found) {
    auto* entry = new hom::HOMMinigameHO::GroupEntry;
    entry->group = info;
    entry->members = std::move(members);
    entry->required = 1;
    entry->found = found;
    return entry;
  };
  CucMinigameHO search(room_);
  search.items = {single("request", false), single("plain", true)};
  search.groups = {group(&tins, {}, 0), group(&done, {Item("foreign")}, 1),
                   group(&done, {Item("treat")}, 0)};
  CucMinigameFastShopper shopper(room_);
  using Member = hom::HOMMinigameHOSubset::Member;
  shopper.items = {single("request", false), single("plain", true), single("coin", false)};
  shopper.groups = {group(&tins, {}, 0), group(&done, {Item("treat")}, 0)};
  shopper.subset = {new Member{shopper.items[0], nullptr}, new Member{shopper.items[1], nullptr},
                    new Member{nullptr, shopper.groups[0]}, new Member{nullptr, shopper.groups[1]}};
  shopper.pool = {new Member{shopper.items[2], nullptr}};
  struct Case {
    const hom::ItemInfo* candidate;
    bool searchWants;
    bool shopperWants;
  } cases[] = {
      {records.Find("request"), true, true},
      {records.Find("key"), true, true},       // the special request's ReqItem
      {records.Find("plain"), false, true},    // found; the shopper's request is still active
      {records.Find("treat"), true, true},     // a member of an open group
      {records.Find("foreign"), false, false}, // a member of a complete group
      {records.Find("coin"), false, false},    // waiting in the shopper's pool
      {&tinned, true, true},                   // in a group that lists no members
      {nullptr, false, false},
  };
  for (const Case& c : cases) {
    const std::string name = c.candidate ? c.candidate->Name : "none";
    EXPECT_EQ(CucMinigameHO::IsWantedItem(c.candidate, &search), c.searchWants) << name;
    EXPECT_EQ(CucMinigameFastShopper::IsWantedByActiveEntry(c.candidate, &shopper),
              c.shopperWants)
        << name;
  }
}

// A held item on a special request: taken only on a request of the shopper whose needed item
// the inventory holds; the request's minigame opens, and once it is won its completion finds
// the request and uses the needed item up.
TEST_F(SpecialItemsTest, AServedSpecialRequestIsFoundAndUsesUpWhatItNeeded) {
  CucSpecialItems& specials = CucSpecialItems::Instance();
  specials.SetupForGame(CucGameData::Instance().Find("g1"));
  hom::MinigameInfo row;
  row.Name = "shop";
  row.Type = "ho_fastshopper";
  CucMinigameFastShopper shopper(room_);
  shopper.data = &row;
  auto* entry = new hom::HOMMinigameHO::ItemEntry;
  entry->info = hom::ItemData::Instance().Find("order");
  entry->item = Item("order");
  shopper.items = {entry};
  shopper.subset = {new hom::HOMMinigameHOSubset::Member{entry, nullptr}};
  Hold("key");
  const hom::ItemInfo* held = hom::HOMMouseItem::Existing()->Held;
  auto use = [&](const char* name) {
    hom::HOMMinigameClick click;
    click.item = Item(name);
    return shopper.OnUseItem(click, held);
  };
  EXPECT_EQ(use("plain"), hom::kClickNotTaken);  // not one of its requests
  EXPECT_EQ(use("order"), hom::kClickNotTaken);  // the key is not in the inventory
  hom::HOMInventory* inventory = hom::HOMInventory::Current();
  ASSERT_NE(inventory, nullptr);
  ASSERT_TRUE(inventory->Add("key", true, 1));
  EXPECT_EQ(use("order"), hom::kClickSwallowed);  // the request's minigame opens
  EXPECT_FALSE(entry->found);
  EXPECT_EQ(hom::HOMPopupManager::Instance().GetPending().size(), 1u);
  specials.RunCompletions(&shopper);
  EXPECT_TRUE(entry->found);
  EXPECT_FALSE(CucSpecialItemData::Instance().HasRequiredItem("order"));
  hom::HOMPopupManager::ResetInstance();
  shopper.data = nullptr;
}

// A held item that did nothing in the shopper (or in a slave search under it) goes back with
// the failure text; a slave under another kind of search leaves it on the cursor.
TEST_F(SpecialItemsTest, AnUnusedHeldItemGoesBackWithTheCombineFailedText) {
  TipRoom room;
  hom::MinigameInfo shopRow;
  shopRow.Name = "shop";
  shopRow.Type = "HO_FastShopper";
  hom::MinigameInfo plainRow;
  plainRow.Name = "plain";
  plainRow.Type = "ho_normal";
  // The master is told by its row's type, not by its class.
  CucMinigameFastShopper shopper(&room);
  shopper.data = &plainRow;
  CucMinigameHOSlave slave(&room);
  slave.parent = &shopper;
  Hold("key");
  slave.OnHeldItemUnused();
  EXPECT_NE(hom::HOMMouseItem::Existing()->Held, nullptr);
  EXPECT_TRUE(room.tips.empty());
  shopper.data = &shopRow;
  slave.OnHeldItemUnused();
  EXPECT_EQ(hom::HOMMouseItem::Existing()->Held, nullptr);
  ASSERT_EQ(room.tips.size(), 1u);
  EXPECT_EQ(room.tips[0].first, "DEFAULT_COMBINE_FAILED");
  EXPECT_FLOAT_EQ(room.tips[0].second, 4.0f);
  // The held item's own text comes first.
  hom::ItemInfo own = *hom::ItemData::Instance().Find("key");
  own.CombineFailed = "KEY_DOES_NOT_FIT";
  hom::HOMMouseItem::Existing()->Held = &own;
  shopper.OnHeldItemUnused();
  EXPECT_EQ(hom::HOMMouseItem::Existing()->Held, nullptr);
  ASSERT_EQ(room.tips.size(), 2u);
  EXPECT_EQ(room.tips[1].first, "KEY_DOES_NOT_FIT");
  // The slave keeps no save of its own.
  EXPECT_FALSE(slave.RestoreSave(&plainRow));
  slave.parent = nullptr;
  shopper.data = nullptr;
}

TEST(CucGameRoomTest, TwoMessagesInARowNeverShareANumber) {
  int32_t last = 0;
  for (int i = 0; i < 200; ++i) {
    const int32_t n = CucNextMessageNumber(last);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 5);
    EXPECT_NE(n, last);
    last = n;
  }
}

// A special item with a dialog opens it over the current room once it reaches the inventory;
// one without a dialog opens nothing.
TEST_F(SpecialItemsTest, ACollectedItemWithADialogOpensItOverTheRoom) {
  CucSpecialItems& game = CucSpecialItems::Instance();
  game.SetupForGame(CucGameData::Instance().Find("g1"));
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  const size_t before = popups.GetPending().size();
  CucSpecialItems::OnInventoryAdd(hom::ItemData::Instance().Find("coin"), nullptr);
  EXPECT_FALSE(game.ShowDialog(game.Find("coin")));
  EXPECT_FALSE(game.ShowDialog(nullptr));
  EXPECT_EQ(popups.GetPending().size(), before);
  CucSpecialItems::OnInventoryAdd(hom::ItemData::Instance().Find("letter"), nullptr);
  ASSERT_EQ(popups.GetPending().size(), before + 1);
  auto* dialog = dynamic_cast<hom::HOMDialog*>(popups.GetPending().back().entry.overlay);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->dialogName, "letter_talk");
  EXPECT_EQ(dialog->room, room_);
  hom::HOMPopupManager::ResetInstance();
  CucSpecialItems::ResetInstance();
}

TEST_F(SpecialItemsTest, AHintWithoutItemShowsTheMessageAndCostsNothing) {
  CucRoom room;
  CucGameUI& ui = CucGameUI::Instance();
  ui.BeginGame();
  const float clock = ui.GetClock();
  room.ShowHintFX(nullptr, 0);
  EXPECT_FALSE(ui.GetTooltipText().empty());
  EXPECT_EQ(ui.GetClock(), clock);
  // A dialog holds the clock while it exists, even one outliving the game-screen UI.
  auto* dialog = new CucDialog(nullptr, std::string());
  EXPECT_TRUE(CucGameUI::Instance().HasClockBlocker());
  CucGameUI::ResetInstance();
  delete dialog;
  EXPECT_EQ(CucGameUI::Existing(), nullptr);
}

}  // namespace
