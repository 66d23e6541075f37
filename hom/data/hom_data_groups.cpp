/*
 * Loads three script tables into keyed records: groups by name, combinations of two items with an
 * extra index from each item to the combinations naming it, and actions gathered into named step
 * lists. Each constructor calls Load as its only step, and ReadRecord turns one Lua entry into a
 * record, reading text through ReadGroupText so that a missing key becomes empty text.
 * CombinationData keeps byItem_ and unkeyed_ beside the base records, and ClearExtra empties both
 * of them together.
 */
#include "hom/data/hom_data_groups.h"

namespace hom {

namespace {

std::string ReadGroupText(const LuaPlus::LuaObject& entry, const char* key) {
  return script::ReadString(entry, key, "");
}

}  // namespace

// --- Groups ---------------------------------------------------------------------------------

GroupData& GroupData::Instance() {
  return DataTableInstance<GroupData>();
}

GroupData::GroupData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void GroupData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<GroupInfo>();
  r->Name = ReadGroupText(entry, "Name");
  r->Description = ReadGroupText(entry, "Description");
  r->Singular = ReadGroupText(entry, "Singular");
  r->Plural = ReadGroupText(entry, "Plural");
  r->Zero = ReadGroupText(entry, "Zero");
  // The name is copied before the move, so the key does not depend on the order in which
  // AddRecord's arguments are evaluated.
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

// --- Combinations ---------------------------------------------------------------------------

CombinationData& CombinationData::Instance() {
  return DataTableInstance<CombinationData>();
}

CombinationData::CombinationData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

CombinationInfo* CombinationData::FindCombination(const std::string& first,
                                                  const std::string& second) const {
  // The pair is tried as given and then swapped, so combining A with B or B with A reaches the
  // same record; for example ("key", "door") looks up "key_door" and then "door_key".
  if (CombinationInfo* r = Find(first + "_" + second)) return r;
  return Find(second + "_" + first);
}

void CombinationData::ClearExtra() {
  // The index lists hold unowned pointers into records_ and unkeyed_, so the index is cleared
  // together with the extra records.
  byItem_.Clear();
  unkeyed_.clear();
}

void CombinationData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<CombinationInfo>();
  r->ItemA = ReadGroupText(entry, "ItemA");
  r->ItemB = ReadGroupText(entry, "ItemB");
  r->Result = ReadGroupText(entry, "Result");
  r->Prerequisite = ReadGroupText(entry, "Prerequisite");
  r->RequisiteString = ReadGroupText(entry, "RequisiteString");
  r->Journal = ReadGroupText(entry, "Journal");
  r->PlayEffect = ReadGroupText(entry, "PlayEffect");
  r->Action = ReadGroupText(entry, "Action");
  r->DeleteA = script::ReadBool(entry, "DeleteA", false);
  r->DeleteB = script::ReadBool(entry, "DeleteB", false);
  r->ForceDelete = script::ReadBool(entry, "ForceDelete", false);
  r->KeepResultOnCursor = script::ReadBool(entry, "KeepResultOnCursor", false);
  // A combination that lacks either item is dropped entirely: it is neither stored nor indexed,
  // and r frees it on return.
  if (r->ItemA.empty() || r->ItemB.empty()) return;

  CombinationListInfo* lists[2] = {nullptr, nullptr};
  const std::string* names[2] = {&r->ItemA, &r->ItemB};
  // Finds or creates the list for each of the two items before r is moved, so both list pointers
  // are ready for the pushes at the end.
  for (int k = 0; k < 2; ++k) {
    lists[k] = byItem_.Find(*names[k]);
    if (!lists[k]) {
      auto list = std::make_unique<CombinationListInfo>();
      list->Name = *names[k];
      lists[k] = list.get();
      byItem_.Add(*names[k], std::move(list));
    }
  }
  // raw is taken before ownership passes to records_ or unkeyed_; the item lists keep only this
  // unowned pointer.
  CombinationInfo* raw = r.get();
  // Stored under ItemA_ItemB, which is the first order FindCombination tries.
  const std::string key = r->ItemA + "_" + r->ItemB;
  // A second combination of one pair is not found by its key, but the index lists it.
  if (!records_.Add(key, std::move(r))) unkeyed_.push_back(std::move(r));
  lists[0]->Entries.push_back(raw);
  lists[1]->Entries.push_back(raw);
}

// --- Actions --------------------------------------------------------------------------------

ActionData& ActionData::Instance() {
  return DataTableInstance<ActionData>();
}

ActionData::ActionData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void ActionData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto step = std::make_unique<ActionInfo>();
  step->Name = ReadGroupText(entry, "Name");
  step->Action = ReadGroupText(entry, "Action");
  step->ItemID = ReadGroupText(entry, "ItemID");
  step->Var1 = ReadGroupText(entry, "Var1");
  step->Var2 = ReadGroupText(entry, "Var2");
  step->Var3 = ReadGroupText(entry, "Var3");
  step->Delay = script::ReadFloat(entry, "Delay", -1.0f);
  // Steps with no name are dropped; the others are appended to the list of that name, which is
  // made the first time the name appears, so repeated names build one list in file order.
  if (step->Name.empty()) return;
  ActionListInfo* list = Find(step->Name);
  if (!list) {
    auto made = std::make_unique<ActionListInfo>();
    made->Name = step->Name;
    list = made.get();
    records_.Add(step->Name, std::move(made));
  }
  // The raw pointer is pushed first, while step still holds the object; after the move on the next
  // line step is empty.
  list->StepList.push_back(step.get());
  list->Steps.push_back(std::move(step));
}

const std::vector<ActionInfo*>* FindActionTableList(const std::string& name) {
  const ActionListInfo* list = ActionData::Instance().Find(name);
  // The pointer refers to StepList inside the stored record, not to a copy.
  return list ? &list->StepList : nullptr;
}

}  // namespace hom
