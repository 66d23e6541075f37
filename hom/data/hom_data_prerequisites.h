// The item prerequisites (infos/prerequisites.lua): what the player must hold, carry on the
// cursor or have reached before an item takes clicks, and the feedback for a refusal.
#pragma once

#include <string>

#include "hom/data/hom_data.h"

namespace hom {

struct PrerequisiteInfo {
  std::string Item;
  std::string Inventory;  // must be in the inventory, as a complete set
  std::string MouseItem;  // must be held on the cursor
  std::string Keyword;    // keyword list that must all be set
  std::string FailTooltip;
  std::string FailAction;
  bool ReturnFail = false;  // tells the minigame holder to count a refusal as a wrong click
};

class PrerequisiteData : public HOMDataTable<PrerequisiteInfo> {
 public:
  static constexpr const char* kFile = "infos/prerequisites.lua";
  static constexpr const char* kTable = "Prerequisites";
  static PrerequisiteData& Instance();
  PrerequisiteData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

}  // namespace hom
