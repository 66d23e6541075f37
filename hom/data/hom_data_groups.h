// The group table (infos/groups.lua), the combination table (infos/combinations.lua) with
// its index by item, and the action table (infos/actions.lua) of named step lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "hom/data/hom_data.h"

namespace hom {

struct GroupInfo {
  std::string Name;
  std::string Description;
  std::string Singular;
  std::string Plural;
  std::string Zero;
};

class GroupData : public HOMDataTable<GroupInfo> {
 public:
  static constexpr const char* kFile = "infos/groups.lua";
  static constexpr const char* kTable = "Groups";
  static GroupData& Instance();
  GroupData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

struct CombinationInfo {
  std::string ItemA;
  std::string ItemB;
  std::string Result;
  std::string Prerequisite;
  std::string RequisiteString;
  std::string Journal;
  std::string PlayEffect;
  std::string Action;
  bool DeleteA = false;
  bool DeleteB = false;
  bool KeepResultOnCursor = false;
  bool ForceDelete = false;
};

// Every combination that names one item, in file order (the table owns the combinations).
struct CombinationListInfo {
  std::string Name;
  std::vector<CombinationInfo*> Entries;
};

class CombinationData : public HOMDataTable<CombinationInfo> {
 public:
  static constexpr const char* kFile = "infos/combinations.lua";
  static constexpr const char* kTable = "Combinations";
  static CombinationData& Instance();
  CombinationData();

  // The combinations naming the item, or none.
  CombinationListInfo* FindItem(const std::string& item) const { return byItem_.Find(item); }
  // The record stored under first "_" second, else under second "_" first; none when neither.
  CombinationInfo* FindCombination(const std::string& first, const std::string& second) const;
  const num::NamedSet<CombinationListInfo*>& ItemIndex() const { return byItem_; }

 protected:
  void ClearExtra() override;
  void ReadRecord(const LuaPlus::LuaObject& entry) override;

 private:
  num::NamedSet<CombinationListInfo*> byItem_{true};
  // Combinations whose key was taken: only the item index reaches them.
  std::vector<std::unique_ptr<CombinationInfo>> unkeyed_;
};

// One step of the action table, or a record the action language makes from an inline
// string ("SET_TOOLTIP[HINT_DOOR|6]").
struct ActionInfo {
  std::string Name;
  std::string Action;
  std::string ItemID;
  float Delay = -1.0f;
  std::string Var1;
  std::string Var2;
  std::string Var3;
};

struct ActionListInfo {
  std::string Name;
  std::vector<std::unique_ptr<ActionInfo>> Steps;
  // The same steps, unowned, in the form the action language looks lists up in.
  std::vector<ActionInfo*> StepList;
};

// The steps of the action table's list of a name (in file order), or none.
const std::vector<ActionInfo*>* FindActionTableList(const std::string& name);

class ActionData : public HOMDataTable<ActionListInfo> {
 public:
  static constexpr const char* kFile = "infos/actions.lua";
  static constexpr const char* kTable = "Actions";
  static ActionData& Instance();
  ActionData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

}  // namespace hom
