// The base of every read-only data table: one global table of records read from one script
// file into a set of records keyed by name (case folded), looked up afterwards.
#pragma once

#include <string>

#include "core/named_set.h"
#include "script/script_runtime.h"
#include "script/state_holder.h"

namespace script {

template <typename T>
class StateDataAbstract : public StateHolder {
 public:
  StateDataAbstract() = default;
  ~StateDataAbstract() override { records_.Clear(); }

  // Builds one record from an entry table and adds it under its key (see AddRecord).
  virtual void ReadRecord(const LuaPlus::LuaObject& entry) { (void)entry; }

  // Loads the file and walks the array part of its global table, reading every entry that
  // is a table. True when at least one record was taken.
  bool LoadTable(const std::string& path, const std::string& tableName) {
    records_.Clear();
    StateHolder::Load(path);
    if (!HasState()) return false;
    return ReadTable(tableName);
  }

  T* Find(const std::string& name) const { return records_.Find(name); }
  const num::NamedSet<T*>& Records() const { return records_; }

 protected:
  // The walk of LoadTable over the already loaded state: i runs from 1 while it stays
  // within the table's entry count, counted again after each entry.
  bool ReadTable(const std::string& tableName) {
    LuaPlus::LuaObject table = GetObject(tableName);
    if (!table.IsTable()) return false;
    int count = table.GetTableCount();
    int i = 0;
    while (i < count) {
      ++i;
      LuaPlus::LuaObject entry = table.GetByIndex(i);
      if (entry.IsTable()) ReadRecord(entry);
      count = table.GetTableCount();
    }
    return !records_.Empty();
  }

  // Takes the record and adds it under its key; an empty key or a key already taken (the
  // first record of a key stays) drops the record, which is deleted. The key may be the
  // record's own field. True when the record was added.
  bool AddRecord(const std::string& key, std::unique_ptr<T>&& record) {
    std::unique_ptr<T> taken = std::move(record);
    if (!taken || key.empty()) return false;
    return records_.Add(key, std::move(taken));
  }

  num::NamedSet<T*> records_;
};

}  // namespace script
