// The frame of the framework's read-only data tables of "infos/", the value parsers beside
// them and the start-up listing of the tables. Each table reads one global table of one
// script into owning, case-folding records keyed by name and is built on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "script/state_data.h"

namespace hom {

// The number of a text as atoi reads it; the default for an empty text.
int32_t StringToInt(const std::string& text, int32_t def);
// The number of a text as atof reads it (C locale); the default for an empty text.
float StringToFloat(const std::string& text, float def);
// 1 for "biped", 2 for "video" (any letter case), else 0.
int32_t ParseIconType(const std::string& text);

// A numbered name through the options object; the options' own rule when there is none.
std::string IndexedName(const std::string& base, int32_t i, int32_t j);

// "number", "string" ... for a Lua type code, as a content author reads it.
const char* LuaTypeName(int type);

// Visits the entries at integer keys 1 to the table's entry count (every key counts), giving
// each entry that is a table with its 1-based position. Numbering gaps end nothing.
template <typename Fn>
void ForEachTableEntry(const LuaPlus::LuaObject& table, Fn fn) {
  if (!table.IsTable()) return;
  const int count = table.GetTableCount();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = table.GetByIndex(i);
    if (entry.IsTable()) fn(entry, i);
  }
}

// A framework data table over records T: listed in the holder list while it lives; reads its
// file once when built. The whole-file form reads the global table and closes the state; the
// per-record form keeps the state open until the table goes.
template <typename T>
class HOMDataTable : public script::StateDataAbstract<T> {
 public:
  HOMDataTable(const char* file, const char* table, bool keepState)
      : file_(file), table_(table), keepState_(keepState) {
    script::DataHolderList::Instance().Add(this);
  }
  ~HOMDataTable() override { script::DataHolderList::Instance().Remove(this); }

  void Load() override {
    script::StateHolder::Load(file_);
    ReadState();
  }

  // Takes over a state that already ran the table's script and reads the records from it
  // (the fuzz target feeds generated scripts this way).
  void LoadFromState(LuaPlus::LuaState* state) {
    this->CloseState();
    this->state_ = state;
    ReadState();
  }

  size_t Count() const { return this->records_.Size(); }
  const char* FileName() const { return file_; }
  const char* TableName() const { return table_; }

 protected:
  // Empties the table's own members before a read (the records are emptied already).
  virtual void ClearExtra() {}
  // Reads the records from the global table; the default hands each table entry to
  // ReadRecord (the per-record form).
  virtual void ReadGlobal(const LuaPlus::LuaObject& table) {
    ForEachTableEntry(table,
                      [this](const LuaPlus::LuaObject& entry, int) { this->ReadRecord(entry); });
  }

 private:
  void ReadState() {
    this->records_.Clear();
    ClearExtra();
    if (this->HasState()) {
      LuaPlus::LuaObject table = this->GetObject(table_);
      if (table.IsTable()) {
        ReadGlobal(table);
      } else if (!table.IsNil()) {
        // A value of another kind is a mistake in the file, not an empty table.
        VLOG(MSG_ERROR, "Data table " << file_ << ": " << table_ << " is a "
                                      << LuaTypeName(table.Type())
                                      << ", not a table; no records read");
      } else {
        VLOG(MSG_WARNING, "Data table " << file_ << " defines no table " << table_);
      }
    }
    if (!keepState_) this->CloseState();
  }

  const char* file_;
  const char* table_;
  bool keepState_;
};

// The one object of a table class, built (and so loaded) on the first call.
template <typename Table>
std::unique_ptr<Table>& DataTableSlot() {
  static std::unique_ptr<Table> slot;
  return slot;
}
template <typename Table>
Table& DataTableInstance() {
  // The holder list is made first so that it outlives every table at exit.
  script::DataHolderList::Instance();
  std::unique_ptr<Table>& slot = DataTableSlot<Table>();
  if (!slot) slot = std::make_unique<Table>();
  return *slot;
}

// Drops every table built so far; each is built and read again on its next use.
void ResetDataTables();
// Builds every table and logs its file with its record count (a start-up check).
void LogDataTables();

}  // namespace hom
