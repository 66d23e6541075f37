/*
 * Runs the shop game state. LoadShop looks up the shop record, swaps in a pooled room loaded from
 * it and makes sure a pet item stands there. PlaceRoomItems then shows or hides each room item by
 * the shop item table and the store's ownership flags. Enter resets per-visit flags and queues the
 * shop's dialog, which is shown once per keyword. OnUpdate does one step per frame, in this order:
 * the dialog, the tutorial question, choosing a pet, one pending event, fetching events, going to
 * the map and then the tutorial pointer. The button handlers bound by BindButtons lead to other
 * states and popups, and most refuse while the profile has no pet.
 */
#include "game/shop/cuc_shop.h"

#include "shell/game_app.h"
#include "gameflow/achievements.h"
#include "core/log.h"
#include "core/string_util.h"
#include "game/pet/pet_choose_menu.h"
#include "game/pet/pet_tables.h"
#include "game/screens/cuc_dev_menu.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_game_room.h"
#include "game/screens/cuc_pause_ui.h"
#include "game/screens/cuc_pet_manager.h"
#include "game/screens/cuc_trophy_ui.h"
#include "game/screens/cuc_tutorial.h"
#include "game/shop/cuc_buy_furniture_ui.h"
#include "game/shop/cuc_item_pet.h"
#include "game/shop/cuc_moregames_ui.h"
#include "game/shop/cuc_pet_menu_ui.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/cuc_tables_shop.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_popup.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "script/script_constants.h"
#include "ui/console.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// A bought piece fades into the room with its sparkle in about this long.
constexpr float kRevealHoldSeconds = 1.5f;
// Matched against key.code in OnKeyDown, where it counts only in developer mode.
constexpr uint32_t kKeyL = 76;

hom::HOMGameRMS* ShopStore() {
  return hom::HOMGameRMS::Instance();
}

// With no store no keywords hold.
bool ShopKeywordsHold(const std::string& list) {
  hom::HOMGameRMS* store = ShopStore();
  return store && store->TestKeywords(list, false);
}

void ShopSetKeywords(const std::string& list) {
  // With no store nothing is set.
  if (hom::HOMGameRMS* store = ShopStore()) store->SetKeywords(list, false, 0, true);
}

// The shop's choose-pet callback: once the pet is the player's, the shop goes on to the map.
void OnShopPetChosen(pet::Pet* pet, void* user) {
  // The base handler runs first; the shop leaves for the map only when a pet was chosen, the flow
  // is still in "shop" and the tutorial does not keep the player here.
  OnPetChosen(pet, user);
  if (!pet) return;
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  if (!util::EqualsNoCase(flow.GetCurrentStateName(), "shop")) return;
  CucShopState* shop = FindShopState();
  if (shop && shop->KeepsPlayerForTutorial()) return;
  SetShopGoToMap();
}

// A panel of the UI manager that is loaded and shown.
ui::UIWidget* ShownPanel(const char* name) {
  // A hidden or unloaded panel gives null, so callers act only on open menus.
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(name);
  return panel && panel->Visible ? panel : nullptr;
}

}  // namespace

// Null also when the state named "shop" is not a CucShopState.
CucShopState* FindShopState() {
  return dynamic_cast<CucShopState*>(
      gameflow::GameFlowManager::Instance().Find(CucShopState::kStateName));
}

// No profile, subgame, room or first record gives false; otherwise the current room must differ,
// case-insensitively, from the first game's name.
bool CucShopState::TutorialPointsHere() {
  hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent();
  hom::HOMSubgame* record = profile ? profile->GetCurrentSubgame() : nullptr;
  const CucGameInfo* first = CucGameData::Instance().FirstRecord();
  return record && !record->currentRoom.empty() && first &&
         !util::EqualsNoCase(first->Name, record->currentRoom);
}

void SetShopGoToMap() {
  if (CucShopState* shop = FindShopState()) shop->SetGoToMap(true);
}

CucShopState::CucShopState(camera::AbstractCamera* camera)
    : CucGameState(camera, kPanelFile), achievements_(g_app ? g_app->GetAchievements() : nullptr) {
  for (ui::UIWidget** w : {&mapButton_, &menuButton_, &buyButton_, &petButton_, &playButton_,
                           &moreGamesButton_, &awardButton_, &moneyCounter_}) {
    watch_.Watch(w);
  }
}

std::string CucShopState::GetLoadedName() const {
  return shop_ ? shop_->Name : std::string();
}

CucShopState::~CucShopState() {
  pendingDialog_.clear();
  pending_.clear();
  // room_ is cleared before the room goes back to the pool, so the state never holds a freed room.
  if (room_) {
    hom::HOMRoom* room = room_;
    room_ = nullptr;
    hom::HOMRoomPool::Instance().Free(room);
  }
}

std::string CucShopState::GetMusicSetName() {
  return shop_ ? shop_->MusicSet : std::string();
}

bool CucShopState::HasPet() const {
  return CucPetManager::Instance().GetPet() != nullptr;
}

bool CucShopState::Update(float dt) {
  // The choose-pet menu is ticked every frame, before the base update.
  pet::ChoosePetMenu::Instance().Tick(dt);
  return CucGameState::Update(dt);
}

// --- Loading and placing --------------------------------------------------------------------

void CucShopState::Load(const std::string& name) {
  LoadShop(name);
}

bool CucShopState::LoadShop(const std::string& name) {
  // A profile change since the last load rebuilds the room.
  CucGameRMS* store = CucGameRMS::Instance();
  const bool reload = store && store->TakeShopReload();
  // The same shop, already loaded and with no reload due, only has its items placed again from a
  // reset room.
  if (room_ && shop_ && util::EqualsNoCase(name, shop_->Name) && !reload) {
    PlaceRoomItems(true);
    return true;
  }
  // An unknown name leaves shop_ null, so PlaceRoomItems and AwardTrophies do nothing until a load
  // succeeds.
  shop_ = CucShopData::Instance().Find(name);
  if (!shop_) {
    VLOG(MSG_WARNING, "Unable to load shop " << name << " !!!");
    return false;
  }
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  if (room_) {
    hom::HOMRoom* old = room_;
    room_ = nullptr;
    pool.Free(old);
  }
  // On a failed load the new room goes back to the pool and room_ stays null, since the old room
  // was already freed.
  hom::HOMRoom* room = pool.Allocate(this);
  if (!room->Load(shop_->Room)) {
    pool.Free(room);
    return false;
  }
  room_ = room;
  const float scale = script::ScriptConstants::Lookup("PET_SHOP_SCALE", 1.0f);
  hom::HOMItem* petItem = FindPetItem();
  if (!petItem) {
    auto* made = new CucItemPet(room_);
    // The stand-in pet item is the shop's own: nothing of it goes to the item-state store.
    made->SetRecordChanges(false);
    made->SetRestoreChanges(false);
    made->Init(kPetItemName, std::string(), 512, 384, 32, 32, -1, std::string());
    room_->Items.AddToItemList(made);
    petItem = made;
  }
  // Both a found and a made pet item are activated; the scale applies only to a CucItemPet.
  petItem->SetActive(true);
  if (auto* asPet = dynamic_cast<CucItemPet*>(petItem)) asPet->SetPetScale(scale);
  PlaceRoomItems(true);
  return true;
}

hom::HOMItem* CucShopState::FindPetItem() const {
  if (!room_) return nullptr;
  for (hom::HOMItem* item : room_->Items.Items()) {
    // The first item whose type is "cucpet", in list order.
    if (item && util::EqualsNoCase(item->GetTypeName(), "cucpet")) return item;
  }
  return nullptr;
}

void CucShopState::PlaceRoomItems(bool immediate) {
  if (!shop_ || !room_) return;
  // Immediate placing resets the room and sets visibility directly; otherwise the items' SHOW_ITEM
  // and HIDE_ITEM actions run.
  if (immediate) room_->Reset();
  auto* store = CucGameRMS::Instance();
  // Items may start actions that add items: walk a copy.
  const std::vector<hom::HOMItem*> items = room_->Items.Items();
  for (hom::HOMItem* item : items) {
    if (!item) continue;
    const CucShopItemInfo* record = CucShopItemData::Instance().Find(item->GetName());
    if (!record) continue;
    if (!util::EqualsNoCase(record->Shop, shop_->Name)) {
      VLOG(MSG_WARNING, "Room item " << item->GetName() << " belongs to a different shop!!!");
      continue;
    }
    // A free item shows when it is unique or the store owns nothing of its group; otherwise it
    // goes through the ownership check below, so an owned piece of the group replaces it.
    if (record->Purchase.empty()) {
      if (record->IsUnique || !(store && store->OwnsItemOfGroup(record->Group))) {
        item->SetVisible(true);
        continue;
      }
    }
    bool reveal = false;
    bool show = false;
    // An owned piece shows, animated when its show flag is set; both flags are cleared after use,
    // so the reveal plays only once.
    if (store && store->GetOwnedShopItemFlags(record, &reveal, &show)) {
      if (show) {
        item->RunActions("SHOW_ITEM");
      } else {
        item->SetVisible(true);
      }
      if (reveal && !record->RevealFX.empty()) {
        room_->CreateEffectOnItem(record->RevealFX, item, item, 1);
      }
      // An award the purchase earned opens once the piece stands in the room and the money
      // shows what it cost: its popup stops the shop, which would freeze both half done.
      if (!immediate && (reveal || show)) {
        revealHold_ = kRevealHoldSeconds;
        HoldAwards(true);
      }
      if (reveal || show) store->SetOwnedShopItemFlags(record, false, false);
      continue;
    }
    // A piece that is not owned and still shown is hidden.
    if (item->IsShown()) {
      if (immediate) {
        item->SetVisible(false);
      } else {
        item->RunActions("HIDE_ITEM");
      }
    }
  }
}

// --- Entering and leaving -------------------------------------------------------------------

bool CucShopState::Enter() {
  CucGameState::Enter();
  // -1 makes the first frame write the counter for any non-negative amount.
  shownMoney_ = -1;
  goToMap_ = false;
  // buttonsUnbound_ starts true and BindButtons clears it, so the buttons are bound on the first
  // Enter only.
  if (buttonsUnbound_) BindButtons();
  if (room_) PlaceRoomItems(true);
  CucPetManager& pets = CucPetManager::Instance();
  // The profile's pet is the current one in the shop (a profile chosen since the last visit).
  if (auto* store = CucGameRMS::Instance()) {
    if (store->GetPet() && store->GetPet() != pets.GetPet()) pets.SetPet(store->GetPet());
  }
  if (pets.GetPet()) pets.CollectPlayActions();
  QueueShopDialog();
  // Makes OnUpdate fetch the active events once nothing is pending.
  eventPass_ = true;
  tutorialPointer_ = IsTutorialOn();
  // Records the tutorial setting at entry, so a later switch-on is noticed in OnUpdate.
  tutorialWasOn_ = tutorialPointer_;
  pending_.clear();
  return true;
}

bool CucShopState::Exit() {
  CucGameState::Exit();
  // -1 stops any countdown; the hold is released at once.
  revealHold_ = -1.0f;
  HoldAwards(false);
  ClosePetMenus();
  goToMap_ = false;
  eventPass_ = true;
  pending_.clear();
  return true;
}

void CucShopState::ClosePetMenus() {
  if (ui::UIWidget* panel = ShownPanel("pet_radialmenu")) {
    // Firing the menu's own exit event closes it through its handler.
    if (ui::UIWidget* exit = panel->FindByName("radial_exit")) exit->FireEvent(ui::kEventLmbRelease);
  }
  if (ui::UIWidget* panel = ShownPanel("choose_pet_radialmenu")) {
    // Leaving with the menu open chooses the pet it shows.
    if (ui::UIWidget* choose = panel->FindByName("choose_button")) {
      choose->FireEvent(ui::kEventLmbRelease);
    }
    pet::ChoosePetMenu::Instance().Tick(0.0f);
  }
}

void CucShopState::QueueShopDialog() {
  const CucGameInfo* game = nullptr;
  if (hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent()) {
    if (hom::HOMSubgame* record = profile->GetCurrentSubgame()) {
      if (!record->currentRoom.empty()) game = CucGameData::Instance().Find(record->currentRoom);
    }
  }
  // Uses the current room's game or else the first game; e.g. ShopDialog "intro" is skipped once
  // "SHOPDIALOG_intro" holds.
  if (!game) game = CucGameData::Instance().FirstRecord();
  if (!game || game->ShopDialog.empty()) return;
  if (ShopKeywordsHold("SHOPDIALOG_" + game->ShopDialog)) return;
  pendingDialog_ = game->ShopDialog;
  // Makes OnUpdate set the keyword after opening, so the dialog is not queued on later visits.
  dialogKeyword_ = true;
}

// --- The frame --------------------------------------------------------------------------------

void CucShopState::HoldAwards(bool hold) {
  // Only a change writes achievements->hold.
  if (hold == holdingAwards_) return;
  holdingAwards_ = hold;
  if (Achievements* achievements = g_app ? g_app->GetAchievements() : nullptr) {
    achievements->hold = hold;
  }
}

void CucShopState::OnUpdate(float dt, bool) {
  // Counts down from 1.5 s; the hold lasts until the value goes below 0, then stays released until
  // the next reveal.
  if (revealHold_ >= 0.0f) {
    revealHold_ -= dt;
    HoldAwards(revealHold_ >= 0.0f);
  }
  if (moneyCounter_) {
    const int32_t money = GetGameVariable(kVarMoney);
    // The text is rewritten only when the amount changes.
    if (money != shownMoney_) {
      shownMoney_ = money;
      moneyCounter_->SetText(util::IntToGroupedString(money, ',', 3));
    }
  }
  // Every branch below returns, so a frame does one step; the dialog waits until a room exists.
  if (!pendingDialog_.empty()) {
    if (!room_) return;
    const std::string name = std::move(pendingDialog_);
    // The moved-from string is cleared so the branch cannot run again.
    pendingDialog_.clear();
    OpenCucDialog(room_, name);
    if (dialogKeyword_) {
      dialogKeyword_ = false;
      ShopSetKeywords("SHOPDIALOG_" + name);
    }
    return;
  }
  if (GetGameVariable(kVarTutorials) == 0 && CucTutorial::Instance().AskToStart()) return;
  // Tutorials switched on during the visit arm the pointer again.
  if (!tutorialWasOn_ && IsTutorialOn()) {
    tutorialWasOn_ = true;
    tutorialPointer_ = true;
  }
  if (!HasPet()) {
    // While the choose menu is open nothing else runs; otherwise it is shown, told to call back
    // here and given its first item.
    if (ShownPanel("choose_pet_radialmenu")) return;
    pet::ChoosePetMenu& menu = pet::ChoosePetMenu::Instance();
    menu.chosenCallback = &OnShopPetChosen;
    menu.userWord = this;
    menu.Show();
    if (ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("choose_pet_radialmenu")) {
      if (ui::UIWidget* first = panel->FindByName("radial_item1")) {
        menu.SelectItem(ui::kEventLmbRelease, first);
      }
    }
    CompleteTutorialStep(0);
    return;
  }
  if (!pending_.empty()) {
    // One event per frame runs its action and shows a trophy when it has both a description and an
    // image; then it is marked and dropped, and an empty queue sets eventPass_ again.
    const CucEventsInfo* event = pending_.front();
    if (!event->Action.empty() && room_) room_->RunActions(event->Action, false, std::string());
    if (!event->Desc.empty() && !event->Image.empty()) {
      CucTrophyUI::Instance().Show(event->Name, event->Desc, event->Image);
    }
    CucEventsData::Instance().MarkNotified(event);
    pending_.erase(pending_.begin());
    if (pending_.empty()) eventPass_ = true;
    return;
  }
  if (eventPass_) {
    eventPass_ = false;
    std::vector<CucEventsInfo*> active;
    CucEventsData::Instance().GetActiveEvents(active, true);
    pending_.insert(pending_.end(), active.begin(), active.end());
    return;
  }
  if (goToMap_) {
    goToMap_ = false;
    // A pending story comes before the map.
    if (!GoToPendingStory(nullptr)) GoToGameMapState(std::string(), nullptr);
    return;
  }
  if (tutorialPointer_) {
    tutorialPointer_ = false;
    // The pointer fires once: step 12 at the buy button, otherwise step 13, after 12, at the pet
    // button.
    if (!TutorialPointsHere()) return;
    if (IsTutorialStepDue(12) && buyButton_) {
      CucTutorial::Instance().ShowStepAtWidget(12, buyButton_, -1.0f);
    } else if (IsTutorialStepDueAfter(13, 12) && petButton_) {
      CucTutorial::Instance().ShowStepAtWidget(13, petButton_, -1.0f);
    }
  }
}

// --- Buttons ----------------------------------------------------------------------------------

void CucShopState::BindButtons() {
  // Cleared first, so a state without a panel is not tried again on later Enters.
  buttonsUnbound_ = false;
  if (GetPanels().empty() || !GetPanels().front()) return;
  ui::UIWidget* panel = GetPanels().front();
  struct Binding {
    const char* name;
    ui::UIWidget** slot;
    ui::EventDelegate handler;
  };
  // Each entry names the widget, the pointer it fills and its left-release handler; a missing
  // widget leaves its pointer null.
  const Binding bindings[] = {
      {"shop_button_map", &mapButton_, ui::EventDelegate::Make<&CucShopState::OnMapButton>(this)},
      {"shop_button_menu", &menuButton_, ui::EventDelegate::Make<&CucShopState::OnMenuButton>(this)},
      {"shop_button_buy", &buyButton_, ui::EventDelegate::Make<&CucShopState::OnBuyButton>(this)},
      {"shop_button_pet", &petButton_, ui::EventDelegate::Make<&CucShopState::OnPetButton>(this)},
      {"shop_button_play", &playButton_, ui::EventDelegate::Make<&CucShopState::OnPlayButton>(this)},
      {"more_games_btn", &moreGamesButton_,
       ui::EventDelegate::Make<&CucShopState::OnMoreGamesButton>(this)},
      {"shop_button_award", &awardButton_,
       ui::EventDelegate::Make<&CucShopState::OnAwardButton>(this)},
  };
  for (const Binding& b : bindings) {
    *b.slot = panel->FindByName(b.name);
    if (*b.slot) (*b.slot)->SetEventDelegate(ui::kEventLmbRelease, b.handler);
  }
  if (moreGamesButton_) moreGamesButton_->SetVisible(MoreGamesAvailable);
  moneyCounter_ = panel->FindByName("money_counter");
  // Stays empty until OnUpdate writes the money.
  if (moneyCounter_) moneyCounter_->SetText(std::string());
}

void CucShopState::ShowGameOver() {
  gameflow::UIPopupManager::Instance().ShowPrompt(u"GAME_OVER", u"GAME_OVER_TXT", u"OK_TXT",
                                                  ui::EventDelegate(), false, false);
}

void CucShopState::OnMapButton(int32_t, ui::UIWidget*) {
  // Without a pet or a shop the button does nothing; a pending story, then a finished final game,
  // come before the map.
  if (!HasPet() || !shop_) return;
  if (GoToPendingStory(this)) return;
  if (GetGameVariable(kVarFinalGameDone) >= 1) {
    ShowGameOver();
    return;
  }
  GoToGameMapState(std::string(), nullptr);
}

void CucShopState::OnMenuButton(int32_t, ui::UIWidget*) {
  CucPauseUI::Instance().Show();
}

void CucShopState::OnBuyButton(int32_t, ui::UIWidget*) {
  if (HasPet()) CucBuyFurnitureUI::Instance().Show(this);
}

void CucShopState::OnPetButton(int32_t, ui::UIWidget*) {
  pet::Pet* pet = CucPetManager::Instance().GetPet();
  if (!pet) return;
  // Shows the pet at 0.85 scale and completes tutorial step 13.
  CucPetMenuUI::Instance().Show(pet, 0.85f);
  CompleteTutorialStep(13);
}

void CucShopState::OnPlayButton(int32_t eventId, ui::UIWidget* widget) {
  if (!HasPet()) return;
  // A level won and left through the pause leads on by its story first.
  if (GoToPendingStory(this)) return;
  if (GetGameVariable(kVarFinalGameDone) >= 1) {
    ShowGameOver();
    return;
  }
  // A map visit that is due goes through the map button's checks instead.
  if (GetGameVariable(kVarMapVisitPending) >= 1) {
    OnMapButton(eventId, widget);
    return;
  }
  std::string game;
  bool same = false;
  if (hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent()) {
    if (hom::HOMSubgame* record = profile->GetCurrentSubgame()) {
      game = record->currentRoom;
      // True only when the current and previous rooms are both set and equal, case-insensitively.
      same = !record->currentRoom.empty() && !record->previousRoom.empty() &&
             util::EqualsNoCase(record->currentRoom, record->previousRoom);
    }
  }
  // Without a current room the first game is played.
  if (game.empty() && shop_) {
    if (const CucGameInfo* first = CucGameData::Instance().FirstRecord()) game = first->Name;
  }
  if (game.empty() || !CucGameData::Instance().Find(game)) {
    VLOG(MSG_ERROR, "Error! Could not load game " << game << " from shop Play Now !!!");
    return;
  }
  GoToPlayState(game, same, this);
}

void CucShopState::OnMoreGamesButton(int32_t, ui::UIWidget*) {
  if (MoreGamesAvailable) hom::HOMPopupContainer::Instance().Show(CucMoregamesUI::kName, false, false);
}

void CucShopState::OnAwardButton(int32_t eventId, ui::UIWidget* widget) {
  if (achievements_) achievements_->ShowList(eventId, widget);
}

void CucShopState::OnKeyDown(const input::KeyRecord& key) {
  if (console::Console::Instance().open) return;
  hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
  // With the console closed, L in developer mode toggles the "alphagrid" effect; all other keys go
  // to the base state.
  if (key.code == kKeyL && options && options->IsDeveloperMode() && room_) {
    if (room_->FindRoomEffect("alphagrid", nullptr)) {
      room_->StopRoomEffect("alphagrid", false);
    } else {
      room_->StartRoomEffect("alphagrid");
    }
    return;
  }
  CucGameState::OnKeyDown(key);
}

// --- Developer aid ----------------------------------------------------------------------------

void CucShopState::BuildDebugMenu() {
  CucGameState::BuildDebugMenu();
  AddShopDevMenu(this, [](uintptr_t state, uintptr_t all) {
    // The dev menu passes the state as an integer; a nonzero second value awards all.
    reinterpret_cast<CucShopState*>(state)->AwardTrophies(all != 0);
  });
}

void CucShopState::RemoveDebugMenuItems() {
  CucGameState::RemoveDebugMenuItems();
  RemoveShopDevMenu();
}

// Without all, only the first missing shop-item keyword is set, or, when none is missing, the
// first missing pet-action keyword. With all, every missing keyword is set. Any new keyword sets
// eventPass_, so events are fetched again.
void CucShopState::AwardTrophies(bool all) {
  if (!shop_) return;
  bool any = false;
  std::vector<CucShopItemInfo*> items;
  CucShopItemData::Instance().GetItemsForShop(shop_->Name, items, std::string());
  for (CucShopItemInfo* item : items) {
    if (item->Unlock.empty() || ShopKeywordsHold(item->Unlock)) continue;
    ShopSetKeywords(item->Unlock);
    any = true;
    if (!all) break;
  }
  if (all || !any) {
    for (pet::PetActionInfo* action : pet::PetActionData::Instance().GetRecords()) {
      if (!action || action->HasKeyword.empty() || ShopKeywordsHold(action->HasKeyword)) continue;
      ShopSetKeywords(action->HasKeyword);
      any = true;
      if (!all) break;
    }
  }
  if (any) eventPass_ = true;
}
