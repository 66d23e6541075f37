/*
 * Holds one process-wide set of entries keyed by file name. Each entry owns a loaded template
 * system and a free list of its clones, which Acquire hands out and Release takes back. A file
 * that fails to load still gets an entry marked invalid, so later requests for it return null
 * without loading it again.
 */
#include "particles/effect_store.h"

#include <algorithm>
#include <vector>

#include "core/directory.h"
#include "core/file_system.h"
#include "core/log.h"

namespace part2d {

Part2DCache& Part2DCache::Instance() {
  static Part2DCache cache;
  return cache;
}

Part2DCache::Part2DCache() : entries_(true) {}

Part2DCache::~Part2DCache() {
  Clear();
}

void Part2DCache::Clear() {
  entries_.Clear();
}

void Part2DCache::FillFreeList(PART_CACHE* entry, int32_t asked) {
  if (!entry) return;
  // Negative counts clamp to zero. For example, wanted 4 with asked 1 fills the list to four
  // copies, while asked 0 fills it only up to wanted.
  const size_t target = static_cast<size_t>(std::max({asked, entry->wanted, 0}));
  while (entry->freeList.size() < target) {
    entry->freeList.emplace_back(entry->templateSystem.Clone(nullptr));
  }
}

Part2DCache::PART_CACHE* Part2DCache::CacheFile(const std::string& fileName, int32_t wanted) {
  auto entry = std::make_unique<PART_CACHE>();
  entry->valid = entry->templateSystem.Load(fileName);
  if (entry->valid) {
    entry->wanted = wanted;
    FillFreeList(entry.get(), 0);
  } else {
    VLOG(MSG_WARNING, "Attempt to cache invalid part2d file " << fileName << " ! ");
  }
  PART_CACHE* raw = entry.get();
  // A stale empty slot under the name is replaced.
  entries_.Remove(fileName);
  entries_.Add(fileName, std::move(entry));
  return raw;
}

Part2DSystem* Part2DCache::Acquire(const std::string& fileName, int32_t wanted, bool preloadOnly) {
  PART_CACHE* entry = entries_.Find(fileName);
  if (!entry) entry = CacheFile(fileName, wanted);
  if (!entry->valid) return nullptr;
  // A zero wanted keeps the stored count, and a new count takes effect only when the list next
  // runs dry.
  if (wanted != 0) entry->wanted = wanted;
  if (entry->freeList.empty()) FillFreeList(entry, 1);
  if (preloadOnly) return nullptr;
  // Copies leave from the front and Release appends at the back, so a returned copy is reused only
  // after the older ones.
  Part2DSystem* system = entry->freeList.front().release();
  entry->freeList.pop_front();
  return system;
}

void Part2DCache::Release(Part2DSystem* system) {
  if (!system) return;
  // Matched by the name Load stored, which Clone carries onto every copy.
  PART_CACHE* entry = entries_.Find(system->name);
  if (!entry || !entry->valid) {
    delete system;
    return;
  }
  system->Reset();
  // Reset leaves birth clocks alone, so they are zeroed here to keep a reused copy from starting
  // with a backlog of births.
  for (int32_t i = 0; i < system->GetEmitterCount(); ++i) system->GetEmitter(i)->birthClock = 0;
  entry->freeList.emplace_back(system);
}

void Part2DCache::PreloadFolder(const std::string& folder, int32_t wanted) {
  std::vector<std::string> names;
  // An archive listing wins: a folder found there is never scanned on disk.
  if (vfs::FileSystem::Instance().ListArchiveFiles(folder, "p2d", names) > 0) {
    for (const std::string& n : names) Acquire(n, wanted, true);
    return;
  }
  DirectoryList list;
  list.Scan(folder + "/*.p2d");
  for (int32_t i = 0; i < list.GetCount(); ++i) Acquire(list.GetEntry(i), wanted, true);
}

}  // namespace part2d
