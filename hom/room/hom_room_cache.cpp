/*
 * Implements the room picture cache declared in the header, holding one entry per room in a named
 * set keyed by room name. OnRoomLoad creates or renews a room's entry, and AddAsset records
 * pictures only for rooms that already have one, so the load must come first. Collect ages every
 * other entry the room pool does not hold and frees the unkept pictures of those at the limit
 * through a replaceable unload function. Nothing is recorded or freed while ItemScanOnly is set.
 */
#include "hom/room/hom_room_cache.h"

#include <memory>
#include <vector>

#include "core/res_man.h"
#include "graphics/graphics.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"

namespace hom {

namespace {

void CacheUnloadPicture(const std::string& picture) {
  res::ResMan::Instance().UnloadResource(picture);
}

// A room is managed only outside item scanning, with room info present and not marked as holding
// unmanaged assets.
bool CacheManagesRoom(const HOMRoom* room) {
  return !ItemScanOnly && room && room->Info && !room->Info->UnmanagedAssets;
}

}  // namespace

HOMRoomAssets& HOMRoomAssets::Instance() {
  static HOMRoomAssets assets;
  return assets;
}

HOMRoomAssets::HOMRoomAssets() : unload_(&CacheUnloadPicture) {}

HOMRoomAssets::UnloadFn HOMRoomAssets::SetUnloadFunction(UnloadFn fn) {
  UnloadFn old = unload_;
  // A null function restores the resource manager unload; the former one is returned so a caller
  // can put it back.
  unload_ = fn ? fn : &CacheUnloadPicture;
  return old;
}

void HOMRoomAssets::OnRoomLoad(const HOMRoom* room) {
  if (!CacheManagesRoom(room)) return;
  // A returning room keeps its recorded pictures and only has its age reset.
  if (RoomEntry* entry = rooms_.Find(room->Name)) {
    entry->age = 0;
    return;
  }
  auto entry = std::make_unique<RoomEntry>();
  entry->name = room->Name;
  rooms_.Add(room->Name, std::move(entry));
}

void HOMRoomAssets::AddAsset(const std::string& picture, const HOMRoom* room, int32_t keep) {
  if (picture.empty() || !CacheManagesRoom(room)) return;
  RoomEntry* entry = rooms_.Find(room->Name);
  // Pictures of rooms without an entry are dropped, and a duplicate keeps its first keep value.
  if (!entry || entry->pictures.Contains(picture)) return;
  auto p = std::make_unique<Picture>();
  p->name = picture;
  p->keep = keep;
  entry->pictures.Add(picture, std::move(p));
}

void HOMRoomAssets::Collect(const HOMRoom* room) {
  if (ItemScanOnly || !room || room->Name.empty()) return;
  const RoomEntry* current = rooms_.Find(room->Name);
  // Texture stage 0 is unbound before any picture is freed.
  if (Graphics* graphics = Graphics::Instance()) graphics->SetTexture(0, nullptr);
  HOMRoomPool& pool = HOMRoomPool::Instance();
  std::vector<std::string> removed;
  for (auto& kv : rooms_) {
    RoomEntry* entry = kv.second.get();
    if (!entry || entry == current) continue;
    // Rooms still held by the room pool neither age nor lose pictures.
    if (pool.HasRoomNamed(entry->name)) continue;
    ++entry->age;
    // A negative limit counts as 0. With the default of 4, a room left at age 0 is freed on the
    // fourth later Collect.
    if (entry->age < static_cast<uint32_t>(AgeLimit < 0 ? 0 : AgeLimit)) continue;
    for (auto& pv : entry->pictures) {
      const Picture* p = pv.second.get();
      if (!p || p->keep != 0) continue;
      if (current && current->pictures.Contains(p->name)) continue;
      unload_(p->name);
    }
    entry->marked = true;
    removed.push_back(entry->name);
  }
  // Removal waits until the loop ends so the set is not changed while it is iterated.
  for (const std::string& name : removed) rooms_.Remove(name);
}

void HOMRoomAssets::CollectAll(const HOMRoom* room) {
  // The destructor restores AgeLimit even if Collect throws. At limit 0 every unpooled entry other
  // than the current room's is freed at once.
  struct LimitRestore {
    int32_t& limit;
    int32_t saved;
    ~LimitRestore() { limit = saved; }
  } restore{AgeLimit, AgeLimit};
  AgeLimit = 0;
  Collect(room);
}

}  // namespace hom
