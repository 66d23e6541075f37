/*
 * Builds each game table on first use, reads its script entries into owning records plus
 * load-order lists, and answers queries by testing keywords in the game's keyword store.
 * GetCurrentLocation and GetProgress scan the map's locations from the last one back to find the
 * furthest unlocked location. The story and event queries pair each keyword with a "SBDONE_" or
 * "NOTIFIED_" form of it to tell reached steps and events from finished ones. ResetGameTables
 * destroys every table, including the shop tables, so the next Instance call loads fresh data.
 */
#include "game/tables/cuc_tables.h"

#include <algorithm>
#include <cstdio>

#include "core/string_util.h"
#include "game/tables/cuc_tables_shop.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_profile_data.h"
#include "hom/data/hom_data.h"
#include "script/script_runtime.h"

namespace {

// Builds the table in its slot and reads its file on the first call.
template <typename Table>
Table& CucTableInstance() {
  // The slot is held by reference, so the assignment below is still there on later calls.
  std::unique_ptr<Table>& slot = hom::DataTableSlot<Table>();
  if (!slot) {
    // The holder list is made first, so it outlives the table at exit.
    script::DataHolderList::Instance();
    slot = std::make_unique<Table>();
    // Load runs the script and reads every entry before the first caller ever sees the table.
    slot->Load();
  }
  return *slot;
}

// Every keyword test of these tables goes through here with the same second argument, false.
bool CucTablesKeywordsPass(hom::HOMGameRMS& rms, const std::string& list) {
  return rms.TestKeywords(list, false);
}

}  // namespace

// For example, "a, b;;c" gives {"a", "b", "c"}.
std::vector<std::string> CucSplitList(const std::string& text) {
  return util::Tokenize(text, ",;|", true);
}

// Any record pointer handed out earlier no longer points at a live record after this, because each
// table owns its records.
void ResetGameTables() {
  hom::DataTableSlot<CucGameData>().reset();
  hom::DataTableSlot<CucGameMapData>().reset();
  hom::DataTableSlot<CucStoryboardData>().reset();
  hom::DataTableSlot<CucEventsData>().reset();
  hom::DataTableSlot<CucShopData>().reset();
  hom::DataTableSlot<CucShopItemData>().reset();
  hom::DataTableSlot<CucSpecialItemData>().reset();
  hom::DataTableSlot<CucMatch3Data>().reset();
}

// --- Games ------------------------------------------------------------------------------------

CucGameData& CucGameData::Instance() {
  return CucTableInstance<CucGameData>();
}

// ReadLoaded calls this before reading, so a reload cannot keep pointers to records it has already
// freed.
void CucGameData::ClearExtra() {
  ordered_.clear();
  first_ = nullptr;
}

// Every key is read before the name check, so a nameless entry costs a full read and is then
// freed.
void CucGameData::ReadEntry(const LuaPlus::LuaObject& entry, int) {
  if (!entry.IsTable()) return;
  auto record = std::make_unique<CucGameInfo>();
  CucGameInfo& r = *record;
  r.Name = script::ReadString(entry, "Name", "");
  r.Unlock = script::ReadString(entry, "Unlock", "");
  r.RadialIcon = script::ReadString(entry, "RadialIcon", "");
  r.Room = script::ReadString(entry, "Room", "");
  r.Minigame = script::ReadString(entry, "Minigame", "");
  r.ShopDialog = script::ReadString(entry, "ShopDialog", "");
  r.StartDialog = script::ReadString(entry, "StartDialog", "");
  r.EndDialog = script::ReadString(entry, "EndDialog", "");
  r.Next = script::ReadString(entry, "Next", "");
  r.MusicSet = script::ReadString(entry, "MusicSet", "");
  r.ReturnToShop = script::ReadBool(entry, "ReturnToShop", false);
  r.CompletedKeyword = script::ReadString(entry, "CompletedKeyword", "");
  for (int n = 0; n < CucGameInfo::kRewardTiers; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "RewardTime%i", n + 1);
    r.RewardTime[n] = script::ReadFloat(entry, key, -1.0f);
    std::snprintf(key, sizeof key, "RewardMoney%i", n + 1);
    r.RewardMoney[n] = script::ReadInt(entry, key, 0);
    std::snprintf(key, sizeof key, "RewardKeyword%i", n + 1);
    r.RewardKeyword[n] = script::ReadString(entry, key, "");
    // MaxRewardTime starts at 1.0, so times of 30, -1 and 45 give 45, while all tiers at -1 leave
    // it at 1.0.
    r.MaxRewardTime = std::max(r.MaxRewardTime, r.RewardTime[n]);
  }
  r.SubGames = CucSplitList(script::ReadString(entry, "SubGames", ""));
  if (r.Name.empty()) return;
  const std::string name = r.Name;
  // Keep returns the pointer even when the name is taken, so a duplicate still lands in ordered_
  // and can become first_.
  CucGameInfo* kept = Keep(std::move(record), name);
  if (!first_) first_ = kept;
  ordered_.push_back(kept);
}

// This is a linear scan in load order, so a duplicate-named game can still be the match.
CucGameInfo* CucGameData::FindByMinigame(const std::string& minigame) const {
  for (CucGameInfo* game : ordered_) {
    if (util::EqualsNoCase(game->Minigame, minigame)) return game;
  }
  return nullptr;
}

CucGameInfo* CucGameData::FindByCompletedKeyword(const std::string& keyword) const {
  for (CucGameInfo* game : ordered_) {
    if (game->CompletedKeyword.empty()) continue;
    // The list is split again on every call; for example, "WON_A;WON_B" matches either keyword.
    for (const std::string& piece : CucSplitList(game->CompletedKeyword)) {
      if (util::EqualsNoCase(piece, keyword)) return game;
    }
  }
  return nullptr;
}

// --- Map --------------------------------------------------------------------------------------

CucGameMapData& CucGameMapData::Instance() {
  return CucTableInstance<CucGameMapData>();
}

// Entries sharing a Name merge into one location, and each entry adds at most one node to it.
void CucGameMapData::ReadEntry(const LuaPlus::LuaObject& entry, int) {
  if (!entry.IsTable()) return;
  const std::string name = script::ReadString(entry, "Name", "");
  if (name.empty()) return;
  CucGameMapInfo* location = Find(name);
  if (!location) {
    // The location's own keys come from the first entry of its name only.
    auto made = std::make_unique<CucGameMapInfo>();
    made->Name = name;
    made->Unlock = script::ReadString(entry, "Unlock", "");
    made->MusicSet = script::ReadString(entry, "MusicSet", "");
    made->Banner = script::ReadString(entry, "Banner", "");
    location = Keep(std::move(made), name);
    locations_.push_back(location);
  }
  auto node = std::make_unique<CucGameMapNode>();
  node->GameID = script::ReadString(entry, "GameID", "");
  node->Item = script::ReadString(entry, "Item", "");
  node->LocationName = script::ReadString(entry, "LocationName", "");
  node->LocationDesc = script::ReadString(entry, "LocationDesc", "");
  // The location is already created at this point, so an entry with only a Name still adds a
  // location without a node.
  if (node->GameID.empty() || node->Item.empty()) return;
  CucGameMapNode* raw = node.get();
  const std::string id = node->GameID;
  // When the GameID is taken, the node is kept in unindexedNodes instead, so NodeList still lists
  // every valid node.
  if (!location->Nodes.Add(id, std::move(node)))
    location->unindexedNodes.push_back(std::move(node));
  location->NodeList.push_back(raw);
}

CucGameMapInfo* CucGameMapData::GetCurrentLocation() const {
  hom::HOMGameRMS* rms = hom::HOMGameRMS::Instance();
  if (locations_.empty() || !rms) return nullptr;
  // For example, with three locations whose first two Unlocks pass, this returns the second; if
  // none pass, it returns the first.
  for (auto it = locations_.rbegin(); it != locations_.rend(); ++it) {
    if (CucTablesKeywordsPass(*rms, (*it)->Unlock)) return *it;
  }
  return locations_.front();
}

bool CucGameMapData::GetProgress(float& locationFraction, float& totalFraction) const {
  hom::HOMGameRMS* rms = hom::HOMGameRMS::Instance();
  hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent();
  // On a false return, both outputs are left untouched.
  if (locations_.empty() || !rms || !profile) return false;
  locationFraction = 0.0f;
  totalFraction = 0.0f;
  int last = -1;
  for (int i = static_cast<int>(locations_.size()) - 1; i >= 0; --i) {
    if (CucTablesKeywordsPass(*rms, locations_[static_cast<size_t>(i)]->Unlock)) {
      last = i;
      break;
    }
  }
  // If no location is unlocked, the result is true with both fractions at 0.
  if (last < 0) return true;
  const float count = static_cast<float>(locations_.size());
  // Worked example: with 4 locations, the last unlocked at index 2 and its 5 nodes, a room
  // matching node 3 gives locationFraction 0.6 and totalFraction 0.5 + 0.15 = 0.65.
  totalFraction = static_cast<float>(last) / count;
  const CucGameMapInfo* location = locations_[static_cast<size_t>(last)];
  if (location->NodeList.empty()) return true;
  hom::HOMSubgame* subgame = profile->GetCurrentSubgame();
  // With no subgame the room is empty, and since nodes with an empty GameID are never stored,
  // nothing matches and locationFraction stays 0.
  const std::string room = subgame ? subgame->currentRoom : std::string();
  // The scan runs backwards, so the last node with the room's GameID decides the fraction.
  for (int j = static_cast<int>(location->NodeList.size()) - 1; j >= 0; --j) {
    if (util::EqualsNoCase(location->NodeList[static_cast<size_t>(j)]->GameID, room)) {
      locationFraction = static_cast<float>(j) / static_cast<float>(location->NodeList.size());
      totalFraction += locationFraction / count;
      break;
    }
  }
  return true;
}

// --- Story steps ------------------------------------------------------------------------------

CucStoryboardData& CucStoryboardData::Instance() {
  return CucTableInstance<CucStoryboardData>();
}

void CucStoryboardData::ClearExtra() {
  ordered_.clear();
  first_ = nullptr;
}

void CucStoryboardData::ReadEntry(const LuaPlus::LuaObject& entry, int) {
  if (!entry.IsTable()) return;
  auto record = std::make_unique<CucStoryboardInfo>();
  record->Name = script::ReadString(entry, "Name", "");
  record->Storyboard = script::ReadString(entry, "Storyboard", "");
  record->Keyword = script::ReadString(entry, "Keyword", "");
  record->NextState = script::ReadString(entry, "NextState", "");
  // A step needs both a Name and a Storyboard; without them the record is freed.
  if (record->Name.empty() || record->Storyboard.empty()) return;
  const std::string name = record->Name;
  CucStoryboardInfo* kept = Keep(std::move(record), name);
  if (!first_) first_ = kept;
  ordered_.push_back(kept);
}

CucStoryboardInfo* CucStoryboardData::GetNextPendingStory() const {
  hom::HOMGameRMS* rms = hom::HOMGameRMS::Instance();
  if (!rms) return nullptr;
  // The first step is the opening story, played by the shop selection, never from here.
  for (size_t i = 1; i < ordered_.size(); ++i) {
    CucStoryboardInfo* step = ordered_[i];
    if (step->Keyword.empty() || !CucTablesKeywordsPass(*rms, step->Keyword)) continue;
    // A step whose keywords pass but whose done mark is missing is still pending; steps with done
    // marks are passed over.
    if (!CucTablesKeywordsPass(*rms, "SBDONE_" + step->Keyword)) return step;
  }
  return nullptr;
}

CucStoryboardInfo* CucStoryboardData::GetFirstUnreachedStory() const {
  hom::HOMGameRMS* rms = hom::HOMGameRMS::Instance();
  if (!rms) return nullptr;
  for (size_t i = 1; i < ordered_.size(); ++i) {
    CucStoryboardInfo* step = ordered_[i];
    // A step with an empty Keyword never counts as unreached and is passed over.
    if (!step->Keyword.empty() && !CucTablesKeywordsPass(*rms, step->Keyword)) return step;
  }
  return nullptr;
}

// --- Events -----------------------------------------------------------------------------------

CucEventsData& CucEventsData::Instance() {
  return CucTableInstance<CucEventsData>();
}

void CucEventsData::ReadEntry(const LuaPlus::LuaObject& entry, int position) {
  if (!entry.IsTable()) return;
  auto record = std::make_unique<CucEventsInfo>();
  record->Name = script::ReadString(entry, "Name", "");
  record->Keyword = script::ReadString(entry, "Keyword", "");
  record->Action = script::ReadString(entry, "Action", "");
  record->Desc = script::ReadString(entry, "Desc", "");
  record->Image = script::ReadString(entry, "Image", "");
  // The position counts every entry of the table, including non-table ones, so Order gives the
  // file's order.
  record->Order = position;
  if (record->Name.empty() || record->Keyword.empty()) return;
  // No load-order list: a later event of a taken name is simply dropped.
  const std::string name = record->Name;
  // The result of Add is ignored; a record whose name is taken is freed here.
  records_.Add(name, std::move(record));
}

void CucEventsData::GetActiveEvents(std::vector<CucEventsInfo*>& out, bool sort) const {
  hom::HOMGameRMS* rms = hom::HOMGameRMS::Instance();
  if (!rms) return;
  bool added = false;
  // Events come out in the name set's own order; load order comes only from the sort below.
  for (const auto& kv : records_) {
    CucEventsInfo* event = kv.second.get();
    if (!CucTablesKeywordsPass(*rms, event->Keyword)) continue;
    if (CucTablesKeywordsPass(*rms, "NOTIFIED_" + event->Keyword)) continue;
    out.push_back(event);
    added = true;
  }
  if (sort && added) {
    // The sort covers all of out, including any pointers that were in it before the call.
    std::stable_sort(out.begin(), out.end(), [](const CucEventsInfo* a, const CucEventsInfo* b) {
      return a->Order < b->Order;
    });
  }
}

void CucEventsData::MarkNotified(const CucEventsInfo* event) const {
  hom::HOMGameRMS* rms = hom::HOMGameRMS::Instance();
  if (!event || !rms) return;
  // After this, GetActiveEvents skips the event for as long as the mark stays set.
  rms->SetKeywords("NOTIFIED_" + event->Keyword, false, 0, true);
}
