// Item states: defaults of a bare record, keyword-state pairs with a bad token, trimmed
// children and the parameter sets.
#include "hom/data/hom_data_item_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_table_fixture.h"
#include "support/temp_dir.h"

namespace {

using data_test::DataTableTest;

// Only the named record is stored; the nameless table and the bare string are passed over, so
// Count is 1. Finding "BARE" for a record named 'bare' shows that names match without regard to
// case.
TEST_F(DataTableTest, ItemStateWithOnlyANameTakesTheDefaults) {
  Script("itemstates.lua", "ItemStates = { { Name = 'bare' }, { Image = 'nameless' }, 'x' }");
  hom::ItemStateData states;
  EXPECT_EQ(states.Count(), 1u);
  const hom::ItemStateInfo* s = states.Find("BARE");
  ASSERT_NE(s, nullptr);
  // A missing Rotation or offset reads back as -9999, and a missing Duration as 0.5.
  EXPECT_EQ(s->Rotation, -9999);
  EXPECT_EQ(s->OffsetX, -9999);
  EXPECT_EQ(s->OffsetY, -9999);
  EXPECT_FLOAT_EQ(s->Duration, 0.5f);
  EXPECT_FALSE(s->IsCorrect || s->CanDragX || s->CanDragY || s->PassiveState || s->LinkRotation);
  EXPECT_EQ(s->CorrectVolume, 0);
  // Joining the eight texts checks them all at once: any non-empty field fails the check, though
  // the failure does not say which field it was.
  EXPECT_EQ(s->Image + s->LeftClick + s->RightClick + s->AnimationEnd + s->OnLeftClick +
                s->OnChangeTo + s->OnDragDone + s->OnAnimEnd,
            "");
  EXPECT_TRUE(s->CanDragRotate.Values().Empty());
  EXPECT_TRUE(s->CanShake.Values().Empty());
  EXPECT_TRUE(s->DragParams.Values().Empty());
  EXPECT_TRUE(s->Keywords.empty());
  EXPECT_TRUE(s->Children.empty());
}

// 'DIAL_0' repeats 'dial_0' in another case, so Count stays 1 and Image is 'dial.png': the first
// record of a name wins.
TEST_F(DataTableTest, ItemStateReadsFieldsAndKeepsTheFirstOfAName) {
  Script("itemstates.lua",
         "ItemStates = {\n"
         "  { Name = 'dial_0', Image = 'dial.png', Rotation = 90, OffsetY = 4, Duration = 0,\n"
         "    IsCorrect = 1, CanDragY = true, LeftClick = 'dial_1', OnChangeTo = 'PLAY(a)',\n"
         "    PassiveState = true, CorrectVolume = 3,\n"
         "    CanDragRotate = 'Min[0],Max[270],Steps[4]', CanShake = 'Strength[2]' },\n"
         "  { Name = 'DIAL_0', Image = 'second.png' },\n"
         "}\n");
  hom::ItemStateData states;
  EXPECT_EQ(states.Count(), 1u);
  const hom::ItemStateInfo* s = states.Find("dial_0");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Image, "dial.png");
  EXPECT_EQ(s->Rotation, 90);
  EXPECT_EQ(s->OffsetX, -9999);
  EXPECT_EQ(s->OffsetY, 4);
  // An explicit Duration of 0 is kept rather than replaced by the 0.5 default, and IsCorrect = 1
  // shows that a number is read as a flag.
  EXPECT_FLOAT_EQ(s->Duration, 0.0f);
  EXPECT_TRUE(s->IsCorrect);
  EXPECT_FALSE(s->CanDragX);
  EXPECT_TRUE(s->CanDragY);
  EXPECT_TRUE(s->PassiveState);
  EXPECT_EQ(s->LeftClick, "dial_1");
  EXPECT_EQ(s->OnChangeTo, "PLAY(a)");
  EXPECT_EQ(s->CorrectVolume, 3);
  // The Name[value] text becomes a parameter set; GetInt returns its second argument only when the
  // name is missing.
  EXPECT_EQ(s->CanDragRotate.GetInt("Max", 0), 270);
  EXPECT_EQ(s->CanDragRotate.GetInt("Steps", 0), 4);
  EXPECT_FLOAT_EQ(s->CanShake.GetFloat("Strength", 0.0f), 2.0f);
}

// Keywords splits at commas and trims each piece, and each piece needs exactly one colon. 'broken'
// has none and 'a:b:c' has two, so both are logged and dropped, and the empty piece is skipped,
// leaving two pairs in file order.
TEST_F(DataTableTest, ItemStateKeywordPairsSkipBadTokensAndChildrenAreTrimmed) {
  Script("itemstates.lua",
         "ItemStates = { { Name = 'lever',\n"
         "  Keywords = ' power_on : lever_up , broken, a:b:c,, fixed:lever_down ',\n"
         "  Children = ' rope ,\\thandle,, knob ' } }");
  // The capture is created before the table is loaded so that the warnings written during loading
  // reach log.text().
  testing_support::DebugCapture log;
  hom::ItemStateData states;
  const hom::ItemStateInfo* s = states.Find("lever");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Keywords.size(), 2u);
  EXPECT_EQ(s->Keywords[0].Keyword, "power_on");
  EXPECT_EQ(s->Keywords[0].State, "lever_up");
  EXPECT_EQ(s->Keywords[1].Keyword, "fixed");
  EXPECT_EQ(s->Keywords[1].State, "lever_down");
  EXPECT_NE(log.text().find("Invalid keyword-state set 'broken' for ItemStateInfo lever !!"),
            std::string::npos);
  EXPECT_NE(log.text().find("Invalid keyword-state set 'a:b:c'"), std::string::npos);
  // Children also splits at commas, trimming spaces and tabs and dropping empty pieces.
  EXPECT_EQ(s->Children, (std::vector<std::string>{"rope", "handle", "knob"}));
}

}  // namespace
