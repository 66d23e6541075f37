// The guide's three data files: entries (repeated names, invalid records, body items, chapter
// paging), chapters (repeats listed twice) and images (sets in picture order), and the image
// link text.
#include "hom/story/guide_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/data/data_table_fixture.h"
#include "support/temp_dir.h"

namespace {

using data_test::DataTableTest;
using guide::GuideBodyItem;
using guide::GuideEntryInfo;

// items holds one Key, Type, Data row per body item, in text order.
struct BodyCase {
  const char* text;
  std::vector<std::vector<std::string>> items;  // Key, Type, Data
};

class GuideBodyItemsTest : public ::testing::TestWithParam<BodyCase> {};

// Flattens each body item into a row, so a whole case compares in one EXPECT.
TEST_P(GuideBodyItemsTest, SplitsTextIntoRows) {
  GuideEntryInfo entry;
  entry.Text = GetParam().text;
  entry.BuildBodyItems();
  std::vector<std::vector<std::string>> got;
  for (const GuideBodyItem& item : entry.BodyItems) got.push_back({item.Key, item.Type, item.Data});
  EXPECT_EQ(got, GetParam().items) << GetParam().text;
}

// Items split at ",", ";" and "|", spaces are trimmed and empty pieces dropped. Key[Type:Data]
// splits only with a closing "]". Data ends at a second ":" ("x:y" gives "x") and keeps inner
// brackets up to the last "]".
INSTANTIATE_TEST_SUITE_P(
    Cases, GuideBodyItemsTest,
    ::testing::Values(
        BodyCase{"", {}}, BodyCase{"tip_one", {{"tip_one", "", ""}}},
        BodyCase{"go_on[page:hall]", {{"go_on", "page", "hall"}}},
        // Brackets do not protect a separator: the link is cut at ";".
        BodyCase{"see[set:a;b]", {{"see[set:a", "", ""}, {"b]", "", ""}}},
        BodyCase{"see_photos[set:photos[clock]]", {{"see_photos", "set", "photos[clock]"}}},
        BodyCase{" a , ;b[page:x:y]", {{"a", "", ""}, {"b", "page", "x"}}},
        BodyCase{"b[:x]", {{"b", "x", ""}}},
        // A "[" in the first place gives no split.
        BodyCase{"[set:s]", {{"[set:s]", "", ""}}},
        BodyCase{"open[page:x", {{"open[page:x", "", ""}}},
        BodyCase{"one|two,three", {{"one", "", ""}, {"two", "", ""}, {"three", "", ""}}}));

// A repeated name, compared case-insensitively, only appends its Text with "|" and ignores its
// other fields. A record missing chapter or layout is dropped with a warning, and non-table or
// nameless records are dropped silently. Layout names come only from kept first records, each
// listed once.
TEST_F(DataTableTest, EntriesMergeRepeatedNamesAndDropInvalidOnes) {
  testing_support::DebugCapture log;
  Script("guide_entries.lua",
         "GuideEntries = {\n"
         "  { Name = 'hall', Chapter = 'c1', Layout = 'basic', Title = 't', Text = 'a',\n"
         "    Image = 'i', Caption = 'cap', Thumbnails = 'set', LocationInfo = 'demo_room',\n"
         "    LocationData = 'K1', CustomData = 'cd', AppData = 'ad' },\n"
         "  { Name = 'HALL', Chapter = 'c9', Layout = 'other', Title = 'no', Text = 'b' },\n"
         "  { Name = 'cellar', Chapter = 'c1', Text = 'lost' },\n"
         "  { Name = 'cellar', Chapter = 'c2', Layout = 'wide', Text = 'kept' },\n"
         "  'not a table', { Chapter = 'c1', Layout = 'basic' },\n"
         "  { Name = 'attic', Chapter = 'c2', Layout = 'basic' },\n"
         "}\n");
  guide::GuideEntryData entries;
  EXPECT_NE(log.text().find("Invalid guide entry data cellar: contains empty name, chapter or "
                            "layout!!"),
            std::string::npos);
  const GuideEntryInfo* hall = entries.Find("Hall");
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->Text, "a|b");
  EXPECT_EQ(hall->BodyItems.size(), 2u);
  EXPECT_EQ(hall->Chapter, "c1");  // the repeat's other fields are ignored
  EXPECT_EQ(hall->Layout, "basic");
  EXPECT_EQ(hall->Title, "t");
  EXPECT_EQ(hall->LocationData, "K1");
  EXPECT_EQ(hall->AppData, "ad");
  // The invalid first "cellar" leaves the name free for the second.
  ASSERT_NE(entries.Find("cellar"), nullptr);
  EXPECT_EQ(entries.Find("cellar")->Text, "kept");
  ASSERT_EQ(entries.GetEntries().size(), 3u);
  EXPECT_EQ(entries.GetEntries()[2]->Name, "attic");
  EXPECT_EQ(entries.GetLayoutNames(), (std::vector<std::string>{"basic", "wide"}));
}

struct EntryReadCase {
  const char* elements;  // the records of GuideEntries
  const char* read;      // "name=Text" of every entry in file order, joined by " "
  bool warns;
};

class GuideEntryReadTest : public DataTableTest,
                           public ::testing::WithParamInterface<EntryReadCase> {};

// Joins "name=Text" for each entry in table order, so one string shows merging and dropping
// together.
TEST_P(GuideEntryReadTest, ReadsTheEntries) {
  testing_support::DebugCapture log;
  Script("guide_entries.lua", std::string("GuideEntries = { ") + GetParam().elements + " }");
  guide::GuideEntryData entries;
  std::string read;
  for (const GuideEntryInfo* e : entries.GetEntries()) {
    read += (read.empty() ? "" : " ") + e->Name + "=" + e->Text;
  }
  EXPECT_EQ(read, GetParam().read);
  EXPECT_EQ(log.text().find("Invalid guide entry data") != std::string::npos, GetParam().warns);
}

// Builds a valid record with the given name and text, followed by a comma so records can be
// concatenated.
#define GUIDE_ENTRY(name, text) \
  "{ Name = '" name "', Chapter = 'c', Layout = 'l', Text = '" text "' },"
// Cases: repeats append in order, an empty repeat text adds nothing, an empty first text is
// replaced without a leading "|", and a record missing chapter or layout warns and is dropped.
// Nameless or non-table elements vanish without a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuideEntryReadTest,
    ::testing::Values(
        EntryReadCase{GUIDE_ENTRY("a", "x") GUIDE_ENTRY("A", "y") GUIDE_ENTRY("a", "z"), "a=x|y|z",
                      false},
        EntryReadCase{GUIDE_ENTRY("a", "x") GUIDE_ENTRY("a", ""), "a=x", false},
        EntryReadCase{GUIDE_ENTRY("a", "") GUIDE_ENTRY("a", "y"), "a=y", false},
        EntryReadCase{"{ Name = 'a', Layout = 'l', Text = 'x' }," GUIDE_ENTRY("a", "y"), "a=y",
                      true},
        EntryReadCase{"{ Name = 'a', Chapter = 'c', Text = 'x' },", "", true},
        EntryReadCase{"{ Chapter = 'c', Layout = 'l' }, 7, 'text'," GUIDE_ENTRY("b", "t"), "b=t",
                      false}));
#undef GUIDE_ENTRY

// NextEntry and PrevEntry stay in the entry's chapter unless the second argument is true. The
// chapter comparison is exact, so 'One' is a different chapter from 'one'. An entry not in the
// table has no neighbours, and an empty chapter name gives the first entry of all.
TEST_F(DataTableTest, EntryPagingStaysInTheChapterUnlessAsked) {
  Script("guide_entries.lua",
         "GuideEntries = {\n"
         "  { Name = 'a', Chapter = 'one', Layout = 'l' }, { Name = 'b', Chapter = 'one', Layout = "
         "'l' },\n"
         "  { Name = 'c', Chapter = 'two', Layout = 'l' }, { Name = 'd', Chapter = 'One', Layout = "
         "'l' },\n"
         "}\n");
  guide::GuideEntryData entries;
  GuideEntryInfo* a = entries.Find("a");
  GuideEntryInfo* b = entries.Find("b");
  GuideEntryInfo* c = entries.Find("c");
  EXPECT_EQ(entries.NextEntry(a, false), b);
  EXPECT_EQ(entries.NextEntry(b, false), nullptr);
  EXPECT_EQ(entries.NextEntry(b, true), c);
  EXPECT_EQ(entries.PrevEntry(b, false), a);
  EXPECT_EQ(entries.PrevEntry(a, true), nullptr);
  EXPECT_EQ(entries.NextEntry(c, false), nullptr);  // chapter names compare exactly
  GuideEntryInfo stranger;
  EXPECT_EQ(entries.NextEntry(&stranger, true), nullptr);
  EXPECT_EQ(entries.FirstEntryOfChapter("two"), c);
  EXPECT_EQ(entries.FirstEntryOfChapter("One"), entries.Find("d"));
  EXPECT_EQ(entries.FirstEntryOfChapter(""), a);
  EXPECT_EQ(entries.FirstEntryOfChapter("three"), nullptr);
}

// A missing file and a GuideEntries that is not a table both leave an empty table.
TEST_F(DataTableTest, MissingEntryFileLeavesAnEmptyTable) {
  guide::GuideEntryData entries;
  EXPECT_TRUE(entries.GetEntries().empty());
  EXPECT_EQ(entries.FirstEntryOfChapter(""), nullptr);
  Script("guide_entries.lua", "GuideEntries = 'text'");
  guide::GuideEntryData notATable;
  EXPECT_EQ(notATable.Count(), 0u);
}

// A nameless chapter is dropped. A repeated name stays in the list a second time, while Find,
// which ignores case, returns the first.
TEST_F(DataTableTest, RepeatedChapterIsListedTwiceAndFoundOnce) {
  Script("guide_chapters.lua",
         "GuideChapters = { { Name = 'Harbour', Image = 'h1' }, { Image = 'none' },\n"
         "  { Name = 'Lighthouse' }, { Name = 'harbour', Image = 'h2' } }\n");
  guide::GuideChapterData chapters;
  const std::vector<guide::GuideChapterInfo*> list = chapters.GetChapters();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->Image, "h1");
  EXPECT_EQ(list[1]->Name, "Lighthouse");
  EXPECT_EQ(list[2]->Image, "h2");
  EXPECT_EQ(chapters.Find("HARBOUR"), list[0]);
}

// Sets come from Sets split at ";" or "|" with spaces trimmed, and images join them in file order,
// twice if named twice. Images with no Image or with empty Sets are not findable. A repeated Image
// joins its sets, but Find returns the first.
TEST_F(DataTableTest, ImagesFormSetsInFileOrder) {
  Script("guide_images.lua",
         "GuideImages = {\n"
         "  { Image = 'p1', Caption = 'one', Sets = 'photos; all' },\n"
         "  { Image = 'p2', Sets = 'photos|photos' },\n"
         "  { Image = 'p3', Sets = '' }, { Sets = 'photos' },\n"
         "  { Image = 'P1', Caption = 'again', Sets = 'all' },\n"
         "}\n");
  guide::GuideImageData images;
  guide::GuideImageSet* photos = images.FindSet("PHOTOS");
  ASSERT_NE(photos, nullptr);
  ASSERT_EQ(photos->Count(), 3);  // p2 named the set twice
  EXPECT_EQ(photos->images[0]->Caption, "one");
  EXPECT_EQ(photos->images[1], photos->images[2]);
  guide::GuideImageSet* all = images.FindSet("all");
  ASSERT_EQ(all->Count(), 2);
  EXPECT_EQ(all->images[1]->Caption, "again");   // a repeated Image stays in its sets
  EXPECT_EQ(images.Find("p1")->Caption, "one");  // while lookups find the first
  EXPECT_EQ(images.Find("p3"), nullptr);
  // Name comparison here is exact, and the second argument is what a miss returns.
  EXPECT_EQ(all->IndexOfImageName("P1", -1), 1);  // exact comparison
  EXPECT_EQ(all->IndexOfImageName("zz", -1), -1);
  EXPECT_EQ(photos->IndexOfImage(all->images[1], 7), 7);
  EXPECT_EQ(images.FindSet("none"), nullptr);
}

// A valid index is written into the link as "name[i]". Any index outside the set gives the bare
// set name, and a null set gives an empty string.
TEST(GuideImageLinkTest, NamesThePositionOnlyInsideTheSet) {
  guide::GuideImageInfo a;
  guide::GuideImageInfo b;
  guide::GuideImageSet set("photos");
  set.images = {&a, &b};
  EXPECT_EQ(guide::BuildImageLink(&set, 0), "photos[0]");
  EXPECT_EQ(guide::BuildImageLink(&set, 1), "photos[1]");
  EXPECT_EQ(guide::BuildImageLink(&set, 2), "photos");
  EXPECT_EQ(guide::BuildImageLink(&set, -1), "photos");
  EXPECT_EQ(guide::BuildImageLink(nullptr, 0), "");
}

}  // namespace
