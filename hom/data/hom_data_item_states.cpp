/*
 * Builds one ItemStateInfo per entry of the item-state table and files it under its Name. Plain
 * fields are read straight from the entry, with kUnset as the default for rotation and offsets and
 * 0.5 for Duration. The five drag and shake settings are parsed from text into ParamSets, and
 * Keywords and Children are split from comma lists.
 */
#include "hom/data/hom_data_item_states.h"

#include "core/log.h"
#include "core/string_util.h"

namespace hom {

namespace {

std::string ReadStateText(const LuaPlus::LuaObject& entry, const char* key) {
  return script::ReadString(entry, key, "");
}

}  // namespace

ItemStateData& ItemStateData::Instance() {
  return DataTableInstance<ItemStateData>();
}

ItemStateData::ItemStateData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void ItemStateData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<ItemStateInfo>();
  r->Name = ReadStateText(entry, "Name");
  r->Image = ReadStateText(entry, "Image");
  r->Rotation = script::ReadInt(entry, "Rotation", ItemStateInfo::kUnset);
  r->OffsetX = script::ReadInt(entry, "OffsetX", ItemStateInfo::kUnset);
  r->OffsetY = script::ReadInt(entry, "OffsetY", ItemStateInfo::kUnset);
  r->Duration = script::ReadFloat(entry, "Duration", 0.5f);
  r->IsCorrect = script::ReadBool(entry, "IsCorrect", false);
  r->CanDragX = script::ReadBool(entry, "CanDragX", false);
  r->CanDragY = script::ReadBool(entry, "CanDragY", false);
  r->LeftClick = ReadStateText(entry, "LeftClick");
  r->RightClick = ReadStateText(entry, "RightClick");
  r->AnimationEnd = ReadStateText(entry, "AnimationEnd");
  r->OnLeftClick = ReadStateText(entry, "OnLeftClick");
  r->OnChangeTo = ReadStateText(entry, "OnChangeTo");
  r->OnDragDone = ReadStateText(entry, "OnDragDone");
  r->OnAnimEnd = ReadStateText(entry, "OnAnimEnd");
  r->PassiveState = script::ReadBool(entry, "PassiveState", false);
  r->LinkRotation = script::ReadBool(entry, "LinkRotation", false);
  r->CorrectVolume = script::ReadInt(entry, "CorrectVolume", 0);
  r->CanDragPath.Parse(ReadStateText(entry, "CanDragPath"));
  r->CanDragRotate.Parse(ReadStateText(entry, "CanDragRotate"));
  r->CanShake.Parse(ReadStateText(entry, "CanShake"));
  r->DragConstrains.Parse(ReadStateText(entry, "DragConstrains"));
  r->DragParams.Parse(ReadStateText(entry, "DragParams"));

  // Keywords is a comma list of keyword:state pairs, so "door_open:Open,lit:Glow" gives two pairs;
  // a token without exactly two parts, such as "a" or "a:b:c", is logged and skipped while the
  // rest are still kept.
  for (const std::string& token : util::Tokenize(ReadStateText(entry, "Keywords"), ",")) {
    const std::vector<std::string> parts = util::Tokenize(token, ":");
    if (parts.size() != 2) {
      VLOG(MSG_BADDATA,
           "Invalid keyword-state set '" << token << "' for ItemStateInfo " << r->Name << " !!");
      continue;
    }
    r->Keywords.push_back(ItemStateKeyword{parts[0], parts[1]});
  }
  // Children stays a plain list of names; no state is resolved here.
  r->Children = util::Tokenize(ReadStateText(entry, "Children"), ",");

  // The key is copied before r is moved into AddRecord.
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

}  // namespace hom
