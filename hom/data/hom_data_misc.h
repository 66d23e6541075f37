// The help pages (infos/help.lua), story summaries (infos/story_summary.lua), minigame
// transitions (infos/minigame_transition.lua) and room ambience (infos/ambientsfx.lua).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data.h"

namespace hom {

// One help page, filed under its Title.
struct HelpInfo {
  std::string Title;
  std::string Text;
  std::string Image;
  int32_t Index = 0;  // position in the Lua table, from 0
};

// Reads the whole Lua table at once instead of entry by entry, so that each page's position can be
// kept in Index.
class HelpData : public HOMDataTable<HelpInfo> {
 public:
  static constexpr const char* kFile = "infos/help.lua";
  static constexpr const char* kTable = "Help";
  static HelpData& Instance();
  HelpData();

  // Every page with a title in file order, also a page whose title was taken.
  const std::vector<HelpInfo*>& Pages() const { return pages_; }

 protected:
  void ClearExtra() override;
  // Replaces per-entry reading for this table; each entry with a title becomes a page.
  void ReadGlobal(const LuaPlus::LuaObject& table) override;

 private:
  // Non-owning; each page belongs to either records_ or unkeyed_.
  std::vector<HelpInfo*> pages_;
  // Pages whose title was taken: only Pages reaches them.
  std::vector<std::unique_ptr<HelpInfo>> unkeyed_;
};

// One record per Name. Texts holds one string per file entry of that name, in file order, while
// Image and Title come from the first such entry.
struct StorySummaryInfo {
  std::string Name;
  std::string Image;
  std::string Title;
  std::vector<std::string> Texts;
};

class StorySummaryData : public HOMDataTable<StorySummaryInfo> {
 public:
  static constexpr const char* kFile = "infos/story_summary.lua";
  static constexpr const char* kTable = "StorySummary";
  static StorySummaryData& Instance();
  StorySummaryData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

// Filed under From and To joined with nothing between them.
struct MinigameTransitionInfo {
  std::string From;
  std::string To;
  std::string StartAnim;
  std::string CloseAnim;
  bool ForceClose = false;
};

class MinigameTransitionData : public HOMDataTable<MinigameTransitionInfo> {
 public:
  static constexpr const char* kFile = "infos/minigame_transition.lua";
  static constexpr const char* kTable = "MinigameTransitions";
  static MinigameTransitionData& Instance();
  MinigameTransitionData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

// SFX[0] to SFX[SFXCount - 1] hold the sounds, and later slots stay empty. kMaxSFX bounds both the
// SFX_1 to SFX_11 keys that are read and the array.
struct AmbientSFXInfo {
  static constexpr int kMaxSFX = 11;
  std::string Name;
  std::string AmbientLoop;
  std::string Footstep;
  int32_t FootstepC = 0;
  float FootstepInterval = 0.0f;
  // The reader uses the same defaults when the file gives no IntervalMin or IntervalMax.
  float IntervalMin = 5.0f;
  float IntervalMax = 10.0f;
  int32_t SFXCount = 0;
  std::string SFX[kMaxSFX];
};

class AmbientSFXData : public HOMDataTable<AmbientSFXInfo> {
 public:
  static constexpr const char* kFile = "infos/ambientsfx.lua";
  static constexpr const char* kTable = "AmbientSFX";
  static AmbientSFXData& Instance();
  AmbientSFXData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

}  // namespace hom
