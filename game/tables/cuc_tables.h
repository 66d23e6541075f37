// The game's read-only tables of "infos/": games, the map, the story steps and the events
// here; shops, shop items, special items and match-3 wells in cuc_tables_shop.h. Each table
// reads one global table of one script once, on first use, into owning records keyed by the
// case-folded name; extra indexes point into those records. A record whose name is taken is
// not found by name but stays in the table's load-order list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "platform/luaplus/luaplus.h"
#include "script/state_data.h"

// Pieces of a list field of the game tables: split at ",;|", trimmed, empty pieces dropped.
std::vector<std::string> CucSplitList(const std::string& text);

// The frame of the game tables: listed in the holder list while alive; the loader empties
// the table, runs the file and reads each table entry of the global, then closes the state.
template <typename T>
class CucDataTable : public script::StateDataAbstract<T> {
 public:
  CucDataTable(const char* file, const char* table) : file_(file), table_(table) {
    script::DataHolderList::Instance().Add(this);
  }
  ~CucDataTable() override {
    // The indexes point into the records: they go first.
    unindexed_.clear();
    script::DataHolderList::Instance().Remove(this);
  }

  void Load() override {
    script::StateHolder::Load(file_);
    ReadLoaded();
  }

  // Reads the records from the state the holder has (none: the table stays empty) and
  // closes it. Tests and fuzz targets hand the holder a state of their own.
  void ReadLoaded() {
    this->records_.Clear();
    unindexed_.clear();
    ClearExtra();
    if (this->HasState()) {
      LuaPlus::LuaObject table = this->GetObject(table_);
      if (table.IsTable()) {
        // The count is taken again after every entry.
        for (int i = 1; i <= table.GetTableCount(); ++i) {
          LuaPlus::LuaObject entry = table.GetByIndex(i);
          ReadEntry(entry, i - 1);
        }
      }
    }
    this->CloseState();
  }

  size_t Count() const { return this->records_.Size(); }
  const char* FileName() const { return file_; }
  const char* TableName() const { return table_; }

 protected:
  // Empties the extra indexes before a read.
  virtual void ClearExtra() {}
  // One entry of the global table (any type) at its 0-based position.
  virtual void ReadEntry(const LuaPlus::LuaObject& entry, int position) = 0;

  // Puts the record into the name set; when its name is taken the table keeps it unindexed.
  // Either way the pointer stays valid for the table's life.
  T* Keep(std::unique_ptr<T> record, const std::string& name) {
    T* raw = record.get();
    if (!this->records_.Add(name, std::move(record))) unindexed_.push_back(std::move(record));
    return raw;
  }

 private:
  const char* file_;
  const char* table_;
  std::vector<std::unique_ptr<T>> unindexed_;
};

// --- Games ------------------------------------------------------------------------------------

struct CucGameInfo {
  static constexpr int kRewardTiers = 5;

  std::string Name;
  std::string Unlock;
  std::string RadialIcon;
  std::string Room;
  std::string Minigame;
  std::string ShopDialog;
  std::string StartDialog;
  std::string EndDialog;
  std::string Next;
  std::string MusicSet;
  bool ReturnToShop = false;
  std::string CompletedKeyword;
  float RewardTime[kRewardTiers] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
  int32_t RewardMoney[kRewardTiers] = {0, 0, 0, 0, 0};
  std::string RewardKeyword[kRewardTiers];
  float MaxRewardTime = 1.0f;  // the largest of 1.0 and the reward times
  std::vector<std::string> SubGames;
};

class CucGameData : public CucDataTable<CucGameInfo> {
 public:
  static constexpr const char* kFile = "infos/gamedata.lua";
  static constexpr const char* kTable = "GameData";
  static CucGameData& Instance();

  CucGameData() : CucDataTable(kFile, kTable) {}

  // The first game in load order whose Minigame is the name (letter case aside), or none.
  CucGameInfo* FindByMinigame(const std::string& minigame) const;
  // The first game in load order whose CompletedKeyword list holds the keyword.
  CucGameInfo* FindByCompletedKeyword(const std::string& keyword) const;
  CucGameInfo* FirstRecord() const { return first_; }
  const std::vector<CucGameInfo*>& Ordered() const { return ordered_; }

 protected:
  void ClearExtra() override;
  void ReadEntry(const LuaPlus::LuaObject& entry, int position) override;

 private:
  std::vector<CucGameInfo*> ordered_;
  CucGameInfo* first_ = nullptr;
};

// --- Map --------------------------------------------------------------------------------------

struct CucGameMapNode {
  std::string GameID;
  std::string Item;
  std::string LocationName;
  std::string LocationDesc;
};

struct CucGameMapInfo {
  std::string Name;
  std::string Unlock;
  std::string MusicSet;
  std::string Banner;
  // Nodes by GameID (the first of an ID is found), and all of them in load order.
  num::NamedSet<CucGameMapNode*> Nodes{true};
  std::vector<CucGameMapNode*> NodeList;
  std::vector<std::unique_ptr<CucGameMapNode>> unindexedNodes;
};

class CucGameMapData : public CucDataTable<CucGameMapInfo> {
 public:
  static constexpr const char* kFile = "infos/gamemap.lua";
  static constexpr const char* kTable = "GameMap";
  static CucGameMapData& Instance();

  CucGameMapData() : CucDataTable(kFile, kTable) {}

  // The last location whose Unlock passes, else the first; none without locations or store.
  CucGameMapInfo* GetCurrentLocation() const;
  // Fractions of the current location's games and of the whole map that are reached.
  bool GetProgress(float& locationFraction, float& totalFraction) const;
  const std::vector<CucGameMapInfo*>& Locations() const { return locations_; }

 protected:
  void ClearExtra() override { locations_.clear(); }
  void ReadEntry(const LuaPlus::LuaObject& entry, int position) override;

 private:
  std::vector<CucGameMapInfo*> locations_;
};

// --- Story steps ------------------------------------------------------------------------------

struct CucStoryboardInfo {
  std::string Name;
  std::string Storyboard;
  std::string Keyword;
  std::string NextState;
};

class CucStoryboardData : public CucDataTable<CucStoryboardInfo> {
 public:
  static constexpr const char* kFile = "infos/gamestory.lua";
  static constexpr const char* kTable = "Gamestory";
  static CucStoryboardData& Instance();

  CucStoryboardData() : CucDataTable(kFile, kTable) {}

  CucStoryboardInfo* GetLastStory() const { return ordered_.empty() ? nullptr : ordered_.back(); }
  // From the second step on: the first whose keywords are set and whose "SBDONE_" mark is not.
  CucStoryboardInfo* GetNextPendingStory() const;
  // From the second step on: the first whose keywords are not all set.
  CucStoryboardInfo* GetFirstUnreachedStory() const;
  CucStoryboardInfo* FirstRecord() const { return first_; }
  const std::vector<CucStoryboardInfo*>& Ordered() const { return ordered_; }

 protected:
  void ClearExtra() override;
  void ReadEntry(const LuaPlus::LuaObject& entry, int position) override;

 private:
  std::vector<CucStoryboardInfo*> ordered_;
  CucStoryboardInfo* first_ = nullptr;
};

// --- Events -----------------------------------------------------------------------------------

struct CucEventsInfo {
  std::string Name;
  std::string Keyword;
  std::string Action;
  std::string Desc;
  std::string Image;
  int32_t Order = 0;  // 0-based position in the file's table, non-table entries counted
};

class CucEventsData : public CucDataTable<CucEventsInfo> {
 public:
  static constexpr const char* kFile = "infos/events.lua";
  static constexpr const char* kTable = "Events";
  static CucEventsData& Instance();

  CucEventsData() : CucDataTable(kFile, kTable) {}

  // Appends the raised events not yet marked "NOTIFIED_"; sorted by Order when asked.
  void GetActiveEvents(std::vector<CucEventsInfo*>& out, bool sort) const;
  void MarkNotified(const CucEventsInfo* event) const;

 protected:
  void ReadEntry(const LuaPlus::LuaObject& entry, int position) override;
};

// Drops every game table; each is built and read again on its next use.
void ResetGameTables();
