// Arbitrary bytes as the blocks behind the save record, the game's three blocks last. A load
// that succeeds must save, and what it saves must load again and save to the same bytes.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "game/screens/cuc_game_rms.h"
#include "game/tables/cuc_tables_shop.h"
#include "hom/data/hom_data.h"
#include "script/script_runtime.h"

namespace game_rms_fuzz {

namespace {

// A shop-item table of two items, so that owned names can survive a load.
class FuzzShopItems : public CucShopItemData {
 public:
  FuzzShopItems() {
    state_ = script::CreateState(false);
    if (state_) {
      const std::string text =
          "ShopItems = { { Name = 'rug', Group = 'floor', Shop = 's' },"
          " { Name = 'Lamp', Group = 'light', Shop = 's' } }";
      state_->DoBuffer(text.data(), text.size(), "infos/shopitems.lua");
    }
    ReadLoaded();
  }
};

bool FuzzLoadBlocks(CucGameRMS& store, const uint8_t* data, size_t size) {
  vfs::FileData file;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  const bool ok = store.LoadGameData(file);
  if (file.position > file.size) std::abort();
  file.data = nullptr;
  return ok;
}

std::string FuzzSaveBlocks(CucGameRMS& store) {
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  if (!store.SaveGameData(out)) std::abort();
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

}  // namespace

VANTOR_FUZZ_TARGET(game_rms_fuzz)(const uint8_t* data, size_t size) {
  static CucGameRMS* store = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    script::DataHolderList::Instance();
    hom::DataTableSlot<CucShopItemData>() = std::make_unique<FuzzShopItems>();
    auto* made = new CucGameRMS();
    GameRMS::SetInstance(made);
    return made;
  }();
  if (size > (1u << 20)) return 0;
  if (!FuzzLoadBlocks(*store, data, size)) return 0;
  const std::string first = FuzzSaveBlocks(*store);
  if (!FuzzLoadBlocks(*store, reinterpret_cast<const uint8_t*>(first.data()), first.size())) {
    std::abort();
  }
  const std::string second = FuzzSaveBlocks(*store);
  if (!FuzzLoadBlocks(*store, reinterpret_cast<const uint8_t*>(second.data()), second.size())) {
    std::abort();
  }
  if (FuzzSaveBlocks(*store) != second) std::abort();
  return 0;
}

}  // namespace game_rms_fuzz
