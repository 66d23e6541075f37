// The goal tracker: goal and group states after Update, Refresh and Reset, and the notices
// Refresh gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_rms.h"
#include "hom/core/hom_game_rms.h"
#include "hom/data/data_table_fixture.h"
#include "hom/data/hom_data_recipes.h"
#include "hom/room/hom_room.h"
#include "hom/state/hom_state_links.h"
#include "hom/story/hom_goal_tracker.h"
#include "hom/story/hom_tutorial.h"

namespace {

using hom::GoalData;
using hom::GoalGroup;
using hom::GoalInfo;
using hom::HOMGoalTracker;

// Each note carries a prefix, so one vector keeps the order of all four events across goals and
// groups.
void NoteGoal(GoalInfo* goal, void* user) {
  static_cast<std::vector<std::string>*>(user)->push_back("goal:" + goal->Name);
}
void NoteDone(GoalInfo* goal, void* user) {
  static_cast<std::vector<std::string>*>(user)->push_back("done:" + goal->Name);
}
void NoteGroup(GoalGroup* group, void* user) {
  static_cast<std::vector<std::string>*>(user)->push_back("group:" + group->Name);
}
void NoteGroupDone(GoalGroup* group, void* user) {
  static_cast<std::vector<std::string>*>(user)->push_back("group_done:" + group->Name);
}

// Goal states seen in these tests: 0 switched off, 1 as loaded, 2 active, 3 complete.
class GoalTrackerTest : public data_test::DataTableTest {
 protected:
  GoalTrackerTest() {
    // Each callback is a function and user pointer pair, and all four point at notes_.
    tracker_.goalActivated = {&NoteGoal, &notes_};
    tracker_.goalCompleted = {&NoteDone, &notes_};
    tracker_.groupActivated = {&NoteGroup, &notes_};
    tracker_.groupCompleted = {&NoteGroupDone, &notes_};
  }
  // Clears the global instance before store_ is destroyed, so no later code finds a freed store.
  ~GoalTrackerTest() override { GameRMS::SetInstance(nullptr); }

  void Goals(const std::string& records) {
    Script("goals.lua", "Goals = {" + records + "}");
    GoalData::Instance().Load();
  }
  void Store(const std::string& keywords) {
    // Uninstalled before store_ is replaced, because the assignment destroys the old store while
    // it would still be installed. An empty string sets no keywords.
    GameRMS::SetInstance(nullptr);
    store_ = std::make_unique<hom::HOMGameRMS>();
    GameRMS::SetInstance(store_.get());
    if (!keywords.empty()) store_->SetKeywords(keywords, false, 0, false);
  }
  // The group must exist and i must be within its goals, because neither Find's result nor the
  // index is checked.
  GoalInfo* Goal(const std::string& group, size_t i) {
    return GoalData::Instance().Find(group)->Goals[i].get();
  }
  GoalGroup* Group(const std::string& name) { return GoalData::Instance().Find(name); }

  HOMGoalTracker tracker_;
  std::vector<std::string> notes_;
  std::unique_ptr<hom::HOMGameRMS> store_;
};

// A goal with no keywords is complete after Reset with no notes. From state 1, a single Refresh
// reports it activated, then completed, then its group activated and completed.
TEST_F(GoalTrackerTest, GoalWithoutKeywordsIsReportedByRefreshButNotAfterReset) {
  Store("");
  Goals("{ Name = 'free', GroupName = 'g1' }");
  tracker_.Reset();
  EXPECT_EQ(Goal("g1", 0)->State, 3);
  EXPECT_EQ(Group("g1")->State, 3);
  EXPECT_TRUE(notes_.empty());
  // Back in its loaded state, one Refresh makes it active and complete, activation first.
  Goal("g1", 0)->State = 1;
  Group("g1")->State = 1;
  tracker_.Refresh();
  EXPECT_EQ(notes_,
            (std::vector<std::string>{"goal:free", "done:free", "group:g1", "group_done:g1"}));
}

// The store holds 'out'. Update completes 'backwards' on its held exclude keyword alone, activates
// 'started' and leaves g2 at 1 because 'waiting' is not active. Refresh puts 'backwards' and g1
// back to 1 and activates g2 through 'started'. Since 'started' was already active, the only note
// is group:g2.
TEST_F(GoalTrackerTest, UpdateAndRefreshJudgeGoalsAndGroupsDifferently) {
  Store("out");
  Goals(
      "{ Name = 'backwards', GroupName = 'g1', IncludeKeywords = 'in', ExcludeKeywords = 'out' },"
      "{ Name = 'started', GroupName = 'g2', IncludeKeywords = 'out', ExcludeKeywords = 'no' },"
      "{ Name = 'waiting', GroupName = 'g2', IncludeKeywords = 'never', ExcludeKeywords = 'no' }");
  tracker_.Update();
  // Exclude keywords alone complete a goal in Update; a group needs all its goals active.
  EXPECT_EQ(Goal("g1", 0)->State, 3);
  EXPECT_EQ(Goal("g2", 0)->State, 2);
  EXPECT_EQ(Group("g2")->State, 1);
  tracker_.Refresh();
  EXPECT_EQ(Goal("g1", 0)->State, 1);
  EXPECT_EQ(Group("g1")->State, 1);
  // One active goal makes the group active in Refresh.
  EXPECT_EQ(Group("g2")->State, 2);
  EXPECT_EQ(notes_, std::vector<std::string>{"group:g2"});
  ASSERT_EQ(tracker_.GetActiveGroups().size(), 1u);
  EXPECT_EQ(tracker_.GetActiveGroups()[0], Group("g2"));
  ASSERT_EQ(tracker_.GetActiveGoals().size(), 1u);
  EXPECT_EQ(tracker_.GetActiveGoals()[0], Goal("g2", 0));
}

// 'find' needs a and b to activate and c to complete, and 'off' is switched off by hand. Keyword a
// alone gives no notes, adding b activates the goal and group, and adding c completes both. g1
// counts as complete because the switched-off goal is ignored.
TEST_F(GoalTrackerTest, RefreshReportsKeywordProgress) {
  Store("");
  Goals(
      "{ Name = 'find', GroupName = 'g1', IncludeKeywords = 'a,b', ExcludeKeywords = 'c' },"
      "{ Name = 'off', GroupName = 'g1', IncludeKeywords = 'a' }");
  tracker_.Reset();
  Goal("g1", 1)->State = 0;
  EXPECT_EQ(Goal("g1", 0)->State, 1);
  store_->SetKeywords("a", false, 0, false);
  tracker_.Refresh();
  EXPECT_TRUE(notes_.empty());
  store_->SetKeywords("b", false, 0, false);
  tracker_.Refresh();
  EXPECT_EQ(notes_, (std::vector<std::string>{"goal:find", "group:g1"}));
  ASSERT_EQ(tracker_.GetActiveGoals().size(), 1u);
  notes_.clear();
  store_->SetKeywords("c", false, 0, false);
  tracker_.Refresh();
  EXPECT_EQ(notes_, (std::vector<std::string>{"done:find", "group_done:g1"}));
  // A switched-off goal is never touched.
  EXPECT_EQ(Goal("g1", 1)->State, 0);
  EXPECT_TRUE(tracker_.IsGroupComplete(Group("g1")));
  EXPECT_FALSE(tracker_.IncludeKeywordsHeld(Goal("g1", 1)));
  EXPECT_FALSE(tracker_.IncludeKeywordsHeld(nullptr));
}

// With no store installed, Reset completes every goal and group regardless of keywords.
TEST_F(GoalTrackerTest, WithoutStoreEveryGoalIsComplete) {
  GameRMS::SetInstance(nullptr);
  Goals("{ Name = 'x', GroupName = 'g', IncludeKeywords = 'a', ExcludeKeywords = 'b' }");
  tracker_.Reset();
  EXPECT_EQ(Goal("g", 0)->State, 3);
  EXPECT_EQ(Group("g")->State, 3);
}

// After Reset every group is active, so the first call takes the five highest indexes g3 to g7 in
// index order. The true call, taking only complete groups, finds none.
TEST_F(GoalTrackerTest, CollectGroupsTakesTheHighestIndexesInOrder) {
  Store("");
  std::string records;
  for (int i = 0; i < 8; ++i) {
    records += "{ Name = 'goal" + std::to_string(i) + "', GroupName = 'g" + std::to_string(i) +
               "', ExcludeKeywords = 'never' },";
  }
  Goals(records);
  tracker_.Reset();
  std::vector<GoalGroup*> out;
  tracker_.CollectGroups(out, false, 5);
  std::vector<std::string> names;
  for (GoalGroup* g : out) names.push_back(g->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"g3", "g4", "g5", "g6", "g7"}));
  out.clear();
  tracker_.CollectGroups(out, true, 5);
  EXPECT_TRUE(out.empty());

  // The count bounds the output, not what is added: a group already there counts.
  const int states[8] = {2, 2, 3, 2, 2, 3, 1, 0};
  for (int i = 0; i < 8; ++i) Group("g" + std::to_string(i))->State = states[i];
  out.assign(1, Group("g0"));
  tracker_.CollectGroups(out, false, 3);
  names.clear();
  for (GoalGroup* g : out) names.push_back(g->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"g4", "g5", "g0"}));
  tracker_.CollectGroups(out, false, 3);  // full already: nothing more
  EXPECT_EQ(out.size(), 3u);
  out.clear();
  tracker_.CollectGroups(out, true, 5);
  names.clear();
  for (GoalGroup* g : out) names.push_back(g->Name);
  // With true only the complete groups g2 and g5 qualify, so the count of 5 is not reached.
  EXPECT_EQ(names, (std::vector<std::string>{"g2", "g5"}));
}

// Through the framework state's view a room's keyword refresh reaches the one tracker.
TEST_F(GoalTrackerTest, ARoomsKeywordRefreshRefreshesTheGoals) {
  // 'a' is held and 'b' is not, so the refresh reaches the tracker and makes the goal active.
  Store("");
  Goals("{ Name = 'find', GroupName = 'g1', IncludeKeywords = 'a', ExcludeKeywords = 'b' }");
  HOMGoalTracker* tracker = hom::GetGoalTracker();
  ASSERT_NE(tracker, nullptr);
  tracker->Reset();
  EXPECT_EQ(Goal("g1", 0)->State, 1);
  hom::HOMSceneView::Register(&hom::FrameworkSceneView());
  store_->SetKeywords("a", false, 0, false);
  hom::HOMRoom room;
  room.KeywordsChanged = true;
  room.RefreshKeywords();
  EXPECT_EQ(Goal("g1", 0)->State, 2);
}

// Repeated calls return the same tracker.
TEST_F(GoalTrackerTest, GetGoalTrackerMakesOneFrameworkTracker) {
  HOMGoalTracker* first = hom::GetGoalTracker();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(hom::GetGoalTracker(), first);
}

}  // namespace
