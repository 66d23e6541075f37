/*
 * Keeps goal and group states in step with the save store's keywords. GetGoalTracker makes one
 * tracker on demand through the options object. Update lays the goal data's groups out by their
 * Order through FillGroupTable and sets every state without any notice. Refresh works on the table
 * the last Update filled: it recomputes the states, records each rise and calls the notices only
 * after all groups are settled. Reset empties the lists and runs Update, then Refresh.
 */
#include "hom/story/hom_goal_tracker.h"

#include <memory>
#include <string>

#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_recipes.h"

namespace hom {

namespace {

std::unique_ptr<HOMGoalTracker>& GoalTrackerSlot() {
  static std::unique_ptr<HOMGoalTracker> tracker;
  return tracker;
}

// Every keyword must pass TestKeywords; an empty list passes, and without a save store no test is
// made and true is returned.
bool GoalKeywordsHeld(const std::vector<std::string>& keywords) {
  HOMGameRMS* store = HOMGameRMS::Instance();
  if (!store) return true;
  for (const std::string& keyword : keywords) {
    if (!store->TestKeywords(keyword, true)) return false;
  }
  return true;
}

}  // namespace

// Made once, on the first call: the options object may supply a subclass, and when it is absent or
// returns null the base tracker is used.
HOMGoalTracker* GetGoalTracker() {
  std::unique_ptr<HOMGoalTracker>& slot = GoalTrackerSlot();
  if (!slot) {
    HOMSysOpt* options = HOMSysOpt::Instance();
    slot.reset(options ? options->CreateGoalTracker() : nullptr);
    if (!slot) slot = std::make_unique<HOMGoalTracker>();
  }
  return slot.get();
}

void ResetGoalTrackerInstance() {
  GoalTrackerSlot().reset();
}

bool HOMGoalTracker::IncludeKeywordsHeld(const GoalInfo* goal) const {
  if (!goal || goal->State == kOff) return false;
  return GoalKeywordsHeld(goal->IncludeKeywords);
}

bool HOMGoalTracker::ExcludeKeywordsHeld(const GoalInfo* goal) const {
  if (!goal || goal->State == kOff) return false;
  return GoalKeywordsHeld(goal->ExcludeKeywords);
}

// Complete when every goal that is not off has its exclude keywords held; a group whose goals are
// all off, or that has none, counts as complete.
bool HOMGoalTracker::IsGroupComplete(const GoalGroup* group) const {
  if (!group) return false;
  for (const auto& goal : group->Goals) {
    if (goal->State != kOff && !ExcludeKeywordsHeld(goal.get())) return false;
  }
  return true;
}

void HOMGoalTracker::CollectGroups(std::vector<GoalGroup*>& out, bool completedOnly,
                                   int32_t count) const {
  const int32_t least = completedOnly ? kComplete : kActive;
  // Whatever the output already holds counts towards the limit.
  const size_t limit = count > 0 ? static_cast<size_t>(count) : 0;
  // Walks from the highest index down and stops once out holds limit entries, so a count of zero
  // or less adds nothing. Example: states 3, 2, 1, 3 at indexes 0 to 3, count 2, not
  // completedOnly: index 3 goes in, index 2 is skipped as listed, index 1 goes in front, giving
  // index 1 then index 3.
  for (auto it = groups.rbegin(); it != groups.rend() && out.size() < limit; ++it) {
    GoalGroup* group = *it;
    if (!group || group->State == kOff || group->State < least) continue;
    out.insert(out.begin(), group);
  }
}

void HOMGoalTracker::FillGroupTable() {
  const GoalData& data = GoalData::Instance();
  groups.assign(data.Count(), nullptr);
  for (const auto& entry : data.Records()) {
    GoalGroup* group = entry.second.get();
    // Records whose Order falls outside 0 to Count()-1 are left out; slots no record fills stay
    // null, and every loop over the table skips them.
    if (group->Order >= 0 && static_cast<size_t>(group->Order) < groups.size()) {
      groups[group->Order] = group;
    }
  }
}

void HOMGoalTracker::Update() {
  FillGroupTable();
  for (GoalGroup* group : groups) {
    if (!group || group->State == kOff) continue;
    bool allComplete = true;
    bool allActive = true;
    for (const auto& goal : group->Goals) {
      if (goal->State == kOff) continue;
      // Each goal restarts from listed, so no state from an earlier pass survives.
      goal->State = kListed;
      if (IncludeKeywordsHeld(goal.get())) goal->State = kActive;
      // The exclude keywords alone make the goal complete here.
      if (ExcludeKeywordsHeld(goal.get())) goal->State = kComplete;
      if (goal->State == kActive) activeGoals.push_back(goal.get());
      if (goal->State != kComplete) allComplete = false;
      if (goal->State < kActive) allActive = false;
    }
    // When every goal is off, allComplete stays true and the group becomes complete.
    group->State = allComplete ? kComplete : (allActive ? kActive : kListed);
  }
  for (GoalGroup* group : groups) {
    if (group && group->State == kActive) activeGroups.push_back(group);
  }
}

void HOMGoalTracker::Refresh() {
  activeGoals.clear();
  activeGroups.clear();
  std::vector<GoalInfo*> goalsActivated;
  std::vector<GoalInfo*> goalsCompleted;
  std::vector<GoalGroup*> groupsActivated;
  std::vector<GoalGroup*> groupsCompleted;
  for (GoalGroup* group : groups) {
    if (!group || group->State == kOff) continue;
    bool anyInclude = false;
    bool allExclude = true;
    for (const auto& goal : group->Goals) {
      if (goal->State == kOff) continue;
      const bool inc = IncludeKeywordsHeld(goal.get());
      const bool exc = ExcludeKeywordsHeld(goal.get());
      const int32_t before = goal->State;
      // Unlike Update, a goal is complete only when both keyword lists are held; exclude keywords
      // alone leave it listed.
      goal->State = inc ? (exc ? kComplete : kActive) : kListed;
      if (goal->State == kActive) activeGoals.push_back(goal.get());
      // A goal that jumps from listed straight to complete is reported both as activated and as
      // completed.
      if (before < kActive && goal->State >= kActive) goalsActivated.push_back(goal.get());
      if (before < kComplete && goal->State == kComplete) goalsCompleted.push_back(goal.get());
      anyInclude = anyInclude || inc;
      allExclude = allExclude && exc;
    }
    const int32_t before = group->State;
    // Example: two goals, both with include keywords held and only one with exclude keywords held:
    // anyInclude is true and allExclude false, so the group is active.
    group->State = !anyInclude ? kListed : (allExclude ? kComplete : kActive);
    if (before < kActive && group->State >= kActive) groupsActivated.push_back(group);
    if (before < kComplete && group->State == kComplete) groupsCompleted.push_back(group);
    if (group->State == kActive) activeGroups.push_back(group);
  }
  // Callbacks run only after every state is final, in this order: goal activations, goal
  // completions, group activations, group completions; a callback reading other states sees this
  // pass's results.
  for (GoalInfo* goal : goalsActivated) OnGoalActivated(goal);
  for (GoalInfo* goal : goalsCompleted) OnGoalCompleted(goal);
  for (GoalGroup* group : groupsActivated) OnGroupActivated(group);
  for (GoalGroup* group : groupsCompleted) OnGroupCompleted(group);
}

void HOMGoalTracker::Reset() {
  groups.clear();
  activeGroups.clear();
  activeGoals.clear();
  Update();
  Refresh();
}

void HOMGoalTracker::OnGoalActivated(GoalInfo* goal) {
  if (goalActivated.callback) goalActivated.callback(goal, goalActivated.user);
}

void HOMGoalTracker::OnGroupActivated(GoalGroup* group) {
  if (groupActivated.callback) groupActivated.callback(group, groupActivated.user);
}

void HOMGoalTracker::OnGoalCompleted(GoalInfo* goal) {
  if (goalCompleted.callback) goalCompleted.callback(goal, goalCompleted.user);
}

void HOMGoalTracker::OnGroupCompleted(GoalGroup* group) {
  if (groupCompleted.callback) groupCompleted.callback(group, groupCompleted.user);
}

}  // namespace hom
