// What "infos/keywords.lua" tells about keywords: each listed keyword's level (for the
// keyword level mark) and whether it is kept in the global set rather than the profile's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/state_holder.h"

namespace vfs {
struct FileData;
}

namespace hom {

struct KeywordInfo {
  std::string Name;
  int32_t Level = -1;
  bool Global = false;
};

class KeywordData : public script::StateHolder {
 public:
  static constexpr const char* kFileName = "infos/keywords.lua";

  // Read from the file when first asked for.
  static KeywordData& Instance();
  // Drops the table so the next Instance reads the file again. For tests.
  static void ResetInstance();

  // Empty; Load or LoadBuffer fills it.
  KeywordData() = default;
  ~KeywordData() override;

  // Reads the keyword file; the Lua state is closed afterwards.
  void Load() override;
  // The same from a file's bytes in memory.
  void LoadBuffer(const vfs::FileData& file);
  // Adds the entries of the global table Keywords of a state that has run the file.
  void ReadState(LuaPlus::LuaState* state);

  const KeywordInfo* Find(const std::string& name) const;
  // In file order.
  const std::vector<std::unique_ptr<KeywordInfo>>& GetAll() const { return records_; }

 private:
  std::vector<std::unique_ptr<KeywordInfo>> records_;
  std::unordered_map<uint32_t, KeywordInfo*> byName_;
};

}  // namespace hom
