// The running game's special items (coins, pet treats, dialog objects and requests that need
// another item and open a minigame): the framework's click interceptor, asked first on every
// click and hover in the room.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/named_set.h"
#include "hom/room/hom_room_hooks.h"

struct CucGameInfo;
struct CucSpecialItemInfo;
namespace hom {
class HOMInventory;
class HOMItem;
class HOMItemTransition;
class HOMMinigameBase;
class ItemInfo;
class ItemRecordView;
}  // namespace hom

class CucSpecialItems : public hom::HOMIntercept {
 public:
  // Called when a request's own minigame was won: (clicked item, won minigame, record).
  using Completion = void (*)(hom::HOMItem* target, hom::HOMMinigameBase* won,
                              const CucSpecialItemInfo* record);
  struct SPECIAL_DATA {
    const CucSpecialItemInfo* record = nullptr;
    Completion completion = nullptr;
    hom::HOMItem* target = nullptr;
  };

  static CucSpecialItems& Instance();
  // Deletes the object; the next Instance builds it again (tests).
  static void ResetInstance();

  CucSpecialItems();
  ~CucSpecialItems() override;

  void SetupForGame(const CucGameInfo* game);
  void Clear();
  bool IsForeignRecord(const hom::ItemInfo* record) const;
  bool IsForeignItem(hom::HOMItem* item) const;
  bool OnClick(hom::HOMItem* item, uint32_t word);
  bool HandleClick(hom::HOMItem* item, hom::HOMMinigameBase* caller, Completion completion);
  void RunCompletions(hom::HOMMinigameBase* won);
  void CancelCompletions();
  static void OnInventoryAdd(const hom::ItemRecordView* record, void* user);
  // A treat's transition end: data packs the record and whether the pet was inactive when the
  // treat was clicked (MakeArrivalData).
  static void OnPetItemArrived(hom::HOMItemTransition* transition, uintptr_t data);
  static uintptr_t MakeArrivalData(const CucSpecialItemInfo* record, bool petWasInactive);

  bool Collect(const CucSpecialItemInfo* record, hom::HOMItem* item);
  bool ShowDialog(const SPECIAL_DATA* entry);
  bool OpenMinigame(const SPECIAL_DATA* entry);

  // The framework's interceptor slots.
  bool OnClickRecord(const hom::ItemRecordView* record, uint32_t word) override;
  bool OnClickItem(hom::HOMItem* item, uint32_t word) override;
  bool OnHoverItem(hom::HOMItem* item) override;

  SPECIAL_DATA* Find(const std::string& name) const { return set_.Find(name); }
  size_t Count() const { return set_.Size(); }

 private:
  void RejectClick(hom::HOMItem* item);
  void Unlisten();

  num::NamedSet<SPECIAL_DATA*> set_{true};
  hom::HOMInventory* inventory_ = nullptr;
};

// An item record's inventory name: AddInventory when set (with force), else its Name.
std::string CucInventoryName(const hom::ItemInfo* record);
