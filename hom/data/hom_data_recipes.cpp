/*
 * Loads recipes, goals and chapters from Lua into grouped or keyed records, and matches offered
 * items against recipes. Recipe entries sharing a name go into one RecipeGroup, each entry holding
 * its ingredient names and their case-folded hashes. Goals go into groups numbered by first
 * appearance, and chapters are keyed by name with a file-order list kept beside them.
 * RecipeKeyList is a single, lazily made buffer: MatchItems and MatchEntry fill it through
 * BuildKeys with hashes of the items' names, then compare entries against its first keys.
 * FindMatches and ContainsAll, when called on their own, use whatever the last build left, cut to
 * built_.
 */
#include "hom/data/hom_data_recipes.h"

#include <algorithm>

#include "core/hash.h"
#include "core/string_util.h"

namespace hom {

namespace {

std::string ReadRecipeText(const LuaPlus::LuaObject& entry, const char* key) {
  return script::ReadString(entry, key, "");
}

}  // namespace

int32_t LevelIndex(const std::string& text) {
  static const char* const kLevels[] = {"easy", "medium", "hard", "insane"};
  for (int32_t i = 0; i < 4; ++i) {
    if (util::EqualsNoCase(text, kLevels[i])) return i;
  }
  // Unknown text yields 0, the same as "easy". GoalData avoids this for empty text by using
  // kNoDifficulty.
  return 0;
}

// --- Recipes --------------------------------------------------------------------------------

void RecipeInfo::AddIngredients(const std::string& text) {
  // Names are hashed with the same HashName call as BuildKeys, so ingredient keys and item keys
  // compare directly. The count accumulates across calls: Item1 "salt, pepper" and Item2 "egg"
  // give 3.
  for (const std::string& name : util::Tokenize(text, ",;:")) {
    IngredientNames.push_back(name);
    IngredientKeys.push_back(HashName(name, true));
    ++IngredientCount;
  }
}

RecipeData& RecipeData::Instance() {
  return DataTableInstance<RecipeData>();
}

RecipeData::RecipeData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void RecipeData::ReadRecord(const LuaPlus::LuaObject& entry) {
  const std::string name = ReadRecipeText(entry, "Name");
  // Entries without a name are dropped before anything is built.
  if (name.empty()) return;
  auto r = std::make_unique<RecipeInfo>();
  r->Result = ReadRecipeText(entry, "Result");
  r->ResultAction = ReadRecipeText(entry, "ResultAction");
  r->ResultTarget = ReadRecipeText(entry, "ResultTarget");
  r->UndoAction = ReadRecipeText(entry, "UndoAction");
  r->UndoTarget = ReadRecipeText(entry, "UndoTarget");
  // Item1 to Item4, up to the first empty one; each may list several names.
  for (int i = 1; i <= 4; ++i) {
    const std::string items = ReadRecipeText(entry, ("Item" + std::to_string(i)).c_str());
    // Slots after the first empty one are not read: with Item1 and Item3 set but Item2 empty, only
    // Item1 counts.
    if (items.empty()) break;
    r->AddIngredients(items);
  }
  // The first entry of a name creates its group, and later ones append to it, so file order is
  // kept.
  RecipeGroup* group = Find(name);
  if (!group) {
    auto made = std::make_unique<RecipeGroup>();
    made->Name = name;
    group = made.get();
    records_.Add(name, std::move(made));
  }
  group->Entries.push_back(std::move(r));
}

// --- Goals ----------------------------------------------------------------------------------

GoalData& GoalData::Instance() {
  return DataTableInstance<GoalData>();
}

GoalData::GoalData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void GoalData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto goal = std::make_unique<GoalInfo>();
  goal->GroupName = ReadRecipeText(entry, "GroupName");
  goal->Name = ReadRecipeText(entry, "Name");
  goal->Image = ReadRecipeText(entry, "Image");
  goal->State = 1;
  const std::string difficulty = ReadRecipeText(entry, "Difficulty");
  goal->Difficulty = difficulty.empty() ? GoalInfo::kNoDifficulty : LevelIndex(difficulty);
  goal->IncludeKeywords = util::Tokenize(ReadRecipeText(entry, "IncludeKeywords"), ",;|");
  goal->ExcludeKeywords = util::Tokenize(ReadRecipeText(entry, "ExcludeKeywords"), ",;|");
  // The goal is fully read before this check. A nameless goal is dropped, and no group is made for
  // it.
  if (goal->Name.empty()) return;
  // An empty group name is a group like any other.
  GoalGroup* group = records_.Find(goal->GroupName);
  // For example, groups seen as "A", "B", "A" give A the Order 0 and B the Order 1.
  if (!group) {
    auto made = std::make_unique<GoalGroup>();
    made->Name = goal->GroupName;
    // Groups are only ever made here, so their count is the next order.
    made->Order = static_cast<int32_t>(records_.Size());
    made->State = 1;
    group = made.get();
    records_.Add(goal->GroupName, std::move(made));
  }
  group->Goals.push_back(std::move(goal));
}

// --- Chapters -------------------------------------------------------------------------------

ChapterData& ChapterData::Instance() {
  return DataTableInstance<ChapterData>();
}

ChapterData::ChapterData() : HOMDataTable(kFile, kTable, true) {
  Load();
}

void ChapterData::ClearExtra() {
  // chapters_ points into records_ and unkeyed_, so both are emptied together.
  chapters_.clear();
  unkeyed_.clear();
}

void ChapterData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<ChapterInfo>();
  r->Name = ReadRecipeText(entry, "Name");
  r->Desc = ReadRecipeText(entry, "Desc");
  r->Image = ReadRecipeText(entry, "Image");
  r->Cutscene = ReadRecipeText(entry, "Cutscene");
  r->Room = ReadRecipeText(entry, "Room");
  r->Actions = ReadRecipeText(entry, "Actions");
  util::ParseKeyedList(r->GainItems, ReadRecipeText(entry, "GainItems"));
  r->UsedItems = util::SplitListText(ReadRecipeText(entry, "UsedItems"));
  util::ParseKeyedList(r->Keywords, ReadRecipeText(entry, "Keywords"));
  if (r->Name.empty()) return;
  chapters_.push_back(r.get());
  const std::string key = r->Name;
  // On a taken name Add leaves r intact, so the chapter moves to unkeyed_ and stays reachable
  // through Chapters only.
  if (!records_.Add(key, std::move(r))) unkeyed_.push_back(std::move(r));
}

// --- Recipe matching ------------------------------------------------------------------------

namespace {

std::unique_ptr<RecipeKeyList>& RecipeKeySlot() {
  // Keeping the buffer in a function-local static lets ResetInstance destroy it, after which
  // Instance makes a new one with capacity 0.
  static std::unique_ptr<RecipeKeyList> slot;
  return slot;
}

// The item's record name, else its own name; empty when it has neither.
const std::string& RecipeItemName(const SoundItemView& item) {
  if (const ItemRecordView* record = item.GetItemRecord()) return record->GetName();
  return item.GetName();
}

}  // namespace

RecipeKeyList& RecipeKeyList::Instance() {
  std::unique_ptr<RecipeKeyList>& slot = RecipeKeySlot();
  if (!slot) slot = std::make_unique<RecipeKeyList>();
  return *slot;
}

void RecipeKeyList::ResetInstance() {
  RecipeKeySlot().reset();
}

void RecipeKeyList::Reserve(int32_t n) {
  if (n <= capacity_) return;
  // Growing adds 10 slots of slack. From capacity 0, n 3 gives 13; n 13 then does nothing, and n
  // 14 gives 24.
  capacity_ = n + 10;
  keys_ = std::make_unique<uint32_t[]>(static_cast<size_t>(capacity_));  // zero-filled
  // The old keys went with the old array, so built_ drops to 0 and no later k can reach into
  // unfilled slots.
  built_ = 0;
}

int32_t RecipeKeyList::BuildKeys(const std::vector<const SoundItemView*>& items) {
  // The size is capped at INT32_MAX - 10 so that Reserve's n + 10 cannot overflow int32_t.
  Reserve(static_cast<int32_t>(std::min<size_t>(items.size(), INT32_MAX - 10)));
  int32_t k = 0;
  for (const SoundItemView* item : items) {
    // Null items and items with neither a record name nor a name are skipped, so k can be below
    // the item count: three items with a null middle one give k 2.
    if (!item || k >= capacity_) continue;
    const std::string& name = RecipeItemName(*item);
    if (name.empty()) continue;
    keys_[k++] = HashName(name, true);
  }
  // Slots past k keep keys from earlier builds; UsableKeys keeps readers within the first built_.
  built_ = k;
  return k;
}

bool RecipeKeyList::ContainsAll(const RecipeInfo* entry, int32_t k) const {
  if (!entry) return false;
  const uint32_t* begin = keys_.get();
  // std::max guards against a negative k, which would otherwise put the end before the start.
  const uint32_t* end = begin + std::max(0, UsableKeys(k));
  for (uint32_t key : entry->IngredientKeys) {
    // Each ingredient is searched for on its own, so an ingredient listed twice is satisfied by a
    // single matching key.
    if (std::find(begin, end, key) == end) return false;
  }
  return true;
}

int32_t RecipeKeyList::FindMatches(const std::string& name, int32_t k,
                                   std::vector<RecipeInfo*>& out) const {
  const RecipeGroup* group = RecipeData::Instance().Find(name);
  if (!group) return 0;
  k = UsableKeys(k);
  int32_t count = 0;
  for (const std::unique_ptr<RecipeInfo>& entry : group->Entries) {
    // Entries needing more ingredients than there are keys are rejected before the searches.
    // std::max keeps a negative k from turning into a huge unsigned count.
    if (entry->IngredientCount > static_cast<uint32_t>(std::max(0, k))) continue;
    if (!ContainsAll(entry.get(), k)) continue;
    // out is appended to, never cleared, and the return value counts only this call's additions.
    out.push_back(entry.get());
    ++count;
  }
  return count;
}

int32_t RecipeKeyList::MatchItems(const std::string& name,
                                  const std::vector<const SoundItemView*>& items,
                                  std::vector<RecipeInfo*>& out) {
  // An empty name or no items returns 0 before the buffer is touched, so built_ keeps its earlier
  // value.
  if (name.empty() || items.empty()) return 0;
  const int32_t k = BuildKeys(items);
  // k is 0 when every item was null or nameless.
  if (k < 1) return 0;
  return FindMatches(name, k, out);
}

bool RecipeKeyList::MatchEntry(const RecipeInfo* entry,
                               const std::vector<const SoundItemView*>& items, bool exact) {
  if (!entry || items.empty()) return false;
  // With exact, the count must equal the ingredient count; otherwise it must be at least that
  // many.
  auto countFits = [entry, exact](size_t n) {
    return exact ? n == entry->IngredientCount : n >= entry->IngredientCount;
  };
  // The check runs first on the raw item count, to reject before building keys, and again on k,
  // because null and nameless items drop out. For example, an entry of two ingredients offered
  // chair, null, lamp fails at once with exact (3 is not 2). Without exact it passes here, and k 2
  // passes too.
  if (!countFits(items.size())) return false;
  const int32_t k = BuildKeys(items);
  if (k < 1 || !countFits(static_cast<size_t>(k))) return false;
  return ContainsAll(entry, k);
}

}  // namespace hom
