/*
 * Saves and restores the entry lists of hidden-object minigames, plus the member lists of the
 * subset variant. Store copies a minigame's item and group entries into name-based lists. Write
 * and Read move those lists through the save stream in one fixed order. Restore rebuilds the
 * entries by looking each name up again in the item data, group data and room, skipping names that
 * no longer resolve. The subset record appends a member list after the base lists, and the
 * registration functions bind both record kinds to minigame type names.
 */
#include "hom/minigame/hom_minigame_ho_records.h"

#include "core/file.h"
#include "core/file_system.h"
#include "hom/core/hom_save_io.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_ho_subset.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// Smallest sizes of one saved entry: a name and two flags; a name, three counters and a
// member count; a member name; a subset member.
constexpr uint32_t kHOSavedItemBytes = kSaveTextBytes + 2;
// The four numbers are the 4-byte found, required, total and member count.
constexpr uint32_t kHOSavedGroupBytes = kSaveTextBytes + 16;
constexpr uint32_t kHOSavedMemberBytes = kSaveTextBytes;
constexpr uint32_t kHOSavedSubsetBytes = kSaveTextBytes + 2;

// Any nonzero byte reads as true; on a failed read, flag is left unchanged.
bool ReadHOSaveFlag(vfs::FileData& data, bool& flag) {
  uint8_t value = 0;
  if (!ReadSaveU8(data, value)) return false;
  flag = value != 0;
  return true;
}

}  // namespace

AbstractMinigameSave* HOSaveData::Create(const std::string& type, MinigameSaveReader reader,
                                         MinigameSaveWriter writer) {
  return new HOSaveData(type, reader, writer);
}

// Reads in this order: the item count and items, the group count and groups with their member
// names, then the four counters. Any failed read returns false with the lists only partly filled.
bool HOSaveData::ReadLists(vfs::FileData& data) {
  items.clear();
  groups.clear();
  uint32_t count = 0;
  // The count is checked against the smallest saved item size before reserve uses it.
  if (!ReadSaveU32(data, count) || !SaveCountFits(data, count, kHOSavedItemBytes)) return false;
  items.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Item item;
    if (!ReadSaveText(data, item.name) || !ReadHOSaveFlag(data, item.found) ||
        !ReadHOSaveFlag(data, item.external)) {
      return false;
    }
    items.push_back(std::move(item));
  }
  if (!ReadSaveU32(data, count) || !SaveCountFits(data, count, kHOSavedGroupBytes)) return false;
  groups.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Group group;
    uint32_t members = 0;
    if (!ReadSaveText(data, group.name) || !ReadSaveI32(data, group.found) ||
        !ReadSaveI32(data, group.required) || !ReadSaveI32(data, group.total) ||
        !ReadSaveU32(data, members) || !SaveCountFits(data, members, kHOSavedMemberBytes)) {
      return false;
    }
    // Sized first, so each member name is read straight into its slot.
    group.members.resize(members);
    for (std::string& member : group.members) {
      if (!ReadSaveText(data, member)) return false;
    }
    groups.push_back(std::move(group));
  }
  // reserved is read back as stored, even though WriteLists always stores 0 there.
  return ReadSaveI32(data, reserved) && ReadSaveI32(data, externalCount) &&
         ReadSaveI32(data, groupLineCount) && ReadSaveI32(data, groupCount);
}

// Writes in exactly the order ReadLists reads; vector sizes are narrowed to 32 bits.
bool HOSaveData::WriteLists(util::AbstractFile& file) const {
  if (!WriteSaveU32(file, static_cast<uint32_t>(items.size()))) return false;
  for (const Item& item : items) {
    if (!WriteSaveText(file, item.name) || !WriteSaveU8(file, item.found ? 1 : 0) ||
        !WriteSaveU8(file, item.external ? 1 : 0)) {
      return false;
    }
  }
  if (!WriteSaveU32(file, static_cast<uint32_t>(groups.size()))) return false;
  for (const Group& group : groups) {
    if (!WriteSaveText(file, group.name) || !WriteSaveI32(file, group.found) ||
        !WriteSaveI32(file, group.required) || !WriteSaveI32(file, group.total) ||
        !WriteSaveU32(file, static_cast<uint32_t>(group.members.size()))) {
      return false;
    }
    for (const std::string& member : group.members) {
      if (!WriteSaveText(file, member)) return false;
    }
  }
  // The reserved word is always written as 0.
  return WriteSaveI32(file, 0) && WriteSaveI32(file, externalCount) &&
         WriteSaveI32(file, groupLineCount) && WriteSaveI32(file, groupCount);
}

bool HOSaveData::Read(vfs::FileData& data, AbstractMinigameSave* record) {
  // Records of any other type fail the cast, and Read then returns false.
  auto* save = dynamic_cast<HOSaveData*>(record);
  return save && save->ReadLists(data);
}

bool HOSaveData::Write(util::AbstractFile& file, AbstractMinigameSave* record) {
  auto* save = dynamic_cast<HOSaveData*>(record);
  return save && save->WriteLists(file);
}

// Entries without data or with an empty name are not saved. An item entry counts as external when
// it has no room item.
bool HOSaveData::Store(HOMMinigameBase* minigame) {
  auto* ho = dynamic_cast<HOMMinigameHO*>(minigame);
  if (!ho) return false;
  items.clear();
  groups.clear();
  for (const HOMMinigameHO::ItemEntry* entry : ho->items) {
    if (!entry->info || entry->info->Name.empty()) continue;
    // Example: an external entry whose item pointer is null is saved with external set.
    items.push_back(Item{entry->info->Name, entry->found, entry->item == nullptr});
  }
  for (const HOMMinigameHO::GroupEntry* entry : ho->groups) {
    if (!entry->group || entry->group->Name.empty()) continue;
    Group group{entry->group->Name, entry->found, entry->required, entry->total, {}};
    // Only the names of members are kept; null members are skipped.
    for (const HOMItem* member : entry->members) {
      if (member) group.members.push_back(member->GetName());
    }
    groups.push_back(std::move(group));
  }
  reserved = ho->reserved;
  externalCount = ho->externalCount;
  groupLineCount = ho->groupLineCount;
  groupCount = ho->groupCount;
  return true;
}

// ClearEntries runs before any lookup, so a record whose names all fail to resolve leaves the game
// with no entries and still returns true.
bool HOSaveData::Restore(HOMMinigameBase* minigame) {
  auto* ho = dynamic_cast<HOMMinigameHO*>(minigame);
  if (!ho || !ho->room) return false;
  HOMRoom* room = ho->room;
  ho->ClearEntries();
  for (const Item& saved : items) {
    const ItemInfo* info = ItemData::Instance().Find(saved.name);
    if (!info) continue;
    // External entries get no room item, matching how Store marked them.
    HOMItem* item = saved.external ? nullptr : room->FindItem(saved.name);
    auto* entry = new HOMMinigameHO::ItemEntry{item, info, saved.found};
    ho->items.push_back(entry);
    if (!item) continue;
    // A found item is hidden and marked as owned by the minigame, while an unfound one is handed
    // back through RestoreItem.
    if (saved.found) {
      // Hidden even where the room's item-state store would show it; SetVisible records it.
      if (item->IsVisible()) item->SetVisible(false);
      item->SetMinigameOwned(true);
    } else {
      ho->RestoreItem(item);
    }
  }
  for (const Group& saved : groups) {
    const GroupInfo* info = GroupData::Instance().Find(saved.name);
    if (!info) continue;
    auto* entry = new HOMMinigameHO::GroupEntry;
    entry->group = info;
    entry->found = saved.found;
    entry->required = saved.required;
    entry->total = saved.total;
    for (const std::string& name : saved.members) {
      // Members missing from the room are dropped, while found, required and total keep their
      // saved values.
      if (HOMItem* member = room->FindItem(name)) entry->members.push_back(member);
    }
    ho->groups.push_back(entry);
  }
  ho->reserved = reserved;
  ho->externalCount = externalCount;
  ho->groupLineCount = groupLineCount;
  ho->groupCount = groupCount;
  return true;
}

AbstractMinigameSave* HOSubsetSaveData::Create(const std::string& type, MinigameSaveReader reader,
                                               MinigameSaveWriter writer) {
  return new HOSubsetSaveData(type, reader, writer);
}

bool HOSubsetSaveData::Read(vfs::FileData& data, AbstractMinigameSave* record) {
  auto* save = dynamic_cast<HOSubsetSaveData*>(record);
  // The subset member list follows the base lists in the stream, so the base part must read in
  // full first.
  if (!save || !save->ReadLists(data)) return false;
  save->members.clear();
  uint32_t count = 0;
  // Each member takes at least a name and two flag bytes.
  if (!ReadSaveU32(data, count) || !SaveCountFits(data, count, kHOSavedSubsetBytes)) return false;
  save->members.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Member member;
    if (!ReadSaveText(data, member.name) || !ReadHOSaveFlag(data, member.isGroup) ||
        !ReadHOSaveFlag(data, member.running)) {
      return false;
    }
    save->members.push_back(std::move(member));
  }
  return true;
}

bool HOSubsetSaveData::Write(util::AbstractFile& file, AbstractMinigameSave* record) {
  auto* save = dynamic_cast<HOSubsetSaveData*>(record);
  if (!save || !save->WriteLists(file)) return false;
  if (!WriteSaveU32(file, static_cast<uint32_t>(save->members.size()))) return false;
  for (const Member& member : save->members) {
    if (!WriteSaveText(file, member.name) || !WriteSaveU8(file, member.isGroup ? 1 : 0) ||
        !WriteSaveU8(file, member.running ? 1 : 0)) {
      return false;
    }
  }
  return true;
}

bool HOSubsetSaveData::Store(HOMMinigameBase* minigame) {
  // The base part is stored first. For a game that is not a subset one, the record keeps an empty
  // member list and still succeeds.
  if (!HOSaveData::Store(minigame)) return false;
  members.clear();
  auto* subset = dynamic_cast<HOMMinigameHOSubset*>(minigame);
  if (!subset) return true;
  auto add = [this](const HOMMinigameHOSubset::Member* member, bool running) {
    // An item entry wins over a group entry; a member with neither is not saved.
    if (member->itemEntry && member->itemEntry->info) {
      members.push_back(Member{member->itemEntry->info->Name, false, running});
    } else if (member->groupEntry && member->groupEntry->group) {
      members.push_back(Member{member->groupEntry->group->Name, true, running});
    }
  };
  // Pool members are saved as not running and subset members as running, which Restore uses to put
  // them back in the same list.
  for (const HOMMinigameHOSubset::Member* member : subset->pool) add(member, false);
  for (const HOMMinigameHOSubset::Member* member : subset->subset) add(member, true);
  return true;
}

bool HOSubsetSaveData::Restore(HOMMinigameBase* minigame) {
  // The base restore rebuilds items and groups first, because members are matched against those
  // new entries.
  if (!HOSaveData::Restore(minigame)) return false;
  auto* subset = dynamic_cast<HOMMinigameHOSubset*>(minigame);
  if (!subset) return true;
  subset->ClearMembers();
  for (const Member& saved : members) {
    auto* member = new HOMMinigameHOSubset::Member;
    // Names compare byte for byte.
    if (saved.isGroup) {
      // Each member links to the first entry whose name matches exactly.
      for (HOMMinigameHO::GroupEntry* entry : subset->groups) {
        if (entry->group && entry->group->Name == saved.name) {
          member->groupEntry = entry;
          break;
        }
      }
    } else {
      for (HOMMinigameHO::ItemEntry* entry : subset->items) {
        if (entry->info && entry->info->Name == saved.name) {
          member->itemEntry = entry;
          break;
        }
      }
    }
    // A saved member whose name no longer matches any entry is deleted instead of being kept
    // empty.
    if (!member->itemEntry && !member->groupEntry) {
      delete member;
      continue;
    }
    (saved.running ? subset->subset : subset->pool).push_back(member);
  }
  return true;
}

void RegisterHOSaveRecords(bool saveSlaves) {
  HOMMinigameSaveRegistry& registry = HOMMinigameSaveRegistry::Instance();
  for (const char* type : {"ho_normal", "ho_extgroups", "ho_pair"}) {
    registry.Add(type, &HOSaveData::Create, &HOSaveData::Read, &HOSaveData::Write, false);
  }
  // The slave record is added only when asked for.
  if (saveSlaves) {
    registry.Add("ho_slave", &HOSaveData::Create, &HOSaveData::Read, &HOSaveData::Write, false);
  }
}

void RegisterHOSubsetSaveRecord() {
  HOMMinigameSaveRegistry::Instance().Add("ho_subset", &HOSubsetSaveData::Create,
                                          &HOSubsetSaveData::Read, &HOSubsetSaveData::Write,
                                          false);
}

}  // namespace hom
