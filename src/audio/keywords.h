// Named integers that game progress is recorded in, kept in one global set and one set per
// profile slot of the save store, and saved together as one block of the saved-game file.
// A keyword counts as set while its value is above 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "core/save_io.h"

namespace vfs {
struct FileData;
}

class Keywords {
 public:
  struct KEYWORD_DATA {
    std::string name;
    int32_t value = 0;
    // When the record was made: a set is written in this order, so a file read and written
    // again keeps its order.
    uint64_t order = 0;
  };
  using KeywordSet = num::NamedSet<KEYWORD_DATA*>;

  static constexpr int kProfileCount = 7;
  static constexpr uint32_t kStartTag = 0x6B776400;
  static constexpr uint32_t kEndTag = 0x075DB389;
  // The stored name field; a name fits with its terminating zero, so at most 249 bytes.
  static constexpr uint32_t kNameBytes = util::kSaveTextBytes;
  static constexpr uint32_t kRecordBytes = kNameBytes + 4;

  Keywords() = default;
  Keywords(const Keywords&) = delete;
  Keywords& operator=(const Keywords&) = delete;

  // The new value; 0 (nothing stored) for a local write without a current profile.
  int32_t SetValue(const std::string& name, bool local, int32_t value, bool add);
  KEYWORD_DATA* Find(const std::string& name, bool local) const;
  int32_t GetValue(const std::string& name, bool local, bool global) const;
  // "!" in front tests that the rest is not set (below 1).
  bool Test(const std::string& name, bool local, bool global) const;
  // "!" in front tests that the rest is below the threshold.
  bool TestAtLeast(const std::string& name, int32_t threshold, bool local, bool global) const;
  void Remove(const std::string& name, bool local, bool global, bool allProfiles);
  void ClearProfile(int index);
  // Empties the slot and moves every later slot's records down by one.
  void DeleteProfile(int index);
  void ClearAll();
  bool Load(vfs::FileData& file);
  // Load, and when the block does not read as written, its sets found again between its
  // first word and an end word: the one set whose count does not fit them is left empty and
  // given in lost (0: the global set, 1 to 7: the profiles' sets). False when no layout fits.
  bool LoadMending(vfs::FileData& file, std::vector<int>* lost);
  bool Save(util::AbstractFile& file) const;
  void Dump() const;

  const KeywordSet& GetGlobalSet() const { return global_; }
  const KeywordSet& GetProfileSet(int index) const { return profiles_.at(index); }
  // The current profile's set, or null when the save store has no current profile.
  KeywordSet* GetLocalSet();
  const KeywordSet* GetLocalSet() const;

 private:
  // The save store's current profile index, or -1 when there is none in 0..6.
  static int LocalIndex();
  static bool LoadSet(vfs::FileData& file, KeywordSet& set);
  static bool SaveSet(util::AbstractFile& file, const KeywordSet& set);

  KeywordSet global_;
  std::array<KeywordSet, kProfileCount> profiles_;
};
