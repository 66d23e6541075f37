/*
 * Finds which room item starts which minigame, and whether a sub-game's room still holds items
 * that a caller's test or an open hidden-object search wants. An item's OnUse text is read in one
 * of two ways: for an inline start_minigame[...] call, or else as a comma- or semicolon-separated
 * list of action lists searched for a START_MINIGAME step. Sub-game rooms are probed through
 * QuietRoom, which borrows a room from the pool, loads it with the probe flag raised and returns
 * both when it goes out of scope. FindSubGameStarterItems joins these steps. For each sub-game of
 * the running minigame's game record it probes that sub-game's room, then looks for the sub-game's
 * starter item in the running room.
 */
#include "game/screens/cuc_game_item.h"

#include "core/log.h"
#include "core/string_util.h"
#include "game/screens/cuc_reward_items.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/cuc_tables_shop.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"

namespace hom {
// Raised by QuietRoom for the life of a probe and then set back to its earlier value, so a probe
// inside another probe leaves it raised.
bool g_RoomProbeLoad = false;
HOMGameItem::~HOMGameItem() = default;
}  // namespace hom

namespace {

// Callers return their failure value straight after calling this.
void ProgrammerAssert() {
  VLOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---");
}

// Loads a room only to look at its items; the room and the probe flag go back on every path.
class QuietRoom {
 public:
  // The flag's old value is captured before it is raised, so the destructor can put it back. When
  // Allocate gives null, loaded_ stays false. A room that fails to load is still kept in room_ so
  // that the destructor frees it.
  explicit QuietRoom(const std::string& name) : saved_(hom::g_RoomProbeLoad) {
    hom::g_RoomProbeLoad = true;
    room_ = hom::HOMRoomPool::Instance().Allocate(nullptr);
    if (room_) {
      room_->Quiet = true;
      loaded_ = room_->Load(name);
    }
  }
  ~QuietRoom() {
    if (room_) hom::HOMRoomPool::Instance().Free(room_);
    hom::g_RoomProbeLoad = saved_;
  }
  // Copies are deleted because two copies would each free the same pooled room.
  QuietRoom(const QuietRoom&) = delete;
  QuietRoom& operator=(const QuietRoom&) = delete;

  // A room that was allocated but failed to load is held only for freeing and is never handed out.
  hom::HOMRoom* Loaded() const { return loaded_ ? room_ : nullptr; }

 private:
  bool saved_;
  hom::HOMRoom* room_ = nullptr;
  bool loaded_ = false;
};

// Compared case-insensitively against CucSubGameTypes, so "HO_SLAVE" is accepted too.
bool IsSubGameType(const std::string& type) {
  for (const std::string& accepted : CucSubGameTypes()) {
    if (util::EqualsNoCase(type, accepted)) return true;
  }
  return false;
}

}  // namespace

// Built once on the first call; the returned reference stays valid for the rest of the program.
const std::vector<std::string>& CucSubGameTypes() {
  static const std::vector<std::string> types = {"ho_slave"};
  return types;
}

// Returns true when the text starts a minigame, and writes its name to name when one is given. An
// empty text and text of kMaxOnUseLength or more both give false. Example:
// "Play;start_minigame[Lamp]" is lowercased, the part from the match up to the first ']' is split
// at its brackets, and the inner part, already lowercased, becomes the name.
bool ParseMinigameStarter(const std::string& onUse, std::string* name) {
  if (onUse.empty()) return false;
  if (onUse.size() >= kMaxOnUseLength) {
    ProgrammerAssert();
    return false;
  }
  const std::string lower = util::ToLower(onUse);
  const size_t at = lower.find("start_minigame");
  if (at != std::string::npos) {
    // With no out-pointer, finding the call is the whole answer.
    if (!name) return true;
    const size_t close = lower.find(']', at);
    // Without a closing bracket the call still counts, but name is left as it was.
    if (close != std::string::npos) {
      std::string head;
      std::string inner;
      util::SplitEnclosed(lower.substr(at, close - at + 1), '[', ']', head, inner);
      *name = inner;
    }
    return true;
  }
  // Reached only when there is no inline call. Each token is looked up as an action list, unknown
  // tokens are skipped, and the first START_MINIGAME step found supplies its Var1 as the name.
  for (const std::string& actionName : util::Tokenize(onUse, ",;")) {
    const hom::ActionListInfo* list = hom::ActionData::Instance().Find(actionName);
    if (!list) continue;
    for (const auto& step : list->Steps) {
      if (step && util::EqualsNoCase(step->Action, "START_MINIGAME")) {
        if (name) *name = step->Var1;
        return true;
      }
    }
  }
  return false;
}

// Hidden items, and items without a record or without an OnUse text, never count as starters.
bool GetMinigameStartedByItem(hom::HOMItem* item, std::string* name) {
  if (!item || !item->IsShown()) return false;
  const hom::ItemInfo* record = item->GetRecord();
  if (!record || record->OnUse.empty()) return false;
  return ParseMinigameStarter(record->OnUse, name);
}

// The first item in room order whose parsed name matches case-insensitively is returned. A starter
// whose name could not be read is skipped.
hom::HOMItem* FindItemStartingMinigame(const std::string& name, hom::HOMRoom* room) {
  if (!room) return nullptr;
  for (hom::HOMItem* item : room->Items.Items()) {
    std::string started;
    if (GetMinigameStartedByItem(item, &started) && !started.empty() &&
        util::EqualsNoCase(started, name)) {
      return item;
    }
  }
  return nullptr;
}

// Only minigames whose record has a room and a sub-game type are probed. The room is released when
// this returns. An item counts when it is shown, its inventory name is a required special item,
// and test accepts its record; a null test accepts nothing.
bool SubGameHasWantedItem(const std::string& name, CucWantedItemTest test, void* context) {
  const hom::MinigameInfo* record = hom::MinigameData::Instance().Find(name);
  if (!record || record->Room.empty() || !IsSubGameType(record->Type)) return false;
  QuietRoom quiet(record->Room);
  hom::HOMRoom* room = quiet.Loaded();
  if (!room) return false;
  for (hom::HOMItem* item : room->Items.Items()) {
    const hom::ItemInfo* itemRecord = item ? item->GetRecord() : nullptr;
    if (!itemRecord || !item->IsShown()) continue;
    if (!CucSpecialItemData::Instance().HasRequiredItem(CucInventoryName(itemRecord))) continue;
    if (test && test(itemRecord, context)) return true;
  }
  return false;
}

// Appends to out without clearing it, and returns how many items this call added. A sub-game whose
// room holds a wanted item adds nothing if its starter is not found in the running room.
int FindSubGameStarterItems(hom::HOMMinigameBase* minigame, std::vector<hom::HOMItem*>& out,
                            CucWantedItemTest test, void* context) {
  if (!minigame || !minigame->data || !minigame->room) return 0;
  const CucGameInfo* game = CucGameData::Instance().FindByMinigame(minigame->data->Name);
  if (!game) return 0;
  int count = 0;
  for (const std::string& sub : game->SubGames) {
    if (!SubGameHasWantedItem(sub, test, context)) continue;
    if (hom::HOMItem* starter = FindItemStartingMinigame(sub, minigame->room)) {
      out.push_back(starter);
      ++count;
    }
  }
  return count;
}

// A null argument, no open search of the hidden-object kind, or a solved search all count as
// wanted.
bool IsWantedByOpenSearch(hom::HOMItem* item, hom::HOMRoom* room) {
  if (!item || !room) return true;
  auto* open = dynamic_cast<hom::HOMMinigameHO*>(
      hom::HOMOpenMinigames::Instance().FindByRoom(room, -1, nullptr));
  if (!open || open->solved) return true;
  return open->IsItemListed(item, true) || open->IsItemInListedGroup(item, true);
}

// An empty name or null room is logged as a programmer error. Unlike SubGameHasWantedItem, this
// does not check the minigame's type. It matches the probed room's shown items against the list of
// the search open in room, not against a callback.
bool HasWantedItemInMinigameRoom(const std::string& name, hom::HOMRoom* room) {
  if (name.empty() || !room) {
    ProgrammerAssert();
    return false;
  }
  auto* open = dynamic_cast<hom::HOMMinigameHO*>(
      hom::HOMOpenMinigames::Instance().FindByRoom(room, -1, nullptr));
  if (!open) return false;
  const hom::MinigameInfo* record = hom::MinigameData::Instance().Find(name);
  if (!record || !open->data) {
    ProgrammerAssert();
    return false;
  }
  QuietRoom quiet(record->Room);
  hom::HOMRoom* probe = quiet.Loaded();
  if (!probe) return false;
  for (hom::HOMItem* item : probe->Items.Items()) {
    if (!item || !item->GetRecord() || !item->IsShown()) continue;
    if (open->IsItemListed(item, true) || open->IsItemInListedGroup(item, true)) return true;
  }
  return false;
}
