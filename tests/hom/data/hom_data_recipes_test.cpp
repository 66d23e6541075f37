// Recipes gathered by name, goal groups in first-seen order, chapters with keyed lists and
// duplicates, difficulty words, and matching offered items against a recipe.
#include "hom/data/hom_data_recipes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/hash.h"
#include "data_table_fixture.h"

namespace {

using data_test::DataTableTest;

// The four words map to 0 through 3 in any case. An unknown word, an empty text or a trailing
// space gives 0, so the text is not trimmed.
TEST(LevelIndexTest, KnownWordsInAnyCaseElseZero) {
  struct Case {
    const char* text;
    int32_t level;
  };
  for (const Case& c : {Case{"easy", 0}, Case{"Medium", 1}, Case{"HARD", 2}, Case{"insane", 3},
                        Case{"brutal", 0}, Case{"", 0}, Case{"hard ", 0}}) {
    EXPECT_EQ(hom::LevelIndex(c.text), c.level) << c.text;
  }
}

// Records of one name, in any case, become entries of one group, and the nameless record is
// dropped, giving 3 groups. Item1, Item2 and so on are read in order and split at commas,
// semicolons and colons, with spaces trimmed.
TEST_F(DataTableTest, RecipeEntriesShareAGroupAndGatherIngredients) {
  Script("recipe.lua",
         "Recipe = {\n"
         "  { Name = 'cake', Item1 = 'Flour, Egg ;Sugar', Item2 = 'Milk', Result = 'cake_item',\n"
         "    ResultAction = 'SHOW(cake)', ResultTarget = 'bowl', UndoAction = 'u',\n"
         "    UndoTarget = 'ut' },\n"
         "  { Item1 = 'nameless' },\n"
         "  { Name = 'CAKE', Item1 = 'Egg', Item3 = 'never' },\n"
         "  { Name = 'soup', Item1 = '', Item2 = 'skipped' },\n"
         "  { Name = 'stew', Item1 = 'a', Item2 = 'b', Item3 = 'c', Item4 = 'd:e', Item5 = 'f' },\n"
         "}\n");
  hom::RecipeData recipes;
  EXPECT_EQ(recipes.Count(), 3u);
  const hom::RecipeGroup* cake = recipes.Find("Cake");
  ASSERT_NE(cake, nullptr);
  ASSERT_EQ(cake->Entries.size(), 2u);
  const hom::RecipeInfo& first = *cake->Entries[0];
  // Item1's three pieces come before Item2's, and IngredientCount equals the number of names.
  EXPECT_EQ(first.IngredientNames, (std::vector<std::string>{"Flour", "Egg", "Sugar", "Milk"}));
  EXPECT_EQ(first.IngredientCount, 4u);
  ASSERT_EQ(first.IngredientKeys.size(), 4u);
  // Hashing 'egg' with true gives the key of 'Egg', so the keys ignore case.
  EXPECT_EQ(first.IngredientKeys[1], HashName("egg", true));
  EXPECT_EQ(first.Result, "cake_item");
  EXPECT_EQ(first.ResultAction, "SHOW(cake)");
  EXPECT_EQ(first.ResultTarget, "bowl");
  EXPECT_EQ(first.UndoAction, "u");
  EXPECT_EQ(first.UndoTarget, "ut");
  // The second 'CAKE' record has no Item2, so its Item3 is not read: reading stops at the first
  // missing number.
  EXPECT_EQ(cake->Entries[1]->IngredientNames, (std::vector<std::string>{"Egg"}));
  // An empty Item1 also stops reading, so soup's Item2 is skipped and soup has no ingredients. In
  // stew, Item5 is not read, since 'f' does not appear.
  EXPECT_EQ(recipes.Find("soup")->Entries[0]->IngredientCount, 0u);
  EXPECT_EQ(recipes.Find("stew")->Entries[0]->IngredientNames,
            (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

// Goals join groups by GroupName in any case, and Order follows the order in which groups first
// appear. A group is made only by a named goal, and a named goal with no GroupName falls into the
// group with the empty name.
TEST_F(DataTableTest, GoalGroupsFollowFirstAppearance) {
  Script("goals.lua",
         "Goals = {\n"
         "  { GroupName = 'B', Name = 'b1', Difficulty = 'HARD',\n"
         "    IncludeKeywords = 'k1; k2|,k3', ExcludeKeywords = 'x' },\n"
         "  { GroupName = 'A', Name = 'a1', Difficulty = 'unheard' },\n"
         "  { GroupName = 'C' },\n"
         "  { GroupName = 'b', Name = 'b2', Image = 'b2.png', Difficulty = '' },\n"
         "  { Name = 'loose' },\n"
         "}\n");
  hom::GoalData goals;
  EXPECT_EQ(goals.Count(), 3u);  // B, A and the empty group name; C had no named goal
  const hom::GoalGroup* b = goals.Find("B");
  const hom::GoalGroup* a = goals.Find("A");
  ASSERT_TRUE(b && a);
  EXPECT_EQ(b->Order, 0);
  EXPECT_EQ(a->Order, 1);
  EXPECT_EQ(goals.Find("")->Order, 2);
  EXPECT_EQ(goals.Find("C"), nullptr);
  // Groups and goals both start with State 1.
  EXPECT_EQ(b->State, 1);
  ASSERT_EQ(b->Goals.size(), 2u);
  EXPECT_EQ(b->Goals[0]->Name, "b1");
  // 'HARD' gives 2 and an unknown word gives 0, but an empty Difficulty gives 4.
  EXPECT_EQ(b->Goals[0]->Difficulty, 2);
  EXPECT_EQ(b->Goals[0]->State, 1);
  // Keyword lists split at semicolons, bars and commas, and each piece is trimmed.
  EXPECT_EQ(b->Goals[0]->IncludeKeywords, (std::vector<std::string>{"k1", "k2", "k3"}));
  EXPECT_EQ(b->Goals[0]->ExcludeKeywords, (std::vector<std::string>{"x"}));
  EXPECT_EQ(b->Goals[1]->Name, "b2");
  EXPECT_EQ(b->Goals[1]->Image, "b2.png");
  EXPECT_EQ(b->Goals[1]->Difficulty, 4);
  ASSERT_EQ(a->Goals.size(), 1u);
  EXPECT_EQ(a->Goals[0]->Difficulty, 0);
}

// Nameless records are dropped and 'ONE' repeats 'one', so Find returns the first, yet Chapters()
// keeps all three named records in file order.
TEST_F(DataTableTest, ChaptersKeepKeyedListsAndEveryNamedOneInOrder) {
  Script(
      "chapters.lua",
      "Chapters = {\n"
      "  { Name = 'one', Desc = 'd', Room = 'hall', Actions = 'GO(hall)',\n"
      "    GainItems = 'lamp[3] | key', UsedItems = ' coin , rope ', Keywords = 'met[1],x[y]' },\n"
      "  { Desc = 'nameless' },\n"
      "  { Name = 'ONE', Desc = 'second' },\n"
      "  { Name = 'two' },\n"
      "}\n");
  hom::ChapterData chapters;
  EXPECT_EQ(chapters.Count(), 2u);
  const hom::ChapterInfo* one = chapters.Find("one");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->Desc, "d");
  EXPECT_EQ(one->Room, "hall");
  ASSERT_EQ(one->GainItems.size(), 2u);
  // GainItems splits at bars. Each piece is a name with an optional [value] that is 0 when absent,
  // and its hash matches the hash of the upper-case name.
  EXPECT_EQ(one->GainItems[0].name, "lamp");
  EXPECT_EQ(one->GainItems[0].value, 3);
  EXPECT_EQ(one->GainItems[0].hash, HashName("LAMP", true));
  EXPECT_EQ(one->GainItems[1].name, "key");
  EXPECT_EQ(one->GainItems[1].value, 0);
  EXPECT_EQ(one->UsedItems, (std::vector<std::string>{"coin", "rope"}));
  ASSERT_EQ(one->Keywords.size(), 2u);
  EXPECT_EQ(one->Keywords[0].value, 1);
  // A value that is not a number, as in x[y], reads as 0.
  EXPECT_EQ(one->Keywords[1].value, 0);
  ASSERT_EQ(chapters.Chapters().size(), 3u);
  EXPECT_EQ(chapters.Chapters()[0], one);
  EXPECT_EQ(chapters.Chapters()[1]->Desc, "second");
  EXPECT_EQ(chapters.Chapters()[2]->Name, "two");
}

// --- Matching -------------------------------------------------------------------------------

class RecipeName : public hom::ItemRecordView {
 public:
  // An item record that reports only a name, with no groups and generic sound left on.
  explicit RecipeName(std::string name) : name_(std::move(name)) {}
  const std::string& GetName() const override { return name_; }
  int GetGroupCount() const override { return 0; }
  std::string GetGroupName(int) const override { return ""; }
  bool DisablesGenericSound() const override { return false; }

 private:
  std::string name_;
};

class OfferedItem : public hom::SoundItemView {
 public:
  // An offered item with a name and an optional record; when a record is given, matching keys the
  // item by the record's name.
  OfferedItem(std::string name, const hom::ItemRecordView* record = nullptr)
      : name_(std::move(name)), record_(record) {}
  const std::string& GetName() const override { return name_; }
  int GetGroupCount() const override { return 0; }
  std::string GetGroupName(int) const override { return ""; }
  const hom::ItemRecordView* GetItemRecord() const override { return record_; }

 private:
  std::string name_;
  const hom::ItemRecordView* record_;
};

class RecipeMatchTest : public DataTableTest {
 protected:
  // Three batter entries with 2, 2 and 3 ingredients: Flour and Egg, Egg twice, and Flour, Egg and
  // Milk.
  RecipeMatchTest() {
    Script("recipe.lua",
           "Recipe = { { Name = 'batter', Item1 = 'Flour,Egg' },\n"
           "           { Name = 'batter', Item1 = 'Egg', Item2 = 'Egg' },\n"
           "           { Name = 'batter', Item1 = 'Flour, Egg, Milk' } }");
  }

  // The items are owned by items_, so the returned pointers stay valid for the whole test; none of
  // them has a record.
  std::vector<const hom::SoundItemView*> Offer(const std::vector<std::string>& names) {
    std::vector<const hom::SoundItemView*> out;
    for (const std::string& n : names) {
      items_.push_back(std::make_unique<OfferedItem>(n));
      out.push_back(items_.back().get());
    }
    return out;
  }
  // The Item1 text of each matched entry, joined.
  std::string Matched(const std::vector<std::string>& names) {
    // MatchItems takes the recipe name in any case and fills out. The text is each entry's
    // IngredientCount followed by a semicolon, so '2;2;' means the two two-ingredient entries.
    std::vector<hom::RecipeInfo*> out;
    const int32_t n = hom::RecipeKeyList::Instance().MatchItems("BATTER", Offer(names), out);
    EXPECT_EQ(n, static_cast<int32_t>(out.size()));
    std::string text;
    for (const hom::RecipeInfo* r : out) text += std::to_string(r->IngredientCount) + ";";
    return text;
  }
  // Entry i is read from the RecipeData singleton that the fixture's script filled.
  const hom::RecipeInfo& Entry(size_t i) {
    return *hom::RecipeData::Instance().Find("batter")->Entries[i];
  }

  std::vector<std::unique_ptr<OfferedItem>> items_;
};

TEST_F(RecipeMatchTest, FindsEntriesWhoseIngredientsAreAllOffered) {
  struct Case {
    std::vector<std::string> items;
    const char* counts;  // ingredient counts of the entries found, in file order
  } cases[] = {
      {{"Flour", "Egg"}, "2;2;"},  // the Egg-twice entry is met by one Egg and any other item
      {{"egg", "FLOUR"}, "2;2;"},
      {{"Egg", "Milk", "Flour"}, "2;2;3;"},
      {{"Egg"}, ""},
      {{"Egg", "Egg"}, "2;"},
      {{"", "Flour", "Egg"}, "2;2;"},
      {{"", ""}, ""},
      {{}, ""},
  };
  // The order and case of the offered names do not matter. One Egg alone meets nothing, two Eggs
  // meet only the Egg-twice entry, and empty names add no ingredient.
  for (const Case& c : cases) EXPECT_EQ(Matched(c.items), c.counts) << c.items.size();
  std::vector<hom::RecipeInfo*> out;
  // An unknown or empty recipe name finds nothing and leaves out empty.
  EXPECT_EQ(hom::RecipeKeyList::Instance().MatchItems("pie", Offer({"Flour", "Egg"}), out), 0);
  EXPECT_EQ(hom::RecipeKeyList::Instance().MatchItems("", Offer({"Flour", "Egg"}), out), 0);
  EXPECT_TRUE(out.empty());
}

// sack_01 counts as Flour through its record. A record with an empty name is used as it is, so
// 'Flour' with that record no longer counts as Flour, and a null item meets nothing.
TEST_F(RecipeMatchTest, AnItemIsKeyedByItsRecordName) {
  RecipeName flour("Flour");
  RecipeName unnamed("");
  OfferedItem sack("sack_01", &flour);
  OfferedItem egg("Egg");
  OfferedItem flourButBlankRecord("Flour", &unnamed);
  EXPECT_TRUE(hom::RecipeKeyList::Instance().MatchEntry(&Entry(0), {&sack, &egg}, true));
  EXPECT_FALSE(
      hom::RecipeKeyList::Instance().MatchEntry(&Entry(0), {&flourButBlankRecord, &egg}, false));
  EXPECT_FALSE(hom::RecipeKeyList::Instance().MatchEntry(&Entry(0), {nullptr, &egg}, false));
}

// With exact set, the offered count must equal the ingredient count, so the extra Milk fails.
// Without it, extra items are allowed, but each ingredient must still be offered, and an empty
// name does not stand for Egg. A null entry gives false.
TEST_F(RecipeMatchTest, MatchEntryExactNeedsNoItemLeftOver) {
  struct Case {
    std::vector<std::string> items;
    bool exact;
    bool found;
  } cases[] = {
      {{"Flour", "Egg"}, true, true},          {{"Egg", "Flour", "Milk"}, true, false},
      {{"Egg", "Flour", "Milk"}, false, true}, {{"Egg"}, false, false},
      {{"Egg", "Milk"}, false, false},         {{"Flour", ""}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hom::RecipeKeyList::Instance().MatchEntry(&Entry(0), Offer(c.items), c.exact),
              c.found)
        << c.items.size() << " exact " << c.exact;
  }
  EXPECT_FALSE(hom::RecipeKeyList::Instance().MatchEntry(nullptr, Offer({"Egg"}), false));
}

// The key list is a singleton buffer. It starts with no storage, Reserve(n) grows it to n + 10
// zeroed keys, and a request it already covers leaves it unchanged.
TEST_F(RecipeMatchTest, BufferGrowsToTheItemCountPlusTenAndNeverShrinks) {
  hom::RecipeKeyList& keys = hom::RecipeKeyList::Instance();
  EXPECT_EQ(keys.Capacity(), 0);
  EXPECT_EQ(keys.Keys(), nullptr);
  keys.Reserve(3);
  EXPECT_EQ(keys.Capacity(), 13);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(keys.Keys()[i], 0u);
  keys.Reserve(13);
  EXPECT_EQ(keys.Capacity(), 13);
  std::vector<std::string> many(20, "Milk");
  many[19] = "Flour";
  many[7] = "egg";
  // Twenty offered items grow the buffer to 30 and build 20 keys. egg at index 7 and Flour at
  // index 19 are found among the Milks, so all three entries match, and the later two-item match
  // keeps the capacity at 30.
  EXPECT_EQ(Matched(many), "2;2;3;");
  EXPECT_EQ(keys.Capacity(), 30);
  EXPECT_EQ(keys.Built(), 20);
  EXPECT_EQ(Matched({"Egg", "Flour"}), "2;2;");
  EXPECT_EQ(keys.Capacity(), 30);
}

TEST_F(RecipeMatchTest, CountsReadOnlyTheKeysOfTheLastMatch) {
  hom::RecipeKeyList& keys = hom::RecipeKeyList::Instance();
  EXPECT_EQ(Matched({"Milk", "Flour", "Egg"}), "2;2;3;");
  EXPECT_EQ(Matched({"Flour", "Sugar"}), "");  // Egg stays behind in the buffer's third key
  std::vector<hom::RecipeInfo*> out;
  // Counts are cut to the keys built by the last match, 2 here, so asking for 3 does not reach the
  // stale Egg and nothing matches. ContainsAll gives false for 3 and for 1000 for the same reason.
  EXPECT_EQ(keys.FindMatches("batter", 3, out), 0);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(keys.ContainsAll(&Entry(0), 3));
  EXPECT_FALSE(keys.ContainsAll(&Entry(0), 1000));
  EXPECT_EQ(Matched({"Egg", "Flour"}), "2;2;");
  EXPECT_TRUE(keys.ContainsAll(&Entry(0), 1000));  // cut to the built keys, not read past
  // A negative count gives false.
  EXPECT_FALSE(keys.ContainsAll(&Entry(0), -5));
  // ResetInstance drops the buffer, so the fresh instance has no keys to match.
  hom::RecipeKeyList::ResetInstance();
  EXPECT_FALSE(hom::RecipeKeyList::Instance().ContainsAll(&Entry(0), 2));
}

}  // namespace
