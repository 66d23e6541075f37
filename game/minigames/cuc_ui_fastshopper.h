// The fast shopper's counter ("ui_fastshopper", the game screen's sub-panel 3): six places
// where customers walk up, show what they want, lose hearts as their patience runs, walk away
// when served and leave money that the player collects. Two rollers count the requests left.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/minigame/hom_minigame_ui.h"

namespace hom {
class HOMOverlay;
struct GroupInfo;
}  // namespace hom

class CucMinigameFastShopper;

// The in-use marks of the customer pictures "ui_customer_%.3i", shared by every panel.
class CustomerImagePool {
 public:
  static CustomerImagePool& Instance();
  // Marks from CUSTOMER_COUNT again, all free (tests).
  static void Reset();

  int32_t Count() const { return static_cast<int32_t>(marks_.size()); }
  bool IsUsed(int32_t index) const;
  // A free picture at random; index 0 unmarked when none is free.
  int32_t TakeRandom();
  int32_t Take(int32_t index);
  void TakeByName(const std::string& picture);
  void ReleaseByName(const std::string& picture);
  void ClearAll();
  static std::string PictureName(int32_t index);

 private:
  CustomerImagePool();
  // The 0-based picture number in the name, or -1 outside the marks.
  int32_t IndexOfName(const std::string& picture) const;
  std::vector<bool> marks_;
};

class CucFastShopperUI : public hom::HOMMinigameUIBase {
 public:
  static constexpr int kPanelIndex = 3;
  static constexpr int kPlaces = 6;
  static constexpr float kWalkSeconds = 0.33f;
  static constexpr float kWalkHeights = 2.5f;

  struct Customer {
    ui::UIWidget* widget = nullptr;
    ui::UIWidget* circle = nullptr;
    ui::UIWidget* icon = nullptr;
    ui::UIWidget* text = nullptr;
    ui::UIWidget* hearts[3] = {};
    ui::UIWidget* value = nullptr;
    ui::UIWidget* locked = nullptr;
    // The walk, relative to the panel: the counter slides with it.
    Vec2 start{0.0f, 0.0f};
    Vec2 target{0.0f, 0.0f};
    math::Counter walk{kWalkSeconds, -1.0f};
    math::Counter patience{60.0f, 60.0f};
    std::string request;
    std::string picture;
    int32_t wanted = 1;
    int32_t slot = 0;
    int32_t heartLevel = -1;
    bool leaving = false;
    bool blocked = false;
    bool explained = false;
  };
  struct Request {
    std::string name;
    std::string text;
  };
  struct Money {
    ui::UIWidget* widget = nullptr;
    math::Counter countdown{4.0f, 4.0f};
    int32_t slot = 0;
    int32_t amount = -1;
  };

  CucFastShopperUI(hom::HOMRoom* room, ui::UIWidget* panel);
  ~CucFastShopperUI() override;

  void Load() override;
  void Open() override;
  void Close() override;
  void Update(float dt) override;
  bool ShowsItemList() override { return true; }
  void SetItemList(hom::MinigameListRecord** records, int32_t count, bool flag) override;

  bool HasPendingMoney() const { return pendingMoney_ > 0; }
  bool ServeItem(hom::HOMItem* item, const hom::GroupInfo* group);
  // A request a save held as found but unserved (its ware flew as the game closed, before
  // finds were landed at a close): its customer, kept in the save store's records, pays the
  // price of the hearts it had then; one that was not at the counter pays nothing, as its
  // landing would have.
  void PayServedOnRestore(const std::string& name);
  Vec2 GetCustomerPoint(const std::string& name) const;
  hom::HOMItem* PickHintTarget(const std::vector<hom::HOMItem*>& items) const;
  int32_t FindCustomerIndex(const std::string& name) const;
  int32_t FindMoneySlot(int32_t slot) const;
  bool CollectMoney(int32_t index);
  void UpdatePatience(Customer* customer, float dt);
  void RefreshCustomer(Customer* customer);
  void AssignCustomerImage(Customer* customer);
  void OnMoneyClicked(int32_t eventId, ui::UIWidget* widget);
  void OnCustomerClicked(int32_t eventId, ui::UIWidget* widget);

  CucMinigameFastShopper* GetPaired() const { return paired_; }
  const std::vector<Customer*>& GetPool() const { return pool_; }
  const std::vector<Customer*>& GetSeated() const { return seated_; }
  const std::vector<Request>& GetQueue() const { return queue_; }
  const std::vector<Money>& GetMoney() const { return money_; }
  ui::UIWidget* GetRoller(int index) const { return rollers_[index]; }
  // The places of the six customers in the panel, taken by the first Load.
  static const std::vector<Vec2>& HomePositions();
  static void ClearHomePositions();
  // Patience read back from a record: full unless finite and within 0..duration.
  static float SanePatience(int32_t bits, float duration);

 private:
  static void OnOverlayOpened(hom::HOMOverlay* overlay, void* user);
  // The paired game, won, closes: its money on the counter is paid then, before anything
  // (the program's end among them) can save the purse without it.
  static void OnMinigameClosing(void* closing, uint64_t key, uintptr_t user);
  void ClearCustomers();
  // Pays every money entry still on the counter into the money and the level's earnings.
  void PayLyingMoney();
  void StopListening();

  CucMinigameFastShopper* paired_ = nullptr;
  // Every customer made; the waiting pool and the seated ones point into it.
  std::vector<std::unique_ptr<Customer>> customers_;
  std::vector<Customer*> pool_;
  std::vector<Customer*> seated_;
  std::vector<Request> queue_;
  std::vector<Money> money_;
  int32_t pendingMoney_ = 0;
  ui::UIWidget* leftValue_ = nullptr;
  ui::UIWidget* rollers_[2] = {};
  bool instantCounters_ = true;
  bool listening_ = false;
  float patienceTime_ = 60.0f;
};

hom::HOMMinigameUIBase* CreateCucFastShopperUI(hom::HOMRoom* room, ui::UIWidget* panel);
