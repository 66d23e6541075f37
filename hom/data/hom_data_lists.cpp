/*
 * Reads journal entries, grouping pages under their ID, and item lists, whose entries can stand
 * for numbered items or whole groups. JournalData also collects each distinct page layout once, in
 * first-seen order, telling them apart by a hash of the layout name. ItemListEntry keeps its
 * Params and ImageSet source text so that Clone can rebuild the parsed sets, and Matches decides
 * whether an item name is covered by an entry. ItemListData expands FromIdx to ToIdx ranges into
 * one entry per index and refuses ranges longer than kMaxExpansion.
 */
#include "hom/data/hom_data_lists.h"

#include <algorithm>

#include "core/hash.h"
#include "core/log.h"
#include "core/string_util.h"
#include "hom/data/hom_data_items.h"

namespace hom {

namespace {

std::string ReadListText(const LuaPlus::LuaObject& entry, const char* key) {
  return script::ReadString(entry, key, "");
}

}  // namespace

// --- Journal --------------------------------------------------------------------------------

JournalData& JournalData::Instance() {
  return DataTableInstance<JournalData>();
}

JournalData::JournalData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void JournalData::ClearExtra() {
  // seenLayouts_ holds the hash of each name in layouts_, so the two lists are emptied together.
  layouts_.clear();
  seenLayouts_.clear();
}

void JournalData::ReadRecord(const LuaPlus::LuaObject& entry) {
  const std::string id = ReadListText(entry, "ID");
  // Rows without an ID are dropped.
  if (id.empty()) return;
  JournalPage page;
  page.Title = ReadListText(entry, "Title");
  page.Body = ReadListText(entry, "Body");
  page.Image = ReadListText(entry, "Image");
  page.Caption = ReadListText(entry, "Caption");
  page.Layout = ReadListText(entry, "Layout");
  page.CustomData = ReadListText(entry, "CustomData");
  const std::string layout = page.Layout;

  // Rows sharing an ID append pages to one record; Type and Group come only from the first such
  // row.
  JournalInfo* record = Find(id);
  if (!record) {
    auto made = std::make_unique<JournalInfo>();
    made->ID = id;
    made->Type = ReadListText(entry, "Type");
    made->Group = ReadListText(entry, "Group");
    record = made.get();
    records_.Add(id, std::move(made));
  }
  record->Pages.push_back(std::move(page));

  if (!layout.empty()) {
    // Layouts are compared by HashName rather than by text, and the first row to use a layout
    // decides the spelling that is stored.
    const uint32_t h = HashName(layout, true);
    if (std::find(seenLayouts_.begin(), seenLayouts_.end(), h) == seenLayouts_.end()) {
      seenLayouts_.push_back(h);
      layouts_.push_back(layout);
    }
  }
}

// --- Item-list entries ----------------------------------------------------------------------

std::unique_ptr<ItemListEntry> ItemListEntry::Clone() const {
  // Copies the fields, then rebuilds Params and ImageSet from the saved text instead of copying
  // the parsed sets.
  auto c = std::make_unique<ItemListEntry>();
  c->Item = Item;
  c->CustomData = CustomData;
  c->AppData = AppData;
  c->VariationC = VariationC;
  c->InitialVariation = InitialVariation;
  c->RoundMin = RoundMin;
  c->RoundMax = RoundMax;
  c->GroupC = GroupC;
  c->IsGroup = IsGroup;
  c->IsExternal = IsExternal;
  c->IsStatic = IsStatic;
  c->HideIfUnused = HideIfUnused;
  c->SetParams(paramsText_);
  c->SetImageSet(imageSetText_);
  return c;
}

void ItemListEntry::SetParams(const std::string& text) {
  paramsText_ = text;
  // Clearing first means values from an earlier SetParams do not survive the new text.
  Params.Clear();
  Params.Parse(text, false);
}

void ItemListEntry::SetImageSet(const std::string& text) {
  imageSetText_ = text;
  ImageSet.Parse(text, true);
}

bool ItemListEntry::Matches(const std::string& name) const {
  if (name.empty()) return false;
  // A group entry treats Item as a group name and asks whether the named item's record lists it;
  // an unknown item gives false.
  if (IsGroup) return ItemInfo::IsInGroup(ItemData::Instance().Find(name), Item);
  const std::string lower = util::ToLower(name);
  // With no variations the names must be equal, letter case aside.
  if (VariationC < 1) return lower == util::ToLower(Item);
  // Only numbered names match: the item, "_" and a number from 1 to VariationC. The number
  // is read back from the name so that a large count costs no loop.
  const std::string prefix = util::ToLower(Item) + "_";
  if (lower.size() <= prefix.size() || lower.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  const std::string digits = lower.substr(prefix.size());
  // More than ten digits, or any non-digit, fails before stoll, which keeps the value within
  // int64_t; "lamp_0003" gives the digits "0003" and v of 3.
  if (digits.size() > 10 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const int64_t v = std::stoll(digits);
  if (v < 1 || v > VariationC) return false;
  // The last test compares against the name IndexedName builds for v, so only the exact spelling
  // it produces matches; the earlier checks only bound v.
  return util::ToLower(IndexedName(Item, -1, static_cast<int32_t>(v))) == lower;
}

// --- Item lists -----------------------------------------------------------------------------

ItemListData& ItemListData::Instance() {
  return DataTableInstance<ItemListData>();
}

ItemListData::ItemListData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void ItemListData::ReadRecord(const LuaPlus::LuaObject& entry) {
  const std::string name = ReadListText(entry, "Name");
  const std::string item = ReadListText(entry, "Item");
  // Rows missing Name or Item are skipped; the list record is made the first time its name
  // appears.
  if (name.empty() || item.empty()) return;
  ItemListInfo* list = Find(name);
  if (!list) {
    auto made = std::make_unique<ItemListInfo>();
    made->Name = name;
    list = made.get();
    records_.Add(name, std::move(made));
  }

  auto e = std::make_unique<ItemListEntry>();
  e->Item = item;
  e->CustomData = ReadListText(entry, "CustomData");
  e->AppData = ReadListText(entry, "AppData");
  e->VariationC = script::ReadInt(entry, "VariationC", 0);
  e->InitialVariation = script::ReadInt(entry, "InitialVariation", -1);
  e->RoundMin = script::ReadInt(entry, "RoundMin", -1);
  e->RoundMax = script::ReadInt(entry, "RoundMax", -1);
  e->GroupC = script::ReadInt(entry, "GroupC", -1);
  e->IsGroup = script::ReadBool(entry, "IsGroup", false);
  e->IsExternal = script::ReadBool(entry, "IsExternal", false);
  e->IsStatic = script::ReadBool(entry, "IsStatic", false);
  e->HideIfUnused = script::ReadBool(entry, "HideIfUnused", false);
  e->SetParams(ReadListText(entry, "Params"));
  e->SetImageSet(ReadListText(entry, "ImageSet"));

  const int32_t from = script::ReadInt(entry, "FromIdx", -1);
  const int32_t to = script::ReadInt(entry, "ToIdx", -1);
  // Without a FromIdx, or with ToIdx below it, the entry is added once with its Item unchanged.
  if (from < 0 || to < from) {
    list->Entries.push_back(std::move(e));
    return;
  }
  // A range is data, not a loop bound to trust: a huge one would fill memory.
  if (static_cast<int64_t>(to) - from + 1 > kMaxExpansion) {
    VLOG(MSG_ERROR, "Item list " << name << ": range " << from << " to " << to << " of " << item
                                 << " is too long; entry skipped");
    return;
  }
  // Each pass clones e before renaming it, so the clone keeps the base fields and freshly parsed
  // sets, and the last index reuses e itself; FromIdx 1 with ToIdx 3 gives three entries named by
  // IndexedName(item, 1..3, -1).
  for (int32_t i = from;; ++i) {
    std::unique_ptr<ItemListEntry> next = i < to ? e->Clone() : nullptr;
    e->Item = IndexedName(item, i, -1);
    list->Entries.push_back(std::move(e));
    if (!next) break;
    e = std::move(next);
  }
}

}  // namespace hom
