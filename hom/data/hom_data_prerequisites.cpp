#include "hom/data/hom_data_prerequisites.h"

#include <memory>

namespace hom {

namespace {

std::string ReadPrerequisiteText(const LuaPlus::LuaObject& entry, const char* key) {
  return script::ReadString(entry, key, "");
}

}  // namespace

PrerequisiteData& PrerequisiteData::Instance() {
  return DataTableInstance<PrerequisiteData>();
}

// The state stays open while the table lives, like the other per-record tables.
PrerequisiteData::PrerequisiteData() : HOMDataTable(kFile, kTable, true) {
  Load();
}

void PrerequisiteData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<PrerequisiteInfo>();
  r->Item = ReadPrerequisiteText(entry, "Item");
  r->Inventory = ReadPrerequisiteText(entry, "Inventory");
  r->MouseItem = ReadPrerequisiteText(entry, "MouseItem");
  r->Keyword = ReadPrerequisiteText(entry, "Keyword");
  r->FailTooltip = ReadPrerequisiteText(entry, "FailTooltip");
  r->FailAction = ReadPrerequisiteText(entry, "FailAction");
  r->ReturnFail = script::ReadBool(entry, "ReturnFail", false);
  // An empty name or a taken one: the first record for an item stays.
  const std::string key = r->Item;
  AddRecord(key, std::move(r));
}

}  // namespace hom
