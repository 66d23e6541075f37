// The globals of rooms, the room pool and the picture cache.
#include <map>
#include <memory>

#include "hom/room/hom_room.h"
#include "hom/room/hom_room_cache.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/room/hom_room_pool.h"
#include "hom/room/hom_room_water.h"
#include "support/global_reset.h"

namespace testing_support {

// Empties the room pool, its allocated and loaded lists and its default owner, clears the room
// picture cache, drops the water table, restores the room effect creators and deletes an
// interceptor a test leaves behind.
void RegisterRoomGlobals() {
  RegisterReset("room pool", [] {
    hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
    // The rooms are deleted before the two lists are cleared and the default owner is unset.
    pool.DeleteAll();
    pool.Allocated.Clear();
    pool.Loaded.Clear();
    hom::HOMRoomPool::SetDefaultOwner(nullptr);
  });
  RegisterReset("room picture cache", [] {
    hom::HOMRoomAssets& assets = hom::HOMRoomAssets::Instance();
    assets.Clear();
    // The age limit is set back to 4 rather than read at the snapshot, so a test's change cannot
    // carry over.
    assets.AgeLimit = 4;
    assets.SetUnloadFunction(nullptr);
  });
  RegisterReset("water table", [] { hom::DataTableSlot<hom::WaterData>().reset(); });
  RegisterGlobal(
      "room effect registry", [] { return hom::HOMRoomFxFactory::Instance().Creators(); },
      [](const std::map<uint32_t, hom::HOMRoomFxFactory::Creator>& saved) {
        hom::HOMRoomFxFactory::Instance().SetCreators(saved);
      });
  // An interceptor a test leaves behind is deleted.
  RegisterGlobal(
      "special-item interceptor", [] { return hom::HOMIntercept::Current(); },
      [](hom::HOMIntercept* saved) {
        // If the current interceptor is still the saved one, nothing happens; otherwise the
        // current one is deleted and the saved pointer is not registered again.
        if (hom::HOMIntercept::Current() != saved) delete hom::HOMIntercept::Current();
      });
}

}  // namespace testing_support
