// The fast shopper ("ho_fastshopper"): a hidden-object subset game whose running entries are
// customers at a counter. A found item flies to the customer who asked for it (inventory
// items fly to the inventory); the panel "ui_fastshopper" serves the customer when it lands.
// Also drives tutorial steps 3 and 5 to 8, and registers its save kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_ho_records.h"
#include "hom/minigame/hom_minigame_ho_subset.h"

namespace hom {
class HOMItemTransition;
}

class CucFastShopperUI;
struct CucSpecialItemInfo;

class CucFastShopperSaveData : public hom::HOSubsetSaveData {
 public:
  static constexpr const char* kKind = "ho_fastshopper";
  using hom::HOSubsetSaveData::HOSubsetSaveData;
  static hom::AbstractMinigameSave* Create(const std::string& type, hom::MinigameSaveReader reader,
                                           hom::MinigameSaveWriter writer);
  // Adds the kind to the save registry, keeping one already there.
  static void Register();
};

class CucMinigameFastShopper : public hom::HOMMinigameHOSubset {
 public:
  static constexpr int32_t kSubsetSize = 6;
  static constexpr const char* kUIType = "ui_fastshopper";
  static constexpr const char* kTutorialItem = "rmm001_item_016";
  static constexpr const char* kGangway = "rmm001_gangway001";
  static constexpr const char* kDoor = "rmm001_door002";

  struct Flight {
    hom::HOMItem* item = nullptr;
    const hom::GroupInfo* group = nullptr;
    hom::HOMItemTransition* transition = nullptr;
  };

  explicit CucMinigameFastShopper(hom::HOMRoom* room);
  ~CucMinigameFastShopper() override;

  void LoadData(const hom::MinigameInfo* record) override;
  std::string GetForcedUIType() override { return kUIType; }
  void Update(float dt) override;
  void End() override;
  // Lands every find still flying first: its customer pays as it lands, and a won game that
  // closes at once (the level left, the program ended) must not lose that pay.
  void OnSolved() override;
  // A game closed unsolved (the level left, the program ended) lands its finds still flying
  // before its state is kept: the customer is served and pays once, and the record keeps no
  // found ware whose request nothing would ever serve.
  bool StoreSave(const hom::MinigameInfo* record) override;
  // Also serves the requests whose ware a save made before that landing holds as found.
  bool RestoreSave(const hom::MinigameInfo* record) override;
  void Begin() override;
  void BuildMembers() override;
  void AdjustSetUp(std::vector<hom::HOMItem*>& pool, std::vector<hom::HOMItem*>& statics,
                   std::vector<NamedLine>& externalItems, std::vector<NamedLine>& groups,
                   std::vector<NamedLine>& externalGroups, int32_t& remaining,
                   hom::HOMItem*& reward) override;
  void DrawMembers(int32_t count) override;
  int32_t SubsetSize() override { return tutorial ? 1 : kSubsetSize; }
  bool RefillOnFound() override { return false; }
  bool WantsDefaultEndDelay() override { return true; }
  int32_t OnClick(const hom::HOMMinigameClick& click) override;
  int32_t OnUseItem(const hom::HOMMinigameClick& click, const hom::ItemInfo* held) override;
  // The held item goes back with its combine-failed text, unless the item under the cursor
  // lets combinations click through.
  void OnHeldItemUnused() override;
  bool CanBeFound(hom::HOMItem* item) override;
  void FoundItem(hom::HOMItem* item, const hom::GroupInfo* group) override;
  int32_t HintItem(hom::HOMItem** out) override;
  void FilterHintCandidates(std::vector<HintCandidate>& candidates) override;

  // Activates one request and runs its special item's OnRequestAction.
  void ActivateEntry(Member* member);
  // The panel's requests: n more customers, then the item list again.
  void RequestCustomers(int32_t count);
  void UpdateGangwayTutorial();
  bool AreAllRequestsServed() const { return pool.empty() && subset.empty(); }
  int32_t GetWantedCount(const std::string& name) const;
  int32_t CountFoundTargets() const;
  void CollectInventoryItems();
  void RemoveActiveEntry(hom::HOMItem* item);
  // The ItemC/3 rule on the external single items; public for tests.
  void TrimExternalItems(std::vector<NamedLine>& externalItems, int32_t& open);
  // Hint predicate: an active request wants the record (context: the minigame).
  static bool IsWantedByActiveEntry(const hom::ItemInfo* record, void* minigame);
  static void OnFoundItemArrived(hom::HOMItemTransition* transition, uintptr_t minigame);

  CucFastShopperUI* GetPanel() const;
  const std::vector<Flight>& GetFlights() const { return flights_; }
  const std::vector<ItemEntry*>& GetInventoryItems() const { return inventoryItems_; }

  float idle = 0.0f;
  bool tutorial = false;

 private:
  void UpdateTutorial(float dt);
  void LandFlights();
  // Takes out of the pool and the subset every request whose ware is already found, keeping
  // its name to pay its customer once the panel is open.
  void DropFoundRequests();
  static void OnSpecialItemDone(hom::HOMItem* item, hom::HOMMinigameBase* minigame,
                                const CucSpecialItemInfo* special);

  std::vector<Flight> flights_;
  std::vector<ItemEntry*> inventoryItems_;
  std::vector<std::string> servedOnRestore_;
  bool inClick_ = false;
};

// Pool plus running entries of a subset game; 0 for any other minigame.
int32_t GetSubsetRequestsLeft(const hom::HOMMinigameBase* minigame);
// The inventory name of a record (its AddInventory or its Name).
std::string CucRequestName(const hom::ItemInfo* record);

// "ho_fastshopper", "ho_pickycustomer" and their panels.
void RegisterCucCustomerGames();
