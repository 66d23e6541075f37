// The named states of room items (infos/itemstates.lua): picture and placement per state,
// the states that clicks, drags and animation ends lead to, their action lists, drag and
// shake tuning, keyword-forced states and the children that follow the item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/param_set.h"
#include "hom/data/hom_data.h"

namespace hom {

// A keyword set whose being set forces a state.
struct ItemStateKeyword {
  std::string Keyword;
  std::string State;
};

struct ItemStateInfo {
  // Rotation and offsets with this value are not given.
  static constexpr int32_t kUnset = -9999;

  std::string Name;
  std::string Image;
  int32_t Rotation = kUnset;
  int32_t OffsetX = kUnset;
  int32_t OffsetY = kUnset;
  float Duration = 0.5f;
  bool IsCorrect = false;
  bool CanDragX = false;
  bool CanDragY = false;
  std::string LeftClick;
  std::string RightClick;
  std::string AnimationEnd;
  std::string OnLeftClick;
  std::string OnChangeTo;
  std::string OnDragDone;
  std::string OnAnimEnd;
  bool PassiveState = false;
  bool LinkRotation = false;
  int32_t CorrectVolume = 0;
  num::ParamSet DragParams;
  num::ParamSet CanDragPath;
  num::ParamSet CanDragRotate;
  num::ParamSet CanShake;
  num::ParamSet DragConstrains;
  std::vector<ItemStateKeyword> Keywords;
  std::vector<std::string> Children;
};

class ItemStateData : public HOMDataTable<ItemStateInfo> {
 public:
  static constexpr const char* kFile = "infos/itemstates.lua";
  static constexpr const char* kTable = "ItemStates";
  static ItemStateData& Instance();
  ItemStateData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

}  // namespace hom
