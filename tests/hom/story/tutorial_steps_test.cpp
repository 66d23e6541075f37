// The tutorial step file: defaults and typed fields, the first named step, names repeated in
// another letter case, and the white and black lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/data/data_table_fixture.h"
#include "hom/story/tutorial_step_file.h"

namespace {

using tutorial::TutorialData;
using tutorial::TutorialInfo;

class TutorialStepFileTest : public data_test::DataTableTest {
 protected:
  // Writes the script as the step file and reloads the shared TutorialData, returning it for the
  // checks.
  TutorialData& Load(const std::string& script) {
    Script("tutorial.lua", script);
    TutorialData& data = TutorialData::Instance();
    data.Load();
    return data;
  }
};

TEST_F(TutorialStepFileTest, ReadsEveryFieldAndTheDefaults) {
  TutorialData& data = Load(
      "Tutorial = {\n"
      "  { Name = 'full', Type = 'message', Next = 'bare', Message = 'hi', Image = 'p',\n"
      "    MessageX = 10, MessageY = 20, CustomData = 'cd', ConditionData = 'k',\n"
      "    ConditionType = 'keyword', EndConditionData = 'e', EndConditionType = 'room',\n"
      "    PollInterval = 0.5, Repeat = 'again', RepeatInterval = 3, ActionData = 'SHOW',\n"
      "    ActionType = 'action', ActionTarget = 'door', UILevel = 2, PauseGame = true,\n"
      "    DisableGame = 1, DisableUI = true, BlockNavigation = true },\n"
      "  { Name = 'bare', PauseGame = 'yes', UILevel = 'high', MessageX = 'x' },\n"
      "}\n");
  const TutorialInfo* full = data.Find("full");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->Type, "message");
  EXPECT_EQ(full->Next, "bare");
  EXPECT_FLOAT_EQ(full->MessageX, 10.0f);
  EXPECT_FLOAT_EQ(full->PollInterval, 0.5f);
  EXPECT_EQ(full->Repeat, "again");
  EXPECT_EQ(full->ActionTarget, "door");
  EXPECT_EQ(full->UILevel, 2);
  // Lua true is read as 1, and so is the number 1 given for DisableGame.
  EXPECT_EQ(full->PauseGame, 1);
  EXPECT_EQ(full->DisableGame, 1);
  EXPECT_EQ(full->BlockNavigation, 1);
  const TutorialInfo* bare = data.Find("bare");
  ASSERT_NE(bare, nullptr);
  // Fields of the wrong type keep their defaults.
  EXPECT_EQ(bare->PauseGame, 0);
  // -1 marks UILevel as unset, just as -1 marks MessageX and MessageY as unset.
  EXPECT_EQ(bare->UILevel, -1);
  EXPECT_FLOAT_EQ(bare->MessageX, -1.0f);
  EXPECT_FLOAT_EQ(bare->MessageY, -1.0f);
  EXPECT_TRUE(bare->Type.empty());
  // Set because 'full' gave a UILevel.
  EXPECT_TRUE(data.UsesUILevels);
}

TEST_F(TutorialStepFileTest, FirstNamedStepAndRepeatedNames) {
  TutorialData& data = Load(
      "Tutorial = {\n"
      "  'not a step',\n"
      "  { Type = 'message' },\n"
      "  { Name = 'Intro', Message = 'first' },\n"
      "  { Name = 'INTRO', Message = 'second' },\n"
      "  { Name = 'next', PauseGame = 1 },\n"
      "}\n");
  // The plain string and the table without a Name are skipped, so the first named step is 'Intro'.
  ASSERT_NE(data.FirstStep, nullptr);
  EXPECT_EQ(data.FirstStep->Name, "Intro");
  // 'INTRO' repeats 'Intro' in another case and is dropped, leaving only 'Intro' and 'next'.
  EXPECT_EQ(data.Records().Size(), 2u);
  // Find ignores case and returns the first record, whose Message is "first".
  const TutorialInfo* found = data.Find("intro");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Message, "first");
  EXPECT_EQ(data.Find("next")->PauseGame, 1);
  // Clear here because no step gives a UILevel.
  EXPECT_FALSE(data.UsesUILevels);
}

TEST_F(TutorialStepFileTest, MissingFileOrTableLeavesNoSteps) {
  // A script with no Tutorial table loads no steps.
  TutorialData& data = Load("Other = { { Name = 'a' } }\n");
  EXPECT_EQ(data.FirstStep, nullptr);
  EXPECT_EQ(data.Records().Size(), 0u);
  // A script that does not parse also leaves no steps.
  Script("tutorial.lua", "Tutorial = {");
  data.Load();
  EXPECT_EQ(data.FirstStep, nullptr);
}

TEST_F(TutorialStepFileTest, WhiteAndBlackLists) {
  TutorialData& data = Load(
      "Tutorial = {\n"
      "  { Name = 'w', WhiteList = ' key ,, door;\\tbook/ |lamp|', BlackList = 'Cat' },\n"
      "  { Name = 'open' },\n"
      "}\n");
  const TutorialInfo* w = data.Find("w");
  ASSERT_NE(w, nullptr);
  // Spaces, commas, semicolons, the tab, slashes and pipes all split the list, and empty pieces
  // are dropped, giving four names.
  EXPECT_EQ(w->WhiteList, (std::vector<std::string>{"key", "door", "book", "lamp"}));
  // Both lists match without regard to case.
  EXPECT_TRUE(w->IsWhiteListed("DOOR"));
  EXPECT_FALSE(w->IsWhiteListed("cat"));
  EXPECT_TRUE(w->IsBlackListed("cat"));
  const TutorialInfo* open = data.Find("open");
  // An empty white list allows any name, and an empty black list blocks none.
  EXPECT_TRUE(open->IsWhiteListed("anything"));
  EXPECT_FALSE(open->IsBlackListed("anything"));
}

}  // namespace

namespace {

// The demo's step file: an unseen step that waits for a room and runs an action list, then a
// message in that room, chained.
TEST(TutorialDemoDataTest, DemoStepsChain) {
  testing_support::ScopedWorkingFolder folder(std::string(VANTOR_TEST_DATA) + "/../../data");
  TutorialData& data = TutorialData::Instance();
  data.Load();
  ASSERT_NE(data.FirstStep, nullptr);
  std::vector<std::string> types;
  // Follows Next through Find, and a null result from Find ends the walk.
  for (const TutorialInfo* step = data.FirstStep; step; step = data.Find(step->Next)) {
    types.push_back(step->Type + ":" + step->ConditionType + ":" + step->ActionType);
    // An empty Next ends the chain without a lookup of "".
    if (step->Next.empty()) break;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"default:room:action", "message:room:"}));
}

}  // namespace
