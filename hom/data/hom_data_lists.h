// The journal table (infos/journal.lua: pages gathered by ID, with the page layouts in
// first-seen order) and the item-list table (infos/itemlist.lua: item entries gathered by
// list name).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/param_set.h"
#include "core/string_set.h"
#include "hom/data/hom_data.h"

namespace hom {

struct JournalPage {
  std::string Title;
  std::string Body;
  std::string Image;
  std::string Caption;
  std::string Layout;
  std::string CustomData;
};

struct JournalInfo {
  std::string ID;
  std::string Type;
  std::string Group;
  std::vector<JournalPage> Pages;
};

class JournalData : public HOMDataTable<JournalInfo> {
 public:
  static constexpr const char* kFile = "infos/journal.lua";
  static constexpr const char* kTable = "Journal";
  static JournalData& Instance();
  JournalData();

  // The distinct page layouts, spelled as first met, in file order.
  const std::vector<std::string>& Layouts() const { return layouts_; }

 protected:
  void ClearExtra() override;
  void ReadRecord(const LuaPlus::LuaObject& entry) override;

 private:
  std::vector<std::string> layouts_;
  std::vector<uint32_t> seenLayouts_;  // case-folded hashes of layouts_
};

class ItemListEntry {
 public:
  ItemListEntry() = default;
  ItemListEntry(const ItemListEntry&) = delete;
  ItemListEntry& operator=(const ItemListEntry&) = delete;

  // A copy of every field, the parameter and image sets included.
  std::unique_ptr<ItemListEntry> Clone() const;
  // Fills both sets from their texts (the sets cannot be copied, so a copy parses again).
  void SetParams(const std::string& text);
  void SetImageSet(const std::string& text);

  // Whether the entry stands for the item: a group entry by the item's record, an entry with
  // variations by the numbered names item_001 to item_N only, else by the name itself.
  bool Matches(const std::string& name) const;

  std::string Item;
  std::string CustomData;
  std::string AppData;
  int32_t VariationC = 0;
  int32_t InitialVariation = -1;
  int32_t RoundMin = -1;
  int32_t RoundMax = -1;
  int32_t GroupC = -1;
  bool IsGroup = false;
  bool IsExternal = false;
  bool IsStatic = false;
  bool HideIfUnused = false;
  num::ParamSet Params;
  num::StringSet ImageSet;

 private:
  std::string paramsText_;
  std::string imageSetText_;
};

struct ItemListInfo {
  std::string Name;
  std::vector<std::unique_ptr<ItemListEntry>> Entries;
};

class ItemListData : public HOMDataTable<ItemListInfo> {
 public:
  static constexpr const char* kFile = "infos/itemlist.lua";
  static constexpr const char* kTable = "ItemList";
  // The most entries one FromIdx..ToIdx range may expand to.
  static constexpr int64_t kMaxExpansion = 1000;
  static ItemListData& Instance();
  ItemListData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

}  // namespace hom
