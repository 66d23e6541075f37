// The one cache of particle systems: each ".p2d" file is loaded once into a template, and
// users get ready copies from a free list per file and give them back when done.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "core/named_set.h"
#include "particles/emitter_group.h"

namespace part2d {

class Part2DCache {
 public:
  struct PART_CACHE {
    Part2DSystem templateSystem;
    int32_t wanted = 0;
    std::list<std::unique_ptr<Part2DSystem>> freeList;
    bool valid = false;
  };

  static Part2DCache& Instance();
  virtual ~Part2DCache();
  Part2DCache(const Part2DCache&) = delete;
  Part2DCache& operator=(const Part2DCache&) = delete;

  // A copy of the file's system, or null (the file is invalid, or preloadOnly).
  Part2DSystem* Acquire(const std::string& fileName, int32_t wanted, bool preloadOnly);
  // Back onto the end of its file's free list, or deleted when the file has no valid entry.
  void Release(Part2DSystem* system);
  void PreloadFolder(const std::string& folder, int32_t wanted);
  PART_CACHE* CacheFile(const std::string& fileName, int32_t wanted);
  void FillFreeList(PART_CACHE* entry, int32_t asked);

  PART_CACHE* FindEntry(const std::string& fileName) const { return entries_.Find(fileName); }
  // Deletes every entry and its copies (copies handed out are not touched).
  void Clear();

 private:
  Part2DCache();

  num::NamedSet<PART_CACHE*> entries_;
};

}  // namespace part2d
