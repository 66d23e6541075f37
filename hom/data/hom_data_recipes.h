// What the player makes, aims for and lives through: recipes (infos/recipe.lua), journal
// goals (infos/goals.lua) and story chapters (infos/chapters.lua); and the matching of
// offered items against a recipe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/keyed_list.h"
#include "hom/core/hom_records.h"
#include "hom/data/hom_data.h"

namespace hom {

// The level of a difficulty word: "easy" 0, "medium" 1, "hard" 2, "insane" 3 in any letter
// case; 0 for any other text.
int32_t LevelIndex(const std::string& text);

// One recipe entry: the ingredients that together make the result.
struct RecipeInfo {
  std::vector<std::string> IngredientNames;
  std::string Result;
  std::string ResultAction;
  std::string ResultTarget;
  std::string UndoAction;
  std::string UndoTarget;
  // Case-folded name hashes, in the order of the names.
  std::vector<uint32_t> IngredientKeys;
  uint32_t IngredientCount = 0;

  // Appends the names of a list split at ",;:" (trimmed, empty ones dropped).
  void AddIngredients(const std::string& text);
};

// The entries sharing one recipe name, in file order.
struct RecipeGroup {
  std::string Name;
  std::vector<std::unique_ptr<RecipeInfo>> Entries;
};

class RecipeData : public HOMDataTable<RecipeGroup> {
 public:
  static constexpr const char* kFile = "infos/recipe.lua";
  static constexpr const char* kTable = "Recipe";
  static RecipeData& Instance();
  RecipeData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

struct GoalInfo {
  // The difficulty of a goal written without one.
  static constexpr int32_t kNoDifficulty = 4;

  std::string Name;
  std::string GroupName;
  std::string Image;
  int32_t Difficulty = kNoDifficulty;
  // 1 listed, 2 include keywords held, 3 exclude keywords held; 0 skips the goal.
  int32_t State = 1;
  std::vector<std::string> IncludeKeywords;
  std::vector<std::string> ExcludeKeywords;
};

// The goals sharing one group name; Order counts the groups by first appearance from 0.
struct GoalGroup {
  std::string Name;
  int32_t Order = 0;
  int32_t State = 1;
  std::vector<std::unique_ptr<GoalInfo>> Goals;
};

class GoalData : public HOMDataTable<GoalGroup> {
 public:
  static constexpr const char* kFile = "infos/goals.lua";
  static constexpr const char* kTable = "Goals";
  static GoalData& Instance();
  GoalData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

struct ChapterInfo {
  std::string Name;
  std::string Desc;
  std::string Image;
  std::string Cutscene;
  std::string Room;
  std::string Actions;
  util::KeyedIntList GainItems;
  std::vector<std::string> UsedItems;
  util::KeyedIntList Keywords;
};

class ChapterData : public HOMDataTable<ChapterInfo> {
 public:
  static constexpr const char* kFile = "infos/chapters.lua";
  static constexpr const char* kTable = "Chapters";
  static ChapterData& Instance();
  ChapterData();

  // Every named chapter in file order, also one whose name was taken.
  const std::vector<ChapterInfo*>& Chapters() const { return chapters_; }

 protected:
  void ClearExtra() override;
  void ReadRecord(const LuaPlus::LuaObject& entry) override;

 private:
  std::vector<ChapterInfo*> chapters_;
  // Chapters whose name was taken: only Chapters reaches them.
  std::vector<std::unique_ptr<ChapterInfo>> unkeyed_;
};

// The program-wide buffer of the offered items' name hashes, and the matching of them
// against the entries of a recipe (the order of the items does not matter).
class RecipeKeyList {
 public:
  static RecipeKeyList& Instance();
  // Drops the program-wide buffer; the next Instance starts empty.
  static void ResetInstance();

  // Grows the buffer to n + 10 zeroed keys when n is above the capacity; never shrinks.
  void Reserve(int32_t n);

  // Appends the entries of the recipe that the items satisfy; gives their number.
  int32_t MatchItems(const std::string& name, const std::vector<const SoundItemView*>& items,
                     std::vector<RecipeInfo*>& out);
  // Whether the items satisfy the entry; with exact, no item may be left over.
  bool MatchEntry(const RecipeInfo* entry, const std::vector<const SoundItemView*>& items,
                  bool exact);
  // Appends the entries of the recipe that the first k keys satisfy.
  int32_t FindMatches(const std::string& name, int32_t k, std::vector<RecipeInfo*>& out) const;
  // Whether every ingredient of the entry is among the first k keys.
  bool ContainsAll(const RecipeInfo* entry, int32_t k) const;

  const uint32_t* Keys() const { return keys_.get(); }
  int32_t Capacity() const { return capacity_; }
  // The number of keys the last match built.
  int32_t Built() const { return built_; }

 private:
  int32_t BuildKeys(const std::vector<const SoundItemView*>& items);
  // A count given by a caller, cut to the keys the last match built.
  int32_t UsableKeys(int32_t k) const { return k < built_ ? k : built_; }

  std::unique_ptr<uint32_t[]> keys_;
  int32_t capacity_ = 0;
  int32_t built_ = 0;
};

}  // namespace hom
