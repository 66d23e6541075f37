// Minigame classes by type name (the Type of a Minigames record). The holder makes every
// minigame here; a game adds its own names and may replace the framework's.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace hom {

class HOMMinigameBase;
class HOMMinigameHolder;
class HOMRoom;
class MinigameInfo;

class HOMMinigameTypeRegistry {
 public:
  using Creator = HOMMinigameBase* (*)(HOMRoom* room);

  static HOMMinigameTypeRegistry& Instance();
  // Registers the framework's type names whose classes exist.
  HOMMinigameTypeRegistry();

  // Names match without regard to case; a present name keeps its creator unless replace.
  void Add(const std::string& type, Creator creator, bool replace);
  // Sets the new minigame's holder before its LoadData, so LoadData may ask the holder.
  HOMMinigameBase* Create(const std::string& type, const MinigameInfo* record, HOMRoom* room,
                          HOMMinigameHolder* holder) const;
  bool Has(const std::string& type) const;
  size_t Count() const { return entries_.size(); }

  struct Entry {
    std::string name;
    Creator creator = nullptr;
  };
  const std::map<uint32_t, Entry>& Entries() const { return entries_; }
  void SetEntries(const std::map<uint32_t, Entry>& entries) { entries_ = entries; }

 private:
  std::map<uint32_t, Entry> entries_;
};

// Logs an error for each record of the minigame table whose Type no class is registered
// for, once every type is registered (start-up), instead of when the minigame is opened.
// Returns how many there are.
int ReportUnknownMinigameTypes();

}  // namespace hom
