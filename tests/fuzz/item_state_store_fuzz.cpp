// Arbitrary bytes as an item-state block. A block that reads must write, and what it writes
// must read back and write the same bytes; a read never looks past the data.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "hom/core/hom_item_state_store.h"

namespace item_state_store_fuzz {

namespace {

bool ItemStoreFuzzRead(hom::HOMItemStateStore& store, const uint8_t* data, size_t size) {
  vfs::FileData file;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  const bool ok = store.Read(file);
  if (file.position > file.size) std::abort();
  return ok;
}

std::string ItemStoreFuzzWrite(hom::HOMItemStateStore& store) {
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  if (!store.Write(out)) std::abort();
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

}  // namespace

VANTOR_FUZZ_TARGET(item_state_store_fuzz)(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > (1u << 20)) return 0;
  hom::HOMItemStateStore store;
  if (!ItemStoreFuzzRead(store, data, size)) return 0;
  const std::string first = ItemStoreFuzzWrite(store);
  // Every record is at least 769 bytes after the 8-byte head.
  if (first.size() < 8 + store.Size() * 769) std::abort();
  // Texts cut to their fields on the first write may merge records once.
  hom::HOMItemStateStore back;
  if (!ItemStoreFuzzRead(back, reinterpret_cast<const uint8_t*>(first.data()), first.size()))
    std::abort();
  const std::string second = ItemStoreFuzzWrite(back);
  hom::HOMItemStateStore again;
  if (!ItemStoreFuzzRead(again, reinterpret_cast<const uint8_t*>(second.data()), second.size()))
    std::abort();
  if (again.Size() != back.Size() || ItemStoreFuzzWrite(again) != second) std::abort();
  return 0;
}

}  // namespace item_state_store_fuzz
