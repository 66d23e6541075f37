// Keyed value lists.
#include "core/keyed_list.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/hash.h"

using namespace util;

// Items split at ',' and '|', lose spaces and tabs at their ends but keep inner ones, and empty
// items are dropped.
TEST(KeyedListTest, SplitsAtCommaAndBar) {
  StringList s;
  ParseStringList(s, "a, b|c");
  EXPECT_EQ(s, (StringList{"a", "b", "c"}));
  ParseStringList(s, "a,,b");
  EXPECT_EQ(s, (StringList{"a", "b"}));
  ParseStringList(s, " ,| \t,, |");
  EXPECT_TRUE(s.empty());
  ParseStringList(s, "\tone two ,three\t");
  EXPECT_EQ(s, (StringList{"one two", "three"}));
}

// Parsing overwrites earlier content instead of appending to it.
TEST(KeyedListTest, ParseReplacesTheContent) {
  IntList l = {99, 98};
  ParseIntList(l, "1");
  EXPECT_EQ(l, IntList{1});
}

TEST(KeyedListTest, KeyedIntegers) {
  KeyedIntList l;
  // Each item is name[value]; the stored hash is case-folded, so it matches HashName("GOLD").
  ParseKeyedList(l, "gold[5], silver[-2]");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].name, "gold");
  EXPECT_EQ(l[0].value, 5);
  EXPECT_EQ(l[0].hash, HashName("GOLD"));
  EXPECT_EQ(l[1].name, "silver");
  EXPECT_EQ(l[1].value, -2);

  ParseKeyedList(l, "gold");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].name, "gold");
  EXPECT_EQ(l[0].value, 0);

  // With no name before the bracket, the whole item stays as the name and the value is 0.
  ParseKeyedList(l, "[5]");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].name, "[5]");
  EXPECT_EQ(l[0].value, 0);
}

TEST(KeyedListTest, BracketsGiveNoProtectionFromSeparators) {
  KeyedIntList l;
  // The list is split at commas before brackets are read, so "note[a" lacks a close bracket and
  // gets value 0.
  ParseKeyedList(l, "note[a,b]");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].name, "note[a");
  EXPECT_EQ(l[0].value, 0);
  EXPECT_EQ(l[1].name, "b]");
  KeyedTextList t;
  ParseKeyedTextList(t, "note[a,b]");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].value, "");
  EXPECT_EQ(t[1].name, "b]");
}

TEST(KeyedListTest, SpaceBeforeBracketStaysInTheName) {
  KeyedIntList l;
  // The space before the bracket stays in the name, so its hash differs and a lookup for "key"
  // finds nothing.
  ParseKeyedList(l, "key [3]");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].name, "key ");
  EXPECT_EQ(l[0].value, 3);
  EXPECT_NE(l[0].hash, num::NamedKey("key").hash);
  EXPECT_EQ(FindRecordByKey(l, num::NamedKey("key")), nullptr);
}

TEST(KeyedListTest, IntegerValues) {
  KeyedIntList l;
  // Values take leading digits after optional blanks and sign; no digits gives 0, and overflow
  // clamps to INT_MAX.
  ParseKeyedList(l, "a[7x],b[x7],c[ +12],d[-],e[99999999999]");
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0].value, 7);
  EXPECT_EQ(l[1].value, 0);
  EXPECT_EQ(l[2].value, 12);
  EXPECT_EQ(l[3].value, 0);
  EXPECT_EQ(l[4].value, 2147483647) << "clamped instead of overflowing";
  IntList i;
  // Plain integer lists parse the same way, so "1.9" stops at the dot and gives 1.
  ParseIntList(i, "7x, x7, -3, 1.9");
  EXPECT_EQ(i, (IntList{7, 0, -3, 1}));
}

TEST(KeyedListTest, LookupsFindTheLastMatchIgnoringCase) {
  KeyedIntList l;
  // Lookups fold case and return the last match, so "Door" finds DOOR[2], not door[1].
  ParseKeyedList(l, "door[1],DOOR[2],key[3]");
  const KeyedInt* r = FindRecordByKey(l, num::NamedKey("Door"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->value, 2);
  EXPECT_EQ(FindRecordByKey(l, num::NamedKey("window")), nullptr);

  KeyedTextList t;
  ParseKeyedTextList(t, "Lamp[on], lamp[off] , bell[ring out]");
  const KeyedText* lamp = FindTextRecordByName(t, "LAMP");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->value, "off");
  EXPECT_EQ(FindTextRecordByName(t, "bell")->value, "ring out");
  EXPECT_EQ(FindTextRecordByName(t, "horn"), nullptr);

  KeyList k;
  ParseKeyList(k, "Alpha|beta");
  EXPECT_TRUE(KeyListContains(k, num::NamedKey("ALPHA")));
  EXPECT_TRUE(KeyListContains(k, num::NamedKey("Beta")));
  EXPECT_FALSE(KeyListContains(k, num::NamedKey("gamma")));
  EXPECT_EQ(k[0].name, "Alpha");
}

TEST(KeyedListTest, KeyedTextTakesTheFirstOpenAndLastClose) {
  KeyedText r;
  // The value runs from the first '[' to the last ']', so inner brackets are kept.
  ParseKeyedText(r, "item[a[b]c]");
  EXPECT_EQ(r.name, "item");
  EXPECT_EQ(r.value, "a[b]c");
}

TEST(KeyedListTest, SortIntList) {
  IntList l;
  ParseIntList(l, "9,3,5,3");
  // Sorts ascending and keeps duplicates.
  SortIntList(l);
  EXPECT_EQ(l, (IntList{3, 3, 5, 9}));
}
