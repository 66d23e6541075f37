// The saved lists of hidden-object minigames: which entries a minigame holds, which are found
// and, for the subset variant, which members wait or run. One record per minigame lives in
// the minigame save registry and is written into its block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/core/hom_minigame_save.h"

namespace hom {

class HOMMinigameHO;

class HOSaveData : public AbstractMinigameSave {
 public:
  struct Item {
    std::string name;
    bool found = false;
    bool external = false;
  };
  struct Group {
    std::string name;
    int32_t found = 0;
    int32_t required = 0;
    int32_t total = 0;
    std::vector<std::string> members;
  };

  using AbstractMinigameSave::AbstractMinigameSave;

  void RestoreMinigame(HOMMinigameBase* minigame) override { Restore(minigame); }
  bool StoreMinigame(HOMMinigameBase* minigame) override { return Store(minigame); }
  // False (and nothing changed) for a minigame that is not a hidden-object one or has no room.
  virtual bool Restore(HOMMinigameBase* minigame);
  virtual bool Store(HOMMinigameBase* minigame);

  static AbstractMinigameSave* Create(const std::string& type, MinigameSaveReader reader,
                                      MinigameSaveWriter writer);
  static bool Read(vfs::FileData& data, AbstractMinigameSave* record);
  static bool Write(util::AbstractFile& file, AbstractMinigameSave* record);

  std::vector<Item> items;
  std::vector<Group> groups;
  int32_t reserved = 0;
  int32_t externalCount = 0;
  int32_t groupLineCount = 0;
  int32_t groupCount = 0;

 protected:
  // The own part of the record after the common fields.
  bool ReadLists(vfs::FileData& data);
  bool WriteLists(util::AbstractFile& file) const;
};

class HOSubsetSaveData : public HOSaveData {
 public:
  struct Member {
    std::string name;
    bool isGroup = false;
    bool running = false;
  };

  using HOSaveData::HOSaveData;

  bool Restore(HOMMinigameBase* minigame) override;
  bool Store(HOMMinigameBase* minigame) override;

  static AbstractMinigameSave* Create(const std::string& type, MinigameSaveReader reader,
                                      MinigameSaveWriter writer);
  static bool Read(vfs::FileData& data, AbstractMinigameSave* record);
  static bool Write(util::AbstractFile& file, AbstractMinigameSave* record);

  std::vector<Member> members;
};

// "ho_normal", "ho_extgroups", "ho_pair", and "ho_slave" only with the options object's
// slave-save switch on.
void RegisterHOSaveRecords(bool saveSlaves);
// "ho_subset".
void RegisterHOSubsetSaveRecord();

}  // namespace hom
