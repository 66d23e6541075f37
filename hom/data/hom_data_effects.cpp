/*
 * Reads four per-record script tables: effects, room transitions, item animation speeds and video
 * item animations. Each constructor loads its file at once, the base hands every table entry to
 * ReadRecord, and ReadRecord fills a new record and gives it to AddRecord under its key. Only the
 * video table keeps its script state open after loading.
 */
#include "hom/data/hom_data_effects.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/string_util.h"

namespace hom {

namespace {

// An absent key reads as an empty text.
std::string EffectsText(const LuaPlus::LuaObject& entry, const char* key) {
  return script::ReadString(entry, key, "");
}

}  // namespace

// --- Effects --------------------------------------------------------------------------------

EffectData& EffectData::Instance() {
  return DataTableInstance<EffectData>();
}

EffectData::EffectData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void EffectData::ReadRecord(const LuaPlus::LuaObject& entry) {
  const std::string name = EffectsText(entry, "Name");
  const std::string type = EffectsText(entry, "Type");
  // Entries without a name or a type are dropped with no message; all later fields are optional.
  if (name.empty() || type.empty()) return;
  auto r = std::make_unique<EffectInfo>();
  r->Name = name;
  r->Type = type;
  r->File = EffectsText(entry, "File");
  // Duration reads -1 when absent, unlike the offsets, which default to 0.
  r->Duration = script::ReadFloat(entry, "Duration", -1.0f);
  r->OffsetX = script::ReadFloat(entry, "OffsetX", 0.0f);
  r->OffsetY = script::ReadFloat(entry, "OffsetY", 0.0f);
  r->DefaultParams = EffectsText(entry, "DefaultParams");
  const std::string items = EffectsText(entry, "Items");
  // The text is split at any of the characters , ; / and |.
  if (!items.empty()) r->Items = util::Tokenize(items, ",;/|", true, "");
  AddRecord(name, std::move(r));
}

// --- Room transitions -----------------------------------------------------------------------

TransitionData& TransitionData::Instance() {
  return DataTableInstance<TransitionData>();
}

TransitionData::TransitionData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void TransitionData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<TransitionInfo>();
  const std::string to = EffectsText(entry, "RoomTo");
  const std::string from = EffectsText(entry, "RoomFrom");
  // Nothing between the names: stored data are keyed this way.
  r->Name = from + to;
  r->CustomTransitionName = EffectsText(entry, "CustomTransitionName");
  r->Sound = EffectsText(entry, "Sound");
  r->IntermediateSprite = EffectsText(entry, "IntermediateSprite");
  r->Duration = script::ReadFloat(entry, "Duration", -1.0f);
  r->SpeedUp = script::ReadFloat(entry, "SpeedUp", -1.0f);
  // The key is copied out before r is moved, so AddRecord never reads the name through an emptied
  // pointer; the two tables below do the same.
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

// --- Item animation speeds ------------------------------------------------------------------

ItemAnimData& ItemAnimData::Instance() {
  return DataTableInstance<ItemAnimData>();
}

ItemAnimData::ItemAnimData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void ItemAnimData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<ItemAnimInfo>();
  r->Name = EffectsText(entry, "Name");
  r->RandomMoveSpeed = script::ReadFloat(entry, "RandomMoveSpeed", 0.0f);
  r->MoveToFoundSlotSpeed = script::ReadFloat(entry, "MoveToFoundSlotSpeed", 0.0f);
  r->RotationSpeed = script::ReadFloat(entry, "RotationSpeed", 0.0f);
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

// --- Video item animations ------------------------------------------------------------------

VideoAnimData& VideoAnimData::Instance() {
  return DataTableInstance<VideoAnimData>();
}

VideoAnimData::VideoAnimData() : HOMDataTable(kFile, kTable, true) {
  Load();
}

void VideoAnimData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<VideoAnimInfo>();
  r->Name = EffectsText(entry, "Name");
  r->Video = EffectsText(entry, "Video");
  r->Start = script::ReadBool(entry, "Start", false);
  r->IsBlocking = script::ReadBool(entry, "IsBlocking", false);
  // Frames is split at , or |, each piece is read by atoi (a non-number gives 0), and the list is
  // then sorted ascending, so "30,10|20" becomes 10, 20, 30.
  for (const std::string& token : util::Tokenize(EffectsText(entry, "Frames"), ",|", true, "")) {
    r->Frames.push_back(static_cast<int32_t>(std::atoi(token.c_str())));
  }
  std::sort(r->Frames.begin(), r->Frames.end());
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

}  // namespace hom
