/*
 * Builds the SplineAnim table once, on first use, and shares it through Instance; ResetInstance
 * drops it so the next use reads the file again. The constructor loads the table, and ReadRecord
 * turns one Lua entry into a SplineAnimInfo, using defaults for absent fields, and files it under
 * its Name.
 */
#include "hom/minigame/hom_spline_anim_data.h"

#include <memory>

namespace hom {

SplineAnimData& SplineAnimData::Instance() {
  return DataTableInstance<SplineAnimData>();
}

void SplineAnimData::ResetInstance() {
  DataTableSlot<SplineAnimData>().reset();
}

SplineAnimData::SplineAnimData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void SplineAnimData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<SplineAnimInfo>();
  r->Name = script::ReadString(entry, "Name", "");
  r->Speed = script::ReadFloat(entry, "Speed", 0.05f);
  r->FoundSpeed = script::ReadFloat(entry, "FoundSpeed", 0.1f);
  r->WaypointType = script::ReadInt(entry, "WaypointType", -1);
  r->UseLinks = script::ReadBool(entry, "UseLinks", false);
  r->Rotate = script::ReadBool(entry, "Rotate", false);
  // The name is copied first because argument order is unspecified: if AddRecord takes the pointer
  // by value, r could be moved out before r->Name is read.
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

}  // namespace hom
