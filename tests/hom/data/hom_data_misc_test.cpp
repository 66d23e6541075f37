// Help pages in file order, story summaries gathered by name, minigame transitions keyed by
// both names, and ambient sounds with their numbered effects.
#include "hom/data/hom_data_misc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_table_fixture.h"

namespace {

using data_test::DataTableTest;

// Help pages are keyed by Title in any case, and the untitled record and the string are dropped.
// Count holds the 2 distinct titles, but Pages keeps every titled record in file order, so the
// second 'start' is in the list even though Find returns the first.
TEST_F(DataTableTest, HelpPagesKeepFileOrderAndTheirPositions) {
  Script("help.lua",
         "Help = { { Title = 'Start', Text = 'one', Image = 'a.png' }, { Text = 'untitled' },\n"
         "  'not a table', { Title = 'start', Text = 'two' }, { Title = 'End' } }");
  hom::HelpData help;
  EXPECT_EQ(help.Count(), 2u);
  const hom::HelpInfo* start = help.Find("START");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Text, "one");
  EXPECT_EQ(start->Image, "a.png");
  ASSERT_EQ(help.Pages().size(), 3u);
  EXPECT_EQ(help.Pages()[0], start);
  EXPECT_EQ(help.Pages()[1]->Text, "two");  // kept in the list though its title was taken
  // Index is not the position in Pages: the untitled record that comes before this page still
  // counts toward it.
  EXPECT_EQ(help.Pages()[1]->Index, 3);
  EXPECT_EQ(help.Pages()[2]->Title, "End");
  EXPECT_EQ(help.Pages()[2]->Index, 4);
}

// Records of one name, in any case, join one summary. Image and Title come from the first record,
// and each record adds its Text in order.
TEST_F(DataTableTest, StorySummaryKeepsTheFirstImageAndTitle) {
  Script("story_summary.lua",
         "StorySummary = {\n"
         "  { Name = 'alpha', Image = 'i1', Title = 't1', Text = 'one' },\n"
         "  { Name = 'ALPHA', Image = 'i2', Title = 't2', Text = 'two' },\n"
         "  { Name = 'alpha', Text = 'three' },\n"
         "  { Text = 'nameless' }, { Name = 'beta' },\n"
         "}\n");
  hom::StorySummaryData summaries;
  EXPECT_EQ(summaries.Count(), 2u);
  const hom::StorySummaryInfo* alpha = summaries.Find("alpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->Image, "i1");
  EXPECT_EQ(alpha->Title, "t1");
  EXPECT_EQ(alpha->Texts, (std::vector<std::string>{"one", "two", "three"}));
  // A record without a Text still adds an entry, which is the empty text.
  EXPECT_EQ(summaries.Find("beta")->Texts, (std::vector<std::string>{""}));
}

// A transition needs both From and To, and its key is From followed by To, looked up in any case.
// The last record's 'demo_' + 'roompuzzle' forms the same key as 'demo_room' + 'puzzle', so it is
// a duplicate, and the first record, with StartAnim 'zoom', stays.
TEST_F(DataTableTest, MinigameTransitionNeedsBothNames) {
  Script("minigame_transition.lua",
         "MinigameTransitions = {\n"
         "  { From = 'demo_room', To = 'puzzle', StartAnim = 'zoom', ForceClose = true },\n"
         "  { From = 'only_from', StartAnim = 'x' }, { To = 'only_to' },\n"
         "  { From = 'demo_', To = 'roompuzzle', StartAnim = 'second' },\n"
         "}\n");
  hom::MinigameTransitionData transitions;
  EXPECT_EQ(transitions.Count(), 1u);
  const hom::MinigameTransitionInfo* t = transitions.Find("DEMO_ROOMpuzzle");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->From, "demo_room");
  EXPECT_EQ(t->To, "puzzle");
  EXPECT_EQ(t->StartAnim, "zoom");
  EXPECT_EQ(t->CloseAnim, "");
  EXPECT_TRUE(t->ForceClose);
  EXPECT_EQ(transitions.Find("only_from"), nullptr);
}

// SFX_1 to SFX_11 are read in order; empty and missing ones are skipped and the rest are packed
// from index 0. So harbour's 'gull' and 'bell' take slots 0 and 1, and SFX_12 is not read.
TEST_F(DataTableTest, AmbientSoundsPackNumberedEffectsPastGaps) {
  Script("ambientsfx.lua",
         "AmbientSFX = {\n"
         "  { Name = 'harbour', AmbientLoop = 'waves', SFX_1 = 'gull', SFX_3 = 'bell',\n"
         "    SFX_12 = 'never', SFX_2 = '' },\n"
         "  { Name = 'full', SFX_11 = 'last', FootstepC = 2, FootstepInterval = 0.4,\n"
         "    IntervalMin = 1, IntervalMax = 'x' },\n"
         "  { AmbientLoop = 'nameless' },\n"
         "}\n");
  hom::AmbientSFXData ambience;
  EXPECT_EQ(ambience.Count(), 2u);
  const hom::AmbientSFXInfo* harbour = ambience.Find("harbour");
  ASSERT_NE(harbour, nullptr);
  EXPECT_EQ(harbour->AmbientLoop, "waves");
  EXPECT_EQ(harbour->SFXCount, 2);
  EXPECT_EQ(harbour->SFX[0], "gull");
  EXPECT_EQ(harbour->SFX[1], "bell");
  EXPECT_EQ(harbour->SFX[2], "");
  // Missing intervals default to 5 and 10, and the text 'x' falls back to 10 in the same way.
  EXPECT_FLOAT_EQ(harbour->IntervalMin, 5.0f);
  EXPECT_FLOAT_EQ(harbour->IntervalMax, 10.0f);
  EXPECT_EQ(harbour->FootstepC, 0);
  const hom::AmbientSFXInfo* full = ambience.Find("full");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->SFXCount, 1);
  EXPECT_EQ(full->SFX[0], "last");
  EXPECT_EQ(full->FootstepC, 2);
  EXPECT_FLOAT_EQ(full->FootstepInterval, 0.4f);
  EXPECT_FLOAT_EQ(full->IntervalMin, 1.0f);
  EXPECT_FLOAT_EQ(full->IntervalMax, 10.0f);
}

}  // namespace
