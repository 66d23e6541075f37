// The game's save store: per profile slot the shop items the profile owns, its pet and the
// fast shopper's key/value records, written as three marked blocks behind the framework's
// blocks and kept in step when profiles are added, selected, reset, deleted or cleared.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hom/core/hom_game_rms.h"

namespace pet {
class Pet;
}
namespace ui {
class UIWidget;
}
struct CucShopItemInfo;

struct CucOwnedShopItem {
  std::string Name;       // as the shop-item table spells it
  uint32_t NameHash = 0;  // case-folded; lookups compare this
  // Not saved: the shop room plays the reveal effect and shows the item once while set.
  bool RevealPending = false;
  bool ShowPending = false;
};

struct CucPetSlot {
  CucPetSlot();
  ~CucPetSlot();
  CucPetSlot(CucPetSlot&&) noexcept;
  CucPetSlot& operator=(CucPetSlot&&) noexcept;

  std::string PetName;  // the pet's name while the slot has one
  std::unique_ptr<pet::Pet> Pet;
};

struct CucFastShopperRecord {
  uint32_t KeyHash = 0;  // case-folded; lookups compare this only
  std::string Key;       // never empty
  std::string Value;
  int32_t Number = 0;
};

class CucGameRMS : public hom::HOMGameRMS {
 public:
  static constexpr int kSlots = 7;
  static constexpr uint32_t kOwnedItemsMarker = 0x73697600;
  static constexpr uint32_t kPetsMarker = 0x70747600;
  static constexpr uint32_t kRecordsMarker = 0x66737600;
  static constexpr uint32_t kVersion = 0x03000082;
  static constexpr float kDefaultVolume = 75.0f;

  using OwnedList = std::vector<std::unique_ptr<CucOwnedShopItem>>;
  using RecordList = std::vector<std::unique_ptr<CucFastShopperRecord>>;

  // The application's store when it is the game's, else none.
  static CucGameRMS* Instance();

  CucGameRMS();
  ~CucGameRMS() override;

  void OnError(int code) override;
  // Writes the story's side of the profile while the Demo's rooms are played.
  bool Save() override;
  bool OnProfileAdded(int index) override;
  void OnProfileSelected(int index) override;
  void ResetProfile(int index) override;
  // The framework's blocks, then the owned items, the pets and the records.
  bool SaveGameData(util::AbstractFile& file) override;
  void OnProfileDeleted(int index) override;
  void ClearProfiles() override;
  uint32_t GetVersion() const override { return kVersion; }
  float GetDefaultMusicVolume() const override { return GetDefaultVolume(); }
  float GetDefaultSoundVolume() const override { return GetDefaultVolume(); }
  float GetDefaultVolume() const { return kDefaultVolume; }

  bool HasCurrentProfile() const;

  // The current profile's; nothing, false or none without one.
  pet::Pet* GetPet() const;
  // Replaces the slot's pet (deleting the old one); the same pet again changes nothing.
  void SetPet(std::unique_ptr<pet::Pet> pet);
  CucOwnedShopItem* FindOwnedShopItem(const std::string& name) const;
  // Unless unique, the new item first replaces every owned item of its group.
  void AddOwnedShopItem(const CucShopItemInfo* record, bool reveal);
  bool OwnsItemOfGroup(const std::string& group) const;
  void SetOwnedShopItemFlags(const CucShopItemInfo* record, bool reveal, bool show);
  bool GetOwnedShopItemFlags(const CucShopItemInfo* record, bool* reveal, bool* show) const;
  bool GetFastShopperRecord(const std::string& key, std::string* value, int32_t* number) const;
  void SetFastShopperRecord(const std::string& key, const std::string& value, int32_t number);
  void ClearFastShopperRecords();
  // From the current profile's keywords and the global ones; other profiles keep theirs.
  void ClearKeyword(const std::string& name);

  // The profile changed since the shop last loaded its room: the shop reloads it on entry.
  // Taking the flag clears it.
  bool TakeShopReload();
  bool IsShopReloadDue() const { return shopReloadDue_; }

  // The prompt's close callback: the name entry of "createprofile" takes the focus again.
  void FocusNameEntry(int32_t event, ui::UIWidget* widget);

  // One slot's lists (0..6).
  const OwnedList& GetOwnedItems(int slot) const { return owned_[static_cast<size_t>(slot)]; }
  const CucPetSlot& GetPetSlot(int slot) const { return pets_[static_cast<size_t>(slot)]; }
  const RecordList& GetFastShopperRecords(int slot) const {
    return records_[static_cast<size_t>(slot)];
  }

 protected:
  void ListBlocks(std::vector<SaveBlock>& blocks) override;

 private:
  int CurrentSlot() const;
  void ClearSlot(int slot);
  void DropPet(int slot);
  void RefreshAfterProfileChange();
  using SlotLoader = bool (CucGameRMS::*)(vfs::FileData&, int);
  // A block of one list per profile slot, after its tag.
  bool LoadSlotBlock(vfs::FileData& data, uint32_t tag, SlotLoader loadSlot, const char* what);
  bool LoadOwnedSlot(vfs::FileData& data, int slot);
  bool LoadPets(vfs::FileData& data);
  bool LoadRecordSlot(vfs::FileData& data, int slot);
  // A block of seven counted lists (owned items, records) that does not read as written:
  // the lists are found again between its marker and where the block must end (the next
  // marker, or the file's end), the one whose count does not fit them left empty and noted.
  // texts: the text fields at the head of each entry (the first never empty).
  BlockRead MendSlots(vfs::FileData& data, uint32_t marker, uint32_t endMarker,
                      uint32_t entryBytes, int texts,
                      bool (CucGameRMS::*loadSlot)(vfs::FileData&, int), const char* what);

  std::array<OwnedList, kSlots> owned_;
  std::array<CucPetSlot, kSlots> pets_;
  std::array<RecordList, kSlots> records_;
  bool shopReloadDue_ = false;
};
