// The hint table (infos/hints.lua): hint texts that follow the player's keywords and room; and
// the global-hint list (infos/globalhints.lua), walked in order by the game state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/data/hom_data.h"

namespace hom {

struct RoomInfo;

struct HintInfo {
  static constexpr int kMaxEntries = 3;
  std::string Name;
  std::string DefaultDesc;
  std::string Keyword[kMaxEntries];
  std::string Desc[kMaxEntries];
  std::string Room[kMaxEntries];
  std::string RoomDesc[kMaxEntries];
  int32_t KeywordCount = 0;
  int32_t RoomCount = 0;

  // The text for now: the last keyword entry whose keywords all hold (with a profile
  // store), else the last room entry naming the room (letter case aside), else the default.
  std::string ChooseDesc(const RoomInfo* room) const;
};

class HintData : public HOMDataTable<HintInfo> {
 public:
  static constexpr const char* kFile = "infos/hints.lua";
  static constexpr const char* kTable = "Hints";
  static HintData& Instance();
  HintData();

  // The text of the named hint in the room (none: no room record); the name itself when
  // there is no such hint.
  std::string Describe(const std::string& hint, const RoomInfo* room) const;

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

struct GlobalHintInfo {
  std::string Name;  // Index as decimal text
  std::string Hint;
  std::string Actions;
  int32_t Index = 0;  // position in the Lua table, from 0
  std::vector<std::string> IncludeKeywords;
  std::vector<std::string> ExcludeKeywords;
};

class GlobalHintData : public HOMDataTable<GlobalHintInfo> {
 public:
  static constexpr const char* kFile = "infos/globalhints.lua";
  static constexpr const char* kTable = "GlobalHints";
  static GlobalHintData& Instance();
  GlobalHintData();

 protected:
  void ReadGlobal(const LuaPlus::LuaObject& table) override;
};

}  // namespace hom
