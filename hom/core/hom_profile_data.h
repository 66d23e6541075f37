// The framework's own data of each player profile, next to the engine's fixed slots: its
// sub-games (each with the current and previous room and an inventory) and its store of
// persistent item changes. Saved as the first framework block of the save file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace util {
class AbstractFile;
}
namespace vfs {
struct FileData;
}

namespace hom {

class HOMInventory;
class HOMItemStateStore;

// The journal switch: off unless a game turns it on. While it is off no game record keeps a
// journal and nothing of one is saved or loaded.
extern bool JournalEnabled;

// The first word of a stored journal: a record saved with the switch on holds one right after
// its inventory, which a load with the switch off carries through unread.
constexpr uint32_t kRecordJournalTag = 0x484A5200;
// The bytes of the stored journal at the position, or 0 when no whole one is there.
uint32_t MeasureStoredJournal(const vfs::FileData& file, uint32_t position);

// A game record's journal (the story layer's kind), saved right after the record's
// inventory.
class HOMRecordJournal {
 public:
  virtual ~HOMRecordJournal() = default;
  virtual void Clear() = 0;
  // False on a failed read; the file's position is then at its end.
  virtual bool Load(vfs::FileData& file) = 0;
  virtual bool Save(util::AbstractFile& file) = 0;
};

class HOMSubgame {
 public:
  explicit HOMSubgame(const std::string& name);
  ~HOMSubgame();
  HOMSubgame(const HOMSubgame&) = delete;
  HOMSubgame& operator=(const HOMSubgame&) = delete;

  const std::string& GetName() const { return name_; }
  HOMInventory* GetInventory() const { return inventory_.get(); }
  // None unless the journal switch was on when the record was made.
  HOMRecordJournal* GetJournal() const { return journal_.get(); }

  std::string previousRoom;
  std::string currentRoom;
  // A stored journal read while the switch was off: written back unchanged, so turning the
  // switch on again finds it.
  std::vector<uint8_t> carriedJournal;

 private:
  std::string name_;
  std::unique_ptr<HOMInventory> inventory_;
  std::unique_ptr<HOMRecordJournal> journal_;
};

class HOMProfile {
 public:
  explicit HOMProfile(const std::string& name);
  ~HOMProfile();
  HOMProfile(const HOMProfile&) = delete;
  HOMProfile& operator=(const HOMProfile&) = delete;

  const std::string& GetName() const { return name_; }
  // Finds the sub-game of that name (without case), making it when absent; it becomes
  // current.
  HOMSubgame* SelectSubgame(const std::string& name);
  HOMSubgame* FindSubgame(const std::string& name) const;
  HOMSubgame* GetCurrentSubgame() const { return current_; }
  int GetSubgameCount() const { return static_cast<int>(subgames_.size()); }
  HOMSubgame* GetSubgame(int index) const { return subgames_[static_cast<size_t>(index)].get(); }
  // Unless forced, a name equal to the current room (without case) changes nothing.
  void SetCurrentRoom(const std::string& room, bool force);
  HOMItemStateStore* GetItemStates() const { return itemStates_.get(); }

 private:
  HOMSubgame* AddSubgame(const std::string& name);

  std::string name_;
  std::vector<std::unique_ptr<HOMSubgame>> subgames_;  // in order of making
  HOMSubgame* current_ = nullptr;
  std::unique_ptr<HOMItemStateStore> itemStates_;
};

class HOMProfileData {
 public:
  static constexpr uint32_t kMagic = 0x48505203;
  static constexpr int kMaxProfiles = 7;

  static HOMProfileData& Instance();

  HOMProfileData();
  virtual ~HOMProfileData();
  HOMProfileData(const HOMProfileData&) = delete;
  HOMProfileData& operator=(const HOMProfileData&) = delete;

  virtual bool Save(util::AbstractFile& file);
  virtual bool Load(vfs::FileData& file);
  // One profile's stored part (its name to its item states) at the file's position, or none
  // when it does not read whole.
  static std::unique_ptr<HOMProfile> ReadProfile(vfs::FileData& file);

  HOMProfile* SelectProfile(int index);
  // Takes the profile unless seven are held and the index names none of them; then the
  // caller keeps it and the current profile is returned.
  HOMProfile* SetProfile(HOMProfile* profile, int index);
  void ResetProfile(int index);
  void DeleteProfile(int index);
  void Clear();

  HOMProfile* GetCurrent() const { return current_; }
  int GetCount() const { return count_; }
  HOMProfile* GetProfile(int index) const;

  // Back to the state of a fresh store. For tests.
  void ResetToFresh();

 private:
  HOMProfile* current_ = nullptr;
  HOMProfile* profiles_[kMaxProfiles] = {};
  int count_ = 0;
};

}  // namespace hom
