/*
 * Holds the value parsers the data tables use, the numbered-name and Lua type-name helpers, and
 * two whole-set operations. One drops every table so that it is rebuilt on next use; the other
 * builds every table and logs its record count. Both walk the same 27 table classes in the same
 * order.
 */
#include "hom/data/hom_data.h"

#include "core/log.h"
#include "core/param_set.h"
#include "core/string_util.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_effects.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_hints.h"
#include "hom/data/hom_data_item_states.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/data/hom_data_misc.h"
#include "hom/data/hom_data_prerequisites.h"
#include "hom/data/hom_data_recipes.h"
#include "hom/data/hom_data_scenery.h"
#include "hom/data/hom_data_sounds.h"

namespace hom {

// An empty text gives the default, so "" with def 5 gives 5; any other text, even blanks, goes to
// ParseInt.
int32_t StringToInt(const std::string& text, int32_t def) {
  return text.empty() ? def : util::ParseInt(text);
}

float StringToFloat(const std::string& text, float def) {
  return text.empty() ? def : static_cast<float>(num::ParamSet::ReadFloat(text));
}

// Compares after lower-casing, so "Video" and "VIDEO" both give 2.
int32_t ParseIconType(const std::string& text) {
  const std::string lower = util::ToLower(text);
  if (lower == "biped") return 1;
  if (lower == "video") return 2;
  return 0;
}

std::string IndexedName(const std::string& base, int32_t i, int32_t j) {
  // With an options object, a derived FormatIndexedName override wins; without one, the free rule
  // gives the same text as the base class.
  if (HOMSysOpt* options = HOMSysOpt::Instance()) return options->FormatIndexedName(base, i, j);
  return FormatIndexedNameText(base, i, j);
}

const char* LuaTypeName(int type) {
  switch (type) {
    case LUA_TNIL: return "nil";
    case LUA_TBOOLEAN: return "boolean";
    case LUA_TNUMBER: return "number";
    case LUA_TSTRING: return "string";
    case LUA_TTABLE: return "table";
    case LUA_TFUNCTION: return "function";
    // Both userdata kinds read the same to a content author, and any unlisted code falls through
    // to "value".
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA: return "userdata";
    case LUA_TTHREAD: return "thread";
    default: return "value";
  }
}

namespace {

template <typename Table>
void ResetDataTable() {
  // Destroying the table runs its destructor, which removes it from the holder list; the next
  // DataTableInstance call builds and loads a fresh one.
  DataTableSlot<Table>().reset();
}

template <typename Table>
void LogDataTable() {
  // Calling Instance is what builds the table here, so a table never used before is read from its
  // file at this point.
  const Table& table = Table::Instance();
  VLOG(MSG_INIT, "Data table " << table.FileName() << " (" << table.TableName()
                               << "): " << table.Count() << " records");
}

}  // namespace

void ResetDataTables() {
  ResetDataTable<ItemData>();
  ResetDataTable<RoomData>();
  ResetDataTable<GroupData>();
  ResetDataTable<CombinationData>();
  ResetDataTable<ActionData>();
  ResetDataTable<JournalData>();
  ResetDataTable<ItemListData>();
  ResetDataTable<HelpData>();
  ResetDataTable<StorySummaryData>();
  ResetDataTable<MinigameTransitionData>();
  ResetDataTable<PrerequisiteData>();
  ResetDataTable<AmbientSFXData>();
  ResetDataTable<SoundData>();
  ResetDataTable<MinigameData>();
  ResetDataTable<EffectData>();
  ResetDataTable<TransitionData>();
  ResetDataTable<ItemAnimData>();
  ResetDataTable<VideoAnimData>();
  ResetDataTable<HintData>();
  ResetDataTable<GlobalHintData>();
  ResetDataTable<ItemStateData>();
  ResetDataTable<ScrollLayerData>();
  ResetDataTable<ZoomData>();
  ResetDataTable<SnowData>();
  ResetDataTable<RecipeData>();
  ResetDataTable<GoalData>();
  ResetDataTable<ChapterData>();
}

void LogDataTables() {
  LogDataTable<ItemData>();
  LogDataTable<RoomData>();
  LogDataTable<GroupData>();
  LogDataTable<CombinationData>();
  LogDataTable<ActionData>();
  LogDataTable<JournalData>();
  LogDataTable<ItemListData>();
  LogDataTable<HelpData>();
  LogDataTable<StorySummaryData>();
  LogDataTable<MinigameTransitionData>();
  LogDataTable<PrerequisiteData>();
  LogDataTable<AmbientSFXData>();
  LogDataTable<SoundData>();
  LogDataTable<MinigameData>();
  LogDataTable<EffectData>();
  LogDataTable<TransitionData>();
  LogDataTable<ItemAnimData>();
  LogDataTable<VideoAnimData>();
  LogDataTable<HintData>();
  LogDataTable<GlobalHintData>();
  LogDataTable<ItemStateData>();
  LogDataTable<ScrollLayerData>();
  LogDataTable<ZoomData>();
  LogDataTable<SnowData>();
  LogDataTable<RecipeData>();
  LogDataTable<GoalData>();
  LogDataTable<ChapterData>();
}

}  // namespace hom
