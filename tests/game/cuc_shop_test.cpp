// The shop on the demo data: which furniture shows, when the room is rebuilt, the order of the
// shop's per-frame steps, choosing the pet, and buying from the catalogue.
#include "game/shop/cuc_shop.h"

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "gameflow/achievements.h"
#include "game/screens/cuc_actions.h"
#include "game/shop/cuc_buy_furniture_ui.h"
#include "game/shop/cuc_item_pet.h"
#include "game/shop/cuc_moregames_ui.h"
#include "game/shop/cuc_pet_menu_ui.h"
#include "game/screens/cuc_pet_manager.h"
#include "game/tables/cuc_tables_shop.h"
#include "game/tables/game_variables.h"
#include "ui/debug_menu.h"
#include "game/pet/pet_choose_menu.h"
#include "game/pet/pet_tables.h"
#include "game/screens/cuc_pause_ui.h"
#include "game/pet/pet_widget.h"
#include "game_screen_fixture.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_popup.h"
#include "hom/core/hom_popup_manager.h"
#include "platform/win32/messages.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class ShopTest : public game_screen_test::GameScreenFixture {
 protected:
  // Order matters here: the base fixture comes first, and the item pet and the actions are
  // registered before either state exists, so they are in place by the time LoadShop or EnterShop
  // loads a room.
  void SetUp() override {
    GameScreenFixture::SetUp();
    // Tutorials chosen off: no tutorial question, the shop goes straight on.
    SetGameVariable(kVarTutorials, 2);
    RegisterCucItemPet();
    RegisterCucActions();
    // The test keeps the pointers that Register hands back. map_ is a plain state on the shop's UI
    // file and serves only as the place the shop is left for.
    shop_ = static_cast<CucShopState*>(flow().Register("shop", new CucShopState(nullptr)));
    map_ = static_cast<CucPlainGameState*>(
        flow().Register("gamemap", new CucPlainGameState(nullptr, "ui/shop.ui")));
  }
  // Entering the map first leaves the shop state, so its leaving steps (such as keeping the shown
  // pet) run while the base fixture's objects still exist.
  void TearDown() override {
    flow().Enter(map_);
    GameScreenFixture::TearDown();
  }
  static gameflow::GameFlowManager& flow() { return gameflow::GameFlowManager::Instance(); }
  // Returns nullptr when no shop room is loaded or when no item has that name. Callers that
  // dereference the result rely on the shop having loaded.
  hom::HOMItem* Item(const char* name) const {
    return shop_->GetRoom() ? shop_->GetRoom()->FindItem(name) : nullptr;
  }
  static const CucShopItemInfo* Record(const char* name) {
    return CucShopItemData::Instance().Find(name);
  }
  // Runs the items' actions (SHOW_ITEM and HIDE_ITEM fade over a short time).
  void Settle() {
    // 200 steps of 0.02 s give the room 4 seconds of time, enough for the fades of SHOW_ITEM and
    // HIDE_ITEM to finish, so IsShown is read after them.
    for (int i = 0; i < 200; ++i) shop_->GetRoom()->Update(0.02f);
  }
  void EnterShop() {
    // The room is named before the state is entered, so entering loads harbourshop.
    shop_->SetNextRoom("harbourshop", -1.0f, false);
    flow().Enter(shop_);
    ASSERT_NE(shop_->GetRoom(), nullptr);
  }
  void GiveDog() {
    CucPetManager::Instance();  // the dog's class
    // The pet is released from its unique pointer and handed to the manager as a raw pointer. A
    // failed ASSERT here returns from GiveDog only, not from the calling test.
    pet::Pet* dog = pet::CreatePet("Biscuit").release();
    ASSERT_NE(dog, nullptr);
    CucPetManager::Instance().SetPet(dog);
  }
  // Counts the room's items of type "effect". Tests compare it with an earlier count to see
  // whether a reveal added one.
  int Effects() const { return shop_->GetRoom()->GetItemsOfType("effect", nullptr, false); }

  CucShopState* shop_ = nullptr;
  CucPlainGameState* map_ = nullptr;
};

TEST_F(ShopTest, DefaultPieceShowsUntilItsGroupIsOwnedAndABoughtPieceIsRevealedOnce) {
  ASSERT_TRUE(shop_->LoadShop("harbourshop"));
  ASSERT_NE(shop_->FindPetItem(), nullptr);
  EXPECT_EQ(shop_->FindPetItem()->GetName(), "shop001_dog");
  // Nothing owned: the default rug only; pieces for sale and the unique lamp hide.
  EXPECT_TRUE(Item("shop001_rug")->IsShown());
  for (const char* hidden : {"shop001_rug_red", "shop001_rug_blue", "shop001_lamp"}) {
    EXPECT_FALSE(Item(hidden)->IsShown()) << hidden;
  }
  const int before = Effects();

  // Owning a piece of the rug group takes effect at the next placement, which hides the default
  // rug in its favour.
  store_->AddOwnedShopItem(Record("shop001_rug_red"), true);
  shop_->PlaceRoomItems(false);
  Settle();
  EXPECT_TRUE(Item("shop001_rug_red")->IsShown());
  EXPECT_FALSE(Item("shop001_rug")->IsShown());
  EXPECT_EQ(Effects(), before + 1);
  // Both flags start true, so the expectations below prove that GetOwnedShopItemFlags wrote false
  // into each after the first reveal.
  bool reveal = true;
  bool show = true;
  ASSERT_TRUE(store_->GetOwnedShopItemFlags(Record("shop001_rug_red"), &reveal, &show));
  EXPECT_FALSE(reveal);
  EXPECT_FALSE(show);

  // Later placements show it plainly, without a second effect.
  shop_->PlaceRoomItems(true);
  EXPECT_TRUE(Item("shop001_rug_red")->IsShown());
  EXPECT_FALSE(Item("shop001_rug")->IsShown());
  EXPECT_EQ(Effects(), before + 1);
}

TEST_F(ShopTest, TheSameShopKeepsItsRoomUntilFlaggedForReload) {
  ASSERT_TRUE(shop_->LoadShop("harbourshop"));
  // Renaming one item marks this room instance: the marker survives only if LoadShop keeps the
  // room instead of rebuilding it.
  Item("shop001_bg")->SetName("marker");
  // The name is given in capitals, so a kept room also shows that the shop name is matched without
  // regard to case.
  ASSERT_TRUE(shop_->LoadShop("HARBOURSHOP"));
  EXPECT_NE(Item("marker"), nullptr);
  // A profile change flags the reload.
  store_->SetProfile(0);
  EXPECT_TRUE(store_->IsShopReloadDue());
  ASSERT_TRUE(shop_->LoadShop("harbourshop"));
  EXPECT_FALSE(store_->IsShopReloadDue());
  EXPECT_EQ(Item("marker"), nullptr);
  EXPECT_NE(Item("shop001_bg"), nullptr);
  // An unknown shop leaves no current shop.
  EXPECT_FALSE(shop_->LoadShop("nowhere"));
  EXPECT_EQ(shop_->GetCurrentShop(), nullptr);
}

TEST_F(ShopTest, EachFrameTakesOneStepInOrder) {
  GiveDog();
  // Setting HARBOUR_DONE before entering makes the harbour trophy one of the events the first pass
  // collects.
  store_->SetKeywords("HARBOUR_DONE", false, 0, true);
  EnterShop();
  SetGameVariable(kVarMoney, 12345);
  EXPECT_TRUE(shop_->IsEventPass());
  shop_->OnUpdate(0.01f, false);  // the event pass
  // The money counter groups thousands: 12345 is shown as "12,345".
  EXPECT_EQ(shop_->GetMoneyCounter()->GetText(), "12,345");
  // The harbour's trophy and the welcome gift of a profile with a dog.
  ASSERT_EQ(shop_->GetPendingEvents().size(), 2u);
  EXPECT_FALSE(shop_->IsEventPass());
  shop_->OnUpdate(0.01f, false);  // one event a frame
  EXPECT_EQ(shop_->GetPendingEvents().size(), 1u);
  // Handling the trophy event sets NOTIFIED_HARBOUR_DONE. The catalogue's trophy tab later tests
  // for this keyword.
  EXPECT_TRUE(store_->TestKeywords("NOTIFIED_HARBOUR_DONE", false));
  EXPECT_FALSE(shop_->IsEventPass());
  shop_->OnUpdate(0.01f, false);
  EXPECT_TRUE(shop_->GetPendingEvents().empty());
  EXPECT_TRUE(shop_->IsEventPass());
  shop_->SetGoToMap(true);
  shop_->OnUpdate(0.01f, false);  // the next pass finds nothing
  EXPECT_TRUE(shop_->IsGoToMap());
  // The go-to-map flag is set, but no transition has started yet: leaving takes a frame of its own
  // after the event pass.
  EXPECT_FALSE(flow().GetTransitions().IsRunning());
  shop_->OnUpdate(0.01f, false);  // then the map, through "fade"
  EXPECT_FALSE(shop_->IsGoToMap());
  EXPECT_TRUE(flow().GetTransitions().IsRunning());
}

TEST_F(ShopTest, ANewProfileChoosesItsPetAndLeavingChoosesTheOneShown) {
  EnterShop();
  // With no pet given, the first frame opens the pet choice, and its chosen widget already holds a
  // pet to show.
  shop_->OnUpdate(0.01f, false);
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("choose_pet_radialmenu");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->Visible);
  pet::PetWidget* chosen = pet::ChoosePetMenu::Instance().GetChosenWidget();
  ASSERT_NE(chosen, nullptr);
  ASSERT_NE(chosen->GetPet(), nullptr);
  pet::Pet* shown = chosen->GetPet();
  // Without a pet the shop's buttons that need one do nothing.
  shop_->OnBuyButton(ui::kEventLmbRelease, nullptr);
  EXPECT_FALSE(CucBuyFurnitureUI::Instance().GetPanel()->Visible);
  // Leaving the shop keeps the pet that is shown: it is stored in both the pet manager and the
  // store, the radial menu is hidden, and the pet's play actions are filled.
  flow().Enter(map_);
  EXPECT_EQ(CucPetManager::Instance().GetPet(), shown);
  EXPECT_EQ(store_->GetPet(), shown);
  EXPECT_FALSE(panel->Visible);
  EXPECT_FALSE(CucPetManager::Instance().GetPlayActions().empty());
}

// The shop's menu button pauses; its award button opens the achievements list.
TEST_F(ShopTest, MenuButtonPausesAndAwardButtonListsTheAchievements) {
  GiveDog();
  EnterShop();
  Achievements awards;
  // The achievements object is handed in before the award button is pressed. It is a local, so it
  // is cleared again at the end of the test.
  shop_->SetAchievements(&awards);
  ASSERT_FALSE(shop_->GetPanels().empty());
  ui::UIWidget* panel = shop_->GetPanels().front();
  ui::UIWidget* menu = panel->FindByName("shop_button_menu");
  ui::UIWidget* award = panel->FindByName("shop_button_award");
  ASSERT_TRUE(menu && award);
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  // No popup is active at the start, so the count of 1 below is the pause menu alone.
  EXPECT_EQ(popups.CountActivePopups(true), 0);
  EXPECT_TRUE(menu->FireEvent(ui::kEventLmbRelease));
  EXPECT_NE(popups.GetPopup("pause", false), nullptr);
  EXPECT_EQ(popups.CountActivePopups(true), 1);
  // Resuming closes the pause menu before the award button is tried.
  CucPauseUI::Instance().OnResume(ui::kEventLmbRelease, nullptr);
  EXPECT_EQ(awards.GetListPopup(), nullptr);
  EXPECT_TRUE(award->FireEvent(ui::kEventLmbRelease));
  ASSERT_NE(awards.GetListPopup(), nullptr);
  EXPECT_FALSE(awards.GetRows().empty());
  shop_->SetAchievements(nullptr);
}

// Escape with the catalogue or More games open closes that panel, not opening the pause menu
// over it; with nothing open it pauses.
TEST_F(ShopTest, EscapeClosesAnOpenPanelBeforeItPauses) {
  GiveDog();
  EnterShop();
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  // 40 ticks of 0.1 s give popups and widgets 4 seconds to finish opening or closing before
  // visibility is read.
  auto settle = [&popups]() {
    for (int i = 0; i < 40; ++i) {
      popups.Tick(0.1f);
      ui::UIManager::Instance().Tick(0.1f);
    }
  };
  input::KeyRecord escape;
  escape.code = VK_ESCAPE;
  escape.down = true;
  // The More games popup is added to the container and looked up again by its name, so the test
  // holds a pointer to the instance the container knows.
  std::unique_ptr<hom::HOMUIPopup> moreGames = std::make_unique<CucMoregamesUI>();
  hom::HOMPopupContainer::Instance().Add(moreGames);
  hom::HOMUIPopup* more = hom::HOMPopupContainer::Instance().Find(CucMoregamesUI::kName);
  ASSERT_NE(more, nullptr);
  ui::UIWidget* catalogue = CucBuyFurnitureUI::Instance().GetPanel();
  ASSERT_NE(catalogue, nullptr);
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<bool()> shown;
  } cases[] = {
      {"catalogue", [&] { shop_->OnBuyButton(ui::kEventLmbRelease, nullptr); },
       [&] { return catalogue->Visible; }},
      {"more games", [&] { hom::HOMPopupContainer::Instance().Show(CucMoregamesUI::kName, false,
                                                                  false); },
       [&] { return more->IsPanelVisible(); }},
  };
  // Each case opens its panel and settles, then checks that escape closes that panel and opens
  // neither the pause menu nor any other popup.
  for (const Case& c : cases) {
    c.open();
    settle();
    ASSERT_TRUE(c.shown()) << c.name;
    shop_->OnKeyDown(escape);
    settle();
    EXPECT_FALSE(c.shown()) << c.name;
    EXPECT_FALSE(CucPauseUI::Instance().IsShown()) << c.name;
    EXPECT_EQ(popups.CountActivePopups(true), 0) << c.name;
  }
  // With nothing open, the same key pauses. The resume afterwards closes the pause menu again.
  shop_->OnKeyDown(escape);
  settle();
  EXPECT_TRUE(CucPauseUI::Instance().IsShown());
  CucPauseUI::Instance().OnResume(ui::kEventLmbRelease, nullptr);
  settle();
}

// The developer's trophies: one at a time unlocks the shop's next locked piece, and only with
// no piece left the pet's next locked action; all at once unlocks everything.
TEST_F(ShopTest, DeveloperTrophiesUnlockOneListOrAll) {
  EnterShop();
  std::vector<CucShopItemInfo*> items;
  CucShopItemData::Instance().GetItemsForShop("harbourshop", items, std::string());
  std::vector<pet::PetActionInfo*> actions;
  for (pet::PetActionInfo* action : pet::PetActionData::Instance().GetRecords()) {
    if (action) actions.push_back(action);
  }
  ASSERT_GE(items.size(), 2u);
  ASSERT_GE(actions.size(), 2u);
  // Locks of this test only, on two pieces and two actions.
  const std::string savedUnlock[2] = {items[0]->Unlock, items[1]->Unlock};
  const std::string savedHas[2] = {actions[0]->HasKeyword, actions[1]->HasKeyword};
  items[0]->Unlock = "TEST_PIECE_A";
  items[1]->Unlock = "TEST_PIECE_B";
  actions[0]->HasKeyword = "TEST_ACTION_A";
  actions[1]->HasKeyword = "TEST_ACTION_B";
  // One digit per keyword, in the order piece A, piece B, action A, action B. For example, "1100"
  // means both pieces are unlocked and neither action is.
  auto held = [this]() {
    std::string out;
    for (const char* k : {"TEST_PIECE_A", "TEST_PIECE_B", "TEST_ACTION_A", "TEST_ACTION_B"}) {
      out += store_->TestKeywords(k, false) ? "1" : "0";
    }
    return out;
  };
  EXPECT_EQ(held(), "0000");
  // Each single award unlocks the next locked piece. Only the third, with no locked piece left,
  // reaches action A.
  shop_->AwardTrophies(false);
  EXPECT_EQ(held(), "1000");
  shop_->AwardTrophies(false);
  EXPECT_EQ(held(), "1100");
  shop_->AwardTrophies(false);
  EXPECT_EQ(held(), "1110");
  // The all-at-once award unlocks what is left, here action B.
  shop_->AwardTrophies(true);
  EXPECT_EQ(held(), "1111");
  for (int i = 0; i < 2; ++i) {
    items[static_cast<size_t>(i)]->Unlock = savedUnlock[i];
    actions[static_cast<size_t>(i)]->HasKeyword = savedHas[i];
  }
}

// The shop's developer menu: its trophy entries act on this shop, one list or all of them,
// and leaving the menu takes them away.
TEST_F(ShopTest, DeveloperMenuTrophyEntriesActOnTheShop) {
  EnterShop();
  std::vector<CucShopItemInfo*> items;
  CucShopItemData::Instance().GetItemsForShop("harbourshop", items, std::string());
  ASSERT_GE(items.size(), 2u);
  const std::string savedUnlock[2] = {items[0]->Unlock, items[1]->Unlock};
  items[0]->Unlock = "TEST_MENU_A";
  items[1]->Unlock = "TEST_MENU_B";
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  shop_->BuildDebugMenu();
  // Entries are looked up by label and by menu section, "Shop" or "System".
  const dd::DebugMenu::Item* one = menu.FindItem("Add Trophy", "Shop");
  const dd::DebugMenu::Item* all = menu.FindItem("Add All Trophies", "Shop");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(all, nullptr);
  EXPECT_NE(menu.FindItem("Add Money", "Shop"), nullptr);
  EXPECT_NE(menu.FindItem("Toggle FPS", "System"), nullptr);
  // The single-trophy entry keeps the menu open after use, while the all-trophies entry closes it.
  EXPECT_FALSE(one->close);
  EXPECT_TRUE(all->close);
  // Calling the entry's action with its own stored arguments does what choosing it in the menu
  // does.
  one->action(one->actionArg1, one->actionArg2);
  EXPECT_TRUE(store_->TestKeywords("TEST_MENU_A", false));
  EXPECT_FALSE(store_->TestKeywords("TEST_MENU_B", false));
  all->action(all->actionArg1, all->actionArg2);
  EXPECT_TRUE(store_->TestKeywords("TEST_MENU_B", false));
  // Only the shop's entries go. The loop below restores the unlock keywords changed above.
  shop_->RemoveDebugMenuItems();
  EXPECT_EQ(menu.FindItem("Add Trophy", "Shop"), nullptr);
  for (int i = 0; i < 2; ++i) items[static_cast<size_t>(i)]->Unlock = savedUnlock[i];
}

// The icon prompt's OK closes it.
TEST_F(ShopTest, TheIconPromptClosesAtItsOk) {
  // Instance() is called only to create the prompt before it is opened by the name "prompt_icon".
  CucPromptIconUI::Instance();
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  auto settle = [&popups]() {
    for (int i = 0; i < 40; ++i) {
      popups.Tick(0.1f);
      ui::UIManager::Instance().Tick(0.1f);
    }
  };
  hom::HOMPopupManager::Instance().OpenPopup("prompt_icon", false, false);
  settle();
  gameflow::UIPopup* prompt = popups.GetPopup("prompt_icon", false);
  ASSERT_TRUE(prompt && prompt->panel);
  ASSERT_TRUE(prompt->IsVisible());
  ui::UIWidget* ok = prompt->panel->FindByName("PromptOK");
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->FireEvent(ui::kEventLmbRelease));
  settle();
  EXPECT_FALSE(prompt->IsVisible());
}

// Each test starts inside the shop with a dog and with the shared achievements object attached.
class BuyFurnitureTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    GiveDog();
    EnterShop();
    shop_->SetAchievements(&Awards());
    // The achievements object outlives each test, so the shop-done keyword is cleared here to keep
    // one test's purchases from deciding the next one.
    Awards().ClearKeyword(CucBuyFurnitureUI::kShopDoneKeyword);
  }
  static Achievements& Awards() {
    // A function-local static, so the same object lives across every test of this fixture.
    static Achievements awards;
    return awards;
  }
  // Opens the catalogue and buys the piece in the first slot showing that name.
  bool BuyNamed(const std::string& name) {
    CucBuyFurnitureUI& ui = CucBuyFurnitureUI::Instance();
    ui.Show(shop_);
    for (auto& slot : ui.GetSlots()) {
      if (slot->item && slot->item->Name == name) {
        const int32_t money = GetGameVariable(kVarMoney);
        ui.OnSlotEvent(ui::kEventLmbRelease, slot->widget);
        return GetGameVariable(kVarMoney) != money;
      }
    }
    // ADD_FAILURE marks the test failed but lets it go on, and the helper answers false.
    ADD_FAILURE() << name << " is not offered";
    return false;
  }
};

TEST_F(BuyFurnitureTest, EqualMoneyBuysAndShortMoneyOnlyPrompts) {
  // The red rug costs 200: at 199 the click only prompts and nothing is owned, while at exactly
  // 200 it buys and money falls to 0.
  SetGameVariable(kVarMoney, 199);
  EXPECT_FALSE(BuyNamed("shop001_rug_red"));
  EXPECT_FALSE(store_->TestKeywords("RUG_RED_BOUGHT", false));
  EXPECT_EQ(store_->FindOwnedShopItem("shop001_rug_red"), nullptr);
  SetGameVariable(kVarMoney, 200);
  EXPECT_TRUE(BuyNamed("shop001_rug_red"));
  EXPECT_EQ(GetGameVariable(kVarMoney), 0);
  EXPECT_TRUE(store_->TestKeywords("RUG_RED_BOUGHT", false));
  // Bought, it leaves the offer; the room shows it in place of the default rug.
  for (const CucShopItemInfo* offered : CucBuyFurnitureUI::BuildOffer("harbourshop")) {
    EXPECT_NE(offered->Name, "shop001_rug_red");
  }
  Settle();
  EXPECT_TRUE(Item("shop001_rug_red")->IsShown());
  EXPECT_FALSE(Item("shop001_rug")->IsShown());
  // A second rug of the group replaces the first one owned.
  SetGameVariable(kVarMoney, 1000);
  // Buying the blue rug removes the red one from the owned list, since one piece of the group is
  // kept.
  EXPECT_TRUE(BuyNamed("shop001_rug_blue"));
  EXPECT_EQ(store_->FindOwnedShopItem("shop001_rug_red"), nullptr);
  Settle();
  EXPECT_TRUE(Item("shop001_rug_blue")->IsShown());
  EXPECT_FALSE(Item("shop001_rug_red")->IsShown());
}

// The trophies tab shelves the trophies the player has been shown, nothing before that.
TEST_F(BuyFurnitureTest, TheTrophyTabShelvesOnlyTrophiesAlreadyAnnounced) {
  CucBuyFurnitureUI& ui = CucBuyFurnitureUI::Instance();
  ui.Show(shop_);
  ui::UIWidget* furniture = ui.GetPanel()->FindByName("buyfurniture_btn");
  ui::UIWidget* trophies = ui.GetPanel()->FindByName("buytrophy_btn");
  ASSERT_TRUE(furniture && trophies);
  // Lists the trophies on the shelf, adding "+item" when a slot also holds a piece, so the
  // expected "trophy_harbour" also shows its slot holds no item.
  auto shelved = [&ui]() {
    std::vector<std::string> names;
    for (const auto& slot : ui.GetSlots()) {
      if (slot->trophy) names.push_back(slot->trophy->Name + (slot->item ? "+item" : ""));
    }
    return names;
  };
  // The trophy is won here but not yet announced.
  store_->SetKeywords("HARBOUR_DONE", false, 0, true);
  EXPECT_TRUE(trophies->FireEvent(ui::kEventLmbRelease));
  // Tab 1 is the trophy tab.
  EXPECT_EQ(ui.GetTab(), 1);
  EXPECT_TRUE(shelved().empty());  // won but not announced yet
  store_->SetKeywords("NOTIFIED_HARBOUR_DONE", false, 0, true);
  // Switching tabs away and back rebuilds the shelf, so the new NOTIFIED keyword is read.
  furniture->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(shelved().empty());
  trophies->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(shelved(), std::vector<std::string>{"trophy_harbour"});
}

TEST_F(BuyFurnitureTest, TheLastPieceOpensTheShopForBusinessAndPagingStaysInRange) {
  SetGameVariable(kVarMoney, 999999);
  CucBuyFurnitureUI& ui = CucBuyFurnitureUI::Instance();
  ui.Show(shop_);
  // With the three pieces on one page, scrolling down keeps the position and scrolling up stays at
  // 0.
  const int32_t page = ui.GetPagePosition();
  ui.OnScrollDown(ui::kEventLmbRelease, nullptr);
  EXPECT_EQ(ui.GetPagePosition(), page);  // three pieces fill the one page
  ui.OnScrollUp(ui::kEventLmbRelease, nullptr);
  EXPECT_EQ(ui.GetPagePosition(), 0);
  EXPECT_TRUE(BuyNamed("shop001_rug_red"));
  EXPECT_TRUE(BuyNamed("shop001_lamp"));
  // After two of the three pieces the shop-done keyword is still missing. Buying the last one sets
  // it and leaves the offer empty.
  EXPECT_FALSE(Awards().HasKeyword(CucBuyFurnitureUI::kShopDoneKeyword));
  EXPECT_TRUE(BuyNamed("shop001_rug_blue"));
  EXPECT_TRUE(Awards().HasKeyword(CucBuyFurnitureUI::kShopDoneKeyword));
  EXPECT_TRUE(CucBuyFurnitureUI::BuildOffer("harbourshop").empty());
}

}  // namespace
