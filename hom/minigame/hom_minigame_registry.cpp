/*
 * Maps Minigames record Type names to functions that construct minigame classes, keyed by a
 * case-folded hash. The singleton's constructor registers the eight framework types. Create
 * constructs the class, attaches the holder and lets it read its record.
 * ReportUnknownMinigameTypes walks the minigame table at start-up and logs each record whose Type
 * has no class.
 */
#include "hom/minigame/hom_minigame_registry.h"

#include "core/hash.h"
#include "core/log.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_closeup_minigame.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_colmemory.h"
#include "hom/minigame/hom_minigame_simonsays.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_ho_extgroups.h"
#include "hom/minigame/hom_minigame_ho_pair.h"
#include "hom/minigame/hom_minigame_ho_slave.h"

namespace hom {

namespace {

HOMMinigameBase* MakeCloseupMinigame(HOMRoom* room) {
  return new HOMMinigameCloseup(room);
}

HOMMinigameBase* MakeSimonSaysMinigame(HOMRoom* room) { return new HOMMinigameSimonSays(room); }

HOMMinigameBase* MakeSimonSaysToggleMinigame(HOMRoom* room) {
  return new HOMMinigameSimonSaysToggle(room);
}

HOMMinigameBase* MakeColMemoryMinigame(HOMRoom* room) { return new HOMMinigameColMemory(room); }

}  // namespace

HOMMinigameTypeRegistry& HOMMinigameTypeRegistry::Instance() {
  static HOMMinigameTypeRegistry registry;
  return registry;
}

HOMMinigameTypeRegistry::HOMMinigameTypeRegistry() {
  Add("closeup", &MakeCloseupMinigame, false);
  Add("simonsays", &MakeSimonSaysMinigame, false);
  Add("simonsays_toggle", &MakeSimonSaysToggleMinigame, false);
  Add("col_memory", &MakeColMemoryMinigame, false);
  Add("ho_normal", &CreateHOMinigame, false);
  Add("ho_slave", &CreateHOSlaveMinigame, false);
  Add("ho_pair", &CreateHOPairMinigame, false);
  Add("ho_extgroups", &CreateHOExtGroupsMinigame, false);
}

void HOMMinigameTypeRegistry::Add(const std::string& type, Creator creator, bool replace) {
  if (type.empty() || !creator) return;
  // "CloseUp" and "closeup" share one key. The entry keeps the spelling registered first as its
  // name; replacing changes only the creator.
  const uint32_t key = HashName(type, true);
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(key, Entry{type, creator});
  } else if (replace) {
    it->second.creator = creator;
  }
}

HOMMinigameBase* HOMMinigameTypeRegistry::Create(const std::string& type,
                                                 const MinigameInfo* record, HOMRoom* room,
                                                 HOMMinigameHolder* holder) const {
  if (type.empty()) return nullptr;
  auto it = entries_.find(HashName(type, true));
  if (it == entries_.end()) return nullptr;
  // An empty or unknown type, or a creator returning null, makes Create return null without
  // touching the record.
  HOMMinigameBase* minigame = it->second.creator(room);
  if (!minigame) return nullptr;
  minigame->holder = holder;
  minigame->LoadData(record);
  return minigame;
}

bool HOMMinigameTypeRegistry::Has(const std::string& type) const {
  return !type.empty() && entries_.count(HashName(type, true)) > 0;
}

int ReportUnknownMinigameTypes() {
  const HOMMinigameTypeRegistry& registry = HOMMinigameTypeRegistry::Instance();
  int unknown = 0;
  MinigameData::Instance().Records().ForEach(
      [&](const MinigameInfo* record, void*) {
        // Null records are skipped. A record with an empty Type counts as unknown because Has
        // rejects empty names.
        if (!record || registry.Has(record->Type)) return;
        ++unknown;
        VLOG(MSG_ERROR, "Minigame " << record->Name << " of " << MinigameData::kFile
                                    << " has the unknown type " << record->Type);
      },
      nullptr);
  return unknown;
}

}  // namespace hom
