/*
 * Loads three Lua tables of scene decoration: scroll layers with their timed actions, zoom views
 * and snow. Instance hands out one shared table per class through DataTableInstance, and each
 * constructor loads its file at once. ReadRecord builds one record from one Lua entry, using empty
 * text and zero numbers for missing keys, and stores it with AddRecord under its Name.
 */
#include "hom/data/hom_data_scenery.h"

#include "core/string_util.h"

namespace hom {

namespace {

// Every text field of these records goes through here, so a missing key gives an empty string
// rather than an error.
std::string ReadSceneryText(const LuaPlus::LuaObject& entry, const char* key) {
  return script::ReadString(entry, key, "");
}

}  // namespace

// --- Scroll layers --------------------------------------------------------------------------

ScrollLayerData& ScrollLayerData::Instance() {
  return DataTableInstance<ScrollLayerData>();
}

ScrollLayerData::ScrollLayerData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void ScrollLayerData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<ScrollLayerInfo>();
  r->Name = ReadSceneryText(entry, "Name");
  r->Image = ReadSceneryText(entry, "Image");
  r->Speed = script::ReadVec2(entry, "Speed", Vec2{0.0f, 0.0f});
  r->Duration = script::ReadFloat(entry, "Duration", 0.0f);
  r->EndActions = ReadSceneryText(entry, "EndActions");
  // Each entry of the Actions subtable becomes one ScrollActionInfo, appended in the order
  // ForEachTableEntry walks them. Nothing sorts them by Time.
  ForEachTableEntry(script::GetField(entry, "Actions"), [&r](const LuaPlus::LuaObject& timed, int) {
    auto action = std::make_unique<ScrollActionInfo>();
    action->Time = script::ReadFloat(timed, "Time", 0.0f);
    action->Actions = ReadSceneryText(timed, "Actions");
    r->Actions.push_back(std::move(action));
  });
  // The key is copied first because the order of argument evaluation is unspecified. Reading
  // r->Name inside the AddRecord call could happen after the unique_ptr parameter has taken r and
  // left it null.
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

// --- Zoom views -----------------------------------------------------------------------------

ZoomData& ZoomData::Instance() {
  return DataTableInstance<ZoomData>();
}

ZoomData::ZoomData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void ZoomData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<ZoomInfo>();
  r->Name = ReadSceneryText(entry, "Name");
  r->Image = ReadSceneryText(entry, "Image");
  r->Mask = ReadSceneryText(entry, "Mask");
  r->ScaleX = script::ReadFloat(entry, "ScaleX", 0.0f);
  r->ScaleY = script::ReadFloat(entry, "ScaleY", 0.0f);
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

// --- Snow -----------------------------------------------------------------------------------

SnowData& SnowData::Instance() {
  return DataTableInstance<SnowData>();
}

SnowData::SnowData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void SnowData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<SnowInfo>();
  r->Name = ReadSceneryText(entry, "Name");
  r->Intensity = script::ReadInt(entry, "Intensity", 0);
  // The file gives the wind as two separate numbers. They are joined as (X, Y), so the order of
  // these two reads does not matter.
  const float windY = script::ReadFloat(entry, "WindDirectionY", 0.0f);
  const float windX = script::ReadFloat(entry, "WindDirectionX", 0.0f);
  r->WindDirection = Vec2{windX, windY};
  // The sprite list is one string, split by util::Tokenize at the separators ':', ',' and '|'.
  r->Sprites = util::Tokenize(ReadSceneryText(entry, "Sprites"), ":,|");
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

}  // namespace hom
