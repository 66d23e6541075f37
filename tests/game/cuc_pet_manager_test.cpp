// The game's pet: its poses at animation ends, the play actions a click offers, the views that
// let go of a released pet, the choose-pet ring, the pet menu's rings and the item flights.
#include "game/screens/cuc_pet_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_rms.h"
#include "game/pet/pet_actions.h"
#include "game/pet/pet_choose_menu.h"
#include "game/pet/pet_widget.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_reward_items.h"
#include "game/tables/cuc_tables_shop.h"
#include "game/shop/cuc_item_pet.h"
#include "game/shop/cuc_pet_menu_ui.h"
#include "game/shop/cuc_shop.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/state/hom_game_state.h"
#include "pet_fixture.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// Two play actions, one of them behind a keyword, and two rings of menus for three menus.
const char* kShopPetActions = R"(pet_actions = {
  { Name = "default", PlayAnimation = "default", AddKeyword = "DOG_HOME" },
  { Name = "mouseover", PlayAnimation = "wag" },
  { Name = "inactive", PlayAnimation = "sit" },
  { Name = "play_fetch", PlayAnimation = "beg", Menu = "play" },
  { Name = "play_roll", PlayAnimation = "jump", Menu = "play", HasKeyword = "BALL" },
  { Name = "wear_collar", Type = "wear", CustomInfo = "red_collar", Menu = "closet" },
  { Name = "wear_bow", Type = "wear", CustomInfo = "bow", Menu = "closet", HasKeyword = "BOW" },
  { Name = "treat", PlayAnimation = "jump", Menu = "food" },
  { Name = "bath", PlayAnimation = "sit", Menu = "care" },
})";

const char* kPetMenuPanel = R"(Panel = { Type = "Widget", Name = "pet_menu", Pos = { 0, 0 },
  Size = { 0.5, 0.5 }, Children = {
  { Name = "pet_bg", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 } },
  { Name = "radial_item1_001", Pos = { 0, 0.3 }, Size = { 0.05, 0.05 } },
  { Name = "radial_item1_002", Pos = { 0.05, 0.3 }, Size = { 0.05, 0.05 } },
  { Name = "radial_item1_003", Pos = { 0.1, 0.3 }, Size = { 0.05, 0.05 } },
  { Name = "radial_item2_001", Pos = { 0, 0.4 }, Size = { 0.05, 0.05 } },
  { Name = "radial_exit", Pos = { 0.4, 0 }, Size = { 0.05, 0.05 } },
} })";

class ShopPetTest : public pet_test::PetFixture {
 protected:
  void SetUp() override {
    PetFixture::SetUp();
    std::filesystem::create_directories("ui");
    Write("infos/pet_actions.lua", kShopPetActions);
    pet::ResetPetTables();
    store_ = std::make_unique<CucGameRMS>();
    store_->SetSaveLocation(std::filesystem::current_path().string() + "/", "pets.rms");
    store_->Load();
    ASSERT_TRUE(store_->AddProfile("Ann", "", ""));
    GameRMS::SetInstance(store_.get());
  }
  void TearDown() override {
    CucPetManager::ResetInstance();
    GameRMS::SetInstance(nullptr);
    store_.reset();
    PetFixture::TearDown();
  }
  // A new pet of the record "Rex", made current and handed to the profile.
  pet::Pet* MakeCurrentPet() {
    pet::Pet* made = pet::CreatePet("Rex").release();
    OnPetChosen(made, nullptr);
    return made;
  }
  static std::string Action(pet::Pet* pet) { return ActionName(*pet); }
  static bool Logged(int level, const std::string& text) {
    const std::vector<std::string> lines = Texts(level);
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }

  std::unique_ptr<CucGameRMS> store_;
};

TEST_F(ShopPetTest, PosesFallBackToDefaultAtAnAnimationEndOnly) {
  struct Case {
    int32_t state;
    bool hintReady;
    bool handled;
    const char* action;  // after the animation end
  } cases[] = {
      {CucPetManager::kMouseOver, false, true, "default"},  // the pointer is not over the pet
      {CucPetManager::kInactive, false, true, "inactive"},
      {CucPetManager::kInactive, true, true, "default"},
      {CucPetManager::kDefault, false, false, "default"},
  };
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  const Vec2 pointer = mouse.position;
  mouse.position = Vec2(-10.0f, -10.0f);
  pet::Pet* pet = MakeCurrentPet();
  CucPetManager& manager = CucPetManager::Instance();
  CucGameUI& screen = CucGameUI::Instance();
  for (const Case& c : cases) {
    screen.RestartHintRecharge();
    if (c.hintReady) screen.UpdateHintButton(screen.GetHintTimer().duration + 1.0f);
    ASSERT_EQ(screen.GetHintTimer().remaining < 0.0f, c.hintReady);
    manager.SetPetState(c.state, true);
    EXPECT_EQ(Action(pet), CucPetManager::GetStateActionName(c.state));
    EXPECT_EQ(CucPetManager::OnPetAnimationEnd("x", pet), c.handled) << c.state;
    EXPECT_EQ(Action(pet), c.action) << c.state << " " << c.hintReady;
  }
  mouse.position = pointer;
  // A change without force only records the state.
  manager.SetPetState(CucPetManager::kInactive, false);
  EXPECT_EQ(manager.GetState(), CucPetManager::kInactive);
  EXPECT_EQ(Action(pet), "default");
}

// A treat arriving at the pet: only a pet that was tired when the treat was clicked (the click
// woke it) or is tired now performs the treat's action.
TEST_F(ShopPetTest, OnlyATiredPetActsOnATreat) {
  struct Case {
    int32_t stateAtArrival;
    bool wasInactive;
    const char* action;
  } cases[] = {
      {CucPetManager::kDefault, true, "treat"},
      {CucPetManager::kInactive, false, "treat"},
      {CucPetManager::kDefault, false, "default"},
      {CucPetManager::kMouseOver, false, "mouseover"},
  };
  pet::Pet* pet = MakeCurrentPet();
  CucSpecialItemInfo record;
  record.Name = "bone";
  record.PetAction = "treat";
  for (const Case& c : cases) {
    CucPetManager::Instance().SetPetState(c.stateAtArrival, true);
    CucSpecialItems::OnPetItemArrived(nullptr,
                                      CucSpecialItems::MakeArrivalData(&record, c.wasInactive));
    EXPECT_EQ(Action(pet), c.action) << c.stateAtArrival << " " << c.wasInactive;
  }
}

TEST_F(ShopPetTest, HoveringThePetItemDoesNotRestartTheMouseOverPose) {
  pet::Pet* pet = MakeCurrentPet();
  CucItemPet item(nullptr);
  item.OnHover(Vec2(0.5f, 0.5f));
  EXPECT_EQ(CucPetManager::Instance().GetState(), CucPetManager::kMouseOver);
  const pet::PetAction* first = pet->GetAction();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetName(), "mouseover");
  item.OnHover(Vec2(0.5f, 0.5f));
  EXPECT_EQ(pet->GetAction(), first);
  EXPECT_EQ(item.GetTypeName(), "cucpet");
  // A click on the pet item plays with the pet.
  item.OnClick(Vec2(0.5f, 0.5f));
  EXPECT_EQ(Action(pet), "play_fetch");
}

TEST_F(ShopPetTest, PlayActionsFollowKeywordsAndAlternate) {
  pet::Pet* pet = MakeCurrentPet();
  CucPetManager& manager = CucPetManager::Instance();
  EXPECT_EQ(manager.GetPlayActions(), std::vector<std::string>{"play_fetch"});
  // One action: every click plays it.
  for (int i = 0; i < 3; ++i) {
    manager.OnPetClicked();
    EXPECT_EQ(Action(pet), "play_fetch");
  }
  // The keyword alone offers nothing until the list is collected again.
  store_->SetKeywords("BALL", false, 0, true);
  EXPECT_EQ(manager.GetPlayActions().size(), 1u);
  manager.CollectPlayActions();
  ASSERT_EQ(manager.GetPlayActions().size(), 2u);
  EXPECT_EQ(manager.GetLastPlay(), -1);
  std::string previous;
  for (int i = 0; i < 12; ++i) {
    manager.OnPetClicked();
    EXPECT_NE(Action(pet), previous);
    previous = Action(pet);
  }
}

TEST_F(ShopPetTest, ChosenPetBelongsToTheProfileAndAMissingOneChangesNothing) {
  OnPetChosen(nullptr, nullptr);
  EXPECT_EQ(CucPetManager::Instance().GetPet(), nullptr);
  EXPECT_EQ(store_->GetPet(), nullptr);
  EXPECT_TRUE(Logged(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---"));
  pet::Pet* pet = MakeCurrentPet();
  EXPECT_EQ(CucPetManager::Instance().GetPet(), pet);
  EXPECT_EQ(store_->GetPet(), pet);
  EXPECT_EQ(store_->GetPetSlot(0).PetName, "Rex");
}

TEST_F(ShopPetTest, OnlyThePlayersOwnPetSetsItsActionKeywords) {
  // A dog on show plays its default action as well, but it is nobody's yet.
  // The game's own dog, whose keywords go to the profile, for this test only.
  struct GameDog {
    GameDog() { pet::PetFactory::Instance().Register("dog", &CucPetPuppy::Create, true); }
    ~GameDog() { pet::PetFactory::Instance().Register("dog", &pet::CreatePlainPet, true); }
  } gameDog;
  std::unique_ptr<pet::Pet> shown = pet::CreatePet("Rex");
  ASSERT_NE(shown, nullptr);
  shown->SetMode(0);
  EXPECT_EQ(Action(shown.get()), "default");
  EXPECT_FALSE(store_->TestKeywords("DOG_HOME", false));
  MakeCurrentPet();
  EXPECT_TRUE(store_->TestKeywords("DOG_HOME", false));
}

// A one-pet listener hears the first pet of each change; given to an id that has a two-pet
// callback it leaves that one in charge.
TEST_F(ShopPetTest, OnePetListenersHearTheFirstPetUnlessTheIdHasATwoPetOne) {
  static std::vector<std::string> heard;
  heard.clear();
  CucPetManager& manager = CucPetManager::Instance();
  manager.AddListenerOne(
      21, [](pet::Pet* first, num::ListenerKey, void*) {
        heard.push_back(first ? "one:" + first->GetInfo()->Name : std::string("one:none"));
      },
      nullptr);
  manager.AddListener(
      22, [](pet::Pet*, pet::Pet*, num::ListenerKey, void*) { heard.push_back("two"); }, nullptr);
  manager.AddListenerOne(
      22, [](pet::Pet*, num::ListenerKey, void*) { heard.push_back("one at 22"); }, nullptr);
  pet::Pet* pet = MakeCurrentPet();
  EXPECT_EQ(heard, (std::vector<std::string>{"one:Rex", "two"}));
  heard.clear();
  manager.ReleasePet(pet);  // the profile still owns it
  EXPECT_EQ(heard, (std::vector<std::string>{"one:none", "two"}));
}

// Menu actions behind a keyword: a plain pet offers them all, the game's dog only once the
// profile holds the keyword.
TEST_F(ShopPetTest, TheGamesDogOffersKeywordActionsOnlyOnceTheProfileHoldsThem) {
  std::unique_ptr<pet::Pet> plain = pet::CreatePet("Rex");
  ASSERT_NE(plain, nullptr);
  std::vector<pet::PetActionInfo*> closet;
  plain->CollectMenuActions("closet", closet);
  EXPECT_EQ(closet.size(), 2u);
  struct GameDog {
    GameDog() { pet::PetFactory::Instance().Register("dog", &CucPetPuppy::Create, true); }
    ~GameDog() { pet::PetFactory::Instance().Register("dog", &pet::CreatePlainPet, true); }
  } gameDog;
  std::unique_ptr<pet::Pet> dog = pet::CreatePet("Rex");
  ASSERT_NE(dog, nullptr);
  closet.clear();
  dog->CollectMenuActions("closet", closet);
  ASSERT_EQ(closet.size(), 1u);
  EXPECT_EQ(closet[0]->Name, "wear_collar");
  store_->SetKeywords("BOW", false, 0, true);
  closet.clear();
  dog->CollectMenuActions("closet", closet);
  EXPECT_EQ(closet.size(), 2u);
  // Without a save store nothing is held.
  GameRMS::SetInstance(nullptr);
  closet.clear();
  dog->CollectMenuActions("closet", closet);
  EXPECT_EQ(closet.size(), 1u);
  GameRMS::SetInstance(store_.get());
}

TEST_F(ShopPetTest, AReleasedPetIsForgottenByEveryViewFirst) {
  pet::Pet* pet = MakeCurrentPet();
  // A panel holding a pet widget, as the game screen and the menus do.
  auto* panel = new ui::UIWidget(nullptr, "pets_shown");
  auto* view = new pet::PetWidget(panel, "view");
  panel->AddChild(view);
  ui::UIManager::Instance().AddPanel(panel);
  view->SetPet(pet);
  static int notified = 0;
  static pet::Pet* told = reinterpret_cast<pet::Pet*>(1);
  notified = 0;
  CucPetManager::Instance().AddListener(
      7, [](pet::Pet*, pet::Pet* second, num::ListenerKey, void*) {
        ++notified;
        told = second;
      },
      nullptr);
  // Deleting the profile deletes its pet: nothing may still draw it.
  store_->DeleteProfile(0);
  EXPECT_EQ(view->GetPet(), nullptr);
  EXPECT_EQ(CucPetManager::Instance().GetPet(), nullptr);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(told, nullptr);
}

TEST_F(ShopPetTest, PetMenuFillsRingsByMenuAndTogglesClothing) {
  Write("ui/pet_menu.ui", kPetMenuPanel);
  pet::Pet* pet = MakeCurrentPet();
  CucPetMenuUI& menu = CucPetMenuUI::Instance();
  const std::vector<CucPetMenuUI::Group>& groups = menu.GetGroups();
  ASSERT_EQ(groups.size(), 2u);
  // "play" stays out; the third menu finds no ring.
  EXPECT_EQ(groups[0].name, "closet");
  EXPECT_EQ(groups[1].name, "food");
  EXPECT_TRUE(Logged(MSG_ERROR,
                      "ERROR!! There are more menu categories than there are widget groupings "
                      "to fit!!"));
  menu.Show(pet, 0.85f);
  ASSERT_NE(menu.GetPetWidget(), nullptr);
  EXPECT_EQ(menu.GetPetWidget()->GetPet(), pet);
  EXPECT_FLOAT_EQ(menu.GetPetWidget()->GetScale(), 0.85f);
  ui::UIWidget* collar = groups[0].slots[0].button;
  ui::UIWidget* bow = groups[0].slots[1].button;
  ui::UIWidget* spare = groups[0].slots[2].button;
  EXPECT_TRUE(collar->Visible && collar->Active);
  // The bow's keyword is not set: the placeholder, inactive.
  EXPECT_TRUE(bow->Visible);
  EXPECT_FALSE(bow->Active);
  EXPECT_FALSE(spare->Visible);

  menu.OnItemPressed(ui::kEventLmbRelease, collar);
  EXPECT_TRUE(pet->IsWearing("red_collar"));
  menu.OnItemPressed(ui::kEventLmbRelease, collar);
  EXPECT_FALSE(pet->IsWearing("red_collar"));
  menu.OnExit(ui::kEventLmbRelease, nullptr);
  EXPECT_EQ(menu.GetPet(), nullptr);
  EXPECT_EQ(menu.GetPetWidget()->GetPet(), nullptr);
}

// Escape on the menu is its X: the menu closes and the key goes no further (no pause menu).
TEST_F(ShopPetTest, EscapeClosesThePetMenuAsItsExitDoes) {
  Write("ui/pet_menu.ui", kPetMenuPanel);
  pet::Pet* pet = MakeCurrentPet();
  CucPetMenuUI& menu = CucPetMenuUI::Instance();
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  menu.Show(pet, 1.0f);
  popups.Tick(0.0f);
  gameflow::UIPopup* top = popups.GetTopPopup();
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->panel, menu.GetRoot());
  EXPECT_TRUE(hom::StepBackPopup(top));
  EXPECT_EQ(menu.GetPet(), nullptr);
  popups.Tick(0.0f);
  EXPECT_EQ(popups.GetPendingShows().size(), 0u);
}

TEST_F(ShopPetTest, ChoosePetPagesAndHandsOverOnlyTheChosenPet) {
  Write("infos/pets.lua", "pets = { { Name = 'Ace', Class = 'dog' }, { Name = 'Bo', Class = 'dog' },"
                          " { Name = 'Cy', Class = 'dog' }, { Name = 'Tom', Class = 'cat' } }");
  Write("ui/choose_pet_radialmenu.ui",
        "Panel = { Type = 'Widget', Name = 'choose_pet_radialmenu', Pos = { 0, 0 },"
        " Size = { 0.5, 0.5 }, Children = {"
        " { Name = 'radial_item1', Pos = { 0, 0 }, Size = { 0.1, 0.1 } },"
        " { Name = 'radial_item2', Pos = { 0.1, 0 }, Size = { 0.1, 0.1 } },"
        " { Name = 'radial_item4', Pos = { 0.2, 0 }, Size = { 0.1, 0.1 } },"
        " { Name = 'arrow_left', Pos = { 0, 0.2 }, Size = { 0.05, 0.05 } },"
        " { Name = 'arrow_right', Pos = { 0.1, 0.2 }, Size = { 0.05, 0.05 } },"
        " { Name = 'choose_button', Pos = { 0.2, 0.2 }, Size = { 0.05, 0.05 } },"
        " { Name = 'choosed_pet', Pos = { 0.3, 0.2 }, Size = { 0.1, 0.1 } },"
        " { Name = 'petname_txt', Pos = { 0.3, 0.3 }, Size = { 0.1, 0.05 } } } }");
  pet::ResetPetTables();
  pet::ChoosePetMenu& menu = pet::ChoosePetMenu::Instance();
  static std::unique_ptr<pet::Pet> taken;
  menu.chosenCallback = [](pet::Pet* chosen, void*) { taken.reset(chosen); };
  menu.Show();
  ui::UIWidget* panel = menu.GetPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->Visible);
  // The numbering stops at the gap; the cat's class is unknown.
  ASSERT_EQ(menu.GetItemWidgets().size(), 2u);
  ASSERT_EQ(menu.GetPets().size(), 3u);
  ui::UIWidget* left = panel->FindByName("arrow_left");
  ui::UIWidget* right = panel->FindByName("arrow_right");
  ui::UIWidget* choose = panel->FindByName("choose_button");
  EXPECT_FALSE(left->Active);
  EXPECT_TRUE(right->Active);
  EXPECT_FALSE(choose->Visible);

  menu.SelectItem(ui::kEventLmbRelease, panel->FindByName("radial_item1"));
  pet::Pet* first = menu.GetPets()[0].get();
  EXPECT_EQ(menu.GetChosenWidget()->GetPet(), first);
  EXPECT_TRUE(choose->Visible);
  EXPECT_EQ(panel->FindByName("petname_txt")->GetText(), first->GetInfo()->Name);

  menu.ScrollRight(ui::kEventLmbRelease, right);
  EXPECT_TRUE(left->Active);
  EXPECT_FALSE(right->Active);  // the last pet is in the last item
  EXPECT_EQ(menu.GetChosenWidget()->GetPet(), first);
  menu.ScrollRight(ui::kEventLmbRelease, right);
  // A trailing item without a pet changes nothing when pressed.
  EXPECT_EQ(menu.GetItemWidgets()[1]->GetPet(), nullptr);
  menu.SelectItem(ui::kEventLmbRelease, panel->FindByName("radial_item2"));
  EXPECT_EQ(menu.GetChosenWidget()->GetPet(), first);
  // The left arrow pages back: the last pet in the last item again, then the first page.
  EXPECT_TRUE(left->FireEvent(ui::kEventLmbRelease));
  EXPECT_EQ(menu.GetItemWidgets()[1]->GetPet(), menu.GetPets()[2].get());
  EXPECT_FALSE(right->Active);
  EXPECT_TRUE(left->FireEvent(ui::kEventLmbRelease));
  EXPECT_EQ(menu.GetItemWidgets()[0]->GetPet(), first);
  EXPECT_FALSE(left->Active);
  EXPECT_FALSE(left->Visible);
  EXPECT_TRUE(right->Active);

  menu.Choose(ui::kEventLmbRelease, choose);
  EXPECT_EQ(taken.get(), first);
  menu.Tick(0.0f);
  EXPECT_TRUE(menu.GetPets().empty());
  EXPECT_FALSE(panel->Visible);
  EXPECT_EQ(menu.GetChosenWidget()->GetPet(), nullptr);
  taken.reset();
}

TEST(CucFlightTest, FlightsBendAwayFromTheMiddleAndTheMiddleBendsLeft) {
  struct Case {
    float x, width, bend;
  } cases[] = {{0.45f, 0.1f, -0.1f}, {0.46f, 0.1f, 0.1f}, {0.0f, 0.2f, -0.1f}, {0.8f, 0.1f, 0.1f}};
  for (const Case& c : cases) {
    CucItemPet item(nullptr);
    item.SetPositionField(Vec2(c.x, 0.3f));
    item.SetSize(Vec2(c.width, 0.1f));
    EXPECT_FLOAT_EQ(CucFlightBend(&item), c.bend) << c.x;
    CucItemTransitionPetAction flight(&item, nullptr, nullptr);
    EXPECT_FLOAT_EQ(flight.ArcHeight(), c.bend);
    EXPECT_EQ(flight.Spins(), 1);
  }
}

}  // namespace
