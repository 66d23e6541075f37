/*
 * Reads hint records that carry up to three keyword-bound texts and three room-bound texts each,
 * and picks one of them at run time; it also reads the global-hint list by position. ChooseDesc
 * checks keyword entries against HOMGameRMS, then room entries against the room name, and
 * otherwise falls back to DefaultDesc; Describe adds a lookup by hint name in front of it.
 * GlobalHintData overrides ReadGlobal to walk the whole table itself, keying each record by its
 * zero-based position.
 */
#include "hom/data/hom_data_hints.h"

#include <memory>

#include "core/string_util.h"
#include "hom/core/hom_game_rms.h"
#include "hom/data/hom_data_items.h"

namespace hom {

namespace {

std::string HintsText(const LuaPlus::LuaObject& entry, const std::string& key) {
  return script::ReadString(entry, key, "");
}

// Builds numbered Lua keys: "Keyword" with 2 gives "Keyword2".
std::string HintsNumberedKey(const char* base, int k) {
  return base + std::to_string(k);
}

}  // namespace

// --- Hints ----------------------------------------------------------------------------------

std::string HintInfo::ChooseDesc(const RoomInfo* room) const {
  // Keyword entries are tested only when a profile store exists, and from the last entry down, so
  // a later entry wins when several hold.
  if (HOMGameRMS* store = HOMGameRMS::Instance(); store && KeywordCount > 0) {
    for (int k = KeywordCount - 1; k >= 0; --k) {
      if (store->TestKeywords(Keyword[k], false)) return Desc[k];
    }
  }
  if (room) {
    // Both names are lowered, so "Hall" matches "hall"; this scan also runs backward from the last
    // room entry.
    const std::string wanted = util::ToLower(room->Name);
    for (int k = RoomCount - 1; k >= 0; --k) {
      if (util::ToLower(Room[k]) == wanted) return RoomDesc[k];
    }
  }
  return DefaultDesc;
}

HintData& HintData::Instance() {
  return DataTableInstance<HintData>();
}

HintData::HintData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

std::string HintData::Describe(const std::string& hint, const RoomInfo* room) const {
  const HintInfo* record = Find(hint);
  // An unknown hint returns its own name, so the caller still gets some text.
  return record ? record->ChooseDesc(room) : hint;
}

void HintData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<HintInfo>();
  r->Name = HintsText(entry, "Name");
  r->DefaultDesc = HintsText(entry, "DefaultDesc");
  // Each list ends at its first missing entry.
  for (int k = 1; k <= HintInfo::kMaxEntries; ++k) {
    // Keys run Keyword1 to Keyword3, each with the matching Desc; if Keyword1 and Keyword3 exist
    // but Keyword2 is missing, only the first entry is kept, and a present keyword with no Desc
    // keeps empty text.
    const std::string keyword = HintsText(entry, HintsNumberedKey("Keyword", k));
    if (keyword.empty()) break;
    r->Keyword[r->KeywordCount] = keyword;
    r->Desc[r->KeywordCount] = HintsText(entry, HintsNumberedKey("Desc", k));
    ++r->KeywordCount;
  }
  for (int k = 1; k <= HintInfo::kMaxEntries; ++k) {
    const std::string room = HintsText(entry, HintsNumberedKey("Room", k));
    if (room.empty()) break;
    r->Room[r->RoomCount] = room;
    r->RoomDesc[r->RoomCount] = HintsText(entry, HintsNumberedKey("RoomDesc", k));
    ++r->RoomCount;
  }
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

// --- Global hints ---------------------------------------------------------------------------

GlobalHintData& GlobalHintData::Instance() {
  return DataTableInstance<GlobalHintData>();
}

GlobalHintData::GlobalHintData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void GlobalHintData::ReadGlobal(const LuaPlus::LuaObject& table) {
  // A skipped element still uses up its number.
  ForEachTableEntry(table, [this](const LuaPlus::LuaObject& entry, int position) {
    auto r = std::make_unique<GlobalHintInfo>();
    r->Hint = HintsText(entry, "Hint");
    // Positions arrive counted from 1, so the third element gets Index 2 and Name "2".
    r->Index = position - 1;
    r->Name = std::to_string(r->Index);
    r->Actions = HintsText(entry, "Actions");
    const std::string include = HintsText(entry, "IncludeKeywords");
    // The keyword text splits on a comma, semicolon or bar: "a,b;c" gives three keywords.
    if (!include.empty()) r->IncludeKeywords = util::Tokenize(include, ",;|", true, "");
    const std::string exclude = HintsText(entry, "ExcludeKeywords");
    if (!exclude.empty()) r->ExcludeKeywords = util::Tokenize(exclude, ",;|", true, "");
    const std::string key = r->Name;
    AddRecord(key, std::move(r));
  });
}

}  // namespace hom
