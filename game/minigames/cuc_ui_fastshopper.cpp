/*
 * Runs the fast shopper's counter panel. Customers walk up to fixed places, each takes one queued
 * request, and loses patience hearts as time passes. On a find the customer leaves and drops money
 * at its place, which collects itself after a countdown or on a click. SetItemList feeds the
 * request queue, and Update walks customers in and out, ages patience and money, and seats the
 * next request where the money is gone. Customers move between pool_ (parked) and seated_ (walking
 * or waiting), and customers_ owns them. Close saves each seated customer's request, picture and
 * remaining patience to the game store so that seating the same request restores them.
 */
#include "game/minigames/cuc_ui_fastshopper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/audio_manager.h"
#include "core/log.h"
#include "core/random_gen.h"
#include "core/string_util.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_game_ui.h"
#include "game/minigames/cuc_minigame_fastshopper.h"
#include "game/tables/cuc_tables_shop.h"
#include "game/screens/cuc_tutorial.h"
#include "game/tables/game_variables.h"
#include "hom/room/hom_dialog.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "script/script_constants.h"
#include "ui/ui_mover.h"
#include "ui/ui_roller.h"
#include "ui/ui_widget.h"

namespace {

const char* const kCircles[] = {"ui_customercircle_004", "ui_customercircle_003",
                                "ui_customercircle_002", "ui_customercircle_001"};

// Home positions of the places, kept as a function-local static so they outlive each UI. Only a
// Load that finds them empty fills them, and they stay until ClearHomePositions.
std::vector<Vec2>& HomeSlot() {
  static std::vector<Vec2> homes;
  return homes;
}

// Heart levels 0, 1 and 2 pick the first three names. Every other level, including -1 and levels 3
// to 5, uses the last one.
const char* CircleFor(int32_t level) {
  if (level < 0 || level >= 3) return kCircles[3];
  return kCircles[level];
}

// The panel's address serves as the listener key, so RemoveListener finds what AddListener
// registered.
uint64_t ListenerKey(const void* panel) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(panel));
}

// Patience runs in every play mode except the one whose value is 2.
bool Timed() {
  return GetGameVariable(kVarPlayMode) != 2;
}

// Flags the top open minigame to close, unless it is the owner, has already been asked, or is
// solved.
void AskTopToClose(const hom::HOMMinigameBase* owner) {
  hom::HOMMinigameBase* top = hom::HOMOpenMinigames::Instance().Top();
  if (top && top != owner && !top->closeRequested && !top->solved) {
    top->closeRequested = true;
  }
}

}  // namespace

// --- CustomerImagePool --------------------------------------------------------------------------

CustomerImagePool& CustomerImagePool::Instance() {
  static CustomerImagePool pool;
  return pool;
}

// Rebuilds the pool, which re-reads CUSTOMER_COUNT and clears every mark.
void CustomerImagePool::Reset() {
  Instance() = CustomerImagePool();
}

CustomerImagePool::CustomerImagePool() {
  // CUSTOMER_COUNT gives the number of pictures, 25 by default. A value that is not finite or lies
  // outside 1 to 9999 gives an empty pool, and a fraction is truncated, so 12.7 gives 12.
  const float count = script::ScriptConstants::Lookup("CUSTOMER_COUNT", 25.0f);
  const int32_t n = std::isfinite(count) && count >= 1.0f && count < 10000.0f
                        ? static_cast<int32_t>(count)
                        : 0;
  marks_.assign(static_cast<size_t>(n), false);
}

// An out-of-range index counts as unused.
bool CustomerImagePool::IsUsed(int32_t index) const {
  return index >= 0 && index < Count() && marks_[static_cast<size_t>(index)];
}

std::string CustomerImagePool::PictureName(int32_t index) {
  char text[32];
  // The index is zero-based and the name one-based, with at least three digits: index 4 gives
  // ui_customer_005.
  std::snprintf(text, sizeof(text), "ui_customer_%.3i", index + 1);
  return text;
}

// Takes the r-th free picture, counting from index 0 and wrapping round. With count 5, marks
// {T,F,F,T,F} and r 3: free indices 1, 2 and 4 bring r down to 0, the search wraps, and index 1 is
// taken. The loop ends because at least one free picture exists.
int32_t CustomerImagePool::TakeRandom() {
  // No marks or none free: picture 1, unmarked, instead of a modulo by zero or an endless
  // search.
  const int32_t count = Count();
  if (count < 1 || std::find(marks_.begin(), marks_.end(), false) == marks_.end()) return 0;
  int32_t r = RandomGen::Instance().RangeInt(0, 0x7fff) % count;
  for (int32_t i = 0;; i = (i + 1) % count) {
    if (marks_[static_cast<size_t>(i)]) continue;
    if (r == 0) {
      marks_[static_cast<size_t>(i)] = true;
      return i;
    }
    --r;
  }
}

// An index in range is marked and returned even if it was already taken. Anything else falls back
// to a random free picture.
int32_t CustomerImagePool::Take(int32_t index) {
  if (index >= 0 && index < Count()) {
    marks_[static_cast<size_t>(index)] = true;
    return index;
  }
  return TakeRandom();
}

// Parses the digits after the last underscore as a one-based number, so "ui_customer_005" gives
// index 4. A name with no underscore, with one at the start or end, or with a number out of range
// gives -1. atoi stops at the first non-digit.
int32_t CustomerImagePool::IndexOfName(const std::string& picture) const {
  const size_t under = picture.rfind('_');
  if (under == std::string::npos || under == 0 || under + 1 >= picture.size()) return -1;
  const int32_t index = std::atoi(picture.c_str() + under + 1) - 1;
  return index >= 0 && index < Count() ? index : -1;
}

void CustomerImagePool::TakeByName(const std::string& picture) {
  const int32_t index = IndexOfName(picture);
  // A name that parses to no index leaves every mark as it was.
  if (index >= 0) marks_[static_cast<size_t>(index)] = true;
}

void CustomerImagePool::ReleaseByName(const std::string& picture) {
  const int32_t index = IndexOfName(picture);
  if (index >= 0) marks_[static_cast<size_t>(index)] = false;
}

void CustomerImagePool::ClearAll() {
  std::fill(marks_.begin(), marks_.end(), false);
}

// --- CucFastShopperUI ---------------------------------------------------------------------------

const std::vector<Vec2>& CucFastShopperUI::HomePositions() {
  return HomeSlot();
}

void CucFastShopperUI::ClearHomePositions() {
  HomeSlot().clear();
}

// bits holds a float copied into an int, as Close writes it. NaN, infinity, a negative value or
// one above duration all give the full duration, so a bad record restarts patience.
float CucFastShopperUI::SanePatience(int32_t bits, float duration) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof(value));
  if (!std::isfinite(value) || value < 0.0f || value > duration) return duration;
  return value;
}

CucFastShopperUI::CucFastShopperUI(hom::HOMRoom* room, ui::UIWidget* panel)
    : hom::HOMMinigameUIBase(room, panel) {
  kindName = CucMinigameFastShopper::kUIType;
}

// Any money still lying on the counter is paid without being added to the summary earnings. Every
// picture mark in the shared pool is then cleared.
CucFastShopperUI::~CucFastShopperUI() {
  StopListening();
  ClearCustomers();
  for (const Money& money : money_) {
    if (money.amount > 0) AddMoney(money.amount);
  }
  CustomerImagePool::Instance().ClearAll();
}

// pool_ and seated_ point into customers_, so all three are cleared together and no dangling
// pointer is left behind.
void CucFastShopperUI::ClearCustomers() {
  pool_.clear();
  seated_.clear();
  customers_.clear();
}

// A second call does nothing, because listening_ guards it.
void CucFastShopperUI::StopListening() {
  if (!listening_) return;
  hom::HOMPopupManager::Instance().opened.Unregister(this);
  hom::HOMOpenMinigames::Instance().onClosing.RemoveListener(ListenerKey(this));
  listening_ = false;
}

void CucFastShopperUI::Load() {
  const bool noHomes = HomeSlot().empty();
  // Patience length follows the game difficulty: 1 is medium, 2 is hard, and anything else, or no
  // store, is easy. Each defaults to 60 seconds.
  const int difficulty = hom::HOMGameRMS::Instance() ? hom::HOMGameRMS::Instance()->GetGameDifficulty() : 0;
  const char* timer = difficulty == 1   ? "FASTSHOPPER_TIMER_MEDIUM"
                      : difficulty == 2 ? "FASTSHOPPER_TIMER_HARD"
                                        : "FASTSHOPPER_TIMER_EASY";
  patienceTime_ = script::ScriptConstants::Lookup(timer, 60.0f);
  panel = CucGameUI::Instance().GetPanelWidget(kPanelIndex);
  // Without the game screen's panel, the customers and money from an earlier load are kept and
  // nothing new is built.
  if (!panel) return;
  const float moneyTime = script::ScriptConstants::Lookup("MONEY_DURATION", 4.0f);
  ClearCustomers();
  money_.clear();
  for (int i = 1; i <= kPlaces; ++i) {
    ui::UIWidget* widget = panel->FindByNameF("customer%i", i);
    if (!widget) {
      VLOG(MSG_WARNING, "Could not load widget customer" << i << " for fastshopper ui!!!");
      // A missing place makes no customer. On a first load it still pushes a zero home, so
      // HomeSlot stays indexed by place number.
      if (noHomes) HomeSlot().emplace_back(0.0f, 0.0f);
      continue;
    }
    Customer* c = customers_.emplace_back(std::make_unique<Customer>()).get();
    c->widget = widget;
    c->circle = widget->FindByNameF("customer%i_circle", i);
    c->icon = widget->FindByNameF("customer%i_icon", i);
    c->text = widget->FindByNameF("customer%i_text", i);
    c->value = widget->FindByNameF("customer%i_value", i);
    c->locked = widget->FindByNameF("customer%i_locked", i);
    for (int k = 0; k < 3; ++k) c->hearts[k] = widget->FindByNameF("customer%i_heart%i", i, k + 1);
    // slot is the zero-based place number. It links the customer to its home position and to the
    // money widget with the same number.
    c->slot = i - 1;
    c->patience = math::Counter(patienceTime_, patienceTime_);
    // Clicks on the body, the circle and the lock all go to OnCustomerClicked, which matches any
    // of the three.
    const ui::EventDelegate click = ui::EventDelegate::Make<&CucFastShopperUI::OnCustomerClicked>(this);
    for (ui::UIWidget* w : {c->widget, c->circle, c->locked}) {
      if (w) w->SetEventDelegate(ui::kEventLmbRelease, click);
    }
    pool_.push_back(c);
    if (noHomes) HomeSlot().push_back(widget->GetRelativePos());
  }
  // money%i shares its place number with customer%i, and FindMoneySlot relies on that match.
  for (int i = 1; i <= kPlaces; ++i) {
    ui::UIWidget* widget = panel->FindByNameF("money%i", i);
    if (!widget) continue;
    widget->SetEventDelegate(ui::kEventLmbRelease,
                             ui::EventDelegate::Make<&CucFastShopperUI::OnMoneyClicked>(this));
    widget->SetVisible(false);
    Money money;
    money.widget = widget;
    money.countdown = math::Counter(moneyTime, moneyTime);
    money.slot = i - 1;
    money_.push_back(money);
  }
  leftValue_ = panel->FindByName("customers_left_value");
  for (int i = 0; i < 2; ++i) rollers_[i] = panel->FindByNameF("cc_num%i", i + 1);
}

void CucFastShopperUI::Open() {
  instantCounters_ = true;
  CucGameUI& gameUI = CucGameUI::Instance();
  // Reopening for the same minigame only shows the panels and restarts each money countdown.
  // pendingMoney_ is recounted from the amounts still lying there, while seated customers and the
  // queue stay as they were.
  if (paired_ && paired_ == minigame) {
    gameUI.ShowMinigamePanel(kPanelIndex);
    gameUI.ShowInventoryPanel(true);
    pendingMoney_ = 0;
    for (Money& money : money_) {
      money.countdown.remaining = money.countdown.duration;
      if (money.amount > 0) ++pendingMoney_;
    }
    return;
  }
  paired_ = nullptr;
  // Pairing needs both the type name and the cast. Otherwise paired_ stays null, so money neither
  // counts down nor collects.
  if (minigame && minigame->IsType("ho_fastshopper")) {
    paired_ = dynamic_cast<CucMinigameFastShopper*>(minigame);
  }
  if (!paired_) {
    VLOG(MSG_WARNING, "Warning: fastshopper UI not properly paired with fastshopper minigame!!!");
  }
  // A fresh pairing parks every seated customer and frees its picture. The queue then refills
  // through SetItemList.
  queue_.clear();
  for (Customer* c : seated_) {
    CustomerImagePool::Instance().ReleaseByName(c->picture);
    pool_.push_back(c);
  }
  seated_.clear();
  const std::vector<Vec2>& homes = HomeSlot();
  for (Customer* c : pool_) {
    const Vec2 home = static_cast<size_t>(c->slot) < homes.size() ? homes[static_cast<size_t>(c->slot)]
                                                                   : Vec2(0.0f, 0.0f);
    // Parked left of the screen, not of the panel: a place left empty shows nothing over the
    // hint button.
    c->widget->SetPos(Vec2(0.0f, home.y));
    c->widget->SetScreenPos(Vec2(-c->widget->size.x, c->widget->position.y));
    // A negative walk.remaining marks a customer that is not walking.
    c->walk.remaining = -1.0f;
    c->leaving = false;
  }
  // An amount of -1 means no money lies at the place, which lets it seat a customer again.
  for (Money& money : money_) money.amount = -1;
  pendingMoney_ = 0;
  gameUI.ShowMinigamePanel(kPanelIndex);
  gameUI.ShowInventoryPanel(true);
  // Listeners are added once per open cycle. Close and the destructor remove them through
  // StopListening.
  if (!listening_) {
    hom::HOMPopupManager::Instance().opened.Register(this, &CucFastShopperUI::OnOverlayOpened, this);
    hom::HOMOpenMinigames::Instance().onClosing.AddListener(
        ListenerKey(this), &CucFastShopperUI::OnMinigameClosing, reinterpret_cast<uintptr_t>(this));
    listening_ = true;
  }
}

// Each seated customer is saved with its request, picture and remaining patience (the float's bits
// stored in an int), then parked with its picture freed. Update restores these when the same
// request is seated again.
void CucFastShopperUI::Close() {
  queue_.clear();
  CucGameRMS* store = CucGameRMS::Instance();
  // The store's older records are cleared first, so only the customers seated at this close are
  // kept.
  if (store) store->ClearFastShopperRecords();
  for (Customer* c : seated_) {
    if (store) {
      const float left = c->patience.remaining;
      int32_t bits = 0;
      std::memcpy(&bits, &left, sizeof(bits));
      store->SetFastShopperRecord(c->request, c->picture, bits);
    }
    CustomerImagePool::Instance().ReleaseByName(c->picture);
    pool_.push_back(c);
  }
  seated_.clear();
  for (Customer* c : pool_) {
    // Click handlers are cleared here, and Load sets them again.
    if (c->widget) c->widget->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
  }
  for (Money& money : money_) {
    if (money.widget) money.widget->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
  }
  // The last customer's money may still be dropping onto the counter as the won game closes:
  // it is paid now, into the level's earnings, so the summary counts what the money got.
  if (paired_ && paired_->solved) PayLyingMoney();
  StopListening();
  CucGameUI::Instance().ShowMinigamePanel(0);
}

// Pays every amount of 1 or more into the money and the summary earnings, then marks it gone. One
// register sound plays however many amounts were paid, and pendingMoney_ is zeroed even when
// nothing was paid.
void CucFastShopperUI::PayLyingMoney() {
  bool paid = false;
  for (Money& money : money_) {
    if (money.amount < 1) continue;
    AddMoney(money.amount);
    CucGameSummaryUI::Instance().AddEarnings(CucGameSummaryUI::kBonusMoney,
                                             static_cast<float>(money.amount));
    money.amount = -1;
    paid = true;
  }
  pendingMoney_ = 0;
  if (paid) audio::AudioManager::Instance().PlaySound("cash_register", false);
}

void CucFastShopperUI::Update(float dt) {
  hom::HOMMinigameUIBase::Update(dt);
  // 1. Walking and waiting customers.
  bool walked = false;
  // Walks backwards because a customer that finishes leaving is erased. A customer whose
  // walk.remaining is below zero is waiting, so only its patience ages.
  for (size_t n = seated_.size(); n-- > 0;) {
    Customer* c = seated_[n];
    if (c->walk.remaining < 0.0f) {
      UpdatePatience(c, dt);
      continue;
    }
    walked = true;
    c->walk.Advance(dt);
    // On arrival the customer snaps to its target. A leaving customer returns to the pool and
    // frees its picture, while an arriving one is refreshed to show the state of its request.
    if (c->walk.remaining < 0.0f) {
      c->widget->SetPos(c->target);
      if (c->leaving) {
        CustomerImagePool::Instance().ReleaseByName(c->picture);
        seated_.erase(seated_.begin() + static_cast<std::ptrdiff_t>(n));
        pool_.push_back(c);
      } else {
        RefreshCustomer(c);
      }
    } else {
      // t is the walk's progress. With duration 0.5 and 0.2 remaining, t is 0.6, so the customer
      // is 60% of the way from start to target.
      const float t = std::clamp(1.0f - c->walk.remaining / c->walk.duration, 0.0f, 1.0f);
      c->widget->SetPos(c->start + (c->target - c->start) * t);
    }
  }
  // 2. Money collects itself, except during the tutorial.
  if (pendingMoney_ > 0 && paired_ && !paired_->tutorial) {
    for (size_t i = 0; i < money_.size(); ++i) {
      if (money_[i].amount <= 0) continue;
      money_[i].countdown.Advance(dt);
      if (money_[i].countdown.remaining < 0.0f) CollectMoney(static_cast<int32_t>(i));
    }
  }
  // 3. The next customer walks in.
  if (!walked && !queue_.empty() && !pool_.empty()) {
    for (size_t p = 0; p < pool_.size(); ++p) {
      Customer* c = pool_[p];
      const int32_t m = FindMoneySlot(c->slot);
      // A place whose money still lies there (amount 0 or more) cannot be reused yet.
      if (m >= 0 && money_[static_cast<size_t>(m)].amount >= 0) continue;
      const Request request = queue_.front();
      c->request = request.name;
      // wanted multiplies the pay. Without a pairing each request counts as one.
      c->wanted = paired_ ? paired_->GetWantedCount(request.name) : 1;
      const std::vector<Vec2>& homes = HomeSlot();
      // With no saved home for the place, the widget's current spot is used.
      c->target = static_cast<size_t>(c->slot) < homes.size() ? homes[static_cast<size_t>(c->slot)]
                                                               : c->widget->GetRelativePos();
      // The customer starts kWalkHeights widget heights away along y from its home and walks to
      // it.
      c->start = c->target + Vec2(0.0f, kWalkHeights * c->widget->size.y);
      c->leaving = c->blocked = c->explained = false;
      c->walk = math::Counter(kWalkSeconds, kWalkSeconds);
      c->patience.remaining = c->patience.duration;
      for (int k = 0; k < 3; ++k) {
        if (c->hearts[k]) {
          ui::UIMover::AddPartZoom(c->hearts[k], 0.33f + 0.05f * static_cast<float>(k), 0.15f,
                                   true, std::string());
        }
      }
      c->widget->SetPos(c->start);
      if (c->text) c->text->SetText(request.text);
      std::string picture;
      int32_t bits = 0;
      CucGameRMS* store = CucGameRMS::Instance();
      // A request saved at Close gets its picture and remaining patience back. Otherwise a new
      // picture is chosen.
      if (store && store->GetFastShopperRecord(c->request, &picture, &bits)) {
        CustomerImagePool::Instance().TakeByName(picture);
        c->picture = picture;
        c->patience.remaining = SanePatience(bits, c->patience.duration);
      } else {
        AssignCustomerImage(c);
      }
      // -1 matches no real level, so the following UpdatePatience always sets the value text,
      // circle and lock once.
      c->heartLevel = -1;
      UpdatePatience(c, 0.0f);
      hom::HOMAudioManager::Instance().PlaySfx("customer_enter", 1.0f);
      seated_.push_back(c);
      queue_.erase(queue_.begin());
      pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(p));
      walked = true;
      break;
    }
  }
  // 4. Everything served: the money goes in, then the search over us is asked to close.
  if (paired_ && paired_->AreAllRequestsServed()) {
    // CollectMoney(-1) collects every collectable amount. The top search is asked to close only in
    // a frame where no money was collected and no customer walked.
    const bool collected = CollectMoney(-1);
    if (!collected && !walked) AskTopToClose(paired_);
  }
}

// Returns false only when a group find lies in a group that paired_ reports as listed. A name no
// seated customer asked for returns true with no effect. Otherwise the customer starts walking
// away, and its place's money is set.
bool CucFastShopperUI::ServeItem(hom::HOMItem* item, const hom::GroupInfo* group) {
  const hom::ItemInfo* record = item ? item->GetRecord() : nullptr;
  // A group find is matched by the group's name, and any other find by the item record's name.
  const std::string name = group ? group->Name : (record ? record->Name : std::string());
  if (group && paired_ && item && paired_->IsItemInListedGroup(item, true)) return false;
  const int32_t index = FindCustomerIndex(name);
  if (index < 0) return true;
  Customer* c = seated_[static_cast<size_t>(index)];
  c->start = c->widget->GetRelativePos();
  c->target = c->start + Vec2(0.0f, kWalkHeights * c->widget->size.y);
  c->walk = math::Counter(kWalkSeconds, kWalkSeconds);
  c->leaving = true;
  const int32_t m = FindMoneySlot(c->slot);
  if (m >= 0) {
    Money& money = money_[static_cast<size_t>(m)];
    // The pay is the threshold for the current heart level (never below 0) times wanted. For
    // example, a threshold of 20 and wanted 2 drop 40.
    money.amount = GetFastShopperHeartThreshold(std::max(c->heartLevel, 0)) * c->wanted;
    if (money.widget) {
      money.widget->SetStateImage(0, GetMoneyImageName(money.amount));
      money.widget->SetVisible(true);
      ui::UIMover::AddPartZoom(money.widget, 0.25f, 0.5f, true, std::string());
    }
    money.countdown.remaining = money.countdown.duration;
    ++pendingMoney_;
    if (IsTutorialStepDue(4)) CucTutorial::Instance().ShowStepAtWidget(4, money.widget, 0.0f);
  }
  hom::HOMAudioManager::Instance().PlaySfx("customer_leave", 1.0f);
  return true;
}

// Pays a customer whose request was saved at Close but found after the game closed. The level is 5
// minus five times the used fraction of patience: 45 of 60 s left is 0.25 used, so the level is 5
// - 1 = 4 and the pay is threshold(4) times wanted. An amount below 1 pays nothing.
void CucFastShopperUI::PayServedOnRestore(const std::string& name) {
  CucGameRMS* store = CucGameRMS::Instance();
  std::string picture;
  int32_t bits = 0;
  if (!paired_ || !store || !store->GetFastShopperRecord(name, &picture, &bits)) return;
  const float left = SanePatience(bits, patienceTime_);
  const float used = patienceTime_ > 0.0f ? std::clamp(1.0f - left / patienceTime_, 0.0f, 1.0f)
                                          : 0.0f;
  const int32_t level = 5 - static_cast<int32_t>(used * 5.0f);
  const int32_t amount = GetFastShopperHeartThreshold(level) * paired_->GetWantedCount(name);
  if (amount < 1) return;
  AddMoney(amount);
  CucGameSummaryUI::Instance().AddEarnings(CucGameSummaryUI::kBonusMoney,
                                           static_cast<float>(amount));
  audio::AudioManager::Instance().PlaySound("cash_register", false);
  VLOG(MSG_COMMENT, "Fastshopper: the customer of " << name << ", served as the game closed, paid "
                                                    << amount);
}

Vec2 CucFastShopperUI::GetCustomerPoint(const std::string& name) const {
  const int32_t index = FindCustomerIndex(name);
  // Nobody asks for the name, so the fixed point (0.5, 0.95) is returned.
  if (index < 0) return Vec2(0.5f, 0.95f);
  const ui::UIWidget* w = seated_[static_cast<size_t>(index)]->widget;
  return w->position + w->size * 0.5f;
}

// Among items matching a waiting customer's request by name or group, returns the one for the
// customer with the most patience used. Walking customers are skipped, and on a tie the first one
// found stays.
hom::HOMItem* CucFastShopperUI::PickHintTarget(const std::vector<hom::HOMItem*>& items) const {
  hom::HOMItem* best = nullptr;
  float bestScore = -1.0f;
  for (hom::HOMItem* item : items) {
    const hom::ItemInfo* record = item ? item->GetRecord() : nullptr;
    if (!record) continue;
    for (const Customer* c : seated_) {
      if (c->walk.remaining >= 0.0f) continue;
      if (!util::EqualsNoCase(record->Name, c->request) && !item->HasGroupName(c->request, true)) {
        continue;
      }
      const float score = c->patience.duration - c->patience.remaining;
      if (score > bestScore) {
        bestScore = score;
        best = item;
      }
    }
  }
  return best;
}

// The match ignores case and returns the first seated customer, walking or not, whose request
// matches.
int32_t CucFastShopperUI::FindCustomerIndex(const std::string& name) const {
  for (size_t i = 0; i < seated_.size(); ++i) {
    if (util::EqualsNoCase(seated_[i]->request, name)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t CucFastShopperUI::FindMoneySlot(int32_t slot) const {
  for (size_t i = 0; i < money_.size(); ++i) {
    if (money_[i].slot == slot) return static_cast<int32_t>(i);
  }
  return -1;
}

// An index of 0 or more collects just that money, and -1 collects all of it. Money counts only
// with a widget, an amount of 1 or more, and no mover still on the widget, so a drop still zooming
// in waits until it settles.
bool CucFastShopperUI::CollectMoney(int32_t index) {
  auto collectable = [](const Money& m) {
    return m.widget && m.amount >= 1 && !m.widget->HasMovers();
  };
  if (index >= 0) {
    if (static_cast<size_t>(index) >= money_.size()) return false;
    if (!collectable(money_[static_cast<size_t>(index)])) return false;
    OnMoneyClicked(ui::kEventLmbRelease, money_[static_cast<size_t>(index)].widget);
    return true;
  }
  bool any = false;
  for (size_t i = 0; i < money_.size(); ++i) {
    if (!collectable(money_[i])) continue;
    OnMoneyClicked(ui::kEventLmbRelease, money_[i].widget);
    any = true;
  }
  return any;
}

// A negative remaining marks a customer with no running patience and is left alone. Patience runs
// only in timed play and while the customer is not blocked, and it stops at 0. With 60 s and 30
// left, f is 0.5 and the level is 5 - 2 = 3, so all three hearts show; with none left the level is
// 0.
void CucFastShopperUI::UpdatePatience(Customer* c, float dt) {
  if (c->patience.remaining < 0.0f) return;
  const bool timed = Timed();
  if (timed && !c->blocked) c->patience.Advance(dt);
  if (c->patience.remaining < 0.0f) c->patience.remaining = 0.0f;
  const float f = std::clamp(1.0f - c->patience.remaining / c->patience.duration, 0.0f, 1.0f);
  const int32_t level = 5 - static_cast<int32_t>(f * 5.0f);
  for (int k = 0; k < 3; ++k) {
    if (c->hearts[k]) c->hearts[k]->SetVisible(timed && !c->blocked && k < level);
  }
  // The value text, the flyout and the refresh run only when the level changes.
  if (level == c->heartLevel) return;
  c->heartLevel = level;
  if (c->value) {
    c->value->SetText("$" + std::to_string(GetFastShopperHeartThreshold(level) * c->wanted));
  }
  // Falling to level 0, 1 or 2 flies out the heart with that index, the one that has just been
  // hidden.
  if (level < 3 && c->hearts[level]) {
    const ui::UIWidget* heart = c->hearts[level];
    hom::HOMEffectFactory::Instance().Create("heart_flyout", heart->position, heart->size, true, 0,
                                             nullptr);
  }
  RefreshCustomer(c);
}

// The text colour gives the request's state. It is red and blocked when the required special item
// is missing, dim yellow when the top search room has neither an item by that name nor any item in
// that group, and white otherwise. Being blocked stops patience, hides the hearts and shows the
// lock.
void CucFastShopperUI::RefreshCustomer(Customer* c) {
  c->blocked = false;
  if (c->text) {
    bool dim = false;
    if (!CucSpecialItemData::Instance().HasRequiredItem(c->request)) {
      c->text->SetTextColor(1.0f, 0.0f, 0.0f, 1.0f);
      c->blocked = true;
    } else {
      hom::HOMMinigameBase* top = hom::HOMOpenMinigames::Instance().Top();
      hom::HOMRoom* topRoom = top ? top->room : nullptr;
      // With no open search room the request counts as not findable.
      if (!topRoom) {
        dim = true;
      } else if (topRoom->FindItem(c->request)) {
        dim = false;
      } else {
        dim = topRoom->GetItemsInGroup(c->request, nullptr, true, true) < 1;
      }
      if (dim) {
        c->text->SetTextColor(0.5f, 0.5f, 0.0f, 1.0f);
        if (IsTutorialStepDueAfter(10, 8)) CucTutorial::Instance().ShowStep(10, 0.0f);
      } else {
        c->text->SetTextColor(1.0f, 1.0f, 1.0f, 1.0f);
      }
    }
  }
  if (c->icon && !c->picture.empty()) c->icon->SetStateImage(0, c->picture);
  if (c->circle) c->circle->SetStateImage(0, CircleFor(c->heartLevel));
  if (c->locked) c->locked->SetVisible(c->blocked);
}

// A special item's own picture is used without marking the pool. Other requests take a random free
// picture.
void CucFastShopperUI::AssignCustomerImage(Customer* c) {
  const CucSpecialItemInfo* special = CucSpecialItemData::Instance().Find(c->request);
  c->picture = special ? special->CustomerImage : std::string();
  if (!c->picture.empty()) return;
  c->picture = CustomerImagePool::PictureName(CustomerImagePool::Instance().TakeRandom());
}

// Also the path for automatic collection. It pays the money, shows the amount grouped by
// thousands, hides the drop with a zoom, and asks the minigame for one more customer. During the
// tutorial it instead ends step 4 and asks for a full subset.
void CucFastShopperUI::OnMoneyClicked(int32_t, ui::UIWidget* widget) {
  if (!paired_) return;
  auto it = std::find_if(money_.begin(), money_.end(),
                         [widget](const Money& m) { return m.widget == widget; });
  if (it == money_.end() || it->amount < 1) return;
  const int32_t amount = it->amount;
  AddMoney(amount);
  CucGameSummaryUI::Instance().AddEarnings(CucGameSummaryUI::kBonusMoney,
                                           static_cast<float>(amount));
  audio::AudioManager::Instance().PlaySound("cash_register", false);
  Vec2 position = widget->position;
  position.y -= widget->size.y * 0.5f;
  hom::HOMEffectFactory::Instance().Create(
      "moneyfx[$" + util::IntToGroupedString(amount, ',', 3) + "]", position, widget->size, true,
      0, nullptr);
  // Collected money leaves the counter: the zoom hides it when it ends.
  ui::UIMover::AddPartZoomHide(widget, 0.0f, 0.5f, false, "effects/ui_money_in.p2d");
  // -1 frees the place for the next customer and stops this money from being paid again.
  it->amount = -1;
  --pendingMoney_;
  int32_t more = 1;
  if (paired_->tutorial) {
    CucTutorial::CompleteStep(4);
    paired_->tutorial = false;
    paired_->idle = 0.0f;
    more = CucMinigameFastShopper::kSubsetSize;
  }
  paired_->RequestCustomers(more);
  paired_->UpdateGangwayTutorial();
}

// Clicking a seated customer whose special request has a NoReqDialog opens that dialog as a room
// dialog. Any other click does nothing.
void CucFastShopperUI::OnCustomerClicked(int32_t, ui::UIWidget* widget) {
  if (!room) return;
  for (Customer* c : seated_) {
    if (c->widget != widget && c->circle != widget && c->locked != widget) continue;
    const CucSpecialItemInfo* special = CucSpecialItemData::Instance().Find(c->request);
    if (!special || special->NoReqDialog.empty()) return;
    hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
    hom::HOMDialog* dialog = options ? hom::CreateRoomDialog(room, std::string()) : nullptr;
    if (!dialog) return;
    dialog->SetDialogName(special->NoReqDialog);
    hom::HOMPopupManager::Instance().AddOverlay(dialog, true, std::string(), std::string(),
                                                std::string());
    return;
  }
}

// Static callback, where user carries the panel. When a dialog opens whose name is the NoReqDialog
// of a blocked, not yet explained customer that has a required item, the customer is marked
// explained and the minigame sets up its items again. Only the first such customer is handled.
void CucFastShopperUI::OnOverlayOpened(hom::HOMOverlay* overlay, void* user) {
  auto* self = static_cast<CucFastShopperUI*>(user);
  if (!self || !overlay || overlay->type != hom::HOMOverlay::kDialog) return;
  for (Customer* c : self->seated_) {
    if (!c->blocked || c->explained) continue;
    const CucSpecialItemInfo* special = CucSpecialItemData::Instance().Find(c->request);
    if (!special || special->ReqItem.empty() || special->NoReqDialog.empty()) continue;
    if (!util::EqualsNoCase(special->NoReqDialog, overlay->GetName())) continue;
    c->explained = true;
    if (self->minigame) self->minigame->SetupItems();
    return;
  }
}

// Pays the lying money when the paired minigame closes solved, and ignores other minigames. Close
// does the same, but paid amounts become -1, so no amount is paid twice.
void CucFastShopperUI::OnMinigameClosing(void* closing, uint64_t, uintptr_t user) {
  auto* self = reinterpret_cast<CucFastShopperUI*>(user);
  if (!self || !self->paired_ || closing != static_cast<hom::HOMMinigameBase*>(self->paired_)) {
    return;
  }
  if (self->paired_->solved) self->PayLyingMoney();
}

// An entry that is not done updates the text of a seated customer with that key, or of its queued
// request, or else joins the end of the queue. Keys match ignoring case, so a key already queued
// is updated rather than added again.
void CucFastShopperUI::SetItemList(hom::MinigameListRecord** records, int32_t count, bool) {
  for (int32_t i = 0; records && i < count; ++i) {
    const hom::MinigameListRecord* entry = records[i];
    if (!entry || entry->done) continue;
    const int32_t seat = FindCustomerIndex(entry->key);
    if (seat >= 0) {
      Customer* c = seated_[static_cast<size_t>(seat)];
      if (c->text) c->text->SetText(entry->text);
      RefreshCustomer(c);
      continue;
    }
    auto queued = std::find_if(queue_.begin(), queue_.end(), [entry](const Request& r) {
      return util::EqualsNoCase(r.name, entry->key);
    });
    if (queued != queue_.end()) {
      queued->text = entry->text;
    } else {
      queue_.push_back(Request{entry->key, entry->text});
    }
  }
  if (!paired_) return;
  const int32_t left = GetSubsetRequestsLeft(paired_);
  if (leftValue_) leftValue_->SetText(std::to_string(left));
  // The requests left show on two digit rollers, tens and units, so 27 gives 2 and 7. The first
  // list after Open sets them at once, and later lists roll them.
  const int32_t digits[2] = {left / 10, left % 10};
  for (int i = 0; i < 2; ++i) {
    if (auto* roller = dynamic_cast<ui::UIRollerWidget*>(rollers_[i])) {
      roller->SetCurrent(digits[i], instantCounters_);
    }
  }
  instantCounters_ = false;
}

hom::HOMMinigameUIBase* CreateCucFastShopperUI(hom::HOMRoom* room, ui::UIWidget* panel) {
  return new CucFastShopperUI(room, panel);
}
