// The SplineAnim table (infos/splineanim.lua): the speeds, waypoint type, link rule and
// turning of the "spline_move" item animation, one record per name.
#pragma once

#include <cstdint>
#include <string>

#include "hom/data/hom_data.h"

namespace hom {

struct SplineAnimInfo {
  std::string Name;
  float Speed = 0.05f;
  float FoundSpeed = 0.1f;
  int32_t WaypointType = -1;  // any type
  bool UseLinks = false;
  bool Rotate = false;
};

class SplineAnimData : public HOMDataTable<SplineAnimInfo> {
 public:
  static constexpr const char* kFile = "infos/splineanim.lua";
  static constexpr const char* kTable = "SplineAnim";
  // Read once, at the first use.
  static SplineAnimData& Instance();
  // Drops the table; the next use reads it again.
  static void ResetInstance();
  SplineAnimData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

}  // namespace hom
